/*
 * Converts between QColor and the colour texts kept in fields, with one table behind every
 * direction. colorFromText tries the "$" form first, then the main names, then the aliases.
 * colorToText and colorDisplayName search only the main table by RGB value, so an alias that was
 * read in goes out under its main name. A colour without an entry there goes out as hex digits,
 * blue first.
 */
#include "platform/ui/ColorText.h"

#include <QStringList>

namespace kiv::platform::ui {

namespace {
struct Named {
    const char* name;
    QRgb rgb;
    const char* shown = nullptr;   // what the user reads
};
// Written as the programs store them; "clLtGray" and "clDkGray" are other names of silver and gray.
constexpr Named kColors[] = {
    {"clBlack", 0x000000, "Preto"},         {"clMaroon", 0x800000, "Marrom"},
    {"clGreen", 0x008000, "Verde"},         {"clOlive", 0x808000, "Verde-oliva"},
    {"clNavy", 0x000080, "Azul-marinho"},   {"clPurple", 0x800080, "Roxo"},
    {"clTeal", 0x008080, "Azul-petróleo"},  {"clGray", 0x808080, "Cinza"},
    {"clSilver", 0xC0C0C0, "Prata"},        {"clRed", 0xFF0000, "Vermelho"},
    {"clLime", 0x00FF00, "Verde-limão"},    {"clYellow", 0xFFFF00, "Amarelo"},
    {"clBlue", 0x0000FF, "Azul"},           {"clFuchsia", 0xFF00FF, "Fúcsia"},
    {"clAqua", 0x00FFFF, "Ciano"},          {"clWhite", 0xFFFFFF, "Branco"},
    {"clMoneyGreen", 0xC0DCC0, "Verde-claro"}, {"clSkyBlue", 0xA6CAF0, "Azul-celeste"},
    {"clCream", 0xFFFBF0, "Creme"},         {"clMedGray", 0xA0A0A4, "Cinza médio"},
};
// Kept apart from kColors so that these names can be read but are not written or listed; `shown`
// stays null because colorDisplayName looks in kColors only.
constexpr Named kAliases[] = {{"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080}};
} // namespace

std::optional<QColor> colorFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1Char('$'))) {
        // $00BBGGRR: blue in the high byte of the three.
        bool ok = false;
        const uint value = t.mid(1).toUInt(&ok, 16);
        // The text must have nine characters and a zero top byte: "$0000FF" fails on its length,
        // "$010000FF" on its top byte.
        if (!ok || t.size() != 9 || (value >> 24) != 0)
            return std::nullopt;
        // QColor takes red first, and red is the lowest byte here: "$00F0CAA6" gives red 0xA6,
        // green 0xCA, blue 0xF0, the value of clSkyBlue.
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    }
    for (const Named& c : kColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    }
    for (const Named& c : kAliases) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return QColor(c.rgb);
    }
    return std::nullopt;
}

QString colorToText(const QColor& color)
{
    // rgb() carries alpha in its top byte, 0xFF for an opaque colour; without the mask such a
    // colour would match no entry.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const Named& c : kColors) {
        if (c.rgb == rgb)
            return QString::fromLatin1(c.name);
    }
    // Padding each part to two digits keeps the nine characters colorFromText requires: red 1,
    // green 2, blue 3 gives "$00030201".
    return QStringLiteral("$00%1%2%3")
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString colorDisplayName(const QString& text)
{
    const auto cor = colorFromText(text);
    if (!cor)
        return text;
    const QRgb rgb = cor->rgb() & 0xFFFFFF;
    for (const Named& c : kColors) {
        if (c.rgb == rgb)
            return QString::fromUtf8(c.shown);
    }
    return colorToText(*cor);
}

QStringList standardColorNames()
{
    QStringList out;
    for (const Named& c : kColors)
        out.append(QString::fromLatin1(c.name));
    return out;
}

} // namespace kiv::platform::ui
