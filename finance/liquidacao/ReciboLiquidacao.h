// The receipts of a settlement: the A4 summary of the settled titles, the payment receipt on a
// 72 mm tape, and the mark that they were printed.
#pragma once

#include "finance/liquidacao/Liquidacao.h"
#include "finance/liquidacao/ValesFinanceiro.h"

namespace kiv::finance::liquidacao {

// The tape receipt of today's unprinted settlements of the customer ("frxLiquidacoes_fita").
[[nodiscard]] RelatorioMontado montaReciboFita(Connection& conn, const QString& pastaPrograma, int idCliente,
                                               const QList<PagamentoLiquidacao>& pagamentos);
// The summary of the titles settled since the last print ("frxLiquidacoes"); an empty list
// selects no title.
[[nodiscard]] RelatorioMontado montaResumoLiquidacoes(Connection& conn, const QString& pastaPrograma,
                                                      const QList<int>& liquidados,
                                                      const QList<PagamentoLiquidacao>& pagamentos);
// Every settled title not yet marked becomes printed ("SIM").
void marcaImpressos(Connection& conn);

} // namespace kiv::finance::liquidacao
