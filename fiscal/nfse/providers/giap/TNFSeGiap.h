// The Giap "notaFiscal" document (provider, service place, taker and service detail) and its reader, which
// reads an RPS and a returned note alike.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Giap : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;
    bool GerarXml() override;
};

class TNFSeR_Giap : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no) { return LerXmlNfse(no); }
};

using TNFSeW_Intertec = TNFSeW_Giap;
using TNFSeR_Intertec = TNFSeR_Giap;

} // namespace kiv::fiscal::nfse
