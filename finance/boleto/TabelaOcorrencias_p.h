#pragma once

// The banks' occurrence tables: a code with its kind, a code with its text, and their look-ups.

#include "BoletoEnums.h"

#include <span>

namespace kiv::finance::ocorrencias {

struct CodigoTipo {
    int codigo;
    TZUDaTipoOcorrencia tipo;
};

struct Texto {
    int codigo;
    const char* texto;
};

inline const CodigoTipo* porCodigo(std::span<const CodigoTipo> t, int codigo)
{
    for (const CodigoTipo& e : t)
        if (e.codigo == codigo)
            return &e;
    return nullptr;
}

inline const CodigoTipo* porTipo(std::span<const CodigoTipo> t, TZUDaTipoOcorrencia tipo)
{
    for (const CodigoTipo& e : t)
        if (e.tipo == tipo)
            return &e;
    return nullptr;
}

inline const char* textoDe(std::span<const Texto> t, int codigo)
{
    for (const Texto& e : t)
        if (e.codigo == codigo)
            return e.texto;
    return nullptr;
}

} // namespace kiv::finance::ocorrencias
