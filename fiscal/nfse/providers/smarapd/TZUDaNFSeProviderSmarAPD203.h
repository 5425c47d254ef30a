// SmarAPD on ABRASF version 2: 2.03 (each message in CDATA inside "xml" of a lower-case operation, no
// SOAPAction) and 2.04 (the usual ABRASF request, or 2.03's form for the sub-version 1 of the municipality's
// "SubVersao", which also signs the batch but not each RPS).
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderSmarAPD203)

class TZUDaNFSeProviderSmarAPD204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;
    // The municipality's "SubVersao" (0 when absent or not a number), kept by each provider for its own calls.
    [[nodiscard]] int SubVersao() const { return FSubVersao; }

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

private:
    int FSubVersao = 0;
};

} // namespace kiv::fiscal::nfse
