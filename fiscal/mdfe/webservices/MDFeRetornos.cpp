/*
 * Builds the request that asks for a taxpayer's manifests still open, and reads the replies to it
 * and to the query on a single manifest. Both readers parse the text set beforehand in XmlRetorno,
 * fill the opening fields through one shared template and then read the part that is their own.
 * Events nested in a situation reply are handed to TRetEventoMDFe, each as its own XML text.
 */
#include "fiscal/mdfe/webservices/MDFeRetornos.h"

#include "fiscal/mdfe/document/LeituraMDFe_p.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal::mdfe {

namespace {

using T = TZUDaTipoCampo;

using namespace lerxml;
TZUDaTipoAmbiente ambiente(const XmlNode& pai)
{
    bool ok = false;
    return CodigoToTipoAmbiente(ok, texto(pai, "tpAmb"));
}

// The reply's opening into the reader's fields.
template <typename Retorno>
void abertura(Retorno& ret, const XmlNode& r)
{
    ret.versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
    ret.verAplic = texto(r, "verAplic");
    ret.tpAmb = ambiente(r);
    ret.cUF = inteiro(r, "cUF");
    ret.cStat = inteiro(r, "cStat");
    ret.xMotivo = texto(r, "xMotivo");
}

} // namespace

QString TConsMDFeNaoEnc::GerarXML() const
{
    // Punctuation is dropped and letters are kept in upper case, because a CNPJ may hold letters.
    // "12.345.678/0001-95" leaves 14 characters and goes out as CNPJ; any other length, even zero,
    // goes out as CPF.
    QString doc;
    for (const QChar c : CNPJCPF)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            doc += c.toUpper();
    const QString parte = doc.size() == 14 ? QStringLiteral("<CNPJ>") + doc + QStringLiteral("</CNPJ>")
                                           : QStringLiteral("<CPF>") + doc + QStringLiteral("</CPF>");
    return QStringLiteral("<consMDFeNaoEnc ") + AtributoNamespaceMDFe() + QStringLiteral(" versao=\"") + Versao
           + QStringLiteral("\"><tpAmb>") + TipoAmbienteToCodigo(tpAmb) + QStringLiteral("</tpAmb><xServ>")
           + QStringLiteral("CONSULTAR NÃO ENCERRADOS") + QStringLiteral("</xServ>") + parte
           + QStringLiteral("</consMDFeNaoEnc>");
}

TRetConsSitMDFe::TRetConsSitMDFe(const QString& AVersao)
    : protMDFe(AVersao, AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"))
{
}

bool TRetConsSitMDFe::LerXml()
{
    XmlDocument doc;
    if (!leitura::raiz(XmlRetorno, doc))
        return false;
    try {
        const XmlNode r = doc.root();
        abertura(*this, r);
        chMDFe = texto(r, "chMDFe");
        const XmlNode prot = filho(r, "protMDFe");
        // The protocol is taken only for these three statuses; with another one XMLprotMDFe and
        // protMDFe are left untouched, even if the element is there.
        if ((cStat == 100 || cStat == 101 || cStat == 132) && !prot.isNull()) {
            const TProtDFe lido = leitura::protocolo(prot, QStringLiteral("MDFe"));
            XMLprotMDFe = lido.XMLprotDFe;
            protMDFe.AssignProtocolo(lido);
            // Read after AssignProtocolo, so that the message is laid over what the assignment put
            // in protMDFe.
            if (const XmlNode fisco = filho(prot, "infFisco"); !fisco.isNull()) {
                protMDFe.cMsg = inteiro(fisco, "cMsg");
                protMDFe.xMsg = texto(fisco, "xMsg");
            }
            if (const XmlNode infra = filho(prot, "procInfraSA"); !infra.isNull()) {
                procInfraSA.nProtDTe = texto(infra, "nProtDTe");
                procInfraSA.dhProt = dataHora(infra, "dhProt");
            }
        }
        procEventoMDFe.Clear();
        for (const XmlNode& e : r.childElements())
            if (e.hasLocalName("procEventoMDFe")) {
                TRetEventoMDFe& item = procEventoMDFe.New();
                // The nested reader takes its input from XmlRetorno, so this must be set before
                // LerXml. Its result does not stop the loop: an event that cannot be read stays in
                // the list with its text.
                item.XmlRetorno = QString::fromUtf8(XmlDocument::elementToXml(e));
                item.XML = item.XmlRetorno;
                item.LerXml();
            }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsMDFeNaoEnc::LerXml()
{
    XmlDocument doc;
    if (!leitura::raiz(XmlRetorno, doc))
        return false;
    try {
        const XmlNode r = doc.root();
        abertura(*this, r);
        // Emptied first so that a second reading does not add to the first. A reply without
        // infMDFe leaves the list empty and still gives true.
        InfMDFe.Clear();
        for (const XmlNode& i : r.childElements())
            if (i.hasLocalName("infMDFe")) {
                TRetInfMDFeCollectionItem& item = InfMDFe.New();
                item.chMDFe = texto(i, "chMDFe");
                item.nProt = texto(i, "nProt");
            }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kiv::fiscal::mdfe
