// ISSVitoria: ABRASF 2.01 data in every operation's "mensagemXML", escaped, with no header; the RPS, the
// batch, the single RPS, the replacement and the cancellation signed; its code "A31" is a warning.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(
    TZUDaNFSeProviderISSVitoria200,
    bool VerificarAlerta(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao) override;
    bool VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao) override;)

} // namespace kiv::fiscal::nfse
