// ISSFortaleza: ABRASF version 1 on the version-3 schemas of the Ginfes family (messages under "ns3", types
// under "ns4", a fixed version-3 header), every message signed, the calls in versioned operation elements
// carrying header and message escaped, and a cancellation of its own by the NFS-e number alone. Its RPS
// carries the NBS code, the building site's address, an event, the export group and the IBS/CBS group.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSFortaleza : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The root of the Ginfes family's schema namespaces, which the paths of the messages follow.
    static constexpr const char* kRaizGinfes = "http://www.ginfes.com.br";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
