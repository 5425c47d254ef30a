// fintelISS: three generations on ABRASF 2. 2.00 and 2.02 speak the vendor's own SOAP calls (header and
// message escaped in "web:cabecalho" and "web:xml") and keep each town's schemas in a folder named by
// its IBGE code; 2.02 writes one "Servico" per service item and a closing "ValoresServico". 2.04 speaks
// the usual ABRASF calls and writes the plain RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderfintelISS200 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;
    QString GetSchemaPath() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderfintelISS202 : public TZUDaNFSeProviderfintelISS200 {
public:
    using TZUDaNFSeProviderfintelISS200::TZUDaNFSeProviderfintelISS200;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
};

class TZUDaNFSeProviderfintelISS204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
