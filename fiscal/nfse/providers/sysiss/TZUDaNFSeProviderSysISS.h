// SysISS: ABRASF 2.02 as "ws:ws.<OPERATION>" calls carrying the message alone, escaped; the batch signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSysISS202)

} // namespace kiv::fiscal::nfse
