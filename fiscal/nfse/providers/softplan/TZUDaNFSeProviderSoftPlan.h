// SoftPlan: a REST API under a bearer token from its password grant; one signed RPS per request, the signed
// cancellation, the signed substitution, the query by NFS-e number followed by the download of its XML by NSU.
// No query by RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSoftPlan : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    void Emite() override;
    void CancelaNFSe() override;
    void SubstituiNFSe() override;
    void ConsultaNFSe() override;
    void ConsultarDFe() override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString FpPath;
    QString FpMethod = QStringLiteral("POST");
    QString FpMimeType = QStringLiteral("application/xml");

    // Each note written, with its declaration, on one line and signed on `elemento`: the joined texts.
    QString RpsAssinados(TNFSeWebserviceResponse& Response, const TDocElement& elemento);
    // A reply in XML (the note, or the service's "message") or in JSON (its error); the root of an XML one that
    // holds no error, null otherwise.
    platform::xml::XmlNode LerResposta(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
    // The returned note stored in the note of its RPS (else of its number, else a new one) and saved.
    void GuardarNota(const platform::xml::XmlNode& raiz);
};

} // namespace kiv::fiscal::nfse
