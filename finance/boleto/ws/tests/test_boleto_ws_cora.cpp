// Cora's invoice API client against the fake bank: mutual TLS, the token from the client id
// alone, the registration body in cents, the idempotency key of a title, the other operations,
// the list query and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Cora.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::VerificarLog;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// Exercises the Cora client against a fake bank that demands a token before each registration,
// covering requests, refusals, replies and paged lists. The invoice routes answer with whatever
// the fixture's resposta holds at that moment, so a test changes the bank's answer by assigning
// that member before it sends. titulo() appends a fresh title on each call, and tests that need a
// single one clear the list first. Results are read from retorno() or, for list queries, from the
// list of returned records. When a test ends, TearDown checks the log against the secret, the
// certificate password and the tokens issued.
const QByteArray kInvoices = "/v2/invoices";
// our_number has 13 digits, while the reader is expected to keep the last ten, 0123456789.
const QByteArray kRegistrado =
    R"({"id":"inv_Xk2p9","code":"NF-77","status":"OPEN","payment_options":{"bank_slip":{"barcode":"40391000000150750000000000000000000000000000",)"
    R"("digitable":"40390.00007 1","our_number":"0000123456789","url":"https://example.invalid/boleto.pdf"}},"pix":{"emv":"00020101021226"}})";

// The Cora layout is not on this branch yet: a layout with the same nosso-número length (10)
// and the same interest codes ("1" and "2") stands in, and the dispatcher makes the Cora client.
constexpr auto kLayoutDeTeste = TZUDaTipoCobranca::cobDaycoval;

using DespachoCora = kiv::finance::boleto::testing::DespachoCom<TBoletoW_Cora, TRetornoEnvio_Cora>;

// The server, the boleto component, the temporary folder and retorno() come from the base class;
// this class adds the Cora settings and the replaceable reply.
class BoletoWSCora : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(kLayoutDeTeste);
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.ArquivoCA = FakeBankApi::caFile();
        // The PFX is created with the same password that setSenha receives next. The two must
        // agree for the client to open the certificate.
        ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
        ws.setSenha("senha-pfx");
        ws.UseCertificateHTTP = true;
        ws.TimeOut = 4000;
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        TZUDaArquivos& a = b.Configuracoes().Arquivos;
        a.LogNivel = TNivelLog::logParanoico;
        a.PathGravarRegistro = pasta.path();
        b.Cedente().CedenteWS.ClientID = QStringLiteral("int-cora-loja");
        // A secret is configured although the token request must not send it. This lets the tests
        // check that it stays out of both the request and the log.
        b.Cedente().CedenteWS.ClientSecret = QStringLiteral("nao-usado-pela-cora");
        fake.rotaToken("/token");
        // The client is accepted with no secret, so the token depends on the client id alone.
        fake.aceitarCliente(QStringLiteral("int-cora-loja"), QString());
        // The lambda reads resposta when the request arrives, not when the route is set up. That
        // is why assigning the member later is enough and the routes need no new script.
        fake.responder("POST", kInvoices, [this](const RecordedRequest&) { return resposta; });
        fake.responder("DELETE", "/v2/invoices/inv_Xk2p9", [this](const RecordedRequest&) { return resposta; });
        fake.responder("GET", "/v2/invoices/inv_Xk2p9", [this](const RecordedRequest&) { return resposta; });
        fake.responder("GET", kInvoices, [this](const RecordedRequest&) { return resposta; });
    }
    void TearDown() override
    {
        QStringList segredos{QStringLiteral("nao-usado-pela-cora"), QStringLiteral("senha-pfx")};
        // Tokens are added here because their values are known only after the fake bank has issued
        // them.
        segredos << fake.tokensEmitidos();
        // The last argument says whether the bank received any request; tests refused before
        // sending have none.
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), segredos, !fake.pedidos().isEmpty());
    }
    // Appends a new title each time it is called, so it is not a plain accessor: two calls give
    // two registrations in one send. The reference is for adjusting the title before sending and
    // must not be used after the list is cleared.
    TZUDaTitulo& titulo(const QString& seuNumero = QStringLiteral("NF-77"))
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Zero is the only number tried here that is accepted; the refusal test shows 15 being
        // rejected.
        t.setNossoNumero(QStringLiteral("0"));
        t.SeuNumero = seuNumero;
        t.NumeroDocumento = QStringLiteral("Serviço 77");
        // Each line ends with CR LF in the description, the last one included: "Linha 1\r\nLinha
        // 2\r\n".
        t.Detalhamento = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")};
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.75"));
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.Email = QStringLiteral("jose@example.com");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.CEP = QStringLiteral("88000-000");
        t.Sacado.Cidade = QStringLiteral("Florianópolis");
        t.Sacado.UF = QStringLiteral("SC");
        return t;
    }
    bool enviar()
    {
        DespachoCora ws(b);
        return ws.Enviar();
    }

    // Starts as a successful registration, so a test that sends without touching it gets a
    // registered invoice.
    ScriptedReply resposta = FakeBankApi::json(200, kRegistrado);
};

TEST_F(BoletoWSCora, RegistroComTlsMutuoTokenSemSegredoEChave)
{
    titulo();
    titulo(QStringLiteral("NF-78"));
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    // One token and two invoices: the token obtained first serves both titles of the same send.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].path, QByteArray("/token"));
    // The exact body shows that no secret is sent in the form; the next check rules out sending it
    // in an Authorization header.
    EXPECT_EQ(p[0].body, QByteArray("client_id=int-cora-loja&grant_type=client_credentials"));
    EXPECT_TRUE(p[0].header("Authorization").isEmpty());
    EXPECT_EQ(p[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The client certificate must be presented on the token call as well as on the invoice calls.
    for (const RecordedRequest& r : p)
        EXPECT_EQ(r.clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, kInvoices);
    EXPECT_EQ(p[1].header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("Authorization"), "Bearer " + fake.tokensEmitidos().last().toUtf8());
    const QByteArray chave = p[1].header("Idempotency-Key");
    // Upper-case hexadecimal in groups of 8, 4, 4, 4 and 12, without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QString::fromLatin1(chave)).hasMatch()) << chave.constData();
    // Two titles that differ only in SeuNumero must get different keys, or the bank could take the
    // second for a repeat of the first.
    EXPECT_NE(p[2].header("Idempotency-Key"), chave);
    // The key can be recomputed from the title, so it depends on neither the clock nor a random
    // number.
    EXPECT_EQ(QString::fromLatin1(chave), TBoletoW_Cora::ChaveRegistro(b.ListadeBoletos().Objects(0)));
    // The amount is in cents, 150.75 becoming 15075. SeuNumero supplies code and NumeroDocumento
    // the service name, and tax id and postal code lose their punctuation.
    EXPECT_EQ(p[1].body.toStdString(),
              std::string(R"({"code":"NF-77","customer":{"name":"JOSÉ PAGADOR","email":"jose@example.com",)"
                          R"("document":{"identity":"12345678909","type":"CPF"},"address":{"street":"Rua A","number":"10",)"
                          R"("complement":"","district":"Centro","zip_code":"88000000","city":"Florianópolis","state":"SC"}},)"
                          R"("payment_terms":{"due_date":"2027-01-15"},"services":[{"name":"Serviço 77",)"
                          R"("description":"Linha 1\r\nLinha 2\r\n","amount":15075}],"payment_forms":["BANK_SLIP"]})"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.Header.Operacao, TOperacao::tpInclui);
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("inv_Xk2p9"));
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("0123456789"));
    EXPECT_EQ(r.DadosRet.IDBoleto.URLPDF, QStringLiteral("https://example.invalid/boleto.pdf"));
    // The invoice id is also stored here because write-off, cancellation and detail query build
    // their path from the title's field of the same name.
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("inv_Xk2p9"));
    EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("40390.00007 1"));
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("NF-77"));
    // Read whenever the reply has it, although this registration asked for BANK_SLIP only.
    EXPECT_EQ(r.DadosRet.TituloRet.EMV, QStringLiteral("00020101021226"));

    // The same title sent again (its answer lost, say) carries the same key.
    b.ListadeBoletos().Clear();
    // A new object with the same data, which shows that the key follows the contents and not the
    // instance.
    titulo();
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kInvoices).last().header("Idempotency-Key"), chave);
}

TEST_F(BoletoWSCora, TermosDePagamentoEmCentavosEPix)
{
    // Each case changes one term of a fresh title and names the JSON it must produce. Money is
    // multiplied by 100 and percentages are not: a fixed fine of 2.5 gives amount 250, while 2
    // percent gives rate 2. A fine date without a fine, or interest as a monthly value, leaves an
    // empty object.
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    } casos[] = {
        {"multa fixa", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2.5"); t.MultaValorFixo = true; t.DataMulta = QDate(2027, 1, 16); },
         R"("fine":{"date":"2027-01-16","amount":250})"},
        {"multa em percentual", [](TZUDaTitulo& t) { t.PercentualMulta = kiv::platform::Decimal::parse(u"2"); t.DataMulta = QDate(2027, 1, 16); },
         R"("fine":{"date":"2027-01-16","rate":2})"},
        {"data de multa sem multa", [](TZUDaTitulo& t) { t.DataMulta = QDate(2027, 1, 16); }, R"("fine":{})"},
        {"juros por taxa mensal", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal; },
         R"("interest":{"rate":1})"},
        {"juros por valor mensal", [](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal; },
         R"("interest":{})"},
        {"desconto fixo", [](TZUDaTitulo& t) {
             // The date's key inside discount is spelled data, unlike date inside fine.
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
             // Sent in cents, so 3.10 becomes 310.
             t.ValorDesconto = Decimal::parse(u"3.10");
         }, R"("discount":{"data":"2027-01-10","type":"FIXED","value":310})"},
        {"desconto em percentual", [](TZUDaTitulo& t) {
             t.DataDesconto = QDate(2027, 1, 10);
             t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
             // A percentage goes out unscaled, so 5 stays 5.
             t.ValorDesconto = Decimal::parse(u"5");
         }, R"("discount":{"data":"2027-01-10","type":"PERCENT","value":5})"},
        {"empresa", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95"); }, R"({"identity":"12345678000195","type":"CNPJ"})"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Leaves one title per round, so the last request belongs to the case being tried.
        b.ListadeBoletos().Clear();
        c.ajuste(titulo());
        ASSERT_TRUE(enviar());
        const QByteArray corpo = fake.pedidos("POST", kInvoices).last().body;
        EXPECT_TRUE(corpo.contains(c.trecho)) << corpo.constData();
    }
    // The title of the last case has no interest, and its code stays empty after the send.
    EXPECT_EQ(b.ListadeBoletos().Objects(0).CodigoMora, QString());
    b.ListadeBoletos().Clear();
    TZUDaTitulo& t = titulo();
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    b.Cedente().CedenteWS.IndicadorPix = true;
    ASSERT_TRUE(enviar());
    // Sending fills in the layout's interest code, here 2 for a monthly rate.
    EXPECT_EQ(t.CodigoMora, QStringLiteral("2"));
    // Matching the end of the body checks two things: PIX is added after BANK_SLIP, and
    // payment_forms is the last key.
    EXPECT_TRUE(fake.pedidos("POST", kInvoices).last().body.endsWith(R"("payment_forms":["BANK_SLIP","PIX"]})"));
}

TEST_F(BoletoWSCora, RecusasAntesDeEnviar)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    TZUDaTitulo& t = titulo();
    // The cases are not independent: each preparation works on what the earlier ones left, so
    // their order matters. The invalid interest of the second case stays in place until the last
    // one, and the operation refusals must still be the errors reported.
    const struct {
        const char* nome;
        std::function<void()> preparo;
        const char* mensagem;
    } casos[] = {
        {"nosso número informado", [&] { t.setNossoNumero(QStringLiteral("15")); },
         "Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"},
        {"juros isentos com valor", [&] {
             // Undoes the first case, whose number would otherwise be refused again.
             t.setNossoNumero(QStringLiteral("0"));
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
             t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
         }, "Código de Mora/Juros informado não é permitido para este banco!"},
        {"alteração", [&] { ws.Operacao = TOperacao::tpAltera; }, "TBoletoW_CoraOperação ALTERA_BOLETO nao Implementado para este Banco"},
        {"PIX", [&] { ws.Operacao = TOperacao::tpPIXCriar; }, "TBoletoW_CoraOperação PIX_CRIAR nao Implementado para este Banco"},
        {"baixa sem id", [&] { ws.Operacao = TOperacao::tpBaixa; }, "Não foi informado o ID da fatura em Titulo.NossoNumeroCorrespondente"},
        {"sandbox", [&] {
             // Operation and interest become valid again, so the missing sandbox URL is the only
             // reason left to refuse.
             ws.Operacao = TOperacao::tpInclui;
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0");
             ws.Ambiente = TTipoAmbienteWS::tawsSandBox;
         }, "Falha na Autenticação: A URL SandBox não foi definida para o metodo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparo();
        const QString m = mensagemDe([&] { enviar(); });
        // Finding the expected text within the message is enough here, while the filter messages
        // below must match exactly.
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.mensagem))) << m.toStdString();
    }
    // The list query's missing dates, before the token is asked for.
    b.ListadeBoletos().Clear();
    ws.Ambiente = TTipoAmbienteWS::tawsProducao;
    ws.Operacao = TOperacao::tpConsulta;
    // The written-off situation asks for movement dates; the other three ask for due dates. No
    // date is set in this test, so each filter is refused.
    const struct {
        TZUDaIndicadorSituacaoBoleto situacao;
        const char* mensagem;
    } filtros[] = {
        {TZUDaIndicadorSituacaoBoleto::isbNenhum, "Para consulta isbNenhum, utilizar no filtro:\r\ndataVencimento.DataInicio e dataVencimento.DataFinal"},
        {TZUDaIndicadorSituacaoBoleto::isbAberto, "Para consulta isbAberto, utilizar no filtro:\r\ndataVencimento.DataInicio e dataVencimento.DataFinal"},
        {TZUDaIndicadorSituacaoBoleto::isbBaixado, "Para consulta isbBaixado, utilizar no filtro:\r\ndataMovimento.DataInicio e dataMovimento.DataFinal"},
        {TZUDaIndicadorSituacaoBoleto::isbCancelado, "Para consulta isbCancelado, utilizar no filtro:\r\ndataVencimento.DataInicio e dataVencimento.DataFinal"},
    };
    for (const auto& f : filtros) {
        ws.Filtro.indicadorSituacao = f.situacao;
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(f.mensagem));
    }
    // Covers the whole test: none of these refusals reached the bank, not even to ask for a token.
    EXPECT_TRUE(fake.pedidos().isEmpty());
}

TEST_F(BoletoWSCora, BaixaCancelamentoEDetalhe)
{
    TZUDaTitulo& t = titulo();
    t.NossoNumeroCorrespondente = QStringLiteral("inv_Xk2p9");
    TZUDaWebService& ws = b.Configuracoes().WebService;
    resposta = FakeBankApi::json(200, "{}");
    // Write-off and cancellation are the same call for this bank: a DELETE on the invoice, without
    // body or idempotency key.
    for (const TOperacao op : {TOperacao::tpBaixa, TOperacao::tpCancelar}) {
        ws.Operacao = op;
        ASSERT_TRUE(enviar());
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray("DELETE"));
        EXPECT_EQ(p.path, QByteArray("/v2/invoices/inv_Xk2p9"));
        EXPECT_TRUE(p.body.isEmpty());
        EXPECT_TRUE(p.header("Idempotency-Key").isEmpty());
    }
    ws.Operacao = TOperacao::tpCancelar;
    // Has both a top-level code and an errors array. The top-level pair wins, so one rejection
    // results and it is INVOICE_PAID, not x.
    resposta = FakeBankApi::json(422, R"({"code":"INVOICE_PAID","message":"Fatura paga","errors":[{"code":"x"}]})");
    enviar();
    ASSERT_EQ(retorno().ListaRejeicao().Count(), 1);
    EXPECT_EQ(retorno().ListaRejeicao().Objects(0).Codigo, QStringLiteral("INVOICE_PAID"));

    ws.Operacao = TOperacao::tpConsultaDetalhe;
    // What counts as a rejection in a reply. An empty body is read without one, an empty object
    // yields one, and text that is not JSON cannot be read at all. With only an errors array, each
    // item becomes a rejection, hence two for the 400.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        int rejeicoes;
        bool lido;
    } casos[] = {
        {"vazio", {200, "", {}, 0, false}, 0, true},
        {"objeto vazio", FakeBankApi::json(200, "{}"), 1, true},
        {"não é JSON", {200, "<html/>", {}, 0, false}, 0, false},
        {"404 com erros", FakeBankApi::json(404, R"({"code":"NOT_FOUND","message":"nao existe","errors":[{"code":"x"}]})"), 1, true},
        {"400", FakeBankApi::json(400, R"({"errors":[{"code":"A","message":"a"},{"code":"B","message":"b"}]})"), 2, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared so that the count below belongs to this case alone.
        retorno().ListaRejeicao().Clear();
        resposta = c.resposta;
        // Created here instead of through enviar() because the reader is needed after the send,
        // and it is reached through the dispatcher.
        DespachoCora w(b);
        w.Enviar();
        EXPECT_EQ(retorno().ListaRejeicao().Count(), c.rejeicoes);
        EXPECT_EQ(w.RetornoBanco()->RetornoEnvio(0), c.lido);
    }
    retorno().ListaRejeicao().Clear();
    resposta = FakeBankApi::json(
        200, R"({"id":"inv_Xk2p9","code":"NF-77","status":"PAID","created_at":"2026-12-01T09:00:00Z","occurrence_date":"2027-01-14T10:15:00Z",)"
             R"("total_amount":15075,"total_paid":15500,"payment_terms":{"due_date":"2027-01-15"},"interest":{"rate":0},)"
             R"("fine":{"amount":250,"rate":0,"date":"2027-01-16"},"discount":{"type":"FIXED","value":310,"data":"2027-01-10"},)"
             R"("payment_options":{"bank_slip":{"barcode":"4039","digitable":"40390","our_number":"12345678901234","url":"u"}},)"
             R"("customer":{"name":"JOSE","document":{"identity":"12345678909"},"address":{"city":"Florianópolis","state":"SC","zip_code":"88000000"}}})");
    ASSERT_TRUE(enviar());
    const TZUDaBoletoTituloRet& d = retorno().DadosRet.TituloRet;
    // The reply has 14 digits, 12345678901234, and the last ten are kept.
    EXPECT_EQ(d.NossoNumero, QStringLiteral("5678901234"));
    EXPECT_EQ(d.ValorDocumento, Decimal::parse(u"150.75"));
    // Cents again: 15500 becomes 155.00, which is above the 150.75 charged.
    EXPECT_EQ(d.ValorPago, Decimal::parse(u"155"));
    // An interest rate of zero is read as exempt rather than as a monthly rate of nothing.
    EXPECT_EQ(d.CodigoMoraJuros, TZUDaCodigoJuros::cjIsento);
    EXPECT_EQ(d.PercentualMulta, kiv::platform::Decimal::parse(u"250"));
    EXPECT_TRUE(d.MultaValorFixo);
    EXPECT_EQ(d.DataMulta, QDate(2027, 1, 16));
    EXPECT_EQ(d.ValorDesconto, Decimal::parse(u"3.10"));
    EXPECT_EQ(d.CodigoDesconto, TZUDaCodigoDesconto::cdValorFixo);
    EXPECT_EQ(d.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    EXPECT_EQ(d.DataRegistro, QDate(2026, 12, 1));
    // Comes from occurrence_date, keeping the day and dropping the time.
    EXPECT_EQ(d.DataBaixa, QDate(2027, 1, 14));
    EXPECT_EQ(d.Sacado.Cidade, QStringLiteral("Florianópolis"));
    EXPECT_EQ(d.Sacado.CNPJCPF, QStringLiteral("12345678909"));
}

TEST_F(BoletoWSCora, ListaPorSituacaoEPaginas)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    // Selects state=PAID in the query and decides that the movement dates are the ones sent as
    // start and end.
    ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    ws.Filtro.dataMovimento.DataInicio = QDate(2027, 1, 1);
    ws.Filtro.dataMovimento.DataFinal = QDate(2027, 1, 31);
    resposta = FakeBankApi::json(200, R"({"last":true,"items":[]})");
    ASSERT_TRUE(enviar());
    // With no continuation index set, the list starts at page 1 with 100 items per page.
    EXPECT_EQ(fake.pedidos().last().path.toStdString(), "/v2/invoices?start=2027-01-01&end=2027-01-31&state=PAID&perPage=100&page=1");

    ws.Filtro.indiceContinuidade = 3;
    // Removes records of the first query so that the count below covers this page only.
    b.ListaConsultaRetornoWeb().Clear();
    resposta = FakeBankApi::json(
        200, R"({"last":false,"items":[{"id":"inv_1","status":"PAID","created_at":"2026-12-01","paid_at":"2027-01-10","total_amount":10000,)"
             R"("due_date":"2027-01-15","total_paid":10250,"fine_paid":200,"interest_paid":50,"discount_paid":0,"customer_name":"A",)"
             R"("customer_document":"12345678909"},{"id":"inv_2","status":"LATE"}]})");
    ASSERT_TRUE(enviar());
    EXPECT_TRUE(fake.pedidos().last().path.endsWith("&page=3"));
    const auto& lista = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_TRUE(lista.Objects(0).indicadorContinuidade);
    // The next page is the requested one plus one, 3 + 1 = 4, given because the reply says last is
    // false. It is stored on the first record only, so a caller must look there and not at the
    // final item.
    EXPECT_EQ(lista.Objects(0).proximoIndice, 4);
    EXPECT_EQ(lista.Objects(1).proximoIndice, 0);
    const TZUDaBoletoTituloRet& a = lista.Objects(0).DadosRet.TituloRet;
    EXPECT_EQ(a.NossoNumeroCorrespondente, QStringLiteral("inv_1"));
    EXPECT_EQ(a.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    // total_paid is 10250 cents: 100.00 of principal, 2.00 of fine and 0.50 of interest.
    EXPECT_EQ(a.ValorPago, Decimal::parse(u"102.50"));
    EXPECT_EQ(a.ValorRecebido, Decimal::parse(u"102.50"));
    EXPECT_EQ(a.ValorMulta, Decimal::parse(u"2"));
    EXPECT_EQ(a.ValorMoraJuros, Decimal::parse(u"0.5"));
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 10));
    // LATE has no code of its own and falls to 99. This item also lacks dates and amounts, which
    // must not stop the list from being read.
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("99"));
}

TEST_F(BoletoWSCora, RecusasDoTokenETempoEsgotado)
{
    // Three ways for the token step to fail: an HTTP refusal, a success status with a body that is
    // not JSON, and valid JSON without an access token.
    const ScriptedReply casos[] = {
        FakeBankApi::json(401, R"({"error":"invalid_client"})"),
        {200, "<html/>", {}, 0, false},
        FakeBankApi::json(200, R"({"token_type":"Bearer"})"),
    };
    titulo();
    for (const auto& c : casos) {
        fake.roteiroToken(c);
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
        // Without a token no invoice may be sent.
        EXPECT_TRUE(fake.pedidos("POST", kInvoices).isEmpty());
    }
    // The bank registers and answers too late: not sent twice.
    b.Configuracoes().WebService.TimeOut = 400;
    // Only invoice replies are delayed, as the token route does not use resposta. The token
    // therefore arrives in time and the timeout hits the registration itself.
    resposta.delayMs = 3000;
    // The timeout is reported as a false result and not as an exception, which would end the test
    // here.
    EXPECT_FALSE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kInvoices).size(), 1);
}

TEST_F(BoletoWSCora, TabelaDoDespachoEscolheACora)
{
    const auto linha = std::find_if(BancosBoletoWS().begin(), BancosBoletoWS().end(),
                                    [](const TBoletoWSBanco& l) { return l.tipo == TZUDaTipoCobranca::cobBancoCora; });
    // Guards the dereferences below when the table has no such row.
    ASSERT_NE(linha, BancosBoletoWS().end());
    TBoletoWS ws(b);
    // Calls the row's two factories directly, so nothing is sent and only the classes they create
    // are checked.
    EXPECT_EQ(linha->escritor(ws)->ClassName(), QStringLiteral("TBoletoW_Cora"));
    EXPECT_EQ(linha->leitor(b)->ClassName(), QStringLiteral("TRetornoEnvio_Cora"));
}

TEST_F(BoletoWSCora, TlsRecusaCertificadoDeOutroHost)
{
    titulo();
    // A second server whose certificate is for another host. Its token route is set up, so the
    // certificate is what must stop the client.
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.rotaToken("/token");
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    // The connection has to fail during the TLS handshake, before any HTTP request, so not even
    // the client id is received.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
