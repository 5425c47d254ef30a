/*
 * Writes the two requests as plain text and reads their replies through XmlDocument. Both readers
 * take the text from XmlRetorno, which the caller fills first, and pass it to analisar, which
 * turns empty or unreadable text into a false return. Elements are then looked up by local name,
 * so a namespace prefix in the reply makes no difference. A true return means only that the text
 * was read; the outcome of the service is in cStat and xMotivo.
 */
#include "fiscal/nfe/webservices/NFeCadastroCSC.h"

#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfe {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Escapes the value but not the tag, so it suits only plain text; a group with child elements has
// to be joined by hand, as dadosCsc is below.
QString elemento(const char* tag, const QString& valor)
{
    const QString t = QString::fromLatin1(tag);
    return QLatin1Char('<') + t + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + t
           + QLatin1Char('>');
}

QString texto(const XmlNode& pai, const char* nome)
{
    return pai.isNull() ? QString() : pai.childByLocalName(QByteArrayView(nome)).text().trimmed();
}

using leitura::inteiro;

// An absent element gives a null QDateTime, and through data() a null QDate, so callers can tell a
// missing date from a real one.
QDateTime dataHora(const XmlNode& pai, const char* nome)
{
    const XmlNode n = pai.isNull() ? XmlNode() : pai.childByLocalName(QByteArrayView(nome));
    return n.isNull() ? QDateTime() : ObterConteudoNo(n, TZUDaTipoCampo::tcDatHor).toDateTime();
}

QDate data(const XmlNode& pai, const char* nome) { return dataHora(pai, nome).date(); }

// Registries drop leading zeros of the documents.
QString completar(const QString& v, int tamanho, int ate)
{
    // Called with 14 and 13 for a CNPJ, so "191" becomes "00000000000191" while a value of 14
    // characters or more is left alone. An empty value stays empty; otherwise a missing document
    // would turn into a row of zeros.
    return !v.isEmpty() && v.size() <= ate ? v.rightJustified(tamanho, QLatin1Char('0')) : v;
}

// The document is assigned only after a successful parse, so doc is not changed when parse throws.
bool analisar(const QString& xml, XmlDocument& doc)
{
    if (xml.isEmpty())
        return false;
    try {
        doc = XmlDocument::parse(xml);
    } catch (const std::exception&) {
        return false;
    }
    return !doc.root().isNull();
}

} // namespace

QString TConsCad::GerarXML() const
{
    QString id;
    // The order of these tests decides which identifier goes out when several are filled; the
    // others are dropped.
    if (!IE.isEmpty())
        id = elemento("IE", IE);
    else if (!CNPJ.isEmpty())
        id = elemento("CNPJ", CNPJ);
    else
        id = elemento("CPF", CPF);
    return QStringLiteral("<ConsCad xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QStringLiteral("\" versao=\"")
           + Versao + QStringLiteral("\"><infCons><xServ>CONS-CAD</xServ>") + elemento("UF", UF) + id
           + QStringLiteral("</infCons></ConsCad>");
}

bool TRetConsCad::LerXML()
{
    XmlDocument doc;
    if (!analisar(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
    const XmlNode inf = r.childByLocalName(QByteArrayView("infCons"));
    // A reply without infCons still counts as read, with only versao set; the other fields, InfCad
    // included, keep what they held before the call.
    if (inf.isNull())
        return true;
    CNPJ = completar(texto(inf, "CNPJ"), 14, 13);
    CPF = completar(texto(inf, "CPF"), 11, 10);
    verAplic = texto(inf, "verAplic");
    cStat = inteiro(inf, "cStat");
    xMotivo = texto(inf, "xMotivo");
    UF = texto(inf, "UF");
    IE = texto(inf, "IE");
    dhCons = dataHora(inf, "dhCons");
    cUF = inteiro(inf, "cUF");
    // Without this, a second reading into the same object would add its entries to those of the
    // first.
    InfCad.clear();
    // infCad can repeat and shares its parent with single fields such as cStat, so the loop goes
    // over all child elements and skips the other names.
    for (const XmlNode& c : inf.childElements()) {
        if (!c.hasLocalName("infCad"))
            continue;
        TInfCadCollectionItem it;
        it.CNPJ = completar(texto(c, "CNPJ"), 14, 13);
        it.CPF = completar(texto(c, "CPF"), 11, 10);
        it.IE = texto(c, "IE");
        it.UF = texto(c, "UF");
        it.cSit = inteiro(c, "cSit");
        it.indCredNFe = inteiro(c, "indCredNFe");
        it.indCredCTe = inteiro(c, "indCredCTe");
        it.xNome = texto(c, "xNome");
        it.xFant = texto(c, "xFant");
        it.xRegApur = texto(c, "xRegApur");
        it.CNAE = inteiro(c, "CNAE");
        it.dIniAtiv = data(c, "dIniAtiv");
        it.dUltSit = data(c, "dUltSit");
        it.dBaixa = data(c, "dBaixa");
        it.IEUnica = texto(c, "IEUnica");
        it.IEAtual = texto(c, "IEAtual");
        // The address is optional: without ender the item keeps its defaults, empty texts and a
        // cMun of 0.
        if (const XmlNode e = c.childByLocalName(QByteArrayView("ender")); !e.isNull()) {
            it.xLgr = texto(e, "xLgr");
            it.nro = texto(e, "nro");
            it.xCpl = texto(e, "xCpl");
            it.xBairro = texto(e, "xBairro");
            it.cMun = inteiro(e, "cMun");
            it.xMun = texto(e, "xMun");
            it.CEP = texto(e, "CEP");
        }
        InfCad << it;
    }
    return true;
}

QString TAdmCSCNFCe::GerarXML() const
{
    QString xml = QStringLiteral("<admCscNFCe xmlns=\"") + QString::fromLatin1(kNamespaceNFe)
                  + QStringLiteral("\" versao=\"") + Versao + QStringLiteral("\">")
                  + elemento("tpAmb", TipoAmbienteToCodigo(tpAmb)) + elemento("indOp", IndOperacaoToStr(indOP))
                  + elemento("raizCNPJ", raizCNPJ);
    // Only a revocation names an existing code, so the other operations send no dadosCsc. The
    // number is padded to six digits: an idCsc of 1 goes out as 000001.
    if (indOP == TpcnIndOperacao::ioRevogaCSC)
        xml += QStringLiteral("<dadosCsc>") + elemento("idCsc", QStringLiteral("%1").arg(idCsc, 6, 10, QLatin1Char('0')))
               + elemento("codigoCsc", codigoCsc) + QStringLiteral("</dadosCsc>");
    return xml + QStringLiteral("</admCscNFCe>");
}

// The name comes from the clock at the moment of the call, such as 20240301102030-ped-csc.xml, so
// a caller that needs it twice should keep the result.
QString TAdmCSCNFCe::ObterNomeArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-csc.xml");
}

bool TRetAdmCSCNFCe::LerXml()
{
    XmlDocument doc;
    if (!analisar(XmlRetorno, doc))
        return false;
    const XmlNode r = doc.root();
    // The two converters require this flag, but it does not affect the return value.
    bool ok = false;
    versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
    tpAmb = CodigoToTipoAmbiente(ok, texto(r, "tpAmb"));
    indOP = StrToIndOperacao(ok, texto(r, "indOp"));
    cStat = inteiro(r, "cStat");
    xMotivo = texto(r, "xMotivo");
    dadosCsc.clear();
    for (const XmlNode& d : r.childElements())
        if (d.hasLocalName("dadosCsc"))
            dadosCsc << TRetdadosCscCollectionItem{inteiro(d, "idCsc"), texto(d, "codigoCsc")};
    return true;
}

} // namespace kiv::fiscal::nfe
