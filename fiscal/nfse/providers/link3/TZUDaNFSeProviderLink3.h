// Link3: ABRASF 2.00 as "tns:" operations holding the message itself, escaped; the bare operation name
// as SOAPAction; the results under "return".
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderLink3200)

} // namespace kiv::fiscal::nfse
