// Keys of the transaction advisory locks of this area (the two-key form: area, key).
#pragma once

namespace kiv::registers::produtos::bloqueio {

constexpr int kArea = 3101;
constexpr int kCodigoProduto = 1;   // automatic numbering and every check of a new product code
constexpr int kSimilares = 2;       // creation of similar-item links
// barcodes lock (kArea, hashtext(code)): one lock per code

} // namespace kiv::registers::produtos::bloqueio
