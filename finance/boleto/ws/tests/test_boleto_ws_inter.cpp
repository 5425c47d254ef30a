// Banco Inter's collection API client against the fake bank: both API generations, the
// registration body, the follow-up read of a version 3 charge, replies and lists, the token.
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Inter_API.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

// GoogleTest finds PrintTo by looking in the namespace of the argument's type, so the overload has
// to sit in Qt's own namespace, which these macros open when Qt is built inside one. With it, a
// failed comparison prints the bytes as text.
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

namespace {

// The & and = are deliberate: unescaped, either would break the token request's form body into
// wrong fields.
const QString kSegredo = QStringLiteral("s3gr3d0&=x");
const QByteArray kV2 = "/cobranca/v2";
const QByteArray kV3 = "/cobranca/v3";
// A charge that is still open: nothing received, situacao A_RECEBER, yet with a dataSituacao. Mora
// carries a rate and multa a fixed amount, so one reply exercises both ways of reading a charge
// code.
const QByteArray kDetalheV3 =
    R"({"cobranca":{"codigoSolicitacao":"abc","seuNumero":"NF-7","dataEmissao":"2026-12-01","dataVencimento":"2027-01-15",)"
    R"("valorNominal":100.5,"valorTotalRecebido":0,"situacao":"A_RECEBER","dataSituacao":"2026-12-01T10:11:12",)"
    R"("pagador":{"nome":"MARIA","endereco":"RUA B","cpfCnpj":"12345678909"}},)"
    R"("boleto":{"nossoNumero":"00000001234","codigoBarras":"07790000","linhaDigitavel":"07790.0000"},)"
    R"("pix":{"txid":"TX9","pixCopiaECola":"000201"},"mora":{"codigo":"TAXAMENSAL","taxa":1.5},"multa":{"codigo":"VALORFIXO","valor":2}})";

// The tests share one pattern: titulo() puts a title in the component's list, fake is given its
// replies, enviar() runs an operation, and the checks read either the requests fake recorded or
// retorno(). GoogleTest builds a new fixture for each TEST_F, so settings changed in one test
// don't reach the next; within a test they stay until changed back.
class BoletoWSInter : public kiv::finance::boleto::testing::BancoApiTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoInter);
        TZUDaCedente& c = b.Cedente();
        c.CedenteWS.ClientID = QStringLiteral("cli");
        c.CedenteWS.ClientSecret = kSegredo;
        c.CedenteWS.Scope = QStringLiteral("boleto-cobranca.read boleto-cobranca.write");
        // The production environment is needed even against the fake: this bank refuses the
        // sandbox one before sending a registration, as RespostaPerdidaETokenRecusado checks.
        PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        fake.rotaToken("/oauth/v2/token");
        fake.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // Both spellings are listed because the token request carries the secret percent-encoded,
        // where a search for the plain text would not find it.
        segredos = {kSegredo, QString::fromLatin1(QUrl::toPercentEncoding(kSegredo))};
    }
    // Each call adds another title to the list, so tests that need a fresh one clear the list
    // first. The result is a reference to the listed title, and changes made through it before
    // enviar() or corpo() show up in what is sent.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Shorter than the bank's eleven digits on purpose: the routes below expect it padded with
        // zeros, as 00000001234.
        t.NossoNumero = QStringLiteral("1234");
        t.SeuNumero = QStringLiteral("NF-7");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"100.50"));
        PagadorDeTeste(t.Sacado);
        // The registration body splits this into ddd "51" and telefone "33334444", without the
        // punctuation.
        t.Sacado.Fone = QStringLiteral("(51) 3333-4444");
        t.Sacado.Email = QStringLiteral("maria@exemplo.com");
        return t;
    }
};

TEST_F(BoletoWSInter, PedidoDeCadaOperacaoNasDuasVersoes)
{
    // Version 2 addresses a title by its padded nosso número, version 3 by the request code kept
    // in NossoNumeroCorrespondente. The bodies differ too: the same change of value sends an empty
    // object in version 2 and the amount, as a string, in version 3.
    const struct {
        bool v3;
        TOperacao op;
        QByteArray metodo, rota, corpo;
    } casos[] = {
        {false, TOperacao::tpAltera, "PATCH", kV2 + "/comandoInstrucao", "{}"},
        {false, TOperacao::tpBaixa, "POST", kV2 + "/boletos/00000001234/cancelar", R"({"motivoCancelamento":"PAGODIRETOAOCLIENTE"})"},
        {false, TOperacao::tpConsultaDetalhe, "GET", kV2 + "/boletos/00000001234", ""},
        {true, TOperacao::tpAltera, "PATCH", kV3 + "/comandoInstrucao", R"({"valorNominal":"100.5"})"},
        {true, TOperacao::tpBaixa, "POST", kV3 + "/cobrancas/abc/cancelar", R"({"motivoCancelamento":"Solicitado Pela Empresa"})"},
        {true, TOperacao::tpConsultaDetalhe, "GET", kV3 + "/cobrancas/abc", ""},
    };
    TZUDaTitulo& t = titulo();
    // One title serves all the rows, so it carries both identifiers; the version 2 rows must
    // ignore this one.
    t.NossoNumeroCorrespondente = QStringLiteral("abc");
    // Tells tpAltera what is being changed; the version 3 row expects valorNominal in its body
    // because of it.
    t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaAlteracaoValorNominal;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.rota.toStdString());
        // This flag alone chooses the API generation. It keeps the last row's value after the
        // loop, and the refusal of a title without its code further down relies on that being
        // version 3.
        b.Cedente().CedenteWS.IndicadorPix = c.v3;
        fake.responder(c.metodo, c.rota, FakeBankApi::json(200, "{}"));
        ASSERT_TRUE(enviar(c.op));
        const RecordedRequest r = fake.pedidos(c.metodo, c.rota).last();
        EXPECT_EQ(r.path, c.rota);
        EXPECT_EQ(r.body, c.corpo);
        // Only the prefix is compared, since the rest of the token is made by the fake.
        EXPECT_TRUE(r.header("Authorization").startsWith("Bearer tok-"));
        EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
        EXPECT_EQ(r.header("Accept"), QByteArray("*/*"));  // the HTTP client's own: none of the writer's
    }
    // The token: a form in the body, the secret one value.
    const RecordedRequest token = fake.pedidos("POST", "/oauth/v2/token").first();
    // In the escaped secret & becomes %26 and = becomes %3D, and the space between the two scopes
    // becomes %20, not a plus sign.
    EXPECT_EQ(token.body, QByteArray("client_id=cli&client_secret=s3gr3d0%26%3Dx&scope=boleto-cobranca.read%20boleto-cobranca.write"
                                     "&grant_type=client_credentials"));
    // Refused before anything is sent: another operation, a version 3 title without its code.
    const qsizetype antes = fake.pedidos().size();
    // The text is compared literally, including the missing space between the class name and
    // "Operação".
    EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpPIXCriar); }),
              QStringLiteral("TBoletoW_Inter_APIOperação PIX_CRIAR nao Implementado para este Banco"));
    // The flag is still on from the last row, so without this code the title cannot be addressed
    // and tpBaixa has to fail.
    t.NossoNumeroCorrespondente.clear();
    EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpBaixa); }),
              QStringLiteral("Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n"
                             "NossoNumeroCorrespondente := \"036f408d-07c0-6ef3-1070-efc0371d\""));
    // The count covers requests of every route, so a token request made before the refusal would
    // fail the check as well.
    EXPECT_EQ(fake.pedidos().size(), antes);
    // Version 2 cuts a long nosso número to eleven.
    b.Cedente().CedenteWS.IndicadorPix = false;
    // Of these thirteen digits the first eleven are kept, 12345678901, not the last eleven. The
    // reply is scripted for that route only.
    t.NossoNumero = QStringLiteral("1234567890123");
    fake.responder("GET", kV2 + "/boletos/12345678901", FakeBankApi::json(200, "{}"));
    ASSERT_TRUE(enviar(TOperacao::tpConsultaDetalhe));
}

TEST_F(BoletoWSInter, CorpoDoRegistro)
{
    TZUDaTitulo& t = titulo();
    // Ten days after the due date of the 15th, which gives numDiasAgenda 10. Without a limit date
    // the first row of the table expects 0.
    t.DataLimitePagto = QDate(2027, 1, 25);
    // Five days before the due date, which gives quantidadeDias 5.
    t.DataDesconto = QDate(2027, 1, 10);
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.ValorDesconto = Decimal(5);
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.1");
    // The code decides which member receives the amount: a value per day fills valor with 0.1 and
    // leaves taxa at 0.
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    t.DataMoraJuros = QDate(2027, 1, 16);
    t.DataMulta = QDate(2027, 1, 16);
    // MultaValorFixo is not set, so the 2 is a percentage and goes to taxa, with valor 0. The
    // table's "multa fixa v3" row covers the other case.
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("LOJA");
    // The comparison is byte for byte, so key order and number format count: an amount that was
    // set prints as 5.0 or 2.0, an unused one as a bare 0. The flag has not been touched here, and
    // the keys codigoMora and codigoMulta are those of version 2.
    EXPECT_EQ(corpo(), QByteArray(
        R"({"seuNumero":"NF-7","valorNominal":100.5,"dataVencimento":"2027-01-15","numDiasAgenda":10,)"
        R"("desconto":{"codigo":"VALORFIXODATAINFORMADA","valor":5.0,"quantidadeDias":5},)"
        R"("mora":{"codigoMora":"VALORDIA","data":"2027-01-16","valor":0.1,"taxa":0},)"
        R"("multa":{"codigoMulta":"PERCENTUAL","data":"2027-01-16","taxa":2.0,"valor":0},)"
        R"("pagador":{"cpfCnpj":"12345678909","tipoPessoa":"FISICA","nome":"MARIA","endereco":"RUA B","numero":"5","complemento":"",)"
        R"("bairro":"CENTRO","cep":"92000000","cidade":"CANOAS","uf":"RS","ddd":"51","telefone":"33334444","email":"maria@exemplo.com"},)"
        R"("beneficiarioFinal":{"nome":"LOJA","cpfCnpj":"11222333000181","tipoPessoa":"JURIDICA","cep":"","endereco":"","bairro":"",)"
        R"("cidade":"","uf":""}})"));

    // Each row starts from a plain titulo(), changes it with prepara and looks at a single node of
    // the body. The expected text is JSON, so a string keeps its quotes: a missing phone is
    // "\"0\"", not 0. Rows in pairs show where the versions part: exempt interest is a full ISENTO
    // object in version 2 and an empty object in version 3. A fine needs its date: a percentage
    // without one leaves /multa out, while a date without a percentage yields NAOTEMMULTA.
    const struct {
        const char* nome;
        bool v3;
        std::function<void(TZUDaTitulo&)> prepara;
        const char* caminho;  // a JSON pointer
        const char* esperado; // empty: absent
    } casos[] = {
        {"sem data limite", false, [](TZUDaTitulo&) {}, "/numDiasAgenda", "0"},
        {"fone de oito", false, [](TZUDaTitulo& alvo) { alvo.Sacado.Fone = QStringLiteral("3333-4444"); }, "/pagador/telefone", "\"33334444\""},
        {"fone de oito sem ddd", false, [](TZUDaTitulo& alvo) { alvo.Sacado.Fone = QStringLiteral("3333-4444"); }, "/pagador/ddd", ""},
        {"sem fone", false, [](TZUDaTitulo& alvo) { alvo.Sacado.Fone.clear(); }, "/pagador/telefone", "\"0\""},
        {"sem juros", false, [](TZUDaTitulo&) {}, "/mora", ""},
        {"multa sem data", false, [](TZUDaTitulo& alvo) { alvo.PercentualMulta = kiv::platform::Decimal::parse(u"2"); }, "/multa", ""},
        {"sem multa v2", false, [](TZUDaTitulo& alvo) { alvo.DataMulta = QDate(2027, 1, 16); }, "/multa", R"({"codigoMulta":"NAOTEMMULTA","valor":0,"taxa":0})"},
        {"juros isentos v2", false, [](TZUDaTitulo& alvo) { alvo.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); alvo.CodigoMora = QStringLiteral("3"); }, "/mora",
         R"({"codigoMora":"ISENTO","taxa":0,"valor":0})"},
        {"juros mensais v3", true, [](TZUDaTitulo& alvo) { alvo.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); alvo.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal; },
         "/mora", R"({"codigo":"TAXAMENSAL","taxa":1.0})"},
        {"juros isentos v3", true, [](TZUDaTitulo& alvo) { alvo.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); alvo.CodigoMora = QStringLiteral("3"); }, "/mora", "{}"},
        {"multa fixa v3", true, [](TZUDaTitulo& alvo) { alvo.DataMulta = QDate(2027, 1, 16); alvo.PercentualMulta = kiv::platform::Decimal::parse(u"3"); alvo.MultaValorFixo = true; },
         "/multa", R"({"codigo":"VALORFIXO","valor":3.0})"},
        {"desconto de outro tipo", false, [](TZUDaTitulo& alvo) { alvo.DataDesconto = QDate(2027, 1, 2); alvo.TipoDesconto = TZUDaTipoDesconto::tdValorAntecipacaoDiaUtil; },
         "/desconto", "{}"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this the titles of earlier rows would still be in the list when corpo() builds
        // the body.
        b.ListadeBoletos().Clear();
        b.Cedente().CedenteWS.IndicadorPix = c.v3;
        c.prepara(titulo());
        // ordered_json keeps the keys as they were written. The plain json type sorts them, and
        // dump() would then no longer match expected objects such as
        // {"codigoMora":...,"taxa":...,"valor":...}.
        const auto j = nlohmann::ordered_json::parse(corpo().toStdString());
        const nlohmann::ordered_json::json_pointer p(c.caminho);
        // An empty expectation means the node must not exist. Otherwise a missing node is compared
        // as "(ausente)", which gives a readable failure where at() would throw.
        if (!*c.esperado)
            EXPECT_FALSE(j.contains(p));
        else
            EXPECT_EQ(j.contains(p) ? j.at(p).dump() : std::string("(ausente)"), std::string(c.esperado));
    }
}

// Registering in version 3 returns only a request code, so the client has to read the charge by
// that code to learn its nosso número, barcode line and Pix data. One enviar() is therefore
// expected to make a POST and a GET and to merge both into one return.
TEST_F(BoletoWSInter, RegistroV3LeACobrancaPeloCodigo)
{
    b.Cedente().CedenteWS.IndicadorPix = true;
    titulo();
    QByteArray registro = R"({"codigoSolicitacao":"abc"})";
    // The handler captures registro by reference, so assigning to it later changes the next reply
    // without scripting the route again.
    fake.responder("POST", kV3 + "/cobrancas", [&registro](const RecordedRequest&) { return FakeBankApi::json(200, registro); });
    fake.responder("GET", kV3 + "/cobrancas/abc", FakeBankApi::json(200, kDetalheV3));
    ASSERT_TRUE(enviar());
    ASSERT_EQ(fake.pedidos("GET", kV3 + "/cobrancas/abc").size(), 1);
    // The follow-up read is a detail query, but it must not leave that operation behind in the
    // configuration: the caller asked for tpInclui.
    EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);
    const TZUDaTitulo& t = b.ListadeBoletos().Objects(0);
    // The code is written back to the title that was sent, which is what a later version 3
    // cancellation or detail query of that title needs.
    EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("abc"));
    const TZUDaBoletoRetornoWS& r = retorno();
    // The sent JSON has to remain the registration's body, not that of the GET, which has none.
    EXPECT_TRUE(r.JSONEnvio.startsWith(QStringLiteral("{\"seuNumero\":\"NF-7\"")));
    const TZUDaBoletoTituloRet& x = r.DadosRet.TituloRet;
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00000001234"));
    EXPECT_EQ(x.LinhaDig, QStringLiteral("07790.0000"));
    EXPECT_EQ(x.NossoNumeroCorrespondente, QStringLiteral("abc"));
    EXPECT_EQ(x.ValorDocumento, Decimal::parse(u"100.5"));
    // Joined so that one check covers txid "TX9" and the copy-and-paste text "000201".
    EXPECT_EQ(x.TxId + x.EMV, QStringLiteral("TX9000201"));
    EXPECT_EQ(x.CodigoMoraJuros, TZUDaCodigoJuros::cjTaxaMensal);
    // VALORFIXO turns this flag on, and ValorMulta then holds an amount of 2, not a rate.
    EXPECT_TRUE(x.MultaValorFixo);
    EXPECT_EQ(x.ValorMulta, Decimal(2));
    EXPECT_EQ(x.DataMovimento, QDate(2026, 12, 1));
    EXPECT_EQ(x.Sacado.Logradouro, QStringLiteral("RUA B"));
    // The reply does have a dataSituacao, but the charge is still to be received, so that date
    // must not be taken for a settlement date.
    EXPECT_FALSE(x.DataBaixa.isValid());
    // No request code: no second request.
    b.ListadeBoletos().Clear();
    titulo();
    registro = R"({"mensagem":"ok"})";
    ASSERT_TRUE(enviar());
    // Still 1, the read made by the first registration; this one added none.
    EXPECT_EQ(fake.pedidos("GET", kV3 + "/cobrancas/abc").size(), 1);
}

TEST_F(BoletoWSInter, RespostasViramRetornosERejeicoes)
{
    // Each row pairs an operation with the bank's reply and a check on the resulting return. The
    // three error shapes (a single codigo, a violacoes array, a title with detail) all end up in
    // ListaRejeicao, each with its own mapping.
    const struct {
        const char* nome;
        TOperacao op;
        ScriptedReply resposta;
        std::function<void(const TZUDaBoletoRetornoWS&)> confere;
    } casos[] = {
        {"codigo", TOperacao::tpInclui, FakeBankApi::json(400, R"({"codigo":"E1","parametro":"seuNumero","mensagem":"duplicado"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // ASSERT_EQ leaves only this lambda, which protects the Objects(0) below it; the loop
             // still goes on to the remaining rows.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             const auto& x = r.ListaRejeicao().Objects(0);
             // The bank's parametro, the name of the offending field, is stored in Versao.
             EXPECT_EQ(x.Codigo + "|" + x.Versao + "|" + x.Mensagem, QStringLiteral("E1|seuNumero|duplicado"));
         }},
        {"violacoes", TOperacao::tpInclui,
         FakeBankApi::json(400, R"({"violacoes":[{"razao":"invalido","propriedade":"cep","valor":"9"},{"razao":"vazio","propriedade":"nome","valor":""}]})"),
         [](const TZUDaBoletoRetornoWS& r) {
             ASSERT_EQ(r.ListaRejeicao().Count(), 2);
             // The message is composed from three keys as "razao de propriedade Valor :valor",
             // giving "invalido de cep Valor :9".
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QStringLiteral("invalido de cep Valor :9"));
         }},
        {"title", TOperacao::tpInclui,
         FakeBankApi::json(400, R"({"title":"Bad Request","detail":"campo x","timestamp":"2027-01-02T10:00:00"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("Bad Request"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QStringLiteral("campo x Data e Hora: 2027-01-02T10:00:00"));
         }},
        {"500 sem corpo conhecido", TOperacao::tpInclui, FakeBankApi::json(500, R"({"x":1})"),
         [](const TZUDaBoletoRetornoWS& r) {
             // An error body in none of the known shapes adds no rejection, so the HTTP status is
             // all that tells the caller of the failure.
             EXPECT_EQ(r.ListaRejeicao().Count(), 0);
             EXPECT_EQ(r.HTTPResultCode, 500);
         }},
        {"registrado v2", TOperacao::tpInclui,
         FakeBankApi::json(200, R"({"seuNumero":"NF-7","nossoNumero":"00000001234","codigoBarras":"0779","linhaDigitavel":"07790"})"),
         [](const TZUDaBoletoRetornoWS& r) {
             EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("00000001234"));
             EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("07790"));
             EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("NF-7"));
         }},
        {"detalhe v2", TOperacao::tpConsultaDetalhe,
         FakeBankApi::json(200, R"({"nossoNumero":"00000001234","dataVencimento":"2027-01-15","valorNominal":100.5,)"
                                R"("valorTotalRecebido":100.55,"situacao":"pago","dataHoraSituacao":"2024-03-05T10:11:12",)"
                                R"("mora":{"codigo":"VALORDIA","valor":0.1,"data":"2027-01-16"},"multa":{"codigo":"PERCENTUAL","taxa":2,"data":"2027-01-16"},)"
                                R"("desconto1":{"codigo":"PERCENTUALDATAINFORMADA","taxa":1.5,"data":"2027-01-10"},)"
                                R"("pagador":{"nome":"MARIA","cpfCnpj":"12345678909","logradouro":"RUA B"}})"),
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(t.ValorPago, Decimal::parse(u"100.55"));
             // The total received fills both the paid and the received amount. It differs from the
             // nominal 100.5, so a mix-up of the two would show.
             EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"100.55"));
             EXPECT_EQ(t.DataBaixa, QDate(2024, 3, 5));
             // The reply has a single dataHoraSituacao; its date part, without the time, serves as
             // both the settlement and the credit date.
             EXPECT_EQ(t.DataCredito, QDate(2024, 3, 5));
             EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjValorDia);
             EXPECT_EQ(t.ValorMoraJuros, Decimal::parse(u"0.1"));
             EXPECT_EQ(t.DataMulta, QDate(2027, 1, 16));
             EXPECT_EQ(t.CodigoDesconto, TZUDaCodigoDesconto::cdPercentual);
             // With a percentage code the value comes from taxa, so 1.5 here is a rate.
             EXPECT_EQ(t.ValorDesconto, Decimal::parse(u"1.5"));
             EXPECT_EQ(t.Sacado.Logradouro, QStringLiteral("RUA B"));
         }},
    };
    // Both routes return whatever this holds when the request arrives, so the loop only has to
    // assign it before sending. It is declared outside the loop because the handlers refer to it.
    ScriptedReply atual;
    fake.responder("POST", kV2 + "/boletos", [&atual](const RecordedRequest&) { return atual; });
    fake.responder("GET", kV2 + "/boletos/00000001234", [&atual](const RecordedRequest&) { return atual; });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        titulo();
        atual = c.resposta;
        (void)mensagemDe([&] { enviar(c.op); });
        // The return is examined whether or not enviar() threw: mensagemDe has absorbed the error,
        // and the rejections must still be filled in.
        c.confere(retorno());
        EXPECT_EQ(retorno().Header.Operacao, c.op);
    }
}

TEST_F(BoletoWSInter, ListasNasDuasVersoes)
{
    // A reference into the component's settings, so the edits made further down apply to the next
    // query.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    // Open together with overdue becomes situacao=VENCIDO in the query, and the due-date range is
    // then the one sent.
    f.boletoVencido = TZUDaIndicadorBoletoVencido::ibvSim;
    f.dataVencimento.DataInicio = QDate(2027, 1, 1);
    f.dataVencimento.DataFinal = QDate(2027, 1, 31);
    f.indiceContinuidade = 2;
    // The empty objects matter: the reader expects mora, multa, desconto1 and pagador in each
    // element, even with nothing in them.
    const QByteArray elemento = R"({"nossoNumero":"1","situacao":"PAGO","valorTotalRecebimento":10,"dataHoraSituacao":"2027-01-05",)"
                                R"("mora":{},"multa":{},"desconto1":{},"pagador":{"nome":"A"}})";
    fake.responder("GET", kV2 + "/boletos",
                   FakeBankApi::json(200, R"({"last":false,"content":[)" + elemento + "," + elemento + "]}"));
    ASSERT_TRUE(enviar(TOperacao::tpConsulta));
    // Requests are looked up by route without the query, while the recorded path includes it, so
    // this checks the parameters and their order.
    EXPECT_EQ(fake.pedidos("GET", kV2 + "/boletos").last().path,
              kV2 + "/boletos?itensPorPagina=1000&paginaAtual=2&filtrarDataPor=VENCIMENTO&situacao=VENCIDO"
                    "&dataInicial=2027-01-01&dataFinal=2027-01-31&ordenarPor=DATAVENCIMENTO");
    TListaZUDaBoletoRetornoWS& lista = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_TRUE(lista.Objects(0).indicadorContinuidade);
    // "last":false means there are more pages, and the next index is the requested page plus one:
    // 2 + 1 = 3.
    EXPECT_EQ(lista.Objects(0).proximoIndice, 3);
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.ValorRecebido, Decimal(10));
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.DataBaixa, QDate(2027, 1, 5));
    // An element without one of its objects stops the reading; what was read stays.
    lista.Clear();
    fake.responder("GET", kV2 + "/boletos", FakeBankApi::json(200, R"({"last":true,"content":[)" + elemento + R"(,{"nossoNumero":"2"}]})"));
    EXPECT_TRUE(enviar(TOperacao::tpConsulta));
    // The incomplete second element counts too: it was added to the list before its reading
    // stopped, and enviar() still reports success.
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Objects(0).DadosRet.TituloRet.NossoNumero, QStringLiteral("1"));

    // Version 3: its own keys and reply.
    lista.Clear();
    b.Cedente().CedenteWS.IndicadorPix = true;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    // For settled titles the range comes from the movement dates and is sent with
    // filtrarDataPor=PAGAMENTO, so the same January range is copied there.
    f.dataMovimento = f.dataVencimento;
    // With index 0 no page parameter is sent, as the expected query below shows.
    f.indiceContinuidade = 0;
    fake.responder("GET", kV3 + "/cobrancas",
                   FakeBankApi::json(200, R"({"ultimaPagina":true,"cobrancas":[{"cobranca":{"codigoSolicitacao":"abc","situacao":"RECEBIDO",)"
                                          R"("origemRecebimento":"PIX","valorTotalRecebido":100.5,"dataSituacao":"2027-01-05"},)"
                                          R"("boleto":{"nossoNumero":"9"},"pix":{"txid":"T"}}]})"));
    ASSERT_TRUE(enviar(TOperacao::tpConsulta));
    EXPECT_EQ(fake.pedidos("GET", kV3 + "/cobrancas").last().path,
              kV3 + "/cobrancas?paginacao.itensPorPagina=1000&filtrarDataPor=PAGAMENTO&situacao=RECEBIDO"
                    "&dataInicial=2027-01-01&dataFinal=2027-01-31&ordenarPor=DATA_VENCIMENTO");
    ASSERT_EQ(lista.Count(), 1);
    const TZUDaBoletoTituloRet& t = lista.Objects(0).DadosRet.TituloRet;
    EXPECT_FALSE(lista.Objects(0).indicadorContinuidade);
    // Four fields in one check: code "abc", origin "PIX", nosso número "9" and txid "T". The
    // origin of the receipt is what lands in CodigoEstadoTituloCobranca.
    EXPECT_EQ(t.NossoNumeroCorrespondente + t.CodigoEstadoTituloCobranca + t.NossoNumero + t.TxId, QStringLiteral("abcPIX9T"));
    EXPECT_EQ(t.ValorRecebido, Decimal::parse(u"100.5"));
    EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 5));
}

TEST_F(BoletoWSInter, RespostaPerdidaETokenRecusado)
{
    // Version 2: the lost registration is looked up by its nosso número first.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    {
        // The checks in this block look for the requests at banco, not at the fixture's fake. The
        // inner scope ends it before the later cases go back to fake.
        FakeBankApi banco;
        banco.rotaToken("/oauth/v2/token");
        banco.aceitarCliente(QStringLiteral("cli"), kSegredo);
        banco.demorar("POST", kV2 + "/boletos", 3000);
        banco.responder("POST", kV2 + "/boletos", FakeBankApi::json(200, "{}"));
        banco.responder("GET", kV2 + "/boletos/00000001234",
                        FakeBankApi::json(200, R"({"nossoNumero":"00000001234","codigoBarras":"0779","linhaDigitavel":"07790"})"));
        EXPECT_TRUE(enviar());
        // Exactly one POST: after the timeout the client must ask whether the title exists instead
        // of sending it again, which could register it twice. The GET finds it, so enviar()
        // succeeds.
        EXPECT_EQ(banco.pedidos("POST", kV2 + "/boletos").size(), 1);
        EXPECT_EQ(banco.pedidos("GET", kV2 + "/boletos/00000001234").size(), 1);
    }
    // Back to a timeout long enough that the cases below fail because of their replies, not the
    // clock.
    b.Configuracoes().WebService.TimeOut = 4000;
    // A status of 200 is not enough for the token: a body that is not JSON is reported as an
    // authentication failure as well, with HTTP_Code=200 in the message.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        const char* inicio;
    } casos[] = {
        {"401", FakeBankApi::json(401, R"({"error_description":"Credenciais invalidas"})"), "Falha na Autenticação: HTTP_Code=401"},
        {"sem JSON", {200, "<html>", {}, 0, false}, "Falha na Autenticação: HTTP_Code=200"},
    };
    // The registration route would answer normally, so an empty request list below can only come
    // from the client stopping at the token.
    fake.responder("POST", kV2 + "/boletos", FakeBankApi::json(200, "{}"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fake.roteiroToken(c.resposta);
        EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QString::fromUtf8(c.inicio)));
        EXPECT_TRUE(fake.pedidos("POST", kV2 + "/boletos").isEmpty());
    }
    // No sandbox address: refused before anything is sent.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_TRUE(fake.pedidos("POST", kV2 + "/boletos").isEmpty());
}

// A reply that is no JSON reaches the caller as the boleto component's error, with why.
TEST_F(BoletoWSInter, RespostaQueNaoEJsonEErroDoBoleto)
{
    titulo();
    // The status is 200, so the error has to come from the body itself.
    fake.responder("POST", kV2 + "/boletos", FakeBankApi::json(200, "<html>manutencao</html>"));
    // The first call checks the exception type, the second its text. Only the start is compared,
    // because the reason follows it.
    EXPECT_THROW(enviar(), EZUDaBoleto);
    EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QStringLiteral("Resposta não é um JSON válido")));
}

} // namespace
