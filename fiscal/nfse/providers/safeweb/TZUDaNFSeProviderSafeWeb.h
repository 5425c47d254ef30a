// SafeWeb: ABRASF 2.00 in operations of the default web-service namespace, with a header document of
// its own (environment, issuer and municipality as they are at each call); the batch sent asynchronously.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSafeWeb200)

} // namespace kiv::fiscal::nfse
