// SystemPro: ABRASF 2.01 as "ns2:" operations carrying header and message in CDATA or escaped, as each
// operation takes them; no query by RPS.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSystemPro201)

} // namespace kiv::fiscal::nfse
