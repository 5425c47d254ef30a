// The cash entry of an order the NFC-e screen issues without its passing the cash desk (the company
// invoices without one), written through the cash register's writer of its rows.
#pragma once

namespace kiv::platform::db {
class Connection;
}
namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::invoicing::telas {

// The order's sale entry in register 1 today with its one payment row (the order's total, modality and
// condition), in a transaction of its own. Returns its id, 0 when the order is not there.
[[nodiscard]] int lancaCaixaNfce(platform::db::Connection& conn, finance::liquidacao::LancamentosCaixa& caixa, int numPedido,
                                 int idUsuario);

// Takes that entry back (the identification was cancelled), in a transaction of its own.
void desfazCaixaNfce(platform::db::Connection& conn, finance::liquidacao::LancamentosCaixa& caixa, int idCaixa);

} // namespace kiv::invoicing::telas
