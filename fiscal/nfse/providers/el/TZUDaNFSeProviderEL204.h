// EL 2.04: the ABRASF version 2 messages, signed, each in the "<operation>Request" element of its operation
// with the header and the message in CDATA.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderEL204)

} // namespace kiv::fiscal::nfse
