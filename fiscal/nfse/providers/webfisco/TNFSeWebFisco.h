// The WebFisco RPS ("EnvNfe", one short field per element typed xsd:string) in its two generations, and its
// reader for the RPS and for the NFS-e the queries return.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_WebFisco : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    // The root "EnvNfe" (declaring the xsi and xsd prefixes its fields use) set as the document's.
    XmlNode IniciarEnvNfe();
    // A field always written: with a value, typed xsd:string; without one, bare.
    void Campo(XmlNode& raiz, TZUDaTipoCampo tipo, const char* tag, int min, int max, const QVariant& valor);
    // The values both generations derive first.
    struct Derivados {
        bool simples = false;
        QString localidade; // "NAOINFORMADO", "BR" or "EXTERIOR"
        QString nif;        // "", "0" or "1"
        QString pais;       // the taker's two-letter country, or empty
    };
    [[nodiscard]] Derivados Derivar() const;
    void Acesso(XmlNode& raiz);
    [[nodiscard]] QString DocumentoTomador(const Derivados& d) const;
    [[nodiscard]] QString MotivoNif(const Derivados& d) const;
};

class TNFSeW_WebFisco101 : public TNFSeW_WebFisco {
public:
    using TNFSeW_WebFisco::TNFSeW_WebFisco;

    bool GerarXml() override;
};

class TNFSeR_WebFisco : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);
};

class TNFSeR_WebFisco101 : public TNFSeR_WebFisco {
public:
    using TNFSeR_WebFisco::TNFSeR_WebFisco;
};

} // namespace kiv::fiscal::nfse
