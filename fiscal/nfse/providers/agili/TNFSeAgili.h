// The Agili RPS ("Rps" / "InfDeclaracaoPrestacaoServico"): the issuer identified by its digital key,
// the customer, the codes of the layout ("-2", "-4" ...), the values with the IBS/CBS base and one
// "DadosServico" per item; and its reader for the RPS and the returned "Nfse".
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Agili : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    void Configuracao() override;
    // The digits of a seven-digit CNAE as "99.9.9-9.99"; any other length unchanged.
    [[nodiscard]] static QString FormatarCnae(const QString& cnae);

protected:
    XmlNode GerarInfDeclaracaoPrestacaoServico();
    XmlNode GerarIdentificacaoPrestador();
    XmlNode GerarRps();
    XmlNode GerarDadosTomador();
    XmlNode GerarEnderecoTomador();
    XmlNode GerarPais();
    XmlNode GerarIntermediario();
    XmlNode GerarConstrucaoCivil();
    XmlNode GerarCodigo(const QString& grupo, const QString& codigo);
    XmlNode GerarMunicipioIncidencia();
    XmlNode GerarListaServico();

    QString FpAtividadeEconomica;
    int FpNrOcorrCodigoCnae = 1;
    int FpNrOcorrItemLei116 = 1;
};

class TNFSeR_Agili : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    // The INI form: the core's sections, the NFS-e form only for TipoXML "NFSE" (with the issuer's
    // "DadosPrestador" and the totals of the layout), and each item's partner professional.
    bool LerIni() override;

protected:
    void LerXmlNfse(const XmlNode& no);
    // The federal retentions, the ISS withheld and the note's total from the values read.
    void Totais();
    void LerDeclaracao(const XmlNode& no);
    void LerEndereco(const XmlNode& no, TEndereco& e);
    void LerListaServico(const XmlNode& no);
    [[nodiscard]] Decimal Dec(const XmlNode& pai, const char* nome, int casas = 2);

    QString FpCodCNAE;
    QString FpCodLCServ;
};

} // namespace kiv::fiscal::nfse
