// eISS: a REST service with JSON bodies; a token service trades the issuer's access key for a bearer
// token, and the batch of notes goes as the Base64 of one JSON object. No query of any kind.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProvidereISS : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // A token fetched first when none is held, and again once when the service refuses the one sent.
    void Emite() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response) override;

private:
    QString FpPath;
    QString FpMethod = QStringLiteral("POST");
    QString FpMimeType = QStringLiteral("application/json");
};

} // namespace kiv::fiscal::nfse
