// DSF on ABRASF 1 (its "V3" calls, header and message as two CDATA arguments, its namespace written with one
// slash after the scheme) and on ABRASF 2.00 and 2.03: the bare message inside the service's "nfse:" operation, no header, no
// SOAPAction; the messages travel without the ABRASF namespace (2.03 signs nearly all of them). Its API is the
// national one, its messages' text in "mensagem".
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderDSF : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

class TZUDaNFSeProviderDSF200 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
};

class TZUDaNFSeProviderDSF203 : public TZUDaNFSeProviderDSF200 {
public:
    using TZUDaNFSeProviderDSF200::TZUDaNFSeProviderDSF200;

protected:
    void Configuracao() override;
};

class TZUDaNFSeProviderDSFAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    [[nodiscard]] QString DescricaoMinuscula() const override { return QStringLiteral("mensagem"); }
};

} // namespace kiv::fiscal::nfse
