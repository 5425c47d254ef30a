// A number as a shop's user types it: the one reader for every screen, data-bound or not.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kiv::platform {

// A number read, or why it was not (for the user, naming no field).
struct ShopNumber {
    std::optional<Decimal> value;
    QString reason;
    [[nodiscard]] bool ok() const { return value.has_value(); }
};

// "," separates the decimals and "." groups thousands ("1.234,56", "-12,5"); blanks around are
// ignored; no exponent, no letters, no currency sign; a sign ("-" or "+") only when `allowSign`.
// A text with points and no comma: groups of three digits after the first ("1.234",
// "12.345.678") are thousands; a single point followed by one, two or more than three digits
// ("10.50", "1.5", "0.0005") is the decimal separator, as a numeric keypad types it. An empty
// text is refused (the caller decides when empty means zero or null).
[[nodiscard]] ShopNumber readShopNumber(QStringView text, bool allowSign);

} // namespace kiv::platform
