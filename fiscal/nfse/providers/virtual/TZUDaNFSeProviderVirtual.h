// Virtual: ABRASF 2.02 over the standard call with actions of its own and its results one element
// deeper; nothing signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderVirtual202)

} // namespace kiv::fiscal::nfse
