// The three-level product group register as the other areas use it: the program's registry hands out
// the window (with its rights and kept instance); this routine is the only place that knows its class.
#pragma once

#include <array>
#include <optional>

class QDialog;

namespace kiv::registers::ui {

// Shows the group register (TfrmCad_Grupos2) and returns the group codes it left chosen, levels 1 to 3
// (below 1: none); nothing when `janela` is not that register.
[[nodiscard]] std::optional<std::array<int, 3>> escolheGrupos(QDialog* janela);

} // namespace kiv::registers::ui
