// Base of every NFS-e layout: the provider interface the component, writers and readers talk to, the
// five records that describe a layout (general settings, addresses, message elements, signing,
// schemas) with their loading from the municipality table, the service templates and the message,
// URL and file operations the layouts share.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfse/CodigosProvedor.h"
#include "fiscal/nfse/TNFSeWebserviceResponse.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kiv::platform {
class IniFile;
}

namespace kiv::platform::xml {
class XmlDocument;
}

namespace kiv::fiscal::nfse {

class TNFSe;
class TNotaFiscal;
class TNFSeWClass;
class TNFSeRClass;
class TZUDaNFSeX;
class TZUDaNFSeXWebservice;

// ---- the parsed Params of a provider --------------------------------------------------------------

class TZUDaNFSeXConfigParams {
public:
    // The last text given. Setting another text adds its entries ("key:value", "|" between them)
    // after those of the texts before: the list is never cleared, so for a key given twice the first
    // text's value is found.
    [[nodiscard]] const QString& AsString() const { return m_asString; }
    void setAsString(const QString& texto);

    [[nodiscard]] bool TemParametro(const QString& AParam) const;
    [[nodiscard]] QString ValorParametro(const QString& AParam) const;
    // Whether the value of the key holds `AValor` (letter case ignored; a part of an item counts).
    [[nodiscard]] bool ParamTemValor(const QString& AParam, const QString& AValor) const;
    // Each entry as "key=value", in the order given.
    [[nodiscard]] const QStringList& Linhas() const { return m_linhas; }

private:
    [[nodiscard]] const QString* linha(const QString& AParam) const;

    QString m_asString;
    QStringList m_linhas;
};

// ---- general settings -----------------------------------------------------------------------------

struct TZUDaNFSeXAutenticacao {
    bool RequerCertificado = false;
    bool RequerLogin = false;
    bool RequerChaveAcesso = false;
    bool RequerChaveAutorizacao = false;
    bool RequerFraseSecreta = false;
};

struct TZUDaNFSeXServicosDispobilizados {
    bool EnviarLoteAssincrono = false;
    bool EnviarLoteSincrono = false;
    bool EnviarUnitario = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarRps = false;
    bool ConsultarNfse = false;
    bool ConsultarFaixaNfse = false;
    bool ConsultarServicoPrestado = false;
    bool ConsultarServicoTomado = false;
    bool CancelarNfse = false;
    bool SubstituirNfse = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool ConsultarLinkNfse = false;
    bool ConsultarNfseChave = false;
    bool TestarEnvio = false;
    bool ObterDANFSE = false;
};

struct TZUDaNFSeXParticularidades {
    bool PermiteMaisDeUmServico = false;
    bool PermiteTagOutrasInformacoes = false;
    bool AtendeReformaTributaria = false;
};

class TConfigGeral {
public:
    QString Identificador;
    QString QuebradeLinha;
    bool UseCertificateHTTP = false;
    bool UseAuthorizationHeader = false;
    int NumMaxRpsGerar = 0;
    int NumMaxRpsEnviar = 0;
    int NumMinRpsEnviar = 0;
    bool TabServicosExt = false;
    TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
    bool ConsultaSitLote = false;
    bool ConsultaLote = false;
    // The query by RPS answers only whether the town holds the RPS asked for, with no note: a success is the answer.
    bool ConsultaRpsSemNota = false;
    bool ConsultaNFSe = false;
    bool ConsultaPorFaixa = false;
    bool CancPreencherMotivo = false;
    bool CancPreencherSerieNfse = false;
    bool CancPreencherCodVerificacao = false;
    bool ConsultaPorFaixaPreencherNumNfseFinal = false;
    TZUDaNFSeXConfigParams Params;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    TVersaoNFSe Versao = TVersaoNFSe::ve100;
    QString xMunicipio;
    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    QString CodIBGE;
    bool DetalharServico = false;
    TLayout Layout = TLayout::loABRASF;
    QString IniTabServicos;
    TFormatoArq FormatoArqEnvio = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqRetorno = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqEnvioSoap = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqRecibo = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqNota = TFormatoArq::tfaXml;
    TFormatoArq FormatoArqEvento = TFormatoArq::tfaXml;
    bool ImprimirLocalPrestServ = false;
    TZUDaNFSeXAutenticacao Autenticacao;
    TZUDaNFSeXServicosDispobilizados ServicosDisponibilizados;
    TZUDaNFSeXParticularidades Particularidades;
    bool ImprimirOptanteSN = false;

    // "Params" of the section (empty when missing) into Params.
    void LoadParams(const platform::IniFile& AINI, const QString& ASession);
};

// ---- addresses ------------------------------------------------------------------------------------

// The services with an address, as the municipality table names them ("Pro"/"Hom" + name), in the
// order they are read after "Recepcionar".
#define KIV_NFSE_SERVICOS_URL(X)                                                                              \
    X(Recepcionar) X(ConsultarSituacao) X(ConsultarLote) X(ConsultarNFSeRps) X(ConsultarNFSe)                 \
    X(ConsultarLinkNFSe) X(CancelarNFSe) X(GerarNFSe) X(RecepcionarSincrono) X(SubstituirNFSe) X(AbrirSessao) \
    X(FecharSessao) X(GerarToken) X(EnviarEvento) X(ConsultarEvento) X(ConsultarDFe) X(ConsultarParam)        \
    X(ObterDANFSE) X(ConsultarNFSePorChave) X(ConsultarNFSePorFaixa) X(ConsultarNFSeServicoPrestado)          \
    X(ConsultarNFSeServicoTomado) X(TesteEnvio) X(ConsultarSeqRps)

// One environment. Every field is filled from the municipality table.
struct TWebserviceInfo {
    QString LinkURL;
    QString NameSpace;
    QString XMLNameSpace;
    QString Recepcionar;
    QString ConsultarLote;
    QString ConsultarNFSeRps;
    QString ConsultarSituacao;
    QString ConsultarNFSe;
    QString ConsultarNFSePorChave;
    QString ConsultarNFSePorFaixa;
    QString ConsultarNFSeServicoPrestado;
    QString ConsultarNFSeServicoTomado;
    QString ConsultarLinkNFSe;
    QString CancelarNFSe;
    QString GerarNFSe;
    QString RecepcionarSincrono;
    QString SubstituirNFSe;
    QString AbrirSessao;
    QString FecharSessao;
    QString TesteEnvio;
    QString SoapAction;
    QString GerarToken;
    QString EnviarEvento;
    QString ConsultarEvento;
    QString ConsultarDFe;
    QString ConsultarParam;
    QString ConsultarSeqRps;
    QString ObterDANFSE;
};

class TConfigWebServices {
public:
    QString VersaoDados;
    QString VersaoAtrib;
    QString AtribVerLote;
    TWebserviceInfo Producao;
    TWebserviceInfo Homologacao;

    // Each overwrites its fields from the section, with the empty text for a missing key; a missing
    // service address takes the "Recepcionar" address just read.
    void LoadUrlProducao(const platform::IniFile& AINI, const QString& ASession);
    void LoadUrlHomologacao(const platform::IniFile& AINI, const QString& ASession);
    // One text of both environments, the key `AChave` after "Pro" or "Hom"; with `ASoVazio`, only where it is
    // still empty.
    void LoadTexto(QString TWebserviceInfo::*ACampo, const QString& AChave, const platform::IniFile& AINI,
                   const QString& ASession, bool ASoVazio = false);
    // One service's address from the section "PadraoNacional". `AServico` is one of the seven names
    // of the national system's services (letter case counts); any other raises EZUDaNFSeException.
    void LoadUrlProducaoAPIPadraoNacional(const platform::IniFile& AINI, const QString& AServico);
    void LoadUrlHomologacaoAPIPadraoNacional(const platform::IniFile& AINI, const QString& AServico);
};

// ---- message elements -----------------------------------------------------------------------------

struct TDocElement {
    QString xmlns;       // namespace of the message
    QString InfElemento; // element that carries the Id and is signed
    QString DocElemento; // root element of the message
};

class TConfigMsgDados {
public:
    QString Prefixo;
    QString PrefixoTS;
    QString DadosCabecalho;
    TDocElement XmlRps;
    TDocElement LoteRps;
    TDocElement LoteRpsSincrono;
    TDocElement ConsultarSituacao;
    TDocElement ConsultarLote;
    TDocElement ConsultarNFSeRps;
    TDocElement ConsultarNFSe;
    TDocElement ConsultarNFSePorChave;
    TDocElement ConsultarNFSePorFaixa;
    TDocElement ConsultarNFSeServicoPrestado;
    TDocElement ConsultarNFSeServicoTomado;
    TDocElement ConsultarLinkNFSe;
    TDocElement CancelarNFSe;
    TDocElement GerarNFSe;
    TDocElement SubstituirNFSe;
    TDocElement AbrirSessao;
    TDocElement FecharSessao;
    TDocElement GerarToken;
    TDocElement EnviarEvento;
    TDocElement ConsultarEvento;
    TDocElement ConsultarDFe;
    TDocElement ConsultarParam;
    TDocElement ConsultarSeqRps;
    TDocElement ObterDANFSE;
    bool GerarNSLoteRps = false;
    bool GerarPrestadorLoteRps = false;
    bool UsarNumLoteConsLote = false;
};

// ---- signing and schemas --------------------------------------------------------------------------

class TConfigAssinar {
public:
    bool Rps = false;
    bool LoteRps = false;
    bool ConsultarSituacao = false;
    bool ConsultarLote = false;
    bool ConsultarNFSeRps = false;
    bool ConsultarNFSe = false;
    bool ConsultarNFSePorChave = false;
    bool ConsultarNFSePorFaixa = false;
    bool ConsultarNFSeServicoPrestado = false;
    bool ConsultarNFSeServicoTomado = false;
    bool ConsultarLinkNFSe = false;
    bool CancelarNFSe = false;
    bool RpsGerarNFSe = false;
    bool LoteGerarNFSe = false;
    bool RpsSubstituirNFSe = false;
    bool SubstituirNFSe = false;
    bool AbrirSessao = false;
    bool FecharSessao = false;
    bool GerarToken = false;
    bool EnviarEvento = false;
    bool ConsultarEvento = false;
    bool ConsultarDFe = false;
    bool ConsultarParam = false;
    bool ConsultarSeqRps = false;
    bool IncluirURI = false;
    bool AssinaturaAdicional = false;
    TAssinaturas Assinaturas = TAssinaturas::taConfigProvedor;
    QString IdSignatureValue;
    bool ObterDANFSE = false;
};

// A schema name of "***" marks a service the layout does not offer.
class TConfigSchemas {
public:
    QString Recepcionar;
    QString ConsultarSituacao;
    QString ConsultarLote;
    QString ConsultarNFSeRps;
    QString ConsultarNFSe;
    QString ConsultarNFSePorChave;
    QString ConsultarNFSePorFaixa;
    QString ConsultarNFSeServicoPrestado;
    QString ConsultarNFSeServicoTomado;
    QString CancelarNFSe;
    QString GerarNFSe;
    QString RecepcionarSincrono;
    QString SubstituirNFSe;
    QString AbrirSessao;
    QString FecharSessao;
    QString Teste;
    QString GerarToken;
    QString EnviarEvento;
    QString ConsultarEvento;
    QString ConsultarDFe;
    QString ConsultarParam;
    QString ConsultarSeqRps;
    QString ConsultarLinkNFSe;
    QString ObterDANFSE;
    bool Validar = false;
    // With Validar off: a request is still validated when its schema is in the schema folder.
    bool ValidarSeHouver = false;
};

// ---- the provider interface -----------------------------------------------------------------------

// What the component, the writers and the readers reach of the layout of the municipality.
class IZUDaNFSeXProvider {
public:
    virtual ~IZUDaNFSeXProvider() = default;

    // `aArvore`, when given, receives the writer's tree the text was written from (none for a text format).
    virtual bool GerarXml(TNFSe& aNFSe, QString& aXml, QString& aAlerts, platform::xml::XmlDocument* aArvore = nullptr) = 0;
    virtual bool LerXML(const QString& aXML, TNFSe& aNFSe, TtpXML& ATipo, QString& aXmlTratado) = 0;
    virtual QString GerarIni(TNFSe& aNFSe) = 0;
    virtual bool LerIni(const QString& aINI, TNFSe& aNFSe) = 0;

    virtual void GeraLote() = 0;
    virtual void Emite() = 0;
    virtual void ConsultaSituacao() = 0;
    virtual void ConsultaLoteRps() = 0;
    virtual void ConsultaNFSeporRps() = 0;
    virtual void ConsultaNFSe() = 0;
    virtual void ConsultaLinkNFSe() = 0;
    virtual void CancelaNFSe() = 0;
    virtual void SubstituiNFSe() = 0;
    virtual void GerarToken() = 0;
    virtual void EnviarEvento() = 0;
    virtual void ConsultarEvento() = 0;
    virtual void ConsultarDFe() = 0;
    virtual void ConsultarParam() = 0;
    virtual void ConsultarSeqRps() = 0;
    virtual void ObterDANFSE() = 0;

    virtual TConfigGeral& GetConfigGeral() = 0;
    virtual TConfigWebServices& GetConfigWebServices() = 0;
    virtual TConfigMsgDados& GetConfigMsgDados() = 0;
    virtual TConfigAssinar& GetConfigAssinar() = 0;
    virtual TConfigSchemas& GetConfigSchemas() = 0;
    TConfigGeral& ConfigGeral() { return GetConfigGeral(); }
    TConfigWebServices& ConfigWebServices() { return GetConfigWebServices(); }
    TConfigMsgDados& ConfigMsgDados() { return GetConfigMsgDados(); }
    TConfigAssinar& ConfigAssinar() { return GetConfigAssinar(); }
    TConfigSchemas& ConfigSchemas() { return GetConfigSchemas(); }

    // The secrets of the provider's own replies the general masking cannot know by a field name (a name
    // too common to mask in every provider), masked in the text the component saves, logs or shows.
    [[nodiscard]] virtual QString SemSegredosProprios(const QString& texto) const { return texto; }

    virtual QString GetSchemaPath() = 0;
    virtual void AlteraVersao(TVersaoNFSe aVersao) = 0;
    virtual bool SuportaVersao(TVersaoNFSe aVersao) = 0;

    // The provider's codes; every writer and reader of the layout converts through them.
    [[nodiscard]] virtual const CodigosProvedor& Codigos() const = 0;
    [[nodiscard]] QString SituacaoLoteRpsToStr(TSituacaoLoteRps t) const { return Codigos().SituacaoLoteRpsToStr(t); }
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const QString& s) const { return Codigos().StrToSituacaoLoteRps(ok, s); }
    [[nodiscard]] QString SituacaoLoteRpsToDescr(TSituacaoLoteRps t) const { return Codigos().SituacaoLoteRpsToDescr(t); }
    [[nodiscard]] QString SimNaoToStr(TnfseSimNao t) const { return Codigos().SimNaoToStr(t); }
    TnfseSimNao StrToSimNao(bool& ok, const QString& s) const { return Codigos().StrToSimNao(ok, s); }
    [[nodiscard]] QString SimNaoDescricao(TnfseSimNao t) const { return Codigos().SimNaoDescricao(t); }
    [[nodiscard]] QString SimNaoOpcToStr(TnfseSimNaoOpc t) const { return Codigos().SimNaoOpcToStr(t); }
    TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, const QString& s) const { return Codigos().StrToSimNaoOpc(ok, s); }
    [[nodiscard]] QString RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) const
    {
        return Codigos().RegimeEspecialTributacaoToStr(t);
    }
    TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, const QString& s) const
    {
        return Codigos().StrToRegimeEspecialTributacao(ok, s);
    }
    [[nodiscard]] QString RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) const
    {
        return Codigos().RegimeEspecialTributacaoDescricao(t);
    }
    [[nodiscard]] QString SituacaoTributariaToStr(TnfseSituacaoTributaria t) const
    {
        return Codigos().SituacaoTributariaToStr(t);
    }
    TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const QString& s) const
    {
        return Codigos().StrToSituacaoTributaria(ok, s);
    }
    [[nodiscard]] QString SituacaoTributariaDescricao(TnfseSituacaoTributaria t) const
    {
        return Codigos().SituacaoTributariaDescricao(t);
    }
    [[nodiscard]] QString ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) const
    {
        return Codigos().ResponsavelRetencaoToStr(t);
    }
    TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const QString& s) const
    {
        return Codigos().StrToResponsavelRetencao(ok, s);
    }
    [[nodiscard]] QString ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) const
    {
        return Codigos().ResponsavelRetencaoDescricao(t);
    }
    [[nodiscard]] QString NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) const
    {
        return Codigos().NaturezaOperacaoDescricao(t);
    }
    [[nodiscard]] QString TipoPessoaToStr(TTipoPessoa t) const { return Codigos().TipoPessoaToStr(t); }
    TTipoPessoa StrToTipoPessoa(bool& ok, const QString& s) const { return Codigos().StrToTipoPessoa(ok, s); }
    [[nodiscard]] QString ExigibilidadeISSToStr(TnfseExigibilidadeISS t) const { return Codigos().ExigibilidadeISSToStr(t); }
    TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const QString& s) const
    {
        return Codigos().StrToExigibilidadeISS(ok, s);
    }
    [[nodiscard]] QString ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) const
    {
        return Codigos().ExigibilidadeISSDescricao(t);
    }
    [[nodiscard]] QString TipoRPSToStr(TTipoRPS t) const { return Codigos().TipoRPSToStr(t); }
    TTipoRPS StrToTipoRPS(bool& ok, const QString& s) const { return Codigos().StrToTipoRPS(ok, s); }
    [[nodiscard]] QString SituacaoTribToStr(TSituacaoTrib t) const { return Codigos().SituacaoTribToStr(t); }
    TSituacaoTrib StrToSituacaoTrib(bool& ok, const QString& s) const { return Codigos().StrToSituacaoTrib(ok, s); }
    [[nodiscard]] QString TributacaoToStr(TTributacao t) const { return Codigos().TributacaoToStr(t); }
    TTributacao StrToTributacao(bool& ok, const QString& s) const { return Codigos().StrToTributacao(ok, s); }
    [[nodiscard]] QString TributacaoDescricao(TTributacao t) const { return Codigos().TributacaoDescricao(t); }
    [[nodiscard]] QString TipoDeducaoToStr(TTipoDeducao t) const { return Codigos().TipoDeducaoToStr(t); }
    TTipoDeducao StrToTipoDeducao(bool& ok, const QString& s) const { return Codigos().StrToTipoDeducao(ok, s); }
    [[nodiscard]] QString DeducaoPorToStr(TDeducaoPor t) const { return Codigos().DeducaoPorToStr(t); }
    TDeducaoPor StrToDeducaoPor(bool& ok, const QString& s) const { return Codigos().StrToDeducaoPor(ok, s); }
    [[nodiscard]] QString TipoTributacaoRPSToStr(TTipoTributacaoRPS t) const
    {
        return Codigos().TipoTributacaoRPSToStr(t);
    }
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const QString& s) const
    {
        return Codigos().StrToTipoTributacaoRPS(ok, s);
    }
    [[nodiscard]] QString CondicaoPagToStr(TnfseCondicaoPagamento t) const { return Codigos().CondicaoPagToStr(t); }
    TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const QString& s) const { return Codigos().StrToCondicaoPag(ok, s); }
    [[nodiscard]] QString StatusRPSToStr(TStatusRPS t) const { return Codigos().StatusRPSToStr(t); }
    TStatusRPS StrToStatusRPS(bool& ok, const QString& s) const { return Codigos().StrToStatusRPS(ok, s); }
    [[nodiscard]] QString tpDedRedToStr(TtpDedRed t) const { return Codigos().tpDedRedToStr(t); }
    TtpDedRed StrTotpDedRed(bool& ok, const QString& s) const { return Codigos().StrTotpDedRed(ok, s); }
};

// ---- the provider base ----------------------------------------------------------------------------

// The services, each with its response class; every one has the steps Preparar, GerarMsgDados,
// Assinar and TratarRetorno (PrepararEmitir ...).
#define KIV_NFSE_SERVICOS_PROVEDOR(X)                                                                         \
    X(Emitir, TNFSeEmiteResponse)                                                                             \
    X(ConsultaSituacao, TNFSeConsultaSituacaoResponse)                                                        \
    X(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)                                                          \
    X(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)                                                    \
    X(ConsultaNFSe, TNFSeConsultaNFSeResponse)                                                                \
    X(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse)                                                        \
    X(CancelaNFSe, TNFSeCancelaNFSeResponse)                                                                  \
    X(SubstituiNFSe, TNFSeSubstituiNFSeResponse)                                                              \
    X(GerarToken, TNFSeGerarTokenResponse)                                                                    \
    X(EnviarEvento, TNFSeEnviarEventoResponse)                                                                \
    X(ConsultarEvento, TNFSeConsultarEventoResponse)                                                          \
    X(ConsultarDFe, TNFSeConsultarDFeResponse)                                                                \
    X(ConsultarParam, TNFSeConsultarParamResponse)                                                            \
    X(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)                                                          \
    X(ObterDANFSE, TNFSeObterDANFSEResponse)

class TZUDaNFSeXProvider : public IZUDaNFSeXProvider {
public:
    // Creates the records; no defaults yet. Without a component raises "Componente ZUDaNFSeX não
    // informado". Providers are made through Criar, which runs the most derived Configuracao.
    explicit TZUDaNFSeXProvider(TZUDaNFSeX* AOwner);
    ~TZUDaNFSeXProvider() override;
    TZUDaNFSeXProvider(const TZUDaNFSeXProvider&) = delete;
    TZUDaNFSeXProvider& operator=(const TZUDaNFSeXProvider&) = delete;

    template <typename P>
    static std::shared_ptr<IZUDaNFSeXProvider> Criar(TZUDaNFSeX* AOwner)
    {
        auto p = std::make_shared<P>(AOwner);
        // Named through the base: the most derived override runs.
        static_cast<TZUDaNFSeXProvider*>(p.get())->Configuracao();
        return p;
    }

    // Document conversions through the layout's writer and reader.
    bool GerarXml(TNFSe& aNFSe, QString& aXml, QString& aAlerts, platform::xml::XmlDocument* aArvore = nullptr) override;
    bool LerXML(const QString& aXML, TNFSe& aNFSe, TtpXML& ATipo, QString& aXmlTratado) override;
    QString GerarIni(TNFSe& aNFSe) override;
    bool LerIni(const QString& aINI, TNFSe& aNFSe) override;

    // The service templates: everything goes in and out through the service's response object.
    void GeraLote() override;
    void Emite() override;
    void ConsultaSituacao() override;
    void ConsultaLoteRps() override;
    void ConsultaNFSeporRps() override;
    void ConsultaNFSe() override;
    void ConsultaLinkNFSe() override;
    void CancelaNFSe() override;
    void SubstituiNFSe() override;
    void GerarToken() override;
    void EnviarEvento() override;
    void ConsultarEvento() override;
    void ConsultarDFe() override;
    void ConsultarParam() override;
    void ConsultarSeqRps() override;
    void ObterDANFSE() override;

    TConfigGeral& GetConfigGeral() override { return FConfigGeral; }
    TConfigWebServices& GetConfigWebServices() override { return FConfigWebServices; }
    TConfigMsgDados& GetConfigMsgDados() override { return FConfigMsgDados; }
    TConfigAssinar& GetConfigAssinar() override { return FConfigAssinar; }
    TConfigSchemas& GetConfigSchemas() override { return FConfigSchemas; }

    // The schema folder of the provider: the configured folder, the provider name ("PadraoNacional"
    // with an own API) and the version, with a separator at the end.
    QString GetSchemaPath() override;
    [[nodiscard]] const CodigosProvedor& Codigos() const override { return FCodigos; }

    [[nodiscard]] TZUDaNFSeX& Componente() const { return *FAOwner; }

    // The response objects of the component.
    TNFSeEmiteResponse& GerarResponse() const;
    TNFSeEmiteResponse& EmiteResponse() const;
    TNFSeConsultaSituacaoResponse& ConsultaSituacaoResponse() const;
    TNFSeConsultaLoteRpsResponse& ConsultaLoteRpsResponse() const;
    TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRpsResponse() const;
    TNFSeConsultaNFSeResponse& ConsultaNFSeResponse() const;
    TNFSeConsultaLinkNFSeResponse& ConsultaLinkNFSeResponse() const;
    TNFSeCancelaNFSeResponse& CancelaNFSeResponse() const;
    TNFSeSubstituiNFSeResponse& SubstituiNFSeResponse() const;
    TNFSeGerarTokenResponse& GerarTokenResponse() const;
    TNFSeEnviarEventoResponse& EnviarEventoResponse() const;
    TNFSeConsultarEventoResponse& ConsultarEventoResponse() const;
    TNFSeConsultarDFeResponse& ConsultarDFeResponse() const;
    TNFSeConsultarParamResponse& ConsultarParamResponse() const;
    TNFSeConsultarSeqRpsResponse& ConsultarSeqRpsResponse() const;
    TNFSeObterDANFSEResponse& ObterDANFSEResponse() const;

    // The URL of a service in the current environment; empty for tmGerarLote and tmTodos.
    [[nodiscard]] QString GetWebServiceURL(TMetodo AMetodo) const;

protected:
    // Defaults first, then the municipality's addresses and Params. A layout overrides it, calls
    // this first, and changes what it needs (the families of FCodigos among them).
    virtual void Configuracao();
    virtual void CarregarConfigMunicipio();
    virtual QString GetIdSignatureValue(const QString& xml, const QString& docElement, const QString& IdAttr);

    virtual std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) = 0;
    virtual std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) = 0;
    virtual std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) = 0;

    virtual void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo);
    // The request as built, before it is signed (a layout that sends it otherwise edits it here, so its
    // signature holds as it travels); nothing by default.
    virtual void AntesDeAssinar(TNFSeWebserviceResponse&) {}
    virtual QString AjustarTagRps(const QString& AXml);
    virtual QString GerarIdLote(const QString& ANumeroLote);
    virtual QString GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic, const QString& ANumeroNFSe);
    virtual QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo);
    // The credentials the layout requires (Autenticacao), each missing one refused before anything is sent;
    // a layout whose calls carry others names them itself.
    virtual void ChecarCredenciais(TNFSeWebserviceResponse& resposta);

    // The four steps of each service. Preparar, GerarMsgDados and TratarRetorno are the layout's:
    // left alone they raise, and the error reaches the caller.
#define KIV_NFSE_DECLARA_PASSOS(Servico, Resposta)                                                            \
    virtual void Preparar##Servico(Resposta& Response);                                                      \
    virtual void GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params);                     \
    virtual void Assinar##Servico(Resposta& Response);                                                       \
    virtual void TratarRetorno##Servico(Resposta& Response);
    KIV_NFSE_SERVICOS_PROVEDOR(KIV_NFSE_DECLARA_PASSOS)
#undef KIV_NFSE_DECLARA_PASSOS

    // ---- message pieces (values are escaped where they land in markup) ----
    [[nodiscard]] QString GetCpfCnpj(const QString& CpfCnpj, const QString& Prefixo = {}) const;
    [[nodiscard]] QString GetInscMunic(const QString& InscMunic, const QString& Prefixo = {}) const;
    [[nodiscard]] QString GerarCabecalho(const QString& Namespace) const;
    void SetNameSpaceURI(TMetodo aMetodo);
    void SetSchema(const QString& aNomeSchema);
    void SetXmlNameSpace(const QString& aNameSpace);

    // ---- documents and their files ----
    TNotaFiscal* CarregarXmlNFSe(TNotaFiscal* aNota, const QString& aXml);
    void SalvarXmlRps(TNotaFiscal& aNota);
    void SalvarXmlNfse(TNotaFiscal& aNota);
    // `aNome` (a number, key or id of a reply) keeps only what a file name may hold: never a folder.
    void GravarXmlNfse(const QString& aNome, const QString& aConteudo);
    void SalvarPDFNfse(const QString& aNome, const QByteArray& aConteudo);
    QString SalvarXmlEvento(const QString& aNome, const QString& aConteudo);
    QString SalvarXmlCancelamento(const QString& aNome, const QString& aConteudo);

    // The signing procedure the fifteen Assinar steps share.
    void AssinarMensagem(TNFSeWebserviceResponse& Response, bool assinar, const TDocElement& elemento,
                         const QString& docElement, const QString& infElement);
    // The operation of the client that carries a service's message.
    using OperacaoCliente = QString (TZUDaNFSeXWebservice::*)(const QString&, const QString&);

    TConfigGeral FConfigGeral;
    TConfigWebServices FConfigWebServices;
    TConfigMsgDados FConfigMsgDados;
    TConfigAssinar FConfigAssinar;
    TConfigSchemas FConfigSchemas;
    QString FDefaultNameSpaceURI;
    // Set while a message is signed to travel inside another one (the order of a substitution).
    bool FAssinaturaAninhada = false;
    CodigosProvedor FCodigos;

private:
    struct Servico;
    // The common frame: clear, Preparar, Assinar, validation, the guarded call, TratarRetorno.
    void Executar(TNFSeWebserviceResponse& resposta, const Servico& servico);
    [[nodiscard]] bool pararSeErros(const TNFSeWebserviceResponse& resposta);
    void salvarTexto(const QString& caminho, const QString& conteudo, TFormatoArq formato, bool xmlPeloComponente,
                     bool semDeclaracaoNoXml = false);

    TZUDaNFSeX* FAOwner;
};

// The error every step a layout leaves alone raises.
[[noreturn]] void PassoNaoImplementado(const char* passo);

} // namespace kiv::fiscal::nfse
