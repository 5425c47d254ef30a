// Asaas's payments API client against the fake bank: the customer found or created before a
// charge, golden requests per operation, replies into return records, and the API key kept out
// of the log.
#include "finance/boleto/ws/TBoletoW_Asaas.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"


#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::ClienteWSTeste;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::platform::Decimal;

namespace {

// Tests the client from both ends: whole sends go over TLS to a fake bank, whose recorded requests
// are compared byte for byte, and replies are also fed straight to the reader. The component `b`
// is the shared state, holding the operation, the title list and the key; a test sets the
// operation, fills the list, sends, and clears the list before the next case. A FakeBankApi built
// inside a test takes the bank's hosts over from the fixture's for as long as it lives. After each
// test the log is searched for the key.
const QString kChave = QStringLiteral("$aact_chave&=secreta");
// One payment serves as the reply to creation, query, change and cancellation alike; its "cus_9"
// matches the id the customer routes give.
const QByteArray kPago =
    R"({"id":"pay_1","dateCreated":"2027-01-02","customer":"cus_9","value":150.5,"description":"linha 1","dueDate":"2027-01-31",)"
    R"("nossoNumero":"555","bankSlipUrl":"https://www.asaas.com/b/pdf/pay_1","externalReference":"45"})";

// The boleto core has no Asaas layout yet, so the tests use another bank's layout and a
// dispatcher that makes this client whatever the bank type.
class DespachoAsaas : public TBoletoWS {
public:
    using TBoletoWS::TBoletoWS;

protected:
    // The bank argument goes unused, so client and reader are the Asaas pair even though SetUp
    // selects Inter's layout.
    void CriarCliente(const TBoletoWSBanco*) override
    {
        FBoletoWSClass = std::make_unique<TBoletoW_Asaas>(*this);
        FRetornoBanco = std::make_unique<TRetornoEnvio_Asaas>(Boleto());
    }
};

class BoletoWSAsaas : public ClienteWSTeste {
protected:
    // The base prepares the component first; bank type and key are then set on top of that.
    void SetUp() override
    {
        ClienteWSTeste::SetUp();
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoInter);
        b.Cedente().CedenteWS.KeyUser = kChave;
    }
    void TearDown() override
    {
        // The inner part is searched as well as the whole key: with `$`, `&` and `=`
        // percent-encoded the full text would no longer match, but "aact_chave" still would.
        conferirLog({kChave, QStringLiteral("aact_chave")});
    }
    // Adds a new title on every call, so it is no getter: call it once per case and keep the
    // reference. The blanks around " 45 " and after "linha 2 ", and the punctuation of CPF and
    // CEP, are there to be cleaned; the golden bodies show "45", "linha 2", 12345678909 and
    // 88500000.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NumeroDocumento = QStringLiteral("45");
        t.SeuNumero = QStringLiteral(" 45 ");
        t.setVencimento(QDate(2027, 1, 31));
        t.setValorDocumento(Decimal::parse(u"150.50"));
        t.Mensagem = QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2 ")};
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.CEP = QStringLiteral("88500-000");
        t.Sacado.Email = QStringLiteral("jose@exemplo.com.br");
        return t;
    }
    // A new dispatcher for each send, so what carries over from one send to the next is what `b`
    // holds.
    bool enviar()
    {
        DespachoAsaas ws(b);
        return ws.Enviar();
    }
};

// The same charge is sent twice. A search that finds cus_9 gives two requests, GET customer and
// POST payment; an empty `data` puts the customer's creation between them, three in all.
TEST_F(BoletoWSAsaas, InclusaoAchaOuCriaOClienteAntes)
{
    const struct {
        const char* nome;
        QByteArray busca;
        bool cria;
    } casos[] = {
        {"achado", R"({"data":[{"id":"cus_9"}]})", false},
        {"não achado", R"({"data":[]})", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A bank of its own per case starts with no recorded requests, so the counts of 2 and 3
        // below belong to this case alone.
        FakeBankApi api;
        api.responder("GET", "/v3/customers", FakeBankApi::json(200, c.busca));
        // Scripted in both cases, so a needless creation would succeed and be caught by the
        // request count instead of by a failed send.
        api.responder("POST", "/v3/customers", FakeBankApi::json(200, R"({"id":"cus_9"})"));
        api.responder("POST", "/v3/payments", FakeBankApi::json(200, kPago));
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
        t.ValorDesconto = Decimal::parse(u"2.50");
        // Ten days before the due date of 31 January, which the payment carries as
        // dueDateLimitDays 10.
        t.DataDesconto = QDate(2027, 1, 21);
        t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
        ASSERT_TRUE(enviar());
        const QList<RecordedRequest> ps = api.pedidos();
        // Must stop the test on failure, because the list is indexed next.
        ASSERT_EQ(ps.size(), c.cria ? 3 : 2);
        // The search sends the CPF with its punctuation, as typed in the title, while the creation
        // body below carries digits only.
        EXPECT_EQ(ps[0].method + ' ' + ps[0].path, QByteArray("GET /v3/customers?cpfCnpj=123.456.789-09"));
        EXPECT_EQ(ps[0].header("access_token"), kChave.toUtf8());
        if (c.cria) {
            EXPECT_EQ(ps[1].body, QByteArray(R"({"name":"JOSÉ PAGADOR","cpfCnpj":"12345678909","email":"jose@exemplo.com.br",)"
                                             R"("phone":"","address":"","addressNumber":"","complement":"","province":"","postalCode":"88500000"})"));
        }
        // The payment is the last request in both cases, at index 1 or 2.
        const RecordedRequest& p = ps.last();
        EXPECT_EQ(p.method + ' ' + p.path, QByteArray("POST /v3/payments"));
        // header() yields a single value and would not show a repeated line, so the lines named
        // access_token are counted, in whatever case they are written.
        int chaves = 0;
        for (const auto& [nome, valor] : p.headers)
            chaves += nome.compare("access_token", Qt::CaseInsensitive) == 0 ? 1 : 0;
        EXPECT_EQ(chaves, 1) << "the key goes in one line";
        EXPECT_TRUE(p.header("Authorization").isEmpty());
        EXPECT_EQ(p.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(p.body, QByteArray(R"({"customer":"cus_9","billingType":"BOLETO","value":150.5,"dueDate":"2027-01-31",)"
                                     R"("description":"linha 1\r\nlinha 2","daysAfterDueDateToRegistrationCancellation":28,)"
                                     R"("externalReference":"45","discount":{"value":2.5,"dueDateLimitDays":10,"type":"PERCENTAGE"},)"
                                     R"("fine":{"value":2,"type":"PERCENTAGE"},"interest":{"value":0.33}})"));
        // The test sets no DataBaixa, yet the title has one after the send: 31 January plus the 28
        // days of the request is 28 February.
        EXPECT_EQ(t.DataBaixa, QDate(2027, 2, 28));
        const TZUDaBoletoRetornoWS& r = retorno();
        EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("pay_1"));
        // The payment id is kept here too because cancelling, changing and querying a payment take
        // it from NossoNumeroCorrespondente.
        EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("pay_1"));
        EXPECT_EQ(r.DadosRet.TituloRet.CodigoCliente, QStringLiteral("cus_9"));
        EXPECT_EQ(r.DadosRet.IDBoleto.URLPDF, QStringLiteral("https://www.asaas.com/b/pdf/pay_1"));
        EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, QDate(2027, 1, 31));
        EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"150.5"));
    }
}

// Each row spoils one thing in a valid title or in the settings and expects the exact text of the
// exception. The pix row fills in the payment id, so that the operation itself is what gets
// refused.
TEST_F(BoletoWSAsaas, RecusasAntesDeEnviar)
{
    const struct {
        const char* nome;
        TOperacao op;
        std::function<void(TZUDaTitulo&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"nosso número", TOperacao::tpInclui, [](TZUDaTitulo& t) { t.NossoNumero = QStringLiteral("45"); },
         "Campo NossoNumero é inválido obrigatoriamente deve ser informado valor 0!"},
        {"desconto", TOperacao::tpInclui, [](TZUDaTitulo& t) { t.TipoDesconto = TZUDaTipoDesconto::tdValorAntecipacaoDiaCorrido; },
         "Tipo de Desconto não permitido"},
        {"baixa sem id", TOperacao::tpBaixa, [](TZUDaTitulo&) {}, "Id Asaas não informado na propriedade Nosso Número Correspondente"},
        {"alteração sem id", TOperacao::tpAltera, [](TZUDaTitulo&) {}, "Id Asaas não informado na propriedade Nosso Número Correspondente"},
        {"pix", TOperacao::tpPIXCriar, [](TZUDaTitulo& t) { t.NossoNumeroCorrespondente = QStringLiteral("pay_1"); },
         "TBoletoW_AsaasOperação PIX_CRIAR nao Implementado para este Banco"},
        {"sem chave", TOperacao::tpInclui, [this](TZUDaTitulo&) { b.Cedente().CedenteWS.KeyUser.clear(); },
         "Chave de API (KeyUser) não informada"},
    };
    // The list and the operation are renewed for each row but the key is not, so the row that
    // clears the key has to stay last.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        operacao(c.op);
        c.prepara(titulo());
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    // Covers all the rows at once: not even the customer search went out.
    EXPECT_TRUE(fake.pedidos().isEmpty());
    // An empty nosso número becomes the layout's zeros and passes.
    b.Cedente().CedenteWS.KeyUser = kChave;
    b.ListadeBoletos().Clear();
    operacao(TOperacao::tpInclui);
    titulo();
    fake.responder("GET", "/v3/customers", FakeBankApi::json(200, R"({"data":[{"id":"cus_9"}]})"));
    fake.responder("POST", "/v3/payments", FakeBankApi::json(200, kPago));
    EXPECT_TRUE(enviar());
}

// Operations on an existing payment put its id in the path; the list query is built from the
// filter alone, with no title in the list.
TEST_F(BoletoWSAsaas, OperacoesSobreUmPagamentoEConsultaEmLista)
{
    // The change has to stay the last row, since the body checked after the loop is that of the
    // last request.
    const struct {
        TOperacao op;
        const char* metodo;
        const char* caminho;
    } casos[] = {
        {TOperacao::tpBaixa, "DELETE", "/v3/payments/pay_1"},
        {TOperacao::tpCancelar, "DELETE", "/v3/payments/pay_1"},
        {TOperacao::tpConsultaDetalhe, "GET", "/v3/payments/pay_1"},
        {TOperacao::tpPIXConsultar, "GET", "/v3/payments/pay_1/billingInfo"},
        {TOperacao::tpAltera, "PUT", "/v3/payments/pay_1"},
    };
    TZUDaTitulo& t = titulo();
    t.NossoNumeroCorrespondente = QStringLiteral("pay_1");
    // Ten days after the due date of 31 January, so the change sends 10 as its cancellation days.
    t.DataBaixa = QDate(2027, 2, 10);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        operacao(c.op);
        // The DELETE route is scripted twice, by tpBaixa and by tpCancelar; both replies are the
        // same, so their order in the queue does not matter.
        fake.responder(c.metodo, c.caminho, FakeBankApi::json(200, kPago));
        ASSERT_TRUE(enviar());
        EXPECT_EQ(fake.pedidos().last().method + ' ' + fake.pedidos().last().path, QByteArray(c.metodo) + ' ' + c.caminho);
    }
    // No customer in a change, and no discount, fine or interest either, as this title has none
    // set.
    EXPECT_EQ(fake.pedidos().last().body,
              QByteArray(R"({"id":"pay_1","billingType":"BOLETO","value":150.5,"dueDate":"2027-01-31","description":"linha 1\r\nlinha 2",)"
                         R"("daysAfterDueDateToRegistrationCancellation":10,"externalReference":"45"})"));

    b.ListadeBoletos().Clear();
    operacao(TOperacao::tpConsulta);
    // A reference into the component's settings: what is changed through it takes effect at the
    // next send.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    fake.responder("GET", "/v3/payments", FakeBankApi::json(200, R"({"hasMore":false,"data":[]})"));
    ASSERT_TRUE(enviar());
    // With the continuation index untouched there is no offset parameter; 200 adds offset=200
    // below.
    EXPECT_EQ(fake.pedidos().last().path, QByteArray("/v3/payments?billingType=BOLETO&limit=100"));
    f.indiceContinuidade = 200;
    f.dataVencimento.DataInicio = QDate(2027, 1, 1);
    f.dataVencimento.DataFinal = QDate(2027, 1, 31);
    ASSERT_TRUE(enviar());
    // The brackets of dueDate[ge] and dueDate[le] travel percent-encoded, and the two dates are
    // the inclusive ends of the period.
    EXPECT_EQ(fake.pedidos().last().path,
              QByteArray("/v3/payments?billingType=BOLETO&offset=200&limit=100&dueDate%5Bge%5D=2027-01-01&dueDate%5Ble%5D=2027-01-31"));
}

TEST_F(BoletoWSAsaas, RespostasEmRetornos)
{
    // Runs the reader without any network: status and body are set by hand, then record 0 is read.
    // A list query gets no title, since its records go to ListaConsultaRetornoWeb. Each call
    // clears the title list, so what a reply produced must be checked before the next call.
    auto ler = [this](TOperacao op, int status, const QByteArray& corpo) {
        operacao(op);
        b.ListadeBoletos().Clear();
        if (op != TOperacao::tpConsulta)
            titulo();
        TRetornoEnvio_Asaas leitor(b);
        leitor.HTTPResultCode = status;
        leitor.SetRetWS(QString::fromUtf8(corpo));
        return leitor.RetornoEnvio(0);
    };
    // Conflicting fields on purpose: `deleted` wins over the PENDING status, an originalValue of 0
    // gives way to `value`, interest without a type counts as an amount per day, and an unknown
    // discount type drops the discount together with its value of 1.
    EXPECT_TRUE(ler(TOperacao::tpConsultaDetalhe, 200,
                    R"({"id":"pay_1","deleted":true,"status":"PENDING","originalValue":0,"value":10,"netValue":9.01,)"
                    R"("interest":{"value":0.5},"discount":{"value":1,"type":"OTHER"},"clientPaymentDate":"2027-01-20"})"));
    const TZUDaBoletoTituloRet& t = retorno().DadosRet.TituloRet;
    EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("REFUNDED"));
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("09"));
    EXPECT_EQ(t.ValorDocumento, Decimal::parse(u"10"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"9.01"));
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjValorDia);
    EXPECT_EQ(t.CodigoDesconto, TZUDaCodigoDesconto::cdSemDesconto);
    EXPECT_EQ(t.ValorDesconto, Decimal());
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 20));

    // A date that is no date fails the reading; the bank's errors are rejections.
    EXPECT_FALSE(ler(TOperacao::tpConsultaDetalhe, 200, R"({"id":"pay_1","dueDate":"31/01/2027"})"));
    // True for an HTTP 400 too: the result says that the reply was read, not that the bank
    // accepted. Callers have to look at the rejections.
    EXPECT_TRUE(ler(TOperacao::tpInclui, 400,
                    R"({"errors":[{"code":"invalid_value","description":"Valor inválido"},{"code":"x","message":"Outro"}]})"));
    ASSERT_EQ(retorno().ListaRejeicao().Count(), 2);
    EXPECT_EQ(retorno().ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Valor inválido"));
    EXPECT_EQ(retorno().ListaRejeicao().Objects(1).Codigo, QStringLiteral("x"));
    EXPECT_TRUE(ler(TOperacao::tpBaixa, 200, R"({"deleted":true,"id":"pay_1"})"));
    // The reply to a cancellation leaves "-1" for `deleted` being true, and the HTTP status as the
    // return code.
    EXPECT_EQ(retorno().DadosRet.ControleNegocial.Retorno, QStringLiteral("-1"));
    EXPECT_EQ(retorno().DadosRet.ControleNegocial.CodRetorno, QStringLiteral("200"));

    // Letter case is ignored, as "pending" shows.
    const struct {
        const char* situacao;
        const char* codigo;
    } codigos[] = {{"pending", "02"}, {"OVERDUE", "02"}, {"CONFIRMED", "06"}, {"REFUNDED", "09"}, {"RECEIVED", "99"}};
    for (const auto& c : codigos)
        EXPECT_EQ(TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(QString::fromLatin1(c.situacao)), QString::fromLatin1(c.codigo));

    EXPECT_TRUE(ler(TOperacao::tpConsulta, 200,
                    R"({"hasMore":true,"offset":0,"limit":100,"data":[{"id":"pay_1","dateCreated":"2027-01-02","status":"CONFIRMED"},{"id":"pay_2"}]})"));
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 2);
    EXPECT_TRUE(b.ListaConsultaRetornoWeb().Objects(0).indicadorContinuidade);
    // The next index is offset plus limit, 0 + 100; it is what the filter's indiceContinuidade
    // takes to ask for the following page.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).proximoIndice, 100);
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet.DataRegistro, QDate(2027, 1, 2));
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    // An item with nothing but its id still becomes a record.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(1).DadosRet.IDBoleto.IDBoleto, QStringLiteral("pay_2"));
}

TEST_F(BoletoWSAsaas, RegistroSemRespostaNaoEReenviadoETlsVerificado)
{
    // The client gives up after 400 ms and the payment is answered after 3000, so the bank has the
    // charge while the client has no reply.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    fake.responder("GET", "/v3/customers", FakeBankApi::json(200, R"({"data":[{"id":"cus_9"}]})"));
    fake.demorar("POST", "/v3/payments", 3000);
    EXPECT_FALSE(enviar());
    // A second POST could charge the customer twice, so a send without an answer must not be
    // repeated.
    EXPECT_EQ(fake.pedidos("POST", "/v3/payments").size(), 1);
    // No reply arrived, hence no HTTP status.
    EXPECT_EQ(retorno().HTTPResultCode, 0);
    {
        // Signed by the trusted authority but for another host name, so the name check alone can
        // turn it down. The block ends its hold on the bank's hosts.
        FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
        impostor.responder("GET", "/v3/customers", FakeBankApi::json(200, R"({"data":[{"id":"cus_9"}]})"));
        EXPECT_FALSE(enviar());
        // The handshake fails before any request is written, so the key never reaches this server.
        EXPECT_TRUE(impostor.pedidos().isEmpty());
    }
}

} // namespace
