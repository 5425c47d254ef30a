// The ISSLencois "Nota" of an RPS (with its "PASNF") and its reader for it and for the "Nota" of the NFS-e the
// service returns.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ISSLencois : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
};

class TNFSeR_ISSLencois : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    [[nodiscard]] Decimal Dec6(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
