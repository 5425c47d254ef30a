#pragma once

// The amounts of a 400 return detail that the ASBACE banks read alike, by their field names.

#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TZUDaTitulo.h"

namespace kiv::finance::boleto::cnab400 {

inline void lerValoresDetalhe(const LeitorCamposCnab& l, TZUDaTitulo& t)
{
    t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
    t.ValorIOF = l.valor("ValorIOF");
    t.ValorAbatimento = l.valor("ValorAbatimento");
    t.ValorDesconto = l.valor("ValorDesconto");
    t.ValorRecebido = l.valor("ValorRecebido");
    t.ValorMoraJuros = l.valor("ValorMoraJuros").toDouble();
    t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
}

} // namespace kiv::finance::boleto::cnab400
