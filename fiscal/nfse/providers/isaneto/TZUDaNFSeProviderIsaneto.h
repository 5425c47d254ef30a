// Isaneto: ABRASF 2.03 whose operations carry what the message's document element holds, as markup, with
// no header and no SOAPAction; the batch, the cancellation and the replacements signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderIsaneto203)

} // namespace kiv::fiscal::nfse
