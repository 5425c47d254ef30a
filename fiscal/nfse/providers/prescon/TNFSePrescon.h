// The Prescon note (a JSON array of one flat object) and its reader of the town's NFS-e XML ("NfeCabecario" or
// "NfeCabecalho" with the groups of the provider, the taker, the service and the totals).
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Prescon : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;
    bool GerarXml() override;
};

class TNFSeR_Prescon : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);

private:
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
