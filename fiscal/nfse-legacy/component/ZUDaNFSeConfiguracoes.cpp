/*
 * Fills a town's NFS-e settings from the ini files and works out the folders where its documents
 * are kept. Setting a non-zero town code starts the load: the town's own record is read first,
 * because it names the provider's ini file and supplies the names put into addresses. That ini
 * file then fills the Config groups, where a key carrying the town's code can replace the
 * provider's general one. The folder getters share one rule, a configured folder or else a
 * subfolder of the general one, and the constructor installs both sections in the component's
 * configuration.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeConfiguracoes.h"

#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiv::fiscal::nfselegado {

namespace {

// Gives the folder with forward slashes and one at the end, so a file name can be appended
// directly. A blank folder would come out as "/", the root, so callers test for blank before
// calling.
QString comBarra(QString pasta)
{
    pasta = QDir::fromNativeSeparators(pasta.trimmed());
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta;
}

// A value written over "Texto1", "Texto2", ... up to the first "FIM" or empty one, joined.
QString multilinha(const platform::IniFile& ini, const QString& secao)
{
    QString texto;
    // A missing key reads as "FIM", so the loop ends even when the section is absent. A gap ends
    // it too: with Texto1, Texto2 and Texto4 present, Texto4 is not read. The pieces are joined
    // with nothing between them.
    for (int i = 1;; ++i) {
        const QString v = ini.readString(secao, QStringLiteral("Texto%1").arg(i), QStringLiteral("FIM"));
        if (v.isEmpty() || v == QLatin1String("FIM"))
            break;
        texto += v;
    }
    return texto;
}

} // namespace

// The base part is copied from whatever source is given; the NFS-e part only when the source
// really is a TGeralConfNFSe. Of the town's record only the provider is taken here, and the Config
// groups loaded from the ini file are not copied.
void TGeralConfNFSe::Assign(const TGeralConf& de)
{
    TGeralConf::Assign(de);
    if (const auto* g = dynamic_cast<const TGeralConfNFSe*>(&de)) {
        m_municipio.Provedor = g->m_municipio.Provedor;
        // The password data's parameters belong to this component's own calls.
        const QList<TDadosSenhaParamsCollectionItem> proprios = Emitente.DadosSenhaParams;
        // This overwrites the whole issuer, parameters included, so they have to be saved before
        // it and put back after it.
        Emitente = g->Emitente;
        Emitente.DadosSenhaParams = proprios;
    }
}

// The code is stored before the load because SetConfigMunicipio reads it from the field. Zero is
// only stored: nothing is loaded and the Config groups keep what they held. An exception from the
// load reaches the caller with the new code already in place.
void TGeralConfNFSe::setCodigoMunicipio(int codigo)
{
    m_codigoMunicipio = codigo;
    if (codigo != 0)
        SetConfigMunicipio();
}

QString TGeralConfNFSe::ConfiguracaoFaltante() const
{
    return pnfsCidades::ConfiguracaoFaltante(PathIniCidades, PathIniProvedor, m_codigoMunicipio);
}

void TGeralConfNFSe::SetConfigMunicipio()
{
    const QString codigo = QString::number(m_codigoMunicipio);
    // Has to come first: xProvedor names the file opened below, and the town's URL names and data
    // versions are used further down.
    pnfsCidades::SetConfigMunicipio(m_municipio, PathIniCidades, m_codigoMunicipio);
    // A blank provider path means the program's own folder. With the path "/ini" and the provider
    // "Abaco", the file is "/ini/Abaco.ini".
    const QString pasta =
        PathIniProvedor.trimmed().isEmpty() ? comBarra(QCoreApplication::applicationDirPath()) : comBarra(PathIniProvedor);
    const QString arquivo = pasta + m_municipio.xProvedor + QStringLiteral(".ini");
    // Tested before any Config group is touched, so when the file is missing they all keep their
    // earlier values.
    if (!QFileInfo(arquivo).isFile())
        throw EParametroNFSe(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + arquivo);
    const platform::IniFile ini(arquivo);
    const auto S = [&](const char* secao, const QString& chave, const QString& padrao = QString()) {
        return ini.readString(QString::fromLatin1(secao), chave, padrao);
    };
    const auto s = [&](const char* secao, const char* chave, const QString& padrao = QString()) {
        return S(secao, QString::fromLatin1(chave), padrao);
    };
    const auto b = [&](const char* secao, const char* chave, bool padrao = false) {
        return ini.readBool(QString::fromLatin1(secao), QString::fromLatin1(chave), padrao);
    };
    // Builds the town's variant of a key: "Producao" for the code 1302603 becomes
    // "Producao_1302603".
    const auto comCodigo = [&](const char* chave) -> QString { return QString::fromLatin1(chave) + QLatin1Char('_') + codigo; };
    // The provider's addresses are templates shared by its towns; the placeholder is replaced by
    // this town's name for production, and nomeH does the same for homologation. Text without the
    // placeholder passes unchanged.
    const auto nomeP = [&](QString v) { return v.replace(QStringLiteral("%NomeURL_P%"), m_municipio.xNomeURL_P); };
    const auto nomeH = [&](QString v) { return v.replace(QStringLiteral("%NomeURL_H%"), m_municipio.xNomeURL_H); };

    ConfigGeral.VersaoSoap = s("Geral", "VersaoSoap").trimmed();
    ConfigGeral.Prefixo2 = s("Geral", "Prefixo2").trimmed();
    ConfigGeral.Prefixo3 = s("Geral", "Prefixo3").trimmed();
    ConfigGeral.Prefixo4 = s("Geral", "Prefixo4").trimmed();
    ConfigGeral.Identificador = s("Geral", "Identificador").trimmed();
    ConfigGeral.QuebradeLinha = s("Geral", "QuebradeLinha").trimmed();
    // An ini value sits on a single line and can't hold a real line break, so the word ENTER
    // stands for CR LF.
    if (ConfigGeral.QuebradeLinha == QLatin1String("ENTER"))
        ConfigGeral.QuebradeLinha = QStringLiteral("\r\n");
    ConfigGeral.UseCertificateHTTP = b("Geral", "UseCertificado");

    ConfigRemover.QuebradeLinhaRetorno = b("Remover", "QuebradeLinhaRetorno");
    ConfigRemover.EComercial = b("Remover", "EComercial");
    ConfigRemover.Tabulacao = b("Remover", "Tabulacao");
    ConfigRemover.TagQuebradeLinhaUnica = b("Remover", "TagQuebradeLinhaUnica");
    ConfigRemover.TagTransform = b("Remover", "TagTransform");

    // The town's own namespace wins; the provider's general one is used when the town has none or
    // an empty one.
    QString ns = S("NameSpace", comCodigo("Producao"));
    ConfigNameSpace.Producao = nomeP(ns.isEmpty() ? s("NameSpace", "Producao") : ns);
    ns = S("NameSpace", comCodigo("Homologacao"));
    ConfigNameSpace.Homologacao = nomeH(ns.isEmpty() ? s("NameSpace", "Homologacao") : ns);

    TConfigAssinar& a = ConfigAssinar;
    a.RPS = b("Assinar", "RPS");
    a.Lote = b("Assinar", "Lote");
    a.URI = b("Assinar", "URI");
    a.ConsSit = b("Assinar", "ConsSit");
    a.ConsLote = b("Assinar", "ConsLote");
    a.ConsNFSeRps = b("Assinar", "ConsNFSeRps");
    a.ConsNFSe = b("Assinar", "ConsNFSe");
    a.Cancelar = b("Assinar", "Cancelar");
    a.RpsGerar = b("Assinar", "RpsGerar");
    a.LoteGerar = b("Assinar", "LoteGerar");
    a.SubstituirRps = b("Assinar", "SubstituirRps");
    a.Substituir = b("Assinar", "Substituir");
    a.AbrirSessao = b("Assinar", "AbrirSessao");
    a.FecharSessao = b("Assinar", "FecharSessao");
    a.ConsURL = b("Assinar", "ConsURL");

    ConfigXML.Layout = s("XML", "Layout", QStringLiteral("ABRASF"));
    // Versions given in the town's record take precedence over those in the provider's file.
    ConfigXML.VersaoDados = m_municipio.VersaoDados.isEmpty() ? s("XML", "VersaoDados") : m_municipio.VersaoDados;
    ConfigXML.VersaoAtrib = m_municipio.VersaoAtrib.isEmpty() ? s("XML", "VersaoAtrib") : m_municipio.VersaoAtrib;
    ConfigXML.VersaoXML = s("XML", "VersaoXML");
    ns = S("XML", comCodigo("NameSpace"));
    ConfigXML.NameSpace = ns.isEmpty() ? s("XML", "NameSpace").trimmed() : ns;
    // These two flags are also the defaults of every envelope read further down, so they must be
    // loaded before the envelopes.
    ConfigXML.CabecalhoStr = b("XML", "Cabecalho");
    ConfigXML.DadosStr = b("XML", "Dados");
    // The plain name "ABRASF" is narrowed by VersaoXML, which must already be read. Only the exact
    // text "1.00" gives ABRASFv1; "2.01", or no version, gives ABRASFv2. Other layout names stay
    // as written.
    if (ConfigXML.Layout == QLatin1String("ABRASF"))
        ConfigXML.Layout = ConfigXML.VersaoXML == QLatin1String("1.00") ? QStringLiteral("ABRASFv1") : QStringLiteral("ABRASFv2");

    // Validation is on unless the file turns it off, unlike the other flags here, which are off
    // when absent.
    ConfigSchemas.Validar = b("Schemas", "Validar", true);
    ConfigSchemas.DefTipos = s("Schemas", "DefTipos");
    // One key decides for the whole group. If the town has its own Cabecalho, every schema below
    // is read from the town's keys, and one it lacks stays empty instead of falling back to the
    // provider's general key.
    const bool doMunicipio = !S("Schemas", comCodigo("Cabecalho")).isEmpty();
    const auto sc = [&](const char* chave) { return S("Schemas", doMunicipio ? comCodigo(chave) : QString::fromLatin1(chave)); };
    ConfigSchemas.Cabecalho = sc("Cabecalho");
    ConfigSchemas.ServicoTeste = sc("ServicoTeste");
    ConfigSchemas.ServicoEnviar = sc("ServicoEnviar");
    ConfigSchemas.ServicoConSit = sc("ServicoConSit");
    ConfigSchemas.ServicoConLot = sc("ServicoConLot");
    ConfigSchemas.ServicoConRps = sc("ServicoConRps");
    ConfigSchemas.ServicoConNfse = sc("ServicoConNfse");
    ConfigSchemas.ServicoCancelar = sc("ServicoCancelar");
    ConfigSchemas.ServicoGerar = sc("ServicoGerar");
    ConfigSchemas.ServicoEnviarSincrono = sc("ServicoEnviarSincrono");
    ConfigSchemas.ServicoSubstituir = sc("ServicoSubstituir");
    ConfigSchemas.ServicoAbrirSessao = sc("ServicoAbrirSessao");
    ConfigSchemas.ServicoFecharSessao = sc("ServicoFecharSessao");
    // The key in the file is spelled "ServicoConsURL", with an s that the field's name lacks.
    ConfigSchemas.ServicoConURL = sc("ServicoConsURL");

    // The same all-or-nothing choice as for the schemas, decided here by Recepcionar. An action
    // missing from the chosen set becomes "*".
    const bool acoesDoMunicipio = !S("SoapAction", comCodigo("Recepcionar")).isEmpty();
    const auto sa = [&](const char* chave) {
        return S("SoapAction", acoesDoMunicipio ? comCodigo(chave) : QString::fromLatin1(chave), QStringLiteral("*"));
    };
    TConfigSoapAction& acao = ConfigSoapAction;
    if (!acoesDoMunicipio)
        acao.Teste = sa("Teste");
    acao.Recepcionar = sa("Recepcionar");
    acao.ConsSit = sa("ConsSit");
    acao.ConsLote = sa("ConsLote");
    acao.ConsNFSeRps = sa("ConsNFSeRps");
    acao.ConsNFSe = sa("ConsNFSe");
    acao.Cancelar = sa("Cancelar");
    acao.Gerar = sa("Gerar");
    acao.RecSincrono = sa("RecSincrono");
    acao.Substituir = sa("Substituir");
    acao.AbrirSessao = sa("AbrirSessao");
    acao.FecharSessao = sa("FecharSessao");
    acao.ConsURL = sa("ConsURL");

    // Reads one environment's twelve addresses. The town's keys are used for all of them when it
    // has its own RecepcaoLoteRPS, otherwise the general ones. The section and the name function
    // must belong to the same environment.
    const auto urls = [&](const char* secao, auto nome, QString* destinos[12]) {
        const bool municipio = !S(secao, comCodigo("RecepcaoLoteRPS")).isEmpty();
        const char* chaves[12] = {"RecepcaoLoteRPS", "ConsultaSitLoteRPS", "ConsultaLoteRPS", "ConsultaNFSeRPS",
                                  "ConsultaNFSe",    "CancelaNFSe",        "GerarNFSe",       "RecepcaoSincrono",
                                  "SubstituiNFSe",   "AbrirSessao",        "FecharSessao",    "ConsultaURL"};
        QString primeira;
        // The first address, with its name already filled in, is the default for the other eleven.
        // If RecepcaoLoteRPS gives "x/abc" and CancelaNFSe is missing, cancelling also uses
        // "x/abc". The first has to be resolved before the rest.
        for (int i = 0; i < 12; ++i) {
            const QString chave = municipio ? comCodigo(chaves[i]) : QString::fromLatin1(chaves[i]);
            *destinos[i] = nome(S(secao, chave, primeira));
            if (i == 0)
                primeira = *destinos[0];
        }
    };
    TConfigURL& u = ConfigURL;
    // Matched to the key names by position alone: a new or moved service must change in the key
    // list, here and in the production list below, along with the count of twelve.
    QString* hom[12] = {&u.HomRecepcaoLoteRPS, &u.HomConsultaSitLoteRPS, &u.HomConsultaLoteRPS, &u.HomConsultaNFSeRPS,
                        &u.HomConsultaNFSe,    &u.HomCancelaNFSe,        &u.HomGerarNFSe,       &u.HomRecepcaoSincrono,
                        &u.HomSubstituiNFSe,   &u.HomAbrirSessao,        &u.HomFecharSessao,    &u.HomConsultaURL};
    QString* pro[12] = {&u.ProRecepcaoLoteRPS, &u.ProConsultaSitLoteRPS, &u.ProConsultaLoteRPS, &u.ProConsultaNFSeRPS,
                        &u.ProConsultaNFSe,    &u.ProCancelaNFSe,        &u.ProGerarNFSe,       &u.ProRecepcaoSincrono,
                        &u.ProSubstituiNFSe,   &u.ProAbrirSessao,        &u.ProFecharSessao,    &u.ProConsultaURL};
    urls("URL_H", nomeH, hom);
    urls("URL_P", nomeP, pro);

    ConfigEnvelope.CabecalhoMsg = multilinha(ini, QStringLiteral("CabecalhoMsg"));
    // The last four arguments are only defaults, used when the section doesn't set the tag itself.
    // A Cancelar section without DocElemento gets "Pedido", while one that sets it keeps its own.
    const auto envelope = [&](const char* secao, TParamEnvelope& e, const char* grupo, const char* elemento,
                              const char* doc, const char* inf) {
        const QString sec = QString::fromLatin1(secao);
        e.Envelope = multilinha(ini, sec);
        e.IncluiEncodingCab = ini.readBool(sec, QStringLiteral("IncluiEncodingCab"), false);
        e.IncluiEncodingDados = ini.readBool(sec, QStringLiteral("IncluiEncodingDados"), false);
        e.CabecalhoStr = ini.readBool(sec, QStringLiteral("CabecalhoStr"), ConfigXML.CabecalhoStr);
        e.DadosStr = ini.readBool(sec, QStringLiteral("DadosStr"), ConfigXML.DadosStr);
        e.TagGrupo = ini.readString(sec, QStringLiteral("TagGrupo"), QString::fromLatin1(grupo));
        e.TagElemento = ini.readString(sec, QStringLiteral("TagElemento"), QString::fromLatin1(elemento));
        e.DocElemento = ini.readString(sec, QStringLiteral("DocElemento"), QString::fromLatin1(doc));
        e.InfElemento = ini.readString(sec, QStringLiteral("InfElemento"), QString::fromLatin1(inf));
    };
    TConfigEnvelope& ev = ConfigEnvelope;
    envelope("Recepcionar", ev.Recepcionar, "EnviarLoteRpsEnvio", "LoteRps", "", "");
    if (Provedor() == TnfseProvedor::proSP || Provedor() == TnfseProvedor::proNotaBlu)
        envelope("Teste", ev.Teste, "EnviarLoteRpsEnvio", "LoteRps", "", "");
    envelope("ConsSit", ev.ConsSit, "ConsultarSituacaoLoteRpsEnvio", "", "ConsultarSituacaoLoteRpsEnvio", "");
    envelope("ConsLote", ev.ConsLote, "ConsultarLoteRpsEnvio", "", "", "");
    envelope("ConsNFSeRps", ev.ConsNFSeRps, "ConsultarNfseRpsEnvio", "", "", "");
    envelope("ConsNFSe", ev.ConsNFSe, "ConsultarNfseEnvio", "", "", "");
    envelope("Cancelar", ev.Cancelar, "CancelarNfseEnvio", "", "Pedido", "");
    envelope("Gerar", ev.Gerar, "GerarNfseEnvio", "Rps", "", "");
    envelope("RecSincrono", ev.RecSincrono, "EnviarLoteRpsSincronoEnvio", "LoteRps", "", "");
    // The only service with a default for InfElemento.
    envelope("Substituir", ev.Substituir, "SubstituirNfseEnvio", "", "Pedido", "InfPedidoCancelamento");
    envelope("AbrirSessao", ev.AbrirSessao, "", "", "", "");
    envelope("FecharSessao", ev.FecharSessao, "", "", "", "");
    envelope("ConsURL", ev.ConsURL, "ConsultarUrlVisualizacaoNfseEnvio", "", "ConsultarUrlVisualizacaoNfseEnvio", "");

    ConfigGeral.RetornoNFSe = multilinha(ini, QStringLiteral("RetornoNFSe"));
    // Here the general key is read first, the reverse of the namespaces. Seven asterisks in it
    // mean that the link differs by town, and only then is the town's key read.
    QString link = s("LinkNFSe", "Producao");
    if (link == QLatin1String("*******"))
        link = S("LinkNFSe", comCodigo("Producao"));
    ConfigGeral.ProLinkNFSe = nomeP(link);
    link = s("LinkNFSe", "Homologacao");
    if (link == QLatin1String("*******"))
        link = S("LinkNFSe", comCodigo("Homologacao"));
    ConfigGeral.HomLinkNFSe = nomeH(link);
    ConfigGeral.DadosSenha = multilinha(ini, QStringLiteral("DadosSenha"));

    TConfigGrupoMsgRet& g = ConfigGrupoMsgRet;
    g.GrupoMsg = s("GrupoMsgRet", "GrupoMsg");
    g.Recepcionar = s("GrupoMsgRet", "Recepcionar");
    g.ConsSit = s("GrupoMsgRet", "ConsSit");
    g.ConsLote = s("GrupoMsgRet", "ConsLote");
    // The key ends in "RPS" in capitals, unlike the field and the other sections' "ConsNFSeRps".
    g.ConsNFSeRps = s("GrupoMsgRet", "ConsNFSeRPS");
    g.ConsNFSe = s("GrupoMsgRet", "ConsNFSe");
    g.Cancelar = s("GrupoMsgRet", "Cancelar");
    g.Gerar = s("GrupoMsgRet", "Gerar");
    g.RecSincrono = s("GrupoMsgRet", "RecSincrono");
    g.Substituir = s("GrupoMsgRet", "Substituir");
    g.AbrirSessao = s("GrupoMsgRet", "AbrirSessao");
    g.FecharSessao = s("GrupoMsgRet", "FecharSessao");
    g.ConsURL = s("GrupoMsgRet", "ConsURL");
}

void TArquivosConfNFSe::Assign(const TArquivosConf& de)
{
    TArquivosConf::Assign(de);
    // A source that is only a TArquivosConf has none of these fields, so the ones here stay as
    // they were.
    if (const auto* a = dynamic_cast<const TArquivosConfNFSe*>(&de)) {
        EmissaoPathNFSe = a->EmissaoPathNFSe;
        SalvarApenasNFSeProcessadas = a->SalvarApenasNFSeProcessadas;
        PathGer = a->PathGer;
        PathRPS = a->PathRPS;
        PathNFSe = a->PathNFSe;
        PathCan = a->PathCan;
        NomeLongoNFSe = a->NomeLongoNFSe;
        TabServicosExt = a->TabServicosExt;
    }
}

// Resolves a kind of document's folder. A configured folder goes through GetPath with the literal
// name; without one, the literal is added under the general NFS-e folder. If GetPath gives
// "/docs/NFSe", "Notas" leads to "/docs/NFSe/Notas". Note that GetPath takes the date last, while
// this takes it before the CNPJ.
QString TArquivosConfNFSe::Sub(const QString& propria, const QString& literal, const QDate& data, const QString& cnpj,
                               const QString& ie)
{
    if (!propria.isEmpty())
        return GetPath(propria, literal, cnpj, ie, data);
    QString pasta = GetPath(PathGer, QStringLiteral("NFSe"), cnpj, ie, data);
    // Either kind of slash counts as an ending, since a configured path may use the Windows one;
    // this avoids a doubled separator.
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    pasta += literal;
    // The literal subfolder was added after GetPath returned, so it is created here, with any
    // missing parents.
    QDir().mkpath(pasta);
    return pasta;
}

QString TArquivosConfNFSe::GetPathGer(const QDate& data, const QString& cnpj, const QString& ie)
{
    // Doesn't go through Sub, because this is the general folder that Sub itself falls back to.
    return GetPath(PathGer, QStringLiteral("NFSe"), cnpj, ie, data);
}
QString TArquivosConfNFSe::GetPathRPS(const QDate& data, const QString& cnpj, const QString& ie)
{
    return Sub(PathRPS, QStringLiteral("Recibos"), data, cnpj, ie);
}
QString TArquivosConfNFSe::GetPathNFSe(const QDate& data, const QString& cnpj, const QString& ie)
{
    return Sub(PathNFSe, QStringLiteral("Notas"), data, cnpj, ie);
}
QString TArquivosConfNFSe::GetPathCan(const QDate& data, const QString& cnpj, const QString& ie)
{
    return Sub(PathCan, QStringLiteral("Can"), data, cnpj, ie);
}

// Puts the NFS-e versions of the general and file sections in place of the base's. This is done in
// the body, once the base is built, because each section is given a reference to this object. Code
// that casts these sections to their NFS-e types depends on it.
TConfiguracoesNFSe::TConfiguracoesNFSe(TZUDaDFe* owner) : TConfiguracoes(owner)
{
    setGeral(std::make_unique<TGeralConfNFSe>(*this));
    setArquivos(std::make_unique<TArquivosConfNFSe>(*this));
    WebServices().ResourceName = QStringLiteral("ZUDaNFSeServicos");
}

} // namespace kiv::fiscal::nfselegado
