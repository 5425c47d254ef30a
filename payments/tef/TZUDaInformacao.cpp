/*
 * Converts one stored text to and from numbers, amounts, dates and times. The text is the only
 * state: getters parse it on each call and setters replace it. Dates and times are read from the
 * digits alone, so separators do not matter, and unusable text gives an invalid value instead of
 * an error.
 */
#include "payments/tef/TZUDaInformacao.h"

#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::payments::tef {

using platform::Decimal;

QString TZUDaInformacao::digitos() const
{
    return platform::digitsOf(m_valor);
}

qint64 TZUDaInformacao::AsInteger() const
{
    return platform::longOrZero(m_valor);
}

bool TZUDaInformacao::EhValor() const
{
    QString t = m_valor.trimmed();
    t.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A sign counts only in first place and with something after it, so "-" alone is no
        // amount.
        const bool sinal = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1;
        if (!sinal && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

Decimal TZUDaInformacao::AsFloat() const
{
    if (!EhValor())
        return Decimal();
    QString t = m_valor.trimmed();
    t.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    const auto v = Decimal::tryParse(t);
    if (!v)
        return Decimal();
    // The last two digits are the cents, wherever a separator stood: "1.234,56" gives 1234.56 and
    // "5" gives 0.05.
    return *v / Decimal(100);
}

QDate TZUDaInformacao::AsDate(QDate hoje) const
{
    const QString d = digitos();
    if (d.size() == 6) {
        // The century comes from hoje: "010524" read in 2024 is 1 May 2024.
        const int ano = (hoje.year() / 100) * 100 + d.mid(4, 2).toInt();
        return QDate(ano, d.mid(2, 2).toInt(), d.left(2).toInt());
    }
    if (d.size() < 8)
        return {};
    return QDate(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
}

QTime TZUDaInformacao::AsTime() const
{
    const QString d = digitos();
    if (d.size() < 6)
        return {};
    return QTime(d.left(2).toInt(), d.mid(2, 2).toInt(), d.mid(4, 2).toInt());
}

QDateTime TZUDaInformacao::AsTimeStamp(QDate hoje) const
{
    const QString d = digitos();
    if (d.size() < 10)
        return {};
    // The text carries day, month and time but no year, so the year of hoje is used.
    const QDate data(hoje.year(), d.mid(2, 2).toInt(), d.left(2).toInt());
    const QTime hora(d.mid(4, 2).toInt(), d.mid(6, 2).toInt(), d.mid(8, 2).toInt());
    // Checked separately because QDateTime turns an invalid time on a valid date into midnight.
    if (!data.isValid() || !hora.isValid())
        return {};
    return QDateTime(data, hora);
}

QDateTime TZUDaInformacao::AsTimeStampSQL() const
{
    const QString d = digitos();
    if (d.size() < 14)
        return {};
    const QDate data(d.left(4).toInt(), d.mid(4, 2).toInt(), d.mid(6, 2).toInt());
    const QTime hora(d.mid(8, 2).toInt(), d.mid(10, 2).toInt(), d.mid(12, 2).toInt());
    if (!data.isValid() || !hora.isValid())
        return {};
    return QDateTime(data, hora);
}

void TZUDaInformacao::setAsFloat(const Decimal& valor)
{
    // Zero is stored as an empty text, which AsFloat reads back as zero.
    if (valor.isZero()) {
        m_valor.clear();
        return;
    }
    const std::int64_t centavos =
        (valor * Decimal(100)).round(0, platform::RoundingMode::HalfUp).toInt64();
    // Padding comes before the sign: 0.05 becomes "005" and -1.50 becomes "-150".
    const QString n = QString::number(centavos < 0 ? -centavos : centavos).rightJustified(3, QLatin1Char('0'));
    m_valor = centavos < 0 ? QLatin1Char('-') + n : n;
}

void TZUDaInformacao::setAsDate(QDate data)
{
    m_valor = data.isValid() ? data.toString(QStringLiteral("ddMMyyyy")) : QString();
}

void TZUDaInformacao::setAsTime(QTime hora)
{
    m_valor = hora.isValid() ? hora.toString(QStringLiteral("HHmmss")) : QString();
}

void TZUDaInformacao::setAsTimeStampSQL(const QDateTime& momento)
{
    m_valor = momento.isValid() ? momento.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

} // namespace kiv::payments::tef
