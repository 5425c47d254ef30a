// Tributus: ABRASF 2.04 as "api:" operations carrying header and message in CDATA, the issuer's
// authorisation key as the token of the address; the RPS, the batches and the cancellation signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderTributus204, void ChecarCredenciais(TNFSeWebserviceResponse& resposta) override;)

} // namespace kiv::fiscal::nfse
