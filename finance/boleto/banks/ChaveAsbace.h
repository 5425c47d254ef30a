#pragma once

// The ASBACE key of the state banks' barcodes: 23 digits of the bank's own composition followed
// by a modulo-10 and a modulo-11 digit, the first moved on while the second would be 1.

#include <QString>

namespace kiv::finance::boleto::asbace {

// The 25-digit key of a 23-digit base; anything else (a letter, a blank, another length) raises
// EZUDaBoleto naming the base, so no barcode is built from it.
[[nodiscard]] QString chave(const QString& base23);

// The key as printed: groups of four joined by blanks, the last digit alone.
[[nodiscard]] QString agrupada(const QString& chave);

} // namespace kiv::finance::boleto::asbace
