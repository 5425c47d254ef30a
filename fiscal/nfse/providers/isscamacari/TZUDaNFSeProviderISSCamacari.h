// ISSCamacari: ABRASF 2.01 over the standard call; each RPS, the batch and the cancellation signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderISSCamacari201)

} // namespace kiv::fiscal::nfse
