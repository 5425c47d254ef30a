// PRODAUB: ABRASF 2.04 over the standard call, with identifiers of its own for the declaration, its
// signature and the cancellation request.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderPRODAUB204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GetIdSignatureValue(const QString& xml, const QString& docElement, const QString& IdAttr) override;
    QString GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic, const QString& ANumeroNFSe) override;
};

} // namespace kiv::fiscal::nfse
