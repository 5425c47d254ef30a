// Bauhaus: a REST service in JSON, the authorization key in the "Authorization" header; one note per issue
// (POST), the queries by RPS and by NFS-e number (GET with the number in the query string), the cancellation
// and the substitution (POST).
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

class QJsonObject;

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderBauhaus : public TZUDaNFSeProviderProprio {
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
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

private:
    // The reply parsed and its "Message" read into Erros; `ler` gets "DadosNfse" when there is no error.
    template <class F>
    void LerResposta(TNFSeWebserviceResponse& Response, F&& ler);
    void ProcessarMensagemErrosJson(const QJsonObject& o, TNFSeWebserviceResponse& Response);
    // A query's note: the summary, the note of the list (by RPS, else by number) and its files.
    void LerNota(const QJsonObject& d, TNFSeWebserviceResponse& Response);
    // The GET of a query with `chave`=`valor` in its query string.
    void Consulta(TNFSeWebserviceResponse& Response, const char* chave, const QString& valor);

    QString FpPath;
    QString FpMethod = QStringLiteral("POST");
};

} // namespace kiv::fiscal::nfse
