// The item sections of the NF-e INI form: the product and its sub-groups.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/ini/IniCampos.h"

namespace kiv::fiscal::nfe::ini {

void gravarItens(IniSaida& out, const TNFe& nfe);
void lerItens(const IniEntrada& in, TNFe& nfe);

} // namespace kiv::fiscal::nfe::ini
