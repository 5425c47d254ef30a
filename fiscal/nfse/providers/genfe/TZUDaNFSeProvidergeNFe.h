// geNFe: ABRASF version 1 with every message but the NFS-e query signed (Id attributes "id"), sent
// escaped inside "inputXML" in operation elements of the "urn:NFSE" namespace, without the client
// certificate on the connection.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProvidergeNFe : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
