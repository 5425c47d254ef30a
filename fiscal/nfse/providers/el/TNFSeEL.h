// EL: its own RPS ("Rps" with an Id of number and series, the provider, the customer, the items and the
// values) and the NFS-e document the provider assembles from a returned note ("notasFiscais"/"Nfse").
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_EL : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    void Configuracao() override;

private:
    XmlNode GerarIdentificacao(const char* grupo, const TIdentificacao& id);
    XmlNode GerarEndereco(const TEndereco& e);
    XmlNode GerarContato(const TContato& c);
    XmlNode GerarServicos();
    XmlNode GerarValores();
};

class TNFSeR_EL : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& raiz);
    bool LerXmlRps(const XmlNode& raiz);

private:
    void LerComum(const XmlNode& no);
    void LerDadosPrestador(const XmlNode& no);
    void LerDadosTomador(const XmlNode& no);
    void LerIdentificacao(const XmlNode& no, TIdentificacao& id);
    void LerEndereco(const XmlNode& no, TEndereco& e);
    void LerServicos(const XmlNode& no);
    void LerValores(const XmlNode& no);
    [[nodiscard]] Decimal DecEL(const XmlNode& pai, const char* nome);
    [[nodiscard]] QString ComQuebras(QString s) const;
};

} // namespace kiv::fiscal::nfse
