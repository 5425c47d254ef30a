// Products sold per seller: the quantities sold and returned and the value of the items of served
// orders in a period, per seller, with the totals.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

using platform::Decimal;

struct FiltroProdutosVendedor {
    int produto = -1, marca = -1;
    QString nomeMarca;
    QString descricao;   // anywhere in the description
    QDate inicio, fim;
    QString fantasia;
};
struct ProdutosVendedor {
    std::shared_ptr<platform::report::MemoryDataSource> linhas;   // vendedor, quantidadet, quantidaded, total
    Decimal quantidade, total;
    [[nodiscard]] QString quantidadeTexto() const;   // the general number format
    [[nodiscard]] QString totalTexto() const;        // "R$ #,##0.00"
};
// A start after the end: ReportError "Data Inválida".
[[nodiscard]] ProdutosVendedor produtosVendedor(platform::db::Connection& conn, const FiltroProdutosVendedor& f);
// The report of the last search (rows may be empty: a report without lines).
[[nodiscard]] Relatorio relatorioProdutosVendedor(const ProdutosVendedor& p, const FiltroProdutosVendedor& f);

} // namespace kiv::reports
