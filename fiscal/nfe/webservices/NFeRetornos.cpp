#include "fiscal/nfe/webservices/NFeRetornos.h"

#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfe {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

QString texto(const XmlNode& pai, const char* nome)
{
    if (pai.isNull())
        return {};
    return pai.childByLocalName(QString::fromLatin1(nome)).text().trimmed();
}

int inteiro(const XmlNode& pai, const char* nome)
{
    QString digitos;
    for (const QChar c : texto(pai, nome))
        if (c.isDigit())
            digitos += c;
    return digitos.toInt();
}

QDateTime dataHora(const XmlNode& pai, const char* nome)
{
    const QString t = texto(pai, nome);
    return t.isEmpty() ? QDateTime() : QDateTime::fromString(t, Qt::ISODate);
}

TZUDaTipoAmbiente ambiente(const XmlNode& pai)
{
    return texto(pai, "tpAmb") == QLatin1String("1") ? TZUDaTipoAmbiente::taProducao
                                                     : TZUDaTipoAmbiente::taHomologacao;
}

bool raiz(const QString& xml, XmlDocument& doc)
{
    if (xml.trimmed().isEmpty())
        return false;
    try {
        doc = XmlDocument::parse(xml);
    } catch (const std::exception&) {
        return false;
    }
    return !doc.root().isNull();
}

TProtDFe lerProt(const XmlNode& prot, const QString& tagGrupo = QStringLiteral("NFe"))
{
    TProtDFe p;
    const XmlNode inf = prot.childByLocalName(QStringLiteral("infProt"));
    p.tpAmb = ambiente(inf);
    p.verAplic = texto(inf, "verAplic");
    p.chDFe = inf.isNull() ? QString() : inf.childByLocalName(QStringLiteral("ch") + tagGrupo).text().trimmed();
    p.dhRecbto = dataHora(inf, "dhRecbto");
    p.nProt = texto(inf, "nProt");
    p.digVal = texto(inf, "digVal");
    p.cStat = inteiro(inf, "cStat");
    p.xMotivo = texto(inf, "xMotivo");
    p.cMsg = inteiro(inf, "cMsg");
    p.xMsg = texto(inf, "xMsg");
    p.XMLprotDFe = QString::fromUtf8(XmlDocument::elementToXml(prot));
    return p;
}

XmlNode buscar(const XmlNode& no, const QStringList& nomes)
{
    if (no.isNull())
        return {};
    if (nomes.contains(no.localName(), Qt::CaseInsensitive))
        return no;
    for (const XmlNode& f : no.childElements())
        if (XmlNode achado = buscar(f, nomes); !achado.isNull())
            return achado;
    return {};
}

} // namespace

QString ExtrairResultadoSoap(const QString& soap, const QStringList& nomes)
{
    XmlDocument doc;
    if (!raiz(soap, doc))
        return {};
    // Searched in the order of the names, as each service lists the forms its authorities use.
    for (const QString& nome : nomes) {
        const XmlNode r = buscar(doc.root(), {nome});
        if (r.isNull())
            continue;
        QString conteudo;
        for (const XmlNode& f : r.childElements())
            conteudo += QString::fromUtf8(XmlDocument::elementToXml(f));
        return conteudo;
    }
    return {};
}

void TRetornoDFe::LerCabecalho(const XmlNode& r)
{
    versao = r.attribute(QStringLiteral("versao")).value_or(QString());
    tpAmb = ambiente(r);
    verAplic = texto(r, "verAplic");
    cStat = inteiro(r, "cStat");
    xMotivo = texto(r, "xMotivo");
    cUF = inteiro(r, "cUF");
}

bool TRetConsStatServ::LerXml()
{
    XmlDocument doc;
    if (!raiz(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    LerCabecalho(r);
    dhRecbto = dataHora(r, "dhRecbto");
    TMed = inteiro(r, "tMed");
    dhRetorno = dataHora(r, "dhRetorno");
    xObs = texto(r, "xObs");
    return true;
}

bool TretEnvDFe::LerXml()
{
    XmlDocument doc;
    if (!raiz(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    LerCabecalho(r);
    dhRecbto = dataHora(r, "dhRecbto");
    const XmlNode inf = r.childByLocalName(QStringLiteral("infRec"));
    nRec = texto(inf, "nRec");
    tMed = inteiro(inf, "tMed");
    return true;
}

bool TRetConsReciDFe::LerXml()
{
    XmlDocument doc;
    if (!raiz(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    LerCabecalho(r);
    nRec = texto(r, "nRec");
    cMsg = inteiro(r, "cMsg");
    xMsg = texto(r, "xMsg");
    ProtDFe.clear();
    for (const XmlNode& p : r.childElements())
        if (p.localName() == QStringLiteral("prot") + tagGrupoMsg)
            ProtDFe << lerProt(p, tagGrupoMsg);
    return true;
}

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
    if (comProtocolo.contains(cStat) && !prot.isNull()) {
        protNFe = lerProt(prot);
        XMLprotNFe = protNFe.XMLprotDFe;
    }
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
    for (const XmlNode& p : r.childElements()) {
        if (p.localName() != QLatin1String("procEventoNFe"))
            continue;
        TEventoConsultado e;
        e.XML = QString::fromUtf8(XmlDocument::elementToXml(p));
        const XmlNode inf = p.childByLocalName(QStringLiteral("evento")).childByLocalName(QStringLiteral("infEvento"));
        e.Id = inf.attribute(QStringLiteral("Id")).value_or(QString());
        e.tpEvento = texto(inf, "tpEvento");
        e.chNFe = texto(inf, "chNFe");
        e.CNPJ = texto(inf, "CNPJ");
        if (e.CNPJ.isEmpty())
            e.CNPJ = texto(inf, "CPF");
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
