/*
 * Parses the authority's answer to a consultation into the fields of TRetConsSitNFe. Shared
 * helpers open the root and read the common header, whose cStat then decides whether the protocol
 * and the cancellation are read at all. The registered events come last and are read whatever the
 * cStat.
 */
#include "fiscal/nfe/webservices/NFeRetornos.h"

#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfe {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace fiscal::leitura;

bool TRetConsSitNFe::LerXml()
{
    XmlDocument doc;
    if (!raiz(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    LerCabecalho(r);
    nRec = texto(r, "nRec");
    dhRecbto = dataHora(r, "dhRecbto");
    chNfe = texto(r, "chNFe");
    static const QList<int> comProtocolo = {100, 101, 104, 150, 151, 155};
    const XmlNode prot = r.childByLocalName(QStringLiteral("protNFe"));
    // The code and the element must both be there; otherwise protNFe and XMLprotNFe keep their
    // earlier values.
    if (comProtocolo.contains(cStat) && !prot.isNull()) {
        protNFe = protocolo(prot, QStringLiteral("NFe"));
        XMLprotNFe = protNFe.XMLprotDFe;
    }
    // Zero marks that no cancellation was read. The other retCancNFe fields aren't reset, so look
    // at this one first.
    retCancNFe.cStat = 0;
    if (cStat == 101 || cStat == 151 || cStat == 155) {
        const XmlNode inf = r.childByLocalName(QStringLiteral("retCancNFe")).childByLocalName(QStringLiteral("infCanc"));
        if (!inf.isNull()) {
            retCancNFe.tpAmb = ambiente(inf);
            retCancNFe.verAplic = texto(inf, "verAplic");
            retCancNFe.cStat = inteiro(inf, "cStat");
            retCancNFe.xMotivo = texto(inf, "xMotivo");
            retCancNFe.cUF = inteiro(inf, "cUF");
            retCancNFe.chNFE = texto(inf, "chNFe");
            retCancNFe.dhRecbto = dataHora(inf, "dhRecbto");
            retCancNFe.nProt = texto(inf, "nProt");
        }
    }
    procEventoNFe.clear();
    // An event has two infEvento elements: the one under evento is what was sent, the one under
    // retEvento is the authority's result, and e takes fields from both.
    for (const XmlNode& p : r.childElements()) {
        if (p.localName() != QLatin1String("procEventoNFe"))
            continue;
        TEventoConsultado e;
        e.XML = QString::fromUtf8(XmlDocument::elementToXml(p));
        const XmlNode inf = p.childByLocalName(QStringLiteral("evento")).childByLocalName(QStringLiteral("infEvento"));
        e.Id = inf.attribute(QStringLiteral("Id")).value_or(QString());
        e.tpEvento = texto(inf, "tpEvento");
        e.chNFe = texto(inf, "chNFe");
        e.CNPJ = cnpjCpf(inf);
        e.nSeqEvento = inteiro(inf, "nSeqEvento");
        e.dhEvento = dataHora(inf, "dhEvento");
        const XmlNode ret =
            p.childByLocalName(QStringLiteral("retEvento")).childByLocalName(QStringLiteral("infEvento"));
        e.cStat = inteiro(ret, "cStat");
        e.xMotivo = texto(ret, "xMotivo");
        e.nProt = texto(ret, "nProt");
        e.dhRegEvento = dataHora(ret, "dhRegEvento");
        procEventoNFe << e;
    }
    return true;
}

} // namespace kiv::fiscal::nfe
