// What each brand bought, cost and sold in a period (one line per brand, or brands against months),
// and the cost of the period's sales with its markup.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

struct FiltroVendasMarcas {
    QDate inicio, fim;
    bool analitico = false;
    QString ordem = QStringLiteral("Total de Venda");   // "Total de Compra", "Custo de Venda"
    QString tipoVenda = QStringLiteral("ORÇAMENTO");
    int marca = 0;   // above 0: that brand only
    QString nomeMarca;
    QString fantasia;
};
// An invalid date: ReportError "Data Inválida".
[[nodiscard]] Relatorio vendasMarcas(platform::db::Connection& conn, const FiltroVendasMarcas& f);

enum class NotaCustoVenda { Ambos, ComNota, SemNota };
struct FiltroCustoVenda {
    QDate inicio, fim;
    NotaCustoVenda nota = NotaCustoVenda::Ambos;
    QString fantasia;
};
[[nodiscard]] Relatorio custoVenda(platform::db::Connection& conn, const FiltroCustoVenda& f);

} // namespace kiv::reports
