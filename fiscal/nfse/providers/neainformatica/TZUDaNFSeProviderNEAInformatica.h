// NEAInformatica: ABRASF 2.00 with each message in a CDATA section inside the element of its kind, under
// "nfse:" operations without SOAPAction.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderNEAInformatica200)

} // namespace kiv::fiscal::nfse
