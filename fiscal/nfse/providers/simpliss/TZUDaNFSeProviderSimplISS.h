// SimplISS: ABRASF version 1 with its messages under "nfse:", each call carrying the request under its own
// "sis:" element and the issuer's login; 2.03 on the escaped header-and-data call of its service interface.
// Both read and write the special tax regime with SimplISS's thirteen codes.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSimplISS : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The service, contract and schema namespaces of version 1.
    static constexpr const char* kServico = "http://www.sistema.com.br/Sistema.Ws.Nfse";
    static constexpr const char* kContrato = "http://www.sistema.com.br/Sistema.Ws.Nfse.Cn";
    static constexpr const char* kSchema = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderSimplISS203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void LerRetornoCancelamento(const platform::xml::XmlNode& ANode, TNFSeWebserviceResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
