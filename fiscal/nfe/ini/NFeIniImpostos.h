// The item tax sections of the NF-e INI form.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/ini/IniCampos.h"

namespace kiv::fiscal::nfe::ini {

void gravarImpostos(IniSaida& out, const TNFe& nfe, int item);
void lerImpostos(const IniEntrada& in, TNFe& nfe, int item);

} // namespace kiv::fiscal::nfe::ini
