// The SOAP frame against a local fake authority, the services table of the component base, and the configuration
// with its INI form.
#include "TransporteTestPki.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TDFeWebService.h"
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/integrator/TZUDaIntegrador.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"
#include "platform/net/testing/FakeHttpsServer.h"
#include "platform/testing/FileFaults.h"

#include <chrono>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using kiv::fiscal::testing::mensagem;
using kiv::fiscal::testing::pki;
using kiv::fiscal::testing::TransportePki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

const QString kServico = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");

// A status request as the NF-e services make it: address, namespace and action from the services table.
class TStatusServicoTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    QString AcaoForcada;  // replaces the table's action when set
    QString TextoRetorno;  // what the reply's log line says
    bool falharTratamento = false;
    int tratamentos = 0;
    void setArquivos(const QString& env, const QString& resp)
    {
        FPArqEnv = env;
        FPArqResp = resp;
    }
    void setHeader(const QString& h) { FPHeaderElement = h; }
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TStatusServicoTeste"); }

protected:
    void DefinirURL() override
    {
        double versao = 4.00;
        FPDFeOwner->LerServicoDeParams(QStringLiteral("NFe"), FPConfiguracoes->WebServices().UF(),
                                       FPConfiguracoes->WebServices().Ambiente, QStringLiteral("NfeStatusServico"),
                                       versao, FPURL, FPServico, FPSoapAction);
        FPVersaoServico = FormatarVersao(versao);
    }
    void DefinirServicoEAction() override
    {
        if (!AcaoForcada.isEmpty())
            FPSoapAction = AcaoForcada;
    }
    void DefinirDadosMsg() override
    {
        FPDadosMsg = QStringLiteral(
            "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
            "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");
    }
    void DefinirParametrosIntegrador() override
    {
        TDFeWebService::DefinirParametrosIntegrador();
        FPDFeOwner->Integrador->NomeComponente = QStringLiteral("NFCe");
        FPDFeOwner->Integrador->NomeMetodo = QStringLiteral("NfeStatusServico");
    }
    QString GerarVersaoDadosSoap() override
    {
        return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
    }
    QString TextoLogRetorno() override { return TextoRetorno; }
    bool TratarResposta() override
    {
        ++tratamentos;
        FPRetWS = FPRetornoWS;
        if (falharTratamento)
            throw ZADOdUVuDuriduvor(QStringLiteral("resposta recusada"));
        VerificarRetornoVazio();
        return true;
    }
};

const QByteArray kEnvelopeEsperado =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
    "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>";

const QByteArray kResposta =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
    "<cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo></retConsStatServ></nfeResultMsg></soap:Body>"
    "</soap:Envelope>";

// Records the messages shown; nothing else is expected of it here.
class DialogosTeste : public kiv::platform::ui::DialogService {
public:
    QStringList mostradas;
    void showMessage(const QString& text) override { mostradas << text; }
    kiv::platform::ui::DialogButton ask(const QString&, const QString& text, kiv::platform::ui::MessageIcon,
                                        kiv::platform::ui::DialogButtons, kiv::platform::ui::DialogButton) override
    {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return kiv::platform::ui::DialogButton::None;
    }
    void alert(const QString&, const QString& text, bool) override { ADD_FAILURE() << text.toStdString(); }
    void showError(const QString& summary, const QString&) override { ADD_FAILURE() << summary.toStdString(); }
    QString inputValue(const kiv::platform::ui::ValuePrompt&) override { return {}; }
    bool inputQuery(const QString&, const QString&, QString&) override { return false; }
};

class WebServiceTeste : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    FakeHttpsServer servidor{pki().servidor.certificate, pki().servidor.key, true};
    std::unique_ptr<TZUDaDFe> dfe = std::make_unique<TZUDaDFe>();
    std::unique_ptr<TStatusServicoTeste> ws;
    QStringList log;

    void SetUp() override
    {
        TConfiguracoes& c = dfe->Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(pki().pfx);
        c.Certificados().setSenha(TransportePki::kSenha);
        c.Arquivos().setPathSalvar(pasta.path());
        c.WebServices().setTimeOut(2000);
        dfe->SSL().ArquivoCA = pki().caFile;
        dfe->OnGerarLog = [this](const QString& linha, bool&) { log.append(linha); };
        // SP in homologation sends to the shared authority, which the table points at the local fake.
        c.WebServices().Params = QStringLiteral("[NFe_SP_H]\nUsar=NFe_SVRS_H\n[NFe_SVRS_H]\n"
                                                "NfeStatusServico_4.00=%1\nWSDL=WSDL_V4\nSoapAction=SOAP_V4\n"
                                                "[WSDL_V4]\nNfeStatusServico_4.00=%2\n"
                                                "[SOAP_V4]\nNfeStatusServico_4.00=%2/nfeStatusServicoNF\n")
                                     .arg(servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), kServico)
                                     .split(QLatin1Char('\n'));
        ws = std::make_unique<TStatusServicoTeste>(dfe.get());
    }
};

} // namespace

TEST_F(WebServiceTeste, SendsTheExactEnvelopeWithTheClientCertificateAndSavesFourFiles)
{
    dfe->Configuracoes().WebServices().Salvar = true;
    ws->setArquivos(QStringLiteral("ped-sta"), QStringLiteral("sta"));
    servidor.enqueue({200, kResposta, {}, 0, false});
    ASSERT_TRUE(ws->Executar());

    const auto pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].method, QByteArray("POST"));
    EXPECT_EQ(pedidos[0].body, kEnvelopeEsperado);
    EXPECT_EQ(pedidos[0].header("Content-Type"), QByteArray("application/soap+xml; charset=utf-8"));
    EXPECT_EQ(pedidos[0].path, QByteArray("/ws/NFeStatusServico4.asmx"));
    EXPECT_EQ(pedidos[0].header("SOAPAction"),
              QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\""));
    EXPECT_EQ(pedidos[0].clientCertificateDer, pki().a1.certificate.der());
    EXPECT_EQ(ws->RetornoWS().toUtf8(), kResposta);

    QStringList arquivos = QDir(pasta.path()).entryList(QDir::Files);
    arquivos.sort();
    ASSERT_EQ(arquivos.size(), 4) << arquivos.join(' ').toStdString();
    for (const char* fim : {"-ped-sta.xml", "-ped-sta-soap.xml", "-sta.xml", "-sta-soap.xml"})
        EXPECT_TRUE(std::any_of(arquivos.begin(), arquivos.end(), [&](const QString& a) { return a.endsWith(fim); }))
            << fim;
    QFile soap(pasta.filePath(*std::find_if(arquivos.begin(), arquivos.end(),
                                            [](const QString& a) { return a.endsWith("-ped-sta-soap.xml"); })));
    soap.open(QIODevice::ReadOnly);
    EXPECT_EQ(soap.readAll(), kEnvelopeEsperado);
    EXPECT_TRUE(log.contains(QStringLiteral("Inicio TStatusServicoTeste")));
}

TEST_F(WebServiceTeste, EnvelopeVariants)
{
    ws->AcaoForcada = QStringLiteral("*");
    ws->setHeader({});
    servidor.enqueue({200, kResposta, {}, 0, false});
    ASSERT_TRUE(ws->Executar());
    const auto pedidos = servidor.requests();
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_TRUE(pedidos[0].header("SOAPAction").isEmpty());
    EXPECT_FALSE(pedidos[0].body.contains("Header"));
    // Without file names nothing is saved.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(WebServiceTeste, RefusedStatusesCarryThePartsMessage)
{
    struct Caso {
        const char* nome;
        int status;
        QByteArray corpo;
    };
    for (const Caso& c : {Caso{"204", 204, {}}, Caso{"500", 500, "<Fault>falha</Fault>"}}) {
        SCOPED_TRACE(c.nome);
        servidor.enqueue({c.status, c.corpo, {}, 0, false});
        const QString msg = mensagem([&] { ws->Executar(); });
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: %1\r\nURL: ").arg(c.status) + ws->URL()))
            << msg.toStdString();
        EXPECT_TRUE(msg.endsWith(QString::fromUtf8(c.corpo)));
        EXPECT_TRUE(log.last().startsWith(QStringLiteral("ERRO: Erro Interno")));
        EXPECT_EQ(ws->tratamentos, 0);
    }
}

// A service that never stops or announces 600 MB is cut at the bound at once, said so; a gzip bomb is never
// inflated, and its bytes are no reply of the service.
TEST_F(WebServiceTeste, RepliesPastTheBoundAreRefusedQuickly)
{
    namespace t = kiv::platform::net::testing;
    const QString grande = QStringLiteral("Resposta maior que %1 bytes").arg(kiv::fiscal::kTamanhoMaximoXml);
    const struct {
        const char* nome;
        t::ScriptedReply resposta;
        QString trecho;
    } casos[] = {
        {"endless chunks", t::endlessChunkedReply(), grande},
        {"600 MB", t::hugeReply(), grande},
        {"gzip bomb", t::gzipBombReply(), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        servidor.enqueue(c.resposta);
        const auto inicio = std::chrono::steady_clock::now();
        const QString msg = mensagem([&] { ws->Executar(); });
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_TRUE(msg.contains(c.trecho)) << msg.toStdString();
    }
}

TEST_F(WebServiceTeste, EmptyReplyIsNoSuccess)
{
    servidor.enqueue({200, {}, {}, 0, false});
    EXPECT_EQ(mensagem([&] { ws->Executar(); }), QStringLiteral("Erro ao obter resposta do webservice."));
}

TEST_F(WebServiceTeste, TimeOutIsTheTimeOutError)
{
    dfe->Configuracoes().WebServices().setTimeOut(300);
    servidor.enqueue({200, kResposta, {}, 1500, false});
    bool tratadoPeloHook = false;
    dfe->OnTransmitError = [&](int, int erro, const QString&, const QByteArray&, const QString&, bool&, bool& tratado) {
        tratadoPeloHook = erro == 10060;
        tratado = true;  // a time-out is raised all the same
    };
    EXPECT_THROW(ws->Executar(), DEDOdORoVedozovuzIvazIri);
    EXPECT_TRUE(tratadoPeloHook);
}

TEST_F(WebServiceTeste, RetryHookSendsAgainAndHandledGoesOn)
{
    servidor.enqueue({200, {}, {}, 0, true});
    servidor.enqueue({200, kResposta, {}, 0, false});
    int chamadas = 0;
    dfe->OnTransmitError = [&](int, int, const QString&, const QByteArray&, const QString&, bool& retentar, bool&) {
        retentar = ++chamadas == 1;
    };
    EXPECT_TRUE(ws->Executar());
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(servidor.requests().size(), 2);

    // Handled only: the frame goes on to the reply handling with an empty reply.
    servidor.enqueue({500, {}, {}, 0, false});
    dfe->OnTransmitError = [&](int, int, const QString&, const QByteArray&, const QString&, bool&, bool& tratado) {
        tratado = true;
    };
    EXPECT_EQ(mensagem([&] { ws->Executar(); }), QStringLiteral("Erro ao obter resposta do webservice."));
}

TEST_F(WebServiceTeste, UntrustedServerIsRefused)
{
    kiv::platform::crypto::testing::TestCa outra(QStringLiteral("OUTRA AC"));
    outra.writePem(pasta.filePath(QStringLiteral("outra.pem")));
    dfe->SSL().ArquivoCA = pasta.filePath(QStringLiteral("outra.pem"));
    servidor.enqueue({200, kResposta, {}, 0, false});
    const QString msg = mensagem([&] { ws->Executar(); });
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Erro Interno: "))) << msg.toStdString();
    EXPECT_EQ(ws->tratamentos, 0);
}

TEST_F(WebServiceTeste, ExpiredCertificateIsNotSent)
{
    dfe->Configuracoes().Certificados().setDadosPFX(pki().pfxVencido);
    EXPECT_TRUE(mensagem([&] { ws->Executar(); })
                    .startsWith(QStringLiteral("Data de Validade do Certificado já expirou: ")));
    EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(WebServiceTeste, FailingReplyHandlingStillSavesTheReply)
{
    ws->setArquivos({}, QStringLiteral("sta"));
    ws->falharTratamento = true;
    servidor.enqueue({200, kResposta, {}, 0, false});
    EXPECT_EQ(mensagem([&] { ws->Executar(); }), QStringLiteral("resposta recusada"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(WebServiceTeste, ThreadedSendGivesUpAndTheOwnerOutlivesNoThread)
{
    TDFeSSL& ssl = dfe->SSL();
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 500;  // below a second: the caller gives up at the first look
    servidor.enqueue({200, kResposta, {}, 3000, false});
    EXPECT_EQ(mensagem([&] { (void)ssl.Enviar(kEnvelopeEsperado, servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), {}); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    // Destroying the component breaks off the abandoned send and waits for it.
    ws.reset();
    dfe.reset();
    SUCCEED();
}

TEST_F(WebServiceTeste, ThreadedSendReturnsTheReply)
{
    TDFeSSL& ssl = dfe->SSL();
    ssl.TimeOutPorThread = true;
    ssl.TimeOut = 3000;
    servidor.enqueue({200, kResposta, {}, 0, false});
    EXPECT_EQ(ssl.Enviar(kEnvelopeEsperado, servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), {}), kResposta);
    servidor.enqueue({500, "x", {}, 0, false});
    EXPECT_TRUE(mensagem([&] { (void)ssl.Enviar(kEnvelopeEsperado, servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), {}); })
                    .startsWith(QStringLiteral("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500")));
    // The town's key in the header goes on the thread's request too, and a caller that reads the status itself
    // gets the error page.
    servidor.enqueue({200, kResposta, {}, 0, false});
    (void)ssl.Enviar(kEnvelopeEsperado, servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), {}, {},
                     QStringLiteral("Bearer CHAVE-1"));
    ASSERT_FALSE(servidor.requests().isEmpty());
    EXPECT_EQ(servidor.requests().last().header("Authorization"), QByteArray("Bearer CHAVE-1"));
    servidor.enqueue({500, "pagina de erro", {}, 0, false});
    EXPECT_EQ(ssl.Enviar(kEnvelopeEsperado, servidor.url(QStringLiteral("/ws/NFeStatusServico4.asmx")), {}, {}, {}, false),
              QByteArray("pagina de erro"));
}

// ---- services table --------------------------------------------------------------------------------------------

namespace {

class Servicos : public ::testing::Test {
protected:
    TZUDaDFe dfe;
    void tabela(const QString& texto) { dfe.Configuracoes().WebServices().Params = texto.split('\n'); }
};

const char* kTabela = R"([NFe_AC_P]
Usar=NFe_SVRS_P
[NFe_SVRS_P]
NfeAutorizacao_4.00=https://svrs/aut4
NfeConsultaProtocolo_3.10=https://svrs/cons310
NfeConsultaProtocolo_2.00=https://svrs/cons200
NfeStatusServico=https://svrs/status
WSDL=WSDL_V4
SoapAction=SOAP_V4
[WSDL_V4]
NfeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4
[SOAP_V4]
NfeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote
[NFe_RO_P]
Usar=NFe_RR_P
[NFe_RR_P]
Usar=NFe_RO_P
[NFe_TO_P]
Usar=NFe_XX_P
[NFe_PI_P]
NfeAutorizacao_4.00=https://pi/aut4
)";

} // namespace

TEST_F(Servicos, UsarVersionsAndErrors)
{
    tabela(QString::fromUtf8(kTabela));
    double v = 4.00;
    QString url, servico, acao;
    dfe.LerServicoDeParams("NFe", "AC", TZUDaTipoAmbiente::taProducao, "NfeAutorizacao", v, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://svrs/aut4"));
    EXPECT_EQ(servico, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"));
    EXPECT_EQ(acao, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"));
    EXPECT_DOUBLE_EQ(v, 4.00);

    // Keys are found whatever their letter case; the highest version not above the asked one wins.
    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams("NFe", "AC", TZUDaTipoAmbiente::taProducao, "NFeConsultaProtocolo", 4.0), 3.10);
    EXPECT_EQ(dfe.LerURLDeParams("NFe", "AC", TZUDaTipoAmbiente::taProducao, "NfeConsultaProtocolo", 4.0),
              QStringLiteral("https://svrs/cons310"));
    v = 4.00;
    dfe.LerServicoDeParams("NFe", "AC", TZUDaTipoAmbiente::taProducao, "NfeStatusServico", v, url);
    EXPECT_EQ(url, QStringLiteral("https://svrs/status"));
    EXPECT_DOUBLE_EQ(v, 4.00);

    struct Caso {
        const char* uf;
        const char* servico;
        QString esperado;
    };
    const QString arq = QStringLiteral("\"ZUDaServicos\"");
    for (const Caso& c : {
             Caso{"RO", "NfeAutorizacao",
                  QStringLiteral("Redirecionamento circular detectado: Sessão \"NFe_RO_P\" no arquivo ") + arq},
             Caso{"TO", "NfeAutorizacao", QStringLiteral("Sessão \"NFe_XX_P\", não encontrada no arquivo ") + arq},
             Caso{"PI", "NfeInutilizacao",
                  QStringLiteral("URL para o serviço \"NfeInutilizacao\" não encontrada na sessão \"NFe_PI_P\" no "
                                 "arquivo ") + arq},
             Caso{"", "NfeAutorizacao", QStringLiteral("UF não pode ser vazia")},
         }) {
        SCOPED_TRACE(c.uf);
        double ver = 4.0;
        EXPECT_EQ(mensagem([&] {
                      dfe.LerServicoDeParams("NFe", c.uf, TZUDaTipoAmbiente::taProducao, c.servico, ver, url);
                  }),
                  c.esperado);
    }
}

TEST_F(Servicos, ShippedTableFindsTheAuthoritiesAddresses)
{
    // The table built into the program, as the NF-e configuration names it.
    dfe.Configuracoes().WebServices().ResourceName = QStringLiteral("ZUDaNFeServicos");
    dfe.Configuracoes().Arquivos().setIniServicos(QStringLiteral("/nao/existe.ini"));
    double v = 4.00;
    QString url, servico, acao;
    dfe.LerServicoDeParams("NFe", "AC", TZUDaTipoAmbiente::taProducao, "NfeAutorizacao", v, url, servico, acao);
    EXPECT_EQ(url, QStringLiteral("https://nfe.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"));
    EXPECT_EQ(servico, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"));
    EXPECT_EQ(acao, QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"));
    v = 4.00;
    dfe.LerServicoDeParams("NFCe", "SP", TZUDaTipoAmbiente::taHomologacao, "NfeStatusServico", v, url);
    EXPECT_EQ(url, QStringLiteral("https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx"));
}

TEST_F(Servicos, SchemaFiles)
{
    QTemporaryDir dir;
    for (const char* nome : {"consStatServ_v3.10.xsd", "consStatServ_v4.00.xsd", "retEnvEvento.xsd"}) {
        QFile f(dir.filePath(nome));
        f.open(QIODevice::WriteOnly);
    }
    dfe.Configuracoes().Arquivos().setPathSchemas(dir.path());
    double v = 3.50;
    EXPECT_TRUE(dfe.ObterArquivoSchema("consStatServ", v).endsWith("consStatServ_v3.10.xsd"));
    EXPECT_DOUBLE_EQ(v, 3.10);
    v = 2.00;
    EXPECT_TRUE(dfe.ObterArquivoSchema("consStatServ", v).isEmpty());
    EXPECT_DOUBLE_EQ(v, 0);
    v = 0;
    EXPECT_TRUE(dfe.ObterArquivoSchema("retEnvEvento", v).endsWith("retEnvEvento.xsd"));
    QTemporaryDir vazia;
    dfe.Configuracoes().Arquivos().setPathSchemas(vazia.path());
    v = 4.0;
    EXPECT_TRUE(mensagem([&] { (void)dfe.ObterArquivoSchema("consStatServ", v); })
                    .startsWith(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n")));
}

TEST_F(Servicos, GravarAndErrors)
{
    QTemporaryDir dir;
    dfe.Configuracoes().Arquivos().setPathSalvar(dir.path());
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("a.xml"), QStringLiteral("<a>ção</a><-><->")));
    QFile f(dir.filePath("a.xml"));
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xc3\xa7\xc3\xa3o</a>"));
    EXPECT_TRUE(dfe.Gravar(dir.filePath("sub/b.xml"), QStringLiteral("<b/>")));
    EXPECT_TRUE(QFile::exists(dir.filePath("sub/b.xml")));
    EXPECT_EQ(mensagem([&] { dfe.Gravar(dir.path() + "/", "<b/>"); }), QStringLiteral("Nome de arquivo não informado"));
    // a file that could be opened but not written whole (a full disk) is a failure, not a saved file
    if (QFileInfo::exists(QStringLiteral("/dev/full")))
        EXPECT_TRUE(mensagem([&] { dfe.Gravar(QStringLiteral("/dev/full"), "<b/>"); })
                        .startsWith(QStringLiteral("Erro ao salvar.\r\n")));

    bool viu = false;
    dfe.OnGerarLog = [&](const QString& l, bool& tratado) {
        viu = l == QStringLiteral("ERRO: falhou");
        tratado = true;
    };
    const std::runtime_error erro("falhou");
    EXPECT_NO_THROW(dfe.GerarException({}, &erro));
    EXPECT_TRUE(viu);
}

// A saved document over the good file already there, with the disk full or the program killed while it writes:
// the good file stays whole and nothing else is left in the folder. A file holding an authorised document is never
// written over with other bytes, whatever the fault.
TEST_F(Servicos, GravarOverAGoodFile)
{
    const QByteArray declaracao("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString corpo = QString(20000, QLatin1Char('x'));
    const QString assinada = QStringLiteral("<NFe><infNFe>%1</infNFe></NFe>").arg(corpo);
    const QString autorizada = QStringLiteral("<nfeProc><NFe><infNFe>%1</infNFe></NFe><protNFe/></nfeProc>").arg(corpo);
    const QString evento = QStringLiteral("<procEventoNFe><evento>%1</evento><retEvento/></procEventoNFe>").arg(corpo);
    enum Falha { Nenhuma, DiscoCheio, Morto };
    const struct {
        const char* caso;
        QString antes, novo;
        Falha falha;
        bool substitui;   // the new bytes end up in the file
        bool recusa;      // refused for the authorised document there
    } casos[] = {
        {"signed note replaced by the authorised one", assinada, autorizada, Nenhuma, true, false},
        {"full disk while replacing", assinada, autorizada, DiscoCheio, false, false},
        {"killed while replacing", assinada, autorizada, Morto, false, false},
        {"authorised note, other bytes", autorizada, autorizada + QStringLiteral(" "), Nenhuma, false, true},
        {"authorised note, other bytes, full disk", autorizada, assinada, DiscoCheio, false, true},
        {"authorised event, other bytes", evento, evento.left(100), Nenhuma, false, true},
        {"authorised note, same bytes", autorizada, autorizada, Nenhuma, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("nota.xml"));
        dfe.Configuracoes().Arquivos().setPathSalvar(dir.path());
        ASSERT_TRUE(dfe.Gravar(arquivo, c.antes));
        const QByteArray bom = declaracao + c.antes.toUtf8();
        QStringList log;
        dfe.OnGerarLog = [&](const QString& l, bool& tratado) {
            log << l;
            tratado = true;
        };
        bool gravou = false;
        switch (c.falha) {
        case Nenhuma:
            gravou = dfe.Gravar(arquivo, c.novo);
            break;
        case DiscoCheio: {
            const kiv::platform::testing::FullDisk cheio(4096);
            gravou = dfe.Gravar(arquivo, c.novo);
            break;
        }
        case Morto:
            EXPECT_TRUE(kiv::platform::testing::killedWhileWriting(4096, [&] { (void)dfe.Gravar(arquivo, c.novo); }));
            break;
        }
        dfe.OnGerarLog = {};
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.substitui ? declaracao + c.novo.toUtf8() : bom);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("nota.xml")});
        if (c.falha != Morto)
            EXPECT_EQ(gravou, c.substitui);
        EXPECT_EQ(log.size() == 1 && log[0].contains(QStringLiteral("documento autorizado")), c.recusa) << log.join('|').toStdString();
        if (c.falha == DiscoCheio && !c.recusa)
            EXPECT_TRUE(log.size() == 1 && log[0].startsWith(QStringLiteral("ERRO: Erro ao salvar.")));
    }
}

// Files saved inside a batch reach the disk when it ends, all of them (the folder made when missing); the rules of
// Gravar hold as each is saved (an authorised document is not written over, also by a later file of the batch); a
// batch left on an error names none of them, one opened inside another waits for the outer one, and a file that
// cannot be written fails as Gravar does, the others written.
TEST_F(Servicos, GravarInABatch)
{
    const QString autorizada = QStringLiteral("<nfeProc><NFe/><protNFe/></nfeProc>");
    QTemporaryDir dir;
    dfe.Configuracoes().Arquivos().setPathSalvar(dir.path());
    ASSERT_TRUE(dfe.Gravar(QStringLiteral("aut.xml"), autorizada));
    QStringList log;
    dfe.OnGerarLog = [&](const QString& l, bool& tratado) {
        log << l;
        tratado = true;
    };
    const auto nomes = [&] {
        QStringList r;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << QDir(dir.path()).relativeFilePath(it.next());
        r.sort();
        return r;
    };
    {
        TZUDaDFe::GravacaoEmLote lote(dfe);
        EXPECT_TRUE(dfe.Gravar(QStringLiteral("1-rps.xml"), QStringLiteral("<rps/>")));
        {
            TZUDaDFe::GravacaoEmLote dentro(dfe);
            EXPECT_TRUE(dfe.Gravar(dir.filePath(QStringLiteral("sub/2-rps.xml")), QStringLiteral("<rps>ç</rps>")));
            EXPECT_TRUE(dentro.Concluir());
        }
        EXPECT_FALSE(dfe.Gravar(QStringLiteral("aut.xml"), QStringLiteral("<NFe/>")));
        EXPECT_TRUE(dfe.Gravar(QStringLiteral("lote.xml"), autorizada));
        EXPECT_FALSE(dfe.Gravar(QStringLiteral("lote.xml"), QStringLiteral("<outro/>")));
        EXPECT_EQ(nomes(), QStringList{"aut.xml"});
        EXPECT_TRUE(lote.Concluir());
    }
    EXPECT_EQ(nomes(), (QStringList{"1-rps.xml", "aut.xml", "lote.xml", "sub/2-rps.xml"}));
    QFile f(dir.filePath(QStringLiteral("sub/2-rps.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rps>\xc3\xa7</rps>"));
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(log.filter(QStringLiteral("documento autorizado")).size() == 2) << log.join('|').toStdString();

    // left on an error: nothing named
    try {
        TZUDaDFe::GravacaoEmLote lote(dfe);
        EXPECT_TRUE(dfe.Gravar(QStringLiteral("3-rps.xml"), QStringLiteral("<rps/>")));
        throw std::runtime_error("assinatura falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("3-rps.xml"))));
    // a file that cannot be written: the failure is Gravar's, the others written
    log.clear();
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        TZUDaDFe::GravacaoEmLote lote(dfe);
        EXPECT_TRUE(dfe.Gravar(QStringLiteral("4-rps.xml"), QStringLiteral("<rps/>")));
        EXPECT_TRUE(dfe.Gravar(QStringLiteral("/dev/full"), QStringLiteral("<rps/>")));
        EXPECT_FALSE(lote.Concluir());
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("4-rps.xml"))));
        EXPECT_TRUE(log.size() == 1 && log[0].startsWith(QStringLiteral("ERRO: Erro ao salvar."))) << log.join('|').toStdString();
    }
    dfe.OnGerarLog = {};
}

// ---- configuration ----------------------------------------------------------------------------------------------

TEST(Configuracoes, SettersAndForwarding)
{
    TZUDaDFe dfe;
    TConfiguracoes& c = dfe.Configuracoes();
    c.WebServices().setTentativas(0);
    c.WebServices().setIntervaloTentativas(200);
    EXPECT_EQ(c.WebServices().Tentativas(), 5);
    EXPECT_EQ(c.WebServices().IntervaloTentativas(), 1000u);
    c.WebServices().setUF("XX");
    EXPECT_EQ(c.WebServices().UFCodigo(), 35);
    c.WebServices().setUF("RJ");
    EXPECT_EQ(c.WebServices().UFCodigo(), 33);

    c.Geral().setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    c.Geral().setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    c.Geral().setSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libOpenSSL);
    c.Geral().setSSLHttpLib(TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(c.Geral().SSLLib(), TSSLLib::libCustom);
    EXPECT_EQ(dfe.SSL().SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_THROW(c.Geral().setSSLLib(TSSLLib::libCapicom), ZADOdUVuDuriduvor);
    EXPECT_EQ(c.Geral().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);

    c.WebServices().setTimeOut(1234);
    c.WebServices().setProxyHost("proxy");
    EXPECT_EQ(dfe.SSL().TimeOut, 1234);
    EXPECT_EQ(dfe.SSL().ProxyHost, QStringLiteral("proxy"));
    c.Geral().setFormatoAlerta("sem marcadores");
    EXPECT_EQ(c.Geral().FormatoAlerta(), TGeralConf::kFormatoAlertaPadrao);

    TArquivosConf& a = c.Arquivos();
    a.setSepararPorDia(true);
    EXPECT_TRUE(a.SepararPorMes());
    a.setSepararPorMes(false);
    EXPECT_FALSE(a.SepararPorDia());
    QTemporaryDir dir;
    a.setSepararPorDia(true);
    const QString p = a.GetPath(dir.path(), {}, {}, {}, QDate(2024, 3, 5));
    EXPECT_TRUE(p.endsWith(QStringLiteral("/202403/05"))) << p.toStdString();
    EXPECT_TRUE(QDir(p).exists());
}

TEST(Configuracoes, IniRoundTripWithProtectedPasswords)
{
    QTemporaryDir dir;
    TZUDaDFe origem;
    TConfiguracoes c(&origem, QStringLiteral("NFe"));
    c.PastaChaveSegredos = dir.path();
    c.Certificados().setSenha("senha-do-certificado");
    c.Certificados().setArquivoPFX("/certs/empresa.pfx");
    c.WebServices().setProxyHost("proxy.local");
    c.WebServices().setProxyPass("senha-do-proxy");
    c.WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    c.WebServices().setTimeOut(9000);
    c.Arquivos().setPathSalvar(dir.path());
    c.RespTec().IdCSRT = 7;
    kiv::platform::IniFile ini;
    c.GravarIni(ini);
    const QString texto = ini.toText();
    EXPECT_FALSE(texto.contains("senha-do-certificado"));
    EXPECT_FALSE(texto.contains("senha-do-proxy"));
    EXPECT_TRUE(ini.readString(u"DFe", u"Senha").startsWith(kiv::platform::crypto::SecretProtector::kPrefix));
    EXPECT_TRUE(ini.readString(u"Proxy", u"Senha").startsWith(kiv::platform::crypto::SecretProtector::kPrefix));
    EXPECT_EQ(ini.readString(u"NFe", u"Ambiente"), QStringLiteral("0"));

    TZUDaDFe destino;
    TConfiguracoes d(&destino, QStringLiteral("NFe"));
    d.PastaChaveSegredos = dir.path();
    d.LerIni(kiv::platform::IniFile::fromText(texto), true);
    EXPECT_EQ(d.Certificados().Senha(), QByteArray("senha-do-certificado"));
    EXPECT_EQ(destino.SSL().Senha(), QByteArray("senha-do-certificado"));
    EXPECT_EQ(d.WebServices().ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(d.Certificados().ArquivoPFX(), QStringLiteral("/certs/empresa.pfx"));
    EXPECT_EQ(d.WebServices().Ambiente, TZUDaTipoAmbiente::taProducao);
    EXPECT_EQ(d.WebServices().TimeOut(), 9000);
    EXPECT_EQ(d.RespTec().IdCSRT, 7);

    // Files of older versions: the certificate password in Base64, the proxy's scrambled with the host name.
    const QByteArray proxyAntigo = TDFeSSL::StrCrypt("velha-proxy", "proxy.velho").toBase64();
    const QString antigo = QStringLiteral("[DFe]\nSenha=%1\n[Proxy]\nServidor=proxy.velho\nSenha=%2\n")
                               .arg(QString::fromLatin1(QByteArray("velha-cert").toBase64()),
                                    QString::fromLatin1(proxyAntigo));
    TConfiguracoes e(nullptr, QStringLiteral("NFe"));
    e.PastaChaveSegredos = dir.path();
    e.LerIni(kiv::platform::IniFile::fromText(antigo), true);
    EXPECT_EQ(e.Certificados().Senha(), QByteArray("velha-cert"));
    EXPECT_EQ(e.WebServices().ProxyPass(), QStringLiteral("velha-proxy"));

    EXPECT_EQ(mensagem([&] { e.LerIni(kiv::platform::IniFile::fromText(u"[NFe]\nAmbiente=7\n"), true); }),
              QStringLiteral("7 não é valor válido para TZUDaTipoAmbiente"));

    // Without a section name only the shared sections are written.
    TConfiguracoes semSecao(nullptr);
    kiv::platform::IniFile so;
    semSecao.GravarIni(so);
    EXPECT_EQ(so.sections(), (QStringList{"DFe", "Proxy"}));
}

TEST(TDFeSSLUrlPfx, FetchedPfxIsLoadedAndKeptAsTheLocalCopy)
{
    FakeHttpsServer servidor(pki().servidor.certificate, pki().servidor.key);
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("certs/empresa.pfx"));
    TDFeSSL ssl;
    ssl.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    ssl.ArquivoCA = pki().caFile;
    ssl.setURLPFX(servidor.url(QStringLiteral("/empresa.pfx")));
    ssl.setArquivoPFX(copia);
    ssl.setSenha(TransportePki::kSenha);
    servidor.enqueue({200, pki().pfx, {}, 0, false});
    EXPECT_EQ(ssl.CertCNPJ(), QStringLiteral("11222333000181"));
    ASSERT_EQ(servidor.requests().size(), 1);
    EXPECT_TRUE(servidor.requests()[0].clientCertificateDer.isEmpty());  // no client certificate for the fetch
    EXPECT_TRUE(ssl.UseCertificateHTTP);
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pki().pfx);
    // From now on the bytes in memory are the source.
    EXPECT_EQ(ssl.DadosPFX(), pki().pfx);
    EXPECT_TRUE(ssl.URLPFX().isEmpty());

    TDFeSSL falha;
    falha.setSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    falha.setSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    falha.ArquivoCA = pki().caFile;
    falha.setURLPFX(servidor.url(QStringLiteral("/sumiu.pfx")));
    servidor.enqueue({404, "nada", {}, 0, false});
    EXPECT_EQ(mensagem([&] { falha.CarregarCertificado(); }),
              QStringLiteral("Http erro 404, baixando Certificado de ") + falha.URLPFX());
}

TEST_F(WebServiceTeste, TransportHookRepliesFollowTheStatusRule)
{
    struct Caso {
        const char* nome;
        int status;
        int erro;
        QString esperado;
    };
    for (const Caso& c : {Caso{"200", 200, 0, QStringLiteral("<nada>")},
                          Caso{"500", 500, 0, QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ")},
                          Caso{"erro de transporte", 0, 12029, QStringLiteral("Erro ao Transmitir")}}) {
        SCOPED_TRACE(c.nome);
        dfe->OnTransmit = [&](const QByteArray& dados, const QString&, const QString&, const QString&,
                              QByteArray& resposta, int& status, int& erro) {
            EXPECT_EQ(dados, kEnvelopeEsperado);
            resposta = kResposta;
            status = c.status;
            erro = c.erro;
        };
        EXPECT_TRUE(mensagem([&] { ws->Executar(); }).startsWith(c.esperado));
    }
    EXPECT_TRUE(servidor.requests().isEmpty());
}

TEST_F(WebServiceTeste, IntegratorCarriesTheEnvelope)
{
    QTemporaryDir entrada, saida;
    TZUDaIntegrador integrador;
    TComandoIntegrador& c = integrador.ComandoIntegrador();
    c.setPastaInput(entrada.path());
    c.setPastaOutput(saida.path());
    std::int64_t relogio = 0;
    c.Relogio = [&] { return relogio; };
    QString pedido;
    c.Dormir = [&](int ms) {
        relogio += ms;
        const QStringList arquivos = QDir(entrada.path()).entryList({QStringLiteral("*.xml")}, QDir::Files);
        if (arquivos.isEmpty())
            return;
        QFile req(QDir(entrada.path()).filePath(arquivos.first()));
        req.open(QIODevice::ReadOnly);
        pedido = QString::fromLatin1(req.readAll());
        req.close();
        req.remove();
        QFile resp(QDir(saida.path()).filePath(QStringLiteral("r.xml")));
        resp.open(QIODevice::WriteOnly);
        resp.write("<Integrador><Identificador><Valor>" + QByteArray::number(integrador.NumeroSessao())
                   + "</Valor></Identificador><Resposta><retorno>" + QByteArray::number(integrador.NumeroSessao())
                   + "|0|ok|||x|" + kResposta.toBase64() + "</retorno></Resposta></Integrador>");
    };
    dfe->Integrador = &integrador;
    ASSERT_TRUE(ws->Executar());
    EXPECT_EQ(ws->RetornoWS().toUtf8(), kResposta);
    EXPECT_TRUE(servidor.requests().isEmpty());
    EXPECT_TRUE(pedido.contains(QStringLiteral("<Nome>versaoDados</Nome><Valor>4.00</Valor>")));
    EXPECT_TRUE(pedido.contains(QStringLiteral("<Nome>cUF</Nome><Valor>35</Valor>")));
    EXPECT_TRUE(pedido.contains(QStringLiteral("<Nome>dados</Nome><Valor>") + QString::fromLatin1(kEnvelopeEsperado.toBase64())));
    dfe->Integrador = nullptr;
}

TEST_F(WebServiceTeste, VisualizarShowsTheReplyThroughTheDialogService)
{
    DialogosTeste dialogos;
    dfe->Dialogos = &dialogos;
    ws->TextoRetorno = QStringLiteral("Status: 107 - Servico em Operacao");
    dfe->OnTransmit = [](const QByteArray&, const QString&, const QString&, const QString&, QByteArray& resposta,
                         int& status, int&) {
        resposta = kResposta;
        status = 200;
    };
    struct Caso {
        const char* nome;
        bool visualizar;
        bool logTrata;
        bool mostra;
    };
    for (const Caso& c : {Caso{"Visualizar ligado", true, false, true}, Caso{"Visualizar desligado", false, false, false},
                          Caso{"o log tratou a linha", true, true, false}}) {
        SCOPED_TRACE(c.nome);
        dialogos.mostradas.clear();
        dfe->Configuracoes().WebServices().Visualizar = c.visualizar;
        dfe->OnGerarLog = [&](const QString&, bool& tratado) { tratado = c.logTrata; };
        ASSERT_TRUE(ws->Executar());
        // the start line is logged without showing; only the reply's line may be shown
        EXPECT_EQ(dialogos.mostradas,
                  c.mostra ? QStringList{QStringLiteral("Status: 107 - Servico em Operacao")} : QStringList{});
    }
}

TEST_F(WebServiceTeste, AnIntegratorThatGoesAwayIsNoLongerUsed)
{
    auto integrador = std::make_unique<TZUDaIntegrador>();
    dfe->Integrador = integrador.get();
    ASSERT_TRUE(ws->UsaIntegrador());
    integrador.reset();
    EXPECT_TRUE(dfe->Integrador.isNull());
    EXPECT_FALSE(ws->UsaIntegrador());
    int enviados = 0;
    dfe->OnTransmit = [&](const QByteArray&, const QString&, const QString&, const QString&, QByteArray& resposta,
                          int& status, int&) {
        ++enviados;
        resposta = kResposta;
        status = 200;
    };
    ASSERT_TRUE(ws->Executar());
    EXPECT_EQ(enviados, 1);
}

TEST_F(WebServiceTeste, WriterOptionsTakeTheSettingsTimeZone)
{
    TConfiguracoes& c = dfe->Configuracoes();
    c.WebServices().TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    c.WebServices().TimeZoneConf.setTimeZoneStr(QStringLiteral("-05:00"));
    c.WebServices().QuebradeLinha = QStringLiteral("|");
    struct Opcoes : TZUDaXmlWriterOptions {};
    Opcoes opcoes;
    TTimeZoneConf fuso;
    ws->AplicarOpcoesWriter(opcoes, fuso);
    EXPECT_EQ(fuso.ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(fuso.TimeZoneStr(), QStringLiteral("-05:00"));
    EXPECT_EQ(opcoes.QuebraLinha, QStringLiteral("|"));
}
