// The ICMS adjustment invoices of the tool window: an ICMS credit or debit over an order of its own, or an
// ICMS-ST refund over a return to the supplier, each with its one item and payment row.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::telas {

struct AjusteIcms {
    QString base;    // "Base", ICMS-ST only
    QString valor;   // "Valor"
    QString obs;     // "OBS"
    QString indpres; // the outgoing-invoice screen's presence
    int idUsuario = 0;
    int tpamb = 2;   // the NF-e environment's index + 1
    QDate hoje;      // the workstation's date
    QDate data;      // "Data", ICMS only
    bool credito = true;
};

// The invoice rows of each variant, in the caller's transaction; the new `id_nf_saida`. A base or amount that is not
// a number throws.
[[nodiscard]] int nfe_icms(platform::db::Connection& conn, int numPedido, const AjusteIcms& a);
[[nodiscard]] int nfe_icms_st(platform::db::Connection& conn, int idGarantia, const AjusteIcms& a);

// A typed amount: "1.234,56", "1234,56" or "1234.56"; throws when it is not a number.
[[nodiscard]] platform::Decimal valorDigitado(const QString& texto);

// The item of the adjustment: the product named so, with its first brand.
struct ProdutoAjuste {
    int idProduto = 0;
    int marca = 0;
};
[[nodiscard]] std::optional<ProdutoAjuste> produtoAjuste(platform::db::Connection& conn, const QString& descricao);

// The return to the supplier an ICMS-ST refund is issued over, with its one item; the new id_garantia.
[[nodiscard]] int insereGarantiaAjuste(platform::db::Connection& conn, const QVariant& idFornecedor, const QString& comprador,
                                       int idProduto, int marca);
// The order an ICMS credit or debit is issued over, with its one item; the new num_pedido.
[[nodiscard]] int inserePedidoAjuste(platform::db::Connection& conn, int idCliente, int idUsuario, int idProduto, int marca);

} // namespace kiv::invoicing::telas
