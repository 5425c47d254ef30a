#pragma once

// The banks' occurrence tables: a code with its kind, a code with its text, and their look-ups.

#include "BoletoEnums.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::ocorrencias {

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

// A returned code's kind: the layout's own list first, then the common one; "other" when in neither.
inline TZUDaTipoOcorrencia tipoRetorno(std::span<const CodigoTipo> doLayout, std::span<const CodigoTipo> comum, int codigo)
{
    const CodigoTipo* e = porCodigo(doLayout, codigo);
    if (!e)
        e = porCodigo(comum, codigo);
    return e ? e->tipo : TZUDaTipoOcorrencia::toRetornoOutrasOcorrencias;
}

// A kind's code: the layout's own list first, then the common one; 2 when in neither.
inline int codigoDoTipo(std::span<const CodigoTipo> doLayout, std::span<const CodigoTipo> comum, TZUDaTipoOcorrencia tipo)
{
    const CodigoTipo* e = porTipo(doLayout, tipo);
    if (!e)
        e = porTipo(comum, tipo);
    return e ? e->codigo : 2;
}

// A remittance code's kind; a new registration when the list has none.
inline TZUDaTipoOcorrencia tipoRemessa(std::span<const CodigoTipo> t, int codigo)
{
    const CodigoTipo* e = porCodigo(t, codigo);
    return e ? e->tipo : TZUDaTipoOcorrencia::toRemessaRegistrar;
}

// A remittance kind's code as the records carry it, two digits; "01" (a new registration) when
// the list has none.
inline QString codigoRemessa(std::span<const CodigoTipo> t, TZUDaTipoOcorrencia tipo)
{
    const CodigoTipo* e = porTipo(t, tipo);
    return QString::number(e ? e->codigo : 1).rightJustified(2, QLatin1Char('0'));
}

// A reason read as text, answered by the layout's table of numbers; one of letters is no code of it.
template <typename PorNumero>
QString motivoLido(const QString& codigo, PorNumero porNumero)
{
    bool numero = false;
    const int n = codigo.trimmed().toInt(&numero);
    return numero ? porNumero(n) : codigo + QStringLiteral(" - Outros Motivos");
}

} // namespace kiv::finance::boleto::ocorrencias
