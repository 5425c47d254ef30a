// The item tax sections of the NF-e INI form.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/ini/IniCampos.h"

namespace kiv::fiscal::nfe::ini {

void gravarImpostos(IniSaida& out, const TNFe& nfe, int item);
void lerImpostos(const IniEntrada& in, TNFe& nfe, int item);

// The ICMS situation as the text forms write it: the sharing and repassing situations as "10part",
// "20part", "90part", "41rep" and "60rep", so they read back as themselves.
QString textoCSTIcms(TCSTIcms v);
// Its reading: the conversion's codes and those texts.
TCSTIcms cstIcmsDeTexto(bool& ok, const QString& s);

} // namespace kiv::fiscal::nfe::ini
