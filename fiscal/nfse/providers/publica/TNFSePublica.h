// Publica's RPS and NFS-e: the ABRASF version 1 layout with the recipient, property, payment-condition and
// foreign-trade groups, a building-site group of its own, more service and value elements and the customer's town
// name; the reader takes the instalments and the building site back.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Publica : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override;
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarEnderecoTomador() override;
    XmlNode GerarConstrucaoCivil() override;
    XmlNode GerarCondicaoPagamento() override;
    QList<XmlNode> GerarParcelas() override;
    XmlNode GerarDestinatario() override;
    XmlNode GerarImovel() override;
    XmlNode GerarComExt();
    XmlNode GerarTributosFederais();
    XmlNode GerarPisCofins();
    XmlNode GerarTribMun();

private:
    // The address group of the recipient or of the property.
    XmlNode GerarEndereco(const QString& cep, const TendExt& ext, const QString& xLgr, const QString& nro,
                          const QString& xBairro, const QString& xCpl, const QString& uf, const QString& municipio,
                          int codigoMunicipio);
};

class TNFSeR_Publica : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
    bool LerXmlRps(const XmlNode& raiz) override;
    void LerInfNfse(const XmlNode& no) override;
    void LerConstrucaoCivil(const XmlNode& no) override;
    void LerCondicaoPagamento(const XmlNode& no);
    // The instalments of the note's INI form ("Parcelas01", ...).
    void LerINIExtra15(const platform::IniFile& Ini) override;
};

} // namespace kiv::fiscal::nfse
