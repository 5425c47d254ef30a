#pragma once

// Text helpers of the CNAB writers and readers the bank layouts share.

#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::finance::boleto::cnab {

// Padded on the left to n with c; a longer value keeps its first n characters.
inline QString esquerda(const QString& v, int n, QChar c = QLatin1Char('0'))
{
    return v.size() >= n ? v.left(n) : v.rightJustified(n, c);
}

inline QString digitosDe(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

// ASCII letters (upper case) and digits only.
inline QString letrasEDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c.toUpper();
    return r;
}

// Only a to z are raised: the records keep accented letters as they are.
inline QString maiusculasAscii(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return texto;
}

// The amount in cents, ties to the even cent.
inline QString centavos(const platform::Decimal& v)
{
    return (v * platform::Decimal(100)).round(0, platform::RoundingMode::HalfEven).toString();
}

} // namespace kiv::finance::boleto::cnab
