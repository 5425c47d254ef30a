// Fisco: ABRASF 2.03 over SOAP 1.2, the message in a CDATA section, SOAPAction and namespace by
// environment, the ABRASF namespace taken off the validated message, dates written day first.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderFisco203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

} // namespace kiv::fiscal::nfse
