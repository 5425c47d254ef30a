// Agili: its own RPS sent in XML requests as the body of a plain POST, every request naming the city
// hall ("UnidadeGestora") and the issuer by its digital key; replies read by local name.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

// Fills in the steps of a request cycle whose general course belongs to the base class. The Criar
// methods supply the writer, the reader and the HTTP client; the Preparar and GerarMsgDados
// methods make the request, and the TratarRetorno methods read the reply. Emission and
// substitution check the RPS and then leave the preparation to the base, while the queries and the
// cancellation are built whole here. The replies all meet in LerRetorno.
class TZUDaNFSeProviderAgili : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // One value for each reply shape: it selects the header fields, the parent of the notes and
    // whether an empty result is an error.
    enum class Forma { Emissao, Lote, Rps, Faixa, Cancelamento, Substituicao };
    // With Forma::Substituicao the response must really be a TNFSeSubstituiNFSeResponse, since it
    // is cast to that type.
    void LerRetorno(TNFSeWebserviceResponse& Response, Forma forma);
};

} // namespace kiv::fiscal::nfse
