/*
 * Converts between INI text and the decimals and dates of the NFS-e forms. Number reading passes
 * through DecimalTolerante. Date reading ends in DataCurta, except year-first text, which
 * DataTolerante parses itself; the readers differ in what they do when the text is not a date. The
 * functions keep no state between calls beyond their compiled patterns.
 */
#include "fiscal/nfse/NFSeIniValores.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSeWClass.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse::ini {

Decimal DecimalTolerante(const QString& texto)
{
    const QString t = texto.trimmed();
    // The last separator of either kind wins: "1.234,56" has it at index 5, so the point at index
    // 1 is dropped and "1234.56" is parsed. A lone "1.234" therefore means 1.234, not 1234.
    const qsizetype ultimo = std::max(t.lastIndexOf(u'.'), t.lastIndexOf(u','));
    QString limpo;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.' || c == u',') {
            if (i == ultimo)
                limpo += u'.';
        } else {
            limpo += c;
        }
    }
    if (limpo.isEmpty())
        return {};
    return Decimal::tryParse(limpo, QLatin1Char('.')).value_or(Decimal());
}

Decimal LerDecimal(const IniFile& ini, QStringView secao, QStringView chave)
{
    return DecimalTolerante(ini.readString(secao, chave));
}

std::optional<QDateTime> DataCurta(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?: +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int ano = m.captured(3).toInt();
    // Two-digit years split at 50: "49" gives 2049 and "50" gives 1950.
    if (m.captured(3).size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
    // Without a time the groups are empty and toInt gives 0, hence midnight.
    const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !h.isValid())
        return std::nullopt;
    // Returns a filled optional holding a null date, so value_or in the callers yields "no date"
    // here and not their fallback.
    if (d == QDate(1899, 12, 30) && h == QTime(0, 0))
        return QDateTime();
    return QDateTime(d, h);
}

QDateTime LerDataComoTexto(const IniFile& ini, QStringView secao, QStringView chave)
{
    // The "0" default sends a missing key down the "no date" path instead of raising.
    const QString t = ini.readString(secao, chave, QStringLiteral("0"));
    if (t.isEmpty() || t == u"0")
        return {};
    if (const auto d = DataCurta(t))
        return *d;
    throw EZUDaException(QStringLiteral("'%1' não é uma data válida").arg(t));
}

QDateTime LerDataDireta(const IniFile& ini, QStringView secao, QStringView chave)
{
    return DataCurta(ini.readString(secao, chave)).value_or(QDateTime());
}

QDateTime LerDataEstrita(const IniFile& ini, QStringView secao, QStringView chave, const QDateTime& padrao)
{
    if (!ini.valueExists(secao, chave))
        return padrao;
    return DataCurta(ini.readString(secao, chave)).value_or(padrao);
}

QDateTime DataTolerante(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty() || t == u"0")
        return {};
    static const QRegularExpression zona(QStringLiteral("(Z|[+-]\\d{2}:\\d{2})$"));
    // The clock time stays as written: "2024-05-10T08:30:00-03:00" becomes 08:30, with no
    // conversion between zones.
    t.remove(zona);
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})[-./](\\d{1,2})[-./](\\d{1,2})(?:[T ](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime h(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        // Year-first text with an impossible part, such as month 13, ends here and is not retried
        // as day first.
        return d.isValid() && h.isValid() ? QDateTime(d, h) : QDateTime();
    }
    // Must follow the year-first attempt, since DataCurta expects the day first: "10-05-2024"
    // becomes "10/05/2024".
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    t.replace(QLatin1Char('.'), QLatin1Char('/'));
    return DataCurta(t).value_or(QDateTime());
}

QString TextoDecimal(const Decimal& valor) { return TextoDecimalGeral(valor, QLatin1Char(',')); }

QString TextoData(const QDateTime& valor)
{
    return valor.isValid() && !valor.isNull() ? valor.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoDataHora(const QDateTime& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (valor.time() == QTime(0, 0))
        return valor.date().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace kiv::fiscal::nfse::ini
