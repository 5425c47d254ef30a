// TaxTecnologia: ABRASF 2.04 over its ns1 call on the municipality's namespace and actions; the
// municipality's own message namespace and schema folder, or (parameter "GerarGrupoIBSCBS") the ABRASF
// namespace with the IBS/CBS group; the cancellation request bare and unsigned.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderTaxTecnologia204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;
    QString GetSchemaPath() override;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
