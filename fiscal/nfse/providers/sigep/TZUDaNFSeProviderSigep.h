// Sigep: ABRASF 2 messages of data version "1.01" in operations of its own, escaped in an element named after
// the message, no action and no header; the issuer's user, password and private key in a `credenciais` group
// first in every message, put in before the message is signed; the RPS type and status in its own codes.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSigep200 : public TZUDaNFSeProviderABRASFv2 {
public:
    // The service's namespace when the municipality's table gives none.
    static constexpr const char* kServico = "http://tempuri.org/";

    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;

private:
    // The message with the issuer's credentials as the first child of its root.
    [[nodiscard]] QString ComCredenciais(const QString& mensagem) const;
};

} // namespace kiv::fiscal::nfse
