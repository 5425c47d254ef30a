// Thema: ABRASF version 1 whose synchronous, unit and test sends build a signed batch of their own, the
// calls in lower-case operations carrying the message as text in "xml" (the batch in a second operation
// for up to three notes), the building-site group spelt "ContrucaoCivil", its own descriptions of the
// nature of operation and the cancellation time read from "DataHoraCancelamento".
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderThema : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void LerRetornoCancelamento(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
