// Sudoeste: ABRASF 2.02 and 3.02 as "def:" operations carrying header and message escaped, no
// SOAPAction, nothing signed; its messages read from Erro elements as well as from MensagemRetorno.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSudoeste202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
};

class TZUDaNFSeProviderSudoeste302 : public TZUDaNFSeProviderSudoeste202 {
public:
    using TZUDaNFSeProviderSudoeste202::TZUDaNFSeProviderSudoeste202;

protected:
    KIV_NFSE_LAYOUT
};

} // namespace kiv::fiscal::nfse
