// Base of the municipal providers of ABRASF version 1: the batch send, batch situation and batch
// query, the NFS-e queries and the cancellation, with their messages and replies, where they differ
// from version 2 (what both share is TZUDaNFSeProviderABRASF's). The client is each city's.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABRASFv1 : public TZUDaNFSeProviderABRASF {
public:
    using TZUDaNFSeProviderABRASF::TZUDaNFSeProviderABRASF;

    // The target namespace of the published ABRASF version 1 schema.
    static constexpr const char* kNamespace = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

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
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    // Version 1 has no substitution: each step raises.
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

    void LerRetornoCancelamento(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response) override;
    virtual void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                        const QString& AListTag, const QString& AMessageTag);
    bool CarregarNfseRetorno(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E,
                             TNFSeConsultaLoteRpsResponse& Response);
    bool CarregarNfseRetorno(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E,
                             TNFSeConsultaNFSeResponse& Response);
    // Version 1 writes the RPS identification straight in InfNfse.
    platform::xml::XmlNode IdentificacaoRpsDe(const platform::xml::XmlNode& inf, bool idNaInfNfse,
                                              bool& achou) const override;

private:
    // The NFS-e list of a batch or NFS-e query reply.
    template <typename R>
    void LerLista(const platform::xml::XmlNode& raiz, R& Response);
    [[nodiscard]] QString GrupoPrestador(const QString& p, const QString& p2) const;
    // A query of a batch by its protocol (situation or content), under `tag`.
    [[nodiscard]] QString ConsultaPorProtocolo(const TNFSeParamsResponse& Params, const QString& tag,
                                               const QString& protocolo) const;
};

} // namespace kiv::fiscal::nfse
