// The purchase-order and warranty-order report rows: what is pending, what was received.
#pragma once

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::purchasing::pedidos {

using platform::Decimal;

// A period typed as day/month/year: an empty box is "  /  /    " or blank. Refuses a partly typed
// or impossible date before any query runs.
struct Periodo {
    QDate de;
    QDate ate;
};
[[nodiscard]] std::optional<QString> lePeriodo(const QString& de, const QString& ate, Periodo& periodo);
[[nodiscard]] bool dataVazia(const QString& texto);

// Products pending delivery: the lines of open purchase orders, grouped by product, a subtotal
// after each product.
struct FiltroProdutosPendentes {
    int grupo1 = 0;
    int grupo2 = 0;
    int grupo3 = 0;
    int produto = 0;
    int marca = 0;
    int fornecedor = 0;
};
struct LinhaProdutoPendente {
    bool total = false;
    QString codigo;
    QString descricao;
    QString marca; // "         Total:" on a subtotal row
    Decimal qtde;
    QString oc;
    QString fornecedor;
    QDate data;
    QDate previsao;
};
[[nodiscard]] QList<LinhaProdutoPendente> produtosPendentes(platform::db::Connection& c, const FiltroProdutosPendentes& f);

struct LinhaOC {
    int item = 0;
    QString codigo;
    QString descricao;
    QString marca;
    QString local;
    Decimal qtde;
    Decimal preco;
    Decimal total;
};
struct OrdemRelatorio {
    int oc = 0;
    QDate data;
    QDate previsao;
    QString comprador;
    QString transportadora;
    QString condicao;
    QString fornecedor;
    QList<LinhaOC> linhas;
    Decimal total; // the sum of the line totals
};
// Open purchase orders ("NAO ATUALIZADA", quotations left out) or received ones ("ATUALIZADA");
// orders without lines are left out.
[[nodiscard]] QList<OrdemRelatorio> ordensCompra(platform::db::Connection& c, bool recebidas, const std::optional<Periodo>& periodo,
                                                 int fornecedor);

// Warranty orders.
struct LinhaOG {
    int sequencia = 0;
    QString codigo_produto;
    QString descricao;
    QString marca;
    QString local;
    Decimal quantidade;
    Decimal qtde_recebida;
    Decimal preco;
    Decimal total; // quantity × price
};
struct OrdemGarantia {
    int id_garantia = 0;
    QString tipo;
    QDate data;
    QDate previsao_recebimento;
    QDate data_recebimento;
    QString comprador;
    QString transportadora;
    QString fornecedor;
    QList<LinhaOG> linhas;
    Decimal quantidade;
    Decimal total;
};
[[nodiscard]] QList<OrdemGarantia> ordensGarantia(platform::db::Connection& c, bool recebidas, const std::optional<Periodo>& periodo,
                                                  int fornecedor);

struct FiltroProdutosGarantia {
    QString codigoProduto;
    std::optional<Periodo> periodo;
    int grupo1 = 0;
    int grupo2 = 0;
    int grupo3 = 0;
};
struct LinhaProdutoGarantia {
    bool total = false;
    QString codigo;
    QString descricao;
    QString marca; // "Total --->" on a total row
    Decimal qtde;  // whole units, rounded half to even
    QString og;
    QString fornecedor;
    QDate data;
    QDate previsao;
};
[[nodiscard]] QList<LinhaProdutoGarantia> produtosPendentesGarantia(platform::db::Connection& c, const FiltroProdutosGarantia& f);

// Purchases: incoming invoices by issue date and supplier, whatever their state.
struct Compra {
    int id_nf_entrada = 0;
    QString numero_nf;
    QDate data_emissao;
    QString fornecedor; // razao_social; empty when the supplier no longer exists
    QString status;
    int id_ordem_compra = 0;
    Decimal produtos;
    Decimal ipi;
    Decimal frete;
    Decimal subst_tributaria;
    QString natop;
    Decimal vnf;
};
// A ticked period must have both dates, the first not after the last.
[[nodiscard]] std::optional<QString> validaPeriodoCompras(const QString& de, const QString& ate, Periodo& periodo);
// Newest first; `porFornecedor` orders by supplier name first (suppliers not found last).
[[nodiscard]] QList<Compra> compras(platform::db::Connection& c, const std::optional<Periodo>& periodo, int fornecedor,
                                    bool porFornecedor);

} // namespace kiv::purchasing::pedidos
