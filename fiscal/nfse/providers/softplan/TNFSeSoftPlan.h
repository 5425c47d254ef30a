// The SoftPlan RPS ("xmlProcessamentoNfpse", or "xmlProcessamentoNfpseSubstituta" for a note that replaces another)
// and its reader for the RPS and for the "xmlNfpse" the service returns.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_SoftPlan : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    XmlNode GerarXmlNfpse();
    XmlNode GerarXmlNfpseSubstituta();
    XmlNode GerarItensServico(bool substituta);
};

class TNFSeR_SoftPlan : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& ANode);
    bool LerXmlRps(const XmlNode& ANode);

protected:
    void LerItensServico(const XmlNode& ANode);
    void LerTomador(const XmlNode& ANode);
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
