// SSInformatica: ABRASF 2.03 over the standard call with a WS-Security user-name token (nonce, creation time
// and digest) made for every call; each RPS signed.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

#include <QDateTime>

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSSInformatica203)

// The SOAP header of one call: user `usuario`, password the Base64 of `cnpj`, the nonce the Base64 of the
// decimal `numero`, `criado` the creation time text, the token's id the Base64 SHA-1 of the three.
[[nodiscard]] QString CabecalhoSSInformatica(const QString& usuario, const QString& cnpj, quint32 numero,
                                             const QString& criado);

} // namespace kiv::fiscal::nfse
