// The outgoing invoice record (header, items with every tax, order links, payments) built from
// sales orders or from a warranty or return to a supplier.
#pragma once

#include "invoicing/ConfiguracaoFaturamento.h"

#include <QDate>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing {

struct PedidoFaturamento {
    QStringList pedidos;        // order numbers, or one warranty id
    QString tipo;               // "NFE" / "NFCE"
    QString tipoFaturamento;    // "CLIENTE" / "FORNECEDOR"
    QString documento;          // the buyer's CPF or CNPJ as typed
    int idUsuario = 0;
    QDate hoje;                 // the workstation's date
};

// gera_nf_saida_pedido: the id of the saved invoice, or 0 when nothing was saved (the reason has
// been shown through `avisos`). Runs in its own transaction; when the caller holds one, inside it
// under a savepoint, leaving the commit to the caller.
[[nodiscard]] int gera_nf_saida_pedido(platform::db::Connection& conn, const PedidoFaturamento& pedido,
                                       const ConfiguracaoFaturamento& config, const EntradasTela& telas,
                                       AvisosFaturamento& avisos);

} // namespace kiv::invoicing
