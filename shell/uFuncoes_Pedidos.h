// Order routines of the shared routine unit that read and write the database.
#pragma once

#include "shell/uFuncoes_Impostos.h"

#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

class Tdmgeral;
class TDMSeparado;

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

// Undoes the order's receivables and stock movements and marks it "RECUPERADO", all in one
// transaction; the log rows are written once it has committed. On failure nothing changes and
// `mostrar_mensagem` tells what happened. Returns whether the order was recovered. `junto`, when
// given, runs in the same transaction before the commit (the caller's own rows of the order).
bool recupera_pedido(Tdmgeral& dm, TDMSeparado& separado, int num_pedido, const QString& usuario,
                     const std::function<void(const QString&)>& mostrar_mensagem,
                     const std::function<void(platform::db::Connection&)>& junto = {});

} // namespace kiv::shell
