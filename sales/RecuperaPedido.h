// Recovery of a closed order: its receivable titles and stock postings undone, through the finance
// area's titles and the products area's stock routines.
#pragma once

#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::shell {
class TDMSeparado;
class Tdmgeral;
}

namespace kiv::sales {

// Undoes the order's receivables and stock movements and marks it "RECUPERADO", all in one
// transaction; the log rows are written once it has committed. On failure nothing changes and
// `mostrar_mensagem` tells what happened. Returns whether the order was recovered. `junto`, when
// given, runs in the same transaction before the commit (the caller's own rows of the order).
// `verifica`, when given, runs first inside the transaction (where a caller locks the order and checks
// it again); false rolls back and returns false without a message.
bool recupera_pedido(shell::Tdmgeral& dm, shell::TDMSeparado& separado, int num_pedido, const QString& usuario,
                     const std::function<void(const QString&)>& mostrar_mensagem,
                     const std::function<void(platform::db::Connection&)>& junto = {},
                     const std::function<bool()>& verifica = {});

} // namespace kiv::sales
