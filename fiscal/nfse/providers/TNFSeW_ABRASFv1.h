// The ABRASF version 1 RPS writer: the record as Rps / InfRps. The element order is in its tables; the
// NrOcorr fields decide per element whether it is never written (-1), written when it has a value (0)
// or always written (1). Municipal layouts call Configuracao first and then change what they need.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"

#include <QDateTime>

#include <functional>

namespace kiv::fiscal::nfse {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    using TNFSeWClass::GerarDestinatario;
    using TNFSeWClass::GerarImovel;

    void Configuracao() override;
    bool GerarXml() override;

    QString FpSecao;
    int NrOcorrComplTomador = 0;
    int NrOcorrOutrasRet = 0;
    int NrOcorrAliquota = 0;
    int NrOcorrBaseCalc = 0;
    int NrOcorrDescIncond = 0;
    int NrOcorrDescCond = 0;
    int NrOcorrFoneTomador = 0;
    int NrOcorrEmailTomador = 0;
    int NrOcorrValLiq = 0;
    int NrOcorrOptanteSN = 1;
    int NrOcorrIncentCult = 1;
    int NrOcorrCodigoCnae = 0;
    int NrOcorrCodTribMun = 0;
    int NrOcorrValorISSRetido_1 = 0;
    int NrOcorrValorISSRetido_2 = -1;
    int NrOcorrValorTotalRecebido = -1;
    int NrOcorrInformacoesComplemetares = -1;
    int NrOcorrInscEstTomador = -1;
    int NrOcorrOutrasInformacoes = -1;
    int NrOcorrNaturezaOperacao = 1;
    int NrOcorrRegimeEspecialTributacao = 0;
    int NrOcorrValorDeducoes = 0;
    int NrOcorrRazaoSocialInterm = 0;
    int NrOcorrRespRetencao = -1;
    int NrOcorrMunIncid = 0;
    int NrOcorrIdCidade = -1;
    int NrOcorrCodigoPaisTomador = 0;
    int NrOcorrStatus = 1;
    int NrOcorrValorPis = 0;
    int NrOcorrValorInss = 0;
    int NrOcorrValorIr = 0;
    int NrOcorrValorCsll = 0;
    int NrOcorrValorIss = 0;
    int NrOcorrValorCofins = 0;
    int NrOcorrInscMunTomador = 0;
    bool GerarTagTomadorMesmoVazia = false;
    bool GerarAtividadeEventoAposConstrucaoCivil = false;
    bool GerarAtividadeEventoAposIncentivoFiscal = false;

    virtual XmlNode GerarInfRps();
    virtual XmlNode GerarIdentificacaoRPS();
    virtual XmlNode GerarRPSSubstituido();
    virtual XmlNode GerarServico();
    virtual XmlNode GerarValores();
    virtual QList<XmlNode> GerarItensServico() { return {}; }
    virtual XmlNode GerarPrestador();
    virtual XmlNode GerarTomador();
    virtual XmlNode GerarIdentificacaoTomador();
    virtual XmlNode GerarEnderecoTomador();
    virtual XmlNode GerarContatoTomador();
    virtual XmlNode GerarIntermediarioServico();
    virtual XmlNode GerarConstrucaoCivil();
    virtual XmlNode GerarAtividadeEvento() { return {}; }
    virtual XmlNode GerarEnderecoEvento() { return {}; }
    virtual XmlNode GerarEnderecoExteriorEvento() { return {}; }
    virtual XmlNode GerarCondicaoPagamento() { return {}; }
    virtual QList<XmlNode> GerarParcelas() { return {}; }
    virtual XmlNode GerarDestinatario() { return {}; }
    virtual XmlNode GerarImovel() { return {}; }
    virtual XmlNode GerarComercioExterior() { return {}; }
    virtual XmlNode GerarCodigoMunicipioServico();
    virtual QList<XmlNode> GerarCodigoMunicipioUF();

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
    virtual void GerarINIDetalheItem(platform::IniFile&, int) {}
    virtual void GerarINIFimItem(platform::IniFile&, int) {}
    virtual void GerarINIValores(platform::IniFile& Ini);
    virtual void GerarINIOrgaoGerador(platform::IniFile& Ini);

    // A text with the options' line-break marker replaced by the layout's.
    [[nodiscard]] QString TextoMarcado(const QString& s) const;
};

} // namespace kiv::fiscal::nfse
