// FISSLex: ABRASF version 1 whose service wraps each call in its own "Execute" and "envio" elements:
// the batch and the cancellation travel escaped, the queries as their bare content, and the replies of
// the queries come whole, their NFS-e one level deeper.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderFISSLex : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
