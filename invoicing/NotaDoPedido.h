// The goods invoice row of a counter sale, as the order's NF-e dialog fills it.
#pragma once

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {
struct NotaSaidaPedido;
}

namespace kiv::invoicing {

// The row made (its id set in `nota`) or changed to the dialog's values, linked to its order, and given the order's
// lines still to invoice when it has none yet; in the caller's transaction.
void gravaNotaDoPedido(platform::db::Connection& conn, sales::NotaSaidaPedido& nota);

} // namespace kiv::invoicing
