// The SigISSWeb RPS ("notafiscal", every element straight under the root, amounts with a comma) and its reader
// for the RPS and for the note the service returns (the same root, with its "numero_nf").
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_SigISSWeb : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    void GerarConstrucaoCivil(XmlNode& raiz);
    void GerarIntermediario(XmlNode& raiz);
    void GerarIBSCBS(XmlNode& raiz);
};

class TNFSeR_SigISSWeb : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    void LerConstrucaoCivil(const XmlNode& no);
    void LerIntermediario(const XmlNode& no);
    // The taker's document, kind and the elements both documents share from "ie_destinatario" to
    // "email_destinatario".
    void LerDestinatario(const XmlNode& no);
    void LerTributos(const XmlNode& no);
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
