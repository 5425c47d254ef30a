// Agape: ABRASF 2.00 with the message as markup inside a "web:" call, no header and no SOAPAction; no
// asynchronous batch.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderAgape200 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
