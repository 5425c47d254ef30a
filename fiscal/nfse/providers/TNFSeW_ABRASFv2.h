// The ABRASF version 2 RPS writer: the record as Rps / InfDeclaracaoPrestacaoServico. The element
// order is in its tables; the NrOcorr fields decide per element whether it is never written (-1),
// written when it has a value (0) or always written (1). Municipal layouts call Configuracao first
// and then change rules, flags and names, or override single groups.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"

#include <QDateTime>

#include <functional>

namespace kiv::fiscal::nfse {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;
    bool GerarXml() override;

    QString FpSecao;
    int NrOcorrComplTomador = 0;
    int NrOcorrFoneTomador = 0;
    int NrOcorrEmailTomador = 0;
    int NrOcorrRazaoSocialPrest = -1;
    int NrOcorrRazaoSocialInterm = 0;
    int NrOcorrOutrasRet = 0;
    int NrOcorrAliquota = 0;
    int NrOcorrDescIncond = 0;
    int NrOcorrDescCond = 0;
    int NrOcorrValorDeducoes = 0;
    int NrOcorrValorTotalRecebido = -1;
    int NrOcorrInscEstTomador_1 = -1;
    int NrOcorrInscEstTomador_2 = -1;
    int NrOcorrOutrasInformacoes = -1;
    int NrOcorrOutrasInformacoes_2 = -1;
    int NrOcorrNaturezaOperacao = -1;
    int NrOcorrIdCidade = -1;
    int NrOcorrRespRetencao = 0;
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
    int NrOcorrInformacoesComplemetares = -1;
    int NrOcorrRegimeEspecialTributacao = 0;
    int NrOcorrMunIncid = 0;
    bool GerarTagServicos = true;
    int NrOcorrValTotTrib = -1;
    int NrOcorrCodTribMun_1 = 0;
    int NrOcorrCodTribMun_2 = -1;
    int NrOcorrValorIss = 0;
    int NrOcorrIssRetido = 1;
    int NrOcorrOptanteSimplesNacional = 1;
    int NrOcorrIncentCultural = 1;
    bool GerarIDDeclaracao = true;
    int NrOcorrInscEstInter = 0;
    int NrOcorrCompetencia = 1;
    int NrOcorrEndereco = 0;
    int NrOcorrTipoLogradouro = -1;
    int NrOcorrLogradouro = -1;
    int NrOcorrSerieRPS = 1;
    int NrOcorrDDD = -1;
    int NrOcorrTipoTelefone = -1;
    int NrOcorrTipoRPS = 1;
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
    int NrOcorrValorCsll = 0;
    int NrOcorrValorCpp = -1;
    int NrOcorrValorPis = 0;
    int NrOcorrValorCofins = 0;
    int NrOcorrValorInss = 0;
    int NrOcorrValorIr = 0;
    int NrOcorrCodigoPaisServico = 0;
    int NrOcorrCodigoPaisTomador = 0;
    int NrOcorrInscMunTomador = 0;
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
    bool GerarAtividadeEventoAposConstrucaoCivil = false;
    bool GerarAtividadeEventoAposIncentivoFiscal = false;

    // The groups, in the order the declaration calls them; each returns a null node when not written.
    virtual QString ObterNameSpaceDeclaracao() { return {}; }
    virtual XmlNode GerarInfDeclaracaoPrestacaoServico();
    virtual XmlNode GerarRps();
    virtual XmlNode GerarIdentificacaoRPS();
    virtual XmlNode GerarRPSSubstituido();
    virtual XmlNode GerarServico();
    virtual XmlNode GerarValores();
    virtual XmlNode GerarPrestador();
    virtual XmlNode GerarTomador();
    virtual XmlNode GerarIdentificacaoTomador();
    virtual XmlNode GerarEnderecoTomador();
    virtual XmlNode GerarContatoTomador();
    virtual XmlNode GerarIntermediario();
    virtual XmlNode GerarIdentificacaoIntermediario();
    virtual XmlNode GerarConstrucaoCivil();
    virtual XmlNode GerarAtividadeEvento() { return {}; }
    virtual XmlNode GerarEnderecoEvento() { return {}; }
    virtual XmlNode GerarEnderecoExteriorEvento() { return {}; }
    virtual XmlNode GerarStatus();
    virtual XmlNode GerarTipoRps();
    virtual XmlNode GerarListaServicos() { return {}; }
    virtual QList<XmlNode> GerarServicos() { return {}; }
    virtual QList<XmlNode> GerarValoresServicos() { return {}; }
    virtual XmlNode GerarValoresServico() { return {}; }
    virtual XmlNode GerarListaItensServico() { return {}; }
    virtual QList<XmlNode> GerarItensServico() { return {}; }
    virtual XmlNode GerarEnderecoExterior();
    virtual XmlNode GerarQuartos() { return {}; }
    virtual QList<XmlNode> GerarQuarto() { return {}; }
    virtual XmlNode GerarCodigoPaisServico();
    virtual XmlNode GerarCodigoPaisTomador();
    virtual XmlNode GerarCodigoPaisTomadorExterior();

    // The INI sections of the layout, one writer each; municipal layouts replace single sections.
    // Zero emission and competence dates take the moment of writing.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };
    virtual void GerarINIIdentificacaoNFSe(platform::IniFile& Ini);
    virtual void GerarINIIdentificacaoRps(platform::IniFile& Ini);
    virtual void GerarINIRpsSubstituido(platform::IniFile& Ini);
    virtual void GerarININFSeCancelamento(platform::IniFile& Ini);
    virtual void GerarINIDadosPrestador(platform::IniFile& Ini);
    virtual void GerarINIDadosTomador(platform::IniFile& Ini);
    virtual void GerarINIDadosIntermediario(platform::IniFile& Ini);
    virtual void GerarINIConstrucaoCivil(platform::IniFile& Ini);
    virtual void GerarINIDadosServico(platform::IniFile& Ini);
    virtual void GerarINIListaServico(platform::IniFile& Ini);
    virtual void GerarINIDetalheItem(platform::IniFile&, const TItemServicoCollectionItem&, int) {}
    virtual void GerarINIFimItem(platform::IniFile&, int) {}
    virtual void GerarINIValores(platform::IniFile& Ini);
    virtual void GerarINIOrgaoGerador(platform::IniFile& Ini);

    // A text with the options' line-break marker replaced by the layout's.
    [[nodiscard]] QString TextoMarcado(const QString& s) const;
};

} // namespace kiv::fiscal::nfse
