// ISSNet on ABRASF 2.04: header and message as markup inside the call, the queries with a Pedido group and
// no prefixes, the cancellation's municipality fixed in homologation, and the query of the note's links.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSNet204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

    // The municipality every cancellation names in homologation.
    static constexpr int kMunicipioHomologacao = 5002704;

protected:
    void Configuracao() override;
    [[nodiscard]] QString AtributoIdRps() const override { return FConfigGeral.Identificador; }
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;

private:
    // A query's document element holding Pedido: `identificacao`, the filters the base prepared and the page.
    [[nodiscard]] QString PedidoPaginado(const TNFSeConsultaNFSeResponse& Response, const TNFSeParamsResponse& Params,
                                         const QString& tag, const QString& identificacao) const;
};

} // namespace kiv::fiscal::nfse
