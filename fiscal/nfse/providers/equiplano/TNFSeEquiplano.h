// The Equiplano RPS ("rps", its elements with type prefixes: nr, ds, vl, dt ...) and its reader for the
// RPS and for the NFS-e the provider rebuilds from the service's replies ("compNfse").
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Equiplano : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    // Item and sub-item of a service code (01.05 → 1 and 5; 14.01 → 14 and 1); false for a code with fewer
    // than three digits, which has no sub-item.
    static bool ItemESubItem(const QString& codigo, int& item, int& subItem);
};

class TNFSeR_Equiplano : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    void LerPessoa(const XmlNode& no, TIdentificacao& id, TEndereco& e);
    void LerServicos(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
