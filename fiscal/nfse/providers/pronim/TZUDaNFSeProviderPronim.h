// Pronim on ABRASF version 1, 2.02 and 2.03: every request in "tem:xmlEnvio" of one operation of its generation
// or query interface (escaped in version 1, in CDATA after), its own header in the SOAP Header, and messages
// without a namespace declaration.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderPronim : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The default web-service namespace, whose prefix "tem" the header and the operations use.
    static constexpr const char* kServico = "http://tempuri.org/";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderPronim202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    // Requests and RPS leave without the ABRASF namespace: taken away before they are signed.
    void AntesDeAssinar(TNFSeWebserviceResponse& Response) override;
    [[nodiscard]] QString RpsAntesDeAssinar(const QString& xml) override;
    // The versions of the generation: the data version and the header's three-digit one.
    void Versoes(const QString& dados, const QString& atributo);
};

class TZUDaNFSeProviderPronim203 : public TZUDaNFSeProviderPronim202 {
public:
    using TZUDaNFSeProviderPronim202::TZUDaNFSeProviderPronim202;

protected:
    void Configuracao() override;
};

} // namespace kiv::fiscal::nfse
