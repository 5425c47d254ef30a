// DataSmart: ABRASF 2.02 in an rpc-encoded SOAP request (the operation refers to a request element that
// carries header, message and the issuer's login with the town's alias); one RPS at a time, the NFS-e
// returned straight under the reply's root, the town's messages inside its own response element.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderDataSmart202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
