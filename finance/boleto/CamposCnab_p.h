#pragma once

// A record's field table put together at compile time from parts several layouts share.

#include "CnabRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kiv::finance::boleto::cnab {

// One record from consecutive parts, in order.
template <std::size_t... N>
constexpr auto juntarCampos(const std::array<CnabField, N>&... partes)
{
    std::array<CnabField, (N + ...)> r{};
    std::size_t i = 0;
    ((std::copy(partes.begin(), partes.end(), r.begin() + std::ptrdiff_t(i)), i += N), ...);
    return r;
}

} // namespace kiv::finance::boleto::cnab
