// Siam: ABRASF 2.00 synchronous batch, batch query and cancellation as "tem:" operations holding the
// message escaped in "tem:param"; no query by RPS.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSiam200)

} // namespace kiv::fiscal::nfse
