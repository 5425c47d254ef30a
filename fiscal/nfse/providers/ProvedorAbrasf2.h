// The declaration of a municipal provider on ABRASF version 2 that changes only its settings, writer,
// reader and client.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

#define KIV_NFSE_PROVEDOR_ABRASF2(Classe) KIV_NFSE_PROVEDOR_ABRASF2_E(Classe)

// The same with more steps of the provider declared (`...`).
#define KIV_NFSE_PROVEDOR_ABRASF2_E(Classe, ...)                                                              \
    class Classe : public TZUDaNFSeProviderABRASFv2 {                                                          \
    public:                                                                                                    \
        using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;                                            \
                                                                                                               \
    protected:                                                                                                 \
        KIV_NFSE_LAYOUT                                                                                        \
        std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;                \
        __VA_ARGS__                                                                                            \
    };
