/*
 * Turns a number typed in the shop's convention into an exact Decimal, or into a Portuguese
 * message saying why not. readShopNumber strips blanks and the sign, splits the rest into whole
 * and fraction, and rebuilds it with a point as its one separator before Decimal::tryParse reads
 * it. The helpers hold the grouping rule and the shared refusal text. Nothing is kept between
 * calls, and each refusal returns at once with no value.
 */
#include "platform/decimal/ShopNumber.h"

namespace kiv::platform {

namespace {

QString notANumber(QStringView text)
{
    return QStringLiteral("\"%1\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.")
        .arg(text.left(30));
}

// ASCII digits only. An empty text passes, so a caller that needs at least one digit checks that
// itself.
bool digits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.234.567": a first group of one to three digits (not a lone leading zero), then groups of three.
bool thousands(QStringView s)
{
    // The leading-zero test keeps "0.125" a fraction: it fails here, and readShopNumber then takes
    // its one point as the decimal separator, while "1.125" becomes 1125.
    const auto groups = s.split(u'.');
    if (groups.size() < 2 || groups.first().isEmpty() || groups.first().size() > 3 || !digits(groups.first())
        || groups.first().startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !digits(groups[i]))
            return false;
    return true;
}

QString withoutPoints(QStringView s)
{
    QString r = s.toString();
    r.remove(u'.');
    return r;
}

} // namespace

ShopNumber readShopNumber(QStringView input, bool allowSign)
{
    const QStringView text = input.trimmed();
    if (text.isEmpty())
        return {std::nullopt, QStringLiteral("Informe um número.")};
    QStringView rest = text;
    bool negative = false;
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        if (!allowSign)
            return {std::nullopt, rest.startsWith(u'-') ? QStringLiteral("O número não pode ser negativo.")
                                                        : QStringLiteral("O número não leva sinal.")};
        negative = rest.startsWith(u'-');
        // The second trim lets "- 5" through as -5.
        rest = rest.mid(1).trimmed();
    }
    if (rest.isEmpty())
        return {std::nullopt, notANumber(text)};
    for (QChar c : rest)
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.'))
            return {std::nullopt, notANumber(text)};

    QString whole;
    QString fraction;
    const qsizetype comma = rest.indexOf(u',');
    if (comma >= 0) {
        if (rest.indexOf(u',', comma + 1) >= 0)
            return {std::nullopt, notANumber(text)};
        const QStringView before = rest.left(comma);
        const QStringView after = rest.mid(comma + 1);
        // Either side of the comma may be empty, but not both: ",5" becomes 0.5 and "5," becomes
        // 5.
        if (!digits(after) || (before.isEmpty() && after.isEmpty()))
            return {std::nullopt, notANumber(text)};
        if (before.contains(u'.') && !thousands(before))
            return {std::nullopt, notANumber(text)};
        whole = withoutPoints(before);
        fraction = after.toString();
    } else if (!rest.contains(u'.')) {
        whole = rest.toString();
    } else if (thousands(rest)) {
        whole = withoutPoints(rest);
    } else if (rest.count(u'.') == 1) {
        // typed on a numeric keypad: "10.50" is ten and a half, never 1.050
        const qsizetype point = rest.indexOf(u'.');
        whole = rest.left(point).toString();
        // A point with nothing after it is refused, unlike a closing comma; ".5" still reads as
        // 0.5.
        fraction = rest.mid(point + 1).toString();
        if (fraction.isEmpty())
            return {std::nullopt, notANumber(text)};
    } else {
        return {std::nullopt, notANumber(text)};
    }
    // "-1.234,5" arrives here as "1234" and "5" and leaves as "-1234.5".
    QString canonical = (negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        canonical += u'.' + fraction;
    const auto v = Decimal::tryParse(canonical, QLatin1Char('.'));
    if (!v)
        return {std::nullopt, QStringLiteral("O número passa de 28 dígitos.")};
    // A fraction longer than 28 places would be rounded by the parser: refused instead.
    if (fraction.size() > Decimal::kMaxScale)
        return {std::nullopt, notANumber(text)};
    return {v, {}};
}

} // namespace kiv::platform
