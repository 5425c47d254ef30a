// The supplier billing terms register.
#pragma once

#include "shell/ui/TfrmCad_Auxiliar.h"

namespace kiv::purchasing::pedidos::ui {

[[nodiscard]] const shell::ui::DescritorAuxiliar& descritorPrazoFornecedor();

} // namespace kiv::purchasing::pedidos::ui
