// Sintese: every ABRASF 2.04 service, the standard header and message escaped in operations named after the
// ABRASF messages, the actions based on the municipality's table.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSintese204)

} // namespace kiv::fiscal::nfse
