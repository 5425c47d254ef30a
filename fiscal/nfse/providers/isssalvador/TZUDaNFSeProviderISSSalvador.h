// ISSSalvador: ABRASF version 1 with the RPS and the batch signed (Id attributes "id"), the messages in CDATA
// sections of "tem:" operations, no cancellation, a batch reply dated day/month/year, and the NBS code,
// tax classification and operation indicator in the RPS's service group.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSSalvador : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
