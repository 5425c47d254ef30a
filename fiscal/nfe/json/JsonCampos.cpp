/*
 * Turns single JSON values into document fields and back for the row tables that read and write
 * each group. A reader gets the pointer that achar returns, where null stands for an absent or
 * null member, and answers null with the empty value of its type. A value of the wrong kind, or
 * one that does not convert, ends in Contexto::falha, which throws with the path held in
 * Contexto::caminho. That path is shared by the whole walk, so whoever goes down a level must push
 * its name and take it off again afterwards. The writers go the other way and put out an empty
 * text for a missing date.
 */
#include "fiscal/nfe/json/JsonCampos.h"

#include "platform/text/Numbers.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace kiv::fiscal::nfe::json {

QString Contexto::onde(const char* membro) const
{
    // Works on a copy, since the context is const here: a path of "ide", "NFref[2]" with the
    // member "refNFe" gives "ide.NFref[2].refNFe".
    QStringList partes = caminho;
    partes << QString::fromLatin1(membro);
    return partes.join(u'.');
}

void Contexto::falha(const char* membro, const QString& problema) const
{
    throw EZUDaException(QStringLiteral("Objeto JSON incorreto. Membro \"%1\": %2").arg(onde(membro), problema));
}

const J* achar(const J& obj, const char* nome)
{
    const auto it = obj.find(nome);
    if (it == obj.end() || it->is_null())
        return nullptr;
    // The pointer leads into obj itself, so it holds only while obj lives and gets no new members.
    return &*it;
}

namespace {

QString numeroComoTexto(double d)
{
    // Fifteen significant digits bring back the decimal as it was typed: 0.1 gives "0.1", where
    // seventeen would show the binary remainder.
    return QString::number(d, 'g', 15);
}

} // namespace

QString lerTexto(const J* v, const Contexto& c, const char* nome)
{
    if (!v)
        return {};
    if (v->is_string())
        return QString::fromStdString(v->get_ref<const std::string&>());
    // Must come before the signed test, because is_number_integer is also true for unsigned
    // values, and those above the int64 maximum would then come out wrong.
    if (v->is_number_unsigned())
        return QString::number(v->get<std::uint64_t>());
    if (v->is_number_integer())
        return QString::number(v->get<std::int64_t>());
    if (v->is_number_float())
        return numeroComoTexto(v->get<double>());
    c.falha(nome, QStringLiteral("um texto era esperado"));
}

int lerInteiro(const J* v, const Contexto& c, const char* nome)
{
    if (!v)
        return 0;
    const auto cabe = [](long double x) {
        // Tested before narrowing, since converting a floating value outside the range of int is
        // undefined; 2147483648 is refused here.
        return x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
    };
    if (v->is_number_unsigned()) {
        const auto x = v->get<std::uint64_t>();
        if (x <= std::uint64_t(std::numeric_limits<int>::max()))
            return int(x);
    } else if (v->is_number_integer()) {
        const auto x = v->get<std::int64_t>();
        if (cabe(x))
            return int(x);
    } else if (v->is_number_float()) {
        const double x = v->get<double>();
        // A float passes only when whole: 5.0 reads as 5, while 5.5 drops to the last falha.
        if (std::isfinite(x) && std::floor(x) == x && cabe(x))
            return int(x);
    } else if (v->is_string()) {
        const QString t = QString::fromStdString(v->get_ref<const std::string&>()).trimmed();
        // A blank text counts as an absent member and gives 0; "12a" does not, and fails.
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const int x = t.toInt(&ok);
        if (ok)
            return x;
    } else {
        c.falha(nome, QStringLiteral("um número inteiro era esperado"));
    }
    // Reached by values of an accepted kind that do not fit, such as 5.5 or 3000000000; the other
    // message is for booleans, lists and objects.
    c.falha(nome, QStringLiteral("o valor não é um número inteiro válido"));
}

Decimal lerNumero(const J* v, const Contexto& c, const char* nome)
{
    if (!v)
        return {};
    // A DecimalError from a conversion is swallowed so that it ends in the falha below, which
    // names the member.
    try {
        if (v->is_number_unsigned()) {
            const auto x = v->get<std::uint64_t>();
            if (x <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return Decimal(static_cast<std::int64_t>(x));
        } else if (v->is_number_integer()) {
            return Decimal(v->get<std::int64_t>());
        } else if (v->is_number_float()) {
            const double x = v->get<double>();
            if (std::isfinite(x))
                return Decimal::fromDouble(x);
        } else if (v->is_string()) {
            const QString t = QString::fromStdString(v->get_ref<const std::string&>()).trimmed();
            if (t.isEmpty())
                return {};
            if (const std::optional<Decimal> d = Decimal::tryParse(t))
                return *d;
        } else {
            c.falha(nome, QStringLiteral("um número era esperado"));
        }
    } catch (const platform::DecimalError&) {
    }
    c.falha(nome, QStringLiteral("o valor não é um número válido"));
}

Decimal lerNumero4(const J* v, const Contexto& c, const char* nome)
{
    // Ties go to the even digit: 0.12345 becomes 0.1234 and 0.12355 becomes 0.1236.
    return lerNumero(v, c, nome).round(4, platform::RoundingMode::HalfEven);
}

namespace {

bool digitos(const QString& t)
{
    // Without this an empty text would pass, as the loop finds nothing to refuse.
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

QDate diaDe(const QString& t, const Contexto& c, const char* nome)
{
    // Only positions 0-3, 5-6 and 8-9 are read, so lerDataHora can pass its whole text, time
    // included.
    const QString a = t.mid(0, 4), m = t.mid(5, 2), d = t.mid(8, 2);
    if (a.size() != 4 || m.size() != 2 || d.size() != 2 || !digitos(a) || !digitos(m) || !digitos(d))
        c.falha(nome, QStringLiteral("\"%1\" não é uma data no formato aaaa-mm-dd").arg(t));
    const QDate dia(a.toInt(), m.toInt(), d.toInt());
    // Catches digits that form no calendar day, such as 2024-02-30.
    if (!dia.isValid())
        c.falha(nome, QStringLiteral("\"%1\" não é uma data válida").arg(t));
    return dia;
}

} // namespace

QDateTime lerData(const J* v, const Contexto& c, const char* nome)
{
    const QString t = lerTexto(v, c, nome).trimmed();
    if (t.isEmpty())
        return {};
    return QDateTime(diaDe(t, c, nome), QTime(0, 0));
}

// By fixed positions, as the form gives them; the offset after the time is not taken.
QDateTime lerDataHora(const J* v, const Contexto& c, const char* nome)
{
    const QString t = lerTexto(v, c, nome).trimmed();
    if (t.isEmpty())
        return {};
    const QDate dia = diaDe(t, c, nome);
    QString milis;
    for (QChar ch : t.mid(19, 1) == u"." ? t.mid(20, 3) : QString()) {
        if (ch < u'0' || ch > u'9')
            break;
        milis += ch;
    }
    // The fraction is padded on the right, as its digits are tenths first: ".5" becomes "500",
    // that is 500 ms, not 5.
    const QTime hora(platform::intOrZero(t.mid(11, 2)), platform::intOrZero(t.mid(14, 2)),
                     platform::intOrZero(t.mid(17, 2)), milis.isEmpty() ? 0 : milis.leftJustified(3, u'0').toInt());
    if (!hora.isValid())
        c.falha(nome, QStringLiteral("\"%1\" não é uma data e hora válida").arg(t));
    // the clock time stays as written; its offset, when given, is kept beside it
    const QString resto = t.mid(19).remove(QRegularExpression(QStringLiteral("^\\.\\d*")));
    if (resto == QLatin1String("Z"))
        return QDateTime(dia, hora, Qt::UTC);
    static const QRegularExpression deslocamento(QStringLiteral("^([+-])(\\d{2}):?(\\d{2})$"));
    if (const auto m = deslocamento.match(resto); m.hasMatch()) {
        // "-03:00" gives (3 * 60 + 0) * 60 = 10800 seconds, negated to -10800.
        const int segundos = (m.captured(2).toInt() * 60 + m.captured(3).toInt()) * 60;
        if (segundos <= 14 * 3600)
            return QDateTime(dia, hora, Qt::OffsetFromUTC, m.captured(1) == u"-" ? -segundos : segundos);
    }
    // No offset, an unrecognised remainder or an offset beyond 14 hours: the time is taken as
    // local.
    return QDateTime(dia, hora);
}

const J* lerObjeto(const J& obj, const char* nome, const Contexto& c)
{
    const J* v = achar(obj, nome);
    if (v && !v->is_object())
        c.falha(nome, QStringLiteral("um objeto JSON era esperado"));
    return v;
}

const J* lerLista(const J& obj, const char* nome, const Contexto& c)
{
    const J* v = achar(obj, nome);
    if (!v)
        return nullptr;
    if (!v->is_array())
        c.falha(nome, QStringLiteral("uma lista JSON era esperada"));
    if (v->size() > kElementosMaximos)
        c.falha(nome, QStringLiteral("a lista tem mais de %1 elementos").arg(kElementosMaximos));
    return v;
}

void paraCadaElemento(const J& lista, const char* nome, Contexto& c, const std::function<void(const J&)>& f)
{
    int i = 0;
    for (const J& e : lista) {
        const QString aqui = QStringLiteral("%1[%2]").arg(QLatin1String(nome)).arg(i++);
        // The element is passed as the member and pushed only afterwards; pushed earlier, it would
        // appear twice in the message.
        if (!e.is_object())
            c.falha(aqui.toLatin1().constData(), QStringLiteral("um objeto JSON era esperado"));
        c.caminho << aqui;
        f(e);
        c.caminho.removeLast();
    }
}

J jTexto(const QString& s)
{
    return s.toStdString();
}

J jNumero(const Decimal& d)
{
    // Whole values go out as JSON integers, 150.00 as 150; fractions, and whole values too large
    // for int64, go out as doubles.
    if (d == d.round(0)) {
        try {
            return d.round(0).toInt64();
        } catch (const platform::DecimalError&) {
        }
    }
    return d.toDouble();
}

namespace {
bool semData(const QDateTime& d)
{
    // This day and those before it count as no date.
    return !d.isValid() || d.date() <= QDate(1899, 12, 30);
}
} // namespace

J jData(const QDateTime& d)
{
    if (semData(d))
        return "";
    return d.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// The clock time with its real offset from UTC: the one the XML of the same document carries when the
// component's setting is known, else the time's own.
J jDataHora(const QDateTime& d, const Contexto& c)
{
    if (semData(d))
        return "";
    QString s = d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // The document's cUF is needed for the lookup, so without either pointer the time's own offset
    // is used.
    if (c.fuso && c.nfe) {
        s += c.fuso->TimeZoneParaUF(c.nfe->Ide.cUF, d);
    } else if (d.timeSpec() == Qt::UTC) {
        s += u'Z';
    } else {
        const int segundos = d.offsetFromUtc();
        const int minutos = std::abs(segundos) / 60;
        // The sign comes from the seconds, not the hours, which are zero for -00:30; -10800 gives
        // 180 minutes and "-03:00".
        s += QStringLiteral("%1%2:%3")
                 .arg(QChar(segundos < 0 ? u'-' : u'+'))
                 .arg(minutos / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutos % 60, 2, 10, QLatin1Char('0'));
    }
    return s.toStdString();
}

int tamanhoDocumento(const QString& v)
{
    int n = 0;
    for (QChar ch : v)
        if (ch.isLetterOrNumber())
            ++n;
    return n;
}

bool branco(const QString& s)
{
    // Characters up to the plain space are blank; a no-break space counts as content.
    for (QChar ch : s)
        if (ch > u' ')
            return false;
    return true;
}

} // namespace kiv::fiscal::nfe::json
