// Adm: ABRASF 2.01 over SOAP 1.1 without SOAPAction; the issuer's access key, authorization key and user
// travel as a "Key"/"Auth"/"RequestId" block inside the batch, query and cancellation messages.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderAdm201 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void ChecarCredenciais(TNFSeWebserviceResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
