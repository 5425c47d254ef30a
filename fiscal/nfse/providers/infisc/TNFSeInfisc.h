// Infisc's own layout, versions 1.00 and 1.01: the RPS "NFS-e" holding "infNFSe" (also the layout of the note
// the service returns), written by one writer for both versions and read back by one reader.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

// Writes a note as XML through GerarXml, with one Gerar method for each group of the layout. Both
// layout versions share these methods, so a difference between them is a branch on v101(), not a
// second writer. Infisc101 changes only Configuracao, while the reader splits LerXml into one Ler
// method per group.
class TNFSeW_Infisc : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    void Configuracao() override;

protected:
    // Starts at ve100 and is protected, so a subclass can change it; v101() compares against this
    // field on each call.
    TVersaoNFSe FPVersao = TVersaoNFSe::ve100;

private:
    [[nodiscard]] bool v101() const { return FPVersao == TVersaoNFSe::ve101; }
    XmlNode GerarInfNFSe();
    XmlNode GerarIdentificacao();
    XmlNode GerarPrestador();
    XmlNode GerarEnderecoPrestador();
    XmlNode GerarTomador();
    XmlNode GerarEnderecoTomador();
    XmlNode GerarDadosObra();
    XmlNode GerarTransportadora();
    QList<XmlNode> GerarListaDetalhes();
    XmlNode GerarServico(const TItemServicoCollectionItem& item);
    XmlNode GerarISSST(const TItemServicoCollectionItem& item);
    XmlNode GerarDespesas();
    XmlNode GerarTotal();
    XmlNode GerarRetencoes();
    XmlNode GerarISS();
    XmlNode GerarCobranca();
    XmlNode GerarFaturas();
    XmlNode GerarObservacoes();

    // Held on the object, so these outlast any single Gerar call; each writer has its own pair.
    Decimal FPdTotBCISS;
    Decimal FPdTotISS;
};

// Adds no Gerar method of its own: whatever is specific to 1.01 has to go through v101() in the
// base class.
class TNFSeW_Infisc101 : public TNFSeW_Infisc {
public:
    using TNFSeW_Infisc::TNFSeW_Infisc;
    void Configuracao() override;
};

class TNFSeR_Infisc : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    bool LerXml() override;

private:
    void LerXmlNfse(const XmlNode& raiz);
    void LerIdentificacao(const XmlNode& g);
    void LerPrestador(const XmlNode& g);
    void LerEnderecoInfisc(const XmlNode& e, TEndereco& end);
    void LerTomador(const XmlNode& g);
    void LerDadosObra(const XmlNode& g);
    void LerDetalhes(const XmlNode& g);
    void LerTotal(const XmlNode& g);
    void LerDespesas(const XmlNode& g);
    void LerTransportadora(const XmlNode& g);
    void LerFaturas(const XmlNode& g);
    void LerInformacoesAdicionais(const XmlNode& g);
};

} // namespace kiv::fiscal::nfse
