// What the ABRASF RPS writers of both versions share: the occurrence rules of the elements alike in
// both, the root element, the line-break marker of texts and the INI sections. The version 1 and 2
// writers hold their element tables and the rules only they have. The NrOcorr fields decide per element
// whether it is never written (-1), written when it has a value (0) or always written (1).
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"

#include <QDateTime>

#include <functional>

namespace kiv::fiscal::nfse {

class TNFSeW_ABRASF : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    void Configuracao() override;

    QString FpSecao;
    int NrOcorrComplTomador = 0;
    int NrOcorrFoneTomador = 0;
    int NrOcorrEmailTomador = 0;
    int NrOcorrRazaoSocialInterm = 0;
    int NrOcorrOutrasRet = 0;
    int NrOcorrAliquota = 0;
    int NrOcorrDescIncond = 0;
    int NrOcorrDescCond = 0;
    int NrOcorrValorDeducoes = 0;
    int NrOcorrValorTotalRecebido = -1;
    int NrOcorrOutrasInformacoes = -1;
    int NrOcorrInformacoesComplemetares = -1;
    int NrOcorrNaturezaOperacao = -1;
    int NrOcorrIdCidade = -1;
    int NrOcorrRespRetencao = 0;
    int NrOcorrRegimeEspecialTributacao = 0;
    int NrOcorrMunIncid = 0;
    int NrOcorrCodigoPaisTomador = 0;
    int NrOcorrInscMunTomador = 0;
    int NrOcorrValorPis = 0;
    int NrOcorrValorCofins = 0;
    int NrOcorrValorInss = 0;
    int NrOcorrValorIr = 0;
    int NrOcorrValorCsll = 0;
    int NrOcorrValorIss = 0;
    int NrOcorrStatus = 1;
    int NrOcorrSerieRPS = 1;
    int NrOcorrTipoRPS = 1;
    int NrOcorrDDD = -1;
    int NrOcorrTipoTelefone = -1;
    bool GerarAtividadeEventoAposConstrucaoCivil = false;
    bool GerarAtividadeEventoAposIncentivoFiscal = false;

    // The groups each version writes in its own form.
    virtual XmlNode GerarServico() = 0;
    virtual XmlNode GerarValores() = 0;
    virtual XmlNode GerarPrestador() = 0;
    virtual XmlNode GerarTomador() = 0;
    virtual XmlNode GerarIdentificacaoTomador() = 0;
    virtual XmlNode GerarEnderecoTomador() = 0;
    virtual XmlNode GerarConstrucaoCivil() = 0;
    // The groups alike in both.
    virtual XmlNode GerarIdentificacaoRPS();
    virtual XmlNode GerarTipoRps();
    virtual XmlNode GerarStatus();
    // The two discounts that close the values group.
    virtual QList<XmlNode> GerarDescontos();
    virtual XmlNode GerarRPSSubstituido();
    virtual XmlNode GerarContatoTomador();
    virtual XmlNode GerarAtividadeEvento() { return {}; }
    virtual XmlNode GerarEnderecoEvento() { return {}; }
    virtual XmlNode GerarEnderecoExteriorEvento() { return {}; }
    virtual QList<XmlNode> GerarItensServico() { return {}; }

    // The INI sections of the layout, one writer each; municipal layouts replace single sections.
    // Zero emission and competence dates take the moment of writing.
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };
    virtual void GerarINIIdentificacaoNFSe(platform::IniFile& Ini) = 0;
    virtual void GerarINIIdentificacaoRps(platform::IniFile& Ini) = 0;
    virtual void GerarINIRpsSubstituido(platform::IniFile& Ini) = 0;
    virtual void GerarININFSeCancelamento(platform::IniFile& Ini) = 0;
    virtual void GerarINIDadosPrestador(platform::IniFile& Ini) = 0;
    virtual void GerarINIDadosTomador(platform::IniFile& Ini) = 0;
    virtual void GerarINIDadosIntermediario(platform::IniFile& Ini) = 0;
    virtual void GerarINIConstrucaoCivil(platform::IniFile& Ini) = 0;
    virtual void GerarINIDadosServico(platform::IniFile& Ini) = 0;
    virtual void GerarINIListaServico(platform::IniFile& Ini) = 0;
    virtual void GerarINIDetalheItem(platform::IniFile&, const TItemServicoCollectionItem&, int) {}
    virtual void GerarINIFimItem(platform::IniFile&, int) {}
    virtual void GerarINIValores(platform::IniFile& Ini) = 0;
    virtual void GerarINIOrgaoGerador(platform::IniFile& Ini) = 0;

    // A text with the options' line-break marker replaced by the layout's.
    [[nodiscard]] QString TextoMarcado(const QString& s) const;

protected:
    // A new document whose root is "Rps", in the RPS namespace when the layout declares one (with
    // `exigir`, an empty namespace raises); the structured description is built when asked.
    XmlNode IniciarRps(bool comNamespace, bool exigir);
    // The customer's document and registrations, the state one under the version's rule.
    XmlNode IdentificacaoTomador(int regraInscEst);
    // Whether the customer's address has nothing to write.
    [[nodiscard]] bool SemEnderecoTomador() const;
    // The building work with the occurrence rules of its two elements.
    XmlNode GrupoConstrucaoCivil(qint16 regraObra, qint16 regraArt,
                                 const QString& nome = QStringLiteral("ConstrucaoCivil"));
};

// The section writers a version writer defines (TNFSeABRASFIni.cpp).
#define KIV_NFSE_ABRASF_SECOES_INI                                                                              \
    void GerarINIIdentificacaoNFSe(platform::IniFile& Ini) override;                                            \
    void GerarINIIdentificacaoRps(platform::IniFile& Ini) override;                                             \
    void GerarINIRpsSubstituido(platform::IniFile& Ini) override;                                               \
    void GerarININFSeCancelamento(platform::IniFile& Ini) override;                                             \
    void GerarINIDadosPrestador(platform::IniFile& Ini) override;                                               \
    void GerarINIDadosTomador(platform::IniFile& Ini) override;                                                 \
    void GerarINIDadosIntermediario(platform::IniFile& Ini) override;                                           \
    void GerarINIConstrucaoCivil(platform::IniFile& Ini) override;                                              \
    void GerarINIDadosServico(platform::IniFile& Ini) override;                                                 \
    void GerarINIListaServico(platform::IniFile& Ini) override;                                                 \
    void GerarINIValores(platform::IniFile& Ini) override;                                                      \
    void GerarINIOrgaoGerador(platform::IniFile& Ini) override;

} // namespace kiv::fiscal::nfse
