// SpeedGov's REST API on the national layout: the signed DPS sent as plain XML (not compressed, not in JSON),
// the batch situation by protocol, and the API's own error shapes ("codigo_erro") and gateway messages read
// into the national reply steps.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSpeedGovAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void ProcessarMensagemErros(const QJsonObject& AResposta, TNFSeWebserviceResponse& Response,
                                const QString& AListTag) override;
};

} // namespace kiv::fiscal::nfse
