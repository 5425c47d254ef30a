// ISSRecife: ABRASF version 1 whose service takes the message escaped in "inputXML" and adds a unit call
// ("GerarNfse", one RPS) whose message declares the Recife schema as its default namespace.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSRecife : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
