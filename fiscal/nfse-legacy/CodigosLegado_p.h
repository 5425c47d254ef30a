// Small helpers over the base layer's code-table rows, for the tables of this folder.
#pragma once

#include "fiscal/base/CodeTables.h"

#include <array>

namespace kiv::fiscal::nfselegado::detail {

// Rows whose values are the type's members in order, from one code each.
template <typename E, std::size_t N>
constexpr auto emOrdem(const char* const (&codigos)[N])
{
    std::array<fiscal::detail::Row<E>, N> r{};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = fiscal::detail::Row<E>{codigos[i], static_cast<E>(i)};
    return r;
}

// The text at the member's position; empty for a value outside the type.
template <typename E, std::size_t N>
QString textoDe(E v, const char* const (&textos)[N])
{
    const auto i = static_cast<std::size_t>(v);
    return i < N ? QString::fromUtf8(textos[i]) : QString();
}

} // namespace kiv::fiscal::nfselegado::detail
