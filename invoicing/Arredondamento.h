// The roundings of invoice amounts: to cents (ties to the even cent), by the ABNT rule, and to four places.
#pragma once

#include "platform/decimal/Decimal.h"

namespace kiv::invoicing {

using platform::Decimal;

[[nodiscard]] inline Decimal centavos(const Decimal& v) { return v.round(2, platform::RoundingMode::HalfEven); }
[[nodiscard]] inline Decimal abnt(const Decimal& v) { return v.round(2, platform::RoundingMode::Abnt); }
[[nodiscard]] inline Decimal quatroCasas(const Decimal& v) { return v.round(4, platform::RoundingMode::HalfEven); }
// a × b / 100 with the exact quotient kept until the caller rounds.
[[nodiscard]] inline Decimal percentual(const Decimal& a, const Decimal& b) { return a * b / Decimal(100); }

} // namespace kiv::invoicing
