// iiBrasil: ABRASF 2.04 over the standard call, one NFS-e per RPS; nothing signed, four requests
// closed by an integrity digest with the access key; hotel rooms and the IBS/CBS values in the RPS;
// the NFS-e of its replies in a flat group with the public link in Base64.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProvideriiBrasil204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;

private:
    // The messages and the InformacoesNfse group of a reply into the response and the note of its RPS.
    void LerInformacoesNfse(TNFSeWebserviceResponse& Response, QString& codigoVerificacao, TNotaFiscal* nota);
};

} // namespace kiv::fiscal::nfse
