// Infisc on the national API: the national layout and calls, its DANFSe under "/nfse/pdf/", and the rate of an
// optant of the Simples Nacional without ISS withholding written even when zero.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderInfiscAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
