// The NFSeBrasil RPS and NFS-e: the ABRASF version 1 RPS without namespace, its Id the RPS number, its own
// "Servico" (with "Observacoes"), a "Tomador" with e-mail and phone in it and an address without country;
// the returned NFS-e with dates day first, decimals with a decimal comma and its own value names.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

namespace kiv::fiscal::nfse {

class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    bool GerarXml() override;
    void Configuracao() override;
    void DefinirIDRps() override;
    XmlNode GerarServico() override;
    XmlNode GerarTomador() override;
    XmlNode GerarEnderecoTomador() override;
};

class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& raiz) override;
    void LerInfNfse(const XmlNode& no) override;
    void LerServico(const XmlNode& no) override;
    void LerValores(const XmlNode& no) override;
    void LerPrestadorServico(const XmlNode& no) override;
    void LerIdentificacaoPrestador(const XmlNode& no) override;
    void LerIdentificacaoTomador(const XmlNode& no) override;
    void LerContatoTomadorDireto(const XmlNode& no);

private:
    // A value of the returned NFS-e ("1.234,56"; "R$" and blanks dropped); an RPS, which its writer writes
    // with a decimal point, is read as such. Empty or unreadable: zero.
    [[nodiscard]] Decimal Valor(const XmlNode& pai, const char* nome, const char* outro = nullptr);
    // A date written day first; one written year first is read as such.
    [[nodiscard]] QDateTime DataDia(const XmlNode& pai, const char* nome);
};

} // namespace kiv::fiscal::nfse
