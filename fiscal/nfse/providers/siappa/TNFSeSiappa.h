// The Siappa RPS record ("Sdt_ws_001_in_gera_nfse_token", the issuer's credentials beside the note) and its
// reader of the town's NFS-e ("NFS_E_XML") and of the query's record.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Siappa : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
};

class TNFSeR_Siappa : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode&) { return false; }

private:
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
    void LerDadosTomador(const XmlNode& no);
    void LerRegistroConsulta(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
