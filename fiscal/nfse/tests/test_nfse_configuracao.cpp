// The NFS-e configuration and the municipality table: how a municipality chooses its provider, version
// and own-API flag, what a provider loads from the table, the settings INI and the folders.
#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::IniFile;

// A component of the test layout over a table given as text.
struct Municipio {
    ComponenteTeste nfse;
    // A temporary folder of its own, removed with the object. Tests that run side by side don't
    // meet in it.
    QTemporaryDir pasta;

    // Gives the component its table as text lines. Nothing is resolved yet: a provider exists only
    // after SetCodigoMunicipio, so a test can still set the version or the layout before that
    // call.
    explicit Municipio(const QString& tabela)
    {
        // Names a file that doesn't exist in the fresh folder, so a services file found elsewhere
        // on the machine can't take part in the test.
        nfse.Configuracoes().Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
        nfse.Configuracoes().WebServices().Params = tabela.split(QLatin1Char('\n'));
    }
    TGeralConfNFSe& geral() { return nfse.Configuracoes().Geral(); }
    // Reads the addresses from the provider, not from the component's own settings. Call it only
    // after a municipality has been resolved to a provider.
    TConfigWebServices& ws() { return nfse.provedor()->ConfigWebServices(); }
};

// Pins what a component holds before any municipality is chosen: no provider, version 1.00, the
// provider's own layout, and both follow-up queries switched on.
TEST(ConfiguracaoNFSe, ValoresIniciais)
{
    TZUDaNFSeX nfse;
    const TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    EXPECT_TRUE(g.ConsultaLoteAposEnvio);
    EXPECT_TRUE(g.ConsultaAposCancelar);
    EXPECT_TRUE(g.MontarPathSchema);
    EXPECT_FALSE(g.APIPropria());
    EXPECT_FALSE(g.GerarTodasSecoes);
    EXPECT_FALSE(g.Documentar);
    EXPECT_EQ(g.Provedor, TnfseProvedor::proNenhum);
    EXPECT_EQ(g.Versao(), TVersaoNFSe::ve100);
    EXPECT_EQ(g.LayoutNFSe, TLayoutNFSe::lnfsProvedor);
    EXPECT_EQ(nfse.Configuracoes().SessaoIni(), "NFSe");
    EXPECT_EQ(nfse.Configuracoes().WebServices().ResourceName, "ZUDaNFSeXServicos");
    EXPECT_EQ(nfse.GetNomeModeloDFe(), "NFSe");
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
}

// Each case resolves the same code, 1111111, against a different table and checks the provider,
// the version, the own-API flag and the error text together, because some of them are already set
// when the error is raised.
TEST(ConfiguracaoNFSe, MunicipioEscolheProvedorVersaoEApiPropria)
{
    // A provider section that asks for the own API. The cases for Betha reuse it with the section
    // name replaced.
    const QString api = QStringLiteral("[Prov]\nVersao=1.01\nParams=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps\n");
    struct Caso {
        const char* nome;
        QString tabela;
        // The version in place before the lookup. Where it differs from the result, it shows
        // whether the version was kept or set anew.
        TVersaoNFSe antes;
        TLayoutNFSe layout;
        TnfseProvedor provedor;
        TVersaoNFSe versao;
        bool apiPropria;
        // The message expected from the lookup. Null means that it succeeds and leaves a provider.
        const char* erro;
    };
    // Ends in a line break with the section still open, so the keys each case appends belong to
    // the municipality.
    const QString m = QStringLiteral("[1111111]\nNome=Cidade\nUF=SP\n");
    // The municipality's version comes before the provider's: 2.04 wins over 1.01. With neither,
    // the version becomes 1.00 even when 2.03 was set before, while *** keeps that 2.03 and
    // ignores the provider's 1.01. The unknown provider Prov still leaves version 1.01 and the
    // own-API flag behind, although the lookup ends in an error.
    const Caso casos[] = {
        {"versão do município sobre a do provedor", m + "Provedor=Betha\nVersao=2.04\n[Betha]\nVersao=1.01\n",
         TVersaoNFSe::ve100, TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve204, false, nullptr},
        {"versão do provedor", m + "Provedor=Betha\n[Betha]\nVersao=1.01\n", TVersaoNFSe::ve100,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve101, false, nullptr},
        {"provedor sem seção nem versão", m + "Provedor=Betha\n", TVersaoNFSe::ve203, TLayoutNFSe::lnfsProvedor,
         TnfseProvedor::proBetha, TVersaoNFSe::ve100, false, nullptr},
        {"*** guarda a versão", m + "Provedor=Betha\nVersao=***\n[Betha]\nVersao=1.01\n", TVersaoNFSe::ve203,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve203, false, nullptr},
        {"*** sem seção do provedor", m + "Provedor=Betha\nVersao=***\n", TVersaoNFSe::ve202, TLayoutNFSe::lnfsProvedor,
         TnfseProvedor::proBetha, TVersaoNFSe::ve202, false, nullptr},
        {"API própria até 1.01", m + "Provedor=Prov\n" + api, TVersaoNFSe::ve100, TLayoutNFSe::lnfsProvedor,
         TnfseProvedor::proNenhum, TVersaoNFSe::ve101, true, "Código do Município [1111111] não Encontrado."},
        {"API própria do Betha", m + "Provedor=Betha\n" + QString(api).replace("[Prov]", "[Betha]"), TVersaoNFSe::ve100,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve101, true, nullptr},
        {"API própria some na 2.02",
         m + "Provedor=Betha\nVersao=2.02\n" + QString(api).replace("[Prov]", "[Betha]"), TVersaoNFSe::ve100,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve202, false, nullptr},
        {"* corta a herança", m + "Provedor=Betha\nParams=*\n" + QString(api).replace("[Prov]", "[Betha]"),
         TVersaoNFSe::ve100, TLayoutNFSe::lnfsProvedor, TnfseProvedor::proBetha, TVersaoNFSe::ve101, false, nullptr},
        {"nome do provedor com branco e outra caixa", m + "Provedor=  primax \n", TVersaoNFSe::ve100,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proPriMax, TVersaoNFSe::ve100, false, nullptr},
        {"município sem provedor", m + "Provedor=\n", TVersaoNFSe::ve100, TLayoutNFSe::lnfsProvedor,
         TnfseProvedor::proNenhum, TVersaoNFSe::ve100, false,
         "CodIBGE/Município: [1111111/Cidade] não está associado a nenhum Provedor."},
        {"provedor que não existe", m + "Provedor=Bettha\n", TVersaoNFSe::ve100, TLayoutNFSe::lnfsProvedor,
         TnfseProvedor::proNenhum, TVersaoNFSe::ve100, false, "Código do Município [1111111] não Encontrado."},
        {"código que a tabela não tem", QStringLiteral("[2222222]\nNome=Outra\n"), TVersaoNFSe::ve100,
         TLayoutNFSe::lnfsProvedor, TnfseProvedor::proNenhum, TVersaoNFSe::ve100, false,
         "Código do Município [1111111] não Encontrado."},
        {"layout nacional sem a tabela", QString(), TVersaoNFSe::ve100, TLayoutNFSe::lnfsPadraoNacionalv101,
         TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve101, false, nullptr},
        {"layout nacional 1.00", m + "Provedor=\n", TVersaoNFSe::ve100, TLayoutNFSe::lnfsPadraoNacionalv1,
         TnfseProvedor::proPadraoNacional, TVersaoNFSe::ve100, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new component for each case, so a provider or version from the case before can't reach
        // this one.
        Municipio t(c.tabela);
        // Both settings must be in place before SetCodigoMunicipio, which takes them into account
        // when it resolves the code.
        t.geral().definirVersaoDireto(c.antes);
        t.geral().LayoutNFSe = c.layout;
        // Falha gives the text of the error raised, or "<nada>" when there was none, so success
        // and failure are compared in one line.
        EXPECT_EQ(Falha([&] { t.geral().SetCodigoMunicipio(1111111); }),
                  c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("<nada>"));
        EXPECT_EQ(t.geral().Provedor, c.provedor);
        EXPECT_EQ(t.geral().Versao(), c.versao);
        EXPECT_EQ(t.geral().APIPropria(), c.apiPropria);
        EXPECT_EQ(t.nfse.Provider() != nullptr, c.erro == nullptr);
    }
}

// A failed lookup is not undone as a whole: the provider object stays, but the code and the town's
// name already belong to the new municipality. Code that catches the error must not take the two
// as a matching pair.
TEST(ConfiguracaoNFSe, DepoisDeUmErroOProvedorAnteriorFica)
{
    Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\n[2222222]\nNome=B\nUF=SP\nProvedor=\n"));
    t.geral().SetCodigoMunicipio(1111111);
    // Kept to compare the address later: the provider has to be the same object, not another one
    // of the same kind.
    IZUDaNFSeXProvider* antes = t.nfse.Provider();
    ASSERT_NE(antes, nullptr);
    EXPECT_NE(Falha([&] { t.geral().SetCodigoMunicipio(2222222); }), "<nada>");
    EXPECT_EQ(t.nfse.Provider(), antes);
    EXPECT_EQ(t.geral().CodigoMunicipio(), 2222222);
    EXPECT_EQ(t.geral().xMunicipio(), "B");
    // Zero only stores the code.
    t.geral().SetCodigoMunicipio(0);
    EXPECT_EQ(t.geral().xMunicipio(), "B");
    EXPECT_EQ(t.nfse.Provider(), antes);
}

// The provider has a say in the version only once it exists. Before the lookup 2.03 is taken as
// given; afterwards a provider that accepts just 1.00 turns a request for 2.02 into 1.00.
TEST(ConfiguracaoNFSe, VersaoQueOProvedorNaoAceita)
{
    Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\n"));
    t.geral().SetVersao(TVersaoNFSe::ve203);
    EXPECT_EQ(t.geral().Versao(), TVersaoNFSe::ve203); // no provider to ask
    t.geral().SetCodigoMunicipio(1111111);
    // A switch of the test layout. It has to be set after the lookup, because the provider it
    // belongs to is created there.
    t.nfse.provedor()->aceitaSoVe100 = true;
    t.geral().SetVersao(TVersaoNFSe::ve202);
    EXPECT_EQ(t.geral().Versao(), TVersaoNFSe::ve100);
}

// Parameters pile up over several calls. A later text adds its entries behind the earlier ones,
// and a lookup finds the first entry with the name.
TEST(ConfiguracaoNFSe, ParametrosDoProvedor)
{
    TZUDaNFSeXConfigParams p;
    p.setAsString(QStringLiteral(" A:1|B:|Host:h.exemplo:8080 "));
    p.setAsString(QStringLiteral("A:2|C"));
    // The second text said A:2, yet the value is still the 1 that came first. The name is matched
    // without regard to case.
    EXPECT_EQ(p.ValorParametro(QStringLiteral("a")), "1");
    EXPECT_TRUE(p.TemParametro(QStringLiteral(" B ")));
    EXPECT_FALSE(p.TemParametro(QStringLiteral("D")));
    EXPECT_FALSE(p.TemParametro(QStringLiteral("C"))); // an entry without ":" names nothing
    // The second colon of Host:h.exemplo:8080 comes back as an equals sign, so a value with a port
    // doesn't return as it was written.
    EXPECT_EQ(p.ValorParametro(QStringLiteral("Host")), "h.exemplo=8080");
    // The text is that of the last call, unlike the lines, which keep the entries of both.
    EXPECT_EQ(p.AsString(), "A:2|C");
    p.setAsString(QStringLiteral("A:2|C"));
    // Three entries from the first text and two from the second make 5. Setting the same text
    // again adds nothing.
    EXPECT_EQ(p.Linhas().size(), 5);
    // An empty text clears what AsString returns but leaves the five collected lines alone.
    p.setAsString({});
    EXPECT_EQ(p.AsString(), "");
    EXPECT_EQ(p.Linhas().size(), 5);

    TZUDaNFSeXConfigParams s;
    s.setAsString(QStringLiteral("ServicosPadraoNacional:ConsultarNFSeRps,ObterDANFSE"));
    EXPECT_TRUE(s.ParamTemValor(QStringLiteral("ServicosPadraoNacional"), QStringLiteral("ConsultarNFSeRPS")));
    // A part of a listed name is enough: "DANFSE" is found inside "ObterDANFSE". The line above
    // shows that case doesn't matter either.
    EXPECT_TRUE(s.ParamTemValor(QStringLiteral("ServicosPadraoNacional"), QStringLiteral("DANFSE")));
    EXPECT_FALSE(s.ParamTemValor(QStringLiteral("ServicosPadraoNacional"), QStringLiteral("ConsultarDFe")));
}

// A national section for tests that append it to a municipality's table. Hosts differ between
// production (nac) and homologation (nac-h), so an address taken from the wrong environment shows
// at once.
const QString kNacional = QStringLiteral(
    "[PadraoNacional]\nVersao=1.01\nProRecepcionar=https://nac/sefin\nProConsultarNFSeRps=https://nac/dps\n"
    "ProObterDANFSE=https://nac/danfse\nProLinkURL=https://nac/link\nHomRecepcionar=https://nac-h/sefin\n"
    "HomConsultarNFSeRps=https://nac-h/dps\nHomLinkURL=https://nac-h/link\n");

// The addresses are filled from several places, separately for production and homologation. The
// blocks go from the plain case, municipality before provider, to services that are sent to the
// national system one by one.
TEST(ConfiguracaoNFSe, EnderecosDoMunicipioDoProvedorEDoSistemaNacional)
{
    {
        SCOPED_TRACE("só o endereço de recepção no município");
        Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\nProRecepcionar=https://m/rec\n"
                                   "[Betha]\nHomRecepcionar=https://b-h/rec\nHomCancelarNFSe=https://b-h/can\n"
                                   "ProNameSpace=urn:b\nHomSoapAction=urn:acao\n"));
        t.geral().SetCodigoMunicipio(1111111);
        // The town gives just the production reception address, and the other production services
        // fall back to it. Homologation has nothing in the town's section, so it takes the
        // provider's.
        EXPECT_EQ(t.ws().Producao.Recepcionar, "https://m/rec");
        EXPECT_EQ(t.ws().Producao.CancelarNFSe, "https://m/rec");
        EXPECT_EQ(t.ws().Producao.ObterDANFSE, "https://m/rec");
        EXPECT_EQ(t.ws().Homologacao.Recepcionar, "https://b-h/rec");
        EXPECT_EQ(t.ws().Homologacao.CancelarNFSe, "https://b-h/can");
        // The provider gives no address for this service, so it falls back to the reception
        // address of the same environment. CancelarNFSe above has its own and keeps it.
        EXPECT_EQ(t.ws().Homologacao.ConsultarLote, "https://b-h/rec");
        EXPECT_EQ(t.ws().Producao.NameSpace, "urn:b");
        EXPECT_EQ(t.ws().Homologacao.SoapAction, "urn:acao");
    }
    {
        SCOPED_TRACE("o provedor nacional fica com os seus");
        Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=PadraoNacional\nProRecepcionar=https://m/rec\n")
                    + kNacional);
        t.geral().SetCodigoMunicipio(1111111);
        EXPECT_EQ(t.ws().Producao.Recepcionar, "https://nac/sefin");
        EXPECT_EQ(t.ws().Producao.ConsultarNFSeRps, "https://nac/dps");
        EXPECT_EQ(t.ws().Producao.LinkURL, "https://nac/link");
    }
    {
        SCOPED_TRACE("serviços no sistema nacional");
        Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\nProRecepcionar=https://m/rec\n"
                                   "HomRecepcionar=https://m-h/rec\n[Betha]\nVersao=1.01\nParams=APIPropria:|"
                                   "ServicosPadraoNacional:ConsultarNFSeRps,ObterDANFSE,LinkNFSe|ServicosAPIPropria:ObterDANFSE\n")
                    + kNacional);
        t.geral().SetCodigoMunicipio(1111111);
        // The listed services use national addresses just where the own API is in force, so the
        // flag is checked first. Version 1.01 is what allows it here.
        EXPECT_TRUE(t.geral().APIPropria());
        // Reception is not in the list of national services and stays with the town.
        EXPECT_EQ(t.ws().Producao.Recepcionar, "https://m/rec");
        EXPECT_EQ(t.ws().Producao.ConsultarNFSeRps, "https://nac/dps");
        EXPECT_EQ(t.ws().Homologacao.ConsultarNFSeRps, "https://nac-h/dps");
        EXPECT_EQ(t.ws().Producao.ObterDANFSE, "https://m/rec");
        // The list names the service LinkNFSe, while the address is kept under LinkURL.
        EXPECT_EQ(t.ws().Producao.LinkURL, "https://nac/link");
    }
    {
        SCOPED_TRACE("* corta os endereços nacionais, não os parâmetros do provedor");
        Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\nParams=*\nProRecepcionar=https://m/rec\n"
                                   "[Betha]\nVersao=1.01\nParams=APIPropria:|ServicosPadraoNacional:ConsultarNFSeRps\n")
                    + kNacional);
        t.geral().SetCodigoMunicipio(1111111);
        EXPECT_FALSE(t.geral().APIPropria());
        // With the flag cut by the town's *, the list of national services has no effect, and the
        // query falls back to the town's reception address.
        EXPECT_EQ(t.ws().Producao.ConsultarNFSeRps, "https://m/rec");
        // The parameter can still be read from the provider. Code that needs to know whether the
        // own API is in use must ask APIPropria(), not look for the parameter.
        EXPECT_TRUE(t.nfse.provedor()->ConfigGeral().Params.TemParametro(QStringLiteral("APIPropria")));
    }
}

// Loads single services straight from the table, without a component or a municipality. The second
// name is refused although the table has HomConsultarNFSeRps, so the error concerns the service
// name and not an absent address.
TEST(ConfiguracaoNFSe, ServicoNacionalDesconhecido)
{
    TConfigWebServices ws;
    const IniFile ini = IniFile::fromText(kNacional);
    ws.LoadUrlProducaoAPIPadraoNacional(ini, QStringLiteral("ObterDANFSE"));
    EXPECT_EQ(ws.Producao.ObterDANFSE, "https://nac/danfse");
    EXPECT_EQ(Falha([&] { ws.LoadUrlHomologacaoAPIPadraoNacional(ini, QStringLiteral("ConsultarNFSeRps")); }),
              "Valor string inválido para TServicoAPIPadraoNacional: ConsultarNFSeRps");
}

// A services file at the configured path is used instead of the built-in table, and its town name
// has to survive the 8-bit encoding.
TEST(ConfiguracaoNFSe, TabelaDoUsuarioSubstituiAEmbutida)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("ZUDaNFSeXServicos.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each accented letter is a single byte, 0xED and 0xE1, which is not valid UTF-8 in this
    // place. The reader has to recognise that to return "Brasília do Usuário".
    f.write("[5300108]\r\nNome=Bras\xEDlia do Usu\xE1rio\r\nUF=DF\r\nProvedor=Simple\r\n"); // the 8-bit form
    // Closed before the component looks at the file, so the buffered bytes are on disk by then.
    f.close();
    ComponenteTeste nfse;
    nfse.Configuracoes().Arquivos().setIniServicos(arquivo);
    nfse.Configuracoes().Geral().SetCodigoMunicipio(5300108);
    EXPECT_EQ(nfse.Configuracoes().Geral().xMunicipio(), "Brasília do Usuário");
    EXPECT_EQ(nfse.Configuracoes().Geral().Provedor, TnfseProvedor::proSimple);
    // No merging: what the file lacks, the built-in table does not give.
    EXPECT_EQ(Falha([&] { nfse.Configuracoes().Geral().SetCodigoMunicipio(3550308); }),
              "Código do Município [3550308] não Encontrado.");
}

// With no services file and no lines given as text, the lookup runs on the table that comes with
// the program.
TEST(ConfiguracaoNFSe, TabelaEmbutida)
{
    QTemporaryDir pasta;
    TZUDaNFSeX nfse;
    nfse.Configuracoes().Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.SetCodigoMunicipio(3505708);
    EXPECT_EQ(g.xMunicipio(), "Barueri");
    EXPECT_EQ(g.xUF(), "SP");
    EXPECT_EQ(g.Provedor, TnfseProvedor::proISSBarueri);
    EXPECT_EQ(g.Versao(), TVersaoNFSe::ve100);
    EXPECT_EQ(g.PIniParams().readString(u"3505708", u"Params"), "PMB004:");
    // A known municipality without a provider: the national layout serves it, with its name.
    EXPECT_EQ(Falha([&] { g.SetCodigoMunicipio(5300108); }),
              "CodIBGE/Município: [5300108/Brasília] não está associado a nenhum Provedor.");
    // The layout is changed before the code is set again, because it is the lookup that turns it
    // into a provider and a version. The same code that failed above then succeeds.
    g.LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv101;
    g.SetCodigoMunicipio(5300108);
    EXPECT_EQ(g.xMunicipio(), "Brasília");
    EXPECT_EQ(g.xUF(), "DF");
    EXPECT_EQ(g.xProvedor(), "PadraoNacional");
    EXPECT_EQ(g.Versao(), TVersaoNFSe::ve101);
}

// The component's settings and the provider's are kept in step in both directions: the switch goes
// down to the provider, and the services, authentication and layout the provider offers can be
// read from the component.
TEST(ConfiguracaoNFSe, EspelhosDoProvedor)
{
    Municipio t(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\n"));
    // Set while there is no provider yet; the one created on the next line has to pick it up.
    t.nfse.Configuracoes().Arquivos().SetTabServicosExt(true);
    t.geral().SetCodigoMunicipio(1111111);
    EXPECT_TRUE(t.nfse.provedor()->ConfigGeral().TabServicosExt);
    EXPECT_TRUE(t.geral().ServicosDisponibilizados.EnviarLoteAssincrono);
    EXPECT_TRUE(t.geral().ServicosDisponibilizados.CancelarNfse);
    EXPECT_FALSE(t.geral().ServicosDisponibilizados.ConsultarDFe);
    EXPECT_TRUE(t.geral().Autenticacao.RequerCertificado);
    EXPECT_EQ(t.geral().Layout(), TLayout::loProprio);

    // Assign brings the switch to the provider of the target.
    Municipio outro(QStringLiteral("[1111111]\nNome=A\nUF=SP\nProvedor=Betha\n"));
    outro.geral().SetCodigoMunicipio(1111111);
    // Confirms the starting state, so the true after Assign can come only from the copy.
    EXPECT_FALSE(outro.nfse.provedor()->ConfigGeral().TabServicosExt);
    outro.nfse.Configuracoes().Arquivos().Assign(t.nfse.Configuracoes().Arquivos());
    EXPECT_TRUE(outro.nfse.provedor()->ConfigGeral().TabServicosExt);
}

// Gives each test a fresh folder with a site key, which is what lets credentials be saved in
// protected form.
class IniNFSe : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    // Owned by the fixture and lent to the components as a plain pointer. It outlives them, since
    // they are local to the test bodies.
    std::unique_ptr<platform::crypto::SecretProtector> protetor;

    void SetUp() override
    {
        protetor = std::make_unique<platform::crypto::SecretProtector>(pasta.path());
        protetor->createSiteKey();
    }
    // Has to be called before settings are written or read, so that the component uses the key of
    // this folder and not one from its usual place.
    void preparar(TZUDaNFSeX& nfse) const
    {
        nfse.Configuracoes().SetProtetorSegredos(protetor.get());
        nfse.Configuracoes().Arquivos().setIniServicos(pasta.filePath(QStringLiteral("nenhum.ini")));
    }
};

// Saves one component's settings to text and loads them into a second one. The text in between is
// searched for the credentials, and the second component must still return them in full.
TEST_F(IniNFSe, IdaEVoltaSemCredencialAberta)
{
    TZUDaNFSeX de;
    preparar(de);
    TGeralConfNFSe& g = de.Configuracoes().Geral();
    // Set before the code, so that 3550308 resolves under the national layout and doesn't depend
    // on the town having a provider in the table.
    g.LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv101;
    g.SetCodigoMunicipio(3550308);
    g.CNPJPrefeitura = QStringLiteral("46395000000139");
    g.ConsultaAposCancelar = false;
    g.Assinaturas = TAssinaturas::taNaoAssinar;
    g.FormatoDiscriminacao = TFormatoDiscriminacao::fdJson;
    g.Documentar = true;
    g.Emitente.CNPJ = QStringLiteral("11222333000181");
    g.Emitente.RazSocial = QStringLiteral("Oficina Ação Ltda");
    g.Emitente.WSUser = QStringLiteral("usuario-do-site");
    g.Emitente.WSSenha = QString::fromLatin1(kSenha);
    g.Emitente.WSFraseSecr = QString::fromLatin1(kFrase);
    g.Emitente.WSChaveAcesso = QString::fromLatin1(kChaveAcesso);
    g.Emitente.WSChaveAutoriz = QString::fromLatin1(kChaveAutoriz);
    g.Emitente.DadosEmitente.Email = QStringLiteral("a@b.c");
    TArquivosConfNFSe& a = de.Configuracoes().Arquivos();
    a.PathRPS = QStringLiteral("/rps");
    a.NomeLongoNFSe = true;
    a.EmissaoPathNFSe = true;

    IniFile ini;
    de.Configuracoes().GravarIni(ini);
    const QString texto = ini.toText();
    // The user name is treated as a secret as well, not just the passwords and keys.
    for (const char* segredo : {"usuario-do-site", kSenha, kFrase, kChaveAcesso, kChaveAutoriz})
        EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo))) << segredo;
    // The key is spelled PathRps while the member is PathRPS.
    EXPECT_TRUE(texto.contains(QLatin1String("PathRps=/rps")));
    // The layout is saved as the number of its enumerator, so reordering the enumeration would
    // change the meaning of saved files.
    EXPECT_EQ(ini.readString(u"NFSe", u"LayoutNFSe"), "2");

    TZUDaNFSeX para;
    preparar(para);
    // With the layout already in place, the code is resolved under it whatever order LerIni takes
    // its keys in.
    para.Configuracoes().Geral().LayoutNFSe = TLayoutNFSe::lnfsPadraoNacionalv101;
    // Goes through the text again instead of reusing ini, so values that exist only in memory
    // can't make the test pass.
    para.Configuracoes().LerIni(IniFile::fromText(texto));
    const TGeralConfNFSe& l = para.Configuracoes().Geral();
    EXPECT_EQ(l.CodigoMunicipio(), 3550308);
    EXPECT_EQ(l.xMunicipio(), "São Paulo");
    EXPECT_EQ(l.CNPJPrefeitura, "46395000000139");
    EXPECT_FALSE(l.ConsultaAposCancelar);
    EXPECT_EQ(l.Assinaturas, TAssinaturas::taNaoAssinar);
    EXPECT_EQ(l.FormatoDiscriminacao, TFormatoDiscriminacao::fdJson);
    EXPECT_TRUE(l.Documentar);
    EXPECT_EQ(l.Emitente.RazSocial, "Oficina Ação Ltda");
    EXPECT_EQ(l.Emitente.WSUser, "usuario-do-site");
    EXPECT_EQ(l.Emitente.WSSenha, kSenha);
    EXPECT_EQ(l.Emitente.WSFraseSecr, kFrase);
    EXPECT_EQ(l.Emitente.WSChaveAcesso, kChaveAcesso);
    EXPECT_EQ(l.Emitente.WSChaveAutoriz, kChaveAutoriz);
    EXPECT_EQ(l.Emitente.DadosEmitente.Email, "a@b.c");
    EXPECT_EQ(para.Configuracoes().Arquivos().PathRPS, "/rps");
    EXPECT_TRUE(para.Configuracoes().Arquivos().NomeLongoNFSe);
    EXPECT_TRUE(para.Configuracoes().Arquivos().EmissaoPathNFSe);
}

// A value without protection is read as it stands, and the next save writes it protected, so a
// file is converted by being loaded and saved.
TEST_F(IniNFSe, ValorAbertoDeArquivoAntigoELidoEGravadoProtegido)
{
    TZUDaNFSeX nfse;
    preparar(nfse);
    nfse.Configuracoes().LerIni(IniFile::fromText(
        QStringLiteral("[NFSe]\nEmitente.WSSenha=antiga\nLayoutNFSe=7\nAssinaturas=-1\nFormatoDiscriminacao=2\n")));
    EXPECT_EQ(nfse.Configuracoes().Geral().Emitente.WSSenha, "antiga");
    // Ordinals outside their enumeration leave the setting as it was.
    EXPECT_EQ(nfse.Configuracoes().Geral().LayoutNFSe, TLayoutNFSe::lnfsProvedor);
    // The text had -1, below the first enumerator, as 7 for the layout is above the last. The 2
    // for the next setting is in range and is taken.
    EXPECT_EQ(nfse.Configuracoes().Geral().Assinaturas, TAssinaturas::taConfigProvedor);
    EXPECT_EQ(nfse.Configuracoes().Geral().FormatoDiscriminacao, TFormatoDiscriminacao::fdTabulado);
    IniFile ini;
    nfse.Configuracoes().GravarIni(ini);
    const QString gravado = ini.readString(u"NFSe", u"Emitente.WSSenha");
    // Checks the prefix and not the whole value: it is the mark by which a protected value is told
    // from an open one.
    EXPECT_TRUE(gravado.startsWith(QLatin1String(platform::crypto::SecretProtector::kSitePrefix))) << gravado.toStdString();
}

// Saving must fail when there is no key, not fall back to open text.
TEST_F(IniNFSe, SemAChaveDoSiteNadaEGravadoAberto)
{
    QTemporaryDir outra;
    TZUDaNFSeX nfse;
    // An empty folder, and no call to preparar, so there is neither a key nor a protector lent by
    // the fixture.
    nfse.Configuracoes().PastaChaveSegredos = outra.path();
    nfse.Configuracoes().Geral().Emitente.WSSenha = QString::fromLatin1(kSenha);
    IniFile ini;
    EXPECT_NE(Falha([&] { nfse.Configuracoes().GravarIni(ini); }), "<nada>");
    // The target is inspected after the error, because part of the settings may have been written
    // before it. The password must not be in that part.
    EXPECT_FALSE(ini.toText().contains(QString::fromLatin1(kSenha)));
}

// Follows one set of folders through a chain of precedence: PathNFSe before PathGer, and PathGer
// before the general save folder. AdicionarLiteral decides which fixed names are added to the
// base.
TEST(PastasNFSe, PastasDeCadaTipoDeArquivo)
{
    QTemporaryDir pasta;
    TZUDaNFSeX nfse;
    TArquivosConfNFSe& a = nfse.Configuracoes().Arquivos();
    a.setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
    EXPECT_EQ(a.GetPathRPS(), pasta.filePath(QStringLiteral("salvar/Recibos")));
    a.AdicionarLiteral = true;
    // Cleared along with each change of AdicionarLiteral, so no ordering left from an earlier path
    // takes part in the next one.
    a.OrdenacaoPath.clear();
    EXPECT_EQ(a.GetPathRPS(), pasta.filePath(QStringLiteral("salvar/NFSe/Recibos")));
    a.PathGer = pasta.filePath(QStringLiteral("ger"));
    EXPECT_EQ(a.GetPathEvento(), pasta.filePath(QStringLiteral("ger/NFSe/Eventos")));
    a.PathNFSe = pasta.filePath(QStringLiteral("notas"));
    // With a folder of its own, the "NFSe" level is dropped and just the name of the kind of file
    // is added: notas/Eventos, where PathGer gave ger/NFSe/Eventos.
    EXPECT_EQ(a.GetPathEvento(), pasta.filePath(QStringLiteral("notas/Eventos")));
    EXPECT_EQ(a.GetPathNFSe(), pasta.filePath(QStringLiteral("notas/Notas")));
    a.AdicionarLiteral = false;
    a.OrdenacaoPath.clear();
    // Without the literal the events lose their subfolder too and land in the base folder itself.
    EXPECT_EQ(a.GetPathEvento(), pasta.filePath(QStringLiteral("notas")));
    // The test doesn't create this folder, so asking for the path did. A getter that looks
    // harmless writes to the disk.
    EXPECT_TRUE(QDir(pasta.filePath(QStringLiteral("ger/NFSe/Eventos"))).exists());
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
