// ISSe: ABRASF 2.01 on "ws:" operations whose namespace and SOAPAction are the municipality's SOAP action;
// the sending calls carry the message in CDATA, the others escaped, both in "xml"; the RPS and the NFS-e
// with the IBS/CBS group.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderISSe201)

} // namespace kiv::fiscal::nfse
