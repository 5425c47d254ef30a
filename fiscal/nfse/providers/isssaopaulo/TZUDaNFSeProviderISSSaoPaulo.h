// ISSSaoPaulo: the RPS batch (or one RPS) with its header, each RPS carrying the RSA-SHA1 signature of its key
// fields and the message signed whole; eleven SOAP operations whose message travels escaped in
// "nfe:MensagemXML"; the query by RPS answers what the town holds for an RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSSaoPaulo : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    void AlteraVersao(TVersaoNFSe aVersao) override;
    bool SuportaVersao(TVersaoNFSe aVersao) override;

    // The text the RPS signature is made over; empty, with the reason in `erro`, when a value does not fit.
    [[nodiscard]] QString TextoAssinaturaRps(const TNFSe& n, QString& erro) const;
    // The text the cancellation signature is made over; empty, with the reason, when a value does not fit.
    [[nodiscard]] QString TextoAssinaturaCancelamento(const QString& numeroNFSe, QString& erro) const;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString FPVersaoDFe = QStringLiteral("1");
    [[nodiscard]] bool Versao2() const { return FPVersaoDFe == u"2"; }
    void DefinirSchemas();
    void DefinirConfigMsgDados();
    // The RSA-SHA1 signature of `texto` in Base64; empty with X801 in the response when it cannot be made.
    QString AssinarTexto(TNFSeWebserviceResponse& Response, const QString& texto);
    // The reply's root with its messages read; null when there is nothing to read.
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
    // The notes of a query reply stored in the component's list.
    TNotaFiscal* LerNotas(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& raiz);
    // A request: `documento` in the message namespace with the header (sender first, then `cabecalho`) and `depois`.
    [[nodiscard]] QString Pedido(const QString& documento, const QString& xmlns, const QString& cabecalho,
                                 const QString& depois = {}) const;
};

} // namespace kiv::fiscal::nfse
