// ISSNatal: ABRASF version 1 with the RPS, the batch and the cancellation signed, the header of versions 1
// and 2, header and message escaped in "wsn:" requests; the RPS adds the NBS code and the IBS/CBS group
// with its summary.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSNatal : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
