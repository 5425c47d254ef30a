// XTRTecnologia: a REST service exchanging JSON; one RPS per request, the query by RPS (what settles a lost reply),
// the query by NFS-e number and the cancellation, each under the issuer's authorisation key.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

#include <QJsonObject>

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderXTRTecnologia : public TZUDaNFSeProviderProprio {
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
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

private:
    QString FpPath;
    QString FpMethod = QStringLiteral("POST");

    // The reply as a JSON object with its note ("DadosNfse"); an empty object after the error it gave.
    QJsonObject LerResposta(TNFSeWebserviceResponse& Response);
    // The note of a query's reply read from the whole reply and filed under its RPS, else its number.
    void LerConsulta(TNFSeWebserviceResponse& Response, const QJsonObject& d);
};

} // namespace kiv::fiscal::nfse
