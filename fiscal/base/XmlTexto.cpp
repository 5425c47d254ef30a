/*
 * Cleans text on its way into and out of XML, turns element text into typed values, and reads the
 * signature block and XML declaration. Reading a node goes through ObterConteudoNo, which trims
 * the text and hands it to ObterConteudoTexto, where the field kind picks the conversion.
 * Malformed times and compact dates raise EConvertError, while a kind without a reading comes back
 * as no value and becomes an EZUDaException. The routines keep no state between calls beyond one
 * constant prefix list.
 */
#include "fiscal/base/XmlTexto.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TSignature.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal {

namespace {

// Trim of blanks and control characters at both ends.
QString aparar(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Checks each character before toInt, which by itself would accept a sign or leading blanks. Empty
// text, a non-digit or an overflow leaves `ok` false.
int inteiro(const QString& s, bool& ok)
{
    ok = false;
    if (s.isEmpty())
        return 0;
    for (const QChar c : s)
        if (!c.isDigit())
            return 0;
    return s.toInt(&ok);
}

} // namespace

// Ampersands are left alone, so text already holding "&lt;" passes through without being escaped
// twice.
QString EscaparMaiorMenor(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

// "&amp;" is not decoded, so a doubly escaped "&amp;lt;" stays as it is.
QString DesescaparEntidadesXml(const QString& text)
{
    QString s = text;
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return s;
}

QString EnvolverCDATA(const QString& text)
{
    return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// Drops the markers wherever they occur and keeps what they enclosed.
QString RemoverCDATA(const QString& text)
{
    QString s = text;
    s.remove(QLatin1String("<![CDATA["));
    s.remove(QLatin1String("]]>"));
    return s;
}

// Each prefix must carry its colon: "ns1:" turns "<ns1:Nota>" into "<Nota>". Closing tags need
// their own replacement because "</ns1:" does not contain "<ns1:". Attributes and xmlns
// declarations keep their prefixes.
QString RemoverPrefixosNamespace(const QString& text, const QStringList& prefixos)
{
    QString s = text;
    for (const QString& p : prefixos) {
        s.replace(QLatin1Char('<') + p, QLatin1String("<"));
        s.replace(QLatin1String("</") + p, QLatin1String("</"));
    }
    return s;
}

QString RemoverPrefixosNamespacePadrao(const QString& text)
{
    static const QStringList prefixos{"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:",
                                      "s01:"};
    return RemoverPrefixosNamespace(text, prefixos);
}

// Line breaks go first, so the indentation after them ends up next to a tag. Blanks at the edges
// of an element's text are removed too.
QString RemoverEspacosEntreTags(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    QString before;
    // One pass takes a single blank from each side of a run, so it repeats until nothing changes:
    // ">   <" becomes "> <" and then "><".
    do {
        before = s;
        s.replace(QLatin1String(" <"), QLatin1String("<"));
        s.replace(QLatin1String("> "), QLatin1String(">"));
    } while (s != before);
    return s;
}

QString RemoverQuebrasLinhaXml(const QString& text)
{
    QString s = text;
    for (const char* t : {"\n", "\r", "\t", "&#xD;", "&#xd;", "&#13;", "&amp;lt;", "&amp;gt;"})
        s.remove(QLatin1String(t));
    // HTML line breaks become ";" so that the lines they separated stay apart.
    for (const char* t : {"<br >", "<br>", "</br>"})
        s.replace(QLatin1String(t), QLatin1String(";"));
    return s;
}

QString NormalizarConteudoXml(const QString& text, bool removerAcentos, bool removerEspacos,
                              bool substituirQuebras, const QString& separador)
{
    // Plain printable ASCII without doubled blanks, nearly every field, comes out only trimmed.
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && p[i].unicode() >= 0x20 && p[i].unicode() <= 0x7E
           && !(removerEspacos && p[i] == u' ' && i > 0 && p[i - 1] == u' '))
        ++i;
    // Reaching the end means no control character, no accented letter and, when blanks are to be
    // reduced, no double blank, so the slower steps would have nothing to do.
    if (i == n)
        return aparar(text);
    QString s = text;
    if (removerAcentos)
        s = RemoverAcentos(s);
    // The trim comes last, to catch blanks that the earlier replacements leave at the ends.
    return aparar(detail::ajustarEspacosEQuebras(s, removerEspacos, substituirQuebras, separador));
}

// Whatever is not "true" in some letter case gives "False", including empty text and "true" with
// blanks around it.
QString NormalizarTextoBooleano(const QString& text)
{
    return text.toLower() == QLatin1String("true") ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {

// Reads hour, minute and second from fixed positions, `width` characters each. Empty text gives a
// null QTime, not an error.
QVariant hora(const QString& t, int hPos, int mPos, int sPos, int width)
{
    if (t.isEmpty())
        return QVariant::fromValue(QTime());
    bool ok = false;
    const int h = inteiro(t.mid(hPos, width), ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" não é uma hora válida").arg(t));
    const int m = inteiro(t.mid(mPos, width), ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" não é uma hora válida").arg(t));
    // Seconds are optional: "14:30" has nothing at position 6 and reads as 14:30:00. Seconds that
    // are digits but out of range still fail the isValid check below.
    int s = inteiro(t.mid(sPos, width), ok);
    if (!ok)
        s = 0;
    const QTime time(h, m, s);
    if (!time.isValid())
        throw EConvertError(QStringLiteral("\"%1\" não é uma hora válida").arg(t));
    return QVariant::fromValue(time);
}

} // namespace

// A null node counts as empty text, so an absent element yields the empty value of its kind
// instead of an error. EConvertError from the conversion passes through to the caller.
QVariant ObterConteudoNo(const XmlNode& node, TZUDaTipoCampo tipo)
{
    if (std::optional<QVariant> v = ObterConteudoTexto(node.isNull() ? QString() : node.text().trimmed(), tipo))
        return *std::move(v);
    throw EZUDaException(QStringLiteral("Node <") + node.name() + QStringLiteral("> com conteúdo inválido. ") +
                         node.text().trimmed());
}

std::optional<QVariant> ObterConteudoTexto(const QString& t, TZUDaTipoCampo tipo)
{
    using T = TZUDaTipoCampo;
    switch (tipo) {
    case T::tcStr:
    case T::tcEsp:
    case T::tcStrOrig:
    case T::tcNumStr:
        return t;
    case T::tcInt:
    case T::tcInt64: {
        // Digits only, as written, but a leading minus stays: a negative number is read as negative.
        const QString digits = platform::digitsOf(t);
        // The sign is taken from the original text because digitsOf drops it: "-1.234" gives the
        // digits "1234" and then -1234.
        const bool negative = t.startsWith(QLatin1Char('-'));
        if (tipo == T::tcInt) {
            const int v = platform::intOrZero(digits);
            return negative ? -v : v;
        }
        const qint64 v = platform::longOrZero(digits);
        return QVariant::fromValue<qint64>(negative ? -v : v);
    }
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10:
        // Text without a decimal reading becomes a default Decimal, unlike times and dates, which
        // raise.
        return QVariant::fromValue(LerDecimalFlexivel(t).value_or(platform::Decimal()));
    case T::tcHor:
        return hora(t, 0, 3, 6, 2);
    case T::tcHorCFe:
        // No separators here: "143005" reads as 14:30:05.
        return hora(t, 0, 2, 4, 2);
    case T::tcDatVcto:
        return LerDataHora(t, OrdemData::DiaMesAno);
    case T::tcDatUSA:
        return LerDataHora(t, OrdemData::MesDiaAno);
    // Day, month and four-digit year without separators: "05032024" is 5 March 2024. Empty text
    // gives a null QDateTime.
    case T::tcDatBol: {
        if (t.isEmpty())
            return QDateTime();
        bool okD = false, okM = false, okY = false;
        const int d = inteiro(t.mid(0, 2), okD), m = inteiro(t.mid(2, 2), okM), y = inteiro(t.mid(4, 4), okY);
        const QDate date(y, m, d);
        if (!okD || !okM || !okY || !date.isValid())
            throw EConvertError(QStringLiteral("\"%1\" não é uma data válida").arg(t));
        return DataHora(date);
    }
    case T::tcBool:
    case T::tcBoolStr:
        return !t.isEmpty() && t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    case T::tcDat:
    case T::tcDatHor:
    case T::tcDatCFe:
    case T::tcDatHorCFe:
        return LerDataHora(t, OrdemData::AnoMesDia);
    }
    // Reached by kinds the switch does not list; ObterConteudoNo turns this into its exception.
    return std::nullopt;
}

// An absent attribute and an empty one both give an empty string.
QString ObterConteudoAtributo(const XmlNode& node, const QString& atributo)
{
    return node.attribute(atributo).value_or(QString()).trimmed();
}

// CNPJ wins when both are filled; CPF is read when CNPJ is absent or blank. With neither, the
// result is empty.
QString ObterCNPJCPFNo(const XmlNode& node)
{
    const QString cnpj = ObterConteudoNo(node.child(QStringLiteral("CNPJ")), TZUDaTipoCampo::tcStr).toString();
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return ObterConteudoNo(node.child(QStringLiteral("CPF")), TZUDaTipoCampo::tcStr).toString();
}

// A null node leaves `signature` untouched. Otherwise all four fields are overwritten, and
// elements that are not there become empty strings.
void LerAssinaturaNo(const XmlNode& node, TSignature& signature)
{
    if (node.isNull())
        return;
    const auto texto = [](const XmlNode& n) { return ObterConteudoNo(n, TZUDaTipoCampo::tcStr).toString(); };
    const XmlNode reference = node.childByLocalName(QStringLiteral("SignedInfo"))
                                  .childByLocalName(QStringLiteral("Reference"));
    signature.URI = reference.isNull() ? QString() : ObterConteudoAtributo(reference, QStringLiteral("URI"));
    signature.DigestValue = texto(reference.childByLocalName(QStringLiteral("DigestValue")));
    signature.SignatureValue = texto(node.childByLocalName(QStringLiteral("SignatureValue")));
    signature.X509Certificate = texto(node.childByLocalName(QStringLiteral("KeyInfo"))
                                          .childByLocalName(QStringLiteral("X509Data"))
                                          .childByLocalName(QStringLiteral("X509Certificate")));
}

// The declaration must start at the first character, and the name is sought only before "?>", so
// "utf-8" later in the document does not count.
bool DeclaraUtf8(const QString& xml)
{
    if (!xml.startsWith(QLatin1String("<?xml")))
        return false;
    const int end = xml.indexOf(QLatin1String("?>"));
    return end > 0 && xml.left(end).contains(QLatin1String("utf-8"), Qt::CaseInsensitive);
}

// The view points into the caller's text, which must outlive it. A declaration that is never
// closed is left in place, and blanks after "?>" are kept.
QStringView SemDeclaracaoXmlVista(QStringView xml)
{
    if (!xml.startsWith(QLatin1String("<?xml")))
        return xml;
    const qsizetype end = xml.indexOf(QLatin1String("?>"));
    return end < 0 ? xml : xml.sliced(end + 2);
}

QString SemDeclaracaoXml(const QString& xml)
{
    const QStringView r = SemDeclaracaoXmlVista(xml);
    // The view is the text or its tail, so equal size means nothing was cut and the original can
    // be returned without copying its characters.
    return r.size() == xml.size() ? xml : r.toString();
}

} // namespace kiv::fiscal
