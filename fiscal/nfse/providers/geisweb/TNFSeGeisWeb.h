// The GeisWeb RPS ("Rps", dates as DD/MM/YYYY, the reform's data in version 1.01) and its reader for the RPS
// and for the "Nfse" the service returns.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_GeisWeb : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    XmlNode GerarServico();
    XmlNode GerarTomador();
    XmlNode GerarIBSCBS();
};

class TNFSeR_GeisWeb : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    void LerGrupos(const XmlNode& no);
    [[nodiscard]] QDateTime DataBr(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
