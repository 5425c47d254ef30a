// Siat: the ISSDSF layout and services sent asynchronously through four "lot:" operations, the message
// escaped as text in "mensagemXml".
#pragma once

#include "fiscal/nfse/providers/issdsf/TZUDaNFSeProviderISSDSF.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSiat : public TZUDaNFSeProviderISSDSF {
public:
    using TZUDaNFSeProviderISSDSF::TZUDaNFSeProviderISSDSF;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

} // namespace kiv::fiscal::nfse
