// Prodata: ABRASF 2.01 batches on "ser:" operations of its own service namespace, header and message
// escaped.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderProdata201)

} // namespace kiv::fiscal::nfse
