// Santander's SOAP client against the fake bank: the registration envelope with the caller's
// ticket, the ticket service, and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Santander.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::platform::Decimal;

namespace {

// Checks the Santander client against a fake bank over SOAP: the envelopes it posts, the fields it
// reads back and the writer it picks for a configured version. The fixture prepares one title
// whose message holds the ticket, and a test scripts a route, sends, and compares the recorded
// request and the title's return record. Registration and ticket creation go to different
// endpoints, chosen by the configured operation. The teardown reads the log and expects neither
// ticket in it, so every test has to make at least one send that is logged.
const QByteArray kCobranca = "/ymbsrv/CobrancaV3EndpointService";
const QByteArray kTicket = "/dl-ticket-services/TicketEndpointService";
const QByteArray kRegistrado =
    R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>)"
    R"(<ns2:registraTituloResponse xmlns:ns2="http://impl.webservice.v3.ymb.app.bsbr.altec.com/"><return>)"
    "<descricaoErro>00000 - Titulo registrado em cobranca</descricaoErro><dtNsu>01122026</dtNsu><nsu>452</nsu>"
    "<titulo><cdBarra>03399000000000000000000000000000000000000000</cdBarra>"
    "<linDig>03399.00000 00000.000000 00000.000000 0 00000000010000</linDig><nossoNumero>000000000123</nossoNumero>"
    "</titulo></return></ns2:registraTituloResponse></soapenv:Body></soapenv:Envelope>";
const QByteArray kTicketEmitido =
    R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"><soapenv:Body>)"
    "<ns2:createResponse><TicketResponse><message/><retCode>0</retCode><ticket>VGlja2V0RG9CYW5jbw==</ticket>"
    "</TicketResponse></ns2:createResponse></soapenv:Body></soapenv:Envelope>";

class BoletoWSSantander : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSantander);
        b.Cedente().CedenteWS.ClientID = QStringLiteral("ESTACAO01");
        TZUDaWebService& ws = b.Configuracoes().WebService;
        // An empty version selects the SOAP writer; "V1" would switch to the API one.
        ws.VersaoDF.clear();
        // The client has to trust the fake's certificate authority, or the TLS connection would
        // fail.
        ws.ArquivoCA = FakeBankApi::caFile();
        ws.UseCertificateHTTP = false;
        // Production is required here because the SOAP client has no homologation address and
        // refuses that environment.
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Configuracoes().Arquivos.LogNivel = TNivelLog::logParanoico;
        // The log goes into the temporary folder, where the teardown opens it.
        b.Configuracoes().Arquivos.PathGravarRegistro = pasta.path();
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // The NSU is the document number followed by the instalment, so 45 and 2 give 452. The
        // document date, 1 December 2026, becomes the dtNsu 01122026.
        t.NumeroDocumento = QStringLiteral("45");
        t.setParcela(2);
        t.DataDocumento = QDate(2026, 12, 1);
        t.setValorDocumento(Decimal::parse(u"100.00"));
        // The registration takes its ticket from the title's message text.
        t.Mensagem = QStringList{QStringLiteral("VGlja2V0RG9DbGllbnRl")};
    }
    void TearDown() override
    {
        QFile f(pasta.filePath(QStringLiteral("ArqBoletoWS.log")));
        // Fails the test if no log was written, so the two searches below cannot pass on an absent
        // file.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        EXPECT_FALSE(log.contains(QStringLiteral("VGlja2V0RG9DbGllbnRl")));
        EXPECT_FALSE(log.contains(QStringLiteral("VGlja2V0RG9CYW5jbw==")));
    }
    bool enviar()
    {
        // A new client is built for each send, while settings, titles and results live in b and
        // survive it.
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    // Needs at least one title in the list, which SetUp provides.
    TZUDaBoletoRetornoWS& retorno() { return b.ListadeBoletos().Objects(0).RetornoWeb; }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

TEST_F(BoletoWSSantander, RegistroComTicketDoChamador)
{
    fake.responder("POST", kCobranca, FakeBankApi::xml(200, kRegistrado), "INCLUI_BOLETO");
    ASSERT_TRUE(enviar());
    const RecordedRequest p = fake.pedidos().last();
    EXPECT_EQ(p.path, kCobranca);
    // The quotes are part of the SOAPAction header value.
    EXPECT_EQ(p.header("SOAPAction"), QByteArray("\"INCLUI_BOLETO\""));
    EXPECT_EQ(p.header("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    // Compared as text, so the namespace order and the blank before the closing bracket matter.
    // The station comes from ClientID, and tpAmbiente is P for production.
    EXPECT_EQ(p.body,
              QByteArray(R"(<soapenv:Envelope xmlns:impl="http://impl.webservice.v3.ymb.app.bsbr.altec.com/" )"
                         R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" ><soapenv:Header/><soapenv:Body>)"
                         "<impl:registraTitulo><dto><dtNsu>01122026</dtNsu><estacao>ESTACAO01</estacao><nsu>452</nsu>"
                         "<ticket>VGlja2V0RG9DbGllbnRl</ticket><tpAmbiente>P</tpAmbiente></dto></impl:registraTitulo>"
                         "</soapenv:Body></soapenv:Envelope>"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(r.DadosRet.ControleNegocial.NSU, QStringLiteral("452"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("000000000123"));
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("03399.00000 00000.000000 00000.000000 0 00000000010000"));
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("03399000000000000000000000000000000000000000"));
    // Excecao holds the bank's description even on success, here with code 00000, so a filled
    // value does not by itself mean failure.
    EXPECT_EQ(r.DadosRet.Excecao, QStringLiteral("00000 - Titulo registrado em cobranca"));
}

// The ticket request uses its own endpoint and impl namespace, and its SOAP body is empty. From
// the reply, retCode goes to CodRetorno and the ticket to ControleNegocial.Retorno.
TEST_F(BoletoWSSantander, TicketComCorpoVazioNoServicoDeTickets)
{
    b.Configuracoes().WebService.Operacao = TOperacao::tpTicket;
    fake.responder("POST", kTicket, FakeBankApi::xml(200, kTicketEmitido), "GERA_TICKET");
    ASSERT_TRUE(enviar());
    const RecordedRequest p = fake.pedidos().last();
    EXPECT_EQ(p.path, kTicket);
    EXPECT_EQ(p.body, QByteArray(R"(<soapenv:Envelope xmlns:impl="http://impl.webservice.dl.app.bsbr.altec.com/" )"
                                 R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" ><soapenv:Header/><soapenv:Body>)"
                                 "</soapenv:Body></soapenv:Envelope>"));
    EXPECT_EQ(retorno().CodRetorno, QStringLiteral("0"));
    EXPECT_EQ(retorno().DadosRet.ControleNegocial.Retorno, QStringLiteral("VGlja2V0RG9CYW5jbw=="));
}

// The version must match 1 as a whole, with an optional V in either case, to select the API
// writer. "1.2" and "V02" do not match and stay with SOAP.
TEST_F(BoletoWSSantander, VersaoEAmbienteEscolhemOuRecusam)
{
    const struct {
        const char* versao;
        const char* escritor;
    } casos[] = {{"", "TBoletoW_Santander"}, {"1.2", "TBoletoW_Santander"}, {"V02", "TBoletoW_Santander"},
                 {"V1", "TBoletoW_Santander_API"}, {"v1", "TBoletoW_Santander_API"}, {"1", "TBoletoW_Santander_API"}};
    for (const auto& c : casos) {
        b.Configuracoes().WebService.VersaoDF = QString::fromLatin1(c.versao);
        TBoletoWS ws(b);
        // Picks the writer without sending anything, so these cases need no route on the fake.
        ws.SelecionarBanco(TZUDaTipoCobranca::cobSantander);
        EXPECT_EQ(ws.Escritor()->ClassName(), QString::fromLatin1(c.escritor)) << c.versao;
    }
    b.Configuracoes().WebService.VersaoDF.clear();
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    QString mensagem;
    // If nothing is thrown the message stays empty and the comparison below fails.
    try {
        enviar();
    } catch (const EZUDaBoleto& e) {
        mensagem = e.message();
    }
    EXPECT_EQ(mensagem, QStringLiteral("A URL Homologação não foi definida para o metodo"));
    EXPECT_TRUE(fake.pedidos().isEmpty());
    // Something is logged, so the log check of the fixture reads a file.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
    fake.responder("POST", kCobranca, FakeBankApi::xml(200, kRegistrado));
    EXPECT_TRUE(enviar());
}

} // namespace
