// ISSLegal: ABRASF 2.03 over the standard call, the issuer's authorisation key in the "Authorization"
// header of every call.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderISSLegal203)

} // namespace kiv::fiscal::nfse
