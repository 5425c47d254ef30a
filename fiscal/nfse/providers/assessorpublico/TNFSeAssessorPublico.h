// AssessorPublico: its RPS, a flat "NOTA" of upper-case elements; the reader takes it back, or a note the
// service returns (also a "NOTA", told apart by the provider's data it carries).
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_AssessorPublico : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    static constexpr int kMaxServicos = 10;

private:
    XmlNode GerarServicos();
};

class TNFSeR_AssessorPublico : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;

private:
    void LerXmlRps(const XmlNode& raiz);
    void LerXmlNfse(const XmlNode& raiz);
    void LerNfseCancelamento(const XmlNode& nota);
    [[nodiscard]] QString ComQuebras(QString s) const;
};

} // namespace kiv::fiscal::nfse
