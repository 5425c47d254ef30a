// The ISSSaoPaulo RPS ("RPS", versions 1 and 2 with the IBS/CBS group) and its reader of the RPS and of the
// "NFe" the service returns in its query replies.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ISSSaoPaulo : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;
    bool GerarXml() override;

    XmlNode GerarIBSCBSDPS(const TIBSCBSDPS& IBSCBS) override;
    XmlNode GerarDestinatario(const TDadosdaPessoa& dest) override;
    XmlNode GerarImovel(const TDadosimovel& imovel) override;
    QList<XmlNode> GerarDocumentos() override;

private:
    int FNrOcorr = 0;
    [[nodiscard]] bool Versao2() const;
    XmlNode GerarChaveRPS();
    XmlNode GerarCPFCNPJTomador();
    XmlNode GerarEnderecoTomador();
    XmlNode GerarCPFCNPJIntermediario();
};

class TNFSeR_ISSSaoPaulo : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);
    void LerDestinatario(const XmlNode& Node, TDadosdaPessoa& dest) override;

private:
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
    void LerChaveNFe(const XmlNode& no);
    void LerChaveRPS(const XmlNode& no);
    void LerCPFCNPJTomador(const XmlNode& no);
    void LerEnderecoPessoa(const XmlNode& no, const char* nome, TEndereco& e);
    void LerRetornoComplementarIBSCBS(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
