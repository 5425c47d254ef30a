// ISSIntel: ABRASF version 1 on the ABRASF "/nfse.xsd" namespace, the batch and the cancellation signed,
// the messages as markup inside "urn:" operation elements whose namespace and SOAPAction stem the
// municipality gives; return messages also with lower-case names, and an HTML error page read as the
// town's message. The RPS adds the national service and NBS codes and the PIS/COFINS data.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSIntel : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
};

} // namespace kiv::fiscal::nfse
