// The descriptor-driven register is the shell's window kit (other areas build their registers on it
// too); the reference registers keep using its names here.
#pragma once

#include "shell/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::DescritorAuxiliar;
using shell::ui::Editor;
using shell::ui::Pesquisa;
using shell::ui::Regra;
using shell::ui::TfrmCad_Auxiliar;

} // namespace kiv::registers::ui
