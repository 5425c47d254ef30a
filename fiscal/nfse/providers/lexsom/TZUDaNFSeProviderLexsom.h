// Lexsom: ABRASF version 1 with the batch and the cancellation signed (Id attributes "id"), the message as
// markup inside "xml" of operations in the service's namespace, without the client certificate.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderLexsom : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
