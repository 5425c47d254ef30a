// SilTecnologia on ABRASF version 1 and 2.03: every message in CDATA in "xml" of the operation, no header and
// no SOAPAction, the reply escaped in "return".
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSilTecnologia : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderSilTecnologia203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    // The messages are signed whole; a single RPS signed for GerarNfse names its Id, so its signature holds there.
    [[nodiscard]] QString AtributoIdRps() const override { return FConfigGeral.Identificador; }
};

} // namespace kiv::fiscal::nfse
