// Smart4: every request one "nfse:ExecuteRequest" with its operation number, the user, the digest of the password and
// the message as text; batches in synchronous mode, the batch query, the query by RPS (what settles a lost reply)
// and the cancellation by batch and RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSmart4 : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The digest the service takes for the password: MD5 of its Latin-1 bytes, 32 lower-case hexadecimal digits.
    [[nodiscard]] static QString DigestoSenha(const QString& senha);

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The request of a query or cancellation: the registration, the batch and, when given, the RPS.
    [[nodiscard]] QString Identificacao(const QString& lote, const QString& rps) const;
    // Each "NOTA" of the reply's "Mensagem/NFSE" read into its note and saved; none is X203. The first one's number.
    QString GuardarNotas(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& mensagem);
};

} // namespace kiv::fiscal::nfse
