// The warranty-order reports: what the supplier still owes back, what came back, and the items of
// the open orders by product and brand. Rows for the report windows; no widgets.
#pragma once

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "purchasing/pedidos/PeriodoRelatorio.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace kiv::purchasing::pedidos {

using platform::Decimal;

// The company's quantity or value mask as a report format ("###,##0.000" -> "%2.3n"); empty for
// any other mask, which leaves the template's own format.
[[nodiscard]] QString formatoRelatorio(const QString& mascara);
// The report layer's number pattern of such a format ("%2.3n" -> "#,##0.000"); empty otherwise.
[[nodiscard]] QString padraoDoFormato(const QString& formato);

enum class SituacaoOG { Pendentes, Recebidas };

struct FiltroOG {
    std::optional<Periodo> periodo; // on the order date (pending) or the receipt date (received)
    int fornecedor = 0;             // 0: every supplier
};

// One row per order: every column of `garantias`, then of its supplier and of its carrier; a name
// that an earlier table already has gets "_1" (then "_2"), so the carrier's name is `razao_social_1`.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> ordensOG(platform::db::Connection& c, SituacaoOG s,
                                                                          const FiltroOG& f);
// The items of those orders with their product and brand, by order and `sequencia`.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> itensOG(platform::db::Connection& c, SituacaoOG s,
                                                                         const FiltroOG& f);
// One row per order with its sums. Pending: `preco` (value), `quantidade`, `id_garantia`, `tipo`,
// `previsao_recebimento`, `comprador`, `fantasia`. Received: `sum` (value), `sum_1` (quantity sent),
// `id_garantia`, `tipo`, `data_recebimento`, `comprador`, `fantasia`. The value is the sum of the
// items' quantity (received quantity for received orders) times price; empty for an order without items.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> resumoOG(platform::db::Connection& c, SituacaoOG s,
                                                                          const FiltroOG& f);

struct FiltroProdutosOG {
    QString codigoProduto; // exact `codigo_produto`; empty: any
    std::optional<Periodo> periodo;
    int grupo1 = 0;
    int grupo2 = 0;
    int grupo3 = 0;
};

// A row of the products report: an item, or the total of its product and brand (only `marca` and `qtde`).
struct LinhaRelOG {
    bool total = false;
    QString codigo;     // first row of a group only
    QString descricao;  // first row of a group only
    QString marca;      // first row of a group; "Total --->" on a total row
    Decimal qtde;       // whole units, halves to even; on a total row the group's sum
    int og = 0;
    QString fornecedor;
    QDate data;
    QDate previsao;
};
[[nodiscard]] QList<LinhaRelOG> produtosPendentesOG(platform::db::Connection& c, const FiltroProdutosOG& f);

// The products window's working table `cdsRel`: codigo, descricao, marca, qtde, og, fornecedor, data, previsao.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> tabelaRelOG(const QList<LinhaRelOG>& linhas);

} // namespace kiv::purchasing::pedidos
