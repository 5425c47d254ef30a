// eGoverneISS: its RPS in the service's data-contract layout ("eis:NotaFiscal", fields "eis1:", the
// customer's "eis2:"), its prefixes declared on the root so that it stands as a document of its own.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

namespace egoverneiss {
// The data-contract namespaces of the prefixes eis, eis1 and eis2, and the service's (tem).
inline constexpr const char* kEis = "http://schemas.datacontract.org/2004/07/Eissnfe.Negocio.WebServices.Mensagem";
inline constexpr const char* kEis1 = "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Prestador";
inline constexpr const char* kEis2 = "http://schemas.datacontract.org/2004/07/Eissnfe.Dominio.DataTransferObject.Contribuinte";
inline constexpr const char* kTem = "http://tempuri.org/";
} // namespace egoverneiss

class TNFSeW_eGoverneISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;

private:
    XmlNode GerarTomador();
};

class TNFSeR_eGoverneISS : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;

private:
    void LerXmlRps(const XmlNode& raiz);
};

} // namespace kiv::fiscal::nfse
