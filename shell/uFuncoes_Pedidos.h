// Order routines of the shared routine unit that read the database (an order's recovery is the
// sales area's: sales/RecuperaPedido.h).
#pragma once

#include "shell/uFuncoes_Impostos.h"

#include <QString>

namespace kiv::shell {

class Tdmgeral;

// The customer of the order window, as calcula_ipi_st needs it.
struct ClienteIpiSt {
    bool seletor_habilitado = true;
    QString subs_tributario;
    QString mva;
};

// IPI and ICMS-ST of an item: reads the product, its stock row for the brand, the company and the
// tax tables, then computes. Database errors reach the caller; missing rows read as zero.
[[nodiscard]] ValoresIpiSt calcula_ipi_st(Tdmgeral& dm, const QString& uf_destino, int id_produto, int codigo_marca,
                                          const ClienteIpiSt& cliente, const platform::Decimal& base);

} // namespace kiv::shell
