/*
 * Turns an NF-e record into INI text in a single pass that appends to one IniSaida. GravarIni
 * checks the access key, then calls the local helpers, the table-driven gravarCampos and the item,
 * total and closing routines in the order the sections must appear, so moving a call moves its
 * sections in the text. The record is read through a const reference and stays unchanged. A raised
 * exception leaves the caller without any text, since the result is taken from IniSaida at the
 * very end.
 */
#include "fiscal/nfe/ini/TNFeIniWriter.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/ini/NFeIniFechamento.h"
#include "fiscal/nfe/ini/NFeIniItens.h"
#include "fiscal/nfe/ini/NFeIniTabelas.h"

namespace kiv::fiscal::nfe {

using namespace ini;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

void gravarIdentificacao(IniSaida& out, const TNFe& nfe)
{
    const QString sec = S("Identificacao");
    const TIde& ide = nfe.Ide;
    gravarCampos(out, sec, ide, tabelaIde());
    if (ide.gCompraGov.tpEnteGov != TtpEnteGov::tcgNenhum) {
        gravarCampos(out, sec, ide.gCompraGov, tabelaCompraGov());
        // The numbers build key names inside Identificacao, not sections: index 0 goes out as
        // refDFeAnt01, index 1 as refDFeAnt02.
        for (int i = 0; i < ide.gCompraGov.refDFeAnt.Count(); ++i)
            out.gravar(sec, secaoNumerada(S("refDFeAnt"), i + 1, 2), ide.gCompraGov.refDFeAnt.at(i).refDFEChave);
    }
    for (int i = 0; i < ide.gPagAntecipado.refNFe.Count(); ++i)
        out.gravar(sec, secaoNumerada(S("refNFe"), i + 1, 2), ide.gPagAntecipado.refNFe.at(i).refDFEChave);
}

void gravarReferencias(IniSaida& out, const TNFe& nfe)
{
    for (int i = 0; i < nfe.Ide.NFref.Count(); ++i) {
        const TNFrefCollectionItem& r = nfe.Ide.NFref.at(i);
        const QString sec = secaoNumerada(S("NFRef"), i + 1, 3);
        // The first filled form decides Tipo, so an item holding both refNFe and refCTe goes out
        // as NFe alone; one with none of them filled writes nothing.
        if (!r.refNFe.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("NFe"));
            out.gravar(sec, S("refNFe"), r.refNFe);
        } else if (!r.refNFeSig.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("NFe"));
            out.gravar(sec, S("refNFeSig"), r.refNFeSig);
        } else if (!r.RefNF.CNPJ.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("NF"));
            gravarCampos(out, sec, r.RefNF, tabelaRefNF());
        } else if (!r.RefNFP.CNPJCPF.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("NFP"));
            gravarCampos(out, sec, r.RefNFP, tabelaRefNFP());
        } else if (!r.refCTe.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("CTe"));
            out.gravar(sec, S("refCTe"), r.refCTe);
        } else if (!r.RefECF.nCOO.trimmed().isEmpty()) {
            out.gravar(sec, S("Tipo"), S("ECF"));
            out.gravar(sec, S("modelo"), ECFModRefToStr(r.RefECF.modelo));
            out.gravar(sec, S("nECF"), r.RefECF.nECF);
            out.gravar(sec, S("nCOO"), r.RefECF.nCOO);
        }
    }
}

} // namespace

QString TNFeIniWriter::GravarIni() const
{
    const TNFe& nfe = *NFe;
    // Tested before any output is built, so a wrong key fails at once.
    if (!ValidarChaveAcesso(nfe.infNFe.ID))
        throw EZUDaException(QStringLiteral("NFe Inconsistente para gerar INI. Chave Inválida."));

    IniSaida out;
    out.gravar(S("infNFe"), S("ID"), nfe.infNFe.ID);
    out.gravar(S("infNFe"), S("Versao"), realIni(nfe.infNFe.Versao));
    gravarIdentificacao(out, nfe);
    gravarReferencias(out, nfe);

    gravarCampos(out, S("Emitente"), nfe.Emit, tabelaEmit());
    gravarCampos(out, S("Emitente"), nfe.Emit.EnderEmit, tabelaEnderEmit());
    // The optional parties depend on their document number: with CNPJ or CNPJCPF empty the group
    // is left out, whatever its other fields hold.
    if (!nfe.Avulsa.CNPJ.isEmpty())
        gravarCampos(out, S("Avulsa"), nfe.Avulsa, tabelaAvulsa());
    gravarCampos(out, S("Destinatario"), nfe.Dest, tabelaDest());
    // The address is passed as its TenderEmit part, the type named for this table's fields.
    gravarCampos(out, S("Destinatario"), static_cast<const TenderEmit&>(nfe.Dest.EnderDest), tabelaEnderDest());
    if (!nfe.Retirada.CNPJCPF.isEmpty())
        gravarCampos(out, S("Retirada"), static_cast<const TLocal&>(nfe.Retirada), tabelaLocal());
    if (!nfe.Entrega.CNPJCPF.isEmpty())
        gravarCampos(out, S("Entrega"), static_cast<const TLocal&>(nfe.Entrega), tabelaLocal());
    gravarItens(out, nfe);
    gravarTotais(out, nfe);

    for (int i = 0; i < nfe.autXML.Count(); ++i)
        out.gravar(secaoNumerada(S("autXML"), i + 1, 2), S("CNPJCPF"), nfe.autXML.at(i).CNPJCPF);
    gravarFechamento(out, nfe);
    return out.texto();
}

} // namespace kiv::fiscal::nfe
