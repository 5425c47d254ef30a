/*
 * Joins a fiscal document and its authorisation protocol into one wrapped text. GerarXML works
 * from XML_DFe and XML_prot; only when both are empty does it load the document from its file and
 * get the protocol from a receipt reply, a status reply or the object's own fields. What was
 * loaded stays in those two members, so a later call reuses it and ignores changed paths until
 * both are cleared. Apart from the receipt reply, which is parsed, the texts are handled by plain
 * search, so the tags must appear literally.
 */
#include "fiscal/base/TProcDFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QFile>

namespace kiv::fiscal {

namespace {

// An empty path, a missing file and one that cannot be opened all raise the same message. The
// bytes are taken as UTF-8.
QString lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (caminho.isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado"));
    return QString::fromUtf8(f.readAll());
}

// The protocol's fields, from another record or from a reply's protocol (the same names in both).
template <typename Origem>
void copiaProtocolo(TProcDFe& d, const Origem& o)
{
    d.tpAmb = o.tpAmb;
    d.verAplic = o.verAplic;
    d.chDFe = o.chDFe;
    d.dhRecbto = o.dhRecbto;
    d.nProt = o.nProt;
    d.digVal = o.digVal;
    d.cStat = o.cStat;
    d.xMotivo = o.xMotivo;
    d.cMsg = o.cMsg;
    d.xMsg = o.xMsg;
}

// Text between the first de and the next ate after it; empty when either is missing. Only the
// first occurrence counts, so the scope of texto decides which element is read.
QString entre(const QString& texto, const QString& de, const QString& ate)
{
    const qsizetype a = texto.indexOf(de);
    if (a < 0)
        return {};
    const qsizetype b = texto.indexOf(ate, a + de.size());
    return b < 0 ? QString() : texto.mid(a + de.size(), b - a - de.size());
}

// An element copied from a text: always written, empty when the text lacks it.
QString copiar(const QString& tag, const QString& texto)
{
    return QLatin1Char('<') + tag + QLatin1Char('>')
           + entre(texto, QLatin1Char('<') + tag + QLatin1Char('>'), QStringLiteral("</") + tag + QLatin1Char('>'))
           + QStringLiteral("</") + tag + QLatin1Char('>');
}

// Escapes its value because it comes from a plain field; copiar does not, since its text is cut
// from XML that is already escaped.
QString elemento(const QString& tag, const QString& valor)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + tag
           + QLatin1Char('>');
}

} // namespace

TProcDFe::TProcDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupo,
                   const QString& AtagDFe)
    : pVersao(AVersao), pNameSpace(ANameSpace), ptagGrupo(AtagGrupo), ptagDFe(AtagDFe)
{
}

// The time zone setting is not copied either: this object keeps its own pointer.
void TProcDFe::Assign(const TProcDFe& s)
{
    if (this == &s)
        return;
    PathDFe = s.PathDFe;
    PathRetConsReciDFe = s.PathRetConsReciDFe;
    PathRetConsSitDFe = s.PathRetConsSitDFe;
    Id = s.Id;
    copiaProtocolo(*this, s);
    XML_DFe = s.XML_DFe;
    XML_prot = s.XML_prot;
}

void TProcDFe::AssignProtocolo(const TProtDFe& prot) { copiaProtocolo(*this, prot); }

// Needs chDFe already set from the document. Returns the reply's protocol element as text, or
// empty when the element or its number is missing.
QString TProcDFe::protocoloDoRecibo()
{
    const QString resposta = lerArquivo(PathRetConsReciDFe);
    try {
        const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(resposta);
        platform::xml::XmlNode prot;
        // Only direct children of the root are looked at, and the first protocol ends the search.
        for (const platform::xml::XmlNode& n : doc.root().childElements())
            if (n.localName() == QStringLiteral("prot") + ptagDFe) {
                prot = n;
                break;
            }
        if (prot.isNull())
            return {};
        const platform::xml::XmlNode inf = prot.childByLocalName(QStringLiteral("infProt"));
        if (inf.childByLocalName(QStringLiteral("ch") + ptagDFe).text().trimmed() == chDFe)
            nProt = inf.childByLocalName(QStringLiteral("nProt")).text().trimmed();
        if (nProt.isEmpty())
            return {};
        QString texto = QString::fromUtf8(platform::xml::XmlDocument::elementToXml(prot));
        // Gives the protocol an Id when the reply left it out: with number 123, <infProt> becomes
        // <infProt Id="ID123">. A protocol that already has one is left alone.
        if (!texto.contains(QLatin1String("infProt Id")))
            texto.replace(QLatin1String("<infProt>"), QStringLiteral("<infProt Id=\"ID") + nProt + QStringLiteral("\">"));
        return texto;
    } catch (const std::exception&) {
        // An unreadable reply file gives no protocol, and so no joined text.
        return {};
    }
}

QString TProcDFe::protocoloDaConsulta()
{
    const QString w = lerArquivo(PathRetConsSitDFe);
    const QString s = entre(w, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
    // These status codes mark a cancelled document, whose number and receipt time are then read
    // from the cancellation block instead of the protocol.
    const bool cancelado = s == QLatin1String("101") || s == QLatin1String("151") || s == QLatin1String("155");
    // The opening marker has no '>', so the block is found with or without attributes.
    const QString p = cancelado ? entre(w, QStringLiteral("<infCanc"), QStringLiteral("</infCanc>"))
                                : entre(w, QStringLiteral("<infProt"), QStringLiteral("</infProt>"));
    // The protocol is rebuilt rather than copied: dhRecbto and nProt come from the chosen block p,
    // the other elements from their first occurrence in the whole reply w.
    return QStringLiteral("<prot") + ptagDFe + QStringLiteral(" versao=\"") + pVersao + QStringLiteral("\">")
           + QStringLiteral("<infProt Id=\"ID") + entre(p, QStringLiteral("<nProt>"), QStringLiteral("</nProt>"))
           + QStringLiteral("\">") + copiar(QStringLiteral("tpAmb"), w) + copiar(QStringLiteral("verAplic"), w)
           + copiar(QStringLiteral("ch") + ptagDFe, w) + copiar(QStringLiteral("dhRecbto"), p)
           + copiar(QStringLiteral("nProt"), p) + copiar(QStringLiteral("digVal"), w) + copiar(QStringLiteral("cStat"), w)
           + copiar(QStringLiteral("xMotivo"), w) + copiar(QStringLiteral("cMsg"), w) + copiar(QStringLiteral("xMsg"), w)
           + QStringLiteral("</infProt></prot") + ptagDFe + QLatin1Char('>');
}

QString TProcDFe::protocoloDosCampos() const
{
    // A virtual authoriser ("SV...") names no state: the key's does.
    const QString inicio = verAplic.left(2).toUpper();
    // The state is needed for the time offset. The first two letters of verAplic are used if they
    // name a state; otherwise the key's first two digits are: with "SVRS" and a key starting with
    // 35, the code is 35.
    const int codigoUF = inicio == QLatin1String("SV") || SiglaUFToCodigo(inicio) == 0 ? chDFe.left(2).toInt()
                                                                                       : SiglaUFToCodigo(inicio);
    QString dh;
    // An invalid date leaves dhRecbto as an empty element. A valid one gets its offset appended,
    // as in 2024-05-31T14:30:15-03:00.
    if (dhRecbto.isValid()) {
        const TTimeZoneConf padrao;
        dh = dhRecbto.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
             + (m_fuso ? *m_fuso : padrao).TimeZoneParaUF(codigoUF, dhRecbto);
    }
    return QStringLiteral("<prot") + ptagDFe + QStringLiteral(" versao=\"") + pVersao + QStringLiteral("\">")
           + QStringLiteral("<infProt Id=\"ID") + nProt + QStringLiteral("\">")
           + elemento(QStringLiteral("tpAmb"), TipoAmbienteToCodigo(tpAmb)) + elemento(QStringLiteral("verAplic"), verAplic)
           + elemento(QStringLiteral("ch") + ptagDFe, chDFe) + elemento(QStringLiteral("dhRecbto"), dh)
           + elemento(QStringLiteral("nProt"), nProt) + elemento(QStringLiteral("digVal"), digVal)
           + elemento(QStringLiteral("cStat"), QString::number(cStat)) + elemento(QStringLiteral("xMotivo"), xMotivo)
           + elemento(QStringLiteral("cMsg"), QString::number(cMsg)) + elemento(QStringLiteral("xMsg"), xMsg)
           + QStringLiteral("</infProt></prot") + ptagDFe + QLatin1Char('>');
}

// The order matters: the number is reduced to digits and the key is read from the document first,
// because the protocol builders use both.
void TProcDFe::carregarDeArquivos()
{
    QString digitos = platform::digitsOf(nProt);
    nProt = digitos;
    const QString documento = lerArquivo(PathDFe);
    // The key is what follows the family tag in the Id attribute: Id="MDFe35..." gives 35... and
    // replaces any key set before.
    chDFe = entre(documento, QStringLiteral("Id=\"") + ptagDFe, QStringLiteral("\""));
    if (chDFe.trimmed().isEmpty())
        throw EZUDaException(QStringLiteral("Numero da chave da DFe:Nenhum valor informado"));
    QString protocolo;
    // A reply file is used only when it is the sole one named. Naming both leaves the protocol
    // empty, and GerarXML then returns nothing; naming neither builds it from the fields.
    const bool recibo = !PathRetConsReciDFe.isEmpty();
    const bool consulta = !PathRetConsSitDFe.isEmpty();
    if (recibo && !consulta)
        protocolo = protocoloDoRecibo();
    else if (consulta && !recibo)
        protocolo = protocoloDaConsulta();
    else if (!recibo && !consulta)
        protocolo = protocoloDosCampos();
    // Stored last, so an exception on the way leaves both texts empty and the next GerarXML tries
    // the load again.
    XML_DFe = documento;
    XML_prot = protocolo;
}

QString TProcDFe::GerarXML()
{
    // One text set without the other is not completed from the files; the result is then empty.
    if (XML_DFe.isEmpty() && XML_prot.isEmpty())
        carregarDeArquivos();
    if (XML_DFe.isEmpty() || XML_prot.isEmpty())
        return {};
    // Including xmlns in the marker finds the document's own start tag and passes over names such
    // as <infMDFe. Cutting from there also drops an XML declaration, which may not stand inside
    // the wrapper.
    const QString marca = QLatin1Char('<') + ptagDFe + QStringLiteral(" xmlns");
    const qsizetype a = XML_DFe.indexOf(marca);
    const qsizetype b = a < 0 ? -1 : XML_DFe.indexOf(QStringLiteral("</") + ptagDFe + QLatin1Char('>'), a);
    // Without the document element there is nothing to join.
    if (b < 0)
        return {};
    // Starts right after the marker, so it holds the rest of the start tag as well; the marker is
    // put back in front when joining.
    const QString interior = XML_DFe.mid(a + marca.size(), b - a - marca.size());
    return QLatin1Char('<') + ptagGrupo + QLatin1Char(' ') + pNameSpace + QStringLiteral(" versao=\"") + pVersao
           + QStringLiteral("\">") + marca + interior + QStringLiteral("</") + ptagDFe + QLatin1Char('>') + XML_prot
           + QStringLiteral("</") + ptagGrupo + QLatin1Char('>');
}

} // namespace kiv::fiscal
