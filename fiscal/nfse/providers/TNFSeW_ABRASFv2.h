// The ABRASF version 2 RPS writer: the record as Rps / InfDeclaracaoPrestacaoServico. The element
// order is in its tables; the rules both versions share are TNFSeW_ABRASF's. Municipal layouts call
// Configuracao first and then change rules, flags and names, or override single groups.
#pragma once

#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ABRASFv2 : public TNFSeW_ABRASF {
public:
    using TNFSeW_ABRASF::TNFSeW_ABRASF;

    void Configuracao() override;
    bool GerarXml() override;
    // The ISS requirement's code as a number; a code that is none raises.
    [[nodiscard]] int ExigibilidadeNumerica();

    int NrOcorrRazaoSocialPrest = -1;
    int NrOcorrInscEstTomador_1 = -1;
    int NrOcorrInscEstTomador_2 = -1;
    int NrOcorrOutrasInformacoes_2 = -1;
    int NrOcorrPercCargaTrib = -1;
    int NrOcorrValorCargaTrib = -1;
    int NrOcorrPercCargaTribMun = -1;
    int NrOcorrValorCargaTribMun = -1;
    int NrOcorrValorCargaTribEst = -1;
    int NrOcorrPercCargaTribEst = -1;
    int NrOcorrTipoNota = -1;
    int NrOcorrSiglaUF = -1;
    int NrOcorrEspDoc = -1;
    int NrOcorrSerieTal = -1;
    int NrOcorrFormaPag = -1;
    int NrOcorrNumParcelas = -1;
    int NrOcorrIrrfInd = -1;
    int NrOcorrBaseCalcCRS = -1;
    bool GerarTagServicos = true;
    int NrOcorrValTotTrib = -1;
    int NrOcorrCodTribMun_1 = 0;
    int NrOcorrCodTribMun_2 = -1;
    int NrOcorrIssRetido = 1;
    int NrOcorrOptanteSimplesNacional = 1;
    int NrOcorrIncentCultural = 1;
    bool GerarIDDeclaracao = true;
    int NrOcorrInscEstInter = 0;
    int NrOcorrCompetencia = 1;
    int NrOcorrEndereco = 0;
    int NrOcorrTipoLogradouro = -1;
    int NrOcorrLogradouro = -1;
    int NrOcorrUFTomador = 0;
    int NrOcorrCepTomador = 0;
    int NrOcorrCepTomador_2 = -1;
    int NrOcorrCodigoCNAE = 0;
    int NrOcorrDiscriminacao_1 = 1;
    int NrOcorrDiscriminacao_2 = -1;
    int NrOcorrExigibilidadeISS = 1;
    int NrOcorrNumProcesso = 0;
    int NrOcorrProducao = -1;
    int NrOcorrAtualizaTomador = -1;
    int NrOcorrTomadorExterior = -1;
    int NrOcorrCodigoMunic_1 = 1;
    int NrOcorrCodigoMunic_2 = -1;
    int NrOcorrCodigoMunicInterm = -1;
    bool GerarTagNifTomador = false;
    bool GerarTagEnderecoExterior = false; // the property GerarEnderecoExterior (the name is the method's)
    int NrOcorrID = -1;
    int NrOcorrToken = -1;
    int NrOcorrValorCpp = -1;
    int NrOcorrCodigoPaisServico = 0;
    int NrOcorrSenha = -1;
    int NrOcorrFraseSecreta = -1;
    QString TagTomador = QStringLiteral("Tomador");
    QString TagIntermediario = QStringLiteral("Intermediario");
    int NrOcorrAliquotaPis = -1;
    int NrOcorrRetidoPis = -1;
    int NrOcorrAliquotaCofins = -1;
    int NrOcorrRetidoCofins = -1;
    int NrOcorrAliquotaInss = -1;
    int NrOcorrRetidoInss = -1;
    int NrOcorrAliquotaIr = -1;
    int NrOcorrRetidoIr = -1;
    int NrOcorrAliquotaCsll = -1;
    int NrOcorrAliquotaCpp = -1;
    int NrOcorrRetidoCsll = -1;
    int NrOcorrRetidoCpp = -1;
    int NrOcorrValorTTS = -1;
    int NrOcorrQuantDiarias = -1;
    int NrOcorrCodigoNBS = 0;
    bool GerarTagRps = true;
    int NrOcorrDataPagamento = -1;
    int NrOcorrInfAdicional = -1;
    int NrOcorrCidadeNome = -1;

    // The groups, in the order the declaration calls them; each returns a null node when not written.
    virtual QString ObterNameSpaceDeclaracao() { return {}; }
    virtual XmlNode GerarInfDeclaracaoPrestacaoServico();
    // The declaration with the DPS's IBS/CBS group at its end, when the record has one.
    XmlNode DeclaracaoComIBSCBS();
    virtual XmlNode GerarRps();
    // (the slots of TNFSeW_ABRASF, in this layout's form)
    XmlNode GerarConstrucaoCivil() override;
    XmlNode GerarEnderecoTomador() override;
    XmlNode GerarIdentificacaoTomador() override;
    XmlNode GerarTomador() override;
    XmlNode GerarPrestador() override;
    XmlNode GerarValores() override;
    XmlNode GerarServico() override;
    virtual XmlNode GerarIntermediario();
    virtual XmlNode GerarIdentificacaoIntermediario();
    virtual XmlNode GerarListaServicos() { return {}; }
    virtual QList<XmlNode> GerarServicos() { return {}; }
    virtual QList<XmlNode> GerarValoresServicos() { return {}; }
    virtual XmlNode GerarValoresServico() { return {}; }
    virtual XmlNode GerarListaItensServico() { return {}; }
    virtual XmlNode GerarEnderecoExterior();
    virtual XmlNode GerarQuartos() { return {}; }
    virtual QList<XmlNode> GerarQuarto() { return {}; }
    virtual XmlNode GerarCodigoPaisServico();
    virtual XmlNode GerarCodigoPaisTomador();
    virtual XmlNode GerarCodigoPaisTomadorExterior();

    KIV_NFSE_ABRASF_SECOES_INI
};

} // namespace kiv::fiscal::nfse
