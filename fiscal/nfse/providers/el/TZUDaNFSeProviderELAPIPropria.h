// EL on the national API: the national layout and calls with the access key as the "token" of each address
// (the service takes it only there; every log, saved file, event and error shows it masked), and its own
// event document ("evento" around the request, signed on "infEvento").
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderELAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void AssinarEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
