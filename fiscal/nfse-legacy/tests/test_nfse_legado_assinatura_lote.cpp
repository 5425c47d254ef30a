// How the older component signs a batch and a request: one UTF-8 declaration in front, the signature where
// its texts say, checked by xmlsec1 over the very bytes the town received; the texts handed to the signer per
// provider; and the request edits some providers want (hosts in the action, Pronim's namespace, one town's
// envelope namespace), made on what is built, never on signed data.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeMarcacao.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using nfse::testing::FakeServidorMunicipal;
using nfse::testing::Transporte;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// FormaUTF8's output is compared with this text character by character, so its quotes, its letter
// case and the lack of a line break after it matter.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// The two ABRASF namespaces differ only in their path. Tests assert on whichever the provider's
// ini file was given in SetUp, or on the one the town's rules put in its place.
const QString kAbrasfV1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString kAbrasfV2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
// The same schema file on two hosts: the production one is what the ini file holds, the test one
// is what requests that follow the environment must carry in taHomologacao.
const QString kVersaProducao = QStringLiteral("http://nfse.cataguases.mg.gov.br/webservices/2.02/nfse_v202.xsd");
const QString kVersaHomologacao = QStringLiteral("http://homologacao.versatecnologia.com.br/webservices/2.02/nfse_v202.xsd");

// A void function because ASSERT_TRUE returns from the function it stands in; a failed open
// therefore ends grava but not its caller. The folder is made first, since QFile creates no
// missing folders, and the file is closed when f goes out of scope, before another process reads
// it.
void grava(const QString& arquivo, const QString& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written in UTF-8 to match the declaration in these documents; bytes in another encoding
    // would be read as other characters, and the digests would differ.
    f.write(texto.toUtf8());
}

// xmlsec1's verdict on the signature the xpath names (empty when it holds), over `xml` as written.
QString xmlsec(const QString& pasta, const QString& xml, const QString& idElemento, const QString& xpath)
{
    // The same file is overwritten at each call, which works because the call waits for xmlsec1 to
    // end.
    const QString arquivo = pasta + QStringLiteral("/verificar.xml");
    grava(arquivo, xml);
    // The trusted CA makes the verdict cover the signer's certificate chain as well as the digests
    // and the signature value.
    QStringList args{QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), fiscal::testing::pki().caFile};
    // Without a DTD xmlsec1 cannot know that an attribute called Id is an XML ID, so a reference
    // such as #rps41A would not resolve. The option names the element that bears it; callers leave
    // it empty when the signature's reference resolves without that help.
    if (!idElemento.isEmpty())
        args << QStringLiteral("--id-attr:Id") << idElemento;
    // A batch can hold the signature of an RPS and its own; the XPath picks the one to check.
    args << QStringLiteral("--node-xpath") << xpath << arquivo;
    QProcess p;
    // xmlsec1 reports errors on the standard error stream; merging the two lets a failed check
    // hand its full text to the assertion message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"), args);
    // False after 60 seconds, and also when the program could not be started. The text returned is
    // not empty, so callers that expect an empty verdict fail.
    if (!p.waitForFinished(60000))
        return QStringLiteral("xmlsec1 não terminou");
    const QString texto = QString::fromLocal8Bit(p.readAll());
    // The exit code means something only after a normal exit, so both are required before the
    // verdict is the empty string.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : texto;
}

// Depth-first search that tests the node itself before its children, so the first match in
// document order wins. Prefixes and namespaces are ignored, which lets a test find an element
// first and assert on its namespace afterwards. With several RPS in a batch it gives the first. No
// match gives a null node.
XmlNode elemento(const XmlNode& n, const QString& nome)
{
    if (n.localName() == nome)
        return n;
    for (const XmlNode& f : n.childElements())
        if (XmlNode a = elemento(f, nome); !a.isNull())
            return a;
    return {};
}

// The data a request carried in its "nfseDadosMsg", as text or as elements.
QString dadosDoPedido(const QByteArray& corpo)
{
    const XmlDocument doc = XmlDocument::parse(corpo);
    const XmlNode dados = elemento(doc.root(), QStringLiteral("nfseDadosMsg"));
    const QList<XmlNode> filhos = dados.childElements();
    // Sent as text, the data come back with the escaping undone by the parser, ready to be parsed
    // as a document of their own. Sent as elements, the first child is serialised again. Either
    // way the result has the request's own group as its root, which the XPaths in the tests rely
    // on.
    return filhos.isEmpty() ? dados.text() : QString::fromUtf8(XmlDocument::elementToXml(filhos.first()));
}

// A declaration that already says UTF-8 is kept as typed, whatever its letter case; one without an
// encoding or with another is replaced, and the line break after the ISO-8859-1 one goes with it.
// Parsing the result afterwards guards the rule that XML allows one declaration, at the very
// start.
TEST(AssinaturaLegado, OneUtf8DeclarationInFront)
{
    const QString corpo = QStringLiteral("<a>ç</a>");
    const struct {
        const char* caso;
        QString texto, esperado;
    } casos[] = {
        {"no declaration", corpo, kDeclaracao + corpo},
        {"a declaration without encoding (it used to get a second one)", QStringLiteral("<?xml version=\"1.0\"?>") + corpo,
         kDeclaracao + corpo},
        {"another encoding", QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n") + corpo, kDeclaracao + corpo},
        {"UTF-8 already, in any letter case", QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + corpo,
         QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + corpo},
    };
    for (const auto& c : casos) {
        const QString r = TNotasFiscais::FormaUTF8(c.texto);
        EXPECT_EQ(r, c.esperado) << c.caso;
        EXPECT_NO_THROW((void)XmlDocument::parse(r)) << c.caso;
    }
}

// The tag editor changes element names and declarations only: comments, CDATA and escaped text that look like
// tags stay as written; what a signature in the document covers keeps reading the same, or the edit is undone.
TEST(MarcacaoLegado, OnlyTagsChangeAndSignedElementsReadTheSame)
{
    // The callback gets a prefix and a namespace value: std::nullopt drops the declaration and a
    // value rewrites it. Here the one dropped is the default declaration with an empty value, so
    // xmlns:ns1 stays.
    const auto semVazio = [](const QString& p, const QString& v) -> std::optional<QString> {
        if (p.isEmpty() && v.isEmpty())
            return std::nullopt;
        return v;
    };
    // The same tag text stands in a comment, a CDATA section and escaped text, and the attribute
    // is in single quotes with a double quote inside. A search and replace on the string would
    // change the first three; the attribute shows how a rewritten tag is quoted.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><!-- <EnviarLoteRpsEnvio xmlns=\"\"> --><ns1:EnviarLoteRpsEnvio xmlns:ns1=\"urn:a\" a='x\"y'>"
        "<B xmlns=\"\"><![CDATA[<EnviarLoteRpsEnvio xmlns=\"\">]]></B><C/>&lt;EnviarLoteRpsEnvio xmlns=\"\"&gt;</ns1:EnviarLoteRpsEnvio>");
    TMarcacaoXml m(xml);
    EXPECT_TRUE(m.Editar([&](TMarcacaoXml& r) {
        r.Renomear(QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Arg"));
        r.TrocarNameSpaces(semVazio);
    }));
    // The prefix ns1 survives the rename, and the start and end tags change together. The edited
    // tag's attribute comes back in double quotes, with the inner one escaped as an entity, and C
    // stays self-closed.
    EXPECT_EQ(m.Texto(), QStringLiteral("<?xml version=\"1.0\"?><!-- <EnviarLoteRpsEnvio xmlns=\"\"> --><ns1:Arg xmlns:ns1=\"urn:a\" "
                                        "a=\"x&quot;y\"><B><![CDATA[<EnviarLoteRpsEnvio xmlns=\"\">]]></B><C/>"
                                        "&lt;EnviarLoteRpsEnvio xmlns=\"\"&gt;</ns1:Arg>"));
    // A start tag closed by another's end tag is refused in the constructor, before any edit can
    // be tried.
    EXPECT_THROW(TMarcacaoXml(QStringLiteral("<a><b></a>")), EZUDaException);

    // I is signed: taking out the xmlns="" above it would move it into urn:a; moving its parents to urn:b moves it
    // too, unless it declares urn:a itself.
    const auto assinado = [](const QString& r) -> QString {
        return QStringLiteral("<L xmlns=\"urn:a\"><R") + r
               + QStringLiteral("><I Id=\"x\">1</I><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                                "<Reference URI=\"#x\"/></SignedInfo></Signature></R></L>");
    };
    TMarcacaoXml vazio(assinado(QStringLiteral(" xmlns=\"\"")));
    EXPECT_FALSE(vazio.Editar([&](TMarcacaoXml& r) { r.TrocarNameSpaces(semVazio); }));
    EXPECT_EQ(vazio.Texto(), assinado(QStringLiteral(" xmlns=\"\"")));
    // A value equal to urn:a becomes urn:b; others come back unchanged, so the xmldsig namespace
    // of the signature is left alone.
    const auto paraB = [](const QString&, const QString& v) { return v == QLatin1String("urn:a") ? QStringLiteral("urn:b") : v; };
    TMarcacaoXml s(assinado({}));
    EXPECT_FALSE(s.Editar([&](TMarcacaoXml& r) { r.TrocarNameSpaces(paraB); }));
    EXPECT_EQ(s.Texto(), assinado({}));
    EXPECT_TRUE(s.Editar([&](TMarcacaoXml& r) {
        r.TrocarNameSpaces(paraB);
        r.Declarar([](const TMarcacaoXml::Elemento& e) { return e.nome == QLatin1String("I"); },
                   {{QStringLiteral("xmlns"), QStringLiteral("urn:a")}});
    }));
    EXPECT_EQ(s.Texto(), QString(assinado({})).replace(QStringLiteral("urn:a"), QStringLiteral("urn:b")).replace(
                             QStringLiteral("<I Id=\"x\">"), QStringLiteral("<I Id=\"x\" xmlns=\"urn:a\">")));
}

// GoogleTest builds a new fixture for each test, so notes, settings and received requests start
// afresh; inside a test the loops have to clear the notes themselves. Members are destroyed in
// reverse order: the component goes first, then the server it talks to, then the folder with the
// ini files it was given.
class AssinaturaLoteLegado : public ::testing::Test {
public:
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    TZUDaNFSe nfse;

    // provedor is both the name in Cidades.ini and the name of the provider's own ini file, so the
    // two must be spelled alike.
    struct Cidade {
        int codigo;
        const char* provedor;
    };

    // Writes the town list and one ini file per provider, then configures the component by hand.
    // No town is chosen here: a test calls municipio() afterwards, when the files are in place.
    void SetUp() override
    {
        // Four towns share one provider, because that provider's rules change by town: 2408102
        // gets the general treatment and the other three the exceptions.
        const Cidade cidades[] = {{3550308, "Lexsom"},    {4314902, "Pronim"},  {4305108, "Pronimv2"}, {2408102, "Tinus"},
                                  {2407104, "Tinus"},     {2607208, "Tinus"},   {3106200, "EReceita"}, {3118601, "Actcon"},
                                  {4204202, "Bethav2"},   {5208707, "Goiania"}, {3303302, "Publica"},  {2403251, "Tinus"},
                                  {2611606, "Recife"},    {3115300, "VersaTecnologia"}, {4202404, "NotaBlu"},
                                  {3509502, "SimplISSv2"}, {3549904, "DSFSJC"}, {3300100, "ISSNet"}, {3300200, "Ginfes"},
                                  {3300300, "SP"},        {3300301, "CTA"},  {3131307, "Governa"}};
        QString linhas;
        // The section name is the same code that setCodigoMunicipio receives later; both %1 marks
        // in the text take it.
        for (const Cidade& c : cidades)
            linhas += QStringLiteral("[%1]\nProvedor=%2\nNome=Cidade %1\nUF=XX\n\n").arg(c.codigo).arg(QLatin1String(c.provedor));
        grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")), linhas);
        // The providers below are all pointed at the same fake service, so tests read the request
        // there whatever operation was called.
        const QString url = servidor.url(QStringLiteral("lote"));
        // The arguments are, in order, the ini name, the layout version, the namespace of the
        // data, that of the envelope, the SOAP action and the address; an optional seventh is an
        // envelope namespace for the test environment.
        provedor("Lexsom", "1.00", kAbrasfV1, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        provedor("Pronim", "1.00", kAbrasfV1, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        provedor("Pronimv2", "2.00", kAbrasfV2, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        // The seventh argument gives this provider another envelope namespace in test, and with it
        // the data travel as elements instead of escaped text.
        provedor("Tinus", "1.00", QStringLiteral("http://www.tinus.com.br"), QStringLiteral("http://www.tinus.com.br"),
                 QStringLiteral("http://www.tinus.com.br/RecepcionarLoteRps"), url, QStringLiteral("http://www2.tinus.com.br"));
        for (const char* nome : {"Bethav2", "Goiania"})
            provedor(nome, "2.00", kAbrasfV2, QStringLiteral("http://nfse.abrasf.org.br"),
                     QStringLiteral("http://nfse.abrasf.org.br/GerarNfse"), url);
        provedor("Publica", "1.00", kAbrasfV1, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/GerarNfse"), url);
        provedor("Actcon", "1.00", kAbrasfV1, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        provedor("Recife", "1.00", kAbrasfV1, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/GerarNfse"), url);
        // The production schema goes into the ini file; the test host seen in the assertions
        // therefore comes from the component and not from here.
        provedor("VersaTecnologia", "2.00", kVersaProducao, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        // No data namespace is given; the batch test that needs one sets ConfigXML.NameSpace after
        // choosing the town, and the generation test runs without it.
        provedor("NotaBlu", "1.00", {}, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/GerarNfse"), url);
        provedor("SimplISSv2", "2.00", kAbrasfV2, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/GerarNfse"), url);
        // The namespace is written here with two slashes after the scheme, while the documents
        // sent must show one: the component makes the change.
        provedor("DSFSJC", "1.00", kAbrasfV2, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps"), url);
        provedor("ISSNet", "1.00", QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/"),
                 QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/"),
                 QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/RecepcionarLoteRps"), url);
        provedor("Ginfes", "1.00", QStringLiteral("http://www.ginfes.com.br"), QStringLiteral("http://homologacao.ginfes.com.br"),
                 QStringLiteral("http://www.ginfes.com.br/RecepcionarLoteRps"), url);
        provedor("SP", "1.00", QStringLiteral("http://www.prefeitura.sp.gov.br/nfe"), QStringLiteral("http://www.prefeitura.sp.gov.br/nfe"),
                 QStringLiteral("http://www.prefeitura.sp.gov.br/nfe/ws/envioLoteRPS"), url);
        provedor("CTA", "1.00", QStringLiteral("http://localhost:8080/WsNFe2/lote"), QStringLiteral("http://localhost:8080/WsNFe2/lote"),
                 QStringLiteral("http://localhost:8080/WsNFe2/lote/enviar"), url);
        provedor("Governa", "1.00", QStringLiteral("http://tempuri.org/"), QStringLiteral("http://tempuri.org/"),
                 QStringLiteral("http://tempuri.org/RecepcionarLoteRps"), url);
        provedor("EReceita", "2.00", kAbrasfV2, QStringLiteral("http://nfse.abrasf.org.br"),
                 QStringLiteral("https://www.ereceita.net.br/RecepcionarLoteRps"), url);

        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        // The key pair and its CA come from a shared test PKI. The CA given to SSL().ArquivoCA
        // below is the same one xmlsec1 is told to trust.
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        nfse.SSL().ArquivoCA = fiscal::testing::pki().caFile;
        TGeralConfNFSe& g = c.Geral();
        g.PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        g.PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
        g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        g.Emitente.WebUser = QStringLiteral("oficina");
        g.Emitente.WebSenha = QStringLiteral("segredo");
    }

    // A provider whose batch goes to the server's "lote" service in an envelope holding the data as text (as
    // elements for a provider with a test namespace of its own).
    void provedor(const char* nome, const char* versao, const QString& ns, const QString& nsEnvelope, const QString& acao,
                  const QString& url, const QString& nsEnvelopeHomologacao = {})
    {
        // The multi-argument form of arg() fills %1 to %7 in one pass, so a value holding a
        // percent sign is not expanded again. Marks such as %NameSpace% and %DadosMsg% have no
        // digit after the percent sign, so they survive into the ini file for the component to
        // fill. Without a seventh argument the test namespace repeats the production one and
        // DadosStr is 1; with it DadosStr is 0 and the data are sent as elements.
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(nome))),
              QStringLiteral(
                  "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
                  "[NameSpace]\nProducao=%4\nHomologacao=%6\n\n"
                  "[Assinar]\nURI=1\n\n"
                  "[XML]\nLayout=ABRASF\nVersaoXML=%1\nNameSpace=%2\nVersaoDados=2.02\n\n"
                  "[Schemas]\nValidar=0\nServicoEnviar=servico_enviar_lote_rps_envio.xsd\n"
                  "ServicoConSit=servico_consultar_situacao_lote_rps_envio.xsd\n\n"
                  "[SoapAction]\nRecepcionar=%5\nConsSit=%5\n\n"
                  "[URL_H]\nRecepcaoLoteRPS=%3\nConsultaSitLoteRPS=%3\n\n[URL_P]\nRecepcaoLoteRPS=%3\nConsultaSitLoteRPS=%3\n\n"
                  "[Recepcionar]\nTagGrupo=EnviarLoteRpsEnvio\nTagElemento=LoteRps\nDadosStr=%7\n"
                  "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                  "<RecepcionarLoteRps xmlns=\"%NameSpace%\"><nfseCabecMsg>%CabMsg%</nfseCabecMsg>"
                  "<nfseDadosMsg>%DadosMsg%</nfseDadosMsg></RecepcionarLoteRps></s:Body></s:Envelope>\n\n"
                  "[ConsSit]\nTagGrupo=ConsultarSituacaoLoteRpsEnvio\nDadosStr=1\n"
                  "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                  "<ConsultarSituacaoLoteRps xmlns=\"%NameSpace%\"><nfseDadosMsg>%DadosMsg%</nfseDadosMsg>"
                  "</ConsultarSituacaoLoteRps></s:Body></s:Envelope>\n")
                  .arg(QLatin1String(versao), ns, url, nsEnvelope, acao,
                       nsEnvelopeHomologacao.isEmpty() ? nsEnvelope : nsEnvelopeHomologacao,
                       nsEnvelopeHomologacao.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")));
    }

    // The environment is set before the town. Choosing a town brings in its provider's settings
    // from the ini file, so tests change ConfigAssinar, ConfigEnvelope and the like after this
    // call, and set them again when they move to another town.
    void municipio(int codigo, TZUDaTipoAmbiente ambiente = TZUDaTipoAmbiente::taHomologacao)
    {
        nfse.Configuracoes().WebServices().Ambiente = ambiente;
        nfse.Configuracoes().Geral().setCodigoMunicipio(codigo);
    }

    // The number varies the date and the value as well: nota(31) is worth 3,100.00 and nota(32)
    // 3,200.00. Together with series A it gives the RPS its identity, such as rps41A. The
    // description carries an ampersand and angle brackets, so a batch built from it exercises
    // escaping unless the test replaces the text. The note is filled through the reference of the
    // one just added.
    void nota(int numero)
    {
        TNFSe& n = nfse.NotasFiscais().Add().NFSe();
        n.IdentificacaoRps.Numero = QString::number(numero);
        n.IdentificacaoRps.Serie = QStringLiteral("A");
        n.DataEmissao = 45300 + numero;
        n.Competencia = QStringLiteral("2024-01-08");
        n.Prestador.Cnpj = QStringLiteral("11222333000181");
        n.Prestador.InscricaoMunicipal = QStringLiteral("998877");
        n.Servico.ItemListaServico = QStringLiteral("14.01");
        n.Servico.Discriminacao = QStringLiteral("Servico %1 & <peca>").arg(numero);
        n.Servico.CodigoMunicipio = QStringLiteral("3136702");
        n.Servico.Valores.ValorServicos = Moeda(100 * numero);
        n.Tomador.RazaoSocial = QStringLiteral("Cliente SA");
        n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000198");
        n.Servico.CodigoCnae = QStringLiteral("4520001");
        n.Servico.CodigoTributacaoMunicipio = QStringLiteral("1401");
        n.Tomador.Contato.Email = QStringLiteral("cliente@exemplo.com.br");
        n.PrestadorServico.Contato.Email = QStringLiteral("oficina@exemplo.com.br");
    }

    // The batch of the loaded notes sent once; the request the server received.
    nfse::testing::PedidoMunicipal enviar(const QString& lote)
    {
        // The answer must be in place before the send. EXPECT_TRUE is used below because the
        // ASSERT_ macros need a void function; with no request received an empty one is returned
        // instead of calling last() on an empty list.
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>%1</NumeroLote><DataRecebimento>2024-05-02T10:00:00"
                                          "</DataRecebimento><Protocolo>P1</Protocolo></EnviarLoteRpsResposta>")
                               .arg(lote));
        EXPECT_TRUE(nfse.Enviar(lote)) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        return pedidos.isEmpty() ? nfse::testing::PedidoMunicipal{} : pedidos.last();
    }
};

// A small batch for a signature to point into: LoteRps has an Id to be referenced, and the default
// namespace forces an XPath to use a prefix.
const QString kLote = QStringLiteral("<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L1\">"
                                     "<NumeroLote>1</NumeroLote></LoteRps></EnviarLoteRpsEnvio>");

TEST_F(AssinaturaLoteLegado, BatchAndRequestSignersSignWhatTheyAreGiven)
{
    TNotasFiscais& notas = nfse.NotasFiscais();
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // No town is chosen in this test, so two settings that the ini files give elsewhere,
    // ConfigAssinar.URI and the attribute name Id, are set by hand.
    g.ConfigAssinar.URI = true;
    g.ConfigGeral.Identificador = QStringLiteral("Id");

    // With the last argument false the batch only gains its declaration. XMLLoteOriginal keeps
    // that text, and XMLLoteAssinado stays empty as the sign that nothing was signed.
    EXPECT_EQ(notas.AssinarLote(kLote, QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("LoteRps"), false), kDeclaracao + kLote);
    EXPECT_EQ(notas.XMLLoteOriginal, kDeclaracao + kLote);
    EXPECT_TRUE(notas.XMLLoteAssinado.isEmpty()) << "not signed, nothing signed kept";

    // The Id with or without its closing quotation mark names the same signature.
    for (const QString& id : {QStringLiteral(" Id=\"AssLote_1\""), QStringLiteral(" Id=\"AssLote_1")}) {
        // XPath 1.0 has no default namespace, so the group can be named only through a prefix: ds1
        // does not occur in kLote and is bound to the batch's namespace in the argument that
        // follows the path.
        const QString r = notas.AssinarLote(kLote, QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("LoteRps"), true,
                                            QStringLiteral(".//ds1:EnviarLoteRpsEnvio/ds:Signature"),
                                            QStringLiteral("xmlns:ds1=\"") + kAbrasfV2 + QLatin1Char('"'), id);
        EXPECT_EQ(r, notas.XMLLoteAssinado);
        EXPECT_TRUE(r.startsWith(kDeclaracao)) << r.left(80).toStdString();
        const XmlDocument doc = XmlDocument::parse(r);
        const XmlNode assinatura = elemento(doc.root(), QStringLiteral("Signature"));
        ASSERT_FALSE(assinatura.isNull());
        EXPECT_EQ(assinatura.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("AssLote_1"));
        // The path requires the signature to be a direct child of the group, beside LoteRps, while
        // the reference is resolved through the Id of LoteRps.
        EXPECT_EQ(xmlsec(pasta.path(), r, QStringLiteral("LoteRps"),
                         QStringLiteral("/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']")),
                  QString());
    }

    // AssinarXML signs its argument much as AssinarLote does but must leave XMLLoteOriginal
    // untouched; the value is kept here to compare after a request has been signed. An empty text
    // comes back empty instead of failing.
    const QString antes = notas.XMLLoteOriginal;
    EXPECT_TRUE(notas.AssinarXML({}, QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("LoteRps"), true).isEmpty());
    const QString pedido = notas.AssinarXML(kLote, QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("LoteRps"), true);
    EXPECT_EQ(notas.XMLLoteOriginal, antes) << "a request leaves the batch's texts alone";
    EXPECT_EQ(xmlsec(pasta.path(), pedido, QStringLiteral("LoteRps"), QStringLiteral("//*[local-name()='Signature']")), QString());

    // The tag transform: on the batch always, on a request only when the list holds a note.
    g.ConfigRemover.TagTransform = true;
    const QString longa = QStringLiteral(
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>");
    // The hook runs before signing and edits the text through its reference. It puts a long-form
    // DigestMethod after LoteRps, so the text holds something for the transform to shorten
    // whatever form the signer itself writes.
    nfse.setOnAntesDeAssinar([&](QString& xml, const QString&, const QString&, const QString&, const QString&, const QString&) {
        xml.replace(QStringLiteral("</LoteRps>"), QStringLiteral("</LoteRps>") + longa);
    });
    const QString curta = QStringLiteral("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />");
    EXPECT_TRUE(notas.AssinarLote(kLote, QStringLiteral("EnviarLoteRpsEnvio"), {}, true).contains(curta));
    // The empty list is the point of this call: with no note loaded a request keeps the long form.
    // Adding one note and repeating the same call gives the short form.
    EXPECT_TRUE(notas.AssinarXML(kLote, QStringLiteral("EnviarLoteRpsEnvio"), {}, true).contains(longa)) << "no note";
    nota(1);
    EXPECT_TRUE(notas.AssinarXML(kLote, QStringLiteral("EnviarLoteRpsEnvio"), {}, true).contains(curta));
}

// The protected preparation of the signer's texts, reached from a subclass.
class Sonda : public TNFSeEnviarLoteRPS {
public:
    using TNFSeEnviarLoteRPS::TNFSeEnviarLoteRPS;
    // Sets by hand the protected state the preparation reads, then runs the preparation alone, so
    // a row needs no server and makes no signature.
    void preparar(TnfseProvedor provedor, TLayOutNFSe layout, const QString& prefixo3, const QString& uri,
                  const QString& dados, const QString& tagGrupo)
    {
        FProvedor = provedor;
        FLayout = layout;
        FPrefixo3 = prefixo3;
        // The blanks at both ends test trimming: the row that uses this namespace expects it
        // without them.
        FNameSpace = QStringLiteral(" http://localhost:8080/WsNFe2/lote ");
        FURI = uri;
        FPDadosMsg = dados;
        PrepararAssinaturaLote(tagGrupo);
    }
};

TEST_F(AssinaturaLoteLegado, SignerTextsByProviderAndOperation)
{
    using P = TnfseProvedor;
    using L = TLayOutNFSe;
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigGeral.Identificador = QStringLiteral("Id");
    const QString comPrefixo = QStringLiteral("<ns1:EnviarLoteRpsEnvio xmlns:ns1=\"") + kAbrasfV1
                               + QStringLiteral("\"><ns1:LoteRps Id=\"L\"/></ns1:EnviarLoteRpsEnvio>");
    const QString semPrefixo = QStringLiteral("<EnviarLoteRpsEnvio xmlns=\"") + kAbrasfV2
                               + QStringLiteral("\"><LoteRps Id=\"L\"/></EnviarLoteRpsEnvio>");
    const QString infisc = QStringLiteral("<envioLote xmlns=\"http://ws.pc.gif.com.br/\" versao=\"1.0\"/>");
    // no is the XPath of the signature node, ns the declaration handed over with it, and id the
    // attribute for the Signature element; an empty one means the signer gets none. An unprefixed
    // group is reached through ds1, a prefixed one through its own prefix. With the identifier 123
    // both the XPath and the attribute name AssLote_123, the attribute with a leading space so
    // that it can be put straight after other text in the tag.
    const struct {
        const char* caso;
        P provedor;
        L layout;
        bool rps;
        const char* prefixo3;
        const char* uri;
        QString dados, tag, no, ns, id;
    } casos[] = {
        {"prefixed group", P::proGINFES, L::LayNfseRecepcaoLote, true, "ns1:", "", comPrefixo, QStringLiteral("ns1:EnviarLoteRpsEnvio"),
         QStringLiteral(".//ns1:EnviarLoteRpsEnvio/ds:Signature"), QStringLiteral("xmlns:ns1=\"") + kAbrasfV1 + QLatin1Char('"'), {}},
        {"default namespace bound to ds1", P::proABRASFv2, L::LayNfseRecepcaoLoteSincrono, true, "", "", semPrefixo,
         QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral(".//ds1:EnviarLoteRpsEnvio/ds:Signature"),
         QStringLiteral("xmlns:ds1=\"") + kAbrasfV2 + QLatin1Char('"'), {}},
        {"Infisc: the quoted value, opening quotation mark included", P::proInfisc, L::LayNfseRecepcaoLote, true, "", "", infisc,
         QStringLiteral("envioLote"), QStringLiteral(".//ds:Signature"), QStringLiteral("xmlns:ds1=\"http://ws.pc.gif.com.br/\""), {}},
        {"DSF: the provider's namespace", P::proIssDSF, L::LayNfseRecepcaoLote, true, "ns1:", "", comPrefixo,
         QStringLiteral("ns1:EnviarLoteRpsEnvio"), QStringLiteral(".//ns1:EnviarLoteRpsEnvio/ds:Signature"),
         QStringLiteral("xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\""), {}},
        {"Sigep: a whole declaration of ds", P::proSigep, L::LayNfseGerar, true, "", "", semPrefixo, QStringLiteral("EnviarLoteRpsEnvio"),
         QStringLiteral(".//ds1:EnviarLoteRpsEnvio/ds:Signature"), QStringLiteral("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""), {}},
        {"an identifier: the signature's Id, closed", P::proGINFES, L::LayNfseRecepcaoLote, true, "", "123", semPrefixo,
         QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral(".//ds:Signature[@Id=\"AssLote_123\"]"), {},
         QStringLiteral(" Id=\"AssLote_123\"")},
        {"an identifier, Betha: nothing", P::proBetha, L::LayNfseRecepcaoLote, true, "", "123", semPrefixo,
         QStringLiteral("EnviarLoteRpsEnvio"), {}, {}, {}},
        {"the RPS not signed: nothing", P::proGINFES, L::LayNfseRecepcaoLote, false, "", "", semPrefixo,
         QStringLiteral("EnviarLoteRpsEnvio"), {}, {}, {}},
        {"a query of the batch: the Id only", P::proGINFES, L::LayNfseConsultaSitLoteRps, true, "", "", semPrefixo,
         QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), {}, {}, QStringLiteral(" Id=\"consultar\"")},
        {"a cancellation: nothing", P::proGINFES, L::LayNfseCancelaNfse, true, "", "", semPrefixo,
         QStringLiteral("CancelarNfseEnvio"), {}, {}, {}},
    };
    for (const auto& c : casos) {
        g.ConfigAssinar.RPS = c.rps;
        // A new probe per row, so texts left from one row cannot pass for the next row's result; a
        // row expecting empty texts depends on that.
        Sonda s(nfse, nfse.NotasFiscais());
        s.preparar(c.provedor, c.layout, QLatin1String(c.prefixo3), QLatin1String(c.uri), c.dados, c.tag);
        EXPECT_EQ(s.xSignatureNode(), c.no) << c.caso;
        EXPECT_EQ(s.xDSIGNSLote(), c.ns) << c.caso;
        EXPECT_EQ(s.xIdSignature(), c.id) << c.caso;
        // Each text is whole: the declaration and the Id attribute read as XML where they land.
        EXPECT_NO_THROW((void)XmlDocument::parse(QStringLiteral("<a ") + s.xDSIGNSLote() + s.xIdSignature() + QStringLiteral("/>")))
            << c.caso;
    }
}

// The batch is signed through the list's batch signer with the texts above, and what the town gets verifies.
// Pronim's data lose the ABRASF namespace before they are signed; data already signed (the RPS) keep the
// declarations they were signed with, so an RPS signed in no namespace travels in none.
TEST_F(AssinaturaLoteLegado, PronimBatchWithoutTheAbrasfNamespaceSignedAsSent)
{
    municipio(4314902);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // The batch is to be signed and signing of the RPS is not turned on here, so the namespace can
    // be taken out before a signature covers the data.
    g.ConfigAssinar.Lote = true;
    nota(31);
    nota(32);
    // The description repeats the very declaration that has to disappear; a plain text replacement
    // would damage it and the comparison further down would fail.
    const QString valor = QStringLiteral("ver xmlns=\"") + kAbrasfV1 + QLatin1Char('"');
    // Index 1 is the second note, number 32, which is why the check below reads the last child of
    // ListaRps.
    nfse.NotasFiscais().Items(1).NFSe().Servico.Discriminacao = valor;
    QString dados = dadosDoPedido(enviar(QStringLiteral("12")).corpo);
    EXPECT_TRUE(dados.startsWith(QLatin1String("<EnviarLoteRpsEnvio><LoteRps>"))) << dados.toStdString();
    EXPECT_EQ(XmlDocument::parse(dados).root().namespaceUri(), QString()) << dados.toStdString();
    EXPECT_EQ(elemento(elemento(XmlDocument::parse(dados).root(), QStringLiteral("ListaRps")).childElements().last(),
                       QStringLiteral("Discriminacao"))
                  .text(),
              valor)
        << "a value naming the namespace stays as typed";
    // Two InfRps with a space after the name: both notes are there and their elements carry an
    // attribute.
    EXPECT_EQ(dados.count(QLatin1String("<InfRps ")), 2) << dados.toStdString();
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"),
                     QStringLiteral("/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']")),
              QString());

    // The second town has the version 2.00 provider. Moving to it brings in other settings, so
    // batch signing is turned on again, now together with RPS signing.
    municipio(4305108);
    g.ConfigAssinar.Lote = true;
    g.ConfigAssinar.RPS = true;
    nfse.NotasFiscais().Clear();
    nota(41);
    dados = dadosDoPedido(enviar(QStringLiteral("13")).corpo);
    EXPECT_FALSE(dados.contains(kAbrasfV2)) << "the RPS were signed in no namespace: " << dados.toStdString();
    // Two signatures are checked apart, each with its own Id element and path: the batch's over
    // LoteRps and the RPS's over its declaration. The RPS has to be signed first, since it lies
    // inside what the batch's digest covers.
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"),
                     QStringLiteral("/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']")),
              QString());
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfDeclaracaoPrestacaoServico"),
                     QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']")),
              QString())
        << dados.toStdString();
    // each RPS's signature names its declaration by the Id it is given
    EXPECT_TRUE(dados.contains(QLatin1String("<InfDeclaracaoPrestacaoServico Id=\"rps41A\">"))) << dados.toStdString();
    EXPECT_TRUE(dados.contains(QLatin1String("<Reference URI=\"#rps41A\">"))) << dados.toStdString();

    // An RPS signed in the namespace keeps its declaration; the batch around it goes without.
    nfse.NotasFiscais().Items(0).XMLAssinado =
        nfse.SSL().Assinar(QStringLiteral("<Rps xmlns=\"%1\"><InfDeclaracaoPrestacaoServico Id=\"d41\"><Numero>41</Numero>"
                                          "</InfDeclaracaoPrestacaoServico></Rps>")
                               .arg(kAbrasfV2),
                           QStringLiteral("Rps"), QStringLiteral("InfDeclaracaoPrestacaoServico"), {}, {}, {}, QStringLiteral("Id"));
    // Envia is called on the web services directly, so the XMLAssinado put on the note by hand is
    // what enters the batch. The answer is registered here because the enviar() helper, which does
    // both, goes through nfse.Enviar.
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>15</NumeroLote><Protocolo>P1</Protocolo></EnviarLoteRpsResposta>"));
    EXPECT_TRUE(nfse.WebServices().Envia(QStringLiteral("15"))) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
    dados = dadosDoPedido(servidor.pedidos(QStringLiteral("lote")).last().corpo);
    EXPECT_TRUE(dados.startsWith(QLatin1String("<EnviarLoteRpsEnvio><LoteRps"))) << dados.toStdString();
    EXPECT_EQ(elemento(XmlDocument::parse(dados).root(), QStringLiteral("Rps")).namespaceUri(), kAbrasfV2) << dados.toStdString();
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfDeclaracaoPrestacaoServico"),
                     QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']")),
              QString())
        << dados.toStdString();

    // With neither signature wanted there is no digest to preserve, and the ABRASF namespace must
    // be gone from the RPS as well.
    g.ConfigAssinar.Lote = g.ConfigAssinar.RPS = false;
    dados = dadosDoPedido(enviar(QStringLiteral("14")).corpo);
    EXPECT_FALSE(dados.contains(kAbrasfV2)) << "unsigned data go without it: " << dados.toStdString();
    EXPECT_NO_THROW((void)XmlDocument::parse(dados));
}

// Tinus's batch is named "Arg" but in two towns, in its test host's namespace in test, without its namespace in
// 2407104 and in the ABRASF one in 2607208: made on the tags before the batch is signed, so the signature holds
// over what is sent, and a value that names the element or the host stays as typed.
TEST_F(AssinaturaLoteLegado, HostsOfTheActionAndTheEnvelopeByTownAndEnvironment)
{
    const auto hom = TZUDaTipoAmbiente::taHomologacao;
    const auto prod = TZUDaTipoAmbiente::taProducao;
    const QString tinus = QStringLiteral("http://www.tinus.com.br");
    const QString abrasf = QStringLiteral("http://nfse.abrasf.org.br");
    // The value holds a tag name, a host and an empty declaration, three things the rules rewrite
    // elsewhere. It must come back letter for letter.
    const QString valor = QStringLiteral("ver <EnviarLoteRpsEnvio> em \"http://www.tinus.com.br\" xmlns=\"\"");
    // acao, envelope, dados and raiz are the SOAP action, the namespace of the envelope's
    // operation element, the namespace of the batch and the batch's name. For town 2407104 they
    // part ways: the action has a placeholder host, the envelope keeps the provider's namespace,
    // and the data are in none unless their RPS was signed in one.
    const struct {
        const char* caso;
        int municipio;
        TZUDaTipoAmbiente ambiente;
        const char* acao;
        QString envelope, dados;
        const char* raiz;
        bool rpsAssinado = false;
    } casos[] = {
        {"Tinus in test: its test host", 2408102, hom, "http://www2.tinus.com.br/RecepcionarLoteRps",
         QStringLiteral("http://www2.tinus.com.br"), QStringLiteral("http://www2.tinus.com.br"), "Arg"},
        {"Tinus in production", 2408102, prod, "http://www.tinus.com.br/RecepcionarLoteRps", tinus, tinus, "Arg"},
        {"Tinus, 2403251: the batch's own name", 2403251, prod, "http://www.tinus.com.br/RecepcionarLoteRps", tinus, tinus,
         "EnviarLoteRpsEnvio"},
        {"Tinus, 2407104 in production: the placeholder host, the data in no namespace", 2407104, prod,
         "http://tempuri.org/RecepcionarLoteRps", tinus, {}, "Arg"},
        {"Tinus, 2407104, the RPS signed in its namespace: kept there", 2407104, prod, "http://tempuri.org/RecepcionarLoteRps", tinus,
         tinus, "Arg", true},
        {"Tinus, 2607208: the ABRASF namespace in the envelope and in the data", 2607208, prod,
         "http://www.tinus.com.br/RecepcionarLoteRps", kAbrasfV2, kAbrasfV2, "EnviarLoteRpsEnvio"},
        {"Tinus, 2607208 in test", 2607208, hom, "http://www2.tinus.com.br/RecepcionarLoteRps", kAbrasfV2, kAbrasfV2,
         "EnviarLoteRpsEnvio"},
        {"EReceita in test: plain HTTP", 3106200, hom, "http://homologacao.ereceita.net.br/RecepcionarLoteRps", abrasf, kAbrasfV2,
         "EnviarLoteRpsEnvio"},
        {"EReceita in production", 3106200, prod, "https://www.ereceita.net.br/RecepcionarLoteRps", abrasf, kAbrasfV2,
         "EnviarLoteRpsEnvio"},
    };
    int lote = 20;
    for (const auto& c : casos) {
        // Settings come back with the town, so the signing flags are set again in each turn and
        // the notes of the turn before are cleared.
        municipio(c.municipio, c.ambiente);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigAssinar.Lote = true;
        g.ConfigAssinar.RPS = c.rpsAssinado;
        nfse.NotasFiscais().Clear();
        nota(lote);
        nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = valor;
        // The batch number is raised after the note was made with the old value: in the first turn
        // note 20 travels in batch 21.
        const nfse::testing::PedidoMunicipal p = enviar(QString::number(++lote));
        // SOAP 1.1 sends the action in a header whose value is quoted, so the quotes are part of
        // the comparison.
        EXPECT_EQ(p.soapAction, QByteArray("\"") + c.acao + "\"") << c.caso;
        const XmlDocument corpo = XmlDocument::parse(p.corpo);
        EXPECT_EQ(elemento(corpo.root(), QStringLiteral("RecepcionarLoteRps")).namespaceUri(), c.envelope) << c.caso;
        const QString dados = dadosDoPedido(p.corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        EXPECT_EQ(doc.root().namespaceUri(), c.dados) << c.caso;
        EXPECT_EQ(doc.root().localName(), QLatin1String(c.raiz)) << c.caso;
        // LoteRps is checked besides the root, because a renamed root with a changed declaration
        // could leave its children in another namespace.
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("LoteRps")).namespaceUri(), c.dados) << c.caso;
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("Discriminacao")).text(), valor) << c.caso;
        // The path names no root, since it is Arg in some rows and EnviarLoteRpsEnvio in others.
        EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"), QStringLiteral("/*/*[local-name()='Signature']")), QString())
            << c.caso << ": " << dados.toStdString();
        if (c.rpsAssinado) {
            EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfRps"), QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']")),
                      QString())
                << c.caso << ": " << dados.toStdString();
        }
    }
}

// An empty default namespace in a batch puts its element back in the batch's namespace, before the batch is
// signed; an RPS signed with one keeps it (taking it out would void the RPS's signature); a value that reads
// xmlns="" stays as typed. SMARAPD's batch goes without a declaration.
TEST_F(AssinaturaLoteLegado, EmptyDefaultNamespacesLeaveTheBatchBeforeItIsSigned)
{
    municipio(3550308);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigAssinar.Lote = true;
    TNotasFiscais& notas = nfse.NotasFiscais();
    // Both marks %1 take the note's number, in the Id and in Numero. The description is written
    // escaped, so once parsed it equals valor below, with its declaration and its tag as plain
    // text.
    const QString rps = QStringLiteral("<Rps xmlns=\"\"><InfRps Id=\"R%1\"><Numero>%1</Numero>"
                                       "<Discriminacao>ver xmlns=\"\" &amp; &lt;Rps xmlns=\"\"&gt;</Discriminacao></InfRps></Rps>");
    const QString valor = QStringLiteral("ver xmlns=\"\" & <Rps xmlns=\"\">");
    // Sends through Envia and not through nfse.Enviar, so the XMLOriginal or XMLAssinado set by
    // hand is what goes into the batch.
    const auto enviarDireto = [&](const QString& lote) {
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>%1</NumeroLote><Protocolo>P1</Protocolo>"
                                          "</EnviarLoteRpsResposta>")
                               .arg(lote));
        EXPECT_TRUE(nfse.WebServices().Envia(lote)) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
        return dadosDoPedido(servidor.pedidos(QStringLiteral("lote")).last().corpo);
    };
    const QString xpathLote = QStringLiteral("/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']");

    for (int i : {1, 2}) {
        nota(i);
        // Notes are numbered from 1 and the list from 0. With RPS signing off, the batch takes the
        // text from XMLOriginal, so the hand-written RPS stands in for the note's fields.
        notas.Items(i - 1).XMLOriginal = rps.arg(i);
    }
    QString dados = enviarDireto(QStringLiteral("41"));
    XmlDocument doc = XmlDocument::parse(dados);
    const QList<XmlNode> lista = elemento(doc.root(), QStringLiteral("ListaRps")).childElements();
    // ASSERT stops here on a wrong count: on an empty list the loop below would pass without
    // checking anything.
    ASSERT_EQ(lista.size(), 2) << dados.toStdString();
    for (const XmlNode& r : lista) {
        EXPECT_EQ(r.namespaceUri(), kAbrasfV1) << dados.toStdString();
        EXPECT_EQ(elemento(r, QStringLiteral("Discriminacao")).text(), valor);
    }
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"), xpathLote), QString()) << dados.toStdString();

    // The RPS signed as written, in no namespace: it keeps its xmlns="" and both signatures hold.
    g.ConfigAssinar.RPS = true;
    notas.Clear();
    nota(3);
    // Signed while it declares the empty namespace: taking the declaration out later would change
    // the canonical form of InfRps and void this signature, so this RPS keeps it where the
    // unsigned ones lost theirs.
    notas.Items(0).XMLAssinado = nfse.SSL().Assinar(rps.arg(3), QStringLiteral("Rps"), QStringLiteral("InfRps"), {}, {}, {},
                                                    QStringLiteral("Id"));
    dados = enviarDireto(QStringLiteral("42"));
    doc = XmlDocument::parse(dados);
    EXPECT_EQ(elemento(doc.root(), QStringLiteral("Rps")).namespaceUri(), QString()) << dados.toStdString();
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfRps"),
                     QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']")),
              QString())
        << dados.toStdString();
    // The batch's signature is made over the RPS with its empty declaration left in; both
    // signatures holding shows that what they cover was not edited afterwards.
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"), QStringLiteral("/*/*[local-name()='Signature']")), QString())
        << dados.toStdString();
}

// SP's, NotaBlu's and CTA's RPS stay in no namespace in the batch that is sent, whatever default namespace the
// batch declares; a value naming an element or a namespace stays as typed.
TEST_F(AssinaturaLoteLegado, SpNotaBluAndCtaRpsInNoNamespaceInTheBatchSent)
{
    const struct {
        const char* caso;
        int municipio;
        const char* grupo;
        QString raiz; // the batch element's namespace
    } casos[] = {
        {"SP", 3300300, "PedidoEnvioLoteRPS", QStringLiteral("http://www.prefeitura.sp.gov.br/nfe")},
        {"NotaBlu", 4202404, "PedidoEnvioLoteRPS", QStringLiteral("http://nfse.blumenau.sc.gov.br")},
        {"CTA", 3300301, "ReqEnvioLoteRPS", QStringLiteral("http://localhost:8080/WsNFe2/lote")},
    };
    const QString valor = QStringLiteral("<RPS xmlns=\"urn:x\"> & \"y\"");
    const QString rps = QStringLiteral("<RPS><Assinatura>A%1</Assinatura><ChaveRPS><NumeroRPS>%1</NumeroRPS></ChaveRPS>"
                                       "<Discriminacao>%2</Discriminacao></RPS>");
    int lote = 50;
    for (const auto& c : casos) {
        municipio(c.municipio);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        // The ini file gives this provider no data namespace, so it is set after the town is
        // chosen; the batch then declares it and the RPS must still be in none.
        if (c.municipio == 4202404)
            g.ConfigXML.NameSpace = QStringLiteral("http://nfse.blumenau.sc.gov.br");
        g.ConfigEnvelope.Recepcionar.TagGrupo = QLatin1String(c.grupo);
        g.ConfigEnvelope.Recepcionar.TagElemento.clear();
        if (c.municipio == 3300301)
            g.ConfigGeral.Prefixo3 = QStringLiteral("ns1:");
        g.Emitente.WebChaveAcesso = QStringLiteral("TOKEN");
        TNotasFiscais& notas = nfse.NotasFiscais();
        notas.Clear();
        for (int i : {1, 2}) {
            nota(i);
            // The first arg() fills both %1 marks with the number and the second fills %2. The
            // value is escaped beforehand, because it goes into XML text and holds angle brackets,
            // an ampersand and quotes.
            notas.Items(i - 1).XMLOriginal = rps.arg(i).arg(valor.toHtmlEscaped());
        }
        // This answer carries no batch number or protocol. An exception raised over it is
        // swallowed below, since the request has been recorded by then, and the assertion on the
        // received list still catches a send that did not happen.
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11, QStringLiteral("<RetornoEnvioLoteRPS/>"));
        try {
            (void)nfse.WebServices().Envia(QString::number(++lote));
        } catch (const std::exception&) {
            // only the batch sent matters here
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        EXPECT_EQ(doc.root().localName(), QLatin1String(c.grupo)) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(doc.root().namespaceUri(), c.raiz) << c.caso << ": " << dados.toStdString();
        QList<XmlNode> lista;
        // A recursive lambda has to be named through std::function. The match is on RPS exactly,
        // so ChaveRPS and NumeroRPS are passed over, and children are visited even below a match.
        std::function<void(const XmlNode&)> junta = [&](const XmlNode& n) {
            if (n.localName() == QLatin1String("RPS"))
                lista.append(n);
            for (const XmlNode& f : n.childElements())
                junta(f);
        };
        junta(doc.root());
        ASSERT_EQ(lista.size(), 2) << c.caso << ": " << dados.toStdString();
        for (const XmlNode& r : lista) {
            // An unprefixed RPS under a batch with a default namespace would inherit it; being in
            // none means that the batch either uses a prefix for its own or that the RPS
            // undeclares the default.
            EXPECT_EQ(r.namespaceUri(), QString()) << c.caso << ": " << dados.toStdString();
            EXPECT_EQ(r.childByLocalName(QStringLiteral("Discriminacao")).text(), valor) << c.caso;
        }
    }
}

// The towns' own names and namespaces in the generation request, the batch and the synchronous batch, made on the
// tags before the request is signed: the signature holds over what is sent and the values stay as typed.
TEST_F(AssinaturaLoteLegado, TownsNamespacesInTheRequestsSignedAsSent)
{
    const QString recife = QStringLiteral("http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd");
    // The description quotes the namespaces the rules replace, one in quotation marks and two
    // bare, plus an empty declaration. It must come back unchanged.
    const QString valor = QStringLiteral("ver \"") + kAbrasfV1 + QStringLiteral("\" ") + kVersaProducao + QStringLiteral(" xmlns=\"\" ")
                          + kAbrasfV2;
    const auto hom = TZUDaTipoAmbiente::taHomologacao;
    const auto prod = TZUDaTipoAmbiente::taProducao;
    enum class Como { Gerar, Lote, Sincrono };
    // raiz and rps can differ: in the first row the request is in the town's own namespace while
    // the inner element is in the ABRASF one. interno doubles as the element to sign in a
    // generation request. rpsSemDeclaracao tells whether the opening tag of Rps must be free of a
    // declaration of its own.
    const struct {
        const char* caso;
        int municipio;
        TZUDaTipoAmbiente ambiente;
        Como como;
        QString raiz, rps; // the namespaces of the request's element and of its RPS's inner element
        const char* interno;
        bool rpsSemDeclaracao = false;
        const char* grupo = "GerarNfseEnvio";
    } casos[] = {
        {"Recife: its namespace, InfRps in the ABRASF one", 2611606, hom, Como::Gerar, recife, kAbrasfV1, "InfRps"},
        {"VersaTecnologia in test: the provider's test host", 3115300, hom, Como::Gerar, kVersaHomologacao, kVersaHomologacao,
         "InfDeclaracaoPrestacaoServico"},
        {"VersaTecnologia in production: the town's host", 3115300, prod, Como::Gerar, kVersaProducao, kVersaProducao,
         "InfDeclaracaoPrestacaoServico"},
        {"SimplISS v2: the RPS without its own declaration", 3509502, hom, Como::Gerar, kAbrasfV2, kAbrasfV2,
         "InfDeclaracaoPrestacaoServico", true},
        {"NotaBlu: its request without the empty namespace", 4202404, hom, Como::Gerar, {}, {}, "RPS", true, "EnvioRps"},
        {"VersaTecnologia's batch in test", 3115300, hom, Como::Lote, kVersaHomologacao, kVersaHomologacao,
         "InfDeclaracaoPrestacaoServico"},
        {"VersaTecnologia's synchronous batch in test", 3115300, hom, Como::Sincrono, kVersaHomologacao, kVersaHomologacao,
         "InfDeclaracaoPrestacaoServico"},
        {"DSF of Sao Jose dos Campos: one slash after the scheme", 3549904, prod, Como::Lote,
         QStringLiteral("http:/www.abrasf.org.br/nfse.xsd"), QStringLiteral("http:/www.abrasf.org.br/nfse.xsd"), "InfRps"},
    };
    int numero = 80;
    for (const auto& c : casos) {
        municipio(c.municipio, c.ambiente);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        // Two flags for three entry points: generation is signed by LoteGerar, the batch and the
        // synchronous batch by Lote.
        g.ConfigAssinar.Lote = g.ConfigAssinar.LoteGerar = true;
        // The ini files have envelope sections for the batch and the situation query only, so the
        // other operations borrow the batch's envelope and then change the names that differ. The
        // copy is made after municipio(), once the envelope has been read.
        g.ConfigEnvelope.Gerar = g.ConfigEnvelope.Recepcionar;
        g.ConfigEnvelope.Gerar.TagGrupo = QLatin1String(c.grupo);
        g.ConfigEnvelope.Gerar.TagElemento = QLatin1String(c.interno);
        g.ConfigEnvelope.RecSincrono = g.ConfigEnvelope.Recepcionar;
        g.ConfigEnvelope.RecSincrono.TagGrupo = QStringLiteral("EnviarLoteRpsSincronoEnvio");
        g.ConfigSchemas.ServicoGerar = QStringLiteral("servico_gerar_nfse_envio.xsd");
        g.ConfigSchemas.ServicoEnviarSincrono = QStringLiteral("servico_enviar_lote_rps_sincrono_envio.xsd");
        g.ConfigSoapAction.Gerar = g.ConfigSoapAction.RecSincrono = QStringLiteral("http://nfse.abrasf.org.br/Enviar");
        // Test and production addresses are both set, because the rows run in either environment.
        g.ConfigURL.HomGerarNFSe = g.ConfigURL.ProGerarNFSe = servidor.url(QStringLiteral("lote"));
        g.ConfigURL.HomRecepcaoSincrono = g.ConfigURL.ProRecepcaoSincrono = servidor.url(QStringLiteral("lote"));
        nfse.NotasFiscais().Clear();
        nota(++numero);
        nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = valor;
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>1</NumeroLote><Protocolo>P1</Protocolo>"
                                          "</EnviarLoteRpsResposta>"));
        try {
            if (c.como == Como::Gerar)
                (void)nfse.Gerar(QString::number(numero));
            else if (c.como == Como::Lote)
                (void)nfse.Enviar(QString::number(numero));
            else
                (void)nfse.EnviarSincrono(QString::number(numero));
        } catch (const std::exception&) {
            // what the town answered does not matter here, only what it was sent
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        EXPECT_EQ(doc.root().namespaceUri(), c.raiz) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(elemento(doc.root(), QLatin1String(c.interno)).namespaceUri(), c.rps) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("Discriminacao")).text(), valor) << c.caso;
        // Compares two booleans: the absence of an Rps tag with a declaration must equal what the
        // row expects, so rows that keep the declaration are checked too.
        EXPECT_EQ(!dados.contains(QLatin1String("<Rps xmlns=")), c.rpsSemDeclaracao) << c.caso << ": " << dados.toStdString();
        EXPECT_FALSE(doc.root().attribute(QStringLiteral("xmlns")).has_value()) << c.caso << ": " << dados.toStdString();
        // A generation request is signed over the RPS's inner element and a batch over LoteRps, so
        // the element whose Id must resolve depends on the entry point.
        EXPECT_EQ(xmlsec(pasta.path(), dados, c.como == Como::Gerar ? QLatin1String(c.interno) : QStringLiteral("LoteRps"),
                         QStringLiteral("//*[local-name()='Signature']")),
                  QString())
            << c.caso << ": " << dados.toStdString();
    }
}

// The cancellation order of these towns, named and namespaced their way on its tags before it is signed (Tinus's
// order is in no namespace).
TEST_F(AssinaturaLoteLegado, TownsCancellationOrdersSignedAsSent)
{
    const auto hom = TZUDaTipoAmbiente::taHomologacao;
    const auto prod = TZUDaTipoAmbiente::taProducao;
    // ns is the namespace of InfPedidoCancelamento, the signed part, not of the root. Town 2408102
    // expects none in either environment although its batches are in one, and 2403251 keeps the
    // group's own name.
    const struct {
        const char* caso;
        int municipio;
        TZUDaTipoAmbiente ambiente;
        const char* raiz;
        QString ns;
    } casos[] = {
        {"Tinus in test: Arg", 2408102, hom, "Arg", {}},
        {"Tinus in production", 2408102, prod, "Arg", {}},
        {"Tinus, 2403251: its own name", 2403251, prod, "CancelarNfseEnvio", {}},
        {"DSF of Sao Jose dos Campos: one slash", 3549904, prod, "CancelarNfseEnvio", QStringLiteral("http:/www.abrasf.org.br/nfse.xsd")},
        {"VersaTecnologia in test: the provider's test host", 3115300, hom, "CancelarNfseEnvio", kVersaHomologacao},
        {"VersaTecnologia in production", 3115300, prod, "CancelarNfseEnvio", kVersaProducao},
    };
    int numero = 700;
    for (const auto& c : casos) {
        municipio(c.municipio, c.ambiente);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigAssinar.Cancelar = true;
        // The batch's envelope is reused and fitted to a cancellation: TagElemento still holds
        // LoteRps from the copy and is cleared, while DocElemento and InfElemento name the order
        // and the part inside it that is signed.
        g.ConfigEnvelope.Cancelar = g.ConfigEnvelope.Recepcionar;
        g.ConfigEnvelope.Cancelar.TagGrupo = QStringLiteral("CancelarNfseEnvio");
        g.ConfigEnvelope.Cancelar.TagElemento.clear();
        g.ConfigEnvelope.Cancelar.DocElemento = QStringLiteral("Pedido");
        g.ConfigEnvelope.Cancelar.InfElemento = QStringLiteral("InfPedidoCancelamento");
        g.ConfigSchemas.ServicoCancelar = QStringLiteral("servico_cancelar_nfse_envio.xsd");
        g.ConfigSoapAction.Cancelar = QStringLiteral("http://nfse.abrasf.org.br/CancelarNfse");
        g.ConfigURL.HomCancelaNFSe = g.ConfigURL.ProCancelaNFSe = servidor.url(QStringLiteral("lote"));
        nfse.NotasFiscais().Clear();
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<CancelarNfseResposta><DataHora>2024-05-02T10:11:12</DataHora></CancelarNfseResposta>"));
        // An answer the component rejects must not end the case, as the order is already recorded
        // when the answer is read.
        try {
            (void)nfse.WebServices().CancelaNFSe(QStringLiteral("1"), QString::number(++numero), QStringLiteral("Erro"));
        } catch (const std::exception&) {
            // only the order sent matters here
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        EXPECT_EQ(doc.root().localName(), QLatin1String(c.raiz)) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("InfPedidoCancelamento")).namespaceUri(), c.ns)
            << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfPedidoCancelamento"), QStringLiteral("//*[local-name()='Signature']")),
                  QString())
            << c.caso << ": " << dados.toStdString();
    }
}

// The namespaces these providers' cancellation group declares, each where its order's elements need them, the
// order signed inside the group as it is sent.
TEST_F(AssinaturaLoteLegado, CancellationGroupNamespacesSignedAsSent)
{
    const QString issnet = QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/");
    const QString umaBarra = QStringLiteral("http:/www.abrasf.org.br/nfse.xsd");
    const QString ginfes = QStringLiteral("http://www.ginfes.com.br/servico_cancelar_nfse_envio");
    const QString ginfesTipos = QStringLiteral("http://www.ginfes.com.br/tipos");
    // declara is compared as an ordered list, so the sequence of the declarations counts. interno
    // and nsInterno test that a declaration reaches an element of the order: in the first row
    // InfPedidoCancelamento must be bound to the complex types schema through tc, although the
    // group itself uses p1.
    const struct {
        const char* caso;
        int municipio;
        const char* prefixo4;
        bool dadosComoTexto;
        QString raiz;                           // the group's name as written
        QList<QPair<QString, QString>> declara; // on the group, in order
        const char* interno;                    // an element of the order and its namespace
        QString nsInterno;
    } casos[] = {
        {"ISSNet: p1, tc and ts", 3300100, "tc:", true, QStringLiteral("p1:CancelarNfseEnvio"),
         {{QStringLiteral("xmlns:p1"), issnet + QStringLiteral("servico_cancelar_nfse_envio.xsd")},
          {QStringLiteral("xmlns:tc"), issnet + QStringLiteral("tipos_complexos.xsd")},
          {QStringLiteral("xmlns:ts"), issnet + QStringLiteral("tipos_simples.xsd")}},
         "InfPedidoCancelamento", issnet + QStringLiteral("tipos_complexos.xsd")},
        {"Ginfes: its own default namespace and ns4", 3300200, "ns4:", false, QStringLiteral("CancelarNfseEnvio"),
         {{QStringLiteral("xmlns"), ginfes}, {QStringLiteral("xmlns:ns4"), ginfesTipos}}, "Cnpj", ginfesTipos},
        {"DSF of Sao Jose dos Campos: xmlns, ns3 and ns4 with one slash", 3549904, "", true, QStringLiteral("CancelarNfseEnvio"),
         {{QStringLiteral("xmlns"), umaBarra}, {QStringLiteral("xmlns:ns3"), umaBarra}, {QStringLiteral("xmlns:ns4"), umaBarra}},
         "InfPedidoCancelamento", umaBarra},
    };
    int numero = 760;
    for (const auto& c : casos) {
        municipio(c.municipio, TZUDaTipoAmbiente::taProducao);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigGeral.Prefixo4 = QLatin1String(c.prefixo4);
        g.ConfigAssinar.Cancelar = true;
        g.ConfigEnvelope.Cancelar = g.ConfigEnvelope.Recepcionar;
        // One row sends the order as elements, so its group is read back from the parsed envelope
        // instead of from text.
        g.ConfigEnvelope.Cancelar.DadosStr = c.dadosComoTexto;
        g.ConfigEnvelope.Cancelar.TagGrupo = QStringLiteral("CancelarNfseEnvio");
        g.ConfigEnvelope.Cancelar.TagElemento.clear();
        // By default the order is the group itself with no inner part to sign; for the other two
        // towns the order is Pedido and the signed part InfPedidoCancelamento. The same split
        // decides further down whether xmlsec1 is given an Id element.
        g.ConfigEnvelope.Cancelar.DocElemento = QStringLiteral("CancelarNfseEnvio");
        g.ConfigEnvelope.Cancelar.InfElemento.clear();
        if (c.municipio != 3300200) {
            g.ConfigEnvelope.Cancelar.DocElemento = QStringLiteral("Pedido");
            g.ConfigEnvelope.Cancelar.InfElemento = QStringLiteral("InfPedidoCancelamento");
        }
        g.ConfigSchemas.ServicoCancelar = QStringLiteral("servico_cancelar_nfse_envio.xsd");
        g.ConfigSoapAction.Cancelar = QStringLiteral("http://nfse.abrasf.org.br/CancelarNfse");
        g.ConfigURL.HomCancelaNFSe = g.ConfigURL.ProCancelaNFSe = servidor.url(QStringLiteral("lote"));
        nfse.NotasFiscais().Clear();
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<CancelarNfseResposta><DataHora>2024-05-02T10:11:12</DataHora></CancelarNfseResposta>"));
        try {
            (void)nfse.WebServices().CancelaNFSe(QStringLiteral("1"), QString::number(++numero), QStringLiteral("Erro & <x>"));
        } catch (const std::exception&) {
            // only the order sent matters here
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        // The tag reader is used beside the parsed document because the declarations are wanted as
        // written on the tag, in their order, together with the group's name and its prefix.
        const TMarcacaoXml tags(dados);
        const TMarcacaoXml::Elemento& raiz = tags.Elementos().first();
        EXPECT_EQ(raiz.nome, c.raiz) << c.caso << ": " << dados.toStdString();
        QList<QPair<QString, QString>> declara;
        for (const TMarcacaoXml::Atributo& a : raiz.atributos)
            declara.append({a.nome, TextoDoAtributo(a.valor)});
        EXPECT_EQ(declara, c.declara) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(elemento(doc.root(), QLatin1String(c.interno)).namespaceUri(), c.nsInterno) << c.caso << ": " << dados.toStdString();
        // A prefix declared again further down would still resolve, so the namespace checks could
        // not show it; counting the text does. The plain xmlns is left out of the count, since a
        // signature may bring its own.
        for (const auto& [nome, valor] : c.declara)
            if (nome != QLatin1String("xmlns"))
                EXPECT_EQ(dados.count(nome + QLatin1Char('=')), 1) << c.caso << ": " << nome.toStdString() << " once, on the group";
        const bool pedido = c.municipio != 3300200;
        EXPECT_EQ(xmlsec(pasta.path(), dados, pedido ? QStringLiteral("InfPedidoCancelamento") : QString(),
                         QStringLiteral("//*[local-name()='Signature']")),
                  QString())
            << c.caso << ": " << dados.toStdString();
    }
}

// Friburgo's signed RPS in the list with its declaration identified by the RPS's number: an RPS written with it
// keeps it and its signature; one signed without it is not edited under its signature.
class SondaLista : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    // The list text is cleared first because AnexarRpsAssinado adds to it; without that a second
    // call would return two roots, which is no XML document. The provider and the version are set
    // here by hand, so no town has to be loaded.
    QString lista(const QString& xml)
    {
        FProvedor = TnfseProvedor::proFriburgo;
        FVersaoNFSe = TVersaoNFSe::ve200;
        FvNotas.clear();
        AnexarRpsAssinado(xml);
        return FvNotas;
    }
};

TEST_F(AssinaturaLoteLegado, FriburgoSignedRpsIdentifiedByItsNumber)
{
    SondaLista s(nfse, nfse.NotasFiscais());
    // %1 takes the whole attribute or nothing. The description carries a false Id and an escaped
    // tag name, and the real number is 5, so an editor working on plain text would find the wrong
    // ones.
    const QString rps = QStringLiteral("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico%1><Rps><Numero>5</Numero>"
                                       "</Rps><Discriminacao>Id=\"9\" &lt;Numero&gt;</Discriminacao></InfDeclaracaoPrestacaoServico></Rps>");
    const struct {
        const char* caso;
        QString id;
        const char* espera;
    } casos[] = {
        {"written with its Id", QStringLiteral(" Id=\"5\""), "<InfDeclaracaoPrestacaoServico Id=\"5\">"},
        {"signed without one", QString(), "<InfDeclaracaoPrestacaoServico>"},
    };
    for (const auto& c : casos) {
        // Signed before it is handed over: with the Id in place the signature already covers it,
        // while adding Id="5" afterwards would change what the digest was made from. So the second
        // row expects the bare tag.
        const QString assinado = nfse.SSL().Assinar(rps.arg(c.id), QStringLiteral("Rps"), QStringLiteral("InfDeclaracaoPrestacaoServico"),
                                                    {}, {}, {}, QStringLiteral("Id"));
        const QString lista = s.lista(assinado);
        EXPECT_TRUE(lista.contains(QLatin1String(c.espera))) << c.caso << ": " << lista.toStdString();
        const XmlDocument doc = XmlDocument::parse(lista);
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("Discriminacao")).text(), QStringLiteral("Id=\"9\" <Numero>")) << c.caso;
        EXPECT_EQ(xmlsec(pasta.path(), lista, QStringLiteral("InfDeclaracaoPrestacaoServico"),
                         QStringLiteral("/*/*[local-name()='Signature']")),
                  QString())
            << c.caso << ": " << lista.toStdString();
    }
}

// VersaTecnologia's substitution in test: written in the test schema's namespace before its order is signed.
TEST_F(AssinaturaLoteLegado, VersaTecnologiaSubstitutionInItsTestNamespace)
{
    municipio(3115300, TZUDaTipoAmbiente::taHomologacao);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigAssinar.Cancelar = true;
    g.ConfigEnvelope.Cancelar = g.ConfigEnvelope.Recepcionar;
    g.ConfigEnvelope.Cancelar.TagElemento.clear();
    g.ConfigEnvelope.Cancelar.DocElemento = QStringLiteral("Pedido");
    g.ConfigEnvelope.Cancelar.InfElemento = QStringLiteral("InfPedidoCancelamento");
    // A substitution holds a cancellation order and the new RPS, so both envelopes are set up: the
    // order's names are given in Cancelar and the outer group in Substituir.
    g.ConfigEnvelope.Substituir = g.ConfigEnvelope.Recepcionar;
    g.ConfigEnvelope.Substituir.TagGrupo = QStringLiteral("SubstituirNfseEnvio");
    g.ConfigSchemas.ServicoSubstituir = QStringLiteral("servico_substituir_nfse_envio.xsd");
    g.ConfigSoapAction.Substituir = QStringLiteral("http://nfse.abrasf.org.br/SubstituirNfse");
    g.ConfigURL.HomSubstituiNFSe = servidor.url(QStringLiteral("lote"));
    nota(91);
    // The substitution is called on the web services directly, so the note is put through Assinar
    // beforehand to have its XML ready.
    nfse.NotasFiscais().Assinar(false);
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11, QStringLiteral("<SubstituirNfseResposta/>"));
    try {
        (void)nfse.WebServices().SubstituiNFSe(QStringLiteral("1"), QStringLiteral("2024"), QStringLiteral("Erro"));
    } catch (const std::exception&) {
        // only the request sent matters here
    }
    const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
    ASSERT_FALSE(pedidos.isEmpty());
    const QString dados = dadosDoPedido(pedidos.last().corpo);
    const XmlDocument doc = XmlDocument::parse(dados);
    EXPECT_EQ(doc.root().namespaceUri(), kVersaHomologacao) << dados.toStdString();
    // The order and the RPS are two parts of the request, so the namespace is checked in both; the
    // search for the production host that follows covers the rest of the text, declarations
    // included.
    for (const char* nome : {"InfPedidoCancelamento", "InfDeclaracaoPrestacaoServico"})
        EXPECT_EQ(elemento(doc.root(), QLatin1String(nome)).namespaceUri(), kVersaHomologacao) << nome << ": " << dados.toStdString();
    EXPECT_FALSE(dados.contains(QLatin1String("cataguases"))) << dados.toStdString();
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("InfPedidoCancelamento"), QStringLiteral("//*[local-name()='Signature']")),
              QString())
        << dados.toStdString();
}

// Tinus's batch generated under the synchronous name is saved as Arg too, signed as saved.
TEST_F(AssinaturaLoteLegado, TinusSynchronousBatchGeneratedAsArg)
{
    municipio(2408102, TZUDaTipoAmbiente::taProducao);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().Salvar = true;
    // Saving is turned on and pointed at a folder of the fixture, because this test generates the
    // batch without sending it: the saved file is the output to check.
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
    c.Geral().ConfigAssinar.Lote = true;
    nota(95);
    EXPECT_TRUE(nfse.GerarLote(QStringLiteral("95"), 50, true));
    QFile f(pasta.filePath(QStringLiteral("salvos/95-lot-rps.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString lote = QString::fromUtf8(f.readAll());
    EXPECT_EQ(XmlDocument::parse(lote).root().localName(), QStringLiteral("Arg")) << lote.toStdString();
    EXPECT_EQ(xmlsec(pasta.path(), lote, QStringLiteral("LoteRps"), QStringLiteral("/*/*[local-name()='Signature']")), QString())
        << lote.toStdString();
}

// The saved copies are named by the protocol without what a file name may not hold: a protocol that carries
// "../" (it comes from the town's receipt) leaves nothing outside the save folder.
TEST_F(AssinaturaLoteLegado, SavedCopiesStayInTheirFolderWhateverTheProtocol)
{
    municipio(3550308);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    // Two levels deep, so that the protocol's two steps up would lead from salvos/dentro to a
    // folder fora beside salvos, still inside the temporary folder where the search can find it.
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos/dentro")));
    // Replaces the component's waits with a function that returns at once, so the test does not
    // sleep.
    nfse.Aguardar = [](std::chrono::milliseconds) {};
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>4</Situacao>"
                                      "</ConsultarSituacaoLoteRpsResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("../../fora/P1"), QStringLiteral("12")))
        << nfse.WebServices().ConsSitLoteRPS.Msg().toStdString();
    QStringList salvos;
    // The whole temporary folder is searched, not only the save folder; a copy written elsewhere
    // would otherwise go unseen. Names without sit are passed over, which keeps the check to the
    // copies of the situation query.
    QDirIterator it(pasta.path(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = QDir(pasta.path()).relativeFilePath(it.next());
        if (f.contains(QLatin1String("sit")))
            salvos << f;
    }
    ASSERT_FALSE(salvos.isEmpty());
    for (const QString& f : salvos) {
        EXPECT_TRUE(f.startsWith(QLatin1String("salvos/dentro/"))) << f.toStdString();
        // The dots and slashes are dropped and the rest is joined: ../../fora/P1 becomes foraP1.
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QLatin1String("foraP1-"))) << f.toStdString();
    }
    // Making a folder would already be a leak, so the places reached by two steps and by one step
    // up are checked for it.
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("fora"))).exists());
    EXPECT_FALSE(QDir(pasta.filePath(QStringLiteral("salvos/fora"))).exists());
}

// Actcon's synchronous batch goes, and is signed, under the batch's element name; a value naming the element
// stays as it was written.
TEST_F(AssinaturaLoteLegado, ActconSynchronousBatchSignedUnderTheBatchName)
{
    municipio(3118601);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigAssinar.Lote = true;
    g.ConfigEnvelope.RecSincrono = g.ConfigEnvelope.Recepcionar;
    // The settings ask for the synchronous name, yet the request must leave with
    // EnviarLoteRpsEnvio. The rename has to come before signing; the last check finds a valid
    // signature under the new name.
    g.ConfigEnvelope.RecSincrono.TagGrupo = QStringLiteral("EnviarLoteRpsSincronoEnvio");
    g.ConfigSchemas.ServicoEnviarSincrono = QStringLiteral("servico_enviar_lote_rps_sincrono_envio.xsd");
    g.ConfigSoapAction.RecSincrono = QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono");
    g.ConfigURL.HomRecepcaoSincrono = servidor.url(QStringLiteral("lote"));
    nota(51);
    // Names the element that is renamed, but inside text, where it must stay.
    nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = QStringLiteral("ver <EnviarLoteRpsSincronoEnvio>");
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsSincronoResposta><NumeroLote>7</NumeroLote><Protocolo>P7</Protocolo>"
                                      "</EnviarLoteRpsSincronoResposta>"));
    EXPECT_TRUE(nfse.EnviarSincrono(QStringLiteral("7"))) << nfse.WebServices().EnviarSincrono.Msg().toStdString();
    const QString dados = dadosDoPedido(servidor.pedidos(QStringLiteral("lote")).last().corpo);
    const XmlDocument doc = XmlDocument::parse(dados);
    EXPECT_EQ(doc.root().localName(), QStringLiteral("EnviarLoteRpsEnvio")) << dados.toStdString();
    EXPECT_EQ(elemento(doc.root(), QStringLiteral("Discriminacao")).text(), QStringLiteral("ver <EnviarLoteRpsSincronoEnvio>"));
    EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("LoteRps"),
                     QStringLiteral("/*[local-name()='EnviarLoteRpsEnvio']/*[local-name()='Signature']")),
              QString());
}

// Some towns take the generation request's signature inside the RPS: it is the RPS's last element and holds
// over what was sent; an RPS signed already keeps its own, and the request's closes the request.
TEST_F(AssinaturaLoteLegado, GenerationSignedInsideTheRpsWhereTheTownWantsIt)
{
    // The path says where the valid signature must be, and the count how many the RPS itself
    // holds. In the fourth row the RPS is signed beforehand, so it keeps its one signature and the
    // request's goes to the root; in the last row the RPS holds none.
    const struct {
        const char* caso;
        int municipio;
        bool rpsAssinado;
        const char* xpath;
        int assinaturasNoRps; // the last element of the RPS is then one of them
    } casos[] = {
        {"Betha v2", 4204202, false, "/*/*[local-name()='Rps']/*[local-name()='Signature']", 1},
        {"Goiania", 5208707, false, "/*/*[local-name()='Rps']/*[local-name()='Signature']", 1},
        {"Publica", 3303302, false, "/*/*[local-name()='Rps']/*[local-name()='Signature']", 1},
        {"Betha v2, RPS signed", 4204202, true, "/*/*[local-name()='Signature']", 1},
        {"another town: the request's", 3106200, false, "/*/*[local-name()='Signature']", 0},
    };
    int rps = 60;
    for (const auto& c : casos) {
        municipio(c.municipio);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigAssinar.LoteGerar = true;
        g.ConfigAssinar.RpsGerar = c.rpsAssinado;
        g.ConfigEnvelope.Gerar = g.ConfigEnvelope.Recepcionar;
        g.ConfigEnvelope.Gerar.TagGrupo = QStringLiteral("GerarNfseEnvio");
        g.ConfigEnvelope.Gerar.TagElemento = QStringLiteral("Rps");
        g.ConfigSchemas.ServicoGerar = QStringLiteral("servico_gerar_nfse_envio.xsd");
        g.ConfigSoapAction.Gerar = QStringLiteral("http://nfse.abrasf.org.br/GerarNfse");
        g.ConfigURL.HomGerarNFSe = servidor.url(QStringLiteral("lote"));
        nfse.NotasFiscais().Clear();
        nota(++rps);
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11, QStringLiteral("<GerarNfseResposta/>"));
        try {
            (void)nfse.Gerar(QString::number(rps));
        } catch (const std::exception&) {
            // the town issued nothing: only the request matters here
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        const QList<XmlNode> filhos = doc.root().childElements();
        ASSERT_FALSE(filhos.isEmpty()) << c.caso;
        EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("Rps"), QLatin1String(c.xpath)), QString())
            << c.caso << ": " << dados.toStdString();
        const QList<XmlNode> doRps = filhos.first().childElements();
        // The count uses the namespace as well as the name, and the next check adds the position:
        // the signature must come after the RPS's other elements.
        EXPECT_EQ(filhos.first().childElements(QStringLiteral("Signature"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")).size(),
                  c.assinaturasNoRps)
            << c.caso;
        EXPECT_EQ(doRps.last().localName() == QLatin1String("Signature"), c.assinaturasNoRps > 0) << c.caso;
    }
}

// The situation of a batch is signed with the query's signature Id, as a whole attribute.
TEST_F(AssinaturaLoteLegado, SituationQuerySignedWithItsId)
{
    municipio(3550308);
    nfse.Configuracoes().Geral().ConfigAssinar.ConsSit = true;
    nfse.Aguardar = [](std::chrono::milliseconds) {};
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>4</Situacao>"
                                      "</ConsultarSituacaoLoteRpsResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P123"), QStringLiteral("12")))
        << nfse.WebServices().ConsSitLoteRPS.Msg().toStdString();
    const QString dados = dadosDoPedido(servidor.pedidos(QStringLiteral("lote")).last().corpo);
    const XmlDocument doc = XmlDocument::parse(dados);
    const XmlNode assinatura = elemento(doc.root(), QStringLiteral("Signature"));
    ASSERT_FALSE(assinatura.isNull()) << dados.toStdString();
    EXPECT_EQ(assinatura.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("consultar"));
    EXPECT_EQ(xmlsec(pasta.path(), dados, {}, QStringLiteral("//*[local-name()='Signature']")), QString());
}

// The queries of these towns, named and namespaced their way on their tags before they are signed: Tinus's as Arg
// (in no namespace), DSF of Sao Jose dos Campos's with one slash, VersaTecnologia's batch query in its
// test schema's namespace in test (its situation query as written).
TEST_F(AssinaturaLoteLegado, TownsQueriesSignedAsSent)
{
    const auto hom = TZUDaTipoAmbiente::taHomologacao;
    const auto prod = TZUDaTipoAmbiente::taProducao;
    // lote chooses between the batch query and the situation query. The rows show that the rules
    // go by operation too: in town 3115300 the batch query moves to the test namespace and the
    // situation query stays in the production one.
    const struct {
        const char* caso;
        bool lote;
        int municipio;
        TZUDaTipoAmbiente ambiente;
        const char* raiz;
        QString ns;
    } casos[] = {
        {"Tinus in test", false, 2408102, hom, "Arg", {}},
        {"Tinus in production", false, 2408102, prod, "Arg", {}},
        {"Tinus, 2607208: its own name", false, 2607208, prod, "ConsultarSituacaoLoteRpsEnvio", {}},
        {"Tinus's batch query", true, 2407104, hom, "Arg", {}},
        {"DSF of Sao Jose dos Campos: one slash", false, 3549904, prod, "ConsultarSituacaoLoteRpsEnvio",
         QStringLiteral("http:/www.abrasf.org.br/nfse.xsd")},
        {"VersaTecnologia's batch query in test", true, 3115300, hom, "ConsultarLoteRpsEnvio", kVersaHomologacao},
        {"VersaTecnologia's batch query in production", true, 3115300, prod, "ConsultarLoteRpsEnvio", kVersaProducao},
        {"VersaTecnologia's situation query in test", false, 3115300, hom, "ConsultarSituacaoLoteRpsEnvio", kVersaProducao},
        {"others as written", false, 3550308, hom, "ConsultarSituacaoLoteRpsEnvio", kAbrasfV1},
    };
    nfse.Aguardar = [](std::chrono::milliseconds) {};
    for (const auto& c : casos) {
        municipio(c.municipio, c.ambiente);
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigAssinar.ConsSit = g.ConfigAssinar.ConsLote = true;
        // The ini file has no section for the batch query, so it takes the situation query's
        // envelope, which names no element such as LoteRps, and changes the group name.
        g.ConfigEnvelope.ConsLote = g.ConfigEnvelope.ConsSit;
        g.ConfigEnvelope.ConsLote.TagGrupo = QStringLiteral("ConsultarLoteRpsEnvio");
        g.ConfigEnvelope.ConsLote.DocElemento.clear();
        g.ConfigSchemas.ServicoConLot = QStringLiteral("servico_consultar_lote_rps_envio.xsd");
        g.ConfigURL.HomConsultaLoteRPS = g.ConfigURL.ProConsultaLoteRPS = servidor.url(QStringLiteral("lote"));
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"));
        try {
            if (c.lote)
                (void)nfse.WebServices().ConsultaLoteRps(QStringLiteral("12"), QStringLiteral("P1"));
            else
                (void)nfse.WebServices().ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("12"));
        } catch (const std::exception&) {
            // only the query sent matters here
        }
        const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
        ASSERT_FALSE(pedidos.isEmpty()) << c.caso;
        const QString dados = dadosDoPedido(pedidos.last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        EXPECT_EQ(doc.root().localName(), QLatin1String(c.raiz)) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(doc.root().namespaceUri(), c.ns) << c.caso << ": " << dados.toStdString();
        EXPECT_EQ(xmlsec(pasta.path(), dados, {}, QStringLiteral("//*[local-name()='Signature']")), QString())
            << c.caso << ": " << dados.toStdString();
    }
}

// Publica reads the batch's protocol after the signature of the situation query (which covers its provider); the
// signature still holds. A query not signed keeps its protocol where it is.
TEST_F(AssinaturaLoteLegado, PublicaSituationQueryWithItsProtocolAfterTheSignature)
{
    municipio(3303302);
    nfse.Aguardar = [](std::chrono::milliseconds) {};
    // The unsigned turn is the control: Protocolo follows Prestador directly there, while in the
    // signed turn Signature must stand between the two.
    for (const bool assinar : {true, false}) {
        nfse.Configuracoes().Geral().ConfigAssinar.ConsSit = assinar;
        servidor.responder(QStringLiteral("lote"), Transporte::Soap11,
                           QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"));
        // The ampersand shows that the protocol is still properly escaped after it has been moved.
        EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P&7"), QStringLiteral("12")))
            << nfse.WebServices().ConsSitLoteRPS.Msg().toStdString();
        const QString dados = dadosDoPedido(servidor.pedidos(QStringLiteral("lote")).last().corpo);
        const XmlDocument doc = XmlDocument::parse(dados);
        QStringList filhos;
        for (const XmlNode& f : doc.root().childElements())
            filhos << f.localName();
        EXPECT_EQ(filhos, assinar ? (QStringList{"Prestador", "Signature", "Protocolo"}) : (QStringList{"Prestador", "Protocolo"}))
            << dados.toStdString();
        EXPECT_EQ(elemento(doc.root(), QStringLiteral("Protocolo")).text(), QStringLiteral("P&7"));
        // The signature covers Prestador alone, which is what allows Protocolo to stand after it
        // without being part of the digest.
        if (assinar)
            EXPECT_EQ(xmlsec(pasta.path(), dados, QStringLiteral("Prestador"), QStringLiteral("//*[local-name()='Signature']")), QString())
                << dados.toStdString();
    }
}

// Governa's batch carries the access key of the settings (the note never holds it), and one LoteRps holding the
// notes' Rps, not each note's own LoteRps.
TEST_F(AssinaturaLoteLegado, GovernaKeyOfTheSettingsInOneBatch)
{
    municipio(3131307);
    const QString chave = QStringLiteral("CHAVE-DE-ACESSO-0123456789ABCD");
    nfse.Configuracoes().Geral().Emitente.WebChaveAcesso = chave;
    for (const int numero : {81, 82}) {
        nota(numero);
        TNFSe& n = nfse.NotasFiscais().Items(nfse.NotasFiscais().Count() - 1).NFSe();
        n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
        n.Tomador.IdentificacaoTomador.InscricaoEstadual = QStringLiteral("ISENTO");
        n.Tomador.IdentificacaoTomador.InscricaoMunicipal = QStringLiteral("1");
        n.Tomador.Contato.Telefone = QStringLiteral("3133334444");
        n.Tomador.Contato.Email = QStringLiteral("c@example.com");
        n.Tomador.RazaoSocial = QStringLiteral("Carlos Silva");
        n.Tomador.Endereco.Endereco = QStringLiteral("Rua das Flores");
        n.Tomador.Endereco.Bairro = QStringLiteral("Centro");
        n.Tomador.Endereco.xMunicipio = QStringLiteral("Contagem");
        n.Tomador.Endereco.UF = QStringLiteral("MG");
        n.Tomador.Endereco.CEP = QStringLiteral("32000000");
        n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3118601");
        n.Servico.CodigoTributacaoMunicipio = QStringLiteral("0701");
        n.Servico.Valores.Aliquota = 3;
        n.TipoRecolhimento = QStringLiteral("A");
    }
    // This answer gives no batch number or protocol; whatever the component makes of it, the
    // request has been recorded.
    servidor.responder(QStringLiteral("lote"), Transporte::Soap11, QStringLiteral("<RetornoLoteRps/>"));
    try {
        (void)nfse.Enviar(QStringLiteral("33"));
    } catch (const std::exception&) {
        // only the batch sent matters here
    }
    const auto pedidos = servidor.pedidos(QStringLiteral("lote"));
    // Exactly one request for two notes, required before the content is looked at: the notes must
    // not go out one by one.
    ASSERT_EQ(pedidos.size(), 1);
    const QString dados = dadosDoPedido(pedidos.last().corpo);
    const XmlDocument doc = XmlDocument::parse(dados);
    const XmlNode lote = elemento(doc.root(), QStringLiteral("LoteRps"));
    ASSERT_FALSE(lote.isNull()) << dados.toStdString();
    // The opening text is counted without its closing bracket, so a LoteRps with attributes counts
    // too.
    EXPECT_EQ(dados.count(QLatin1String("<LoteRps")), 1) << dados.toStdString();
    EXPECT_EQ(lote.childByLocalName(QStringLiteral("ChvAcs")).text(), chave) << dados.toStdString();
    EXPECT_EQ(lote.childElements(QStringLiteral("Rps")).size(), 2) << dados.toStdString();
}

// What the writer alerts of, and what no layout takes, stops the RPS before it is signed: nothing goes.
TEST_F(AssinaturaLoteLegado, RpsWithAlertsRefusedBeforeSigning)
{
    municipio(3550308);
    nfse.Configuracoes().Geral().ConfigAssinar.RPS = true;
    // Each row breaks one field of the note that nota() builds, so a refusal points to that field.
    // The last one replaces the check digits 98 of the customer's CNPJ with 10.
    const struct {
        const char* caso;
        std::function<void(TNFSe&)> muda;
    } casos[] = {
        {"a 20-digit number", [](TNFSe& n) { n.IdentificacaoRps.Numero = QStringLiteral("12345678901234567890"); }},
        {"a 3,000-character description", [](TNFSe& n) { n.Servico.Discriminacao = QString(3000, QLatin1Char('x')); }},
        {"no description", [](TNFSe& n) { n.Servico.Discriminacao.clear(); }},
        {"a value below zero", [](TNFSe& n) { n.Servico.Valores.ValorServicos = Moeda::parse(u"-10.00"); }},
        {"a CNPJ with wrong check digits", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000110"); }},
    };
    for (const auto& c : casos) {
        nfse.NotasFiscais().Clear();
        nota(91);
        c.muda(nfse.NotasFiscais().Items(0).NFSe());
        QString erro;
        try {
            (void)nfse.Enviar(QStringLiteral("41"));
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        // Three facts are required: an error was raised, no signed text was left on the note, and
        // the server received nothing. The list of requests is not emptied between rows, so a leak
        // in one row would also fail the rows after it.
        EXPECT_FALSE(erro.isEmpty()) << c.caso;
        EXPECT_TRUE(nfse.NotasFiscais().Items(0).XMLAssinado.isEmpty()) << c.caso << ": nothing signed";
        EXPECT_TRUE(servidor.pedidos(QStringLiteral("lote")).isEmpty()) << c.caso;
    }
}

// A batch whose answer was lost is not sent again before the town is asked about its RPS: not held, it goes
// again; held, it is taken in and nothing goes; no answer to the question, nothing goes either.
TEST_F(AssinaturaLoteLegado, LostSendAskedBeforeSendingAgain)
{
    municipio(3550308);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // The question about an RPS goes to a service of its own, rps, so questions and batches can be
    // counted apart.
    g.ConfigURL.HomConsultaNFSeRPS = servidor.url(QStringLiteral("rps"));
    g.ConfigEnvelope.ConsNFSeRps = g.ConfigEnvelope.ConsSit;
    g.ConfigEnvelope.ConsNFSeRps.TagGrupo = QStringLiteral("ConsultarNfseRpsEnvio");
    g.ConfigSchemas.ServicoConRps = QStringLiteral("servico_consultar_nfse_rps_envio.xsd");
    // Replays a send whose answer is lost: the request reaches the server and is counted, but the
    // connection is dropped, so the component cannot know whether the town holds the RPS. The
    // batch number stays 51 while the note changes.
    const auto perdido = [&](int numero) {
        nfse.NotasFiscais().Clear();
        nota(numero);
        servidor.derrubar(QStringLiteral("lote"));
        try {
            (void)nfse.Enviar(QStringLiteral("51"));
        } catch (const std::exception&) {
            // the answer never came
        }
    };
    // Both counts are totals since the start of the test, so the expected numbers rise from block
    // to block, up to 4 for the batches.
    const auto lotes = [&] { return servidor.pedidos(QStringLiteral("lote")).size(); };
    const auto consultas = [&] { return servidor.pedidos(QStringLiteral("rps")).size(); };

    perdido(71);
    ASSERT_EQ(lotes(), 1);
    // The town answers that it does not know the RPS, so a second send cannot duplicate it.
    // enviar() then registers a normal answer in place of the dropped connection.
    servidor.responder(QStringLiteral("rps"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo>"
                                      "<Mensagem>RPS nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                      "</ConsultarNfseRpsResposta>"));
    (void)enviar(QStringLiteral("51"));
    EXPECT_EQ(consultas(), 1) << "asked first";
    EXPECT_EQ(lotes(), 2) << "not held: sent again";

    perdido(72);
    ASSERT_EQ(lotes(), 3);
    // The answer holds the issued note 301 for RPS 72, series A. The component takes it in, so
    // Enviar reports success although the batch count stays at 3, and Numero on the loaded note
    // becomes 301.
    servidor.responder(QStringLiteral("rps"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseRpsResposta><CompNfse><Nfse><InfNfse><Numero>301</Numero>"
                                      "<CodigoVerificacao>XYZ9</CodigoVerificacao><DataEmissao>2024-05-02T10:00:00</DataEmissao>"
                                      "<IdentificacaoRps><Numero>72</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                                      "</InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("51")));
    EXPECT_EQ(consultas(), 2);
    EXPECT_EQ(lotes(), 3) << "held by the town: not sent again";
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    perdido(73);
    // Now the question itself gets no answer. Sending could duplicate the RPS, so the call must
    // throw; the fourth batch counted is the lost one from perdido().
    servidor.derrubar(QStringLiteral("rps"));
    EXPECT_ANY_THROW((void)nfse.Enviar(QStringLiteral("51")));
    EXPECT_EQ(lotes(), 4) << "no answer to the question: nothing goes";
}

} // namespace
} // namespace kiv::fiscal::nfselegado
