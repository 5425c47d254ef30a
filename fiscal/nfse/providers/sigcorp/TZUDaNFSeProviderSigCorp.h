// SigCorp: ABRASF 2.03 and 2.04 on one service whose calls take the municipality's shape ("SubVersao" 1: header
// and message escaped in "<op>Request"; else the message alone in CDATA), and the DANFSe of a key by a GET,
// saved only when it is a PDF.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

#define KIV_NFSE_SIGCORP(Classe, ...)                                                                         \
    class Classe : public TZUDaNFSeProviderABRASFv2 {                                                          \
    public:                                                                                                    \
        using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;                                            \
                                                                                                               \
    protected:                                                                                                 \
        KIV_NFSE_LAYOUT                                                                                        \
        std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;                \
        void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;                       \
        void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;                                 \
        void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response) override;                            \
        __VA_ARGS__                                                                                            \
                                                                                                               \
    private:                                                                                                   \
        QString FPath;                                                                                         \
        QString FMethod = QStringLiteral("POST");                                                              \
    };

KIV_NFSE_SIGCORP(TZUDaNFSeProviderSigCorp203, void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;)
KIV_NFSE_SIGCORP(TZUDaNFSeProviderSigCorp204)

#undef KIV_NFSE_SIGCORP

} // namespace kiv::fiscal::nfse
