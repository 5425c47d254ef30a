// Publica: ABRASF version 1 with a unit call whose "GerarNfseEnvio" holds the RPS themselves, every request
// signed (Id attributes "id"), the message alone in a CDATA section of "XML" in "ns2:" operations, NFS-e
// numbers of 15 digits (the cancellation's with the emission year in front) and its own reading of the query
// by RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderPublica : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic, const QString& ANumeroNFSe) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
