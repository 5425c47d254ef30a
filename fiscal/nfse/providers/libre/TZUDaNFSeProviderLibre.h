// Libre: ABRASF 2.00 batches in the version 1 schema namespace, the message escaped in "xml" of "nfse:"
// operations, no header nor SOAPAction; the system's error reply read as the town's message.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderLibre204, void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;)

} // namespace kiv::fiscal::nfse
