// Base of the municipal providers of ABRASF version 1: the batch send, batch situation and batch
// query, the NFS-e queries and the cancellation, with their messages and replies. The writer, reader
// and client are each city's.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABRASFv1 : public TZUDaNFSeXProvider {
public:
    using TZUDaNFSeXProvider::TZUDaNFSeXProvider;

    // The target namespace of the published ABRASF version 1 schema.
    static constexpr const char* kNamespace = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

    void AlteraVersao(TVersaoNFSe) override {}
    bool SuportaVersao(TVersaoNFSe) override { return true; }

protected:
    void Configuracao() override;
    // The layout's own writer and reader; a city with its own layout replaces them.
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
#define KIV_NFSE_ABRASF1_RECUSA(Servico, Resposta)                                                            \
    void Preparar##Servico(Resposta& Response) override;                                                     \
    void GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params) override;                    \
    void TratarRetorno##Servico(Resposta& Response) override;
    KIV_NFSE_ABRASF1_RECUSA(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
    KIV_NFSE_ABRASF1_RECUSA(GerarToken, TNFSeGerarTokenResponse)
    KIV_NFSE_ABRASF1_RECUSA(EnviarEvento, TNFSeEnviarEventoResponse)
    KIV_NFSE_ABRASF1_RECUSA(ConsultarEvento, TNFSeConsultarEventoResponse)
    KIV_NFSE_ABRASF1_RECUSA(ConsultarDFe, TNFSeConsultarDFeResponse)
    KIV_NFSE_ABRASF1_RECUSA(ConsultarParam, TNFSeConsultarParamResponse)
    KIV_NFSE_ABRASF1_RECUSA(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
    KIV_NFSE_ABRASF1_RECUSA(ObterDANFSE, TNFSeObterDANFSEResponse)
#undef KIV_NFSE_ABRASF1_RECUSA

    virtual void LerRetornoCancelamento(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response);
    virtual void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                        const QString& AListTag, const QString& AMessageTag);
    bool CarregarNfseRetorno(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E,
                             TNFSeConsultaLoteRpsResponse& Response);
    bool CarregarNfseRetorno(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E,
                             TNFSeConsultaNFSeResponse& Response);
    void LerRetornoSubstituicao(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response);

    TZUDaTipoCampo FpFormatoDataRecebimento = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataEmissao = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;

private:
    struct Prefixos {
        QString ns, p, p2;
    };
    [[nodiscard]] Prefixos Namespaces(const TDocElement& m) const;
    [[nodiscard]] QString GrupoPrestador(const QString& p, const QString& p2) const;
    bool CarregarNfse(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E,
                      TNFSeWebserviceResponse& Response, QString& codigoVerificacao);
    [[noreturn]] void Recusar(const char* texto);
};

} // namespace kiv::fiscal::nfse
