// SisPMJP: ABRASF 2.02 over the standard call; the ISS value written only for the regimes the town
// charges it on.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSisPMJP202)

} // namespace kiv::fiscal::nfse
