// The Simple RPS ("Nota": the RPS, its customer, its service items and up to ten observation slices, amounts with a
// point) and its reader of the "Nota" the service returns.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Simple : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    // The longest observation the ten slices hold.
    static constexpr int kMaxObservacao = 1000;

protected:
    XmlNode GerarTomador();
    XmlNode GerarItens();
    QList<XmlNode> GerarListaItens();
};

class TNFSeR_Simple : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& ANode);
    bool LerXmlRps(const XmlNode&) { return true; }

protected:
    void LerTomador(const XmlNode& ANode);
    void LerItens(const XmlNode& ANode);
    void LerListaItens(const XmlNode& ANode);
    [[nodiscard]] QString SemMarcas(QString s) const;
};

} // namespace kiv::fiscal::nfse
