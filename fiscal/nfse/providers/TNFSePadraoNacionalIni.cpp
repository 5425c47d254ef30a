#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

namespace kiv::fiscal::nfse {

// The national INI form follows the general one; until then both say it is not there.
QString TNFSeW_PadraoNacional::GerarIni() { return TNFSeWClass::GerarIni(); }
bool TNFSeR_PadraoNacional::LerIni() { return TNFSeRClass::LerIni(); }
void TNFSeR_PadraoNacional::LerINIEmitente(const platform::IniFile&) {}

} // namespace kiv::fiscal::nfse
