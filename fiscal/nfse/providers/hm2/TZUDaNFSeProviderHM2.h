// HM2: the ABRASF 2.03 batch and its own queries and cancellation as JSON over REST; every reply JSON
// in the national API's shape, the NFS-e it returns gzip + Base64.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

class QJsonObject;

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderHM2203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    // The messages of "Erros", "erros" and "erro" into the errors, of "Alertas" and "alertas" into the alerts.
    virtual void ProcessarMensagemErrosJson(const QJsonObject& AResposta, TNFSeWebserviceResponse& Response,
                                            const QString& AListTag);

private:
    // The reply's messages, time, ids and NFS-e (loaded into its note); false when it could not be read.
    bool LerResposta(TNFSeWebserviceResponse& Response, bool exigirNfse);
    void ConsultaPorServico(TNFSeConsultaNFSeResponse& Response);
};

} // namespace kiv::fiscal::nfse
