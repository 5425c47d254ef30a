// The SigISS RPS ("GerarNota" holding the flat "DescricaoRps", amounts with a comma) of both generations, and its
// reader for the RPS, the note the service returns and the note's mirror ("EspelhoNfse").
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_SigISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

protected:
    // The "DescricaoRps" of the generation.
    virtual XmlNode GerarDescricaoRps();
    // AddNode with the alert identifier "#1", or "#2" for the elements the layout marks so.
    void Elemento(XmlNode& pai, TZUDaTipoCampo tipo, const char* tag, int min, int max, int ocorrencia,
                  const QVariant& valor, const QString& descricao = {}, bool marcado = false);
    // The elements both generations write alike, from "retencao_pis" to "retencao_csll", and after
    // "rps_substituido" the foreign-trade group.
    void GerarRetencoesFederais(XmlNode& pai);
    void GerarComercioExterior(XmlNode& pai);
    void GerarIdentificacaoRps(XmlNode& pai);
    [[nodiscard]] QString Discriminacao() const;
};

class TNFSeW_SigISS101 : public TNFSeW_SigISS {
public:
    using TNFSeW_SigISS::TNFSeW_SigISS;
};

class TNFSeW_SigISS103 : public TNFSeW_SigISS {
public:
    using TNFSeW_SigISS::TNFSeW_SigISS;

protected:
    XmlNode GerarDescricaoRps() override;
};

class TNFSeR_SigISS : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlRps(const XmlNode& no);
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlEspelho(const XmlNode& no);

protected:
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
    [[nodiscard]] Decimal Valor(const XmlNode& pai, const char* nome);
};

class TNFSeR_SigISS101 : public TNFSeR_SigISS {
public:
    using TNFSeR_SigISS::TNFSeR_SigISS;
};

class TNFSeR_SigISS103 : public TNFSeR_SigISS {
public:
    using TNFSeR_SigISS::TNFSeR_SigISS;
};

} // namespace kiv::fiscal::nfse
