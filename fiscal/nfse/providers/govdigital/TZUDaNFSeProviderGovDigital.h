// GovDigital: ABRASF 2.00 and 2.01 over the standard call; the RPS with the place and country of the
// service, the tax-reform codes and the PIS/COFINS situation; the cancellation with its code and reason
// under the town's own names (2.01 also the event activity of the service).
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderGovDigital200 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    // 2.01 writes the code under both names.
    [[nodiscard]] virtual bool CodigoCancelamentoTambem() const { return false; }
};

class TZUDaNFSeProviderGovDigital201 : public TZUDaNFSeProviderGovDigital200 {
public:
    using TZUDaNFSeProviderGovDigital200::TZUDaNFSeProviderGovDigital200;

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    [[nodiscard]] bool CodigoCancelamentoTambem() const override { return true; }
};

} // namespace kiv::fiscal::nfse
