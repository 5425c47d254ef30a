// Infisc on ABRASF version 2: 2.01 (its RPS without namespace, ids "rps" + number + series, a fixed header
// without namespace) and 2.03 (the ABRASF namespace on every message, the rate with two places); both send
// the header and the message as markup in the operation's element.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderInfisc201)
KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderInfisc203)

} // namespace kiv::fiscal::nfse
