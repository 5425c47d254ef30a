// AEG: ABRASF 2.02 to an RPC-style SOAP service: the message alone (no header), rebuilt after validation
// with a "MetodoInfo" block holding the issuer's keys and the method's version; errors come back as
// "Resultado" elements.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderAEG202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
};

} // namespace kiv::fiscal::nfse
