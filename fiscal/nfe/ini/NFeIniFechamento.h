// The document-level sections of the NF-e INI form after the items: totals, transport, billing,
// payment and the closing groups.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/ini/IniCampos.h"

namespace kiv::fiscal::nfe::ini {

void gravarTotais(IniSaida& out, const TNFe& nfe);       // "Total" to "retTrib"
void gravarFechamento(IniSaida& out, const TNFe& nfe);   // transport to the agricultural groups
void lerTotaisEFechamento(const IniEntrada& in, TNFe& nfe);

} // namespace kiv::fiscal::nfe::ini
