// NotaInteligente: ABRASF 2.00 batches, each message escaped in "Body" of an operation in the default
// namespace of the environment, the whole reply read; no query by RPS.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderNotaInteligente200)

} // namespace kiv::fiscal::nfse
