// ISSDigital 2.00: every ABRASF message escaped in the one parameter "xml" of the system's operations,
// the issuer known by its password and secret phrase written in the messages; nothing signed, no
// client certificate.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderISSDigital200,
                            void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;)

} // namespace kiv::fiscal::nfse
