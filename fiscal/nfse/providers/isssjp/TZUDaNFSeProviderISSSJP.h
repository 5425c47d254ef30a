// ISSSJP: ABRASF version 1 in the city's version-3 namespaces (one per message, the RPS types under the
// prefix "tipos"), the batch and every query signed, the batch and NFS-e queries built with their Id
// attributes; header and message travel in "arg0" and "arg1", in CDATA or escaped by operation.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSSJP : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    static constexpr const char* kRaiz = "http://nfe.sjp.pr.gov.br";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;

private:
    [[nodiscard]] QString Prestador(const TNFSeParamsResponse& Params) const;
};

} // namespace kiv::fiscal::nfse
