// RLZ: ABRASF 2.03 over the standard call (its own layout and the national API are not built here).
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderRLZ203)

} // namespace kiv::fiscal::nfse
