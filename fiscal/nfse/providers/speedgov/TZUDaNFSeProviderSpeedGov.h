// SpeedGov on ABRASF version 1: every request in its own SpeedGov schema namespace with the inner groups out
// of any namespace, the fixed SpeedGov header, header and message in CDATA sections of "nfse:" operations
// without SOAPAction, the service's own codes of the special tax regime, and the NFS-e queried by number and
// by period only.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSpeedGov : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The start of every SpeedGov namespace.
    static constexpr const char* kBase = "http://www.speedgov.com.br";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;

private:
    // `<E ns><Prestador xmlns="">issuer</Prestador><Protocolo xmlns="">…</Protocolo></E>` of both batch queries.
    [[nodiscard]] QString ConsultaDeLote(const TNFSeParamsResponse& Params, const char* elemento,
                                         const QString& protocolo) const;
};

} // namespace kiv::fiscal::nfse
