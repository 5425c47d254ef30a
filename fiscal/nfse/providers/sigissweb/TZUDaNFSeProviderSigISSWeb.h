// SigISSWeb: a REST service taking and returning its own XML, its calls under a bearer token from its login; one RPS
// per call, the query by RPS (what settles a lost reply) and the cancellation by path.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSigISSWeb : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // Each call under a token: one fetched first when none is held, and once more when the service refuses the
    // one sent (it took nothing).
    void Emite() override;
    void ConsultaNFSeporRps() override;
    void CancelaNFSe() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString FpPath;
    QString FpMethod = QStringLiteral("POST");
    QString FpMimeType = QStringLiteral("application/json");

    // The reply's note: its identification copied, the note of its RPS filled and saved when the town gave no error.
    void LerNota(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& raiz);
};

} // namespace kiv::fiscal::nfse
