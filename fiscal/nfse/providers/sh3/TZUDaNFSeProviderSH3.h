// SH3: ABRASF 2.00 over the standard call, its answers under the element the municipality names
// ("ResponseTag"); only the batch signed; line breaks of a description written as the town's marker.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSH3200)

} // namespace kiv::fiscal::nfse
