// Abaco: ABRASF version 1 in the Abaco namespace (data version V2010), 1.01 the same without any message
// namespace, and 2.04 in asynchronous batches; every call carries header and message escaped in the
// operation's ".Execute" element.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderAbaco : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The namespace of Abaco's schemas and operations (a URI without a path).
    static constexpr const char* kNamespace = "http://www.e-nfs.com.br";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GerarIdLote(const QString& ANumeroLote) override;
};

class TZUDaNFSeProviderAbaco101 : public TZUDaNFSeProviderAbaco {
public:
    using TZUDaNFSeProviderAbaco::TZUDaNFSeProviderAbaco;

protected:
    void Configuracao() override;
};

class TZUDaNFSeProviderAbaco204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
