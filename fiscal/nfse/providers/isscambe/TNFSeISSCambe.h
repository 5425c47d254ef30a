// The ISSCambe RPS ("declaracaoPrestacaoServico") and its reader of the NFS-e mirror the service returns.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ISSCambe : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;
    bool GerarXml() override;
};

class TNFSeR_ISSCambe : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode&) { return true; }

protected:
    void LerPessoa(const XmlNode& no, const char* prefixo, TIdentificacao& id, TEndereco& e);
};

} // namespace kiv::fiscal::nfse
