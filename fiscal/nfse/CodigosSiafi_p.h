// The IBGE and SIAFI municipality codes as constant arrays (CodigosSiafi.cpp is generated from data/).
#pragma once

#include <cstdint>

namespace kiv::fiscal::nfse::siafi {

struct Par {
    std::int32_t ibge;
    std::uint16_t siafi;
};

// One state's pairs, sorted by IBGE code, from its first code to its last.
struct Estado {
    std::int32_t primeiro;
    std::int32_t ultimo;
    const Par* pares;
    int quantidade;
};

inline constexpr int kSlots = 9998; // one more than the largest SIAFI code

extern const Estado kEstados[26];      // in the order the look-up tests their ranges
extern const Estado kDistritoFederal; // the answer for every code outside those ranges
extern const std::int32_t kReverso[kSlots];

} // namespace kiv::fiscal::nfse::siafi
