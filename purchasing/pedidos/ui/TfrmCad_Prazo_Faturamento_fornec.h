// The supplier billing terms register.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::purchasing::pedidos::ui {

[[nodiscard]] const registers::ui::DescritorAuxiliar& descritorPrazoFornecedor();

} // namespace kiv::purchasing::pedidos::ui
