#include "platform/ui/ColorText.h"

#include <QStringList>

namespace kiv::platform::ui {

namespace {
struct Named {
    const char* name;
    QRgb rgb;
};
// Written as the programs store them; "clLtGray" and "clDkGray" are other names of silver and gray.
constexpr Named kColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x800000}, {"clGreen", 0x008000},      {"clOlive", 0x808000},
    {"clNavy", 0x000080},   {"clPurple", 0x800080}, {"clTeal", 0x008080},       {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0xFF0000},    {"clLime", 0x00FF00},       {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},   {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},      {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
};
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
        if (!ok || t.size() != 9 || (value >> 24) != 0)
            return std::nullopt;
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
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const Named& c : kColors) {
        if (c.rgb == rgb)
            return QString::fromLatin1(c.name);
    }
    return QStringLiteral("$00%1%2%3")
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QStringList standardColorNames()
{
    QStringList out;
    for (const Named& c : kColors)
        out.append(QString::fromLatin1(c.name));
    return out;
}

} // namespace kiv::platform::ui
