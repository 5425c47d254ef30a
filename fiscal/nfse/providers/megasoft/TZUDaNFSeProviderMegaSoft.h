// MegaSoft: one NFS-e per RPS and its query by RPS (the RPS named by its number alone), in its own schema
// namespace; its own Servico group; the single RPS signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderMegaSoft200,
                            void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;)

} // namespace kiv::fiscal::nfse
