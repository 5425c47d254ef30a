// Saatri: ABRASF 2.01 and 2.03 over the standard call with its own actions, every call carrying the
// issuer's user and password in a WS-Security user-name token of the SOAP header.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSaatri201)
KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSaatri203)

} // namespace kiv::fiscal::nfse
