/*
 * Reads values out of XML by searching its text for tags, with no parsing into a tree. Loading
 * fills Arquivo; rExtrai then cuts one element out of the text of the level above, level 0 being
 * Arquivo, and leaves it in Grupo. The field and attribute readers search only Grupo, so they find
 * nothing of a newly loaded document until a group has been extracted. Levels have to be extracted
 * from the outside in, because each one starts from the text stored by the one before. GroupStore
 * and GroupRestore set a group aside and bring it back around a nested read.
 */
#include "fiscal/base/TLeitor.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>

namespace kiv::fiscal {

using platform::Decimal;

// Eleven slots: index 0 for the whole document and 1 to 10 for the levels, so rExtrai can index
// without growing the list.
TLeitor::TLeitor()
{
    for (int i = 0; i <= 10; ++i)
        m_niveis.append(QString());
}

// The result is true whenever the call returns; failure shows only as an exception. Grupo and the
// stored levels keep the previous document's text until the next rExtrai.
bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo)
{
    Arquivo = detail::lerArquivoXml(CaminhoArquivo);
    return true;
}

// Takes raw bytes and decodes them here, where the path overload gets its text already decoded.
bool TLeitor::CarregarArquivo(QIODevice& stream)
{
    Arquivo = DecodificarXml(LerBytesXml(stream));
    return true;
}

// Returns the item-th element counted from 1, tags included, or an empty text when there is none,
// which lets a caller loop over items until the result is empty. An item below 1 acts as 1.
QString TLeitor::rExtrai(int nivel, const QString& TagInicioIn, QString TagFim, int item)
{
    // The level indexes m_niveis directly, and level 0 is reserved for the document.
    if (nivel < 1 || nivel > 10)
        throw EZUDaException(QStringLiteral("Nível inválido: %1").arg(nivel));
    const QString TagInicio = TagInicioIn.trimmed();
    TagFim = TagFim.trimmed();
    // Refreshed on each call, so text assigned straight to the public Arquivo is seen as well.
    m_niveis[0] = Arquivo;
    if (TagFim.isEmpty())
        TagFim = TagInicio;
    QString texto = m_niveis[nivel - 1];
    Grupo.clear();
    const QString fim = QStringLiteral("</") + TagFim + QLatin1Char('>');
    // Skips one closing tag for each item before the wanted one. With <a>1</a><a>2</a> and item 2,
    // the first </a> is passed and <a>2</a> remains. Running out of closing tags clears the text,
    // so the result is empty rather than the last item again.
    for (int i = 1; i < item; ++i) {
        const qsizetype at = texto.indexOf(fim);
        if (at < 0) {
            texto.clear();
            break;
        }
        texto = texto.mid(at + fim.size());
    }
    // Gives the position just past the closing tag, or -1. The second form accepts a closing tag
    // whose name is followed by a colon, and then ends at the next '>'.
    const auto acharFim = [&](const QString& t) -> qsizetype {
        qsizetype at = t.indexOf(fim);
        if (at >= 0)
            return at + fim.size();
        const QString alt = QStringLiteral("</") + TagFim + QLatin1Char(':');
        at = t.indexOf(alt);
        if (at < 0)
            return -1;
        const qsizetype gt = t.indexOf(QLatin1Char('>'), at);
        return gt < 0 ? t.size() : gt + 1;
    };
    // Cutting at the first end tag before looking for the start keeps the search inside the
    // current item: a start tag found later in the text would belong to the next one.
    qsizetype fimAt = acharFim(texto);
    if (fimAt >= 0)
        texto.truncate(fimAt);
    // The character after the name is part of the search, so "prod" does not match <prodX>. The
    // bare tag is tried first, then one with attributes, then one with a colon.
    qsizetype inicio = texto.indexOf(QLatin1Char('<') + TagInicio + QLatin1Char('>'));
    if (inicio < 0)
        inicio = texto.indexOf(QLatin1Char('<') + TagInicio + QLatin1Char(' '));
    if (inicio < 0)
        inicio = texto.indexOf(QLatin1Char('<') + TagInicio + QLatin1Char(':'));
    QString resultado;
    if (inicio >= 0) {
        resultado = texto.mid(inicio);
        fimAt = acharFim(resultado);
        if (fimAt >= 0)
            resultado.truncate(fimAt);
        while (!resultado.isEmpty() && resultado.back().isSpace())
            resultado.chop(1);
    }
    // Stored even when empty, so a deeper extraction under a missing group also comes back empty.
    // Deeper levels keep their old text until they are extracted again.
    m_niveis[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

namespace {

// Strict on purpose: an empty or non-numeric slice raises, so a text too short for its layout is
// rejected. The message quotes the whole value, not the slice.
int numero(const QString& s, const QString& original)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" não é uma data ou hora válida").arg(original));
    return v;
}

// Checks the calendar as well as the digits: day 31 of month 2 raises here instead of becoming an
// invalid QDateTime.
QDateTime dataValida(int y, int m, int d, int h, int mi, int s, const QString& original)
{
    const QDate date(y, m, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        throw EConvertError(QStringLiteral("\"%1\" não é uma data ou hora válida").arg(original));
    return DataHora(date, time);
}

} // namespace

// Finds the first TAG in Grupo, ignoring case, and converts its trimmed content by Tipo. A missing
// tag is treated like an empty one: empty text, zero, or a null date or time. Dates and times that
// are present but malformed raise EConvertError.
QVariant TLeitor::rCampo(TZUDaTipoCampo Tipo, const QString& TAGIn, const QString& TAGparada)
{
    const QString TAG = TAGIn.trimmed().toUpper();
    const QString grupo = Grupo.toUpper();
    const QString abre = QLatin1Char('<') + TAG + QLatin1Char('>');
    const QString fecha = QStringLiteral("</") + TAG + QLatin1Char('>');
    const qsizetype inicio = grupo.indexOf(abre);
    qsizetype marca;
    // A stop tag limits the search: if it stands before the field, the field belongs to a later
    // block and counts as absent. With <B><CNPJ>1</CNPJ></B> and stop tag B, the CNPJ is not
    // taken. A stop tag that is not in the group sets no limit.
    if (!TAGparada.trimmed().isEmpty()) {
        marca = grupo.indexOf(QLatin1Char('<') + TAGparada.trimmed().toUpper() + QLatin1Char('>'));
        if (marca < 0)
            marca = inicio;
    } else {
        marca = grupo.indexOf(fecha);
    }
    QString conteudo;
    // A missing opening tag gives -1, which passes this test on purpose, so that a tag with
    // attributes can still be found by its closing tag.
    if (!(marca < inicio)) {
        const qsizetype fim = grupo.indexOf(fecha, qMax<qsizetype>(0, inicio));
        if (fim >= 0) {
            qsizetype de;
            if (inicio >= 0) {
                de = inicio + abre.size();
            } else {
                // The bare opening tag was not found, so the content starts after the last '>'
                // before the closing tag: <A X="1">5</A> gives 5.
                de = grupo.lastIndexOf(QLatin1Char('>'), fim) + 1;
            }
            // Positions come from the upper-case copy, but the cut is made in Grupo, which keeps
            // the value's own case.
            if (de <= fim)
                conteudo = Grupo.mid(de, fim - de).trimmed();
        }
    }
    using T = TZUDaTipoCampo;
    const auto vazioData = [&] { return conteudo.isEmpty(); };
    switch (Tipo) {
    case T::tcStr:
        return DecodificarEntidadesXml(conteudo);
    // Unlike tcStr, the text keeps its entities as written.
    case T::tcEsp:
        return conteudo;
    case T::tcInt:
    case T::tcInt64: {
        if (conteudo.isEmpty())
            return Tipo == T::tcInt ? QVariant(0) : QVariant::fromValue<qint64>(0);
        QString digitos = platform::digitsOf(conteudo);
        // A leading minus keeps the sign.
        const bool negativo = conteudo.startsWith(QLatin1Char('-'));
        bool ok = false;
        // A number too large for the type reads as 0, not as an error: 3000000000 is 0 as tcInt
        // but is kept as tcInt64.
        if (Tipo == T::tcInt) {
            int v = digitos.toInt(&ok);
            return ok ? (negativo ? -v : v) : 0;
        }
        const qint64 v = digitos.toLongLong(&ok);
        return QVariant::fromValue<qint64>(ok ? (negativo ? -v : v) : 0);
    }
    // Year first, as 2024-05-31. Only the positions matter; the separators themselves are not
    // checked.
    case T::tcDat:
        if (vazioData())
            return QDateTime();
        return dataValida(numero(conteudo.mid(0, 4), conteudo), numero(conteudo.mid(5, 2), conteudo),
                          numero(conteudo.mid(8, 2), conteudo), 0, 0, 0, conteudo);
    case T::tcDatHor: {
        if (vazioData())
            return QDateTime();
        // A slash marks the day-first layout, 31/05/2024 14:30:15. The time starts at index 11
        // after a T or a space, or at 10 when it follows the year directly.
        if (conteudo.contains(QLatin1Char('/'))) {
            const bool separador = conteudo.size() > 10 &&
                                   (conteudo[10] == QLatin1Char('T') || conteudo[10] == QLatin1Char(' '));
            const int o = separador ? 11 : 10;
            return dataValida(numero(conteudo.mid(6, 4), conteudo), numero(conteudo.mid(3, 2), conteudo),
                              numero(conteudo.mid(0, 2), conteudo), numero(conteudo.mid(o, 2), conteudo),
                              numero(conteudo.mid(o + 3, 2), conteudo), platform::intOrZero(conteudo.mid(o + 6, 2)),
                              conteudo);
        }
        // Year-first layout. Only the seconds go through intOrZero; a missing hour or minute
        // raises. Nothing after the seconds is read, so an offset such as -03:00 plays no part in
        // the result.
        return dataValida(numero(conteudo.mid(0, 4), conteudo), numero(conteudo.mid(5, 2), conteudo),
                          numero(conteudo.mid(8, 2), conteudo), numero(conteudo.mid(11, 2), conteudo),
                          numero(conteudo.mid(14, 2), conteudo), platform::intOrZero(conteudo.mid(17, 2)), conteudo);
    }
    // Packed year-first digits: 20240531.
    case T::tcDatCFe:
        if (vazioData())
            return QDateTime();
        return dataValida(numero(conteudo.mid(0, 4), conteudo), numero(conteudo.mid(4, 2), conteudo),
                          numero(conteudo.mid(6, 2), conteudo), 0, 0, 0, conteudo);
    // Fourteen packed digits, 20240531143015; here the seconds are required too.
    case T::tcDatHorCFe:
        if (vazioData())
            return QDateTime();
        return dataValida(numero(conteudo.mid(0, 4), conteudo), numero(conteudo.mid(4, 2), conteudo),
                          numero(conteudo.mid(6, 2), conteudo), numero(conteudo.mid(8, 2), conteudo),
                          numero(conteudo.mid(10, 2), conteudo), numero(conteudo.mid(12, 2), conteudo), conteudo);
    // Day first with separators: 31/05/2024.
    case T::tcDatVcto:
        if (vazioData())
            return QDateTime();
        return dataValida(numero(conteudo.mid(6, 4), conteudo), numero(conteudo.mid(3, 2), conteudo),
                          numero(conteudo.mid(0, 2), conteudo), 0, 0, 0, conteudo);
    // Day first without separators: 31052024.
    case T::tcDatBol:
        if (vazioData())
            return QDateTime();
        return dataValida(numero(conteudo.mid(4, 4), conteudo), numero(conteudo.mid(2, 2), conteudo),
                          numero(conteudo.mid(0, 2), conteudo), 0, 0, 0, conteudo);
    case T::tcHor:
    case T::tcHorCFe: {
        if (vazioData())
            return QVariant::fromValue(QTime());
        // The packed form 143015 has its minutes at 2 and seconds at 4; 14:30:15 has them at 3 and
        // 6.
        const bool cfe = Tipo == T::tcHorCFe;
        const QTime t(numero(conteudo.mid(0, 2), conteudo), numero(conteudo.mid(cfe ? 2 : 3, 2), conteudo),
                      numero(conteudo.mid(cfe ? 4 : 6, 2), conteudo));
        if (!t.isValid())
            throw EConvertError(QStringLiteral("\"%1\" não é uma hora válida").arg(conteudo));
        return QVariant::fromValue(t);
    }
    case T::tcDe1: case T::tcDe2: case T::tcDe3: case T::tcDe4: case T::tcDe5:
    case T::tcDe6: case T::tcDe7: case T::tcDe8: case T::tcDe10: {
        // The value carries no decimal point, and the type says how many of its last digits are
        // decimals. For tcDe2, 12345 becomes 123.45, while 5 is first padded to 05 and becomes
        // .05. The padding guarantees that there are enough digits to split.
        if (FloatIsIntString) {
            int n = 2;
            switch (Tipo) {
            case T::tcDe1: n = 1; break;
            case T::tcDe3: n = 3; break;
            case T::tcDe4: n = 4; break;
            case T::tcDe5: n = 5; break;
            case T::tcDe6: n = 6; break;
            case T::tcDe7: n = 7; break;
            case T::tcDe8: n = 8; break;
            case T::tcDe10: n = 10; break;
            // tcDe2 lands here and keeps the initial 2.
            default: break;
            }
            QString digitos = platform::digitsOf(conteudo);
            digitos = digitos.rightJustified(n, QLatin1Char('0'));
            const QString texto = digitos.left(digitos.size() - n) + QLatin1Char('.') + digitos.right(n);
            return QVariant::fromValue(Decimal::tryParse(texto, QLatin1Char('.')).value_or(Decimal()));
        }
        // Empty or unreadable content gives zero instead of an error.
        return QVariant::fromValue(LerDecimalFlexivel(conteudo).value_or(Decimal()));
    }
    default:
        break;
    }
    throw EZUDaException(QStringLiteral("Tag <") + TAG + QStringLiteral("> com conteúdo inválido. ") + conteudo);
}

// An empty CNPJ element counts as absent, so the CPF is then tried under the same stop tag.
QString TLeitor::rCampoCNPJCPF(const QString& TAGparada)
{
    const QString cnpj = rCampo(TZUDaTipoCampo::tcStr, QStringLiteral("CNPJ"), TAGparada).toString();
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return rCampo(TZUDaTipoCampo::tcStr, QStringLiteral("CPF"), TAGparada).toString();
}

// Returns the first matching attribute's value, decoded and trimmed, or an empty text when the
// name, the attribute or its quotes are missing. Unlike rCampo, the search is case-sensitive.
QVariant TLeitor::rAtributo(const QString& AtributoIn, const QString& TagIn)
{
    const QString atributo = AtributoIn.trimmed();
    if (atributo.isEmpty())
        return QString();
    // Callers may pass the name with or without its equals sign; the second search allows a space
    // after what they passed.
    const QString nome = atributo.endsWith(QLatin1Char('=')) ? atributo : atributo + QLatin1Char('=');
    qsizetype at = Grupo.indexOf(nome);
    qsizetype len = nome.size();
    if (at < 0) {
        at = Grupo.indexOf(atributo + QLatin1Char(' '));
        len = atributo.size() + 1;
    }
    const QString tag = TagIn.trimmed();
    // An attribute found before the tag belongs to an earlier element, so the search restarts at
    // the tag. In <a Id="1"><b Id="2"> with tag b, the first Id is passed over and the result is
    // 2.
    if (!tag.isEmpty()) {
        const qsizetype tagAt = Grupo.indexOf(tag);
        if (tagAt >= 0 && at >= 0 && at < tagAt) {
            at = Grupo.indexOf(nome, tagAt);
            len = nome.size();
            if (at < 0) {
                at = Grupo.indexOf(atributo + QLatin1Char(' '), tagAt);
                len = atributo.size() + 1;
            }
        }
    }
    if (at < 0)
        return QString();
    const QString resto = Grupo.mid(at + len);
    // Whichever quote comes first delimits the value, so the other kind may appear inside it:
    // "d'agua" is read whole.
    const qsizetype simples = resto.indexOf(QLatin1Char('\''));
    const qsizetype dupla = resto.indexOf(QLatin1Char('"'));
    const QChar aspa = (simples >= 0 && (dupla < 0 || simples < dupla)) ? QLatin1Char('\'') : QLatin1Char('"');
    const qsizetype q1 = resto.indexOf(aspa);
    const qsizetype q2 = q1 >= 0 ? resto.indexOf(aspa, q1 + 1) : -1;
    if (q1 < 0 || q2 < 0)
        return QString();
    const QString valor = resto.mid(q1 + 1, q2 - q1 - 1);
    qsizetype b = 0;
    while (b < valor.size() && valor[b] == QLatin1Char(' '))
        ++b;
    return DecodificarEntidadesXml(valor.mid(b)).trimmed();
}

// Positions count from 1 and 0 means not found: "b" in "abcb" gives 4.
int TLeitor::PosLast(const QString& SubStr, const QString& S)
{
    const qsizetype at = S.lastIndexOf(SubStr);
    return at < 0 ? 0 : int(at + 1);
}

void TLeitor::GroupStore()
{
    m_pilha.append(Grupo);
}

// With nothing stored, the group becomes the whole document. Passing false leaves the entry on the
// stack so the same group can be restored again. The levels used by rExtrai are not touched.
void TLeitor::GroupRestore(bool ARemoveLast)
{
    if (m_pilha.isEmpty()) {
        Grupo = Arquivo;
        return;
    }
    Grupo = m_pilha.last();
    if (ARemoveLast)
        m_pilha.removeLast();
}

QString DecodificarEntidadesXml(const QString& texto)
{
    // CDATA content is literal, so &amp; inside it must stay as it is; this return skips all
    // decoding.
    if (texto.contains(QLatin1String("<![CDATA[")))
        return QString(texto).remove(QLatin1String("<![CDATA[")).remove(QLatin1String("]]>"));
    QString s = texto;
    static const QRegularExpression ref(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        const QString code = m.captured(1);
        bool ok = false;
        const uint cp = code.startsWith(QLatin1Char('x')) ? code.mid(1).toUInt(&ok, 16) : code.toUInt(&ok, 10);
        // A zero, overflowing or beyond-Unicode number is no usable character, so the reference
        // stays in the text as written.
        if (ok && cp > 0 && cp <= 0x10FFFF)
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    out.replace(QLatin1String("&lt;"), QLatin1String("<"));
    out.replace(QLatin1String("&gt;"), QLatin1String(">"));
    out.replace(QLatin1String("&quot;"), QLatin1String("\""));
    out.replace(QLatin1String("&#39;"), QLatin1String("'"));
    out.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Has to come after the other names: &amp;lt; must end as the text &lt;, and replacing the
    // ampersand earlier would turn it into a '<'.
    out.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

} // namespace kiv::fiscal
