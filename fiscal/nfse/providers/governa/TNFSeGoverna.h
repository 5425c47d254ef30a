// The Governa RPS ("tcRps"/"tcInfRps", amounts with a comma) and its reader for the RPS and for the "Nfse" of
// the service.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Governa : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
};

class TNFSeR_Governa : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
