// The component's own texts and switches: its status and who hears of it, the identifier that names a
// note's files, the address of an issued NFS-e in each of its forms and the service addresses by
// environment.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using nfse::testing::FakeServidorMunicipal;
using nfse::testing::Transporte;

// QIODevice::WriteOnly empties a file that already exists, so a second call for the same name
// replaces its text. The text reaches the disk when f is destroyed at the end, before any caller
// reads it. A failed ASSERT_TRUE marks the test as failed but returns only from this helper, so
// the caller goes on.
void grava(const QString& arquivo, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Gives each test a fresh folder, server and component. Members are destroyed in reverse order, so
// the component goes first, while the server it calls and the folder it writes to still exist.
class ComponenteBase : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    TZUDaNFSe nfse;

    // The server's address without a service: each service a path under it.
    QString raiz() { return servidor.url(QStringLiteral("x")).chopped(2); }

    // The order matters: both parameter files are on disk and both paths are set before the
    // municipality is chosen, because choosing it is what loads the files.
    void SetUp() override
    {
        // The section name is the municipality's code, and Provedor gives the name of the second
        // file, fintelISS.ini. The keys ending in _H serve homologation and those in _P
        // production; they fill markers such as %NomeURL_H% and %LinkURL% in the provider's
        // addresses.
        grava(pasta.filePath(QStringLiteral("Cidades.ini")),
              "[3136702]\nProvedor=fintelISS\nNome=Juiz de Fora\nUF=MG\nNomeURL_H=jfh\nNomeURL_P=jfp\n"
              "LinkURL_H=https://h.jf.test\nLinkURL_P=https://p.jf.test\n");
        // arg() replaces every %1 with the fake server's address and leaves markers such as
        // %NomeURL_H% alone, since no digit follows their percent sign. The component fills those
        // later. [URL_P] holds only the batch address on purpose: ServiceAddressByEnvironment
        // relies on the other production keys being absent.
        grava(pasta.filePath(QStringLiteral("fintelISS.ini")),
              QStringLiteral("[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
                             "[XML]\nVersaoXML=2.00\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n\n"
                             "[URL_H]\nRecepcaoLoteRPS=%1/%NomeURL_H%/lote\nConsultaSitLoteRPS=%1/sit\n"
                             "ConsultaLoteRPS=%1/lote-c\nConsultaNFSeRPS=%1/rps\nConsultaNFSe=%1/nfse\n"
                             "CancelaNFSe=%1/cancelar\nGerarNFSe=%1/gerar\nRecepcaoSincrono=%1/sinc\n"
                             "SubstituiNFSe=%1/subst\nAbrirSessao=%1/abrir\nFecharSessao=%1/fechar\n"
                             "ConsultaURL=%1/url\n\n"
                             "[URL_P]\nRecepcaoLoteRPS=%1/%NomeURL_P%/lote\n\n"
                             "[Cancelar]\nTexto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                             "<CancelarNfse>%DadosMsg%</CancelarNfse></s:Body></s:Envelope>\n\n"
                             "[LinkNFSe]\nHomologacao=%LinkURL%/v?n=%NumeroNFSe%&c=%CodVerif%&im=%InscMunic%&k=%ChaveAcesso%&d=%Cnpj%"
                             "&m=%NomeMunicipio%\nProducao=%LinkURL%/p/%NumeroNFSe%/%NomeMunicipio%\n")
                  .arg(raiz())
                  .toUtf8());
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
        nfse.SSL().ArquivoCA = fiscal::testing::pki().caFile;
        TGeralConfNFSe& g = c.Geral();
        // Both searches point at the temporary folder. An empty PathIniCidades would make the
        // component look in the program's own folder instead, as ParameterFilesKeyByKey shows.
        g.PathIniCidades = pasta.path();
        g.PathIniProvedor = pasta.path();
        g.Emitente.CNPJ = QStringLiteral("11222333000181");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        // Comes after the two paths because this call reads Cidades.ini and then the provider's
        // file, and throws EParametroNFSe when either is missing.
        g.setCodigoMunicipio(3136702);
        // Replaces the component's wait between steps with one that returns at once, so no test
        // sits through a real pause.
        nfse.Aguardar = [](std::chrono::milliseconds) {};
    }
};

TEST_F(ComponenteBase, StatusTellsOnlyItsChangesAndACancellationEndsIdle)
{
    QList<TStatusZUDaNFSe> ouvidos;
    // The callback gets no argument and reads Status() itself, so the component must have stored
    // the new status before it calls. The expected lists below would show the old values
    // otherwise.
    nfse.OnStatusChange = [&] { ouvidos << nfse.Status(); };
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    EXPECT_TRUE(ouvidos.isEmpty()) << "the same status tells nothing";
    // Of the four SetStatus calls in this part two repeat the current status. Only the step to
    // stNFSeAguardaProcesso and the step back to idle are heard, hence two entries.
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeAguardaProcesso);
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeAguardaProcesso);
    nfse.SetStatus(TStatusZUDaNFSe::stNFSeIdle);
    EXPECT_EQ(ouvidos, (QList<TStatusZUDaNFSe>{TStatusZUDaNFSe::stNFSeAguardaProcesso, TStatusZUDaNFSe::stNFSeIdle}));

    ouvidos.clear();
    // Only the cancellation gets a prepared answer here. The consultation that follows it has none
    // from this test, and CancelarNFSe is still expected to return true.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento>"
                                      "<NfseCancelamento><Confirmacao><DataHora>2024-05-02T10:11:12</DataHora></Confirmacao>"
                                      "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>"));
    TNFSe& n = nfse.NotasFiscais().Add().NFSe();
    n.Numero = QStringLiteral("2024");
    n.Prestador.Cnpj = QStringLiteral("11222333000181");
    // The second argument repeats the number of the note added above. On failure the message of
    // the cancellation service is printed, which tells why the call returned false.
    EXPECT_TRUE(nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("Duplicada")))
        << nfse.WebServices().CancNFSe.Msg().toStdString();
    // The cancellation, then the note asked for again.
    EXPECT_EQ(ouvidos, (QList<TStatusZUDaNFSe>{TStatusZUDaNFSe::stNFSeCancelamento, TStatusZUDaNFSe::stNFSeIdle,
                                               TStatusZUDaNFSe::stNFSeConsulta, TStatusZUDaNFSe::stNFSeIdle}));
}

// Covers the short form, which is number plus series, and the long form chosen by NomeLongoNFSe.
// The short form falls back to the RPS number when the note has no number yet.
TEST_F(ComponenteBase, IdentifierThatNamesANotesFiles)
{
    // The state is part of the long form: SP gives the leading 35.
    nfse.Configuracoes().WebServices().setUF(QStringLiteral("SP"));
    // The long value for note 77 splits into 35 for the state, 2403 for March 2024, 11222333000181
    // for the CNPJ, a fixed 56 and the number padded to 15 digits. The series A is left out of it.
    // The number 7X is not numeric, so its 15 digits are all zero.
    const struct {
        const char* numero;
        const char* rps;
        const char* serie;
        bool longo;
        const char* esperado;
    } casos[] = {
        {"77", "12", "", false, "77"},
        {"77", "12", "A", false, "77A"},
        {"", "12", "S1", false, "12S1"},
        {"77", "12", "A", true, "3524031122233300018156000000000000077"},
        {"7X", "12", "A", true, "3524031122233300018156000000000000000"},
        // a number or series of the town's reply that climbs folders names a file in the folder
        {"../../../../esc/X", "12", "", false, "escX"},
        {"", "..\\..\\x", "/../A", false, "xA"},
    };
    for (const auto& c : casos) {
        TNFSe n;
        n.Numero = QLatin1String(c.numero);
        n.IdentificacaoRps.Numero = QLatin1String(c.rps);
        n.IdentificacaoRps.Serie = QLatin1String(c.serie);
        // Written with punctuation on purpose: the long form must contain the 14 digits alone.
        n.Prestador.Cnpj = QStringLiteral("11.222.333/0001-81");
        // The date is a count of days from 30 December 1899 with the time as a fraction, so this
        // is 45357.25, six in the morning of 6 March 2024. The long form uses just its year and
        // month.
        n.DataEmissao = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 6)) + 0.25;
        nfse.Configuracoes().Arquivos().NomeLongoNFSe = c.longo;
        // In the climbing cases the dots and both kinds of slash disappear and the remaining
        // letters join: "../../../../esc/X" becomes escX, and "..\..\x" with the series "/../A"
        // becomes xA.
        EXPECT_EQ(nfse.GetNumID(&n), QLatin1String(c.esperado))
            << c.numero << "/" << c.serie << (c.longo ? " long" : "");
    }
    // A null note is refused with a message of its own rather than dereferenced.
    EXPECT_EQ(fiscal::testing::mensagem([&] { (void)nfse.GetNumID(nullptr); }),
              QString::fromUtf8("Não foi informado o objeto TNFSe para gerar a chave!"));
}

TEST_F(ComponenteBase, AddressOfAnIssuedNFSeInEachForm)
{
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // Replaces the plain digits from SetUp so that the link has a slash to encode.
    g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    // Each value is percent-encoded as it enters the template: the space becomes %20 and the slash
    // %2F, while dots stay. %LinkURL% goes in unencoded. %NomeMunicipio% takes NomeURL_H, so it
    // gives jfh and not "Juiz de Fora". k is empty because no access key was set.
    const QString esperado =
        QStringLiteral("https://h.jf.test/v?n=77&c=AB%2012&im=998877&k=&d=11.222.333%2F0001-81&m=jfh");
    EXPECT_EQ(nfse.LinkNFSe(QStringLiteral("77"), QStringLiteral("AB 12")), esperado)
        << "an empty value leaves nothing; the base address stays an address";
    // The integer and floating-point overloads must give the same link as the text. A whole 77.0
    // is written without decimals, and 77.5 keeps its fraction with a point.
    EXPECT_EQ(nfse.LinkNFSe(77, QStringLiteral("AB 12")), esperado);
    EXPECT_EQ(nfse.LinkNFSe(77.0, QStringLiteral("AB 12")), esperado);
    EXPECT_EQ(nfse.LinkNFSe(77.5, QStringLiteral("AB 12")), QString(esperado).replace(QLatin1String("n=77&"), QLatin1String("n=77.5&")));
    // The environment is read at each call, so this switch alone moves the link to the Producao
    // template, LinkURL_P and NomeURL_P. That template has no place for the verification code, so
    // an empty one changes nothing.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    EXPECT_EQ(nfse.LinkNFSe(2024, QString()), QStringLiteral("https://p.jf.test/p/2024/jfp"));
}

TEST_F(ComponenteBase, ServiceAddressByEnvironment)
{
    // Each row pairs a service with the path its [URL_H] key adds to the server's address. Only
    // the batch key carries %NomeURL_H%, which is why its path starts with jfh.
    const struct {
        TLayOutNFSe layout;
        const char* homologacao;
    } casos[] = {
        {TLayOutNFSe::LayNfseRecepcaoLote, "jfh/lote"},
        {TLayOutNFSe::LayNfseConsultaSitLoteRps, "sit"},
        {TLayOutNFSe::LayNfseConsultaLote, "lote-c"},
        {TLayOutNFSe::LayNfseConsultaNfseRps, "rps"},
        {TLayOutNFSe::LayNfseConsultaNfse, "nfse"},
        {TLayOutNFSe::LayNfseGerar, "gerar"},
        {TLayOutNFSe::LayNfseRecepcaoLoteSincrono, "sinc"},
        {TLayOutNFSe::LayNfseSubstituiNfse, "subst"},
        {TLayOutNFSe::LayNfseAbrirSessao, "abrir"},
        {TLayOutNFSe::LayNfseFecharSessao, "fechar"},
        {TLayOutNFSe::LayNfseConsultaURL, "url"},
    };
    for (const auto& c : casos) {
        double versao = 2.02;
        // A marker value, so that a call that leaves url untouched fails the comparison instead of
        // passing unnoticed.
        QString url = QStringLiteral("antes");
        nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        nfse.LerServicoDeParams(c.layout, versao, url);
        EXPECT_EQ(url, raiz() + QLatin1Char('/') + QLatin1String(c.homologacao)) << int(c.layout);
        EXPECT_EQ(versao, 2.02) << "the version is left as it was";
        // [URL_P] defines RecepcaoLoteRPS alone, and every missing production address falls back
        // to it. The status query, for example, goes from /sit to /jfp/lote.
        nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
        nfse.LerServicoDeParams(c.layout, versao, url);
        EXPECT_EQ(url, raiz() + QStringLiteral("/jfp/lote")) << "production: every address is the batch's";
    }
    double versao = 1;
    QString url;
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    // Cancellation is checked apart from the table and in homologation only. It must reach the
    // same address under which the first test prepares its answer.
    nfse.LerServicoDeParams(TLayOutNFSe::LayNfseCancelaNfse, versao, url);
    EXPECT_EQ(url, servidor.url(QStringLiteral("cancelar")));
}

// One component's settings taken by another: the provider and the issuer, not the municipality's code,
// the folders, the loaded parameters nor the password data's own parameters.
TEST_F(ComponenteBase, SettingsTakenFromAnotherAndTheNFSeFolders)
{
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
    g.Emitente.WebChaveAcesso = QStringLiteral("chave");
    g.Emitente.DadosEmitente.Endereco = QStringLiteral("Rua A");
    g.Emitente.DadosSenhaParams = {{QStringLiteral("Cod"), QStringLiteral("deste")}};
    // A component with no municipality chosen, so whatever it holds after Assign came from the
    // other one or is its own default.
    TZUDaNFSe outro;
    TGeralConfNFSe& o = outro.Configuracoes().Geral();
    // Both sides hold a parameter of the same name with different contents. The check after Assign
    // can then tell a kept value from a copied one or a merged list.
    o.Emitente.DadosSenhaParams = {{QStringLiteral("Cod"), QStringLiteral("do outro")}};
    o.Assign(g);
    EXPECT_EQ(o.Provedor(), TnfseProvedor::profintelISS);
    // The provider is copied without the code that selected it, so after Assign the two no longer
    // go together. The loaded addresses stay empty until a municipality is set here as well.
    EXPECT_EQ(o.CodigoMunicipio(), 0);
    EXPECT_TRUE(o.PathIniCidades.isEmpty());
    EXPECT_TRUE(o.ConfigURL.HomCancelaNFSe.isEmpty()) << "the parameters stay where they were loaded";
    EXPECT_TRUE(o.xMunicipio().isEmpty());
    EXPECT_EQ(o.Emitente.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(o.Emitente.RazSocial, QStringLiteral("Oficina Modelo Ltda"));
    EXPECT_EQ(o.Emitente.WebChaveAcesso, QStringLiteral("chave"));
    EXPECT_EQ(o.Emitente.DadosEmitente.Endereco, QStringLiteral("Rua A"));
    ASSERT_EQ(o.Emitente.DadosSenhaParams.size(), 1);
    EXPECT_EQ(o.Emitente.DadosSenhaParams.first().Conteudo, QStringLiteral("do outro"));

    TArquivosConfNFSe& a = nfse.Configuracoes().Arquivos();
    a.PathGer = pasta.filePath(QStringLiteral("ger"));
    a.NomeLongoNFSe = true;
    a.EmissaoPathNFSe = true;
    TArquivosConfNFSe& b = outro.Configuracoes().Arquivos();
    b.Assign(a);
    EXPECT_EQ(b.PathGer, a.PathGer);
    EXPECT_TRUE(b.NomeLongoNFSe);
    EXPECT_TRUE(b.EmissaoPathNFSe);

    // Pointers to member functions let one loop run the same checks on the three folder getters.
    const struct {
        QString (TArquivosConfNFSe::*getter)(const QDate&, const QString&, const QString&);
        const char* literal;
    } pastas[] = {{&TArquivosConfNFSe::GetPathRPS, "Recibos"},
                  {&TArquivosConfNFSe::GetPathNFSe, "Notas"},
                  {&TArquivosConfNFSe::GetPathCan, "Can"}};
    // A third component, so that AdicionarLiteral and its base folder do not disturb the settings
    // held in a.
    TZUDaNFSe comLiteral;
    TArquivosConfNFSe& l = comLiteral.Configuracoes().Arquivos();
    l.PathGer = pasta.filePath(QStringLiteral("lit"));
    l.AdicionarLiteral = true;
    for (const auto& p : pastas) {
        // Separators are normalised because the getters may return the platform's own, while the
        // expected path is built with slashes. With empty arguments the result is the base folder
        // plus the literal, such as ger/Recibos.
        const QString f = QDir::fromNativeSeparators((a.*p.getter)({}, {}, {}));
        EXPECT_EQ(f, pasta.filePath(QStringLiteral("ger/")) + QLatin1String(p.literal)) << p.literal;
        // The getter creates the folder as well as naming it; nothing else in this test makes it.
        EXPECT_TRUE(QDir(f).exists()) << p.literal;
        // AdicionarLiteral puts one more level, NFSe, before the same literal: lit/NFSe/Recibos.
        const QString fl = QDir::fromNativeSeparators((l.*p.getter)({}, {}, {}));
        EXPECT_EQ(fl, pasta.filePath(QStringLiteral("lit/NFSe/")) + QLatin1String(p.literal)) << p.literal;
        EXPECT_TRUE(QDir(fl).exists()) << p.literal;
    }
    // A PathRPS of its own takes the place of PathGer for the receipts. The check looks only at
    // the start of the path.
    a.PathRPS = pasta.filePath(QStringLiteral("rps"));
    EXPECT_TRUE(QDir::fromNativeSeparators(a.GetPathRPS()).startsWith(pasta.filePath(QStringLiteral("rps"))))
        << "a folder of its own is used as it is";
}

// The parameter files read key by key: numbers as switches, the town's own keys before the provider's,
// and what stays when a file or a town is missing.
TEST_F(ComponenteBase, ParameterFilesKeyByKey)
{
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    EXPECT_EQ(g.ConfigXML.Layout, QStringLiteral("ABRASFv2")) << "no layout and version 2.00";
    EXPECT_TRUE(g.ConfigSchemas.Validar) << "checked unless the file says otherwise";
    // The town's section has no Banco_H key, so this is the default. The same default returns
    // below when a town is not found.
    EXPECT_EQ(g.Banco_H(), QStringLiteral("BANCO_DEMONSTRACAO"));
    // Kept as a mark of fintelISS.ini: comparing with it later shows whose parameters are loaded.
    const QString cancelamento = g.ConfigURL.HomCancelaNFSe;

    // Append keeps the section SetUp wrote, which is chosen again further down. The file is closed
    // before the next setCodigoMunicipio, so the new sections are on disk when it reads.
    QFile cidades(pasta.filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("\n[4106902]\nProvedor=ISSCuritiba\nNome=Curitiba\nBanco_H=HOM\nBanco_P=PRO\n"
                  "\n[4205407]\nProvedor=IPM\nNome=Florianopolis\n");
    cidades.close();
    // Each key is one case of the reading rules: 2 and -1 are on, "sim" and "abc" are no numbers
    // and fall to the default. A key ending in _4106902 belongs to the town alone and competes
    // with the generic key of the same name.
    grava(pasta.filePath(QStringLiteral("ISSCuritiba.ini")),
          "[Geral]\nUseCertificado=1\n\n[Remover]\nEComercial=2\nTabulacao=sim\n\n"
          "[Assinar]\nCancelar=abc\nLote=-1\n\n[Schemas]\nValidar=0\n\n"
          "[NameSpace]\nProducao=urn:geral\nProducao_4106902=urn:cwb\nHomologacao=urn:h\n\n"
          "[XML]\nLayout=ABRASFv2\nVersaoXML=1.00\nNameSpace=  urn:xml  \nNameSpace_4106902=\n\n"
          "[SoapAction]\nTeste=urn:teste\nCancelar=urn:generico\nRecepcionar_4106902=urn:r\nCancelar_4106902=urn:c\n\n"
          "[LinkNFSe]\nHomologacao=*******\n");
    g.setCodigoMunicipio(4106902);
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proIssCuritiba);
    EXPECT_EQ(g.Banco_H(), QStringLiteral("HOM"));
    EXPECT_EQ(g.Banco_P(), QStringLiteral("PRO"));
    EXPECT_TRUE(g.ConfigGeral.UseCertificateHTTP);
    EXPECT_TRUE(g.ConfigRemover.EComercial) << "any number but 0 is on";
    EXPECT_FALSE(g.ConfigRemover.Tabulacao) << "what is no number is the default";
    EXPECT_FALSE(g.ConfigAssinar.Cancelar);
    EXPECT_TRUE(g.ConfigAssinar.Lote);
    EXPECT_FALSE(g.ConfigSchemas.Validar);
    // Producao_4106902 wins over Producao. Homologacao has no variant for the town, so its generic
    // value is used.
    EXPECT_EQ(g.ConfigNameSpace.Producao, QStringLiteral("urn:cwb"));
    EXPECT_EQ(g.ConfigNameSpace.Homologacao, QStringLiteral("urn:h"));
    EXPECT_EQ(g.ConfigXML.Layout, QStringLiteral("ABRASFv2")) << "a layout named is kept whatever the version";
    EXPECT_EQ(g.ConfigXML.NameSpace, QStringLiteral("urn:xml")) << "the generic one, trimmed, when the town's is empty";
    // Since the file has Recepcionar_4106902, the actions come from the town's set: Cancelar is
    // urn:c and not urn:generico, and Gerar, which that set lacks, becomes "*". Teste in the file
    // is not read at all here.
    EXPECT_EQ(g.ConfigSoapAction.Recepcionar, QStringLiteral("urn:r"));
    EXPECT_EQ(g.ConfigSoapAction.Cancelar, QStringLiteral("urn:c"));
    EXPECT_EQ(g.ConfigSoapAction.Gerar, QStringLiteral("*"));
    EXPECT_EQ(g.ConfigSoapAction.Teste, QStringLiteral("*")) << "the town's set has no test action: the last one stays";
    EXPECT_TRUE(g.ConfigGeral.HomLinkNFSe.isEmpty()) << "the town's link asked for and absent";
    EXPECT_TRUE(g.ConfigGeral.ProLinkNFSe.isEmpty()) << "no production key: no link, not the town's variant";

    // Going back reloads the first provider's file. ASSERT is used because the checks after the
    // next throw compare with this same value.
    g.setCodigoMunicipio(3136702);
    ASSERT_EQ(g.ConfigURL.HomCancelaNFSe, cancelamento);
    // The town's section is read before the provider's file is opened. When that file is missing
    // the object is left mixed: Florianopolis as the town, with fintelISS addresses still loaded.
    EXPECT_THROW(g.setCodigoMunicipio(4205407), EParametroNFSe) << "no IPM.ini";
    EXPECT_EQ(g.xMunicipio(), QStringLiteral("Florianopolis")) << "the town's values stay";
    EXPECT_EQ(g.ConfigURL.HomCancelaNFSe, cancelamento) << "the provider's stay as the last file left them";
    // A try block instead of EXPECT_THROW, because the text of the message is checked too.
    // ADD_FAILURE catches the case in which nothing is thrown.
    try {
        g.setCodigoMunicipio(9999999);
        ADD_FAILURE() << "a town the file lacks";
    } catch (const EParametroNFSe& e) {
        EXPECT_EQ(e.mensagem(), QString::fromUtf8("Código do Municipio [9999999] não Encontrado."));
    }
    // The unknown code stays set although the call threw, while provider, town name and state are
    // cleared. A caller cannot take a non-zero code as proof that a town was loaded.
    EXPECT_EQ(g.CodigoMunicipio(), 9999999);
    EXPECT_EQ(g.Provedor(), TnfseProvedor::proNenhum);
    EXPECT_TRUE(g.xMunicipio().isEmpty());
    EXPECT_TRUE(g.xUF().isEmpty());
    EXPECT_EQ(g.Banco_H(), QStringLiteral("BANCO_DEMONSTRACAO"));

    g.PathIniCidades.clear();
    try {
        g.setCodigoMunicipio(3136702);
        ADD_FAILURE() << "no Cidades.ini beside the program";
    } catch (const EParametroNFSe& e) {
        // Only the end is compared, since the folder in front of it depends on where the test
        // program runs.
        EXPECT_TRUE(e.mensagem().endsWith(QStringLiteral("Cidades.ini"))) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(g.PathIniCidades.isEmpty()) << "the program's folder, kept for the next time";
}

// The document operations check the list before anything is signed or sent, each with its own message.
TEST_F(ComponenteBase, DocumentOperationsCheckTheListFirst)
{
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    // Needed for the batch file looked for near the end, which goes to the folder set in
    // PathSalvar.
    c.Geral().Salvar = true;
    // Adds one note with the fields a batch is built from. The date 45300 is again a count of
    // days, 9 January 2024.
    const auto nota = [&](int numero) {
        TNFSe& n = nfse.NotasFiscais().Add().NFSe();
        n.IdentificacaoRps.Numero = QString::number(numero);
        n.IdentificacaoRps.Serie = QStringLiteral("A");
        n.DataEmissao = 45300;
        n.Prestador.Cnpj = QStringLiteral("11222333000181");
        n.Servico.ItemListaServico = QStringLiteral("14.01");
        n.Servico.Discriminacao = QStringLiteral("Servico");
        n.Servico.CodigoMunicipio = QStringLiteral("3136702");
        n.Servico.Valores.ValorServicos = Moeda(100);
    };
    // Clears the list first, so that n is the exact count and not an addition to the previous
    // case.
    const auto notas = [&](int n) {
        nfse.NotasFiscais().Clear();
        for (int i = 1; i <= n; ++i)
            nota(i);
    };
    const QString vazio = QString::fromUtf8("ERRO: Nenhum RPS adicionado ao Lote");
    const QString cinquenta = QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
    // Each row gives the count of notes, the call and its exact message. The substitutions without
    // code or number have one note, so the empty-list check passes and only the missing value can
    // stop them. In GerarLote(1, 2) the second argument is the limit, which 3 notes exceed.
    const struct {
        const char* caso;
        int notas;
        std::function<void()> operacao;
        QString mensagem;
    } casos[] = {
        {"send", 0, [&] { nfse.Enviar(QStringLiteral("1")); }, vazio},
        {"send, whole batch number", 0, [&] { nfse.Enviar(1); }, vazio},
        {"synchronous send", 0, [&] { nfse.EnviarSincrono(1); }, vazio},
        {"test send", 0, [&] { nfse.TesteEnviar(1); }, vazio},
        {"batch", 0, [&] { nfse.GerarLote(1); }, vazio},
        {"generation", 0, [&] { nfse.Gerar(1, 1); }, QString::fromUtf8("ERRO: Nenhum RPS adicionado ao componente")},
        {"substitution", 0, [&] { nfse.SubstituirNFSe(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("m")); }, vazio},
        {"substitution without code", 1, [&] { nfse.SubstituirNFSe({}, QStringLiteral("55"), QStringLiteral("m")); },
         QString::fromUtf8("ERRO: Código de Cancelamento não informado")},
        {"substitution without number", 1, [&] { nfse.SubstituirNFSe(QStringLiteral("1"), {}, QStringLiteral("m")); },
         QString::fromUtf8("ERRO: Numero da NFS-e não informada")},
        {"send of 51", 51, [&] { nfse.Enviar(1); }, cinquenta},
        {"synchronous send of 51", 51, [&] { nfse.EnviarSincrono(1); }, cinquenta},
        {"test send of 51", 51, [&] { nfse.TesteEnviar(1); }, cinquenta},
        {"batch of 3 for at most 2", 3, [&] { nfse.GerarLote(1, 2); },
         QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 2 RPS) excedido. Quantidade atual: 3")},
        {"generation of 2", 2, [&] { nfse.Gerar(1, 1); },
         QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2")},
    };
    QStringList log;
    nfse.OnGerarLog = [&](const QString& linha, bool&) { log << linha; };
    for (const auto& k : casos) {
        notas(k.notas);
        // Emptied for each case, or a line logged by an earlier case with the same message would
        // satisfy the check.
        log.clear();
        EXPECT_EQ(fiscal::testing::mensagem(k.operacao), k.mensagem) << k.caso;
        // The log puts its own "ERRO: " before a message that already starts with it, so the line
        // expected reads "ERRO: ERRO: Nenhum RPS adicionado ao Lote".
        EXPECT_TRUE(log.contains(QStringLiteral("ERRO: ") + k.mensagem)) << k.caso << ": " << log.join(QLatin1Char('|')).toStdString();
        // XMLOriginal is filled when a note's XML is generated, so an empty one shows that the
        // check came first. With no notes the loop has nothing to look at.
        for (int i = 0; i < nfse.NotasFiscais().Count(); ++i)
            EXPECT_TRUE(nfse.NotasFiscais().Items(i).XMLOriginal.isEmpty()) << k.caso << ": nothing generated";
    }
    EXPECT_TRUE(servidor.pedidos().isEmpty()) << "nothing sent";

    // Up to the limit the call goes on: a batch of 50 is built, numbered as asked.
    notas(50);
    // The provider's file defines an envelope for cancellation only. The batch borrows it so that
    // building can go through.
    c.Geral().ConfigEnvelope.Recepcionar.Envelope = c.Geral().ConfigEnvelope.Cancelar.Envelope;
    EXPECT_TRUE(nfse.GerarLote(21));
    // The batch number asked for, 21, becomes the start of the file name.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvos/21-lot-rps.xml"))));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    // Generation takes up to three RPS for WebISS and BHISS, one for every other provider. WebISS 2 passes
    // the component's check of three, and the generation service's own check of one then refuses it.
    QFile cidades(pasta.filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("\n[1000001]\nProvedor=WebISS\n\n[1000002]\nProvedor=WebISSv2\n\n[1000003]\nProvedor=BHISS\n");
    cidades.close();
    // The three providers get identical parameters, so the difference in their limits can come
    // only from the provider's name.
    for (const char* p : {"WebISS", "WebISSv2", "BHISS"})
        QFile::copy(pasta.filePath(QStringLiteral("fintelISS.ini")), pasta.filePath(QStringLiteral("%1.ini").arg(QLatin1String(p))));
    const QString tres = QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4");
    // For WebISSv2, 2 notes pass the first limit of three and meet the second of one, so the
    // message names 1. With 4 notes the first limit already refuses, and the message names 3.
    const struct {
        int codigo;
        int notas;
        QString mensagem; // empty: past the checks of the count
    } geracoes[] = {
        {1000001, 3, {}},
        {1000001, 4, tres},
        {1000003, 3, {}},
        {1000003, 4, tres},
        {1000002, 2, QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2")},
        {1000002, 4, tres},
    };
    for (const auto& k : geracoes) {
        c.Geral().setCodigoMunicipio(k.codigo);
        notas(k.notas);
        const QString m = fiscal::testing::mensagem([&] { nfse.Gerar(1, 1); });
        // A row without a message may still fail later for another reason. It is enough that the
        // error does not speak of RPS, as the count messages do.
        if (k.mensagem.isEmpty())
            EXPECT_FALSE(m.contains(QLatin1String("RPS"))) << k.codigo << "/" << k.notas << ": " << m.toStdString();
        else
            EXPECT_EQ(m, k.mensagem) << k.codigo << "/" << k.notas;
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
