// Sistemas4R: four ABRASF 2.00 services whose operations (and actions) differ between production and
// homologation, the message escaped in "Entrada"; the RPS, the batch and the cancellation signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProvider4R200)

} // namespace kiv::fiscal::nfse
