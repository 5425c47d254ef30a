#include "fiscal/base/DFeRetornos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEventos.h"
#include "fiscal/base/XmlTexto.h"

#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace leitura {

QString texto(const XmlNode& pai, const char* nome)
{
    if (pai.isNull())
        return {};
    return pai.childByLocalName(QString::fromLatin1(nome)).text().trimmed();
}

int inteiro(const XmlNode& pai, const char* nome)
{
    QString digitos = platform::digitsOf(texto(pai, nome));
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

QString cnpjCpf(const XmlNode& pai)
{
    const QString cnpj = texto(pai, "CNPJ");
    return cnpj.isEmpty() ? texto(pai, "CPF") : cnpj;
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

TProtDFe protocolo(const XmlNode& prot, const QString& tagGrupo)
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

void resultadoEvento(const XmlNode& inf, TCamposRetInfEvento& r)
{
    bool ok = false;
    r.XML = QString::fromUtf8(XmlDocument::elementToXml(inf));
    r.Id = ObterConteudoAtributo(inf, QStringLiteral("Id"));
    r.tpAmb = CodigoToTipoAmbiente(ok, texto(inf, "tpAmb"));
    r.verAplic = texto(inf, "verAplic");
    r.cOrgao = inteiro(inf, "cOrgao");
    r.cStat = inteiro(inf, "cStat");
    r.xMotivo = texto(inf, "xMotivo");
    r.xEvento = texto(inf, "xEvento");
    r.nSeqEvento = inteiro(inf, "nSeqEvento");
    const XmlNode registro = inf.isNull() ? XmlNode() : inf.childByLocalName(QByteArrayView("dhRegEvento"));
    r.dhRegEvento = registro.isNull() ? QDateTime() : ObterConteudoNo(registro, TZUDaTipoCampo::tcDatHor).toDateTime();
    r.nProt = texto(inf, "nProt");
}

} // namespace leitura

namespace {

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

using namespace leitura;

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
            ProtDFe << protocolo(p, tagGrupoMsg);
    return true;
}

} // namespace kiv::fiscal
