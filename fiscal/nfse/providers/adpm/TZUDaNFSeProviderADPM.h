// ADPM: ABRASF 2.03 over SOAP 1.1, the issuer's authorization key in an "Authorization" header and the
// ISS rate with two decimals.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderADPM203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
