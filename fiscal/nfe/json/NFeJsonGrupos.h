// The member tables of the NF-e JSON form's groups, shared by its reader and writer.
#pragma once

#include "fiscal/nfe/json/JsonCampos.h"

namespace kiv::fiscal::nfe::json {

// "infNFe" itself, with its groups in the form's order.
const Tabela<TNFeGrupos>& tabelaInfNFe();
const Tabela<TinfNFeSupl>& tabelaInfNFeSupl();

// identification and parties
const Tabela<TIde>& tabelaIde();
const Tabela<TEmit>& tabelaEmit();
const Tabela<TAvulsa>& tabelaAvulsa();
const Tabela<TDest>& tabelaDest();
const Tabela<TLocal>& tabelaLocal();
const Tabela<TautXMLCollectionItem>& tabelaAutXML();

// items
const Tabela<TDetCollectionItem>& tabelaDet();
const Tabela<TImposto>& tabelaImposto();
const Tabela<TgIS>& tabelaIS();
const Tabela<TIBSCBS>& tabelaIBSCBS();

// totals to closing
const Tabela<TTotal>& tabelaTotal();
const Tabela<TISTot>& tabelaISTot();
const Tabela<TIBSCBSTot>& tabelaIBSCBSTot();
const Tabela<TTransp>& tabelaTransp();
const Tabela<TCobr>& tabelaCobr();
const Tabela<TpagCollection>& tabelaPag();
const Tabela<TinfIntermed>& tabelaInfIntermed();
const Tabela<TInfAdic>& tabelaInfAdic();
const Tabela<TExporta>& tabelaExporta();
const Tabela<TCompra>& tabelaCompra();
const Tabela<Tcana>& tabelaCana();
const Tabela<TinfRespTec>& tabelaInfRespTec();
const Tabela<Tagropecuario>& tabelaAgropecuario();

} // namespace kiv::fiscal::nfe::json
