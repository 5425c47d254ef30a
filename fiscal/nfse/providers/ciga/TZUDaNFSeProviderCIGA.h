// CIGA: ABRASF version 1 on the ABRASF "/nfse.xsd" namespace, "nfse:" requests carrying header and
// message in CDATA sections; an HTML error page of the server read as the town's message, and the
// cancellation reply read without a confirmation level.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderCIGA : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
