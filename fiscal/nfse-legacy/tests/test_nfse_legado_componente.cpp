// The program's two roads through the older NFS-e component, against the local municipal server: a stored
// NFS-e of each ABRASF generation printed (PDF read back by pdftotext) and cancelled (signed request
// checked by xmlsec1, credentials escaped in the request and masked in every saved copy, the town's answer
// judged by its date and its messages together), off the caller's thread.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using nfse::testing::FakeServidorMunicipal;
using nfse::testing::Transporte;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Holds markup characters, quotes and the name of an envelope placeholder. It therefore breaks XML
// or JSON if it goes in unescaped, and it is altered if placeholders are filled in again after the
// credentials have been inserted.
const char* const kSenha = "p&ss<w>rd %DadosMsg% \"x\"";
// Has no character that XML or JSON would escape, so one plain search finds it in a saved copy.
// The longer keys some tests set begin with this text, which keeps that search valid for them.
const char* const kChave = "CHAVE-DE-ACESSO-9";

// Runs a tool and returns an empty text when it ends normally with exit code 0, else what it
// printed. Tests compare the result with QString(), so a failed check shows the tool's own words.
// The optional saida receives the output in both cases, but is left untouched when the tool does
// not finish.
QString executar(const QString& programa, const QStringList& argumentos, QString* saida = nullptr)
{
    QProcess p;
    // Error output is merged in, since tools such as xmlsec1 and openssl may report their reasons
    // there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // Also false when the program cannot be started, so a tool that is not installed ends here
    // with this text after up to a minute at most.
    if (!p.waitForFinished(60000))
        return programa + QStringLiteral(" não terminou");
    const QString texto = QString::fromLocal8Bit(p.readAll());
    if (saida)
        *saida = texto;
    // The exit status is looked at first because the exit code of a crashed process means nothing.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : texto;
}

// Writes the text as UTF-8 without a mark or line-end changes. Signed documents pass through here
// before xmlsec1 reads them, and a changed byte would break their digest. The folder is created
// first because QFile does not create it.
void grava(const QString& arquivo, const QString& texto)
{
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// A provider file of the ABRASF family whose every address is the server's "cancelar" service.
QString arquivoProvedor(const QString& versao, const QString& ns, const QString& url)
{
    // The three-argument arg fills %1, %2 and %3 in one pass, and %3 stands twice so that both
    // environments reach the same address. The component's own placeholders, such as %DadosMsg%,
    // are left for it to fill, as a letter and not a digit follows the percent sign.
    return QStringLiteral(
               "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
               "[NameSpace]\nProducao=http://nfse.abrasf.org.br\nHomologacao=http://nfse.abrasf.org.br\n\n"
               "[Assinar]\nCancelar=1\nURI=1\n\n"
               "[XML]\nLayout=ABRASF\nVersaoXML=%1\nNameSpace=%2\nVersaoDados=2.02\n\n"
               "[Schemas]\nValidar=0\nServicoCancelar=servico_cancelar_nfse_envio.xsd\n\n"
               "[SoapAction]\nCancelar=http://nfse.abrasf.org.br/CancelarNfse\n\n"
               "[URL_H]\nRecepcaoLoteRPS=%3\n\n[URL_P]\nRecepcaoLoteRPS=%3\n\n"
               "[CabecalhoMsg]\nTexto1=<cabecalho versao=\"%VersaoDados%\" xmlns=\"%NameSpaceXML%\"><versaoDados>%VersaoDados%</versaoDados></cabecalho>\n\n"
               "[DadosSenha]\nTexto1=<usuario>%Usuario%</usuario><senha>%Senha%</senha>\n\n"
               "[Cancelar]\nInfElemento=InfPedidoCancelamento\nDadosStr=1\n"
               "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
               "<CancelarNfse xmlns=\"%NameSpace%\"><credenciais>%SenhaMsg%</credenciais>\n"
               "Texto2=<nfseCabecMsg>%CabMsg%</nfseCabecMsg><nfseDadosMsg>%DadosMsg%</nfseDadosMsg></CancelarNfse>"
               "</s:Body></s:Envelope>\n")
        .arg(versao, ns, url);
}

// First-generation note, wrapped in a query's answer. The print test reads back its number,
// verification code, taker and CPF. The description ends in a marker word, so its presence in the
// PDF shows that the text was not cut. The amounts agree: 5% of 1000.00 is 50.00.
const char* const kArmazenadaV1 = R"(<ConsultarNfseRpsResposta xmlns="http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd">
<CompNfse><Nfse><InfNfse Id="nfse77"><Numero>77</Numero><CodigoVerificacao>AB12-CD</CodigoVerificacao>
<DataEmissao>2024-03-06T09:15:00</DataEmissao>
<IdentificacaoRps><Numero>12</Numero><Serie>S1</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissaoRps>2024-03-05</DataEmissaoRps>
<Servico><Valores><ValorServicos>1000.00</ValorServicos><ValorIss>50.00</ValorIss><Aliquota>5</Aliquota><IssRetido>2</IssRetido></Valores>
<ItemListaServico>14.01</ItemListaServico><Discriminacao>Revisao completa do motor FIM-DA-DESCRICAO</Discriminacao>
<CodigoMunicipio>3550308</CodigoMunicipio></Servico>
<PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>
<RazaoSocial>Oficina Modelo Ltda</RazaoSocial><Endereco><Endereco>Rua do Prestador</Endereco><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></Endereco></PrestadorServico>
<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>Maria D'Avila</RazaoSocial>
<Endereco><Endereco>Rua B</Endereco><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf></Endereco></TomadorServico>
</InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>)";

// Second-generation note of RPS 31, series A, with a cancellation block at its end, so reading it
// gives a cancelled note. Tests also use it as the town's answer and swap the exact texts
// "<Numero>2024</Numero>" and "<Numero>31</Numero>", so a change of spacing in those elements
// would make the swaps do nothing.
const char* const kArmazenadaV2 = R"(<CompNfse xmlns="http://www.abrasf.org.br/nfse.xsd"><Nfse versao="2.02"><InfNfse Id="n2024">
<Numero>2024</Numero><CodigoVerificacao>XYZ9</CodigoVerificacao><DataEmissao>2024-04-10T11:00:00</DataEmissao>
<ValoresNfse><BaseCalculo>500.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>10.00</ValorIss><ValorLiquidoNfse>500.00</ValorLiquidoNfse></ValoresNfse>
<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>
<RazaoSocial>Oficina Modelo Ltda</RazaoSocial><Endereco><Endereco>Rua do Prestador</Endereco><CodigoMunicipio>3136702</CodigoMunicipio><Uf>MG</Uf></Endereco></PrestadorServico>
<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id="rps31">
<Rps><IdentificacaoRps><Numero>31</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-04-09</DataEmissao><Status>1</Status></Rps>
<Competencia>2024-04-01</Competencia>
<Servico><Valores><ValorServicos>500.00</ValorServicos><ValorIss>10.00</ValorIss><Aliquota>2.00</Aliquota></Valores><IssRetido>2</IssRetido>
<ItemListaServico>14.01</ItemListaServico><Discriminacao>Troca de oleo</Discriminacao><CodigoMunicipio>3136702</CodigoMunicipio></Servico>
<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal></Prestador>
<Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>98765432000198</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente Segunda Geracao SA</RazaoSocial></Tomador>
</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>
<NfseCancelamento><Confirmacao><DataHora>2024-04-12T08:00:00</DataHora></Confirmacao></NfseCancelamento></CompNfse>)";

// One row ties together what must agree for a town: the section in Cidades.ini, the provider file,
// the namespace, and the stored note with the number it is filed under.
struct Municipio {
    const char* nome;
    // Section name in Cidades.ini and the value given to setCodigoMunicipio. It equals the
    // CodigoMunicipio inside the row's stored note.
    int codigo;
    // Written as Provedor in the town's section and used as the name of the provider's file, so
    // the two always match.
    const char* provedor;
    const char* versao;
    const char* ns;
    // Number of the stored note and the start of its file name: "77" is kept as nfse/77-nfse.xml.
    const char* numero;
    const char* armazenada;
};

// Tests pick rows by position, 0 for the first generation and 1 for the second, so the order must
// stay.
const Municipio kMunicipios[] = {
    {"ABRASF v1", 3550308, "Lexsom", "1.00", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd", "77", kArmazenadaV1},
    {"ABRASF v2", 3136702, "fintelISS", "2.00", "http://www.abrasf.org.br/nfse.xsd", "2024", kArmazenadaV2},
};

// Gives each test a fresh folder, server and component, with one provider file and one stored note
// for each row of kMunicipios. The folder and the server are declared before the component and so
// outlive it. Tests for other providers add their own files and town sections on top of these.
class ComponenteLegado : public ::testing::Test {
public:
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    TZUDaNFSe nfse;
    // Lines the component logs, gathered by the hook set in SetUp. A test that installs its own
    // OnGerarLog stops filling this list.
    QStringList log;

    void SetUp() override
    {
        QString cidades;
        for (const Municipio& m : kMunicipios) {
            // The first arg takes the number into %1, then the two-text arg fills %2 and %3
            // together. For row 0 this gives a section [3550308] naming its provider and the town.
            cidades += QStringLiteral("[%1]\nProvedor=%2\nNome=%3\nUF=SP\n\n").arg(m.codigo).arg(QLatin1String(m.provedor),
                                                                                          QLatin1String(m.nome));
            // Both providers share the "cancelar" address. The server's list of requests for that
            // service therefore holds whatever the component sent, of any kind, unless a test sets
            // up another address.
            grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(m.provedor))),
                  arquivoProvedor(QLatin1String(m.versao), QLatin1String(m.ns), servidor.url(QStringLiteral("cancelar"))));
            // Stored under the name the component builds from a number alone, which is how
            // printing and cancellation find the note later.
            grava(pasta.filePath(QStringLiteral("nfse/%1-nfse.xml").arg(QLatin1String(m.numero))), QString::fromUtf8(m.armazenada));
        }
        grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")), cidades);

        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        // Both save switches are on, since semSegredos demands that there be saved files to look
        // through.
        c.WebServices().Salvar = true;
        c.Geral().Salvar = true;
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvos")));
        nfse.SSL().ArquivoCA = fiscal::testing::pki().caFile;
        TGeralConfNFSe& g = c.Geral();
        g.PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        g.PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
        // Punctuated on purpose. The cancellation's Id is expected with the bare digits, so the
        // component has to strip the dots, slash and dash.
        g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        g.Emitente.WebUser = QStringLiteral("oficina");
        g.Emitente.WebSenha = QString::fromUtf8(kSenha);
        g.Emitente.WebChaveAcesso = QString::fromUtf8(kChave);
        nfse.PastaNFSe = pasta.filePath(QStringLiteral("nfse"));
        nfse.OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
        nfse.Aguardar = [](std::chrono::milliseconds) {}; // no test waits on the wall clock
    }

    // Choosing the town chooses its provider and that provider's settings. Tests therefore change
    // ConfigEnvelope, ConfigSchemas and the like after this call, and set them again after a
    // change of town.
    void municipio(const Municipio& m) { nfse.Configuracoes().Geral().setCodigoMunicipio(m.codigo); }

    // Every file saved holds no credential in clear.
    void semSegredos(const char* caso)
    {
        QDirIterator it(pasta.filePath(QStringLiteral("salvos")), QDir::Files, QDirIterator::Subdirectories);
        int arquivos = 0;
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QString t = QString::fromUtf8(f.readAll());
            ++arquivos;
            // The password is looked for whole, by its XML-escaped beginning and by its plain
            // beginning, and then the access key. The two beginnings stop before the blank, so
            // they match however the quotes and the placeholder that follow were written.
            for (const QString& s : {QString::fromUtf8(kSenha), QStringLiteral("p&amp;ss&lt;w&gt;rd"), QStringLiteral("p&ss<w>rd"),
                                     QString::fromUtf8(kChave)})
                EXPECT_FALSE(t.contains(s)) << caso << ": " << f.fileName().toStdString();
        }
        // Without this the check would pass on an empty folder.
        EXPECT_GT(arquivos, 0) << caso;
        for (const QString& l : log)
            EXPECT_FALSE(l.contains(QLatin1String("p&ss"))) << caso << ": " << l.toStdString();
    }
};

// Success answer with the note's number at %1 and a date. It carries the second generation's
// namespace, yet the first generation's town gets it too, so reading it must not depend on the
// provider's own namespace.
const QString kSucesso = QStringLiteral(
    "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento><NfseCancelamento>"
    "<Confirmacao><Pedido><InfPedidoCancelamento Id=\"x\"><IdentificacaoNfse><Numero>%1</Numero></IdentificacaoNfse>"
    "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2024-05-02T10:11:12</DataHora>"
    "</Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");

// The signed document inside the envelope's data element, and what xmlsec1 says of its signature.
QString dadosDoEnvelope(const QString& corpoSoap)
{
    // The envelope holds the data as escaped text and not as child elements. The search finds the
    // element and text() undoes the escaping, which gives back the inner document exactly as it
    // was signed.
    const XmlDocument doc = XmlDocument::parse(corpoSoap);
    // A std::function because the lambda calls itself. It goes depth first and stops at the first
    // element of that local name, whatever its prefix; a null node means that a branch has none.
    std::function<XmlNode(const XmlNode&)> procura = [&](const XmlNode& n) -> XmlNode {
        if (n.localName() == QLatin1String("nfseDadosMsg"))
            return n;
        for (const XmlNode& f : n.childElements())
            if (XmlNode a = procura(f); !a.isNull())
                return a;
        return {};
    };
    return procura(doc.root()).text();
}

// For each generation one stored note is cancelled from end to end: the answer is queued, the call
// made, and then the request the server received is opened, its signature verified and the saved
// copies searched for credentials.
TEST_F(ComponenteLegado, SignedCancellationOfEachFamilyAndNothingSecretSaved)
{
    for (const Municipio& m : kMunicipios) {
        municipio(m);
        // The answer is queued before the call, and each call to responder gives one answer to one
        // request.
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QLatin1String(m.numero)));
        const TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QLatin1String(m.numero), QStringLiteral("Emitida em duplicidade"));
        EXPECT_TRUE(r.Ok) << m.nome << ": " << r.Mensagem.toStdString();
        EXPECT_GT(r.DataHora, 0) << m.nome;
        const auto pedidos = servidor.pedidos(QStringLiteral("cancelar"));
        // An ASSERT, because last() on an empty list is not allowed.
        ASSERT_FALSE(pedidos.isEmpty()) << m.nome;
        const nfse::testing::PedidoMunicipal& p = pedidos.last();
        // The quotes belong to the expected header value: the provider file gives the address bare
        // and the component adds them.
        EXPECT_EQ(p.soapAction, QByteArray("\"http://nfse.abrasf.org.br/CancelarNfse\"")) << m.nome;
        EXPECT_TRUE(p.contentType.startsWith("text/xml")) << m.nome << ": " << p.contentType.toStdString();
        const QString dados = dadosDoEnvelope(QString::fromUtf8(p.corpo));
        // The request's root carries the namespace of the provider file, so the two rows expect
        // different beginnings from the same code.
        EXPECT_TRUE(dados.startsWith(QLatin1String("<CancelarNfseEnvio xmlns=\"") + QLatin1String(m.ns) + QLatin1String("\">")))
            << m.nome << ": " << dados.toStdString();
        EXPECT_TRUE(dados.contains(QStringLiteral("<Numero>%1</Numero>").arg(QLatin1String(m.numero)))) << m.nome;
        EXPECT_TRUE(dados.contains(QLatin1String("<CodigoCancelamento>1</CodigoCancelamento>"))) << m.nome;
        // The Id is "Canc_" followed by the issuer's CNPJ in digits and the municipal
        // registration. The text has no closing quote, so whatever comes after these two is left
        // open.
        EXPECT_TRUE(dados.contains(QLatin1String("Id=\"Canc_11222333000181998877"))) << m.nome;
        const QString arquivo = pasta.filePath(QStringLiteral("assinado.xml"));
        grava(arquivo, dados);
        // There is no DTD to say which attribute is an ID, so --id-attr names it for
        // InfPedidoCancelamento. Without it xmlsec1 could not resolve the reference to the signed
        // element. The certificate is checked against the CA file of the test PKI.
        EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                        fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                        QStringLiteral("InfPedidoCancelamento"), arquivo}),
                  QString())
            << m.nome;
        // Four copies for each cancellation, named after the note: request and answer, each both
        // bare and in its envelope. The masking has to hold in the enveloped ones too, where the
        // credentials travel.
        for (const char* sufixo : {"-ped-can.xml", "-ped-can-soap.xml", "-can.xml", "-can-soap.xml"})
            EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvos/") + QLatin1String(m.numero) + QLatin1String(sufixo))))
                << m.nome << sufixo;
        semSegredos(m.nome);
    }
}

// Sends a password made of markup and a placeholder, then reads it back by parsing the request.
// What the town would read must equal what was typed, and the rest of the envelope must stay
// unharmed.
TEST_F(ComponenteLegado, PasswordWithMarkupAndPlaceholderGivesAWellFormedRequest)
{
    municipio(kMunicipios[1]);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QStringLiteral("2024")));
    // The reason holds markup as well, so it has to be escaped inside the data, which is then
    // escaped once more inside the envelope.
    ASSERT_TRUE(nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Motivo & <teste>")).Ok);
    const QByteArray corpo = servidor.pedidos(QStringLiteral("cancelar")).last().corpo;
    const XmlDocument doc = XmlDocument::parse(corpo); // well-formed, or this throws
    // Finds an element by local name, depth first, and returns its text. A null QString means not
    // found and lets the search go on to the next child.
    std::function<QString(const XmlNode&, const char*)> texto = [&](const XmlNode& n, const char* nome) -> QString {
        if (n.localName() == QLatin1String(nome))
            return n.text();
        for (const XmlNode& f : n.childElements())
            if (QString t = texto(f, nome); !t.isNull())
                return t;
        return QString();
    };
    EXPECT_EQ(texto(doc.root(), "senha"), QString::fromUtf8(kSenha)) << "the password is one value, as typed";
    EXPECT_EQ(texto(doc.root(), "usuario"), QStringLiteral("oficina"));
    // The name appears once in the opening and once in the closing tag of the data, hence 2. Had
    // the placeholder in the password been filled in, a second copy of the data would make it 4.
    EXPECT_EQ(QString::fromUtf8(corpo).count(QLatin1String("CancelarNfseEnvio")), 2)
        << "the data went in once: the placeholder inside the password was not replaced";
    semSegredos("password");
    QFile salvo(pasta.filePath(QStringLiteral("salvos/2024-ped-can-soap.xml")));
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // semSegredos shows that the password is absent; this shows that its element was kept with a
    // mask in it and not dropped.
    EXPECT_TRUE(salvo.readAll().contains("<senha>********</senha>"));
}

// Four answers and then a SOAP fault, each judged through the result and, for the four, through
// the service's own Cancelada(). A date alone is no proof of cancellation when errors come with
// it, and success may come without a date.
TEST_F(ComponenteLegado, AnswerJudgedByItsDateAndItsMessagesTogether)
{
    municipio(kMunicipios[1]);
    const struct {
        const char* nome;
        QString resposta;
        int status;
        // Expected both in the result's Ok and in Cancelada(), which must not disagree.
        bool cancelada;
        // A part of the message, looked for with contains, so the component may add words around
        // it.
        const char* mensagem;
    } casos[] = {
        {"a date and errors",
         QStringLiteral("<CancelarNfseResposta><DataHora>2024-05-02T10:11:12</DataHora><ListaMensagemRetorno><MensagemRetorno>"
                        "<Codigo>E79</Codigo><Mensagem>NFS-e ja substituida</Mensagem><Correcao>Nada</Correcao>"
                        "</MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>"),
         200, false, "E79 - NFS-e ja substituida"},
        {"no date but success", QStringLiteral("<CancelarNfseResposta><Sucesso>true</Sucesso></CancelarNfseResposta>"), 200,
         true, "NFS-e cancelada."},
        {"neither", QStringLiteral("<CancelarNfseResposta/>"), 200, false, "não confirmou o cancelamento"},
        {"an HTML page", QStringLiteral("<html><body>Servico indisponivel</body></html>"), 200, false,
         "não confirmou o cancelamento"},
    };
    for (const auto& c : casos) {
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, c.resposta, c.status);
        const TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Erro de digitação"));
        EXPECT_EQ(r.Ok, c.cancelada) << c.nome;
        // For the first row the town's code and text must be joined, "E79 - NFS-e ja substituida",
        // so the user sees the reason and not a general refusal.
        EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << r.Mensagem.toStdString();
        EXPECT_EQ(nfse.WebServices().CancNFSe.Cancelada(), c.cancelada) << c.nome;
    }
    // A fault is an answer without any cancellation element. It must come back as a failed result
    // with a text, not as an exception out of the call.
    servidor.responderFalha(QStringLiteral("cancelar"), Transporte::Soap11, QStringLiteral("soap:Server"),
                            QStringLiteral("Banco fora do ar"));
    const TResultadoNFSe falha = nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("x"));
    EXPECT_FALSE(falha.Ok);
    EXPECT_FALSE(falha.Mensagem.isEmpty());
    // What goes wrong before anything is sent is a result too.
    EXPECT_FALSE(nfse.CancelarNFSeArmazenada(QStringLiteral("999"), QStringLiteral("x")).Ok);
    // The number becomes part of a file name, so one with path characters is refused by its form,
    // before any file is looked for. The message tells this apart from a number that merely has no
    // stored note.
    const TResultadoNFSe fora = nfse.CancelarNFSeArmazenada(QStringLiteral("../ArqINI/Cidades"), QStringLiteral("x"));
    EXPECT_FALSE(fora.Ok);
    EXPECT_TRUE(fora.Mensagem.startsWith(QString::fromUtf8("Número de NFS-e inválido"))) << fora.Mensagem.toStdString();
}

// The hook notes which thread logs the line that starts with "Inicio", and this is compared with
// the test's own thread.
TEST_F(ComponenteLegado, CancellationRunsOffTheCallersThread)
{
    municipio(kMunicipios[0]);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QStringLiteral("77")));
    std::thread::id servico;
    // Replaces the fixture's hook, so log stays empty here. The variable is written on the working
    // thread and read after get() has returned, which is why it needs no lock.
    nfse.OnGerarLog = [&](const QString& linha, bool&) {
        if (linha.startsWith(QLatin1String("Inicio")))
            servico = std::this_thread::get_id();
    };
    std::future<TResultadoNFSe> f = nfse.CancelarNFSeArmazenadaEmSegundoPlano(QStringLiteral("77"), QStringLiteral("Duplicada"));
    const TResultadoNFSe r = f.get();
    EXPECT_TRUE(r.Ok) << r.Mensagem.toStdString();
    // A default id stands for no thread, so this shows that the line was logged at all. Without it
    // the next check could pass for the wrong reason.
    EXPECT_NE(servico, std::thread::id());
    EXPECT_NE(servico, std::this_thread::get_id());
}

// Prints both stored notes to PDF and reads the files back as text, counts the previews, and then
// takes away first the report model and then the report component to see what each absence says.
TEST_F(ComponenteLegado, StoredNFSeOfEachGenerationPrints)
{
    TZUDaNFSeDANFSeFR danfse;
    // Links both ways: the report knows its component and the component returns the report from
    // DANFSE(). The report is local to the test and the component is not, which is why the link is
    // undone at the end.
    danfse.SetZUDaNFSe(&nfse);
    ASSERT_EQ(nfse.DANFSE(), &danfse);
    // The report model comes from the source tree, so KIV_SOURCE_DIR must be set in the
    // environment of the test run.
    danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE_legado.fr3");
    danfse.setPathPDF(pasta.filePath(QStringLiteral("pdf")));
    danfse.Prefeitura = QStringLiteral("Prefeitura Municipal");
    int previas = 0;
    // Takes the place of a preview on screen. It counts its calls and checks that the document
    // already has pages when it is handed over.
    danfse.Saida.previsualizar = [&](platform::report::ReportDocument& d, const QString&) {
        ++previas;
        EXPECT_GT(d.pageCount(), 0);
    };
    // Texts expected in each PDF. The number is printed as four digits, a dot and eleven digits,
    // so 77 becomes 0000.00000000077, and CPF and CNPJ get their punctuation. The second note is
    // printed as cancelled because its stored file has a cancellation block.
    const struct {
        const Municipio& m;
        std::vector<const char*> textos;
    } casos[] = {
        {kMunicipios[0], {"0000.00000000077", "AB12-CD", "Maria D'Avila", "FIM-DA-DESCRICAO", "123.456.789-09"}},
        {kMunicipios[1], {"0000.00000002024", "XYZ9", "Cliente Segunda Geracao SA", "98.765.432/0001-98", "NFSe CANCELADA"}},
    };
    for (const auto& c : casos) {
        municipio(c.m);
        const TResultadoNFSe r = nfse.ImprimirNFSeArmazenada(QLatin1String(c.m.numero));
        ASSERT_TRUE(r.Ok) << c.m.nome << ": " << r.Mensagem.toStdString();
        // The file name is built from the note's identifier. Items(0) must be the note just
        // printed, so the second round also shows that the first note no longer heads the list.
        EXPECT_TRUE(r.ArquivoPDF.endsWith(nfse.GetNumID(&nfse.NotasFiscais().Items(0).NFSe()) + QLatin1String("-nfse.pdf")))
            << r.ArquivoPDF.toStdString();
        QString texto;
        // The final "-" sends the text to standard output, where executar picks it up, and -layout
        // keeps the columns of the page together.
        ASSERT_EQ(executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r.ArquivoPDF, QStringLiteral("-")}, &texto),
                  QString());
        for (const char* t : c.textos)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << c.m.nome << ": " << t << "\n" << texto.toStdString();
    }
    // One preview for each of the two printed notes.
    EXPECT_EQ(previas, 2);

    // A missing model is reported in the result with the path in the message, and no exception
    // leaves the call.
    danfse.FastFile = pasta.filePath(QStringLiteral("nao-existe.FR3"));
    const TResultadoNFSe semModelo = nfse.ImprimirNFSeArmazenada(QStringLiteral("2024"));
    EXPECT_FALSE(semModelo.Ok);
    EXPECT_EQ(semModelo.Mensagem,
              QStringLiteral("Caminho do arquivo de impressão do DANFSe \"%1\" inválido.").arg(danfse.FastFile));
    // Unlinking from the report's side must also clear the component's pointer, or it would go on
    // pointing to a report that is destroyed when the test ends.
    danfse.SetZUDaNFSe(nullptr);
    EXPECT_EQ(nfse.DANFSE(), nullptr);
    EXPECT_EQ(nfse.ImprimirNFSeArmazenada(QStringLiteral("2024")).Mensagem, QStringLiteral("Componente DANFSE não associado."));
}

// IPM's form and Centi's JSON: each value where it belongs whatever it holds, and masked in the saved copies.
TEST_F(ComponenteLegado, FormAndJsonBodiesCarryTheValuesWholeAndSaveThemMasked)
{
    const QString url = servidor.url(QStringLiteral("outros"));
    // The file gives an envelope text although this provider takes a form. The test later checks
    // that nothing of it reaches the request.
    grava(pasta.filePath(QStringLiteral("ArqINI/IPM.ini")),
          QStringLiteral("[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n[Cancelar]\nTagGrupo=\n"
                         "Texto1=<s:Envelope><s:Body>%DadosMsg%</s:Body></s:Envelope>\n").arg(url));
    grava(pasta.filePath(QStringLiteral("ArqINI/Centi.ini")),
          QStringLiteral("[Geral]\nIdentificador=Id\n\n[XML]\nVersaoXML=2.00\nNameSpace=http://www.abrasf.org.br/nfse.xsd\n\n"
                         "[Schemas]\nServicoCancelar=servico_cancelar_nfse_envio.xsd\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                         "[Cancelar]\nTexto1=<json/>\n")
              .arg(url));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    // Appended, so the sections of the two towns from SetUp stay valid.
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[4205407]\nProvedor=IPM\nNome=Florianopolis\nUF=SC\n\n[5208707]\nProvedor=Centi\nNome=Goiania\nUF=GO\n");
    // Closed before the town is chosen, since text still in the buffer would be missing from the
    // file the component reads.
    cidades.close();
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // This user and password are set beside those of the issuer; the form and the JSON are both
    // expected to carry the same values.
    g.UserWeb = QStringLiteral("oficina");
    g.SenhaWeb = QString::fromUtf8(kSenha);

    g.setCodigoMunicipio(4205407);
    // Answered as bare XML without a SOAP envelope. Its code 00001 is the one read as success.
    servidor.responder(QStringLiteral("outros"), Transporte::Xml,
                       QStringLiteral("<retorno><mensagem><codigo>00001 - Nota cancelada</codigo></mensagem></retorno>"));
    EXPECT_TRUE(nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("Duplicada")));
    const nfse::testing::PedidoMunicipal ipm = servidor.pedidos(QStringLiteral("outros")).last();
    EXPECT_TRUE(ipm.contentType.startsWith("multipart/form-data; boundary=")) << ipm.contentType.toStdString();
    // the form is the whole body: none of the provider file's envelope text before its first part
    EXPECT_TRUE(ipm.corpo.startsWith("--")) << ipm.corpo.left(80).toStdString();
    EXPECT_FALSE(ipm.corpo.contains("Envelope")) << ipm.corpo.toStdString();
    // An ASSERT, because the parts are taken by index below: user, password and the order as a
    // file.
    ASSERT_EQ(ipm.partes.size(), 3);
    EXPECT_EQ(ipm.partes[0].nome(), "login");
    EXPECT_EQ(ipm.partes[0].conteudo, "oficina");
    EXPECT_EQ(ipm.partes[1].nome(), "senha");
    // A form part is not XML, so the password must stand here byte for byte, without any escaping.
    EXPECT_EQ(ipm.partes[1].conteudo, QByteArray(kSenha)) << "the password as typed, in its own part";
    EXPECT_EQ(ipm.partes[2].arquivo(), "55-ped-can.xml");
    EXPECT_TRUE(QString::fromUtf8(ipm.partes[2].conteudo).contains(QLatin1String("55")));

    g.setCodigoMunicipio(5208707);
    // This answer has neither a date nor a success element, and the status 3 alone must be read as
    // cancelled.
    servidor.responder(QStringLiteral("outros"), Transporte::Xml,
                       QStringLiteral("<CancelarNfseResposta><Status>3</Status></CancelarNfseResposta>"));
    const TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Duplicada"));
    EXPECT_TRUE(r.Ok) << r.Mensagem.toStdString();
    const nfse::testing::PedidoMunicipal centi = servidor.pedidos(QStringLiteral("outros")).last();
    EXPECT_TRUE(centi.contentType.startsWith("application/json"));
    // The JSON parser undoes the JSON escaping, so comparing with the typed password shows that
    // the quotes in it were escaped exactly once.
    const QJsonObject json = QJsonDocument::fromJson(centi.corpo).object();
    EXPECT_EQ(json.value(QStringLiteral("senha")).toString(), QString::fromUtf8(kSenha));
    // The whole XML request is one string value of the JSON. Its many quotes must come back
    // unchanged, as the next checks and the parse of it show.
    const QString xml = json.value(QStringLiteral("xml")).toString();
    EXPECT_TRUE(xml.contains(QLatin1String("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">")))
        << "the XML is left intact, its quotes too: " << xml.toStdString();
    EXPECT_NO_THROW((void)XmlDocument::parse(xml));
    semSegredos("IPM and Centi");
}

// The layouts of their own: each request well-formed with the markup-laden password escaped, nothing
// secret saved, and each layout's success answer read as a cancellation.
TEST_F(ComponenteLegado, OwnLayoutsCancelWithWellFormedRequests)
{
    const QString url = servidor.url(QStringLiteral("proprios"));
    // Each row is a provider with a request form of its own, the number of notes to load before
    // the call, a success answer in its own words and a piece of the request to look for.
    const struct {
        const char* provedor;
        // How many notes are loaded first. Some layouts take more than the number from the notes,
        // such as the access key, and the row with two notes that looks for number 56 shows that
        // the second one goes into the order too.
        int notas;
        const char* resposta;
        const char* contem;
    } casos[] = {
        {"IssDSF", 0, "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoCancelamentoNFSe>",
         "<Nota Id=\"nota:55\">"},
        {"Infisc", 1, "<resCancelaNFSe><sit>100</sit><dhRecbto>2024-05-02T10:00:00</dhRecbto></resCancelaNFSe>",
         "<chvAcessoNFS-e>CHAVE55</chvAcessoNFS-e><motivo>1</motivo>"},
        {"Governa", 2, "<RetornoLoteCancelamento><InfRetNotCan><FlgRet>V</FlgRet><DesOco>OK!</DesOco></InfRetNotCan>"
                       "</RetornoLoteCancelamento>",
         "<NumNot>56</NumNot>"},
        {"SigIss", 2, "<RetornoNota><Resultado>1</Resultado><DescricaoProcesso>ok</DescricaoProcesso></RetornoNota>",
         "<nota>55</nota><motivo>Motivo &amp; &lt;teste&gt;</motivo>"},
        {"Equiplano", 0, "<esCancelarNfseResposta><sucesso>true</sucesso></esCancelarNfseResposta>", "<nrNfse>55</nrNfse>"},
        {"EL", 0, "<cancelarNfseResposta><situacao>C</situacao></cancelarNfseResposta>", "<numeroNfse>55</numeroNfse>"},
        {"EgoverneISS", 0, "<CancelarResponse><Erro>false</Erro></CancelarResponse>", "<rgm:NumeroNota>55</rgm:NumeroNota>"},
        {"CONAM", 0, "<Sdt_retornocancelanfe><Retorno>true</Retorno></Sdt_retornocancelanfe>", "<NumeroNota>55</NumeroNota>"},
        {"SMARAPD", 0, "<retorno>Nota cancelada com sucesso</retorno>", "<numeronf>55</numeronf>"},
    };
    QString cidades;
    // Made-up town codes counted up from here, one for each row. The loop further down starts
    // again at the same value, so the order of the rows ties each code to its provider.
    int codigo = 4100001;
    for (const auto& c : casos) {
        cidades += QStringLiteral("[%1]\nProvedor=%2\nNome=Teste\nUF=PR\n\n").arg(codigo++).arg(QLatin1String(c.provedor));
        // The envelope declares the prefix rgm because one of the orders uses it. Without the
        // declaration that request would not parse, and the parse check below would fail for a
        // reason that lies in this file.
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(c.provedor))),
              QStringLiteral("[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                             "[Cancelar]\nTexto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                             "<Cancelar xmlns:rgm=\"urn:rgm\">%DadosMsg%</Cancelar></s:Body></s:Envelope>\n")
                  .arg(url));
    }
    QFile f(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(cidades.toUtf8());
    f.close();
    // Longer than the fixture's key but beginning with it, so semSegredos, which searches for
    // kChave, still finds any clear copy.
    nfse.Configuracoes().Geral().Emitente.WebChaveAcesso = QStringLiteral("CHAVE-DE-ACESSO-9-0123456789ABC");
    codigo = 4100001;
    for (const auto& c : casos) {
        nfse.Configuracoes().Geral().setCodigoMunicipio(codigo++);
        // Drops the notes of the previous row, so that each row has exactly the number it asks
        // for.
        nfse.NotasFiscais().Clear();
        // With c.notas at 2 the notes are 55 and 56, with keys CHAVE55 and CHAVE56. The order is
        // asked for by number 55, so the first note is the one it names.
        for (int i = 0; i < c.notas; ++i) {
            TNFSe& n = nfse.NotasFiscais().Add().NFSe();
            n.Numero = QString::number(55 + i);
            n.CodigoVerificacao = QStringLiteral("CV") + n.Numero;
            n.ChaveNFSe = QStringLiteral("CHAVE") + n.Numero;
            n.Prestador.Cnpj = QStringLiteral("11222333000181");
        }
        servidor.responder(QStringLiteral("proprios"), Transporte::Soap11, QString::fromUtf8(c.resposta));
        // The reason has markup in it. The parse below shows that each layout escapes it, and one
        // row looks for the escaped form itself.
        const bool ok = nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("Motivo & <teste>"));
        EXPECT_TRUE(ok) << c.provedor << ": " << nfse.WebServices().CancNFSe.Msg().toStdString();
        const QByteArray corpo = servidor.pedidos(QStringLiteral("proprios")).last().corpo;
        EXPECT_NO_THROW((void)XmlDocument::parse(corpo)) << c.provedor;
        EXPECT_TRUE(QString::fromUtf8(corpo).contains(QString::fromUtf8(c.contem))) << c.provedor << ": " << corpo.toStdString();
        semSegredos(c.provedor);
    }
}

// The program's fourth road: the first note's RPS saved under its identifier in the RPS folder, signed
// where the provider signs; and the component's link and integrity texts.
TEST_F(ComponenteLegado, RpsSavedAndSignedLinkAndIntegrity)
{
    // Covers in one note the RPS file and its name, its signature, and then the link and integrity
    // texts that need no note.
    municipio(kMunicipios[1]);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Arquivos().PathRPS = pasta.filePath(QStringLiteral("rps"));
    TNFSe& n = nfse.NotasFiscais().Add().NFSe();
    n.IdentificacaoRps.Numero = QStringLiteral("31");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.DataEmissao = 45300;
    n.Competencia = QStringLiteral("2024-01-08");
    n.Prestador.Cnpj = QStringLiteral("11222333000181");
    n.Prestador.InscricaoMunicipal = QStringLiteral("998877");
    n.Servico.ItemListaServico = QStringLiteral("14.01");
    // The markup tests the escaping and the accented letter the encoding of the saved file.
    n.Servico.Discriminacao = QStringLiteral("Troca & <revisão>");
    n.Servico.CodigoMunicipio = QStringLiteral("3136702");
    n.Servico.Valores.ValorServicos = Moeda(500);
    n.Tomador.RazaoSocial = QStringLiteral("Cliente SA");
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000198");
    NotaFiscal& nota = nfse.NotasFiscais().Items(0);
    ASSERT_TRUE(nota.GravarXML());
    EXPECT_TRUE(nota.NomeArqRps.startsWith(c.Arquivos().PathRPS)) << nota.NomeArqRps.toStdString();
    // The identifier is the RPS number followed by its series: 31 and A give 31A.
    EXPECT_TRUE(nota.NomeArqRps.endsWith(QLatin1String("/31A-rps.xml"))) << nota.NomeArqRps.toStdString();
    QFile salvo(nota.NomeArqRps);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    const QByteArray rps = salvo.readAll();
    EXPECT_NO_THROW((void)XmlDocument::parse(rps));
    // The text stops just before the accented letter, so this check is about escaping and not
    // about the bytes of that letter.
    EXPECT_TRUE(rps.contains("Troca &amp; &lt;revis")) << rps.toStdString();

    // GravarXML came first and wrote the unsigned document. The signed text is kept in XMLAssinado
    // and is what the tool gets.
    nota.Assinar(true);
    const QString arquivo = pasta.filePath(QStringLiteral("rps-assinado.xml"));
    grava(arquivo, nota.XMLAssinado);
    // In the second generation the Id sits on InfDeclaracaoPrestacaoServico, so that is the
    // element named to xmlsec1.
    EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                    fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                    QStringLiteral("InfDeclaracaoPrestacaoServico"), arquivo}),
              QString());

    // The number's place stands twice and both must be filled. The code's value itself contains
    // the name of that place: it is encoded, & to %26, = to %3D and % to %25, and must not be
    // filled in afterwards. The address and the town's name have no value and leave nothing
    // behind.
    c.Geral().ConfigGeral.HomLinkNFSe = QStringLiteral("%LinkURL%/nfse?n=%NumeroNFSe%&c=%CodVerif%&m=%NomeMunicipio%&n2=%NumeroNFSe%");
    EXPECT_EQ(nfse.LinkNFSe(QStringLiteral("2024"), QStringLiteral("a&b=%NumeroNFSe%")),
              QStringLiteral("/nfse?n=2024&c=a%26b%3D%25NumeroNFSe%25&m=&n2=2024"))
        << "every place of a value, each value once and encoded";
    // A pinned value of 128 hex digits. The input has blanks, quotes and accented letters, so a
    // change in which characters count or in how they are encoded changes the result.
    EXPECT_EQ(nfse.GerarIntegridade(QStringLiteral("<a b=\"1\">Ação é 1</a>")),
              QStringLiteral("714f891a6a29817a7f916343a82b27194009ce297dae14db81d43b61a80c1041c8580e9a231cff9237566f1ccbe3f83e33406897f026ffbe0a44d7edde7a4644"));
    // With both elements in the text, the note wins over the cancellation, although either alone
    // would be recognised.
    EXPECT_EQ(TZUDaNFSe::IdentificaSchema(QStringLiteral("<infNFSe/><infCanc/>")), TSchemaNFSe::schNFSe);
    EXPECT_EQ(TZUDaNFSe::IdentificaSchema(QStringLiteral("<infCanc/>")), TSchemaNFSe::schCancNFSe);
}

// São Paulo's cancellation carries its own signature of the registration and the number, checked here
// with openssl against the certificate's key.
TEST_F(ComponenteLegado, SaoPauloCancellationSignature)
{
    // The request carries a second signature as the text of an element, made over a short
    // fixed-width string and not over XML, so xmlsec1 cannot check it. The test rebuilds that
    // string and has openssl verify it.
    const QString url = servidor.url(QStringLiteral("sp"));
    grava(pasta.filePath(QStringLiteral("ArqINI/SP.ini")),
          QStringLiteral("[Geral]\nVersaoSoap=1.1\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                         "[Cancelar]\nTexto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                         "<CancelamentoNFe>%DadosMsg%</CancelamentoNFe></s:Body></s:Envelope>\n")
              .arg(url));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    // A code of its own, one above the real town's, because the first row of kMunicipios already
    // has a section under that one.
    cidades.write("[3550309]\nProvedor=SP\nNome=Sao Paulo\nUF=SP\n");
    cidades.close();
    nfse.Configuracoes().Geral().setCodigoMunicipio(3550309);
    servidor.responder(QStringLiteral("sp"), Transporte::Soap11,
                       QStringLiteral("<RetornoCancelamentoNFe><Cabecalho><Sucesso>true</Sucesso></Cabecalho></RetornoCancelamentoNFe>"));
    EXPECT_TRUE(nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("55"), QStringLiteral("Duplicada")))
        << nfse.WebServices().CancNFSe.Msg().toStdString();
    const XmlDocument doc = XmlDocument::parse(servidor.pedidos(QStringLiteral("sp")).last().corpo);
    // Same depth-first search as in the password test: a null text means not found.
    std::function<QString(const XmlNode&)> assinatura = [&](const XmlNode& n) -> QString {
        if (n.localName() == QLatin1String("AssinaturaCancelamento"))
            return n.text();
        for (const XmlNode& f : n.childElements())
            if (QString t = assinatura(f); !t.isNull())
                return t;
        return QString();
    };
    // The signature travels as base64 text and openssl wants the raw bytes.
    const QByteArray valor = QByteArray::fromBase64(assinatura(doc.root()).toLatin1());
    ASSERT_FALSE(valor.isEmpty());
    // The signed text is the registration filled with zeros to 8 digits and the note's number to
    // 12: 998877 gives 00998877 and 55 gives 000000000055, twenty characters together. A different
    // width would make the signature fail.
    grava(pasta.filePath(QStringLiteral("texto")), QStringLiteral("00998877000000000055"));
    QFile sig(pasta.filePath(QStringLiteral("sig")));
    // Written directly and not with grava, which takes text and would turn the raw bytes into
    // UTF-8.
    ASSERT_TRUE(sig.open(QIODevice::WriteOnly));
    sig.write(valor);
    sig.close();
    QFile chave(pasta.filePath(QStringLiteral("chave.pem")));
    ASSERT_TRUE(chave.open(QIODevice::WriteOnly));
    chave.write(fiscal::testing::pki().a1.keyPem());
    chave.close();
    // -prverify takes the private key and checks with its public half, so no public key file is
    // needed. A wrong signature gives a non-zero exit code and executar returns the output.
    EXPECT_EQ(executar(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-prverify"),
                                                    chave.fileName(), QStringLiteral("-signature"), sig.fileName(),
                                                    pasta.filePath(QStringLiteral("texto"))}),
              QString());
}

// Adds one note whose number runs through its fields: 32 gives RPS 32, a description with "32" and
// markup, and a value of 3200. Tests tell the notes apart by this. The series is A, as in
// kArmazenadaV2, so an issued note for RPS 31 finds the note added with 31.
void notaDoLote(TZUDaNFSe& nfse, int numero)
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

// A batch of the loaded notes, signed, sent and its receipt read: a protocol is a receipt, a protocol with
// a refusal is none; a receipt with fewer keys than notes leaves the others as they were.
TEST_F(ComponenteLegado, BatchSentSignedAndItsReceipt)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // Only the batch as a whole is to be signed here, not each RPS; the test of the generated
    // batch switches on both.
    g.ConfigAssinar.Lote = true;
    // The provider file has an envelope for cancellation alone. Its copy serves the batch too,
    // after which the group and element names are changed; until then they are those of a
    // cancellation.
    g.ConfigEnvelope.Recepcionar = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.Recepcionar.TagGrupo = QStringLiteral("EnviarLoteRpsEnvio");
    g.ConfigEnvelope.Recepcionar.TagElemento = QStringLiteral("LoteRps");
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("servico_enviar_lote_rps_envio.xsd");
    g.ConfigSoapAction.Recepcionar = QStringLiteral("http://nfse.abrasf.org.br/RecepcionarLoteRps");
    notaDoLote(nfse, 31);
    notaDoLote(nfse, 32);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>12</NumeroLote><DataRecebimento>2024-05-02T10:00:00"
                                      "</DataRecebimento><Protocolo>P123</Protocolo></EnviarLoteRpsResposta>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("12"))) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
    // The receipt names one protocol for the batch, and the second note is looked at to show that
    // it does not stop at the first.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Protocolo, "P123");
    const nfse::testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("cancelar")).last();
    EXPECT_EQ(p.soapAction, QByteArray("\"http://nfse.abrasf.org.br/RecepcionarLoteRps\""));
    const QString dados = dadosDoEnvelope(QString::fromUtf8(p.corpo));
    // One declaration for each loaded note.
    EXPECT_EQ(dados.count(QLatin1String("<InfDeclaracaoPrestacaoServico>")), 2) << dados.toStdString();
    EXPECT_TRUE(dados.contains(QLatin1String("Servico 32 &amp; &lt;peca&gt;")));
    const QString arquivo = pasta.filePath(QStringLiteral("lote.xml"));
    grava(arquivo, dados);
    // The signature covers LoteRps, so that is the element whose Id is named here.
    EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                    fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                    QStringLiteral("LoteRps"), arquivo}),
              QString());
    // The saved batch is named after its number, 12, and not after a note.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvos/12-env-lot.xml"))));
    semSegredos("batch");

    // A protocol alone would be a receipt; with an error beside it the call must return false and
    // the message must reach Msg().
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta><Protocolo>P124</Protocolo><ListaMensagemRetorno><MensagemRetorno>"
                                      "<Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem></MensagemRetorno>"
                                      "</ListaMensagemRetorno></EnviarLoteRpsResposta>"));
    EXPECT_FALSE(nfse.Enviar(QStringLiteral("13")));
    EXPECT_TRUE(nfse.WebServices().EnviarLoteRPS.Msg().contains(QLatin1String("RPS ja informado")));

    // The two notes from above are still loaded, so 50 more make 52, two over the limit of 50.
    for (int i = 0; i < 50; ++i)
        notaDoLote(nfse, 100 + i);
    const int antes = int(servidor.pedidos(QStringLiteral("cancelar")).size());
    // mensagem runs the call and returns the text of the error it throws. The text names both the
    // limit and the count found, and it is thrown before anything is sent.
    EXPECT_EQ(fiscal::testing::mensagem([&] { nfse.Enviar(QStringLiteral("14")); }),
              QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 52"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes) << "nothing sent";
}

// Builds the same batch as a send would, but leaves it in a file. The server must see no request
// at all, and both levels of signature must be in the saved document.
TEST_F(ComponenteLegado, BatchGeneratedSignedAndSavedNotSent)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigAssinar.Lote = true;
    g.ConfigAssinar.RPS = true;
    g.ConfigEnvelope.Recepcionar = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.Recepcionar.TagGrupo = QStringLiteral("EnviarLoteRpsEnvio");
    g.ConfigEnvelope.Recepcionar.TagElemento = QStringLiteral("LoteRps");
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("servico_enviar_lote_rps_envio.xsd");
    notaDoLote(nfse, 41);
    notaDoLote(nfse, 42);
    // The second argument is the greatest number of RPS and two are loaded, so this is just within
    // it. The third asks for the synchronous form, which changes the root element although
    // TagGrupo names the other one.
    EXPECT_TRUE(nfse.GerarLote(QStringLiteral("21"), 2, true));
    // Called without a service name, so requests to any of the server's services would count.
    EXPECT_TRUE(servidor.pedidos().isEmpty()) << "nothing sent";
    QFile f(pasta.filePath(QStringLiteral("salvos/21-lot-rps.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lote = f.readAll();
    EXPECT_TRUE(lote.contains("<EnviarLoteRpsSincronoEnvio xmlns=")) << lote.left(200).toStdString();
    // The note is told which file its batch went to.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NomeArq, f.fileName());
    const QString arquivo = pasta.filePath(QStringLiteral("lote-gerado.xml"));
    grava(arquivo, QString::fromUtf8(lote));
    // The document holds three signatures, and xmlsec1 would otherwise take the first it meets,
    // that of an RPS. The XPath picks the Signature that is a direct child of the root, the
    // batch's own.
    EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                    fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                    QStringLiteral("LoteRps"), QStringLiteral("--node-xpath"),
                                                    QStringLiteral("/*/*[local-name()='Signature']"), arquivo}),
              QString())
        << "the batch's signature";
    // Two RPS and one batch make three.
    EXPECT_EQ(QString::fromUtf8(lote).count(QLatin1String("<Signature ")), 3) << "each RPS and the batch signed";
    // Here the limit is the argument itself: 1 allowed and 2 loaded. The message therefore says 1
    // and not the 50 of a normal send.
    EXPECT_EQ(fiscal::testing::mensagem([&] { nfse.GerarLote(QStringLiteral("22"), 1); }),
              QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"));
}

// The query by RPS tells what the town holds for a note: the NFS-e it issued is taken into that note and
// stored under a name made only of what a file name may hold.
TEST_F(ComponenteLegado, QueryByRpsTakesTheIssuedNFSeIntoItsNote)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // The fixture's provider file has no envelope for this query, so the cancellation's is copied
    // and given the query's group name.
    g.ConfigEnvelope.ConsNFSeRps = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsNFSeRps.TagGrupo = QStringLiteral("ConsultarNfseRpsEnvio");
    g.ConfigSchemas.ServicoConRps = QStringLiteral("servico_consultar_nfse_rps_envio.xsd");
    notaDoLote(nfse, 31);
    // The town's number is given path characters. The number must be kept as it came, while the
    // file name made from it must stay inside the notes' folder.
    const QString emitida = QString::fromUtf8(kArmazenadaV2).replace(QStringLiteral("<Numero>2024</Numero>"),
                                                                      QStringLiteral("<Numero>../2024</Numero>"));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">") + emitida
                           + QStringLiteral("</ConsultarNfseRpsResposta>"));
    EXPECT_TRUE(nfse.ConsultarNFSeporRps(QStringLiteral("31"), QStringLiteral("A"), QStringLiteral("1")))
        << nfse.WebServices().ConsNFSeRps.Msg().toStdString();
    // The answer names RPS 31, series A, which is loaded, so the issued note fills that one.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1) << "the note of that RPS, not a new one";
    const NotaFiscal& nota = nfse.NotasFiscais().Items(0);
    EXPECT_TRUE(nota.Confirmada);
    // The data keeps the town's text unchanged; the cleaning concerns the file name alone.
    EXPECT_EQ(nota.NFSe().Numero, "../2024");
    EXPECT_EQ(nota.NFSe().CodigoVerificacao, "XYZ9");
    // Taken from the cancellation block of the answer, not from anything the program did.
    EXPECT_EQ(nota.NFSe().Cancelada, TnfseSimNao::snSim);
    // Stored under the name printing and cancellation read: the NFS-e's number in the NFS-e folder.
    EXPECT_TRUE(nota.NomeArq.endsWith(QLatin1String("/2024-nfse.xml"))) << nota.NomeArq.toStdString();
    // The stored file must be the very one that the number 2024 leads to, or later printing and
    // cancellation would not find it.
    EXPECT_EQ(QFileInfo(nota.NomeArq), QFileInfo(nfse.ArquivoNFSeArmazenada(QStringLiteral("2024"))));
    EXPECT_TRUE(QFile::exists(nota.NomeArq));
    const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    EXPECT_TRUE(dados.contains(QLatin1String("<Numero>31</Numero>"))) << dados.toStdString();

    // A refusal for an RPS that is not loaded: the call fails with the town's words and adds no
    // note to the list.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E92</Codigo>"
                                      "<Mensagem>RPS nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                      "</ConsultarNfseRpsResposta>"));
    EXPECT_FALSE(nfse.ConsultarNFSeporRps(QStringLiteral("99"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_TRUE(nfse.WebServices().ConsNFSeRps.Msg().contains(QLatin1String("RPS nao encontrado")));
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
}

// One RPS turned into an NFS-e at once, and a synchronous batch answered with the NFS-e or a receipt.
TEST_F(ComponenteLegado, GenerationAndSynchronousSend)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // Both envelopes already have group and element names of their own. These are put aside, the
    // envelope text is copied over from the cancellation, and the names are put back.
    for (TParamEnvelope* e : {&g.ConfigEnvelope.Gerar, &g.ConfigEnvelope.RecSincrono}) {
        const QString grupo = e->TagGrupo, elemento = e->TagElemento;
        *e = g.ConfigEnvelope.Cancelar;
        e->TagGrupo = grupo;
        e->TagElemento = elemento;
    }
    g.ConfigSchemas.ServicoGerar = QStringLiteral("servico_gerar_nfse_envio.xsd");
    g.ConfigSchemas.ServicoEnviarSincrono = QStringLiteral("servico_enviar_lote_rps_sincrono_envio.xsd");
    const QString emitida = QString::fromUtf8(kArmazenadaV2);
    // A single note, as this service allows just one RPS in a call. The second note added below
    // makes the same call fail.
    notaDoLote(nfse, 31);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<GerarNfseResposta><ListaNfse>") + emitida + QStringLiteral("</ListaNfse></GerarNfseResposta>"));
    EXPECT_TRUE(nfse.Gerar(QStringLiteral("31"))) << nfse.WebServices().Gerar.Msg().toStdString();
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    // The answer holds the issued note itself, so no later query is needed for the note to count
    // as confirmed.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).Confirmada);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "2024");
    const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    EXPECT_TRUE(dados.startsWith(QLatin1String("<GerarNfseEnvio xmlns="))) << dados.left(120).toStdString();
    // Named after the argument given to Gerar.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("salvos/31-ger-nfse.xml"))));
    notaDoLote(nfse, 32);
    // The limit is checked before sending, so no answer is queued for this call and the next one
    // goes to the synchronous batch.
    EXPECT_EQ(fiscal::testing::mensagem([&] { nfse.Gerar(QStringLiteral("32")); }),
              QString::fromUtf8("ERRO: Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2"));

    // This answer has a protocol and also the issued note, so NotaRetornada is true.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsSincronoResposta><NumeroLote>5</NumeroLote><Protocolo>P9</Protocolo>"
                                      "<ListaNfse>") + emitida + QStringLiteral("</ListaNfse></EnviarLoteRpsSincronoResposta>"));
    EXPECT_TRUE(nfse.EnviarSincrono(QStringLiteral("5"))) << nfse.WebServices().EnviarSincrono.Msg().toStdString();
    EXPECT_TRUE(nfse.WebServices().EnviarSincrono.NotaRetornada());
    // The message mentions the element's name without there being one. A search of the raw text
    // would take it for a returned note; reading the elements does not.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsSincronoResposta><NumeroLote>6</NumeroLote><Protocolo>P10</Protocolo>"
                                      "<Mensagem>ver compNfse depois</Mensagem></EnviarLoteRpsSincronoResposta>"));
    EXPECT_TRUE(nfse.EnviarSincrono(QStringLiteral("6"))) << nfse.WebServices().EnviarSincrono.Msg().toStdString();
    EXPECT_FALSE(nfse.WebServices().EnviarSincrono.NotaRetornada()) << "a text naming it is no NFS-e";
    // With no note in the answer it is a plain receipt, and its protocol goes into the loaded
    // notes.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Protocolo, "P10");
}

// After a cancellation the note is asked for again; what that query comes to never undoes the town's answer.
TEST_F(ComponenteLegado, CancellationThenTheNoteAskedForAgain)
{
    // Two answers are queued for the first cancellation and one for the second, so the second
    // one's follow-up query fails. Both cancellations must still come out as done.
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigEnvelope.ConsNFSeRps = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsNFSeRps.TagGrupo = QStringLiteral("ConsultarNfseRpsEnvio");
    g.ConfigSchemas.ServicoConRps = QStringLiteral("servico_consultar_nfse_rps_envio.xsd");
    const QString naoCancelada = QString::fromUtf8(kArmazenadaV2);
    // Cuts the stored note just before its cancellation block and closes the root again, which
    // gives the same note not yet cancelled. Its number inside remains 2024, although the file is
    // stored as 2025.
    const QString semCancelamento = naoCancelada.left(naoCancelada.indexOf(QLatin1String("<NfseCancelamento>"))) + QStringLiteral("</CompNfse>");
    grava(pasta.filePath(QStringLiteral("nfse/2025-nfse.xml")), semCancelamento);
    // Answers are given in the order they are queued: first the cancellation, then the query that
    // follows it.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QStringLiteral("2024")));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseRpsResposta>") + naoCancelada + QStringLiteral("</ConsultarNfseRpsResposta>"));
    TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QStringLiteral("2025"), QStringLiteral("Duplicada"));
    EXPECT_TRUE(r.Ok) << r.Mensagem.toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 2);
    // The stored file had no cancellation, so this value can come only from the answer to the
    // second request.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Cancelada, TnfseSimNao::snSim) << "refreshed from the town";

    // One answer is queued for two requests, which leaves the query without one.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QStringLiteral("2024")));
    r = nfse.CancelarNFSeArmazenada(QStringLiteral("2025"), QStringLiteral("Duplicada")); // the query gets a 500
    EXPECT_TRUE(r.Ok) << r.Mensagem.toStdString();
    // Two requests from the first cancellation and two from the second: the query was really tried
    // and its failure did not count.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 4);
}

// The batch's NFS-e asked for by its protocol, and issued NFS-e by period: each taken into the note of its
// RPS, or into a new note when none has it.
TEST_F(ComponenteLegado, BatchAndPeriodQueries)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // The group names of these two queries are kept and the rest of the cancellation's envelope is
    // copied over them.
    for (TParamEnvelope* e : {&g.ConfigEnvelope.ConsLote, &g.ConfigEnvelope.ConsNFSe}) {
        const QString grupo = e->TagGrupo;
        *e = g.ConfigEnvelope.Cancelar;
        e->TagGrupo = grupo;
    }
    g.ConfigSchemas.ServicoConLot = QStringLiteral("servico_consultar_lote_rps_envio.xsd");
    g.ConfigSchemas.ServicoConNfse = QStringLiteral("servico_consultar_nfse_envio.xsd");
    notaDoLote(nfse, 31);
    notaDoLote(nfse, 32);
    const QString v2 = QString::fromUtf8(kArmazenadaV2);
    // A second issued note made from the first by exact replacement: RPS 32 and NFS-e 2025. Both
    // stand one after the other in the answer's list.
    QString outra = v2;
    outra.replace(QStringLiteral("<Numero>31</Numero>"), QStringLiteral("<Numero>32</Numero>"))
        .replace(QStringLiteral("<Numero>2024</Numero>"), QStringLiteral("<Numero>2025</Numero>"));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRpsResposta><ListaNfse>") + v2 + outra
                           + QStringLiteral("</ListaNfse></ConsultarLoteRpsResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaLoteRps(QStringLiteral("12"), QStringLiteral("P123")))
        << nfse.WebServices().ConsLote.Msg().toStdString();
    EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
    // Each issued note goes to the loaded note of its RPS number and series: 31 receives 2024 and
    // 32 receives 2025.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "2024");
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, "2025");
    EXPECT_TRUE(dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo))
                    .contains(QLatin1String("<Protocolo>P123</Protocolo>")));
    EXPECT_EQ(nfse.WebServices().ConsLote.Situacao(), "4") << "an answer with its notes and no situation: processed";
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRpsResposta><Situacao>2</Situacao></ConsultarLoteRpsResposta>"));
    // Situation 2 without notes gives false, yet the situation is kept for the caller to read and
    // is not replaced by an error mark.
    EXPECT_FALSE(nfse.WebServices().ConsultaLoteRps(QStringLiteral("12"), QStringLiteral("P123"))) << "nothing issued yet";
    EXPECT_EQ(nfse.WebServices().ConsLote.Situacao(), "2");

    // Issued for RPS 77, which is not loaded. Its NFS-e number, 2024, is one that a loaded note
    // already has, so matching goes by the RPS and not by the number.
    QString terceira = v2;
    terceira.replace(QStringLiteral("<Numero>31</Numero>"), QStringLiteral("<Numero>77</Numero>"));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseResposta><ListaNfse>") + terceira
                           + QStringLiteral("</ListaNfse></ConsultarNfseResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaNFSe(45300, 45330)) << nfse.WebServices().ConsNFSe.Msg().toStdString();
    // The two loaded notes stay and the unmatched one is added, which makes three.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 3) << "an NFS-e of no loaded RPS is a new note";
}

// The program's batch road: sent, then its NFS-e asked for by the receipt's protocol and taken into the notes;
// and the situation of a batch read with its messages.
TEST_F(ComponenteLegado, BatchSentThenItsNFSeAskedForAndItsSituation)
{
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // With this switch Enviar does not end at the receipt but goes on to the query, so its result
    // covers both steps.
    g.ConsultaLoteAposEnvio = true;
    for (TParamEnvelope* e : {&g.ConfigEnvelope.Recepcionar, &g.ConfigEnvelope.ConsLote, &g.ConfigEnvelope.ConsSit}) {
        const QString grupo = e->TagGrupo, elemento = e->TagElemento;
        *e = g.ConfigEnvelope.Cancelar;
        e->TagGrupo = grupo;
        e->TagElemento = elemento;
        // The cancellation's document element came along with the copy and does not belong to
        // these services.
        e->DocElemento.clear();
    }
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("servico_enviar_lote_rps_envio.xsd");
    g.ConfigSchemas.ServicoConLot = QStringLiteral("servico_consultar_lote_rps_envio.xsd");
    g.ConfigSchemas.ServicoConSit = QStringLiteral("servico_consultar_situacao_lote_rps_envio.xsd");
    notaDoLote(nfse, 31);
    // Queued in the order the component asks: first the receipt of the batch, then the answer to
    // the query.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>12</NumeroLote><DataRecebimento>2024-05-02T10:00:00"
                                      "</DataRecebimento><Protocolo>P123</Protocolo></EnviarLoteRpsResposta>"));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>") + QString::fromUtf8(kArmazenadaV2)
                           + QStringLiteral("</ListaNfse></ConsultarLoteRpsResposta>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("12"))) << nfse.WebServices().ConsLote.Msg().toStdString();
    const auto pedidos = servidor.pedidos(QStringLiteral("cancelar"));
    ASSERT_EQ(pedidos.size(), 2) << "the batch once, then its query";
    // The protocol in the query is the one the receipt gave, as the test passes it nowhere.
    EXPECT_TRUE(dadosDoEnvelope(QString::fromUtf8(pedidos[1].corpo)).contains(QLatin1String("<Protocolo>P123</Protocolo>")));
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).Confirmada);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "2024");

    municipio(kMunicipios[0]); // the situation query is of the first generation
    // The change of town brought the other provider's settings, so the envelope and the schema
    // name have to be set again.
    g.ConfigEnvelope.ConsSit = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsSit.TagGrupo = QStringLiteral("ConsultarSituacaoLoteRpsEnvio");
    g.ConfigEnvelope.ConsSit.DocElemento.clear();
    g.ConfigSchemas.ServicoConSit = QStringLiteral("servico_consultar_situacao_lote_rps_envio.xsd");
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>4</Situacao>"
                                      "</ConsultarSituacaoLoteRpsResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P123"), QStringLiteral("12")));
    EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS.Situacao(), "4");
    // Msg() holds the town's messages, while aMsg() is the longer text with captions, where the
    // situation's code is put into words.
    EXPECT_TRUE(nfse.WebServices().ConsSitLoteRPS.aMsg().contains(QString::fromUtf8("Lote Processado com Sucesso.")));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarSituacaoLoteRpsResposta><Situacao>3</Situacao><ListaMensagemRetorno><MensagemRetorno>"
                                      "<Codigo>E4</Codigo><Mensagem>Aliquota invalida</Mensagem></MensagemRetorno>"
                                      "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>"));
    EXPECT_FALSE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P123"), QStringLiteral("12")));
    // Messages with the situation turn its value into "Erro" in place of the 3 received, and the
    // call fails.
    EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS.Situacao(), "Erro");
    EXPECT_TRUE(nfse.WebServices().ConsSitLoteRPS.Msg().contains(QLatin1String("Aliquota invalida")));
}

// The situation of a batch asked again while the town has not received it ("1") or not processed it ("2"), on the
// component's clock (no real wait), until it is processed ("4"); a batch that stays unprocessed is asked no more
// than the settings' attempts.
TEST_F(ComponenteLegado, SituationPolledOnTheComponentsClock)
{
    municipio(kMunicipios[0]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigEnvelope.ConsSit = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsSit.TagGrupo = QStringLiteral("ConsultarSituacaoLoteRpsEnvio");
    g.ConfigEnvelope.ConsSit.DocElemento.clear();
    g.ConfigSchemas.ServicoConSit = QStringLiteral("servico_consultar_situacao_lote_rps_envio.xsd");
    auto& ws = nfse.Configuracoes().WebServices();
    // The first wait and the waits between attempts have settings of their own, with different
    // values here so that the recorded list tells them apart.
    ws.AguardarConsultaRet = 500;
    ws.setTentativas(5);
    ws.setIntervaloTentativas(2000);
    std::vector<int> esperas;
    // Records each wait and returns at once. The fixture's hook would also return at once, but
    // would leave nothing to compare.
    nfse.Aguardar = [&](std::chrono::milliseconds ms) { esperas.push_back(int(ms.count())); };
    const auto situacao = [](const char* s) {
        return QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>%1</Situacao>"
                              "</ConsultarSituacaoLoteRpsResposta>")
            .arg(QLatin1String(s));
    };
    // Not received, not processed, processed: the first two must lead to another question and the
    // third must end it.
    for (const char* s : {"1", "2", "4"})
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, situacao(s));
    EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P123"), QStringLiteral("12")));
    EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS.Situacao(), "4");
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 3u);
    // 500 before the first question, then 2000 before each repeat. The answers 1, 2 and 4 need two
    // repeats, hence three waits for three requests.
    EXPECT_EQ(esperas, (std::vector<int> {500, 2000, 2000}));

    esperas.clear();
    // Six answers, one for the first question and five for the attempts set above. A further
    // question would find none.
    for (int i = 0; i < 6; ++i)
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, situacao("2"));
    (void)nfse.WebServices().ConsultaSituacao(QStringLiteral("P123"), QStringLiteral("12"));
    EXPECT_EQ(nfse.WebServices().ConsSitLoteRPS.Situacao(), "2");
    // Three requests from the first half and six from the second, as the server's list is not
    // cleared between them.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 3u + 6u) << "once, then the five attempts";
    EXPECT_EQ(esperas.size(), 6u);
}

// A substitution: the signed cancellation order and the new RPS in one request, and the NFS-e that replaces
// the old one taken into the RPS's note.
TEST_F(ComponenteLegado, SubstitutionCarriesTheSignedOrderAndTheNewRps)
{
    // The old note is named by number alone, 2023, and is not loaded; the note that is loaded is
    // the RPS of the replacement.
    municipio(kMunicipios[1]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigEnvelope.Substituir = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.Substituir.TagGrupo = QStringLiteral("SubstituirNfseEnvio");
    g.ConfigSchemas.ServicoSubstituir = QStringLiteral("servico_substituir_nfse_envio.xsd");
    g.ConfigSoapAction.Substituir = QStringLiteral("http://nfse.abrasf.org.br/SubstituirNfse");
    notaDoLote(nfse, 31);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<SubstituirNfseResposta><RetSubstituicao><NfseSubstituidora>") + QString::fromUtf8(kArmazenadaV2)
                           + QStringLiteral("</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>"));
    // The arguments are the cancellation code, the number to be replaced and the reason, in this
    // order. The answer brings the replacing note, which goes into the note of RPS 31.
    EXPECT_TRUE(nfse.SubstituirNFSe(QStringLiteral("1"), QStringLiteral("2023"), QStringLiteral("Valor errado")))
        << nfse.WebServices().SubNFSe.Msg().toStdString();
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "2024");
    const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    // The Id is "sub" followed by the number that is replaced, and the order comes before the new
    // RPS.
    EXPECT_TRUE(dados.startsWith(QLatin1String("<SubstituirNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><SubstituicaoNfse Id=\"sub2023\"><Pedido")))
        << dados.left(200).toStdString();
    EXPECT_TRUE(dados.contains(QLatin1String("<Numero>2023</Numero>")));
    EXPECT_TRUE(dados.contains(QLatin1String("<Numero>31</Numero>")));
    EXPECT_TRUE(dados.endsWith(QLatin1String("</SubstituicaoNfse></SubstituirNfseEnvio>")));
    const QString arquivo = pasta.filePath(QStringLiteral("sub.xml"));
    grava(arquivo, dados);
    // The order is signed as a document of its own and then put inside the request. Any change to
    // its text or its namespaces on the way would break the digest.
    EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                    fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                    QStringLiteral("InfPedidoCancelamento"), arquivo}),
              QString())
        << "the order's signature survives being taken into the substitution";
    // Without a cancellation code the call ends with an error before a request is built.
    EXPECT_EQ(fiscal::testing::mensagem([&] { nfse.SubstituirNFSe(QString(), QStringLiteral("1"), QString()); }),
              QString::fromUtf8("ERRO: Código de Cancelamento não informado"));
}

// EL works in sessions: the login's hash goes with the batch (the batch as the escaped text of an element)
// and to the logout; and the public address of an NFS-e.
TEST_F(ComponenteLegado, SessionAroundTheBatchAndTheAddressOfAnNFSe)
{
    const QString url = servidor.url(QStringLiteral("el"));
    const QString envelope = QStringLiteral("Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                            "<m>%DadosMsg%</m></s:Body></s:Envelope>\n");
    // One envelope text serves the three sections, batch, login and logout, because the one-pass
    // arg puts %2 in each place.
    grava(pasta.filePath(QStringLiteral("ArqINI/EL.ini")),
          QStringLiteral("[Geral]\nVersaoSoap=1.1\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                         "[Recepcionar]\n%2\n[AbrirSessao]\n%2\n[FecharSessao]\n%2\n")
              .arg(url, envelope));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3205309]\nProvedor=EL\nNome=Vitoria\nUF=ES\n");
    cidades.close();
    nfse.Configuracoes().Geral().setCodigoMunicipio(3205309);
    notaDoLote(nfse, 31);
    // Three answers for the three requests that one Enviar makes. The hash in the first must turn
    // up in the second and third requests.
    servidor.responder(QStringLiteral("el"), Transporte::Soap11,
                       QStringLiteral("<autenticarContribuinteResponse><return>HASH-42</return></autenticarContribuinteResponse>"));
    servidor.responder(QStringLiteral("el"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsEnvioResponse><numeroLote>12</numeroLote><numeroProtocolo>P7</numeroProtocolo>"
                                      "</EnviarLoteRpsEnvioResponse>"));
    servidor.responder(QStringLiteral("el"), Transporte::Soap11, QStringLiteral("<finalizarSessaoResponse/>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("12"))) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
    const auto pedidos = servidor.pedidos(QStringLiteral("el"));
    ASSERT_EQ(pedidos.size(), 3) << "login, batch, logout";
    const QString lote = QString::fromUtf8(pedidos[1].corpo);
    EXPECT_TRUE(lote.contains(QLatin1String("<hashIdentificador>HASH-42</hashIdentificador>"))) << lote.toStdString();
    // An escaped "<" right after the tag shows that the batch is text and not child elements, and
    // the parse below shows that the outer document is still well formed.
    EXPECT_TRUE(lote.contains(QLatin1String("<arquivo>&lt;"))) << "the batch as the element's text";
    EXPECT_TRUE(QString::fromUtf8(pedidos[2].corpo).contains(QLatin1String("HASH-42")));
    EXPECT_NO_THROW((void)XmlDocument::parse(pedidos[1].corpo));
    semSegredos("EL");

    municipio(kMunicipios[0]);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigEnvelope.ConsURL = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsURL.TagGrupo = QStringLiteral("ConsultarUrlVisualizacaoNfseEnvio");
    g.ConfigEnvelope.ConsURL.DocElemento.clear();
    g.ConfigSchemas.ServicoConURL = QStringLiteral("servico_consultar_url_envio.xsd");
    // The ampersand arrives as an entity and must be a plain one in the address handed to the
    // caller, or the link would not work.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarUrlVisualizacaoNfseResposta><UrlVisualizacao>https://nfse.test/v?n=2024&amp;c=X"
                                      "</UrlVisualizacao></ConsultarUrlVisualizacaoNfseResposta>"));
    EXPECT_TRUE(nfse.WebServices().ConsultaURL(QStringLiteral("11222333000181"), QStringLiteral("998877"), QStringLiteral("2024"), {}))
        << nfse.WebServices().ConsURL.Msg().toStdString();
    EXPECT_EQ(nfse.WebServices().ConsURL.URLNFSe(), QStringLiteral("https://nfse.test/v?n=2024&c=X"));
}

// São Paulo's test operation: the batch goes to the batch's address under the test action, its receipt's
// success decides and the notes are left as they were.
TEST_F(ComponenteLegado, TestSendOfSaoPaulo)
{
    const QString url = servidor.url(QStringLiteral("sp"));
    // The file has an envelope and an action for the test alone, so a request that reaches the
    // server must have used them.
    grava(pasta.filePath(QStringLiteral("ArqINI/SP.ini")),
          QStringLiteral("[Geral]\nVersaoSoap=1.1\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                         "[SoapAction]\nTeste=urn:teste\n\n"
                         "[Teste]\nTexto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                         "<TesteEnvioLoteRPS>%DadosMsg%</TesteEnvioLoteRPS></s:Body></s:Envelope>\n")
              .arg(url));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3550309]\nProvedor=SP\nNome=Sao Paulo\nUF=SP\n");
    cidades.close();
    nfse.Configuracoes().Geral().setCodigoMunicipio(3550309);
    notaDoLote(nfse, 31);
    servidor.responder(QStringLiteral("sp"), Transporte::Soap11,
                       QStringLiteral("<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>3"
                                      "</NumeroLote></InformacoesLote></Cabecalho></RetornoEnvioLoteRPS>"));
    EXPECT_TRUE(nfse.TesteEnviar(QStringLiteral("3"))) << nfse.WebServices().TesteEnvioLoteRPS.Msg().toStdString();
    const nfse::testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("sp")).last();
    EXPECT_EQ(p.soapAction, QByteArray("\"urn:teste\""));
    EXPECT_NO_THROW((void)XmlDocument::parse(p.corpo));
    // The same answer to a real send would have filled the protocol in, as the second half of this
    // test shows.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Protocolo.isEmpty()) << "a test leaves the notes as they were";

    // The real batch of two notes, whose receipt carries the key of the first only.
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    // The file has no envelope for the real batch. The text is taken from the test's section,
    // while the other settings of the batch stay as they were loaded.
    g.ConfigEnvelope.Recepcionar.Envelope = g.ConfigEnvelope.Teste.Envelope;
    notaDoLote(nfse, 32);
    // Two notes are sent and one key comes back, so the keys cannot be matched by simply walking
    // over the notes.
    servidor.responder(QStringLiteral("sp"), Transporte::Soap11,
                       QStringLiteral("<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>4"
                                      "</NumeroLote><DataEnvioLote>2024-05-02T10:00:00</DataEnvioLote></InformacoesLote></Cabecalho>"
                                      "<ChaveNFeRPS><ChaveNFe><NumeroNFe>901</NumeroNFe><CodigoVerificacao>AAA</CodigoVerificacao>"
                                      "</ChaveNFe></ChaveNFeRPS></RetornoEnvioLoteRPS>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("4"))) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "901");
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, "AAA");
    // The second note must neither fail nor take the first one's key.
    EXPECT_TRUE(nfse.NotasFiscais().Items(1).NFSe().Numero.isEmpty()) << "no key, nothing taken";
    // This receipt has no protocol element, so the batch number 4 serves as protocol, and it goes
    // to each note, with a key or without.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Protocolo, "4");
}

// Mail component that sends nothing and records what it is given: recipients, attachments by
// content, attachments by file, and the number of sends. The methods the test does not look at are
// left empty.
class CorreioDeTeste : public TZUDaMail {
public:
    QStringList para, anexos, arquivos;
    QByteArray xml;
    int enviados = 0;
    void Clear() override {}
    void AddAddress(const QString& a) override { para << a; }
    void AddCC(const QString&) override {}
    void AddBCC(const QString&) override {}
    void AddReplyTo(const QString&) override {}
    void setSubject(const QString&) override {}
    void setBody(const QString&, const QString&) override {}
    void ClearAttachments() override {}
    // Keeps the name of each attachment but the content of the last one alone, which is enough
    // while a mail carries one attachment by content.
    void AddAttachment(const QByteArray& c, const QString& nome) override
    {
        anexos << nome;
        xml = c;
    }
    void AddAttachmentFile(const QString& caminho) override
    {
        arquivos << caminho;
        // Checked at the moment of attaching, because the test asks for the PDF to be removed
        // afterwards and could not see it any more.
        EXPECT_TRUE(QFile::exists(caminho)) << "the PDF is there while the mail goes";
    }
    void Send() override { ++enviados; }
};

// The same call is made first without a mail component, which must be an error, and then with the
// recording one.
TEST_F(ComponenteLegado, StoredNFSeByMail)
{
    municipio(kMunicipios[1]);
    TZUDaNFSeDANFSeFR danfse;
    danfse.SetZUDaNFSe(&nfse);
    danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE_legado.fr3");
    danfse.setPathPDF(pasta.filePath(QStringLiteral("pdf")));
    // The number is turned into the stored file's path by the component itself, so the test does
    // not depend on the naming.
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromFile(nfse.ArquivoNFSeArmazenada(QStringLiteral("2024"))));
    NotaFiscal& nota = nfse.NotasFiscais().Items(0);
    EXPECT_EQ(fiscal::testing::mensagem([&] { nota.EnviarEmail(QStringLiteral("c@x.test"), QStringLiteral("NFS-e")); }),
              QStringLiteral("Componente ZUDaMail não associado"));
    CorreioDeTeste correio;
    // A plain pointer to a local object. It is cleared at the end, since the component belongs to
    // the fixture and outlives this test's body.
    nfse.MAIL = &correio;
    // The last argument asks for the PDF not to be kept, and the true before the empty arguments
    // asks for it to go along.
    nota.EnviarEmail(QStringLiteral("cliente@exemplo.test"), QStringLiteral("Sua NFS-e"), {}, true, {}, {}, {}, false);
    EXPECT_EQ(correio.enviados, 1);
    EXPECT_EQ(correio.para, QStringList{QStringLiteral("cliente@exemplo.test")});
    // The attachment is named after the RPS series too: 2024 and A give 2024A.
    EXPECT_TRUE(correio.anexos.contains(QStringLiteral("2024A-nfse.xml"))) << correio.anexos.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(correio.xml.contains("<Numero>2024</Numero>"));
    ASSERT_EQ(correio.arquivos.size(), 1);
    EXPECT_FALSE(QFile::exists(correio.arquivos.first())) << "not kept when asked so";
    // After the mail the component must be back at rest and not left in a sending state.
    EXPECT_EQ(nfse.Status(), TStatusZUDaNFSe::stNFSeIdle);
    nfse.MAIL = nullptr;
}

// An error the log hook marks handled still stops the call: nothing is sent with what failed.
TEST_F(ComponenteLegado, AHandledErrorStillStopsTheCall)
{
    municipio(kMunicipios[1]);
    // The missing CNPJ is what makes the cancellation fail before any request exists.
    nfse.Configuracoes().Geral().Emitente.CNPJ.clear();
    QStringList erros;
    // The hook sets its second argument on error lines, as a program would that has shown the
    // error itself. This may silence the error but must not let the call go on.
    nfse.OnGerarLog = [&](const QString& linha, bool& tratado) {
        if (linha.startsWith(QLatin1String("ERRO: "))) {
            erros << linha;
            tratado = true;
        }
    };
    const TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Duplicada"));
    EXPECT_FALSE(r.Ok);
    // The result has the bare text, whereas the log lines the hook sees begin with "ERRO: ".
    EXPECT_EQ(r.Mensagem, QString::fromUtf8("O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ"));
    EXPECT_FALSE(erros.isEmpty());
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("cancelar")).isEmpty());
    EXPECT_THROW(nfse.Enviar(QStringLiteral("1")), EZUDaException) << "no note: the batch stops though handled";
}

// Reads the receipt directly, with no server and no component.
TEST(NFSeLegadoRecibo, FewerKeysThanNotes)
{
    TretEnvLote r;
    // Set before LerXml, because the layout of the receipt depends on the provider.
    r.Provedor = TnfseProvedor::proSP;
    r.setArquivo(QStringLiteral(
        "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>7</NumeroLote>"
        "<DataEnvioLote>2024-05-02T10:00:00</DataEnvioLote></InformacoesLote></Cabecalho>"
        "<ChaveNFeRPS><ChaveNFe><NumeroNFe>901</NumeroNFe><CodigoVerificacao>AAA</CodigoVerificacao></ChaveNFe>"
        "<ChaveRPS><NumeroRPS>1</NumeroRPS></ChaveRPS></ChaveNFeRPS>"
        "<Alerta><Codigo>1</Codigo><Descricao>aviso</Descricao></Alerta></RetornoEnvioLoteRPS>"));
    EXPECT_TRUE(r.LerXml());
    // The batch number stands in for the protocol, which this receipt does not have.
    EXPECT_EQ(r.InfRec.Protocolo, "7");
    ASSERT_EQ(r.InfRec.ListaChaveNFeRPS.size(), 1);
    EXPECT_EQ(r.InfRec.ListaChaveNFeRPS[0].Numero, "901");
    // The issued note and its RPS come in two neighbouring elements and must end up in the same
    // entry.
    EXPECT_EQ(r.InfRec.ListaChaveNFeRPS[0].NumeroRPS, "1");
    ASSERT_EQ(r.InfRec.MsgRetorno.size(), 1);
    // The entry is marked as an alert, and LerXml still returned true, so a warning does not turn
    // the receipt into a refusal.
    EXPECT_TRUE(r.InfRec.MsgRetorno[0].Alerta);
}

// The free message goes only to the hosts the provider's parameters name.
TEST_F(ComponenteLegado, FreeMessageOnlyToConfiguredHosts)
{
    municipio(kMunicipios[1]);
    servidor.responder(QStringLiteral("livre"), Transporte::Soap11, QStringLiteral("<Resposta><Ok>1</Ok></Resposta>"));
    // The service name is a new one but the host is that of the provider file's addresses, which
    // is enough for the message to go.
    EXPECT_TRUE(nfse.WebServices().EnviarMensagem(QStringLiteral("<Pergunta/>"), servidor.url(QStringLiteral("livre")),
                                                   QStringLiteral("urn:pergunta")));
    EXPECT_EQ(nfse.WebServices().EnvioWebService.RetWS(), QStringLiteral("<Resposta><Ok>1</Ok></Resposta>"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("livre")).size(), 1);
    // Three addresses to be refused: another host, the local host by another scheme and without
    // the server's port, and a text that is no address.
    for (const QString& outro : {QStringLiteral("https://10.255.255.1/livre"), QStringLiteral("http://127.0.0.1/livre"),
                                 QStringLiteral("nada")}) {
        const QString erro = fiscal::testing::mensagem(
            [&] { nfse.WebServices().EnviarMensagem(QStringLiteral("<Pergunta/>"), outro, QStringLiteral("urn:pergunta")); });
        // "<nada>" is what mensagem returns when nothing was thrown, so this demands some error
        // without fixing its words.
        EXPECT_NE(erro, QStringLiteral("<nada>")) << outro.toStdString();
    }
    EXPECT_EQ(servidor.pedidos(QStringLiteral("livre")).size(), 1) << "nothing sent to another host";
}

// With the schema check on, a batch its schema refuses is not sent; one it accepts is.
TEST_F(ComponenteLegado, BatchCheckedAgainstItsSchemaBeforeSending)
{
    municipio(kMunicipios[1]);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    TGeralConfNFSe& g = c.Geral();
    g.ConfigEnvelope.Recepcionar = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.Recepcionar.TagGrupo = QStringLiteral("EnviarLoteRpsEnvio");
    g.ConfigEnvelope.Recepcionar.TagElemento = QStringLiteral("LoteRps");
    g.ConfigSchemas.Validar = true;
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("lote.xsd");
    c.Arquivos().setPathSchemas(pasta.filePath(QStringLiteral("schemas")));
    // Writes a schema that fixes the root's name and namespace and lets any children and
    // attributes pass. Whether a request is accepted therefore depends on the root name alone, and
    // one argument turns the schema from refusing to accepting.
    const auto schema = [&](const char* raiz) {
        grava(pasta.filePath(QStringLiteral("schemas/lote.xsd")),
              QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" "
                             "elementFormDefault=\"qualified\"><xs:element name=\"%1\"><xs:complexType><xs:sequence>"
                             "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
                             "<xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>")
                  .arg(QLatin1String(raiz)));
    };
    notaDoLote(nfse, 51);
    // Declares a root the batch does not have, so the check must refuse it.
    schema("OutroEnvio");
    try {
        nfse.Enviar(QStringLiteral("15"));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "a batch its schema refuses went on";
    } catch (const EZUDaNFSeException& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Falha na validação dos dados do lote: "))) << e.message().toStdString();
    }
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("cancelar")).isEmpty()) << "nothing sent";

    // The same file is written again under the same name, so the component must read it anew and
    // not remember the refusing one.
    schema("EnviarLoteRpsEnvio");
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta><NumeroLote>16</NumeroLote><Protocolo>P16</Protocolo></EnviarLoteRpsResposta>"));
    EXPECT_TRUE(nfse.Enviar(QStringLiteral("16"))) << nfse.WebServices().EnviarLoteRPS.Msg().toStdString();
    // The refused batch left no request, so the accepted one is the first.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 1);
}

// Each sending service checks its request against the schema its settings name for it (the test send against
// the batch's own); a refused request is logged, stops the call and goes nowhere, and the same request passes
// a schema of its root.
TEST_F(ComponenteLegado, EachSendingServiceCheckedAgainstItsSchema)
{
    municipio(kMunicipios[1]);
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    TGeralConfNFSe& g = c.Geral();
    c.Arquivos().setPathSchemas(pasta.filePath(QStringLiteral("schemas")));
    // Gives a service the cancellation's envelope with its own group and element names. The
    // parameter is a reference into the settings, so the change takes effect there.
    const auto grupo = [&](TParamEnvelope& e, const char* tag, const char* elemento) {
        e = g.ConfigEnvelope.Cancelar;
        e.TagGrupo = QLatin1String(tag);
        e.TagElemento = QLatin1String(elemento);
    };
    grupo(g.ConfigEnvelope.Recepcionar, "EnviarLoteRpsEnvio", "LoteRps");
    grupo(g.ConfigEnvelope.Teste, "EnviarLoteRpsEnvio", "LoteRps");
    grupo(g.ConfigEnvelope.RecSincrono, "EnviarLoteRpsSincronoEnvio", "LoteRps");
    grupo(g.ConfigEnvelope.Gerar, "GerarNfseEnvio", "");
    grupo(g.ConfigEnvelope.Substituir, "SubstituirNfseEnvio", "");
    // Each service has a schema file of its own, except that the test send must use the batch's. A
    // service that looked at the wrong file would pass or fail in the wrong row.
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("lote.xsd");
    g.ConfigSchemas.ServicoTeste = QStringLiteral("teste.xsd");
    g.ConfigSchemas.ServicoEnviarSincrono = QStringLiteral("sincrono.xsd");
    g.ConfigSchemas.ServicoGerar = QStringLiteral("gerar.xsd");
    g.ConfigSchemas.ServicoSubstituir = QStringLiteral("substituir.xsd");
    const auto schema = [&](const char* arquivo, const char* raiz) {
        grava(pasta.filePath(QStringLiteral("schemas/") + QLatin1String(arquivo)),
              QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" "
                             "elementFormDefault=\"qualified\"><xs:element name=\"%1\"><xs:complexType><xs:sequence>"
                             "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
                             "<xs:anyAttribute processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>")
                  .arg(QLatin1String(raiz)));
    };
    schema("teste.xsd", "OutroEnvio"); // never the test send's: its batch is the batch
    const QString resposta = QStringLiteral("<Resposta><Protocolo>P1</Protocolo></Resposta>");
    // Each row names the schema file to rewrite, the root that file must declare to accept the
    // request, whether the accepted request goes out, and the call itself.
    const struct {
        const char* nome;
        const char* arquivo;
        const char* raiz;
        // False for the two rows that generate a batch, since they check and save it without
        // sending.
        bool envia;
        std::function<void()> executa;
    } casos[] = {
        {"batch", "lote.xsd", "EnviarLoteRpsEnvio", true, [&] { nfse.Enviar(QStringLiteral("15")); }},
        {"test send", "lote.xsd", "EnviarLoteRpsEnvio", true, [&] { nfse.TesteEnviar(QStringLiteral("16")); }},
        {"synchronous", "sincrono.xsd", "EnviarLoteRpsSincronoEnvio", true, [&] { nfse.EnviarSincrono(QStringLiteral("17")); }},
        {"generation", "gerar.xsd", "GerarNfseEnvio", true, [&] { nfse.Gerar(QStringLiteral("51")); }},
        {"substitution", "substituir.xsd", "SubstituirNfseEnvio", true,
         [&] { nfse.SubstituirNFSe(QStringLiteral("1"), QStringLiteral("2023"), QStringLiteral("Valor errado")); }},
        {"batch generated", "lote.xsd", "EnviarLoteRpsEnvio", false, [&] { nfse.GerarLote(QStringLiteral("18"), 1); }},
        {"batch generated synchronous", "sincrono.xsd", "EnviarLoteRpsSincronoEnvio", false,
         [&] { nfse.GerarLote(QStringLiteral("19"), 1, true); }},
    };
    // A single note fits the services that allow one RPS as well as the batches.
    notaDoLote(nfse, 51);
    for (const auto& caso : casos) {
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, resposta);
        // Counted anew in each row, because the requests of earlier rows stay in the server's
        // list.
        const qsizetype antes = servidor.pedidos(QStringLiteral("cancelar")).size();
        g.ConfigSchemas.Validar = true;
        schema(caso.arquivo, "OutroEnvio");
        // Cleared so that the error line looked for below comes from this row.
        log.clear();
        try {
            caso.executa();
            ADD_FAILURE() << caso.nome << ": a request its schema refuses went on";
        } catch (const EZUDaNFSeException& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Falha na validação dos dados do lote: ")))
                << caso.nome << ": " << e.message().toStdString();
        }
        EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes) << caso.nome << ": nothing sent";
        EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QString::fromUtf8("ERRO: Falha na validação dos dados do lote")))
            << caso.nome << ": " << log.join(QLatin1Char('\n')).toStdString();

        schema(caso.arquivo, caso.raiz);
        // Other errors are allowed, as the short common answer is no full answer for each service.
        // What counts is that the check raised none and that the request went out.
        const QString erro = fiscal::testing::mensagem(caso.executa);
        EXPECT_FALSE(erro.contains(QString::fromUtf8("validação"))) << caso.nome << ": " << erro.toStdString();
        // One more request for a service that sends, none for one that generates.
        EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes + (caso.envia ? 1 : 0)) << caso.nome;

        // With the check off the schema is not read at all.
        schema(caso.arquivo, "OutroEnvio");
        // The refusing schema is back in place, so passing now shows that the switch alone
        // decides. No answer is queued for this call, which is why the error text is examined and
        // not its success.
        g.ConfigSchemas.Validar = false;
        EXPECT_FALSE(fiscal::testing::mensagem(caso.executa).contains(QString::fromUtf8("validação"))) << caso.nome;
    }
    // A schema named but not in the folder stops the call too, naming the file.
    g.ConfigSchemas.Validar = true;
    // No such file was written to the schema folder, so this is a failure to find the schema and
    // not a refusal by it.
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("falta.xsd");
    const qsizetype antes = servidor.pedidos(QStringLiteral("cancelar")).size();
    log.clear();
    EXPECT_TRUE(fiscal::testing::mensagem([&] { nfse.Enviar(QStringLiteral("20")); }).contains(QLatin1String("falta.xsd")));
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QLatin1String("ERRO: "))) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes);
    // A log hook that marks the refusal handled does not let the request go.
    nfse.OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
    // The refusing batch schema again, now with the hook that calls each error handled: the
    // exception must come all the same and the count stay unchanged.
    g.ConfigSchemas.ServicoEnviar = QStringLiteral("lote.xsd");
    schema("lote.xsd", "OutroEnvio");
    EXPECT_TRUE(fiscal::testing::mensagem([&] { nfse.Enviar(QStringLiteral("20")); })
                    .startsWith(QString::fromUtf8("Falha na validação dos dados do lote: ")));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes);
}

// iiBrasil's generation carries the integrity of its RPS list: the SHA-512, in lower-case hex, of the list's
// characters from "!" to "~" followed by the access key, in Windows-1252, as an element after the RPS inside
// the request. The vector is computed here by openssl over those bytes.
TEST_F(ComponenteLegado, IiBrasilGenerationCarriesTheIntegrityOfItsRpsList)
{
    grava(pasta.filePath(QStringLiteral("ArqINI/iiBrasilv2.ini")),
          arquivoProvedor(QStringLiteral("2.00"), QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), servidor.url(QStringLiteral("cancelar"))));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3547809]\nProvedor=iiBrasilv2\nNome=Santo Andre\nUF=SP\n");
    cidades.close();
    // Sets up the service, sends RPS 31 and returns the data of that request. The settings are
    // made inside because the lambda runs again after the town has changed, when those of the
    // first provider no longer apply.
    const auto gerar = [&] {
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigEnvelope.Gerar = g.ConfigEnvelope.Cancelar;
        g.ConfigEnvelope.Gerar.TagGrupo = QStringLiteral("GerarNfseEnvio");
        g.ConfigEnvelope.Gerar.TagElemento.clear();
        g.ConfigSchemas.ServicoGerar = QStringLiteral("servico_gerar_nfse_envio.xsd");
        // The answer holds no note, so the call may well fail. Its outcome is thrown away, as the
        // request it sent is what matters.
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, QStringLiteral("<GerarNfseResposta/>"));
        (void)fiscal::testing::mensagem([&] { nfse.Gerar(QStringLiteral("31")); });
        return dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    };
    nfse.Configuracoes().Geral().setCodigoMunicipio(3547809);
    // Stops the test if the provider's name in the file was not recognised, since the checks below
    // would then speak of another provider.
    ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), TnfseProvedor::proiiBrasilv2);
    // "Ç" is the one byte C7 in Windows-1252 and two bytes in UTF-8, so hashing the key in the
    // wrong encoding gives a different value.
    nfse.Configuracoes().Geral().Emitente.WebChaveAcesso = QString::fromUtf8(kChave) + QString::fromUtf8("Ç");
    notaDoLote(nfse, 31);
    const QString dados = gerar();

    const XmlDocument doc = XmlDocument::parse(dados);
    ASSERT_EQ(doc.root().localName(), QStringLiteral("GerarNfseEnvio")) << dados.left(200).toStdString();
    const QList<XmlNode> filhos = doc.root().childElements();
    // Needed before the last two children are taken by position.
    ASSERT_GE(filhos.size(), 2) << dados.toStdString();
    EXPECT_EQ(filhos.last().localName(), QStringLiteral("Integridade")) << "after the RPS, inside the request";
    EXPECT_EQ(filhos.at(filhos.size() - 2).localName(), QStringLiteral("Rps"));
    const QString integridade = filhos.last().text();
    EXPECT_EQ(integridade, nfse.WebServices().Gerar.Integridade());

    // The list as sent: what lies between the request's opening tag and the integrity element.
    const qsizetype inicio = dados.indexOf(QLatin1Char('>')) + 1;
    const QString lista = dados.mid(inicio, dados.indexOf(QLatin1String("<Integridade>")) - inicio);
    ASSERT_TRUE(lista.startsWith(QLatin1String("<Rps"))) << lista.left(80).toStdString();
    // The vector: SHA-512 over the printable characters of what the request holds and the key in Windows-1252.
    const auto vetorDe = [](const QString& conteudo) {
        QByteArray bytes;
        // Drops blanks, line breaks and accented letters: "Servico 31" counts as "Servico31". The
        // key is added afterwards and is not filtered, which is why its accented letter still
        // counts.
        for (const QChar c : conteudo)
            if (c.unicode() >= 0x21 && c.unicode() <= 0x7E)
                bytes += char(c.unicode());
        bytes += QByteArray(kChave) + QByteArray("\xC7"); // "Ç" in Windows-1252
        QProcess openssl;
        // With -r the hash stands first in the output, followed by a blank and the name of the
        // input, and section keeps the part before the blank.
        openssl.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha512"), QStringLiteral("-r")});
        EXPECT_TRUE(openssl.waitForStarted());
        openssl.write(bytes);
        // Ends the tool's input. Without it openssl would go on waiting and the next wait would
        // run into its limit.
        openssl.closeWriteChannel();
        EXPECT_TRUE(openssl.waitForFinished(60000));
        return QString::fromLatin1(openssl.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
    };
    const QString vetor = vetorDe(lista);
    // 512 bits are 128 hex digits. This keeps a tool that printed nothing from matching an
    // integrity that is empty too.
    ASSERT_EQ(vetor.size(), 128);
    EXPECT_EQ(integridade, vetor);
    semSegredos("integrity");

    // The query by RPS ends with the integrity of what it asks, inside the request.
    {
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.ConfigEnvelope.ConsNFSeRps = g.ConfigEnvelope.Cancelar;
        g.ConfigEnvelope.ConsNFSeRps.TagGrupo = QStringLiteral("ConsultarNfseRpsEnvio");
        g.ConfigEnvelope.ConsNFSeRps.TagElemento.clear();
        g.ConfigSchemas.ServicoConRps = QStringLiteral("servico_consultar_nfse_rps_envio.xsd");
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, QStringLiteral("<ConsultarNfseRpsResposta/>"));
        (void)fiscal::testing::mensagem([&] {
            // Asked with the arguments 31, 1 and 1, and no loaded note is expected to change. The
            // empty answer may raise an error, which is ignored.
            nfse.WebServices().ConsultaNFSeporRps(QStringLiteral("31"), QStringLiteral("1"), QStringLiteral("1"));
        });
        const QString consulta = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
        const XmlDocument c = XmlDocument::parse(consulta);
        ASSERT_EQ(c.root().localName(), QStringLiteral("ConsultarNfseRpsEnvio")) << consulta.left(200).toStdString();
        const QList<XmlNode> partes = c.root().childElements();
        ASSERT_GE(partes.size(), 2) << consulta.toStdString();
        EXPECT_EQ(partes.first().localName(), QStringLiteral("IdentificacaoRps"));
        EXPECT_EQ(partes.last().localName(), QStringLiteral("Integridade"));
        // Same cut as for the generation: from behind the root's opening tag up to the integrity
        // element, which is not part of what it covers.
        const qsizetype de = consulta.indexOf(QLatin1Char('>')) + 1;
        EXPECT_EQ(partes.last().text(), vetorDe(consulta.mid(de, consulta.indexOf(QLatin1String("<Integridade>")) - de)));
        EXPECT_EQ(partes.last().text(), nfse.WebServices().ConsNFSeRps.Integridade());
    }

    // Another provider's generation carries none.
    municipio(kMunicipios[1]);
    // The same lambda with an ordinary second-generation town, so the element depends on the
    // provider and not on the service.
    EXPECT_FALSE(gerar().contains(QLatin1String("Integridade")));
}

// Sigep's generation: its credentials in front of the RPS, taken from the settings at the call (the RPS's own
// document holds none), each value escaped whole and masked in every saved copy; once in the request.
TEST_F(ComponenteLegado, SigepGenerationTakesItsCredentialsBeforeTheRps)
{
    grava(pasta.filePath(QStringLiteral("ArqINI/Sigep.ini")),
          arquivoProvedor(QStringLiteral("2.00"), QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), servidor.url(QStringLiteral("cancelar"))));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3300011]\nProvedor=Sigep\nNome=Cidade Sigep\nUF=RJ\n");
    cidades.close();
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.setCodigoMunicipio(3300011);
    // Confirms that the provider file and town section written above were found before the
    // settings are changed.
    ASSERT_EQ(g.Provedor(), TnfseProvedor::proSigep);
    g.Emitente.WebChaveAcesso = QString::fromUtf8(kChave);
    g.ConfigEnvelope.Gerar = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.Gerar.TagGrupo = QStringLiteral("GerarNfseEnvio");
    g.ConfigEnvelope.Gerar.TagElemento.clear();
    g.ConfigSchemas.ServicoGerar = QStringLiteral("servico_gerar_nfse_envio.xsd");
    notaDoLote(nfse, 32);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, QStringLiteral("<GerarNfseResposta/>"));
    (void)fiscal::testing::mensagem([&] { nfse.Gerar(QStringLiteral("32")); });
    ASSERT_FALSE(servidor.pedidos(QStringLiteral("cancelar")).isEmpty());
    const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    const XmlDocument doc = XmlDocument::parse(dados);
    ASSERT_EQ(doc.root().localName(), QStringLiteral("GerarNfseEnvio")) << dados.left(300).toStdString();
    const QList<XmlNode> filhos = doc.root().childElements();
    // Exactly two children, so the credentials were added to the RPS and nothing else came with
    // them.
    ASSERT_EQ(filhos.size(), 2) << dados.toStdString();
    EXPECT_EQ(filhos.at(0).localName(), QStringLiteral("credenciais"));
    EXPECT_EQ(filhos.at(1).localName(), QStringLiteral("Rps"));
    EXPECT_EQ(dados.count(QLatin1String("<credenciais>")), 1) << dados.toStdString();
    // text() has undone the escaping, so equality means that the password was escaped once, and
    // whole.
    EXPECT_EQ(filhos.at(0).childByLocalName(QStringLiteral("senha")).text(), QString::fromUtf8(kSenha)) << "one value, as typed";
    EXPECT_EQ(filhos.at(0).childByLocalName(QStringLiteral("usuario")).text(), g.Emitente.WebUser.trimmed());
    EXPECT_EQ(filhos.at(0).childByLocalName(QStringLiteral("chavePrivada")).text(), QString::fromUtf8(kChave));
    // The credentials are added as the request is built. The RPS's own text is kept and may be
    // saved, so they must not be in it.
    EXPECT_FALSE(nfse.NotasFiscais().Items(0).XMLOriginal.contains(QLatin1String("credenciais"))) << "the RPS's document holds none";
    semSegredos("Sigep generation");
}

// The cancellation of the providers whose order carries more than the ABRASF one: Sigep's credentials block and
// Elotech's requester, each value escaped whole and taken from the settings at the call, masked in every saved
// copy, inside the document that is signed; ISSNet, ISSe and Tecnos with their namespaces declared on the
// request group that is sent, the order's own tag bare, and the signature made over that document.
TEST_F(ComponenteLegado, CancellationOrdersWithCredentialsAndTheirNamespaces)
{
    const QString abrasf = QStringLiteral("<CancelarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">");
    const QString issnet = QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/");
    // Each row describes a provider file to write, the stored note to cancel, the town's success
    // answer and what the request must look like. The last two texts are empty for providers whose
    // order has no credentials.
    const struct {
        const char* provedor;
        int codigo;
        const char* versao;
        QString ns;
        // Prefix of the types' namespace. When it is not empty, the inner order is expected in the
        // namespace of the file named in tipos and not in the common one.
        const char* prefixo4;
        const char* tipos;
        // Picks the stored note, 77 of the first generation or 2024 of the second, to suit the
        // row's version.
        const char* numero;
        QString resposta;
        QString inicio;     // the request as it begins
        const char* grupo;  // where the credentials go
        const char* campo;  // the password's element
    } casos[] = {
        {"Sigep", 3300001, "2.00", QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), "", "", "2024", kSucesso.arg(QStringLiteral("2024")),
         QStringLiteral("<CancelarNfseEnvio xsi:schemaLocation=\"http://www.abrasf.org.br/nfse.xsd nfse-v2.xsd\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\" "
                        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><credenciais><usuario>oficina</usuario><senha>"),
         "credenciais", "senha"},
        {"Elotech", 3300002, "2.00", QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), "", "", "2024",
         QStringLiteral("<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento><DataHora>"
                        "20240601131415</DataHora></ConfirmacaoCancelamento></NfseCancelamento></tcRetCancelamento></CancelarNfseResposta>"),
         abrasf + QStringLiteral("<IdentificacaoRequerente><CpfCnpj>"), "IdentificacaoRequerente", "Senha"},
        {"ISSNet", 3300003, "1.00", issnet, "tc:", "tipos_complexos.xsd", "77",
         QStringLiteral("<CancelarNfseResposta><Confirmacao><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
                        "<DataHora>2024-05-02T10:11:12</DataHora></InfConfirmacaoCancelamento></Confirmacao></CancelarNfseResposta>"),
         QStringLiteral("<p1:CancelarNfseEnvio xmlns:p1=\"%1servico_cancelar_nfse_envio.xsd\" xmlns:tc=\"%1tipos_complexos.xsd\" "
                        "xmlns:ts=\"%1tipos_simples.xsd\"><Pedido><tc:InfPedidoCancelamento ").arg(issnet),
         "", ""},
        {"ISSe", 3300004, "2.00", QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), "", "", "2024", kSucesso.arg(QStringLiteral("2024")),
         abrasf + QStringLiteral("<Pedido><InfPedidoCancelamento "), "", ""},
        {"Tecnos", 3300005, "2.00", QStringLiteral("http://www.abrasf.org.br/nfse.xsd"), "", "", "2024", kSucesso.arg(QStringLiteral("2024")),
         abrasf + QStringLiteral("<Pedido><InfPedidoCancelamento "), "", ""},
    };
    QString cidades;
    for (const auto& c : casos) {
        QString ini = arquivoProvedor(QLatin1String(c.versao), c.ns, servidor.url(QStringLiteral("cancelar")));
        // Adds keys to the common provider file right behind their section heading. Rows without a
        // value get the key with nothing after it.
        ini.replace(QStringLiteral("[Geral]\n"), QStringLiteral("[Geral]\nPrefixo4=%1\n").arg(QLatin1String(c.prefixo4)));
        ini.replace(QStringLiteral("[Schemas]\n"), QStringLiteral("[Schemas]\nDefTipos=%1\n").arg(QLatin1String(c.tipos)));
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(c.provedor))), ini);
        // The number fills %1, and the provider's name then fills both places of %2, as provider
        // and as town name.
        cidades += QStringLiteral("[%1]\nProvedor=%2\nNome=%2\nUF=RJ\n\n").arg(c.codigo).arg(QLatin1String(c.provedor));
    }
    QFile arquivoCidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(arquivoCidades.open(QIODevice::Append));
    arquivoCidades.write(cidades.toUtf8());
    arquivoCidades.close();
    // An apostrophe too: every escaped form of the password is one the saved copies mask.
    const QString senha = QString::fromUtf8(kSenha) + QStringLiteral("'y");
    for (const auto& c : casos) {
        log.clear();
        TGeralConfNFSe& g = nfse.Configuracoes().Geral();
        g.setCodigoMunicipio(c.codigo);
        // Guards against a provider name that was not recognised, which would send the order of
        // another layout.
        ASSERT_EQ(g.xProvedor(), QLatin1String(c.provedor));
        g.Emitente.WebSenha = senha;
        // The answers differ as well: one has its date as bare digits and one puts a success
        // element inside the confirmation. Each must count as a cancellation.
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, c.resposta);
        const TResultadoNFSe r = nfse.CancelarNFSeArmazenada(QLatin1String(c.numero), QStringLiteral("Emitida em duplicidade"));
        EXPECT_TRUE(r.Ok) << c.provedor << ": " << r.Mensagem.toStdString();
        const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
        EXPECT_TRUE(dados.startsWith(c.inicio)) << c.provedor << ": " << dados.left(400).toStdString();
        const XmlDocument doc = XmlDocument::parse(dados);
        const XmlNode raiz = doc.root();
        EXPECT_EQ(raiz.localName(), QStringLiteral("CancelarNfseEnvio")) << c.provedor;
        // Counts the default namespaces declared before the first signature, which brings one of
        // its own. The search is for "xmlns=", so prefixed declarations such as xmlns:tc= are not
        // counted. The comparison uses string_view to compare the texts and not the pointers.
        EXPECT_EQ(dados.left(dados.indexOf(QLatin1String("<Signature "))).count(QLatin1String("xmlns=")),
                  c.provedor == std::string_view("Tecnos") ? 2 : c.provedor == std::string_view("ISSNet") ? 0 : 1)
            << c.provedor << ": each namespace declared once, on the group (Tecnos' order declares its own, ISSNet's all prefixed)";
        const XmlNode pedido = raiz.childByLocalName(QStringLiteral("Pedido"));
        ASSERT_FALSE(pedido.isNull()) << c.provedor;
        // Shows the namespace a parser really gives the inner element, whether it came from a
        // prefix or from the default declared on the group.
        EXPECT_EQ(pedido.childByLocalName(QStringLiteral("InfPedidoCancelamento")).namespaceUri(),
                  c.prefixo4[0] ? issnet + QLatin1String(c.tipos) : QStringLiteral("http://www.abrasf.org.br/nfse.xsd"))
            << c.provedor;
        if (c.grupo[0]) {
            EXPECT_EQ(dados.count(QStringLiteral("<%1>").arg(QLatin1String(c.grupo))), 1) << c.provedor << ": once";
            const XmlNode credenciais = raiz.childByLocalName(QString::fromLatin1(c.grupo));
            EXPECT_EQ(credenciais.childByLocalName(QString::fromLatin1(c.campo)).text(), senha) << c.provedor << ": one value, as typed";
            // The credentials must stand before the order, and the order of elements cannot be
            // seen from looking them up by name.
            EXPECT_LT(dados.indexOf(QStringLiteral("<%1>").arg(QLatin1String(c.grupo))), dados.indexOf(QLatin1String("<Pedido>")));
        }
        const QString arquivo = pasta.filePath(QStringLiteral("assinado.xml"));
        grava(arquivo, dados);
        // Verified on the data exactly as sent. The namespaces in force around the signed element
        // are part of what is digested, so declaring them on the group after signing would fail
        // here.
        EXPECT_EQ(executar(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                                        fiscal::testing::pki().caFile, QStringLiteral("--id-attr:Id"),
                                                        QStringLiteral("InfPedidoCancelamento"), arquivo}),
                  QString())
            << c.provedor << ": the signature over what is sent";
        semSegredos(c.provedor);
    }
    // Sigep's order names the note's verification code, taken from the loaded note when none is given.
    nfse.Configuracoes().Geral().setCodigoMunicipio(casos[0].codigo);
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, casos[0].resposta);
    ASSERT_TRUE(nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Emitida em duplicidade")).Ok);
    const QString sigep = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    // The call gives the number and the reason alone. XYZ9 stands in the stored note's file, so it
    // must have been read from there.
    EXPECT_TRUE(sigep.contains(QLatin1String("<CodigoVerificacao>XYZ9</CodigoVerificacao>"))) << sigep.left(900).toStdString();
    EXPECT_EQ(sigep.count(QLatin1String("<credenciais>")), 1);
    EXPECT_EQ(XmlDocument::parse(sigep).root().childByLocalName(QStringLiteral("credenciais"))
                  .childByLocalName(QStringLiteral("chavePrivada")).text(),
              QString::fromUtf8(kChave));
}

// Equiplano and EL number a batch's situations their own way: "1" still waits, each code has its own caption, and
// the messages of a processed batch are warnings.
TEST_F(ComponenteLegado, SituationCaptionsOfEquiplanoAndEL)
{
    const QString envelope = QStringLiteral("Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                            "<m>%DadosMsg%</m></s:Body></s:Envelope>\n");
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3205309]\nProvedor=EL\nNome=Vitoria\nUF=ES\n\n[4119905]\nProvedor=Equiplano\nNome=Ponta Grossa\nUF=PR\n");
    cidades.close();
    const struct {
        const char* provedor;
        int municipio;
        const char* resposta; // %1: the situation
        // The first caption belongs to k = 0 below and the second to k = 1.
        const char* legendas[2]; // of "2" and "3", after a "1"
    } casos[] = {
        {"EL", 3205309, "<situacaoResponse><numeroLote>12</numeroLote><situacaoLoteRps>%1</situacaoLoteRps></situacaoResponse>",
         {"2-Não Processado, lote com erro", "3-Lote Processado com avisos"}},
        {"Equiplano", 4119905, "<es><nrLoteRps>12</nrLoteRps><stLote>%1</stLote></es>",
         {"2-Não Processado, lote com erro", "3-Lote Processado com sucesso"}},
    };
    auto& ws = nfse.Configuracoes().WebServices();
    ws.setTentativas(3);
    std::vector<int> esperas;
    nfse.Aguardar = [&](std::chrono::milliseconds ms) { esperas.push_back(int(ms.count())); };
    for (const auto& c : casos) {
        // Each provider gets a service of its own on the server, so the counts of one do not mix
        // with the other's.
        const QString rota = QString::fromLatin1(c.provedor).toLower();
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(QLatin1String(c.provedor))),
              QStringLiteral("[Geral]\nVersaoSoap=1.1\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n[ConsSit]\n%2\n")
                  .arg(servidor.url(rota), envelope));
        nfse.Configuracoes().Geral().setCodigoMunicipio(c.municipio);
        // Two rounds, each answering "1" first and then a final code, "2" in the first round and
        // "3" in the second.
        for (int k = 0; k < 2; ++k) {
            const char* const seq[] = {"1", k == 0 ? "2" : "3"};
            for (const char* s : seq)
                servidor.responder(rota, Transporte::Soap11, QString::fromLatin1(c.resposta).arg(QLatin1String(s)));
            // Requests of the first round stay in the list, so the second round is measured from
            // here.
            const size_t antes = servidor.pedidos(rota).size();
            nfse.WebServices().ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("12"));
            // The "1" leads to one more question and the final code to none, which makes two
            // requests although three attempts are allowed.
            EXPECT_EQ(servidor.pedidos(rota).size() - antes, 2u) << c.provedor << ": a \"1\" is asked again";
            const TNFSeConsultarSituacaoLoteRPS& sit = nfse.WebServices().ConsSitLoteRPS;
            // The same code has different words with the two providers: "3" is processed with
            // warnings for one and with success for the other.
            EXPECT_TRUE(sit.aMsg().contains(QString::fromUtf8("Situação...... : ") + QString::fromUtf8(c.legendas[k])))
                << c.provedor << ": " << sit.aMsg().toStdString();
        }
    }
    // Equiplano's processed batch with an alert: a warning in the log, no refusal.
    servidor.responder(QStringLiteral("equiplano"), Transporte::Soap11,
                       QStringLiteral("<es><nrLoteRps>12</nrLoteRps><stLote>4</stLote><mensagemRetorno><listaAlertas><alerta>"
                                      "<cdMensagem>A1</cdMensagem><dsMensagem>aviso</dsMensagem></alerta></listaAlertas>"
                                      "</mensagemRetorno></es>"));
    const TNFSeConsultarSituacaoLoteRPS& sit = nfse.WebServices().ConsSitLoteRPS;
    // The message comes in the list of alerts, so the call succeeds.
    EXPECT_TRUE(nfse.WebServices().ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("12"))) << sit.Msg().toStdString();
    // The alert must not be in Msg(), where refusals are read, but in the captioned text alone.
    EXPECT_TRUE(sit.Msg().isEmpty());
    EXPECT_TRUE(sit.aMsg().contains(QString::fromUtf8("Código Erro : A1\r\nMensagem... : aviso"))) << sit.aMsg().toStdString();
}

// EL's login answers its messages as a refusal, whatever hash it carries; its logout is never judged; and a
// provider without sessions has nothing to send for either.
TEST_F(ComponenteLegado, SessionAnswersAndProvidersWithoutSessions)
{
    const QString url = servidor.url(QStringLiteral("el"));
    const QString envelope = QStringLiteral("Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                                            "<m>%DadosMsg%</m></s:Body></s:Envelope>\n");
    // The file has envelopes for login and logout alone. Both services are run directly here,
    // without a batch between them.
    grava(pasta.filePath(QStringLiteral("ArqINI/EL.ini")),
          QStringLiteral("[Geral]\nVersaoSoap=1.1\n\n[XML]\nVersaoXML=1.00\n\n[URL_H]\nRecepcaoLoteRPS=%1\n\n"
                         "[AbrirSessao]\n%2\n[FecharSessao]\n%2\n")
              .arg(url, envelope));
    QFile cidades(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")));
    ASSERT_TRUE(cidades.open(QIODevice::Append));
    cidades.write("[3205309]\nProvedor=EL\nNome=Vitoria\nUF=ES\n");
    cidades.close();
    nfse.Configuracoes().Geral().setCodigoMunicipio(3205309);
    TWebServices& w = nfse.WebServices();

    servidor.responder(QStringLiteral("el"), Transporte::Soap11,
                       QStringLiteral("<autenticarContribuinteResponse><return>H9</return><mensagens>E001 - primeira</mensagens>"
                                      "<mensagens>E002 - segunda</mensagens></autenticarContribuinteResponse>"));
    w.AbrirSessao.NumeroLote = QStringLiteral("5");
    // The answer has a hash and two messages. The messages decide, and the hash is still taken
    // over.
    EXPECT_FALSE(w.AbrirSessao.Executar());
    EXPECT_EQ(w.AbrirSessao.HashIdent, "H9");
    // From "E001 - primeira" the text after the dash is kept and a blank line added, and the same
    // is done for the second message.
    EXPECT_EQ(w.AbrirSessao.Msg(), QStringLiteral("primeira\r\n\r\nsegunda\r\n\r\n"));
    EXPECT_EQ(w.AbrirSessao.aMsg().count(QString::fromUtf8("Método..... : Abrir Sessão\r\n")), 2) << w.AbrirSessao.aMsg().toStdString();
    EXPECT_TRUE(w.AbrirSessao.aMsg().contains(QString::fromUtf8("Código Erro : E002\r\nMensagem... : segunda\r\n")));

    servidor.responder(QStringLiteral("el"), Transporte::Soap11, QStringLiteral("<autenticarContribuinteResponse><return>H10</return>"
                                                                                 "</autenticarContribuinteResponse>"));
    // Run again on the same object: the earlier messages and hash must not linger and spoil a good
    // answer.
    EXPECT_TRUE(w.AbrirSessao.Executar()) << w.AbrirSessao.Msg().toStdString();
    EXPECT_EQ(w.AbrirSessao.HashIdent, "H10");

    servidor.responder(QStringLiteral("el"), Transporte::Soap11,
                       QStringLiteral("<finalizarSessaoResponse><mensagens>E009 - sessao inexistente</mensagens></finalizarSessaoResponse>"));
    w.FecharSessao.NumeroLote = QStringLiteral("5");
    // Given by hand here. In a full send it comes from the login.
    w.FecharSessao.HashIdent = QStringLiteral("H10");
    // The answer carries an error message, which would make a login fail.
    EXPECT_TRUE(w.FecharSessao.Executar()) << "the logout's answer is kept, not judged";
    EXPECT_TRUE(QString::fromUtf8(servidor.pedidos(QStringLiteral("el")).last().corpo).contains(QLatin1String("H10")));

    municipio(kMunicipios[0]);
    const QString provedor = nfse.Configuracoes().Geral().xProvedor();
    // With a provider that has no sessions the call throws before anything is sent, and the text
    // names both the service and the provider.
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.AbrirSessao.Executar(); }),
              QString::fromUtf8("A funcionalidade [Abrir Sessão] não foi disponibilizada pelo provedor: ") + provedor);
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.FecharSessao.Executar(); }),
              QString::fromUtf8("A funcionalidade [Fechar Sessão] não foi disponibilizada pelo provedor: ") + provedor);
    // Two logins and one logout. The two refused calls added none.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("el")).size(), 3u);
}

// The cancellation order goes through the note list's signer: a signature handed back in the long form (an
// outside signer's, here the before-signing handler) is sent in the empty-element form the settings ask for.
TEST_F(ComponenteLegado, CancellationSignedThroughTheNoteListsSigner)
{
    municipio(kMunicipios[1]);
    // The setting under test: long empty elements in a signature are to be written in the short
    // form.
    nfse.Configuracoes().Geral().ConfigRemover.TagTransform = true;
    // The same element in two spellings. XML treats them alike, so only a comparison of the text
    // can tell which was sent.
    const QString longa = QStringLiteral("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod>");
    const QString curta = QStringLiteral("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />");
    QString assinado;
    // Stands in for an outside signer: it adds a ready signature, in the long form, behind the
    // order's inner element. It also records the name of the element it was asked to sign, which
    // is checked below.
    nfse.setOnAntesDeAssinar([&](QString& xml, const QString& doc, const QString&, const QString&, const QString&, const QString&) {
        assinado = doc;
        xml.replace(QStringLiteral("</InfPedidoCancelamento>"),
                    QStringLiteral("</InfPedidoCancelamento><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">") + longa
                        + QStringLiteral("</Signature>"));
    });
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, kSucesso.arg(QStringLiteral("2024")));
    ASSERT_TRUE(nfse.CancelarNFSeArmazenada(QStringLiteral("2024"), QStringLiteral("Erro de digitação")).Ok);
    EXPECT_EQ(assinado, QStringLiteral("Pedido"));
    const QString dados = dadosDoEnvelope(QString::fromUtf8(servidor.pedidos(QStringLiteral("cancelar")).last().corpo));
    EXPECT_TRUE(dados.contains(curta)) << dados.toStdString();
    EXPECT_FALSE(dados.contains(longa)) << dados.toStdString();
    // No XML declaration may be left from the signing, as the order goes inside another document
    // where a declaration is not allowed.
    EXPECT_FALSE(dados.contains(QLatin1String("<?xml"))) << dados.toStdString();
}

// A query the provider's file gives no envelope for sends nothing and says so; one attempt means two questions at
// least a second apart; an address answer without the address is no address.
TEST_F(ComponenteLegado, QueriesWithNothingToSendAttemptsAndNoAddress)
{
    // The fixture's provider file has an envelope for cancellation alone, so the four queries have
    // nothing to send until the test copies one for two of them.
    municipio(kMunicipios[0]);
    TWebServices& w = nfse.WebServices();
    const QString provedor = nfse.Configuracoes().Geral().xProvedor();
    // The queries differ in the service's name alone, filled in at %1; the provider's name follows
    // at the end.
    const QString texto = QString::fromUtf8("A funcionalidade [%1] não foi disponibilizada pelo provedor: ");
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.ConsultaLoteRps(QStringLiteral("12"), QStringLiteral("P1")); }),
              texto.arg(QStringLiteral("Consultar Lote")) + provedor);
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.ConsultaNFSe(45000, 45001); }), texto.arg(QStringLiteral("Consultar NFSe")) + provedor);
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.ConsultaURL(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), {}); }),
              texto.arg(QStringLiteral("Consultar URL")) + provedor);
    EXPECT_EQ(fiscal::testing::mensagem([&] { w.ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("12")); }),
              texto.arg(QString::fromUtf8("Consultar Situação do Lote")) + provedor);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("cancelar")).empty());

    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.ConfigEnvelope.ConsSit = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsSit.TagGrupo = QStringLiteral("ConsultarSituacaoLoteRpsEnvio");
    g.ConfigEnvelope.ConsSit.DocElemento.clear();
    g.ConfigEnvelope.ConsURL = g.ConfigEnvelope.Cancelar;
    g.ConfigEnvelope.ConsURL.TagGrupo = QStringLiteral("ConsultarUrlVisualizacaoNfseEnvio");
    g.ConfigEnvelope.ConsURL.DocElemento.clear();
    auto& ws = nfse.Configuracoes().WebServices();
    ws.AguardarConsultaRet = 300;
    // The least number of attempts together with an interval far under a second, to reach both
    // lower limits at once.
    ws.setTentativas(1);
    ws.setIntervaloTentativas(10);
    std::vector<int> esperas;
    nfse.Aguardar = [&](std::chrono::milliseconds ms) { esperas.push_back(int(ms.count())); };
    for (int i = 0; i < 2; ++i)
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                           QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>12</NumeroLote><Situacao>2</Situacao>"
                                          "</ConsultarSituacaoLoteRpsResposta>"));
    // True although the batch is still at 2: running out of attempts is not an error in itself.
    EXPECT_TRUE(w.ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("12")));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 2u) << "one attempt: asked twice";
    // The first wait is taken as set, 300. The interval of 10 is raised to 1000.
    EXPECT_EQ(esperas, (std::vector<int>{300, 1000})) << "never less than a second between attempts";

    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<ConsultarUrlVisualizacaoNfseResposta><ListaMensagemRetorno/></ConsultarUrlVisualizacaoNfseResposta>"));
    // An answer with an empty message list and no address gives false without any text, and the
    // address is left empty.
    EXPECT_FALSE(w.ConsultaURL(QStringLiteral("11222333000181"), QStringLiteral("998877"), QStringLiteral("77"), {}));
    EXPECT_TRUE(w.ConsURL.Msg().isEmpty());
    EXPECT_TRUE(w.ConsURL.URLNFSe().isEmpty());
}

} // namespace
} // namespace kiv::fiscal::nfselegado
