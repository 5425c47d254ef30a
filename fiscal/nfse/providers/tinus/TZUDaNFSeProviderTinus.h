// Tinus: ABRASF version 1 in the vendor's namespace (its homologation host in homologation), the calls in
// "tin:" operations carrying the message as markup, and version 1.00 naming every request's document
// element "Arg"; version 1.02 on the ABRASF namespace and SOAPActions.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderTinus : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    static constexpr const char* kNamespaceProducao = "http://www.tinus.com.br";
    static constexpr const char* kNamespaceHomologacao = "http://www2.tinus.com.br";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TZUDaNFSeProviderTinus102 : public TZUDaNFSeProviderTinus {
public:
    using TZUDaNFSeProviderTinus::TZUDaNFSeProviderTinus;

protected:
    void Configuracao() override;
};

} // namespace kiv::fiscal::nfse
