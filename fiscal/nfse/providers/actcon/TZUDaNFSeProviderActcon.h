// Actcon: ABRASF 2.01 and 2.02 over SOAP 1.1; its namespaces and SOAPAction prefix come with the
// municipality's parameters of the environment in use, and its schemas lie in a folder per environment.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderActcon201 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;
    QString GetSchemaPath() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderActcon202 : public TZUDaNFSeProviderActcon201 {
public:
    using TZUDaNFSeProviderActcon201::TZUDaNFSeProviderActcon201;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
};

} // namespace kiv::fiscal::nfse
