// Base of the providers whose municipal layout is their own rather than ABRASF: the ready batch and
// substitution steps, the NFS-e query split by kind, and a default for every other step (nothing, or
// "not implemented").
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include <functional>

namespace kiv::platform::xml {
class XmlDocument;
class XmlNode;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderProprio : public TZUDaNFSeXProvider {
public:
    using TZUDaNFSeXProvider::TZUDaNFSeXProvider;

    void AlteraVersao(TVersaoNFSe) override {}
    bool SuportaVersao(TVersaoNFSe) override { return true; }

    // An error of the response.
    static void AdicionarErro(TNFSeWebserviceResponse& Response, const char* codigo, const QString& texto);
    // The trimmed text of `pai`'s child `nome` (local name); empty when there is none.
    [[nodiscard]] static QString TextoFilho(const platform::xml::XmlNode& pai, const char* nome);
    // The reply as a document: its root, or null with X201 (empty) or X999 (not XML) in Erros.
    static platform::xml::XmlNode AbrirRetorno(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);

protected:
    void Configuracao() override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoEmitir(TNFSeEmiteResponse&) override {}

    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}

    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}

    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) override {}

    // The query by kind: Preparar picks the method and the kind's steps.
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) override {}
    void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;

    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}

    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}

    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}

    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse&) override {}

    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse&) override {}

    void PrepararConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse&) override {}

    void PrepararConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse&) override {}

    void PrepararConsultarParam(TNFSeConsultarParamResponse& Response) override;
    void GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultarParam(TNFSeConsultarParamResponse&) override {}

    void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
    void GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) override {}

    void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
    void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse&) override {}

    // The NFS-e query, one group of steps per kind.
    virtual void PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeporChave(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void AssinarConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response);
    virtual void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse&) {}
    virtual void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeporNumero(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse&) {}
    virtual void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse&) {}
    virtual void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {}
    virtual void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
    virtual void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {}

    // Line breaks become `quebra` (every one lost with the empty text, as the base's own calls do).
    virtual QString AjustarQuebraDeLinha(const QString& xml, const QString& quebra);
    // Collects a reply's messages into Erros; empty here.
    virtual void ProcessarMensagemErros(const platform::xml::XmlNode&, TNFSeWebserviceResponse&,
                                        const QString& /*AListTag*/, const QString& /*AMessageTag*/)
    {
    }

    // Each `mensagem` of the list `lista` under `raiz` (or straight under it) an error: its code, text and
    // correction from the children named so (none where a name is empty).
    static void MensagensDaLista(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response, const QString& lista,
                                 const QString& mensagem, const char* codigo, const char* descricao,
                                 const char* correcao = nullptr);

    // The namespace declarations of a message built from `elemento` (`comparado` decides whether the
    // RPS namespace needs one of its own), with the prefixes that go with them.
    struct NamespacesMensagem {
        QString nameSpace;
        QString prefixo;
        QString prefixoRps;
    };
    [[nodiscard]] NamespacesMensagem MontarNamespaces(const TDocElement& elemento, const TDocElement& comparado) const;
    // X999 for each RPS of the component without a service item (the layouts that take their values from the
    // items cannot write it); false when one was found.
    bool RpsComItens(TNFSeWebserviceResponse& Response);
    // One RPS signed as the layout says, under the RPS prefix.
    QString AssinarRps(const QString& xml, const QString& prefixoRps);
    // A call under the component's token: one fetched first when none is held, and once more when the service
    // refuses the one sent as unauthorised (it took nothing); a token not obtained is the call's error, nothing sent.
    void ChamarComToken(TNFSeWebserviceResponse& Response, const std::function<void()>& chamada);
};

} // namespace kiv::fiscal::nfse
