// Tinus 2.03: ABRASF version 2 messages sent as the SOAP body itself, an RPS declaration of its own (the
// description after the NBS code, the special-regime and simple-national data, PIS/COFINS in the values),
// replies carrying the national NFS-e, and a cancellation with the national key and motive.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderTinus203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

    // The service namespace of the SOAP calls and their actions.
    static constexpr const char* kServico = "http://nfse.abrasf.org.br";

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
