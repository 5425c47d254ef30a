// ISSCuritiba: ABRASF version 1 on the city's "/iss/nfse.xsd" namespace, the batch signed, over SOAP 1.2
// with the message as markup inside operation elements of the service's namespace.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSCuritiba : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    static constexpr const char* kNamespace = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
