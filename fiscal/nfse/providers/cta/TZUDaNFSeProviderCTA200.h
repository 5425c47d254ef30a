// CTA: the batch of RPS and the cancellation posted as the file of a multipart form, each carrying a
// security key digested from the CNPJ, the access key and the request's time. No query of any kind.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

#include <QDateTime>

#include <functional>

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderCTA200 : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The security keys of the layout: Base64 of the lower-case SHA-256 hex text (emission), Base64 of the
    // SHA-1 bytes (cancellation), over CNPJ + access key + time. Vendor-mandated digests, no security claim.
    [[nodiscard]] static QString ChaveEmissao(const QString& cnpj, const QString& chave, const QString& quando);
    [[nodiscard]] static QString ChaveCancelamento(const QString& cnpj, const QString& chave, const QString& quando);

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    [[nodiscard]] QString Agora() const;
    QString FpMethod = QStringLiteral("POST");
};

} // namespace kiv::fiscal::nfse
