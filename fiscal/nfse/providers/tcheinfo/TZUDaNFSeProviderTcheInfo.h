// TcheInfo: ABRASF 2.04 single RPS, query by RPS and cancellation as "nfse:NfseWebService." operations;
// the issuer's user and password in the town's header document, made at each call.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderTcheInfo204)

} // namespace kiv::fiscal::nfse
