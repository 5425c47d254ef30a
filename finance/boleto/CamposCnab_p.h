#pragma once

// A record's field table put together at compile time from parts several layouts share.

#include "CnabRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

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

// A table of at most N fields, the first `tamanho` of them used.
template <std::size_t N>
struct CamposCnab {
    std::array<CnabField, N> campos{};
    std::size_t tamanho = 0;
    constexpr operator std::span<const CnabField>() const { return {campos.data(), tamanho}; }
};

// `base` with each field of `proprios` (in order) in its place: a base field one of them touches
// gives way whole, so a bank's table names only where it parts from the standard one (or from
// the layout it is on). A base field left half covered leaves a gap, which checkCnabLayout refuses.
template <std::size_t B, std::size_t P>
constexpr CamposCnab<B + P> sobrepor(const CamposCnab<B>& base, const std::array<CnabField, P>& proprios)
{
    const auto coberto = [&](const CnabField& f) {
        for (const CnabField& p : proprios)
            if (p.first < f.first + f.width && f.first < p.first + p.width)
                return true;
        return false;
    };
    CamposCnab<B + P> r;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < base.tamanho || j < P) {
        if (i < base.tamanho && coberto(base.campos[i]))
            ++i;
        else if (j < P && (i == base.tamanho || proprios[j].first < base.campos[i].first))
            r.campos[r.tamanho++] = proprios[j++];
        else
            r.campos[r.tamanho++] = base.campos[i++];
    }
    return r;
}

template <std::size_t B, std::size_t P>
constexpr CamposCnab<B + P> sobrepor(const std::array<CnabField, B>& base, const std::array<CnabField, P>& proprios)
{
    return sobrepor(CamposCnab<B>{base, B}, proprios);
}

} // namespace kiv::finance::boleto::cnab
