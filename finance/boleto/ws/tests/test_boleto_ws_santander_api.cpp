// Santander's collection bill management API client against the fake bank: requests and bodies,
// the detail query of up to three requests read as one array, the settled list, the token.
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Santander_API.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

// Sits in Qt's namespace so GoogleTest finds it by argument-dependent lookup when a comparison
// fails. Without it a QByteArray is printed as a container, byte by byte, which makes a mismatch
// between two JSON bodies unreadable.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::PrepararParaFake;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::PagadorDeTeste;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;
using T = TZUDaTipoOcorrencia;

namespace {

// Holds & and = on purpose: sent raw, they would split the form body of the token request. The
// first test expects them as %26 and %3D.
const QString kSegredo = QStringLiteral("s3gr3d0&=x");
const QByteArray kBase = "/collection_bill_management/v2";
// The workspace segment must equal the KeyUser given in SetUp, since the client builds this path
// from it. Change both together.
const QByteArray kSlips = kBase + "/workspaces/ws-77/bank_slips";

// Sets up a Santander account whose values reappear literally in the expected paths and bodies:
// covenant 3567206, client cli, workspace ws-77. A test adds titles with titulo(), then either
// sends them to the fake or only builds the body with corpo(), and reads the outcome through
// retorno().
class BoletoWSSantanderApi : public kiv::finance::boleto::testing::BancoApiTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobSantander);
        TZUDaCedente& c = b.Cedente();
        c.Convenio = QStringLiteral("3567206");
        c.CedenteWS.ClientID = QStringLiteral("cli");
        c.CedenteWS.ClientSecret = kSegredo;
        c.CedenteWS.KeyUser = QStringLiteral("ws-77");
        PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        b.Configuracoes().WebService.VersaoDF = QStringLiteral("V1");
        fake.rotaToken("/auth/oauth/v2/token");
        fake.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // Both spellings are listed because the token request carries the secret percent-encoded,
        // and a search for the raw text alone would not match that form.
        segredos = {kSegredo, QString::fromLatin1(QUrl::toPercentEncoding(kSegredo))};
    }
    // Adds a title to the component's list and returns a reference to it, so a test can go on
    // changing it before sending. Some inputs are deliberately not in the bank's form: "dm" must
    // come out as DUPLICATA_MERCANTIL and 987.5 as "987.50".
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("0000045678");
        t.NumeroDocumento = QStringLiteral("NF-7");
        t.EspecieDoc = QStringLiteral("dm");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"987.5"));
        PagadorDeTeste(t.Sacado);
        // Seven digits, as when a leading zero was lost. The body must carry eight with the
        // hyphen: 9200000 becomes 09200-000.
        t.Sacado.CEP = QStringLiteral("9200000");
        return t;
    }
};

TEST_F(BoletoWSSantanderApi, RegistroEInstrucoes)
{
    TZUDaTitulo& t = titulo();
    // The bank takes a number of days, not a date: from the due date 2027-01-15 to 2027-02-14 are
    // 30 days, sent as writeOffQuantityDays "30".
    t.DataBaixa = QDate(2027, 2, 14);
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // Also turned into days after the due date: 18 January less 15 January gives fineQuantityDays
    // "3".
    t.DataMulta = QDate(2027, 1, 18);
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    t.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diUteis);
    t.setDiasDeProtesto(3);
    t.Mensagem = QStringList{QStringLiteral("linha 1")};
    // The random key type goes out as "EVP" in the body's key object, next to the key itself as
    // dictKey.
    b.Cedente().PIX.TipoChavePIX = kiv::payments::pix::TZUDaPIXTipoChave::tchAleatoria;
    b.Cedente().PIX.Chave = QStringLiteral("chave-evp");
    fake.responder("POST", kSlips, FakeBankApi::json(201, R"({"bankNumber":"45678","barcode":"0339","digitableLine":"03399",)"
                                                           R"("status":"LIQUIDADO","nominalValue":"987.50","payer":{"name":"MARIA"}})"));
    ASSERT_TRUE(enviar());
    // One registration, also when its reply speaks of settled titles.
    ASSERT_EQ(fake.pedidos("POST", kSlips).size(), 1);
    const RecordedRequest r = fake.pedidos("POST", kSlips).first();
    // Both nsuDate and issueDate are expected as the current day, because titulo() sets no
    // document date. The %1 marker appears twice and the single arg() call fills both places.
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // Compared as text, not as parsed JSON, so the order of keys, the two decimals and the quotes
    // around amounts and day counts are all fixed by this test.
    EXPECT_EQ(QString::fromUtf8(r.body),
              QStringLiteral(R"({"nsuCode":"0000045678","environment":"PRODUCAO","nsuDate":"%1","covenantCode":"3567206",)"
                             R"("bankNumber":"0000045678","clientNumber":"NF-7","dueDate":"2027-01-15","issueDate":"%1",)"
                             R"("nominalValue":"987.50","writeOffQuantityDays":"30","payer":{"name":"MARIA","documentType":"CPF",)"
                             R"("documentNumber":"12345678909","address":"RUA B 5","neighborhood":"CENTRO","city":"CANOAS","state":"RS",)"
                             R"("zipCode":"09200-000"},"documentKind":"DUPLICATA_MERCANTIL","finePercentage":"2.00","fineQuantityDays":"3",)"
                             R"("interestPercentage":"1.00","protestType":"DIAS_UTEIS","protestQuantityDays":"3","paymentType":"REGISTRO",)"
                             R"("key":{"type":"EVP","dictKey":"chave-evp"},"messages":["linha 1"]})")
                  .arg(hoje));
    EXPECT_EQ(r.header("X-Application-Key"), QByteArray("cli"));
    EXPECT_TRUE(r.header("Authorization").startsWith("Bearer tok-"));
    EXPECT_EQ(r.header("Accept-Encoding"), QByteArray("gzip, deflate, compress"));
    const RecordedRequest token = fake.pedidos("POST", "/auth/oauth/v2/token").first();
    // The whole form body is compared, which pins the order of the fields as well as the encoding
    // of the secret.
    EXPECT_EQ(token.body, QByteArray("grant_type=client_credentials&client_id=cli&client_secret=s3gr3d0%26%3Dx"));
    const TZUDaBoletoTituloRet& x = retorno().DadosRet.TituloRet;
    // Joins three fields to check them at once: "45678", then the barcode "0339", then the
    // digitable line "03399". A swap of the last two would change the joined text.
    EXPECT_EQ(x.NossoNumero + x.CodBarras + x.LinhaDig, QStringLiteral("45678033903399"));
    EXPECT_EQ(x.ValorDocumento, Decimal::parse(u"987.5"));

    // One row per change the bank accepts. After the shared covenantCode and bankNumber a body
    // holds just the keys of its own occurrence, so resto is the rest of the text up to the
    // closing brace. Withdrawing a discount still sends the date, but with type ISENTO and value
    // "0.00" although the title says 4. A changed fine is sent with its date, whereas the
    // registration above sends days.
    const struct {
        TOperacao op;
        T ocorrencia;
        std::function<void(TZUDaTitulo&)> prepara;
        const char* resto;
    } casos[] = {
        {TOperacao::tpBaixa, T::toRemessaBaixar, [](TZUDaTitulo&) {}, R"("operation":"BAIXAR"})"},
        {TOperacao::tpAltera, T::toRemessaConcederAbatimento, [](TZUDaTitulo& alvo) { alvo.ValorAbatimento = Decimal(3); }, R"("deductionValue":"3.00"})"},
        {TOperacao::tpAltera, T::toRemessaAlterarVencimento, [](TZUDaTitulo&) {}, R"("dueDate":"2027-01-15"})"},
        {TOperacao::tpAltera, T::toRemessaProtestar, [](TZUDaTitulo&) {}, R"("operation":"PROTESTAR"})"},
        {TOperacao::tpAltera, T::toRemessaAlterarNumeroDiasProtesto, [](TZUDaTitulo& alvo) { alvo.setDiasDeProtesto(6); }, R"("protestQuatilyDays":"6"})"},
        {TOperacao::tpAltera, T::toRemessaNaoConcederDesconto,
         [](TZUDaTitulo& alvo) { alvo.DataDesconto = QDate(2027, 1, 5); alvo.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada; alvo.ValorDesconto = Decimal(4); },
         R"("discount":{"type":"ISENTO","discountOne":{"value":"0.00","limitDate":"2027-01-05"}}})"},
        {TOperacao::tpAltera, T::toRemessaAlterarDesconto,
         [](TZUDaTitulo& alvo) { alvo.DataDesconto = QDate(2027, 1, 5); alvo.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada; alvo.ValorDesconto = Decimal(4); },
         R"("discount":{"type":"VALOR_DATA_FIXA","discountOne":{"value":"4.00","limitDate":"2027-01-05"}}})"},
        {TOperacao::tpAltera, T::toRemessaAlterarMulta, [](TZUDaTitulo& alvo) { alvo.PercentualMulta = kiv::platform::Decimal::parse(u"2"); alvo.DataMulta = QDate(2027, 1, 18); },
         R"("finePercentage":"2.00","FineDate":"2027-01-18"})"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.ocorrencia));
        // Starts each row from a single new title, so that a discount or fine set by an earlier
        // row cannot appear in this row's body.
        b.ListadeBoletos().Clear();
        TZUDaTitulo& u = titulo();
        u.OcorrenciaOriginal.Tipo = c.ocorrencia;
        // Runs after titulo() has filled in the defaults, so a row may overwrite them.
        c.prepara(u);
        EXPECT_EQ(corpo(c.op), QByteArray(R"({"covenantCode":"3567206","bankNumber":"0000045678",)") + c.resto);
    }
    // Refused while the body is built.
    const struct {
        // The rows cover the three limits the client puts on a title: a fine only as a percentage,
        // interest only as a monthly rate, and no discount given as a percentage. Each refusal has
        // its own message.
        std::function<void(TZUDaTitulo&)> prepara;
        const char* mensagem;
    } recusas[] = {
        {[](TZUDaTitulo& alvo) { alvo.PercentualMulta = kiv::platform::Decimal::parse(u"2"); alvo.MultaValorFixo = true; }, "Permitido multa apenas como percentual!"},
        {[](TZUDaTitulo& alvo) { alvo.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia; }, "Permitido apenas taxa mensal de juros"},
        {[](TZUDaTitulo& alvo) { alvo.DataDesconto = QDate(2027, 1, 5); alvo.ValorDesconto = Decimal(1); alvo.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada; },
         "Modalidade de desconto não permitida"},
    };
    for (const auto& c : recusas) {
        b.ListadeBoletos().Clear();
        c.prepara(titulo());
        EXPECT_EQ(mensagemDe([&] { (void)corpo(); }), QString::fromUtf8(c.mensagem));
    }
    // Still the one registration from the start: corpo() builds bodies without sending them, and
    // the refused titles never reached the bank.
    EXPECT_EQ(fake.pedidos("POST", kSlips).size(), 1);
}

// The environment changes more than the address: it alters the request number, the environment
// field and the width of the number in the detail query.
TEST_F(BoletoWSSantanderApi, AmbientesMudamONumeroEOTeste)
{
    titulo();
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    // Parsed here, unlike in the registration test, because just two keys depend on the
    // environment and the rest of the body is of no interest.
    const auto j = nlohmann::ordered_json::parse(corpo().toStdString());
    // The test environment puts TST before the same ten digits that production sends unprefixed.
    EXPECT_EQ(j["nsuCode"], "TST0000045678");
    EXPECT_EQ(j["environment"], "TESTE");
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
    fake.responder("GET", kBase + "/bills", FakeBankApi::json(200, R"({"_content":[{"bankNumber":"45678","status":"ATIVO"}]})"));
    ASSERT_TRUE(enviar(TOperacao::tpConsultaDetalhe));
    // In the sandbox the number is sent with eight digits, 00045678. The production query in the
    // next test sends ten, 0000045678.
    EXPECT_EQ(fake.pedidos("GET", kBase + "/bills").last().path, kBase + "/bills?beneficiaryCode=3567206&bankNumber=00045678");
    // The status word is translated into a code: ATIVO gives "02" here, and LIQUIDADO gives "06"
    // in the next test.
    EXPECT_EQ(retorno().DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("02"));
    // Taken from the reply as it stands, without the zeros of the title's own number.
    EXPECT_EQ(retorno().DadosRet.TituloRet.NossoNumero, QStringLiteral("45678"));
}

// With PIX on, one detail query of a settled title becomes three GETs: the slip with its QR code,
// the plain bill, then the settlement. The record is filled from the three replies together.
TEST_F(BoletoWSSantanderApi, DetalheComPixDeTituloLiquidadoEmTresPedidos)
{
    b.Cedente().CedenteWS.IndicadorPix = true;
    titulo();
    // The two paths differ in the number after the covenant: the slip query drops the leading
    // zeros, the settlement query keeps all ten digits. Registering them separately proves which
    // form each request uses.
    const QByteArray pix = kBase + "/bills/3567206.45678";
    const QByteArray liquidacao = kBase + "/bills/3567206.0000045678";
    fake.responder("GET", pix, FakeBankApi::json(200, R"({"bankNumber":"45678","status":"LIQUIDADO","nominalValue":"987.50",)"
                                                      R"("bankSlipData":{"digitableLine":"03399","barCode":"0339","entryDate":"2026-12-01"},)"
                                                      R"("payerData":{"payerName":"MARIA"},"qrCodeData":{"qrCode":"000201"}})"));
    // The handlers below capture these two replies by reference, so assigning new ones in the
    // second half changes what the same routes answer. They must outlive the last request. The
    // paidValue of 1.00 differs from the settlement's 985.00 to show which of the two ends up in
    // the record.
    ScriptedReply simples = FakeBankApi::json(200, R"({"_content":[{"bankNumber":"45678","paidValue":"1.00"}]})");
    ScriptedReply liquidado = FakeBankApi::json(200, R"({"settlementData":[{"settlementDate":"2027-01-10","settlementCreditDate":"2027-01-11",)"
                                                     R"("settlementCreditedValue":"985.00","settlementDutyValue":"2.50"}]})");
    fake.responder("GET", kBase + "/bills", [&simples](const RecordedRequest&) { return simples; });
    fake.responder("GET", liquidacao, [&liquidado](const RecordedRequest&) { return liquidado; });
    ASSERT_TRUE(enviar(TOperacao::tpConsultaDetalhe));
    // The full list also contains the token's POST, hence the filter on GET. Reading it whole,
    // instead of per path, is what lets the test check the order of the queries.
    const QList<RecordedRequest> p = fake.pedidos();
    QList<QByteArray> caminhos;
    for (const RecordedRequest& r : p)
        if (r.method == "GET")
            caminhos << r.path;
    EXPECT_EQ(caminhos, (QList<QByteArray>{pix + "?tipoConsulta=bankslip", kBase + "/bills?beneficiaryCode=3567206&bankNumber=0000045678",
                                           liquidacao + "?tipoConsulta=settlement"}));
    // The caller's settings must read the same after the three requests as before them: PIX still
    // on and the filter's situation still unset.
    EXPECT_TRUE(b.Cedente().CedenteWS.IndicadorPix);
    EXPECT_EQ(b.Configuracoes().WebService.Filtro.indicadorSituacao, TZUDaIndicadorSituacaoBoleto::isbNenhum);
    const TZUDaBoletoTituloRet& t = retorno().DadosRet.TituloRet;
    EXPECT_EQ(t.EstadoTituloCobranca + t.CodigoEstadoTituloCobranca, QStringLiteral("LIQUIDADO06"));
    EXPECT_EQ(t.LinhaDig + t.EMV, QStringLiteral("03399000201"));
    // These come from the settlement: settlementDate, settlementCreditDate,
    // settlementCreditedValue and settlementDutyValue. The credited 985.00 and the fee of 2.50 add
    // up to the title's 987.50.
    EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 10));
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 11));
    EXPECT_EQ(t.ValorPago, Decimal(985));
    EXPECT_EQ(t.ValorTarifa, kiv::platform::Decimal::parse(u"2.5"));
    // The separate replies are kept as one JSON array, so the text begins with a bracket even
    // though the first reply was a single object.
    EXPECT_TRUE(retorno().JSON.startsWith(QStringLiteral("[{")));

    // PIX off: a settled title's settlement is the second element; the flag stays off.
    b.Cedente().CedenteWS.IndicadorPix = false;
    b.ListadeBoletos().Clear();
    titulo();
    // The status says written off, while the write-off's description says it was paid through PIX.
    // The record must then read LIQUIDADO, with writeOffDate as its date.
    simples = FakeBankApi::json(200, R"({"_content":[{"bankNumber":"45678","status":"BAIXADO"}]})");
    liquidado = FakeBankApi::json(200, R"({"writeOffData":[{"writeOffDate":"2027-01-12","writeOffValue":"987.50",)"
                                       R"("writeOffDescription":"BAIXA DE PAGAMENTO VIA PIX"}]})");
    ASSERT_TRUE(enviar(TOperacao::tpConsultaDetalhe));
    EXPECT_FALSE(b.Cedente().CedenteWS.IndicadorPix);
    EXPECT_EQ(retorno().DadosRet.TituloRet.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(retorno().DadosRet.TituloRet.DataBaixa, QDate(2027, 1, 12));
}

// Covers two ways a registration can go wrong: the bank refuses it with reasons, or the answer
// never arrives in time.
TEST_F(BoletoWSSantanderApi, RejeicoesERespostaPerdida)
{
    titulo();
    fake.responder("POST", kSlips, FakeBankApi::json(400, R"({"_errorCode":"400","_message":"Bad Request",)"
                                                           R"("_errors":[{"_code":"E1","_field":"payer.zipCode","_message":"CEP invalido"}]})"));
    ASSERT_FALSE(enviar());
    const TZUDaBoletoRetornoWS& r = retorno();
    // The general code and message go to the return record itself, while the entry in _errors
    // becomes a rejection that names the offending field.
    EXPECT_EQ(r.CodRetorno + "|" + r.MsgRetorno, QStringLiteral("400|Bad Request"));
    ASSERT_EQ(r.ListaRejeicao().Count(), 1);
    EXPECT_EQ(r.ListaRejeicao().Objects(0).Campo, QStringLiteral("payer.zipCode"));

    // A registration whose answer was lost is looked up first, and found.
    b.ListadeBoletos().Clear();
    titulo();
    // Far below the delay of 3000 given to the POST further down, so the client gives up before
    // the bank answers.
    b.Configuracoes().WebService.TimeOut = 400;
    // A second bank with its own routes and counters, since the first one is still scripted to
    // answer the POST with a 400. The counts below show that the traffic now goes here.
    FakeBankApi banco;
    banco.rotaToken("/auth/oauth/v2/token");
    banco.aceitarCliente(QStringLiteral("cli"), kSegredo);
    banco.demorar("POST", kSlips, 3000);
    banco.responder("POST", kSlips, FakeBankApi::json(201, "{}"));
    banco.responder("GET", kBase + "/bills", FakeBankApi::json(200, R"({"_content":[{"bankNumber":"45678","status":"ATIVO"}]})"));
    EXPECT_TRUE(enviar());
    // One POST and one GET: the lookup found the title, so it was not registered a second time,
    // and the send counts as successful.
    EXPECT_EQ(banco.pedidos("POST", kSlips).size(), 1);
    EXPECT_EQ(banco.pedidos("GET", kBase + "/bills").size(), 1);
}

TEST_F(BoletoWSSantanderApi, ListaDeLiquidados)
{
    // A reference into the settings, so what the lambdas write here is what the client reads on
    // the next send.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    // The rows build on each other. The second leaves the situation at isbBaixado and the start
    // date at 1 January, and the successful queries below rely on both, so the order must stay.
    const struct {
        std::function<void()> prepara;
        const char* mensagem;
    } faltas[] = {
        {[&] { f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto; }, "Consulta e Lista apenas para situação isbBaixado(Liquidados)"},
        {[&] { f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado; f.dataMovimento.DataInicio = QDate(2027, 1, 1); },
         "Informe a data inicial e final do MOVIMENTO"},
    };
    for (const auto& c : faltas) {
        c.prepara();
        // The message carries the client's class name directly in front of it, with no separator.
        EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpConsulta); }), QStringLiteral("TBoletoW_Santander_API") + QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(fake.pedidos("GET", kSlips).isEmpty());
    f.dataMovimento.DataFinal = QDate(2027, 1, 31);
    // The index counts pages of 1000, so page 1 is requested as _offset=1000 with _limit=1000.
    f.indiceContinuidade = 1;
    // The status and its complement are joined as "LIQUIDADO - PIX", and the bank code arrives as
    // the text "33" but is stored as a number.
    const QByteArray elemento = R"({"bankNumber":"45678","covenantCode":"3567206","status":"LIQUIDADO","statusComplement":"PIX",)"
                                R"("nominalValue":"987.50","payment":{"date":"2027-01-10","paidValue":"987.50","bankCode":"33"},"payer":{"name":"MARIA"}})";
    // Offset 1000 plus 1000 elements reaches 2000. With a total of 2500 there is more to fetch and
    // the next index is 2; with a total of exactly 2000 the list ends and the index returns to 0.
    const struct {
        int total;
        bool continua;
        int proximo;
    } paginas[] = {{2500, true, 2}, {2000, false, 0}};
    ScriptedReply lista;
    fake.responder("GET", kSlips, [&lista](const RecordedRequest&) { return lista; });
    for (const auto& c : paginas) {
        // Emptied before each send so that Objects(0) is the record of this page and not of the
        // previous one.
        b.ListaConsultaRetornoWeb().Clear();
        lista = FakeBankApi::json(200, R"({"_pageable":{"_offset":1000,"_pageElements":1000,"_totalElements":)"
                                           + QByteArray::number(c.total) + R"(},"_content":[)" + elemento + "]}");
        ASSERT_TRUE(enviar(TOperacao::tpConsulta));
        const TZUDaBoletoRetornoWS& r = b.ListaConsultaRetornoWeb().Objects(0);
        EXPECT_EQ(r.indicadorContinuidade, c.continua);
        EXPECT_EQ(r.proximoIndice, c.proximo);
        EXPECT_EQ(r.DadosRet.TituloRet.EstadoTituloCobranca, QStringLiteral("LIQUIDADO - PIX"));
        EXPECT_EQ(r.DadosRet.TituloRet.ValorPago, Decimal::parse(u"987.5"));
        EXPECT_EQ(r.DadosRet.TituloRet.LiquidadoBanco, 33);
    }
    EXPECT_EQ(fake.pedidos("GET", kSlips).last().path,
              kSlips + "?_limit=1000&_offset=1000&paymentDateInitial=2027-01-01&paymentDateFinal=2027-01-31&status=LIQUIDADO");
    // A 401 without a body the reader knows, and an element without its payment.
    b.ListaConsultaRetornoWeb().Clear();
    // The body has none of the error keys used earlier. The value under "Unauthorized" must still
    // end up as the message of one rejection.
    lista = FakeBankApi::json(401, R"({"Unauthorized":"token vencido"})");
    (void)mensagemDe([&] { enviar(TOperacao::tpConsulta); });
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Objects(0).ListaRejeicao().Count(), 1);
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).ListaRejeicao().Objects(0).Mensagem, QStringLiteral("token vencido"));
}

} // namespace
