// ISSRio: ABRASF version 1 whose service takes the message escaped in "inputXML" and adds a unit call
// ("GerarNfse", one RPS) in the Rio schema's namespace, each RPS's content left in the ABRASF one; the
// cancellation signed.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSRio : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    platform::xml::XmlNode ListaUnitaria(const platform::xml::XmlNode& raiz) const override;
};

} // namespace kiv::fiscal::nfse
