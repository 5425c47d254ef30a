// Kalana: ABRASF version 1 without a certificate, the issuer's access key sent beside the content of each
// ABRASF message (the NFS-e query and the cancellation in the header-and-message form, escaped).
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderKalana : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
