// The key tables of the NF-e INI form's groups, shared by its reader and writer.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/ini/IniCampos.h"

namespace kiv::fiscal::nfe::ini {

const Tabela<TIde>& tabelaIde();
const Tabela<TgCompraGov>& tabelaCompraGov();
const Tabela<TEmit>& tabelaEmit();
const Tabela<TenderEmit>& tabelaEnderEmit();
const Tabela<TAvulsa>& tabelaAvulsa();
const Tabela<TDest>& tabelaDest();
const Tabela<TenderEmit>& tabelaEnderDest();
const Tabela<TLocal>& tabelaLocal();
const Tabela<TRefNF>& tabelaRefNF();
const Tabela<TRefNFP>& tabelaRefNFP();

} // namespace kiv::fiscal::nfe::ini
