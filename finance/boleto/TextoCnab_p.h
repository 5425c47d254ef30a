#pragma once

// Text helpers of the CNAB writers and readers the bank layouts share.

#include "EZUDaBoleto.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QDate>
#include <QString>

namespace kiv::finance::boleto::cnab {

// Padded on the left to n with c; a longer value keeps its first n characters.
inline QString esquerda(const QString& v, int n, QChar c = QLatin1Char('0'))
{
    return v.size() >= n ? v.left(n) : v.rightJustified(n, c);
}

inline QString digitosDe(const QString& texto) { return platform::digitsOf(texto); }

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

// A rate or an amount times 10^casas, ties to the even neighbour.
inline QString escalado(const platform::Decimal& v, int casas = 2)
{
    platform::Decimal fator(1);
    for (int i = 0; i < casas; ++i)
        fator = fator * platform::Decimal(10);
    return (v * fator).round(0, platform::RoundingMode::HalfEven).toString();
}

// As it is when it fits in n; a longer value is refused, never cut. The field is named in the
// message.
inline QString semCorte(const QString& v, int n, const char* campo)
{
    if (v.size() > n)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" não cabe em %3 posições").arg(QString::fromUtf8(campo), v).arg(n));
    return v;
}

// Zero-padded to n; a longer value is refused, never cut: the part that would be lost is the
// bank's number. The field is named in the message.
inline QString exato(const QString& v, int n, const char* campo)
{
    return semCorte(v, n, campo).rightJustified(n, QLatin1Char('0'));
}

// Filled with "0" on the right to n; a longer value is refused.
inline QString exatoADireita(const QString& v, int n, const char* campo)
{
    return semCorte(v, n, campo).leftJustified(n, QLatin1Char('0'));
}

inline QString ddmmaa(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"); }
inline QString ddmmaaaa(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

// A number for a field of n digits: zero-filled on the left, leading zeros beyond n dropped. A
// letter, or a significant digit beyond n, is refused naming the field: it would give another number.
inline QString digitosNoCampo(const QString& v, int n, const char* campo)
{
    const QString t = v.trimmed();
    if (digitosDe(t) != t)
        throw EZUDaBoleto(QStringLiteral("%1 \"%2\" deve ser numérico").arg(QString::fromUtf8(campo), v));
    const qsizetype sobra = t.size() - n;
    if (sobra > 0 && t.left(sobra).count(QLatin1Char('0')) != sobra)
        semCorte(v, n, campo); // longer than the field: refused
    return sobra > 0 ? t.right(n) : t.rightJustified(n, QLatin1Char('0'));
}

// The last n characters (the whole text when shorter).
inline QString ultimos(const QString& v, int n) { return v.size() > n ? v.right(n) : v; }

} // namespace kiv::finance::boleto::cnab
