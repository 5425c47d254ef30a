/*
 * Drives an NFS-e provider from its configuration to the saved file. Configuracao fills the shared
 * configuration members with defaults and reads the municipality table after them, so it has to
 * run before a service is called. A service method describes its call in a Servico record and
 * hands it to Executar, which prepares, signs, validates and sends the message and then treats the
 * reply. Errors gather in the response object the component owns, and their count decides whether
 * the next step runs. GeraLote takes the same road but ends in a file instead of a call. The
 * message steps of a layout throw here until a layout supplies them.
 */
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/webservice/ServicoNaoImplementado.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// Covers the ampersand, the angle brackets and the double quote but not the apostrophe, so
// attributes built with it have to be delimited by double quotes, as those below are.
QString escapar(const QString& s) { return s.toHtmlEscaped(); }

// Lets a folder and a file name be joined by plain concatenation. An empty folder stays empty:
// with a slash added, a relative name would turn into one at the root of the disk.
QString comBarra(const QString& pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\')))
        return pasta;
    return pasta + QLatin1Char('/');
}

// The component's own exceptions carry their text as a QString. For the others the bytes of what()
// are read as UTF-8, so accents survive only if they were written that way.
QString textoDoErro(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

// New() hands back the item already inside the list, so filling it is enough. In a response's
// Erros one such item is what stops the frame: pararSeErros and the final Sucesso look at the
// count alone.
void adicionarErro(TNFSeEventoCollection& lista, const QString& codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& item = lista.New();
    item.Codigo = codigo;
    item.Descricao = descricao;
}

// XML leaves the switch by break and shares the last return, which also gives a value outside the
// enum an extension.
QString extensaoDe(TFormatoArq f)
{
    switch (f) {
    case TFormatoArq::tfaJson: return QStringLiteral(".json");
    case TFormatoArq::tfaTxt: return QStringLiteral(".txt");
    case TFormatoArq::tfaXml: break;
    }
    return QStringLiteral(".xml");
}

// The first "<?...?>" of the text goes.
QString semDeclaracao(const QString& s)
{
    // A text without a declaration, or with one that never closes, comes back unchanged.
    const qsizetype i = s.indexOf(QLatin1String("<?"));
    if (i < 0)
        return s;
    const qsizetype f = s.indexOf(QLatin1String("?>"), i);
    if (f < 0)
        return s;
    // The two characters of the closing mark go as well: opened at 0 and closed at 36, the text
    // resumes at 38. Whatever stood before the declaration is kept.
    return s.left(i) + s.mid(f + 2);
}

// ---- addresses: one row per service field, in the order the table is read ----

struct CampoUrl {
    // The key without its environment prefix; carregarUrls puts "Pro" or "Hom" before it.
    const char* chave;
    QString TWebserviceInfo::*campo;
};

// The field name is both the ini key and the member, so renaming a field of TWebserviceInfo also
// changes the key looked up in the table.
#define KIV_NFSE_CAMPO_URL(nome) CampoUrl{#nome, &TWebserviceInfo::nome},
constexpr CampoUrl kCamposUrl[] = {KIV_NFSE_SERVICOS_URL(KIV_NFSE_CAMPO_URL)};
#undef KIV_NFSE_CAMPO_URL

// Fills one environment from one section. Recepcionar is read first because it is the default of
// the other services: a section that gives only ProRecepcionar points every production service at
// that address. The whole set is overwritten, including what an earlier section had put there.
void carregarUrls(TWebserviceInfo& info, const IniFile& ini, const QString& secao, const QString& prefixo)
{
    const QString recepcionar = ini.readString(secao, QString(prefixo + QLatin1String("Recepcionar")));
    info.Recepcionar = recepcionar;
    for (const CampoUrl& c : kCamposUrl) {
        // Already read above, and it has no default to fall back on.
        if (qstrcmp(c.chave, "Recepcionar") == 0)
            continue;
        info.*c.campo = ini.readString(secao, QString(prefixo + QLatin1String(c.chave)), recepcionar);
    }
}

// Ties a national service to its key and field. The key is held apart from the name a caller
// passes: CarregarConfigMunicipio writes ConsultarNFSeRPS, while the key here ends in Rps.
struct ServicoNacional {
    TServicoAPIPadraoNacional servico;
    const char* chave;
    QString TWebserviceInfo::*campo;
};
constexpr ServicoNacional kServicosNacionais[] = {
    {TServicoAPIPadraoNacional::sapnConsultarNFSeRps, "ConsultarNFSeRps", &TWebserviceInfo::ConsultarNFSeRps},
    {TServicoAPIPadraoNacional::sapnConsultarNFSePorChave, "ConsultarNFSePorChave",
     &TWebserviceInfo::ConsultarNFSePorChave},
    {TServicoAPIPadraoNacional::sapnEnviarEvento, "EnviarEvento", &TWebserviceInfo::EnviarEvento},
    {TServicoAPIPadraoNacional::sapnConsultarEvento, "ConsultarEvento", &TWebserviceInfo::ConsultarEvento},
    {TServicoAPIPadraoNacional::sapnConsultarDFe, "ConsultarDFe", &TWebserviceInfo::ConsultarDFe},
    {TServicoAPIPadraoNacional::sapnConsultarParam, "ConsultarParam", &TWebserviceInfo::ConsultarParam},
    {TServicoAPIPadraoNacional::sapnObterDANFSE, "ObterDANFSE", &TWebserviceInfo::ObterDANFSE},
};

// Takes one address from the fixed PadraoNacional section and leaves the rest of the environment
// as it was. No default is passed, so the value there replaces the one from the municipality or
// the provider. A service without a row in the table changes nothing.
void carregarUrlNacional(TWebserviceInfo& info, const IniFile& ini, const QString& servico, const char* prefixo)
{
    const TServicoAPIPadraoNacional s = StrToServicoAPIPadraoNacional(servico);
    for (const ServicoNacional& n : kServicosNacionais)
        if (n.servico == s)
            info.*n.campo = ini.readString(u"PadraoNacional", QString(QLatin1String(prefixo) + QLatin1String(n.chave)));
}

// ---- per service: schema, namespace element and URL ----

struct LinhaMetodo {
    // The key of the row. The member pointers beside it let one lookup serve the schema, the
    // namespace and the address, each taken from its own configuration object.
    TMetodo metodo;
    QString TConfigSchemas::*schema;
    TDocElement TConfigMsgDados::*elemento; // null: the provider's default namespace
    QString TWebserviceInfo::*url;          // null: no address
};
// Searched by method, so the order of the rows is free except for the first, which linhaDe uses as
// its fallback. The columns don't always share a name: the synchronous batch has the schema
// RecepcionarSincrono but the element LoteRpsSincrono.
constexpr LinhaMetodo kMetodos[] = {
    {TMetodo::tmRecepcionar, &TConfigSchemas::Recepcionar, &TConfigMsgDados::LoteRps, &TWebserviceInfo::Recepcionar},
    {TMetodo::tmConsultarSituacao, &TConfigSchemas::ConsultarSituacao, &TConfigMsgDados::ConsultarSituacao,
     &TWebserviceInfo::ConsultarSituacao},
    {TMetodo::tmConsultarLote, &TConfigSchemas::ConsultarLote, &TConfigMsgDados::ConsultarLote,
     &TWebserviceInfo::ConsultarLote},
    {TMetodo::tmConsultarNFSePorRps, &TConfigSchemas::ConsultarNFSeRps, &TConfigMsgDados::ConsultarNFSeRps,
     &TWebserviceInfo::ConsultarNFSeRps},
    {TMetodo::tmConsultarNFSe, &TConfigSchemas::ConsultarNFSe, &TConfigMsgDados::ConsultarNFSe,
     &TWebserviceInfo::ConsultarNFSe},
    {TMetodo::tmConsultarNFSePorFaixa, &TConfigSchemas::ConsultarNFSePorFaixa, &TConfigMsgDados::ConsultarNFSePorFaixa,
     &TWebserviceInfo::ConsultarNFSePorFaixa},
    {TMetodo::tmConsultarNFSeServicoPrestado, &TConfigSchemas::ConsultarNFSeServicoPrestado,
     &TConfigMsgDados::ConsultarNFSeServicoPrestado, &TWebserviceInfo::ConsultarNFSeServicoPrestado},
    {TMetodo::tmConsultarNFSeServicoTomado, &TConfigSchemas::ConsultarNFSeServicoTomado,
     &TConfigMsgDados::ConsultarNFSeServicoTomado, &TWebserviceInfo::ConsultarNFSeServicoTomado},
    {TMetodo::tmCancelarNFSe, &TConfigSchemas::CancelarNFSe, &TConfigMsgDados::CancelarNFSe,
     &TWebserviceInfo::CancelarNFSe},
    {TMetodo::tmGerar, &TConfigSchemas::GerarNFSe, &TConfigMsgDados::GerarNFSe, &TWebserviceInfo::GerarNFSe},
    {TMetodo::tmGerarLote, &TConfigSchemas::Teste, nullptr, nullptr},
    {TMetodo::tmRecepcionarSincrono, &TConfigSchemas::RecepcionarSincrono, &TConfigMsgDados::LoteRpsSincrono,
     &TWebserviceInfo::RecepcionarSincrono},
    {TMetodo::tmSubstituirNFSe, &TConfigSchemas::SubstituirNFSe, &TConfigMsgDados::SubstituirNFSe,
     &TWebserviceInfo::SubstituirNFSe},
    {TMetodo::tmAbrirSessao, &TConfigSchemas::AbrirSessao, &TConfigMsgDados::AbrirSessao, &TWebserviceInfo::AbrirSessao},
    {TMetodo::tmFecharSessao, &TConfigSchemas::FecharSessao, &TConfigMsgDados::FecharSessao,
     &TWebserviceInfo::FecharSessao},
    {TMetodo::tmTeste, &TConfigSchemas::Teste, nullptr, &TWebserviceInfo::TesteEnvio},
    {TMetodo::tmTodos, &TConfigSchemas::Teste, nullptr, nullptr},
    {TMetodo::tmGerarToken, &TConfigSchemas::GerarToken, &TConfigMsgDados::GerarToken, &TWebserviceInfo::GerarToken},
    {TMetodo::tmEnviarEvento, &TConfigSchemas::EnviarEvento, &TConfigMsgDados::EnviarEvento,
     &TWebserviceInfo::EnviarEvento},
    {TMetodo::tmConsultarEvento, &TConfigSchemas::ConsultarEvento, &TConfigMsgDados::ConsultarEvento,
     &TWebserviceInfo::ConsultarEvento},
    {TMetodo::tmConsultarDFe, &TConfigSchemas::ConsultarDFe, &TConfigMsgDados::ConsultarDFe,
     &TWebserviceInfo::ConsultarDFe},
    {TMetodo::tmConsultarParam, &TConfigSchemas::ConsultarParam, &TConfigMsgDados::ConsultarParam,
     &TWebserviceInfo::ConsultarParam},
    {TMetodo::tmConsultarSeqRps, &TConfigSchemas::ConsultarSeqRps, &TConfigMsgDados::ConsultarSeqRps,
     &TWebserviceInfo::ConsultarSeqRps},
    {TMetodo::tmConsultarLinkNFSe, &TConfigSchemas::ConsultarLinkNFSe, &TConfigMsgDados::ConsultarLinkNFSe,
     &TWebserviceInfo::ConsultarLinkNFSe},
    {TMetodo::tmConsultarNFSePorChave, &TConfigSchemas::ConsultarNFSePorChave, &TConfigMsgDados::ConsultarNFSePorChave,
     &TWebserviceInfo::ConsultarNFSePorChave},
    {TMetodo::tmObterDANFSE, &TConfigSchemas::ObterDANFSE, &TConfigMsgDados::ObterDANFSE,
     &TWebserviceInfo::ObterDANFSE},
};

// A method without a row gets the first one, that of Recepcionar. A new TMetodo therefore needs
// its own row, or it would be validated and addressed as a batch reception without a word.
const LinhaMetodo& linhaDe(TMetodo m)
{
    for (const LinhaMetodo& l : kMetodos)
        if (l.metodo == m)
            return l;
    return kMetodos[0];
}

// The twenty-four message elements and schema names, for the operations that set them all.
constexpr TDocElement TConfigMsgDados::*kElementos[] = {
    &TConfigMsgDados::XmlRps, &TConfigMsgDados::LoteRps, &TConfigMsgDados::LoteRpsSincrono,
    &TConfigMsgDados::ConsultarSituacao, &TConfigMsgDados::ConsultarLote, &TConfigMsgDados::ConsultarNFSeRps,
    &TConfigMsgDados::ConsultarNFSe, &TConfigMsgDados::ConsultarNFSePorChave, &TConfigMsgDados::ConsultarNFSePorFaixa,
    &TConfigMsgDados::ConsultarNFSeServicoPrestado, &TConfigMsgDados::ConsultarNFSeServicoTomado,
    &TConfigMsgDados::ConsultarLinkNFSe, &TConfigMsgDados::CancelarNFSe, &TConfigMsgDados::GerarNFSe,
    &TConfigMsgDados::SubstituirNFSe, &TConfigMsgDados::AbrirSessao, &TConfigMsgDados::FecharSessao,
    &TConfigMsgDados::GerarToken, &TConfigMsgDados::EnviarEvento, &TConfigMsgDados::ConsultarEvento,
    &TConfigMsgDados::ConsultarDFe, &TConfigMsgDados::ConsultarParam, &TConfigMsgDados::ConsultarSeqRps,
    &TConfigMsgDados::ObterDANFSE};
// SetSchema walks this list, so a schema field left out of it would keep its former name when the
// others change.
constexpr QString TConfigSchemas::*kSchemas[] = {
    &TConfigSchemas::Recepcionar, &TConfigSchemas::ConsultarSituacao, &TConfigSchemas::ConsultarLote,
    &TConfigSchemas::ConsultarNFSeRps, &TConfigSchemas::ConsultarNFSe, &TConfigSchemas::ConsultarNFSePorChave,
    &TConfigSchemas::ConsultarNFSePorFaixa, &TConfigSchemas::ConsultarNFSeServicoPrestado,
    &TConfigSchemas::ConsultarNFSeServicoTomado, &TConfigSchemas::CancelarNFSe, &TConfigSchemas::GerarNFSe,
    &TConfigSchemas::RecepcionarSincrono, &TConfigSchemas::SubstituirNFSe, &TConfigSchemas::AbrirSessao,
    &TConfigSchemas::FecharSessao, &TConfigSchemas::Teste, &TConfigSchemas::GerarToken, &TConfigSchemas::EnviarEvento,
    &TConfigSchemas::ConsultarEvento, &TConfigSchemas::ConsultarDFe, &TConfigSchemas::ConsultarParam,
    &TConfigSchemas::ConsultarSeqRps, &TConfigSchemas::ConsultarLinkNFSe, &TConfigSchemas::ObterDANFSE};

} // namespace

// The default body of the layout steps. Thrown from a Preparar or TratarRetorno step it passes
// through Executar to the caller, because the try block there covers only the call to the server.
[[noreturn]] void PassoNaoImplementado(const char* passo)
{
    throw ZADOdUVuDuriduvor(QStringLiteral("Passo %1 não implementado pelo provedor.").arg(QLatin1String(passo)));
}

// ---- TZUDaNFSeXConfigParams ---------------------------------------------------------------------

void TZUDaNFSeXConfigParams::setAsString(const QString& texto)
{
    // Adds to the parameters instead of replacing them: the lines of a new text go after those
    // already held. As linha stops at the first match, the text loaded first wins, which is how a
    // municipality overrides its provider.
    const QString t = texto.trimmed();
    if (t == m_asString)
        return;
    // Remembered even when empty, so only the text of the previous call is recognised as a repeat.
    // An empty text adds no line and removes none.
    m_asString = t;
    if (t.isEmpty())
        return;
    QString s = t;
    // The table writes name:value pairs parted by a bar, and linha looks for an equals sign.
    // "A:1|B:2" becomes the lines "A=1" and "B=2".
    s.replace(QLatin1Char(':'), QLatin1Char('='));
    m_linhas.append(s.split(QLatin1Char('|')));
}

// Gives the first line whose name matches, ignoring case, or null. The name asked for is trimmed
// but the one in the line isn't, and a line without an equals sign is passed over. The pointer
// goes into m_linhas, so it must not be kept across a setAsString that appends.
const QString* TZUDaNFSeXConfigParams::linha(const QString& AParam) const
{
    const QString nome = AParam.trimmed();
    for (const QString& l : m_linhas) {
        const qsizetype p = l.indexOf(QLatin1Char('='));
        if (p >= 0 && QStringView(l).left(p).compare(nome, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

bool TZUDaNFSeXConfigParams::TemParametro(const QString& AParam) const { return linha(AParam) != nullptr; }

// A missing parameter and one with an empty value both give an empty text; TemParametro tells them
// apart. The cut is at the first equals sign, so later ones belong to the value.
QString TZUDaNFSeXConfigParams::ValorParametro(const QString& AParam) const
{
    const QString* l = linha(AParam);
    return l ? l->mid(l->indexOf(QLatin1Char('=')) + 1) : QString();
}

// A search inside the value, ignoring case, not a comparison of list items: asking for
// "ConsultarNFSe" also succeeds when the value only lists "ConsultarNFSePorChave". Choose names
// that aren't part of one another.
bool TZUDaNFSeXConfigParams::ParamTemValor(const QString& AParam, const QString& AValor) const
{
    return ValorParametro(AParam).toLower().contains(AValor.toLower());
}

// ---- loading from the municipality table ----------------------------------------------------------

void TConfigGeral::LoadParams(const IniFile& AINI, const QString& ASession)
{
    // Loads pile up in Params, so the section read first has precedence over those read later.
    Params.setAsString(AINI.readString(ASession, u"Params"));
}

// Rewrites the whole production set with keys such as ProRecepcionar; LoadUrlHomologacao does the
// same with Hom for the other environment.
void TConfigWebServices::LoadUrlProducao(const IniFile& AINI, const QString& ASession)
{
    carregarUrls(Producao, AINI, ASession, QStringLiteral("Pro"));
}
void TConfigWebServices::LoadUrlHomologacao(const IniFile& AINI, const QString& ASession)
{
    carregarUrls(Homologacao, AINI, ASession, QStringLiteral("Hom"));
}
// Reads one text for both environments: the key LinkURL is looked up as ProLinkURL and HomLinkURL.
// With ASoVazio a value already present stays, and each environment is judged on its own, so one
// may be filled while the other is kept.
void TConfigWebServices::LoadTexto(QString TWebserviceInfo::*ACampo, const QString& AChave, const IniFile& AINI,
                                   const QString& ASession, bool ASoVazio)
{
    // The pairs hold pointers to the two members, so writing through the copied pair still changes
    // the configuration itself.
    for (auto [info, prefixo] : {std::pair{&Producao, "Pro"}, std::pair{&Homologacao, "Hom"}})
        if (!ASoVazio || (info->*ACampo).isEmpty())
            info->*ACampo = AINI.readString(ASession, QString(QLatin1String(prefixo) + AChave));
}
// Replaces a single address, so it has to come after LoadUrlProducao, which would write over it.
void TConfigWebServices::LoadUrlProducaoAPIPadraoNacional(const IniFile& AINI, const QString& AServico)
{
    carregarUrlNacional(Producao, AINI, AServico, "Pro");
}
void TConfigWebServices::LoadUrlHomologacaoAPIPadraoNacional(const IniFile& AINI, const QString& AServico)
{
    carregarUrlNacional(Homologacao, AINI, AServico, "Hom");
}

// ---- the provider ---------------------------------------------------------------------------------

TZUDaNFSeXProvider::TZUDaNFSeXProvider(TZUDaNFSeX* AOwner) : FAOwner(AOwner)
{
    // The other methods use FAOwner without testing it; refusing a null here is what lets them.
    if (!AOwner)
        throw ZADOdUVuDuriduvor(QStringLiteral("Componente ZUDaNFSeX não informado"));
}

TZUDaNFSeXProvider::~TZUDaNFSeXProvider() = default;

// Puts every default in place and reads the municipality table last. Settings a layout wants to
// differ must be made after this has run, since it writes over the names, limits, flags and
// schemas.
void TZUDaNFSeXProvider::Configuracao()
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    TGeralConfNFSe& geral = conf.Geral();

    TConfigGeral& g = FConfigGeral;
    g.Identificador = QStringLiteral("Id");
    g.QuebradeLinha = QStringLiteral(";");
    g.UseCertificateHTTP = true;
    g.UseAuthorizationHeader = false;
    // limitesEmissao picks between these: with the defaults a single emission takes at most 1 RPS
    // and a batch up to 50.
    g.NumMaxRpsGerar = 1;
    g.NumMaxRpsEnviar = 50;
    g.NumMinRpsEnviar = 1;
    g.TabServicosExt = false;
    // The mode used when a response asks for the automatic one. If it is still automatic after
    // that, modoEmissao sends through GerarNFSe.
    g.ModoEnvio = TmodoEnvio::meAutomatico;
    g.ConsultaSitLote = false;
    g.ConsultaLote = true;
    g.ConsultaNFSe = true;
    g.CancPreencherMotivo = false;
    g.CancPreencherSerieNfse = false;
    g.CancPreencherCodVerificacao = false;
    g.DetalharServico = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    g.FormatoArqRecibo = g.FormatoArqNota = g.FormatoArqEvento = TFormatoArq::tfaXml;
    // A fresh object clears the requirements left from an earlier configuration; ChecarCredenciais
    // would otherwise ask for credentials this provider doesn't use. The certificate flag has to
    // be set after the reset.
    g.Autenticacao = TZUDaNFSeXAutenticacao{};
    g.Autenticacao.RequerCertificado = true;
    g.ServicosDisponibilizados = TZUDaNFSeXServicosDispobilizados{};
    g.Particularidades = TZUDaNFSeXParticularidades{};
    g.ImprimirOptanteSN = true;

    g.Provedor = geral.Provedor;
    g.Versao = geral.Versao();
    g.xMunicipio = geral.xMunicipio();
    // Code 1 is production and any other value counts as homologation.
    g.Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? TZUDaTipoAmbiente::taProducao
                                                          : TZUDaTipoAmbiente::taHomologacao;
    g.CodIBGE = QString::number(geral.CodigoMunicipio());
    g.IniTabServicos = conf.Arquivos().IniTabServicos();

    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo.clear();
    m.PrefixoTS.clear();
    m.UsarNumLoteConsLote = false;
    // Also empties the namespace, so a value from an earlier SetXmlNameSpace doesn't outlive a new
    // configuration.
    const auto nomes = [](TDocElement& e, const char* inf, const char* doc) {
        e.xmlns.clear();
        e.InfElemento = QString::fromLatin1(inf);
        e.DocElemento = QString::fromLatin1(doc);
    };
    // The first text names the inner element that carries the Id and the second the root of the
    // message; AssinarMensagem hands both to the signer. An empty inner name means that no such
    // element is given.
    nomes(m.XmlRps, "InfRps", "Rps");
    nomes(m.LoteRps, "LoteRps", "EnviarLoteRpsEnvio");
    nomes(m.LoteRpsSincrono, "LoteRps", "EnviarLoteRpsSincronoEnvio");
    nomes(m.ConsultarSituacao, "", "ConsultarSituacaoLoteRpsEnvio");
    nomes(m.ConsultarLote, "", "ConsultarLoteRpsEnvio");
    nomes(m.ConsultarNFSeRps, "", "ConsultarNfseRpsEnvio");
    nomes(m.ConsultarNFSe, "", "ConsultarNfseEnvio");
    nomes(m.ConsultarNFSePorChave, "", "");
    nomes(m.ConsultarNFSePorFaixa, "", "ConsultarNfseFaixaEnvio");
    nomes(m.ConsultarNFSeServicoPrestado, "", "ConsultarNfseServicoPrestadoEnvio");
    nomes(m.ConsultarNFSeServicoTomado, "", "ConsultarNfseServicoTomadoEnvio");
    nomes(m.ConsultarLinkNFSe, "", "");
    nomes(m.CancelarNFSe, "InfPedidoCancelamento", "Pedido");
    nomes(m.GerarNFSe, "", "GerarNfseEnvio");
    nomes(m.SubstituirNFSe, "SubstituicaoNfse", "SubstituirNfseEnvio");
    // These messages have no default names. A layout that signs or builds them has to fill the
    // elements in, or the signer would receive an empty root name.
    for (TDocElement* e : {&m.AbrirSessao, &m.FecharSessao, &m.GerarToken, &m.EnviarEvento, &m.ConsultarEvento,
                           &m.ConsultarDFe, &m.ConsultarParam, &m.ConsultarSeqRps, &m.ObterDANFSE})
        nomes(*e, "", "");

    TConfigAssinar& a = FConfigAssinar;
    // Copied before the object is rebuilt. The reset switches the signing flags back to their
    // defaults, and the fields set after it have to come after it.
    const TAssinaturas assinaturas = geral.Assinaturas;
    a = TConfigAssinar{};
    a.IncluirURI = true;
    a.AssinaturaAdicional = false;
    a.Assinaturas = assinaturas;
    a.IdSignatureValue.clear();

    // Also turns Validar on, so a provider that has no schema must switch it off after this call.
    SetSchema(QStringLiteral("nfse.xsd"));
    FConfigWebServices.AtribVerLote.clear();
    CarregarConfigMunicipio();
}

namespace {

// Shared by the table below and the direct loads, which handle the link under rules of its own.
const QString kLinkURL = QStringLiteral("LinkURL");
// The texts of each environment a municipality may give and its provider's section completes.
const std::pair<QString TWebserviceInfo::*, QString> kTextos[] = {
    {&TWebserviceInfo::LinkURL, kLinkURL},
    {&TWebserviceInfo::XMLNameSpace, QStringLiteral("XMLNameSpace")},
    {&TWebserviceInfo::NameSpace, QStringLiteral("NameSpace")},
    {&TWebserviceInfo::SoapAction, QStringLiteral("SoapAction")},
};

} // namespace

// Combines the section of the municipality, keyed by its code, with the section of its provider.
// The municipality is read first; the provider then replaces a whole address set when the
// municipality gave none, and fills the single texts still empty. Some services may finally be
// pointed at the national section. The order of the loads is the precedence, so moving one changes
// which value wins.
void TZUDaNFSeXProvider::CarregarConfigMunicipio()
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    // The list of lines is joined and parsed as one ini text, on each call.
    const IniFile ini = IniFile::fromText(conf.WebServices().Params.join(QLatin1Char('\n')));
    const QString codigo = QString::number(conf.Geral().CodigoMunicipio());
    const QString prov = conf.Geral().xProvedor();
    const bool nacional = conf.Geral().Provedor == TnfseProvedor::proPadraoNacional;
    TConfigWebServices& ws = FConfigWebServices;

    ws.LoadUrlProducao(ini, codigo);
    ws.LoadUrlHomologacao(ini, codigo);
    for (const auto& [campo, chave] : kTextos)
        ws.LoadTexto(campo, chave, ini, codigo);
    FConfigGeral.LoadParams(ini, codigo);

    // The raw text is read again because the two tests below look for marks as the table writes
    // them: in FConfigGeral.Params the colon has already become an equals sign.
    QString params = ini.readString(codigo, u"Params");
    // A star in the municipality's Params cuts it off from the provider: the provider's text then
    // plays no part in the APIPropria test, and the national addresses further down aren't loaded.
    const bool semHeranca = params.contains(QLatin1Char('*'));
    // The provider's lines come after the municipality's whatever the "*" says.
    FConfigGeral.LoadParams(ini, prov);
    if (!semHeranca)
        params += ini.readString(prov, u"Params");
    const bool apiPropria = params.contains(QLatin1String("APIPropria:"));

    // Recepcionar stands for the whole environment. When it is empty, the provider's set replaces
    // everything, including a single address the municipality gave for another service. For the
    // national provider the provider's set prevails even over a filled one, unless APIPropria is
    // named.
    const bool semProducao = ws.Producao.Recepcionar.isEmpty();
    const bool semHomologacao = ws.Homologacao.Recepcionar.isEmpty();
    if (semProducao || (!apiPropria && nacional))
        ws.LoadUrlProducao(ini, prov);
    if (semHomologacao || (!apiPropria && nacional))
        ws.LoadUrlHomologacao(ini, prov);
    // For the national provider the last argument is false, so its link replaces the
    // municipality's. For the others it is true and only an empty link is filled.
    ws.LoadTexto(&TWebserviceInfo::LinkURL, kLinkURL, ini, prov, !nacional);

    if (!semHeranca) {
        const TZUDaNFSeXConfigParams& p = FConfigGeral.Params;
        for (const char* s : {"ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento",
                              "ConsultarDFe", "ConsultarParam", "ObterDANFSE"}) {
            // None of the seven names is contained in another, which the inner search of
            // ParamTemValor needs in order to tell them apart.
            const QString servico = QString::fromLatin1(s);
            // A service moves to the national address when the parameter lists it there and
            // doesn't also list it as the provider's own. With
            // "ServicosPadraoNacional:EnviarEvento" only EnviarEvento moves, in both environments,
            // and the other addresses stay.
            if (p.ParamTemValor(QStringLiteral("ServicosPadraoNacional"), servico)
                && !p.ParamTemValor(QStringLiteral("ServicosAPIPropria"), servico)) {
                ws.LoadUrlProducaoAPIPadraoNacional(ini, servico);
                ws.LoadUrlHomologacaoAPIPadraoNacional(ini, servico);
            }
        }
        // The national link comes only as a last resort, for an environment where neither the
        // municipality nor the provider gave one.
        if (p.ParamTemValor(QStringLiteral("ServicosPadraoNacional"), QStringLiteral("LinkNFSe"))) {
            ws.LoadTexto(&TWebserviceInfo::LinkURL, kLinkURL, ini, QStringLiteral("PadraoNacional"), true);
        }
    }

    // The link is left out because it was settled above by other rules. The remaining texts are
    // completed from the provider where the municipality left them empty.
    for (const auto& [campo, chave] : kTextos)
        if (campo != &TWebserviceInfo::LinkURL)
            ws.LoadTexto(campo, chave, ini, prov, true);
}

// Builds the Id attribute of the signature value, with its leading space so that it can be put
// straight into an opening tag. A prefix of "Ass_" and an extracted value of "Lote_7" give the Id
// "Ass_Lote_7". Without a configured prefix it returns nothing and no attribute is asked for.
QString TZUDaNFSeXProvider::GetIdSignatureValue(const QString& xml, const QString& docElement, const QString& IdAttr)
{
    if (FConfigAssinar.IdSignatureValue.isEmpty())
        return {};
    const QString valor = ExtrairURIAssinatura(xml, docElement, IdAttr);
    return QStringLiteral(" Id=\"") + escapar(FConfigAssinar.IdSignatureValue + valor) + QLatin1Char('"');
}

// ---- responses ----

TNFSeEmiteResponse& TZUDaNFSeXProvider::GerarResponse() const { return FAOwner->WebService().Gerar; }
// These accessors return references into the component's web service object, so callers read the
// results there after the call, and they stay until the next use of the same response. Emite and
// GeraLote have separate objects: generating a batch doesn't disturb the answer of the last
// emission.
TNFSeEmiteResponse& TZUDaNFSeXProvider::EmiteResponse() const { return FAOwner->WebService().Emite; }
TNFSeConsultaSituacaoResponse& TZUDaNFSeXProvider::ConsultaSituacaoResponse() const
{
    return FAOwner->WebService().ConsultaSituacao;
}
TNFSeConsultaLoteRpsResponse& TZUDaNFSeXProvider::ConsultaLoteRpsResponse() const
{
    return FAOwner->WebService().ConsultaLoteRps;
}
TNFSeConsultaNFSeporRpsResponse& TZUDaNFSeXProvider::ConsultaNFSeporRpsResponse() const
{
    return FAOwner->WebService().ConsultaNFSeporRps;
}
TNFSeConsultaNFSeResponse& TZUDaNFSeXProvider::ConsultaNFSeResponse() const { return FAOwner->WebService().ConsultaNFSe; }
TNFSeConsultaLinkNFSeResponse& TZUDaNFSeXProvider::ConsultaLinkNFSeResponse() const
{
    return FAOwner->WebService().ConsultaLinkNFSe;
}
TNFSeCancelaNFSeResponse& TZUDaNFSeXProvider::CancelaNFSeResponse() const { return FAOwner->WebService().CancelaNFSe; }
TNFSeSubstituiNFSeResponse& TZUDaNFSeXProvider::SubstituiNFSeResponse() const
{
    return FAOwner->WebService().SubstituiNFSe;
}
TNFSeGerarTokenResponse& TZUDaNFSeXProvider::GerarTokenResponse() const { return FAOwner->WebService().GerarToken; }
TNFSeEnviarEventoResponse& TZUDaNFSeXProvider::EnviarEventoResponse() const
{
    return FAOwner->WebService().EnviarEvento;
}
TNFSeConsultarEventoResponse& TZUDaNFSeXProvider::ConsultarEventoResponse() const
{
    return FAOwner->WebService().ConsultarEvento;
}
TNFSeConsultarDFeResponse& TZUDaNFSeXProvider::ConsultarDFeResponse() const { return FAOwner->WebService().ConsultarDFe; }
TNFSeConsultarParamResponse& TZUDaNFSeXProvider::ConsultarParamResponse() const
{
    return FAOwner->WebService().ConsultarParam;
}
TNFSeConsultarSeqRpsResponse& TZUDaNFSeXProvider::ConsultarSeqRpsResponse() const
{
    return FAOwner->WebService().ConsultarSeqRps;
}
TNFSeObterDANFSEResponse& TZUDaNFSeXProvider::ObterDANFSEResponse() const { return FAOwner->WebService().ObterDANFSE; }

// ---- document conversions ----

bool TZUDaNFSeXProvider::GerarXml(TNFSe& aNFSe, QString& aXml, QString& aAlerts, platform::xml::XmlDocument* aArvore)
{
    // The writer belongs to this call alone, so its text, tree and alerts must be taken out before
    // the method returns.
    std::unique_ptr<TNFSeWClass> w = CriarGeradorXml(aNFSe);
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const TGeralConfNFSe& geral = conf.Geral();
    w->Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? TZUDaTipoAmbiente::taProducao
                                                           : TZUDaTipoAmbiente::taHomologacao;
    w->CodMunEmit = geral.CodigoMunicipio();
    w->CNPJPrefeitura = geral.CNPJPrefeitura;
    w->CNPJEmitente = geral.Emitente.CNPJ;
    w->Usuario = geral.Emitente.WSUser;
    w->Senha = geral.Emitente.WSSenha;
    w->ChaveAcesso = geral.Emitente.WSChaveAcesso;
    w->ChaveAutoriz = geral.Emitente.WSChaveAutoriz;
    w->FraseSecreta = geral.Emitente.WSFraseSecr;
    w->Provedor = geral.Provedor;
    w->VersaoNFSe = geral.Versao();
    // A pointer into the component's configuration, not a copy; the configuration outlives the
    // writer.
    w->IniParams = &geral.PIniParams();
    w->FormatoDiscriminacao = geral.FormatoDiscriminacao;
    TNFSeWClassOptions& o = w->Opcoes();
    o.FormatoAlerta = geral.FormatoAlerta();
    o.RetirarAcentos = geral.RetirarAcentos;
    o.RetirarEspacos = geral.RetirarEspacos;
    o.IdentarXML = geral.IdentarXML;
    o.QuebraLinha = conf.WebServices().QuebradeLinha;
    // Date-times carry the offset of the component's time-zone rule for the state.
    w->FusoHorario = [&conf](const QString& uf, const QDateTime& d) {
        // The offset depends on the date as well as the state, so a date-time in daylight saving
        // time may carry another one than the same state's usual offset.
        return conf.WebServices().TimeZoneConf.TimeZoneParaUF(SiglaUFToCodigo(uf), d);
    };
    // The result is only returned at the end: text and alerts are handed over even when it is
    // false, so the caller can show what went wrong.
    const bool ok = w->GerarXml();
    // A layout that writes something other than XML leaves it in ConteudoTxt, which then takes the
    // place of the document.
    aXml = !w->ConteudoTxt.isEmpty() ? w->ConteudoTxt : QString::fromUtf8(w->Document().toXml());
    // Moved out only after the line above has turned the document into text; the other way round
    // there would be nothing left to write. For a plain text the caller's tree isn't touched, so
    // it mustn't be read as the new note.
    if (aArvore && w->ConteudoTxt.isEmpty())
        *aArvore = std::move(w->Document());
    aAlerts = w->ListaDeAlertas().join(QLatin1Char('\n'));
    return ok;
}

// Reads a note from XML with the reader of the layout. Type and text are taken back from the
// reader afterwards, because it may have changed its Arquivo while reading; aXmlTratado is that
// text and not necessarily aXML.
bool TZUDaNFSeXProvider::LerXML(const QString& aXML, TNFSe& aNFSe, TtpXML& ATipo, QString& aXmlTratado)
{
    std::unique_ptr<TNFSeRClass> r = CriarLeitorXml(aNFSe);
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    r->Arquivo = aXML;
    r->Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? TZUDaTipoAmbiente::taProducao
                                                           : TZUDaTipoAmbiente::taHomologacao;
    r->Provedor = conf.Geral().Provedor;
    r->IniParams = &conf.Geral().PIniParams();
    const bool ok = r->LerXml();
    ATipo = r->tpXML;
    aXmlTratado = r->Arquivo;
    // Set whatever the reader answered, so even a failed read leaves the name filled.
    if (aNFSe.Tomador.RazaoSocial.isEmpty())
        aNFSe.Tomador.RazaoSocial = TomadorNaoIdentificado();
    return ok;
}

// Uses the same writer as GerarXml but passes only the ini options and parameters; the issuer's
// credentials aren't handed over here.
QString TZUDaNFSeXProvider::GerarIni(TNFSe& aNFSe)
{
    std::unique_ptr<TNFSeWClass> w = CriarGeradorXml(aNFSe);
    w->Opcoes().GerarTodasSecoes = FAOwner->Configuracoes().Geral().GerarTodasSecoes;
    w->Opcoes().Documentar = FAOwner->Configuracoes().Geral().Documentar;
    w->IniParams = &FAOwner->Configuracoes().Geral().PIniParams();
    return w->GerarIni();
}

// Arquivo takes the ini text here, where LerXML puts the XML. Unlike that method it doesn't fill
// in an empty name of the customer.
bool TZUDaNFSeXProvider::LerIni(const QString& aINI, TNFSe& aNFSe)
{
    std::unique_ptr<TNFSeRClass> r = CriarLeitorXml(aNFSe);
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    r->Arquivo = aINI;
    r->Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? TZUDaTipoAmbiente::taProducao
                                                           : TZUDaTipoAmbiente::taHomologacao;
    r->Provedor = conf.Geral().Provedor;
    r->IniParams = &conf.Geral().PIniParams();
    return r->LerIni();
}

// ---- the service frame ----

struct TZUDaNFSeXProvider::Servico {
    // What sets one service apart from another; Executar supplies the rest. The defaults suit a
    // plain query. The functions have no default and Executar calls them without a test, so all
    // four must be set.
    TStatusZUDaNFSe statusInicial = TStatusZUDaNFSe::stNFSeIdle;
    // Expected to leave the message in the response's ArquivoEnvio, the text that is then signed,
    // validated and sent.
    std::function<void()> preparar;
    std::function<void()> assinar;
    // Runs only when the call brought back a reply without throwing; the client is gone by then.
    std::function<void()> tratar;
    // Decides the schema, the namespace and the client. It is ignored when metodoDaResposta is
    // set.
    TMetodo metodo = TMetodo::tmTodos;
    const TMetodo* metodoDaResposta = nullptr; // when set, read once Preparar has run
    // Sets the client's Prefixo (and Path), then carries the message; answers the reply.
    std::function<QString(TZUDaNFSeXWebservice&, const QString& cabecalho, const QString& mensagem)> chamar;
    // Passes the signed and validated message through AjustarMensagemEnvio just before it goes.
    bool ajustarMensagem = false;
    bool copiarHtml = false;
    TStatusZUDaNFSe statusChamada = TStatusZUDaNFSe::stNFSeEnvioWebService;
};

// Reports each missing credential, not just the first: a provider that requires a login gets two
// X119 errors when user and password are both blank. The requirements come from the configuration
// of the provider, the values from the issuer's.
void TZUDaNFSeXProvider::ChecarCredenciais(TNFSeWebserviceResponse& resposta)
{
    const TZUDaNFSeXAutenticacao& a = FConfigGeral.Autenticacao;
    const TGeralConfNFSe& geral = FAOwner->Configuracoes().Geral();
    const TEmitenteConfNFSe& e = geral.Emitente;
    // A value made only of spaces counts as missing.
    const auto falta = [&](bool requer, const QString& valor, const char* campo) {
        if (requer && valor.trimmed().isEmpty())
            adicionarErro(resposta.Erros, QStringLiteral("X119"),
                          QStringLiteral("O provedor %1 necessita que a propriedade: Configuracoes.Geral.Emitente.%2 seja informada.")
                              .arg(geral.xProvedor(), QLatin1String(campo)));
    };
    falta(a.RequerLogin, e.WSUser, "WSUser");
    falta(a.RequerLogin, e.WSSenha, "WSSenha");
    falta(a.RequerChaveAcesso, e.WSChaveAcesso, "WSChaveAcesso");
    falta(a.RequerChaveAutorizacao, e.WSChaveAutoriz, "WSChaveAutoriz");
    falta(a.RequerFraseSecreta, e.WSFraseSecr, "WSFraseSecr");
}

// Besides answering, it puts the component back to idle, so a caller that gets true has only to
// return. Alerts don't count, only errors.
bool TZUDaNFSeXProvider::pararSeErros(const TNFSeWebserviceResponse& resposta)
{
    if (resposta.Erros.Count() == 0)
        return false;
    FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    return true;
}

// The frame shared by the services: check credentials, prepare, sign, validate, send, treat. Each
// stage before the call stops the frame once Erros has an item. An exception from the call becomes
// an error in the response, while one thrown by the preparing, signing or treating step reaches
// the caller. The lists are cleared at the start, so an error added before this method would be
// lost.
void TZUDaNFSeXProvider::Executar(TNFSeWebserviceResponse& resposta, const Servico& s)
{
    resposta.Sucesso = false;
    resposta.Enviado = false;
    // A call stopped before it goes has no status of its own: the last call's would pass for the town's answer.
    resposta.RespStatusCode = 0;
    resposta.Erros.Clear();
    resposta.Alertas.Clear();
    resposta.Resumos.Clear();
    FAOwner->SetStatus(s.statusInicial);

    // Done before anything is built, so a missing password costs no numbering, file or signature.
    ChecarCredenciais(resposta);
    if (pararSeErros(resposta))
        return;
    TMetodo metodo = s.metodo;
    // the files a batch saves on its way (each RPS) reach the disk together, before it goes
    TZUDaDFe::GravacaoEmLote arquivos(*FAOwner);
    // One lambda with several returns leads every early stop through Concluir below, so the files
    // saved before an error are finished too.
    const bool pronto = [&] {
        s.preparar();
        if (pararSeErros(resposta))
            return false;
        // The last point at which the message may change without breaking the signature made next.
        AntesDeAssinar(resposta);
        s.assinar();
        if (pararSeErros(resposta))
            return false;
        // Read here and not earlier, because the preparing step may have chosen another method.
        metodo = s.metodoDaResposta ? *s.metodoDaResposta : s.metodo;
        ValidarSchema(resposta, metodo);
        return !pararSeErros(resposta);
    }();
    // Finished before the call goes out: if the connection fails, the files of what was about to
    // be sent are already there.
    arquivos.Concluir();
    if (!pronto)
        return;
    // Comes after signing and validation, so the text that travels may differ from the one checked
    // against the schema. The base version returns it unchanged.
    if (s.ajustarMensagem)
        resposta.ArquivoEnvio = AjustarMensagemEnvio(resposta.ArquivoEnvio, metodo);

    // Declared outside the try so that the handlers can still ask it for the status and the
    // envelopes.
    std::unique_ptr<TZUDaNFSeXWebservice> cliente;
    resposta.RespStatusCode = 0;
    try {
        FAOwner->SetStatus(s.statusChamada);
        cliente = CriarClienteWebService(metodo);
        // Set before the call on purpose of the failure case: when the connection drops halfway
        // the server may already have the message, and the response must not claim that nothing
        // went out.
        resposta.Enviado = true;
        resposta.ArquivoRetorno = s.chamar(*cliente, FConfigMsgDados.DadosCabecalho, resposta.ArquivoEnvio);
        resposta.RespStatusCode = cliente->HttpCode();
        if (s.copiarHtml)
            resposta.HtmlRetorno = cliente->HtmlRetorno();
        // At this point it means only that a reply came. Whether the reply is good is decided
        // after it has been treated.
        resposta.Sucesso = true;
        // The kept copy of the request: a password or key it carried is not kept with it.
        resposta.EnvelopeEnvio = FAOwner->SemCredenciais(QString::fromUtf8(cliente->Envio()));
        resposta.EnvelopeRetorno = TextoRecebido(cliente->Retorno());
    } catch (const EServicoNaoImplementado& e) {
        // The provider has no such service: said as such, never as a connection that failed.
        resposta.Enviado = false;
        adicionarErro(resposta.Erros, QStringLiteral("X001"),
                      QStringLiteral("O provedor %1 não oferece o serviço %2: nada foi enviado à prefeitura.")
                          .arg(FAOwner->Configuracoes().Geral().xProvedor(), e.Servico));
        resposta.Sucesso = false;
    } catch (const std::exception& e) {
        // Null when the client itself couldn't be created; then there is no status or envelope to
        // copy. Otherwise whatever was exchanged is kept, so a failed call can still be examined.
        if (cliente) {
            resposta.RespStatusCode = cliente->HttpCode();
            resposta.EnvelopeEnvio = FAOwner->SemCredenciais(QString::fromUtf8(cliente->Envio()));
            resposta.EnvelopeRetorno = TextoRecebido(cliente->Retorno());
        }
        // Error texts may quote the request, hence the same filter as for the kept envelope.
        adicionarErro(resposta.Erros, QStringLiteral("X999"),
                      QStringLiteral("Erro de Conexão: ") + FAOwner->SemCredenciais(textoDoErro(e)));
        resposta.Sucesso = false;
    }
    // Released before the reply is treated, so what TratarRetorno needs must already be in the
    // response.
    cliente.reset();

    if (resposta.Sucesso) {
        FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeAguardaProcesso);
        s.tratar();
        FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        // A reply the server marked as failed is no success, even when it brought nothing to read.
        if (resposta.Erros.Count() == 0 && resposta.RespStatusCode >= 300)
            adicionarErro(resposta.Erros, QStringLiteral("X999"),
                          QStringLiteral("Erro de Conexão: o WebService respondeu com o status HTTP %1 sem mensagens.")
                              .arg(resposta.RespStatusCode));
        // The final word belongs to the error list. A status 500 whose reply yielded messages
        // keeps just those; a 500 that yielded none gets the X999 above, and either way the result
        // is false.
        resposta.Sucesso = resposta.Erros.Count() == 0;
    } else {
        FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    }
}

namespace {

// Bundles the method, which picks schema and client, with the client operation that matches it, so
// the two can't drift apart.
struct ModoEmissao {
    TMetodo metodo;
    QString (TZUDaNFSeXWebservice::*operacao)(const QString&, const QString&);
    bool copiarHtml;
};

// Single and still automatic emission share the last return, GerarNFSe, the one mode here that
// asks for the HTML of the reply.
ModoEmissao modoEmissao(TmodoEnvio modo)
{
    switch (modo) {
    case TmodoEnvio::meLoteAssincrono: return {TMetodo::tmRecepcionar, &TZUDaNFSeXWebservice::Recepcionar, false};
    case TmodoEnvio::meLoteSincrono:
        return {TMetodo::tmRecepcionarSincrono, &TZUDaNFSeXWebservice::RecepcionarSincrono, false};
    case TmodoEnvio::meTeste: return {TMetodo::tmTeste, &TZUDaNFSeXWebservice::TesteEnvio, false};
    case TmodoEnvio::meUnitario:
    case TmodoEnvio::meAutomatico: break;
    }
    return {TMetodo::tmGerar, &TZUDaNFSeXWebservice::GerarNFSe, true};
}

// Writes the resolved mode back into the response, because AssinarEmitir and modoEmissao read it
// there. The single mode takes NumMaxRpsGerar; batches, the test and a mode that is still
// automatic take NumMaxRpsEnviar.
void limitesEmissao(TNFSeEmiteResponse& r, const TConfigGeral& g)
{
    if (r.ModoEnvio == TmodoEnvio::meAutomatico)
        r.ModoEnvio = g.ModoEnvio;
    r.MaxRps = r.ModoEnvio == TmodoEnvio::meUnitario ? g.NumMaxRpsGerar : g.NumMaxRpsEnviar;
}

QString prefixoData(const QDateTime& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Pads with zeros on the left: "123" at a width of 15 gives 000000000000123. The width is a
// minimum, so a longer number isn't cut.
QString numeroMascara(const QString& s, int largura)
{
    return QStringLiteral("%1").arg(platform::longOrZero(s), largura, 10, QLatin1Char('0'));
}

} // namespace

// Sends RPS in the mode of the response. The lambdas hold r by reference, which works because
// Executar runs them before this method returns.
void TZUDaNFSeXProvider::Emite()
{
    TNFSeEmiteResponse& r = EmiteResponse();
    // Must come before modoEmissao, which needs the resolved mode.
    limitesEmissao(r, FConfigGeral);
    r.MinRps = FConfigGeral.NumMinRpsEnviar;
    const ModoEmissao modo = modoEmissao(r.ModoEnvio);
    Servico s;
    s.statusInicial = TStatusZUDaNFSe::stNFSeRecepcao;
    s.preparar = [&] { PrepararEmitir(r); };
    s.assinar = [&] { AssinarEmitir(r); };
    s.tratar = [&] { TratarRetornoEmitir(r); };
    s.metodo = modo.metodo;
    s.ajustarMensagem = true;
    s.copiarHtml = modo.copiarHtml;
    s.chamar = [&r, modo](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {
        // Read when the call is made, so a batch number filled in while preparing is the one used.
        c.Prefixo = r.NumeroLote;
        return (c.*modo.operacao)(cab, msg);
    };
    Executar(r, s);
}

// Makes the signed batch as Emite would, but saves it instead of sending it. It follows the first
// half of Executar step by step, so a change in the order there usually belongs here too.
// Credentials aren't checked, since nothing is sent.
void TZUDaNFSeXProvider::GeraLote()
{
    TNFSeEmiteResponse& r = GerarResponse();
    r.Sucesso = false;
    r.Erros.Clear();
    r.Alertas.Clear();
    r.Resumos.Clear();
    FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeRecepcao);
    limitesEmissao(r, FConfigGeral);
    const TMetodo metodo = modoEmissao(r.ModoEnvio).metodo;

    // each RPS file and the batch's reach the disk together
    TZUDaDFe::GravacaoEmLote arquivos(*FAOwner);
    // As in Executar, every stop leads through Concluir below.
    const bool pronto = [&] {
        PrepararEmitir(r);
        if (pararSeErros(r))
            return false;
        AntesDeAssinar(r);
        AssinarEmitir(r);
        if (pararSeErros(r))
            return false;
        ValidarSchema(r, metodo);
        if (pararSeErros(r))
            return false;
        // Batch 7 is saved as 7-env-lot.xml. The bare name is handed to the component, and only a
        // successful run turns it into a full path below.
        r.NomeArq = r.NumeroLote + QStringLiteral("-env-lot.xml");
        FAOwner->GravarDocumento(r.NomeArq, r.ArquivoEnvio);
        return true;
    }();
    arquivos.Concluir();
    if (!pronto)
        return;
    r.NomeArq = comBarra(FAOwner->Configuracoes().Arquivos().PathSalvar()) + r.NomeArq;
    FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    r.Sucesso = r.Erros.Count() == 0;
}

// Writes a whole service method. Passo gives the names of the three steps, and PrefixoExpr is an
// expression evaluated inside the call, where it sees the client as c and the response as r;
// renaming either breaks the uses below. A service that needs the HTML copy, the message
// adjustment or a method chosen while preparing can't use the macro and is written out by hand.
#define KIV_NFSE_SERVICO_SIMPLES(Template, Passo, Resposta, Status, Metodo, Operacao, PrefixoExpr)           \
    void TZUDaNFSeXProvider::Template()                                                                       \
    {                                                                                                         \
        auto& r = Resposta();                                                                                 \
        Servico s;                                                                                            \
        s.statusInicial = TStatusZUDaNFSe::Status;                                                            \
        s.preparar = [&] { Preparar##Passo(r); };                                                             \
        s.assinar = [&] { Assinar##Passo(r); };                                                               \
        s.tratar = [&] { TratarRetorno##Passo(r); };                                                          \
        s.metodo = TMetodo::Metodo;                                                                           \
        s.chamar = [&r](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {                    \
            PrefixoExpr;                                                                                      \
            return c.Operacao(cab, msg);                                                                      \
        };                                                                                                    \
        Executar(r, s);                                                                                       \
    }

// The last argument sets the prefix handed to the client: the protocol for batch queries, number
// and series joined for an RPS (12 and A give "12A"), the note number for a cancellation or its
// key when there is no number. Services without one pass an expression that does nothing.
KIV_NFSE_SERVICO_SIMPLES(ConsultaSituacao, ConsultaSituacao, ConsultaSituacaoResponse, stNFSeConsultaSituacao,
                         tmConsultarSituacao, ConsultarSituacao, c.Prefixo = r.Protocolo)
KIV_NFSE_SERVICO_SIMPLES(ConsultaLoteRps, ConsultaLoteRps, ConsultaLoteRpsResponse, stNFSeConsulta, tmConsultarLote,
                         ConsultarLote, c.Prefixo = r.Protocolo)
KIV_NFSE_SERVICO_SIMPLES(ConsultaNFSeporRps, ConsultaNFSeporRps, ConsultaNFSeporRpsResponse, stNFSeConsulta,
                         tmConsultarNFSePorRps, ConsultarNFSePorRps, c.Prefixo = r.NumeroRps + r.SerieRps)
KIV_NFSE_SERVICO_SIMPLES(CancelaNFSe, CancelaNFSe, CancelaNFSeResponse, stNFSeCancelamento, tmCancelarNFSe, Cancelar,
                         c.Prefixo = r.InfCancelamento.NumeroNFSe.isEmpty() ? r.InfCancelamento.ChaveNFSe
                                                                            : r.InfCancelamento.NumeroNFSe)
KIV_NFSE_SERVICO_SIMPLES(GerarToken, GerarToken, GerarTokenResponse, stNFSeGerarToken, tmGerarToken, GerarToken,
                         (void)0)
KIV_NFSE_SERVICO_SIMPLES(ConsultarEvento, ConsultarEvento, ConsultarEventoResponse, stNFSeConsultarEvento,
                         tmConsultarEvento, ConsultarEvento, c.Prefixo = r.ChaveNFSe)
KIV_NFSE_SERVICO_SIMPLES(ConsultarDFe, ConsultarDFe, ConsultarDFeResponse, stNFSeConsultarDFe, tmConsultarDFe,
                         ConsultarDFe, c.Prefixo = r.ChaveNFSe)
KIV_NFSE_SERVICO_SIMPLES(ConsultarParam, ConsultarParam, ConsultarParamResponse, stNFSeConsultarParam,
                         tmConsultarParam, ConsultarParam,
                         c.Prefixo = QString::number(r.CodigoMunicipio) + QLatin1Char('-')
                                     + ParamMunicToStr(r.tpParamMunic))
KIV_NFSE_SERVICO_SIMPLES(ConsultarSeqRps, ConsultarSeqRps, ConsultarSeqRpsResponse, stNFSeConsultarSeqRps,
                         tmConsultarSeqRps, ConsultarSeqRps, (void)0)
KIV_NFSE_SERVICO_SIMPLES(ObterDANFSE, ObterDANFSE, ObterDANFSEResponse, stNFSEObterDANFSE, tmObterDANFSE,
                         ObterDANFSE, (void)0)
#undef KIV_NFSE_SERVICO_SIMPLES

void TZUDaNFSeXProvider::ConsultaNFSe()
{
    // One entry for several kinds of query: r.Metodo picks the client operation, and with it the
    // schema and address.
    TNFSeConsultaNFSeResponse& r = ConsultaNFSeResponse();
    Servico s;
    s.statusInicial = TStatusZUDaNFSe::stNFSeConsulta;
    s.preparar = [&] { PrepararConsultaNFSe(r); };
    s.assinar = [&] { AssinarConsultaNFSe(r); };
    s.tratar = [&] { TratarRetornoConsultaNFSe(r); };
    // The Preparar step may choose the method: the frame reads it from the response after it.
    s.metodoDaResposta = &r.Metodo;
    // Queries, like single emission, keep the HTML of the reply.
    s.copiarHtml = true;
    s.chamar = [&r](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {
        const TInfConsultaNFSe& q = r.InfConsultaNFSe;
        // With both dates the prefix is start and end, eight digits each. Otherwise it is the
        // first and last number in 15 places each and the page in 6, so notes 5 to 9 on page 1
        // give 36 digits, and different pages give different prefixes.
        if (q.DataInicial.isValid() && q.DataFinal.isValid() && !q.DataInicial.isNull() && !q.DataFinal.isNull())
            c.Prefixo = prefixoData(q.DataInicial) + prefixoData(q.DataFinal);
        else
            c.Prefixo = numeroMascara(q.NumeroIniNFSe, 15) + numeroMascara(q.NumeroFinNFSe, 15)
                        + QStringLiteral("%1").arg(q.Pagina, 6, 10, QLatin1Char('0'));
        // Brought into line with the method just before the call, so the treating step knows which
        // query was made. AssinarConsultaNFSe has run by then and saw the value from before.
        TtpConsulta& tipo = r.InfConsultaNFSe.tpConsulta;
        switch (r.Metodo) {
        case TMetodo::tmConsultarNFSePorFaixa: tipo = TtpConsulta::tcPorFaixa; return c.ConsultarNFSePorFaixa(cab, msg);
        case TMetodo::tmConsultarNFSeServicoPrestado:
            tipo = TtpConsulta::tcServicoPrestado;
            return c.ConsultarNFSeServicoPrestado(cab, msg);
        case TMetodo::tmConsultarNFSeServicoTomado:
            tipo = TtpConsulta::tcServicoTomado;
            return c.ConsultarNFSeServicoTomado(cab, msg);
        case TMetodo::tmConsultarNFSePorChave: tipo = TtpConsulta::tcPorChave; return c.ConsultarNFSePorChave(cab, msg);
        // Any other method is sent as a query by number.
        default: break;
        }
        tipo = TtpConsulta::tcPorNumero;
        return c.ConsultarNFSe(cab, msg);
    };
    Executar(r, s);
}

void TZUDaNFSeXProvider::ConsultaLinkNFSe()
{
    TNFSeConsultaLinkNFSeResponse& r = ConsultaLinkNFSeResponse();
    Servico s;
    s.statusInicial = TStatusZUDaNFSe::stNFSeConsulta;
    s.preparar = [&] { PrepararConsultaLinkNFSe(r); };
    s.assinar = [&] { AssinarConsultaLinkNFSe(r); };
    s.tratar = [&] { TratarRetornoConsultaLinkNFSe(r); };
    // Picks schema, namespace and client, so it must be set by the time preparing ends. The
    // operation called below is ConsultarLinkNFSe whatever it says.
    s.metodoDaResposta = &r.Metodo;
    // Keeps the status of a query during the call instead of the default for sending.
    s.statusChamada = TStatusZUDaNFSe::stNFSeConsulta;
    s.chamar = [&r](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {
        c.Prefixo = r.Protocolo;
        return c.ConsultarLinkNFSe(cab, msg);
    };
    Executar(r, s);
}

void TZUDaNFSeXProvider::EnviarEvento()
{
    TNFSeEnviarEventoResponse& r = EnviarEventoResponse();
    Servico s;
    s.statusInicial = TStatusZUDaNFSe::stNFSeGerarToken;
    s.preparar = [&] { PrepararEnviarEvento(r); };
    s.assinar = [&] { AssinarEnviarEvento(r); };
    s.tratar = [&] { TratarRetornoEnviarEvento(r); };
    s.metodo = TMetodo::tmEnviarEvento;
    // Set here and in Emite only; the other services send the message just as it was validated.
    s.ajustarMensagem = true;
    TZUDaNFSeX* dono = FAOwner;
    s.chamar = [&r, dono](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {
        c.Prefixo = r.InfEvento.pedRegEvento.ID;
        const TEmitenteConfNFSe& emitente = dono->Configuracoes().Geral().Emitente;
        // The folder is worked out from the issuer when the call is made. No date is given, so the
        // choice of the period is left to GetPathEvento.
        c.Path = dono->Configuracoes().Arquivos().GetPathEvento({}, emitente.CNPJ,
                                                               emitente.DadosEmitente.InscricaoEstadual);
        return c.EnviarEvento(cab, msg);
    };
    Executar(r, s);
}

// Works in two stages. First a cancellation order is prepared and signed in a temporary response
// and kept in PedCanc; then the substitution runs through the usual frame and can carry that
// order. The cancellation is neither validated on its own nor sent. An error in the first stage is
// copied to this response and ends the call.
void TZUDaNFSeXProvider::SubstituiNFSe()
{
    TNFSeSubstituiNFSeResponse& r = SubstituiNFSeResponse();
    // Executar clears these again, but the cancellation stage may return before getting there, and
    // old errors would then mix with the new ones.
    r.Sucesso = false;
    r.Erros.Clear();
    r.Alertas.Clear();
    r.Resumos.Clear();
    FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeSubstituicao);

    {
        // A local response, so the component's own CancelaNFSe response stays as the last real
        // cancellation left it.
        TNFSeCancelaNFSeResponse canc;
        canc.Sucesso = false;
        canc.Erros.Clear();
        canc.Alertas.Clear();
        canc.Resumos.Clear();
        // Copied field by field: a field that PrepararCancelaNFSe reads and that isn't listed here
        // would arrive empty.
        const TInfCancelamento& de = r.InfCancelamento;
        TInfCancelamento& para = canc.InfCancelamento;
        para.NumeroNFSe = de.NumeroNFSe;
        para.SerieNFSe = de.SerieNFSe;
        para.CodCancelamento = de.CodCancelamento;
        para.MotCancelamento = de.MotCancelamento;
        para.NumeroLote = de.NumeroLote;
        para.CodVerificacao = de.CodVerificacao;
        para.NumeroNFSeSubst = de.NumeroNFSeSubst;
        para.CodMunicipio = de.CodMunicipio;

        // The local response ends with its block, so its errors have to be moved over before
        // returning. It also sets the idle status that Executar would set.
        const auto repassar = [&] {
            for (const TNFSeEventoCollectionItem& e : canc.Erros)
                adicionarErro(r.Erros, e.Codigo, e.Descricao);
            FAOwner->SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        };
        PrepararCancelaNFSe(canc);
        if (canc.Erros.Count() > 0) {
            repassar();
            return;
        }
        // The order is made as a cancellation is, and travels inside the substitution: its signature names the
        // order by its Id, never the whole cancellation request it was built in.
        AntesDeAssinar(canc);
        {
            // The flag makes AssinarMensagem look up the attribute that really holds the order's
            // Id. It is put back on both ways out, since later signatures of this provider read
            // the same member.
            const bool antes = FAssinaturaAninhada;
            FAssinaturaAninhada = true;
            try {
                AssinarCancelaNFSe(canc);
            } catch (...) {
                FAssinaturaAninhada = antes;
                throw;
            }
            FAssinaturaAninhada = antes;
        }
        if (canc.Erros.Count() > 0) {
            repassar();
            return;
        }
        // Must be filled before the frame below starts, because PrepararSubstituiNFSe runs inside
        // it. Executar clears the lists of the response but not this field.
        r.PedCanc = ExtrairTagXml(canc.ArquivoEnvio, QStringLiteral("CancelarNfseEnvio"), false, true);
    }

    Servico s;
    s.statusInicial = TStatusZUDaNFSe::stNFSeSubstituicao;
    s.preparar = [&] { PrepararSubstituiNFSe(r); };
    s.assinar = [&] { AssinarSubstituiNFSe(r); };
    s.tratar = [&] { TratarRetornoSubstituiNFSe(r); };
    s.metodo = TMetodo::tmSubstituirNFSe;
    s.chamar = [&r](TZUDaNFSeXWebservice& c, const QString& cab, const QString& msg) {
        c.Prefixo = r.InfCancelamento.NumeroNFSe;
        return c.SubstituirNFSe(cab, msg);
    };
    // Steps 3 to 8 of the frame: the lists were cleared above and must keep nothing but this call's.
    Executar(r, s);
}

// ---- validation and signing ----

void TZUDaNFSeXProvider::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // Two settings with different strictness: Validar demands a schema, ValidarSeHouver checks
    // only when the file is there. With neither, the message goes unchecked.
    if (!FConfigSchemas.Validar && !FConfigSchemas.ValidarSeHouver)
        return;
    const QString nome = FConfigSchemas.*linhaDe(aMetodo).schema;
    // Three stars mark a service the provider doesn't have. The strict setting turns that into an
    // error and so stops the call; the lenient one lets it pass.
    if (nome == u"***") {
        if (FConfigSchemas.Validar)
            adicionarErro(Response.Erros, QStringLiteral("X001"), QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    }
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    // The schema lies either in the folder for provider and version that GetSchemaPath builds or
    // directly in the schema folder.
    const QString caminho = conf.Geral().MontarPathSchema ? comBarra(GetSchemaPath()) + nome
                                                          : conf.Arquivos().PathSchemas() + nome;
    // Under the strict setting a missing file isn't skipped here, so it goes on to the validator.
    if (!FConfigSchemas.Validar && (nome.isEmpty() || !QFile::exists(caminho)))
        return;
    // The namespace lives in the SSL object shared by the calls, so it has to be set for this
    // method right before validating; otherwise the one of the previous call would be used.
    SetNameSpaceURI(aMetodo);
    QString erro;
    // The verdict is taken from the error text; empty means the message passed.
    FAOwner->SSL().Validar(Response.ArquivoEnvio, caminho, erro);
    if (!erro.isEmpty())
        adicionarErro(Response.Erros, QStringLiteral("X800"), QStringLiteral("Erro de Validação: ") + erro);
}

// Three methods have no element of their own (tmGerarLote, tmTeste and tmTodos) and use the
// default namespace set by SetXmlNameSpace.
void TZUDaNFSeXProvider::SetNameSpaceURI(TMetodo aMetodo)
{
    const LinhaMetodo& l = linhaDe(aMetodo);
    FAOwner->SSL().NameSpaceURI = l.elemento ? (FConfigMsgDados.*l.elemento).xmlns : FDefaultNameSpaceURI;
}

// Gives all services the same file and switches strict validation on. Individual names, the three
// stars, or a Validar of false have to be set after it.
void TZUDaNFSeXProvider::SetSchema(const QString& aNomeSchema)
{
    for (QString TConfigSchemas::*s : kSchemas)
        FConfigSchemas.*s = aNomeSchema;
    FConfigSchemas.Validar = true;
}

// Overwrites the namespace of each message, so a message with a different one must be set after
// this call. The default kept here serves the methods without an element.
void TZUDaNFSeXProvider::SetXmlNameSpace(const QString& aNameSpace)
{
    for (TDocElement TConfigMsgDados::*e : kElementos)
        (FConfigMsgDados.*e).xmlns = aNameSpace;
    FDefaultNameSpaceURI = aNameSpace;
}

namespace {

// The attribute that carries the Id of the element `inf` names (the given one first); `padrao` when it has none.
QString AtributoDoId(const QString& xml, const QString& inf, const QString& padrao)
{
    // Drops a namespace prefix: "ns:InfPedidoCancelamento" becomes "InfPedidoCancelamento".
    // Without a colon the index is -1, the cut starts at 0 and the name stays whole.
    const QString local = inf.mid(inf.indexOf(QLatin1Char(':')) + 1);
    try {
        const platform::xml::XmlDocument d = platform::xml::XmlDocument::parse(xml);
        // A std::function so that the lambda can call itself. It goes depth first in document
        // order and gives the first element with that local name, or an empty node, which tests as
        // false.
        std::function<platform::xml::XmlNode(const platform::xml::XmlNode&)> achar =
            [&](const platform::xml::XmlNode& n) -> platform::xml::XmlNode {
            if (n.localName() == local)
                return n;
            for (const platform::xml::XmlNode& f : n.childElements())
                if (const platform::xml::XmlNode a = achar(f))
                    return a;
            return {};
        };
        // Only the first matching element is examined. Attribute names are case sensitive in XML,
        // hence the three spellings; an attribute that is present but empty is passed over, as a
        // signature could not refer to it.
        if (const platform::xml::XmlNode alvo = achar(d.root()))
            for (const QString& a : {padrao, QStringLiteral("Id"), QStringLiteral("id"), QStringLiteral("ID")})
                if (!alvo.attribute(a).value_or(QString()).isEmpty())
                    return a;
    } catch (const std::exception&) {
        // not XML: the signer says so
    }
    return padrao;
}

} // namespace

// Signs ArquivoEnvio in place when the flag asks for it. On failure the text isn't replaced and an
// X801 error is added, which makes the caller stop before the unsigned message is sent.
void TZUDaNFSeXProvider::AssinarMensagem(TNFSeWebserviceResponse& Response, bool assinar, const TDocElement& elemento,
                                         const QString& docElement, const QString& infElement)
{
    if (!assinar)
        return;
    // The attribute the signature refers to. With IncluirURI it is the same Identificador that
    // GerarIdLote and GerarIdCancelamento write, so builder and signer agree.
    QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    // A nested order may use another spelling of the attribute than the one configured for the
    // outer message, so the text itself is consulted.
    if (FAssinaturaAninhada)
        idAttr = AtributoDoId(Response.ArquivoEnvio, infElement, idAttr);
    try {
        // Takes the element name without its prefix, while the signer gets the prefixed
        // docElement. It must read the message before the next line replaces it.
        const QString idValor = GetIdSignatureValue(Response.ArquivoEnvio, elemento.DocElemento, idAttr);
        Response.ArquivoEnvio = FAOwner->SSL().Assinar(Response.ArquivoEnvio, docElement, infElement, {}, {}, {},
                                                        idAttr, idValor);
    } catch (const std::exception& e) {
        adicionarErro(Response.Erros, QStringLiteral("X801"), QStringLiteral("Erro ao Assinar: ") + textoDoErro(e));
    }
}

namespace {
// Lets callers join prefix and name without a test: "ns" gives "ns:" and an empty prefix gives
// nothing.
QString comDoisPontos(const QString& prefixo) { return prefixo.isEmpty() ? QString() : prefixo + QLatin1Char(':'); }
} // namespace

// Campo names a flag in TConfigAssinar and an element in TConfigMsgDados at once, so the two
// structures must keep the same field names. The root name gets the general prefix; the inner name
// goes as configured.
#define KIV_NFSE_ASSINAR_SIMPLES(Passo, Resposta, Campo)                                                      \
    void TZUDaNFSeXProvider::Assinar##Passo(Resposta& Response)                                               \
    {                                                                                                         \
        const TDocElement& e = FConfigMsgDados.Campo;                                                         \
        AssinarMensagem(Response, FConfigAssinar.Campo, e, comDoisPontos(FConfigMsgDados.Prefixo) + e.DocElemento, \
                        e.InfElemento);                                                                       \
    }
KIV_NFSE_ASSINAR_SIMPLES(ConsultaSituacao, TNFSeConsultaSituacaoResponse, ConsultarSituacao)
KIV_NFSE_ASSINAR_SIMPLES(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, ConsultarLote)
KIV_NFSE_ASSINAR_SIMPLES(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, ConsultarNFSeRps)
KIV_NFSE_ASSINAR_SIMPLES(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse, ConsultarLinkNFSe)
KIV_NFSE_ASSINAR_SIMPLES(CancelaNFSe, TNFSeCancelaNFSeResponse, CancelarNFSe)
KIV_NFSE_ASSINAR_SIMPLES(SubstituiNFSe, TNFSeSubstituiNFSeResponse, SubstituirNFSe)
KIV_NFSE_ASSINAR_SIMPLES(GerarToken, TNFSeGerarTokenResponse, GerarToken)
KIV_NFSE_ASSINAR_SIMPLES(EnviarEvento, TNFSeEnviarEventoResponse, EnviarEvento)
KIV_NFSE_ASSINAR_SIMPLES(ConsultarEvento, TNFSeConsultarEventoResponse, ConsultarEvento)
KIV_NFSE_ASSINAR_SIMPLES(ConsultarDFe, TNFSeConsultarDFeResponse, ConsultarDFe)
KIV_NFSE_ASSINAR_SIMPLES(ConsultarParam, TNFSeConsultarParamResponse, ConsultarParam)
KIV_NFSE_ASSINAR_SIMPLES(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse, ConsultarSeqRps)
KIV_NFSE_ASSINAR_SIMPLES(ObterDANFSE, TNFSeObterDANFSEResponse, ObterDANFSE)
#undef KIV_NFSE_ASSINAR_SIMPLES

void TZUDaNFSeXProvider::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    // The query by number, by key and any kind not listed in the switch keep these two. Flag and
    // element are chosen as a pair, so a provider can sign one kind of query and not another.
    bool TConfigAssinar::*flag = &TConfigAssinar::ConsultarNFSe;
    TDocElement TConfigMsgDados::*elemento = &TConfigMsgDados::ConsultarNFSe;
    switch (Response.InfConsultaNFSe.tpConsulta) {
    case TtpConsulta::tcPorFaixa:
    // A query by period travels in the same message as one by range, so it shares its flag and
    // names.
    case TtpConsulta::tcPorPeriodo:
        flag = &TConfigAssinar::ConsultarNFSePorFaixa;
        elemento = &TConfigMsgDados::ConsultarNFSePorFaixa;
        break;
    case TtpConsulta::tcServicoPrestado:
        flag = &TConfigAssinar::ConsultarNFSeServicoPrestado;
        elemento = &TConfigMsgDados::ConsultarNFSeServicoPrestado;
        break;
    case TtpConsulta::tcServicoTomado:
        flag = &TConfigAssinar::ConsultarNFSeServicoTomado;
        elemento = &TConfigMsgDados::ConsultarNFSeServicoTomado;
        break;
    default: break;
    }
    const TDocElement& e = FConfigMsgDados.*elemento;
    AssinarMensagem(Response, FConfigAssinar.*flag, e, comDoisPontos(FConfigMsgDados.Prefixo) + e.DocElemento,
                    e.InfElemento);
}

void TZUDaNFSeXProvider::AssinarEmitir(TNFSeEmiteResponse& Response)
{
    // Works in two passes: the first leaves at once if the provider doesn't offer the mode, the
    // second picks the message to sign.
    const TZUDaNFSeXServicosDispobilizados& sd = FConfigGeral.ServicosDisponibilizados;
    // Leaving here adds no error and no signature, so a layout has to mark the modes it offers in
    // ServicosDisponibilizados to have them signed. The automatic mode isn't tested.
    switch (Response.ModoEnvio) {
    case TmodoEnvio::meTeste:
        if (!sd.TestarEnvio)
            return;
        break;
    case TmodoEnvio::meLoteSincrono:
        if (!sd.EnviarLoteSincrono)
            return;
        break;
    case TmodoEnvio::meLoteAssincrono:
        if (!sd.EnviarLoteAssincrono)
            return;
        break;
    case TmodoEnvio::meUnitario:
        if (!sd.EnviarUnitario)
            return;
        break;
    case TmodoEnvio::meAutomatico: break;
    }
    const QString prefixo = comDoisPontos(FConfigMsgDados.Prefixo);
    const QString prefixoTS = comDoisPontos(FConfigMsgDados.PrefixoTS);
    switch (Response.ModoEnvio) {
    case TmodoEnvio::meLoteAssincrono:
    // The test sends the same message as the asynchronous batch, so it is signed by the same
    // names.
    case TmodoEnvio::meTeste: {
        const TDocElement& e = FConfigMsgDados.LoteRps;
        AssinarMensagem(Response, FConfigAssinar.LoteRps, e, prefixo + e.DocElemento, e.InfElemento);
        return;
    }
    case TmodoEnvio::meLoteSincrono: {
        const TDocElement& e = FConfigMsgDados.LoteRpsSincrono;
        // Same flag as the asynchronous batch, but the inner name also takes the prefix. With "ns"
        // the signer gets "ns:EnviarLoteRpsSincronoEnvio" and "ns:LoteRps", where the other batch
        // gives plain "LoteRps".
        AssinarMensagem(Response, FConfigAssinar.LoteRps, e, prefixo + e.DocElemento, prefixo + e.InfElemento);
        return;
    }
    default: break;
    }
    // Single emission has a flag of its own, LoteGerarNFSe, and its inner element takes the prefix
    // of the types, PrefixoTS.
    const TDocElement& e = FConfigMsgDados.GerarNFSe;
    AssinarMensagem(Response, FConfigAssinar.LoteGerarNFSe, e, prefixo + e.DocElemento, prefixoTS + e.InfElemento);
}

// ---- the steps a layout supplies ----

#define KIV_NFSE_PASSOS_ABSTRATOS(Servico, Resposta)                                                          \
    void TZUDaNFSeXProvider::Preparar##Servico(Resposta&) { PassoNaoImplementado("Preparar" #Servico); }       \
    void TZUDaNFSeXProvider::GerarMsgDados##Servico(Resposta&, TNFSeParamsResponse&)                          \
    {                                                                                                         \
        PassoNaoImplementado("GerarMsgDados" #Servico);                                                       \
    }                                                                                                         \
    void TZUDaNFSeXProvider::TratarRetorno##Servico(Resposta&) { PassoNaoImplementado("TratarRetorno" #Servico); }
// One set of throwing bodies per service in the list. A layout has to supply the steps of the
// services it offers; calling one it doesn't ends with the step's name in the message.
KIV_NFSE_SERVICOS_PROVEDOR(KIV_NFSE_PASSOS_ABSTRATOS)
#undef KIV_NFSE_PASSOS_ABSTRATOS

QString TZUDaNFSeXProvider::AjustarMensagemEnvio(const QString& AMensagem, TMetodo) { return AMensagem; }

// ---- message pieces ----

QString TZUDaNFSeXProvider::GetCpfCnpj(const QString& CpfCnpj, const QString& Prefixo) const
{
    // Punctuation is dropped, so a formatted number works as well as a bare one. Without a digit
    // there is no element at all, rather than an empty one.
    const QString d = platform::digitsOf(CpfCnpj);
    if (d.isEmpty())
        return {};
    // Fourteen digits make a Cnpj and any other count a Cpf; the length isn't checked further.
    // With the prefix "tc:" and 14 digits the element is tc:Cnpj.
    const QString tag = Prefixo + (d.size() == 14 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"));
    return QLatin1Char('<') + tag + QLatin1Char('>') + d + QStringLiteral("</") + tag + QLatin1Char('>');
}

QString TZUDaNFSeXProvider::GetInscMunic(const QString& InscMunic, const QString& Prefixo) const
{
    // Kept as typed, because a registration may hold letters or punctuation; that is also why it
    // is escaped where the digits above aren't.
    if (InscMunic.isEmpty())
        return {};
    const QString tag = Prefixo + QStringLiteral("InscricaoMunicipal");
    return QLatin1Char('<') + tag + QLatin1Char('>') + escapar(InscMunic) + QStringLiteral("</") + tag
           + QLatin1Char('>');
}

QString TZUDaNFSeXProvider::GerarCabecalho(const QString& Namespace) const
{
    // Without a namespace of its own the header takes the one of the RPS, so SetXmlNameSpace must
    // have run before this if the header is to have one.
    const QString ns = Namespace.isEmpty() ? FConfigMsgDados.XmlRps.xmlns : Namespace;
    return QStringLiteral("<cabecalho versao=\"") + escapar(FConfigWebServices.VersaoAtrib) + QStringLiteral("\" xmlns=\"")
           + escapar(ns) + QStringLiteral("\"><versaoDados>") + escapar(FConfigWebServices.VersaoDados)
           + QStringLiteral("</versaoDados></cabecalho>");
}

QString TZUDaNFSeXProvider::GerarIdLote(const QString& ANumeroLote)
{
    // Gives the attribute with its leading space, ready to stand inside an opening tag: batch 7
    // with the default identifier gives Id with the value Lote_7. An empty Identificador means the
    // layout has no such attribute.
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"Lote_") + escapar(ANumeroLote)
           + QLatin1Char('"');
}

QString TZUDaNFSeXProvider::GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic,
                                                const QString& ANumeroNFSe)
{
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    // The three parts are joined without a separator, in this order, and escaped together.
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"Canc_")
           + escapar(ACNPJ + AInscMunic + ANumeroNFSe) + QLatin1Char('"');
}

QString TZUDaNFSeXProvider::AjustarTagRps(const QString& AXml)
{
    // Everything up to the first closing bracket goes, which is the opening tag with its
    // attributes; a bare one is put in its place. A text without that bracket leaves nothing but
    // the new tag.
    const qsizetype p = AXml.indexOf(QLatin1Char('>'));
    const QStringView resto = p >= 0 ? QStringView(AXml).mid(p + 1) : QStringView();
    // An unprefixed Rps tag anywhere in the text keeps the new one unprefixed. Otherwise it takes
    // PrefixoTS, so that it matches the closing tag, which isn't rewritten.
    if (AXml.contains(QLatin1String("<Rps>")))
        return QStringLiteral("<Rps>") + resto;
    return QLatin1Char('<') + comDoisPontos(FConfigMsgDados.PrefixoTS) + QStringLiteral("Rps>") + resto;
}

QString TZUDaNFSeXProvider::GetWebServiceURL(TMetodo AMetodo) const
{
    const LinhaMetodo& l = linhaDe(AMetodo);
    // tmGerarLote and tmTodos have no address of their own.
    if (!l.url)
        return {};
    const bool homologacao = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2;
    const TWebserviceInfo& info = homologacao ? FConfigWebServices.Homologacao : FConfigWebServices.Producao;
    return info.*l.url;
}

QString TZUDaNFSeXProvider::GetSchemaPath()
{
    // A municipality with its own API uses the national schemas, whatever its provider is called.
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const QString nome = conf.Geral().APIPropria() ? QStringLiteral("PadraoNacional") : conf.Geral().xProvedor();
    // PathSchemas is joined as it stands, so it must already end with a separator. The result ends
    // with a slash, which ValidarSchema relies on when it adds the file name.
    return conf.Arquivos().PathSchemas() + nome + QLatin1Char('/') + VersaoNFSeToStr(conf.Geral().Versao())
           + QLatin1Char('/');
}

// ---- documents and files ----

TNotaFiscal* TZUDaNFSeXProvider::CarregarXmlNFSe(TNotaFiscal* aNota, const QString& aXml)
{
    // With a note given, the text is stored in it and the same pointer comes back; the component's
    // list isn't touched.
    if (aNota) {
        aNota->setXmlNfse(aXml);
        return aNota;
    }
    TNotasFiscais& notas = FAOwner->NotasFiscais();
    // Adds the notes of the text to the component's list, which owns them. The pointer returned is
    // valid only while the list keeps the note.
    notas.LoadFromString(aXml, false);
    if (notas.Count() == 0)
        return nullptr;
    // If the text held several notes, the last is the one returned.
    TNotaFiscal& nota = notas.Items(notas.Count() - 1);
    // A text the list took for an RPS is also kept as the note's own XML when it has none, so
    // callers find it in the same place either way.
    if (!nota.XmlRps.isEmpty() && nota.XmlNfseArmazenado().isEmpty())
        nota.definirXmlNfse(nota.XmlRps);
    return &nota;
}

// Writes through one of two routes: XML may go through the component's GravarDocumento, everything
// else through the plain writer below. semDeclaracaoNoXml acts only on the first route. Callers
// have already adjusted the name and content to the format.
void TZUDaNFSeXProvider::salvarTexto(const QString& caminho, const QString& conteudo, TFormatoArq formato,
                                     bool xmlPeloComponente, bool semDeclaracaoNoXml)
{
    if (formato == TFormatoArq::tfaXml && xmlPeloComponente) {
        FAOwner->GravarDocumento(caminho, semDeclaracaoNoXml ? semDeclaracao(conteudo) : conteudo);
        return;
    }
    // The plain writer: the text as it is (UTF-8), an existing file left alone for an empty text.
    if (conteudo.isEmpty() && QFile::exists(caminho))
        return;
    // Opening is tried first and the folder is created only if that fails, so the usual case costs
    // no extra disk work. If the folder can't be made there is no second attempt, and the caller
    // gets an exception.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && (!QDir().mkpath(QFileInfo(caminho).path()) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)))
        throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao salvar.\r\n") + f.errorString());
    // Passwords and keys are taken out before the text reaches the disk.
    f.write(FAOwner->SemCredenciais(conteudo).toUtf8());
}

namespace {
// A format other than XML: no declaration, and the format's extension in the name.
void ajustarFormato(QString& caminho, QString& conteudo, TFormatoArq formato)
{
    // XML keeps its name and declaration. For JSON, 12-nfse.xml turns into 12-nfse.json, so the
    // path must be built with the .xml extension first.
    if (formato == TFormatoArq::tfaXml)
        return;
    conteudo = semDeclaracao(conteudo);
    caminho.replace(QLatin1String(".xml"), extensaoDe(formato));
}
} // namespace

// Saves the RPS under a name fixed on first use: a later save of the same note goes to the same
// file. With saving off, nothing on the note changes.
void TZUDaNFSeXProvider::SalvarXmlRps(TNotaFiscal& aNota)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    if (!conf.Arquivos().Salvar)
        return;
    if (aNota.NomeArqRps.isEmpty())
        aNota.NomeArqRps = aNota.CalcularNomeArquivoCompleto();
    // A copy, so a changed extension affects only the file written; NomeArqRps keeps the name as
    // it was computed.
    QString caminho = aNota.NomeArqRps;
    const TFormatoArq formato = FConfigGeral.FormatoArqRecibo;
    // Here the note's own text loses the declaration too, not just the content on its way to the
    // disk.
    if (formato != TFormatoArq::tfaXml)
        aNota.XmlRps = semDeclaracao(aNota.XmlRps);
    QString conteudo = aNota.XmlRps;
    ajustarFormato(caminho, conteudo, formato);
    salvarTexto(caminho, conteudo, formato, true);
}

// Names, confirms and, if saving is on, writes the note. NomeArq and Confirmada are set even with
// saving off, so a path in NomeArq doesn't prove that the file exists.
void TZUDaNFSeXProvider::SalvarXmlNfse(TNotaFiscal& aNota)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
    // Decides the folder: the issue date files a note under its own period, the current date under
    // the one in which it was received.
    const QDate data = conf.Arquivos().EmissaoPathNFSe ? aNota.NFSe().DataEmissao.date() : QDate::currentDate();
    const QString pasta = comBarra(conf.Arquivos().GetPathNFSe(data, emitente.CNPJ,
                                                               emitente.DadosEmitente.InscricaoEstadual));
    QString caminho = pasta + FAOwner->GetNumID(&aNota.NFSe()) + QStringLiteral("-nfse.xml");
    // The best text available: the note's own XML, then XmlEspelho, then the RPS it came from.
    QString conteudo = aNota.XmlNfseArmazenado();
    if (conteudo.isEmpty())
        conteudo = aNota.XmlEspelho;
    if (conteudo.isEmpty())
        conteudo = aNota.XmlRps;
    const TFormatoArq formato = FConfigGeral.FormatoArqNota;
    ajustarFormato(caminho, conteudo, formato);
    // Taken after the format was applied, so it carries the extension the file really has.
    aNota.NomeArq = caminho;
    aNota.Confirmada = true;
    if (conf.Arquivos().Salvar)
        salvarTexto(caminho, conteudo, formato, true);
}

// For a reply that gives a name and a text but no note object. Nothing is remembered about the
// file, so with saving off the method does nothing.
void TZUDaNFSeXProvider::GravarXmlNfse(const QString& aNome, const QString& aConteudo)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    if (!conf.Arquivos().Salvar)
        return;
    const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
    // The name is cleaned only here, at the join, so the folder part isn't altered.
    QString caminho = comBarra(conf.Arquivos().GetPathNFSe({}, emitente.CNPJ, emitente.DadosEmitente.InscricaoEstadual))
                      + platform::safeFileName(aNome) + QStringLiteral("-nfse.xml");
    QString conteudo = aConteudo;
    const TFormatoArq formato = FConfigGeral.FormatoArqNota;
    ajustarFormato(caminho, conteudo, formato);
    // The last argument drops the XML declaration, which SalvarXmlNfse leaves to the component.
    salvarTexto(caminho, conteudo, formato, true, true);
}

// Writes even when Arquivos().Salvar is off, unlike the XML methods. It has its own writer because
// salvarTexto works on text, and a PDF passed through a string would be damaged.
void TZUDaNFSeXProvider::SalvarPDFNfse(const QString& aNome, const QByteArray& aConteudo)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
    const QString caminho = comBarra(conf.Arquivos().GetPathNFSe({}, emitente.CNPJ,
                                                                 emitente.DadosEmitente.InscricaoEstadual))
                            + platform::safeFileName(aNome) + QStringLiteral("-nfse.pdf");
    // An empty reply must not wipe out a PDF saved earlier.
    if (aConteudo.isEmpty() && QFile::exists(caminho))
        return;
    // Same order as in salvarTexto: open, and only on failure create the folder and try once more.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && (!QDir().mkpath(QFileInfo(caminho).path()) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)))
        throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao salvar.\r\n") + f.errorString());
    f.write(aConteudo);
}

// Returns the path whether or not the file was written, so callers that open it must check that it
// exists when saving may be off.
QString TZUDaNFSeXProvider::SalvarXmlEvento(const QString& aNome, const QString& aConteudo)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
    QString caminho = comBarra(conf.Arquivos().GetPathEvento({}, emitente.CNPJ,
                                                             emitente.DadosEmitente.InscricaoEstadual))
                      + platform::safeFileName(aNome) + QStringLiteral(".xml");
    QString conteudo = aConteudo;
    const TFormatoArq formato = FConfigGeral.FormatoArqEvento;
    ajustarFormato(caminho, conteudo, formato);
    // The false sends XML through the plain writer as well, so the text keeps its declaration and
    // isn't handed to GravarDocumento.
    if (conf.Arquivos().Salvar)
        salvarTexto(caminho, conteudo, formato, false);
    return caminho;
}

// The twin of SalvarXmlEvento for the cancellation folder, with the same rule for the returned
// path.
QString TZUDaNFSeXProvider::SalvarXmlCancelamento(const QString& aNome, const QString& aConteudo)
{
    TConfiguracoesNFSe& conf = FAOwner->Configuracoes();
    const TEmitenteConfNFSe& emitente = conf.Geral().Emitente;
    QString caminho = comBarra(conf.Arquivos().GetPathCan({}, emitente.CNPJ, emitente.DadosEmitente.InscricaoEstadual))
                      + platform::safeFileName(aNome) + QStringLiteral(".xml");
    QString conteudo = aConteudo;
    // Cancellations have no format setting of their own and follow the one for events.
    const TFormatoArq formato = FConfigGeral.FormatoArqEvento;
    ajustarFormato(caminho, conteudo, formato);
    if (conf.Arquivos().Salvar)
        salvarTexto(caminho, conteudo, formato, false);
    return caminho;
}

} // namespace kiv::fiscal::nfse
