// Mitra: ABRASF 2.00 as "ns2:" calls bound to its schema namespace, header and message escaped, no
// SOAPAction, the results under "return"; no client certificate.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderMitra200)

} // namespace kiv::fiscal::nfse
