// The INI sections of the foreign trade ("ComercioExterior"), federal taxes ("tribFederal") and total taxes
// ("totTrib") that the municipal layouts carrying the national groups read and write. A code outside its list stops
// the reading (never taken as another value); each section is read only when present.
#pragma once

#include "fiscal/nfse/TNFSe.h"
#include "platform/ini/IniFile.h"

namespace kiv::fiscal::nfse {

void LerIniComercioExterior(const platform::IniFile& Ini, TComExterior& c);
void LerIniTributosFederaisETotais(const platform::IniFile& Ini, TValores& v);
void GerarIniComercioExterior(platform::IniFile& Ini, const TComExterior& c);
void GerarIniTributosFederaisETotais(platform::IniFile& Ini, const TValores& v);

} // namespace kiv::fiscal::nfse
