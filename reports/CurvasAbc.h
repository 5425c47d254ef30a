// The ABC curves of the management reports: sellers, clients or products ranked by their total in a
// period of order dates, each with its share of the period's total and the running share down the list.
// No class letters: the reader draws the groups from the running share.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

using platform::Decimal;

enum class CurvaAbc { Vendedores = 0, Clientes = 1, ProdutosFinanceiro = 2, ProdutosFisico = 3, ClientesProdutos = 4 };

struct FiltroAbc {
    CurvaAbc curva = CurvaAbc::Vendedores;
    QDate inicio, fim;
    QString tipoVenda = QStringLiteral("VENDA");   // "TODOS": any type; "VENDA" also asks for served orders
    int cliente = -1, produto = -1, marca = -1;    // the clients/products curve takes exactly one
    QString pesquisa;                               // physical curve: words of the description and application
    bool contido = true;                            // false: the text starts the description
    QString fantasia;
};

// A start after the end or an invalid date: ReportError "Data Inválida"; the clients/products curve
// without a client, product or brand: ReportError "Você precisa escolher um filtro!".
[[nodiscard]] Relatorio curvaAbc(platform::db::Connection& conn, const FiltroAbc& f);

// The share of `valor` in `total` (0 when the total is 0), unrounded.
[[nodiscard]] Decimal participacao(const Decimal& valor, const Decimal& total);
// "#,#0 %" of (preco / custo − 1) × 100; "0,00%" when the cost is 0 or less.
[[nodiscard]] QString markupGeral(const Decimal& preco, const Decimal& custo);

} // namespace kiv::reports
