#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

namespace kiv::fiscal::nfse {

QString TNFSeW_PadraoNacional::GerarIni() { return {}; }
bool TNFSeR_PadraoNacional::LerIni() { return true; }
void TNFSeR_PadraoNacional::LerINIEmitente(const platform::IniFile&) {}

} // namespace kiv::fiscal::nfse
