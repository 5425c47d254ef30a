// The two kinds of code conversion every NFS-e enumeration goes through.
#pragma once

#include "fiscal/base/CodeTables.h"
#include "fiscal/base/EZUDaException.h"

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

namespace kiv::fiscal::nfse::detail {

using fiscal::detail::igualAoCodigo;
using fiscal::detail::latin;

// One row of a code table: the value, its code text and, where the enumeration has one, its description.
template <typename E>
struct Linha {
    E valor;
    std::string_view codigo;
    std::string_view descricao = {};
};

// Rows of an X(member, code[, description]) list, written where `E` names the enumeration.
#define KIV_NFSE_LINHA(m, ...) ::kiv::fiscal::nfse::detail::Linha<E>{E::m, __VA_ARGS__},
#define KIV_NFSE_CODIGO(m, c, ...) std::string_view(c),

// ---- the kind that reports through `ok` ----------------------------------------------------------
// Value to code: the code of the last row holding the value; a value without a row gives the empty text.
template <typename E>
QString codigoDe(E valor, std::span<const Linha<E>> linhas)
{
    std::string_view achado;
    for (const auto& l : linhas)
        if (l.valor == valor)
            achado = l.codigo;
    return latin(achado);
}

template <typename E>
QString descricaoDe(E valor, std::span<const Linha<E>> linhas, std::string_view outros = {})
{
    std::string_view achado = outros;
    for (const auto& l : linhas)
        if (l.valor == valor)
            achado = l.descricao;
    return latin(achado);
}

// Code to value: the first row whose code equals the text regardless of letter case; the text is
// taken as it comes (no trimming, no padding). No match: the first row's value with `ok` false.
template <typename E>
E valorDe(bool& ok, const QString& texto, std::span<const Linha<E>> linhas)
{
    ok = false;
    for (const auto& l : linhas)
        if (igualAoCodigo(texto, l.codigo, Qt::CaseInsensitive)) {
            ok = true;
            return l.valor;
        }
    return linhas.empty() ? E{} : linhas.front().valor;
}

// ---- the kind that raises ------------------------------------------------------------------------
// One code per ordinal. Value to code reads the table; code to value wants the whole text equal,
// letter case included, and raises EZUDaException with `mensagem` (its "%s" the text) otherwise.
template <typename E>
QString codigoIndexado(E valor, std::span<const std::string_view> codigos)
{
    const auto i = static_cast<std::size_t>(valor);
    return i < codigos.size() ? latin(codigos[i]) : QString();
}

template <typename E>
bool tentarIndexado(const QString& texto, E& saida, std::span<const std::string_view> codigos)
{
    for (std::size_t i = 0; i < codigos.size(); ++i)
        if (igualAoCodigo(texto, codigos[i], Qt::CaseSensitive)) {
            saida = static_cast<E>(i);
            return true;
        }
    return false;
}

template <typename E>
E valorIndexado(const QString& texto, std::span<const std::string_view> codigos, const char* mensagem)
{
    E saida{};
    if (!tentarIndexado(texto, saida, codigos))
        throw EZUDaException(fiscal::detail::fillMessage(mensagem, texto));
    return saida;
}

} // namespace kiv::fiscal::nfse::detail
