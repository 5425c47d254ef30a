// Purchases by supplier and period: the incoming invoices of an issue-date period, whatever their
// state, with their items; the queries of the two purchase report windows.
#pragma once

#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::purchasing::pedidos {

// Both ends included.
struct PeriodoEmissao {
    QDate inicio;
    QDate fim;
};

// A day/month/year box holding only its mask ("  /  /    ") or nothing.
[[nodiscard]] bool dataEmBranco(const QString& texto);
// The date of a day/month/year text; nothing for a partly typed or impossible one.
[[nodiscard]] std::optional<QDate> leDataDigitada(const QString& texto);

// The checks made while the period applies: the message to show, or nothing with `periodo` set.
// A date that cannot be read is refused here too, before any query runs, naming its box.
[[nodiscard]] std::optional<QString> conferePeriodoEmissao(const QString& inicio, const QString& fim, PeriodoEmissao& periodo);

// The supplier window's invoices (`id_nf_entrada`, `numero_nf`, `data_emissao`, `vnf`,
// `razao_social`, `status`), newest first; an invalid `fornecedor` means every supplier.
void abreNotasCompra(platform::db::Query& q, const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor);
// The lines of one invoice with their product's code and description and their brand.
void abreItensNotaCompra(platform::db::Query& q, const QVariant& idNfEntrada);
// The period window's invoices (`num_documento`, `fornecedor`, `id_ordem_compra`, `data_em`,
// `produtos`, `ipi`, `frete`, `subst_tributaria`, `natop`, `vnf`), by supplier name (invoices of a
// supplier that no longer exists last), newest first within each.
void abreComprasPeriodo(platform::db::Query& q, const std::optional<PeriodoEmissao>& periodo, const QVariant& fornecedor);

// The exact sum of `vnf` over every row.
[[nodiscard]] platform::Decimal somaVnf(const platform::db::Dataset& q);
// "R$ 1.234,50".
[[nodiscard]] QString textoTotalCompras(const platform::Decimal& soma);

} // namespace kiv::purchasing::pedidos
