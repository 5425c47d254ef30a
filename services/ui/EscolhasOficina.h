// What the other areas read back from the workshop's look-up windows that the program's registry
// hands out; only these routines know the windows' classes.
#pragma once

#include <optional>

class QDialog;

namespace kiv::services::ui {

// The vehicle chosen with OK, for an order of `cliente` standing on `veiculo`; nothing when cancelled or
// `consulta` is not the vehicle look-up.
struct VeiculoEscolhido {
    int idVeiculo = 0;
    int idCliente = 0;
};
[[nodiscard]] std::optional<VeiculoEscolhido> escolheVeiculo(QDialog* consulta, int cliente, int veiculo);
// The service (its code) chosen with OK.
[[nodiscard]] std::optional<int> escolheServico(QDialog* consulta);
// The technician under the look-up's cursor when it closed (its code).
[[nodiscard]] std::optional<int> escolheTecnico(QDialog* consulta);

} // namespace kiv::services::ui
