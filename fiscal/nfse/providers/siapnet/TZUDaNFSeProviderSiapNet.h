// SiapNet: every ABRASF 2.00 service over the standard call; the RPS and the batch signed; the addresses and
// the service of a returned NFS-e read with their municipality codes checked.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSiapNet200)

} // namespace kiv::fiscal::nfse
