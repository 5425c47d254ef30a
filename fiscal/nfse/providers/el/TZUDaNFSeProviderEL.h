// EL: its own layout over SOAP 1.1; every batch goes inside a session opened with the company's CNPJ and
// web-service password, whose hash the batch carries; queries of the batch, by RPS and by number.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderEL : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The session opened, the batch sent, the session closed; the hash serves that session only.
    void Emite() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The session's call (opening or closing): the reply text, or empty with the failure in `destino`.
    QString Sessao(TMetodo metodo, const QString& mensagem, TNFSeWebserviceResponse& destino);
    bool AbreSessao(TNFSeEmiteResponse& Response);
    void FechaSessao(TNFSeEmiteResponse& Response);
    // One reading for every reply: the root given to `ler`, the messages collected; false on failure.
    bool LerResposta(TNFSeWebserviceResponse& Response, const std::function<void(const platform::xml::XmlNode&)>& ler);
    // The note of the reply's element stored with the NFS-e document built from its RPS.
    void GuardarNota(TNotaFiscal* nota, const platform::xml::XmlNode& elemento);

    QString FPHash;
};

} // namespace kiv::fiscal::nfse
