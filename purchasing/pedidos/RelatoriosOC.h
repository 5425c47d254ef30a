// The purchase-order reports' rows: products pending delivery, pending and received orders, into
// the in-memory tables the report templates read.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "purchasing/pedidos/PeriodoRelatorio.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::purchasing::pedidos {

// The brand column of a subtotal row: nine blanks and "Total:".
inline const QString kTotalProdutoPendente = QStringLiteral("         Total:");

// The products-pending filters; a null value is a combo without a choice.
struct FiltroProdutosPendentesOC {
    QVariant grupo1;
    QVariant grupo2;
    QVariant grupo3;
    QVariant produto;
    QVariant marca;
    QVariant fornecedor;
};

// cds1 with its fields (texts cut to their length), created when not yet open, else emptied.
void preparaCds1(platform::db::MemDataset& cds1);
// The item lines of the pending orders, by product code and then order number.
void consultaProdutosPendentes(platform::db::Query& q, const FiltroProdutosPendentesOC& f);
// One cds1 row per line, the product's code, description and brand on its first line only, a
// subtotal row when the product changes after a non-zero running quantity, and always a last one.
void preencheProdutosPendentes(platform::db::Dataset& linhas, platform::db::MemDataset& cds1);

enum class SituacaoOC { Pendentes, Recebidas };

// cdsOC and cdsItens with their fields, created when not yet open, else emptied.
void preparaTabelasOC(platform::db::MemDataset& cdsOC, platform::db::MemDataset& cdsItens);
// The orders on `ordens`, each order's lines on `itens` (one query per order), into the two tables.
void preencheOrdens(platform::db::Query& ordens, platform::db::Query& itens, SituacaoOC situacao,
                    const std::optional<Periodo>& periodo, const QVariant& fornecedor, platform::db::MemDataset& cdsOC,
                    platform::db::MemDataset& cdsItens);

// The checks of "Visualizar" in the pending-orders window: the message to show, or nothing; the
// period when "Filtrar por data" is ticked and both dates are good.
[[nodiscard]] std::optional<QString> confereOCPendentes(bool filtrarPorData, const QString& de, const QString& ate,
                                                        bool fornecedorEscolhido, std::optional<Periodo>& periodo);
// The received-orders window always takes its period.
[[nodiscard]] std::optional<QString> confereOCRecebidas(const QString& de, const QString& ate, std::optional<Periodo>& periodo);
// The report title, with the typed period texts when the period applies.
[[nodiscard]] QString tituloOC(SituacaoOC situacao, bool comPeriodo, const QString& de, const QString& ate);

} // namespace kiv::purchasing::pedidos
