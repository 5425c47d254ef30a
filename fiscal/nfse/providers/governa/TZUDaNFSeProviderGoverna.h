// Governa: its RPS in "tcLoteRps", every request opening with the issuer's registration, the file version and its
// access key, sent escaped in the one parameter of a "tem:" call; the RPS query and the cancellation need the
// verification code.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderGoverna : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString pVersaoArquivo;
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc, const QString& mensagem);
    [[nodiscard]] QString Pedido(const QString& raiz, const QString& conteudo) const;
};

} // namespace kiv::fiscal::nfse
