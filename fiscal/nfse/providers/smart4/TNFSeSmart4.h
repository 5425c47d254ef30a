// The Smart4 RPS ("NOTA" with upper-case names: the RPS, its customer, its taxes and its services) and its reader
// of the "NOTA" the service returns and of its own RPS. Dates are day/month/year with "/", whatever the locale.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/TNFSeRNota.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Smart4 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    XmlNode GerarTomador();
    XmlNode GerarImpostos();
    XmlNode GerarServicos();
    QList<XmlNode> GerarListaServicos();
};

class TNFSeR_Smart4 : public TNFSeRNota {
public:
    using TNFSeRNota::TNFSeRNota;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& ANode);
    bool LerXmlRps(const XmlNode& ANode);

protected:
    void LerCancelamento(const XmlNode& ANode);
};

} // namespace kiv::fiscal::nfse
