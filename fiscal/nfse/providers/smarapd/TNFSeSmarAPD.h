// SmarAPD 1.00: its RPS, the document "nfd"; the reader takes it back, or an issued note of the service
// ("tbnfd" / "nfdok" / "NewDataSet" / "NOTA_FISCAL").
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_SmarAPD : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    static constexpr int kMaximo = 10;

private:
    XmlNode GerarFaturas();
    XmlNode GerarServicos();
    [[nodiscard]] QString ImpostoRetido() const;
};

class TNFSeR_SmarAPD : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;

private:
    void LerXmlRps(const XmlNode& raiz);
    void LerXmlNfse(const XmlNode& raiz);
    void LerFaturas(const XmlNode& raiz);
    void LerServicos(const XmlNode& raiz);
    void LerItensNfse(const XmlNode& nota);
    [[nodiscard]] QString ComQuebras(QString s) const;
    [[nodiscard]] Decimal Valor(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
