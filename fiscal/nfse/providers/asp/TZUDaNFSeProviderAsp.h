// Aspec: one RPS at a time, posted as its JSON array; the reply a JSON object (the note's number and
// code, or the service's message) or an array with a message.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

class QJsonObject;

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderAspec : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    // The service's "Message" object as one error.
    void ProcessarMensagensJson(const QJsonObject& o, TNFSeWebserviceResponse& Response);

private:
    QString FpPath;
    QString FpMethod = QStringLiteral("POST");
};

} // namespace kiv::fiscal::nfse
