// The order search as the other areas use it: the program's registry hands out the window (with its
// rights and kept instance); this routine is the only place that knows its class.
#pragma once

#include <optional>

class QDialog;

namespace kiv::sales::telefone::ui {

// Shows the order search (TfrmConsulta_Pedidos) and returns the chosen order's number; nothing when
// it was cancelled, had no row, or `consulta` is not the order search.
[[nodiscard]] std::optional<int> escolhePedido(QDialog* consulta);

} // namespace kiv::sales::telefone::ui
