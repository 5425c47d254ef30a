// BHISS: ABRASF version 1 on the ABRASF "/nfse.xsd" namespace, the batch sent asynchronously or as a
// unit call of up to three RPS, the NFS-e queried by number range, over SOAP 1.1 with "ws:" requests
// carrying header and message in CDATA sections.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderBHISS : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The ABRASF namespace of the cities that name the schema at the site's root.
    static constexpr const char* kNamespaceRaiz = "http://www.abrasf.org.br/nfse.xsd";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
