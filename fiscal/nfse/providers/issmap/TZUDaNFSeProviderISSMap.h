// ISSMap: one RPS per call, its values AES-encrypted, posted to the city's path; the RPS query and the link
// query by GET, the cancellation letter by POST; every reply a return code.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

// Each operation is a pair: a Preparar method that sets up the request and a TratarRetorno method
// that hands its reply to LerRetorno. The pair shares state through the members below, so one
// object handles one operation at a time.
class TZUDaNFSeProviderISSMap : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // Static because it needs only the code, so a description can be had without a provider
    // object.
    [[nodiscard]] static QString ObterDescricaoErro(int codigo);

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override { LerRetorno(Response); }
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override { LerRetorno(Response); }
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override { LerRetorno(Response); }
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override { LerRetorno(Response); }
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString FpCodigoCidade;
    // Starts with a slash and is appended to the service's address. It keeps the last operation's
    // value until another Preparar method passes its checks.
    QString FpPath;
    // Changes together with FpPath; the initial POST holds only until the first request is
    // prepared.
    QString FpMethod = QStringLiteral("POST");
    void LerRetorno(TNFSeWebserviceResponse& Response);
};

} // namespace kiv::fiscal::nfse
