// Asten: ABRASF 2.02 over SOAP 1.1 with the issuer's authorization key as a "Token" in every message,
// beside the provider's identification.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

// Adapts the ABRASF 2 provider by supplying its own settings, writer, reader and SOAP client, and
// by rebuilding the request messages so that they carry the token. The base drives the calls: a
// GerarMsgDados method receives the prepared parts in Params and must leave the finished message
// in Response.ArquivoEnvio.
class TZUDaNFSeProviderAsten202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    // Only the batch modes add the token here; otherwise the message is the RPS markup inside its
    // sending tag.
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                  TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
