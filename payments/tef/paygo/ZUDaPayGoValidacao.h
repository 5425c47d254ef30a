// Checks of data typed during a PayGo Web capture.
#pragma once

#include <QString>

namespace kiv::payments::tef::paygo {

// The last digit checks the others: weights 2, 3, ... 9, 2, ... from the right, a product above 9
// counting as the sum of its digits, the digit being 10 minus the sum modulo 10 (10 giving 0).
[[nodiscard]] bool ValidarModulo10(const QString& texto);

} // namespace kiv::payments::tef::paygo
