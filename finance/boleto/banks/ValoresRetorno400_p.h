#pragma once

// The detail lines of a 400 return and their amounts, as the ASBACE banks read them.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto::cnab400 {

// Every line between the header and the trailer that begins with "1" makes a title of the
// cleared list; its faults join the file's, with their line numbers.
template <typename Ler>
void lerDetalhes(TZUDaBoleto& b, const QStringList& retorno, const CnabRecord& detalhe, Ler ler)
{
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        ler(l, b.CriarTituloNaLista());
    }
}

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
