// Cresol's API client against the fake bank: the password-grant token with the application
// secret of the installation, each operation's request, the paged list and the replies.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Cresol.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::VerificarLog;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// Contains characters with a meaning in a form body, so the login works only if each is
// percent-encoded: the password must go out as c%26es%3Dol%21.
const QString kSenha = QStringLiteral("c&es=ol!");
const QString kSegredoApp = QStringLiteral("app-segredo-cresol");
const QByteArray kToken = "/auth/realms/cresol/protocol/openid-connect/token";
// Registration posts to the path with a final slash, while the list is read from the same path
// without one. The fake holds them as separate routes.
const QByteArray kTitulos = "/cobranca/titulos/";
// The bank answers a registration with an array, here of one title. NumeroDocumento is empty and
// nossoNumero is filled, which lets a test see which of the two ends up in SeuNumero.
const QByteArray kRegistrado =
    R"([{"id":98765,"codigoBarras":"13391000000150000000000000000000000000000000","linhaDigitavel":"13390.00000 0",)"
    R"("nossoNumero":"00000000123","dtVencimento":"2027-01-15","NumeroDocumento":"","idEspecie":2,)"
    R"("dtDocumento":"2026-12-01","valorNominal":150.0,"valorDesconto":1.5}])";

// Every API route answers with the member resposta, looked up when the request arrives, so a test
// changes the bank's answer by assigning to it. The token route is separate and grants a token to
// the configured user. No title exists until a test calls titulo(), because the list queries need
// none.
class BoletoWSCresol : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoCresol);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsProducao, QString());
        TZUDaCedenteWS& c = b.Cedente().CedenteWS;
        c.ClientID = QStringLiteral("loja.cresol");
        c.ClientSecret = kSenha;
        c.Scope = QStringLiteral("cobranca.write cobranca.read");
        // The text is split at the colon and sent as one more HTTP header, x-cooperativa with the
        // value 0101.
        c.KeyUser = QStringLiteral("x-cooperativa: 0101");
        // The application secret is static state of the client class, not part of the account, so
        // it outlives the test and TearDown has to clear it.
        TBoletoW_Cresol::SegredoAplicacao() = kSegredoApp;
        fake.rotaToken(kToken);
        fake.aceitarUsuario(QStringLiteral("loja.cresol"), kSenha);
        // The handler captures this and copies the member at each request; capturing the reply
        // itself would freeze the answer at the value it has now.
        fake.responder("POST", kTitulos, [this](const RecordedRequest&) { return resposta; });
        fake.responder("PUT", "/cobranca/titulos/98765", [this](const RecordedRequest&) { return resposta; });
        fake.responder("PUT", "/cobranca/", [this](const RecordedRequest&) { return resposta; });
        fake.responder("PUT", "/cobranca/titulos/98765/operacao/baixar", [this](const RecordedRequest&) { return resposta; });
        fake.responder("GET", "/cobranca/titulos/98765", [this](const RecordedRequest&) { return resposta; });
        fake.responder("GET", "/cobranca/titulos", [this](const RecordedRequest&) { return resposta; });
    }
    void TearDown() override
    {
        TBoletoW_Cresol::SegredoAplicacao().clear();
        // The password is looked for in the forms a request could give it: plain, percent-encoded
        // as in the form body, and in Base64 joined to the user name as in Basic authentication.
        QStringList segredos{kSenha, kSegredoApp, QString::fromLatin1(QUrl::toPercentEncoding(kSenha)),
                             QString::fromLatin1(QByteArray("loja.cresol:" + kSenha.toUtf8()).toBase64())};
        // The fake makes the tokens up while the test runs, so they can only be added here at the
        // end.
        segredos << fake.tokensEmitidos();
        // The last argument is false when no request reached the fake, as in the tests of refusals
        // made before sending.
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), segredos, !fake.pedidos().isEmpty());
    }
    // Appends a new title on every call, so it is not a getter: a test calls it once and keeps the
    // reference, or clears the list before calling again.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        // Goes out filled with zeros to 11 digits, as 00000000123.
        t.setNossoNumero(QStringLiteral("123"));
        t.NumeroDocumento = QStringLiteral("NF-77");
        t.EspecieDoc = QStringLiteral("DM");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.00"));
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.05");
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        // The postal code is sent as a JSON number, so the leading zero disappears and the body
        // has 4567890.
        t.Sacado.CEP = QStringLiteral("04567890");
        t.Sacado.Cidade = QStringLiteral("Chapecó");
        t.Sacado.UF = QStringLiteral("SC");
        return t;
    }

    // Initialised with the fixture, so it is ready before SetUp registers the handlers that read
    // it. A test that does not set it gets a successful registration.
    ScriptedReply resposta = FakeBankApi::json(200, kRegistrado);
};

TEST_F(BoletoWSCresol, RegistroPedidoDeOuroEIdDoBanco)
{
    TZUDaTitulo& t = titulo();
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    // Two requests in a fixed order: the token first, then the registration that uses it.
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].path, kToken);
    // The order of the fields is part of the comparison. The space between the two scopes is
    // written as %20, and the application secret and the user's password go in separate fields.
    EXPECT_EQ(p[0].body, QByteArray("client_id=cresolApi&scope=cobranca.write%20cobranca.read&client_secret=app-segredo-cresol"
                                    "&username=loja.cresol&password=c%26es%3Dol%21&grant_type=password"));
    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, kTitulos);
    EXPECT_EQ(p[1].header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(p[1].header("x-cooperativa"), QByteArray("0101"));
    // Ties the second request to the first: the bearer must be the very token the fake issued.
    EXPECT_EQ(p[1].header("Authorization"), "Bearer " + fake.tokensEmitidos().last().toUtf8());
    // Numbers lose their trailing zeros, so 150.00 is written as 150. The title sets no fine,
    // which still yields both fields, as ISENTO and 0, whereas a discount is simply left out. The
    // nine and two digits of the document give payer type 0.
    EXPECT_EQ(p[1].body.toStdString(),
              std::string(R"([{"idEmissao":2,"idEspecie":2,"tipoPagador":"0","docPagador":"12345678909","pagadorNome":"JOSÉ PAGADOR",)"
                          R"("pagadorEndereco":"Rua A","pagadorEnderecoNumero":"10","pagadorBairro":"Centro","pagadorCep":4567890,)"
                          R"("pagadorCidade":"Chapecó","pagadorUf":"SC","numeroDocumento":"NF-77","dtVencimento":"2027-01-15",)"
                          R"("dtDocumento":"2026-12-01","valorNominal":150,"nossoNumero":"00000000123","cdTipoJuros":"VALOR_FIXO",)"
                          R"("valorJuros":0.05,"cdTipoMulta":"ISENTO","valorMulta":0}])"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.ListaRejeicao().Count(), 0);
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("98765"));
    EXPECT_EQ(r.DadosRet.TituloRet.LinhaDig, QStringLiteral("13390.00000 0"));
    // SeuNumero is filled from the reply's nossoNumero, since the reply's NumeroDocumento is
    // empty.
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("00000000123"));
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDesconto, Decimal::parse(u"1.5"));
    EXPECT_EQ(r.DadosRet.TituloRet.DataDocumento, QDate(2026, 12, 1));
    // The send writes the bank's id back to the title. The requests below depend on it, because
    // they take 98765 from this field to build their paths.
    EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("98765"));
    EXPECT_EQ(t.CodigoMora, QStringLiteral("1"));

    // The later requests address the title by that id; a write-off carries no body.
    const struct {
        // For a change, the operation alone does not settle the path: the kind of occurrence on
        // the title does too, as the first two rows show. The write-off and the detail query have
        // an empty body.
        TOperacao operacao;
        TZUDaTipoOcorrencia ocorrencia;
        const char* metodo;
        const char* caminho;
        const char* corpo;
    } casos[] = {
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaAlterarVencimento, "PUT", "/cobranca/titulos/98765", R"({"dtVencimento":"2027-01-15"})"},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaAlterarValorAbatimento, "PUT", "/cobranca/", R"({"dtVencimento":"2027-01-15"})"},
        {TOperacao::tpBaixa, TZUDaTipoOcorrencia::toRemessaBaixar, "PUT", "/cobranca/titulos/98765/operacao/baixar", ""},
        {TOperacao::tpConsultaDetalhe, TZUDaTipoOcorrencia::toRemessaRegistrar, "GET", "/cobranca/titulos/98765", ""},
    };
    // An object without an id must not erase the one stored by the registration; the remaining
    // cases would otherwise have no title to address.
    resposta = FakeBankApi::json(200, "{}");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        b.Configuracoes().WebService.Operacao = c.operacao;
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        EXPECT_TRUE(enviar());
        const RecordedRequest u = fake.pedidos().last();
        EXPECT_EQ(u.method, QByteArray(c.metodo));
        EXPECT_EQ(u.path, QByteArray(c.caminho));
        EXPECT_EQ(u.body, QByteArray(c.corpo));
    }
    // The registration and the four cases above make five sends.
    EXPECT_EQ(fake.pedidos("POST", kToken).size(), 5);  // one per send: each send has its own writer
}

TEST_F(BoletoWSCresol, CorpoPorEspecieCepDocumentoJurosEMulta)
{
    // Each case adjusts a fresh title and expects one fragment of the body. A kind that is already
    // a number passes through unchanged, 14 digits turn the payer type to 1, and an interest code
    // of exemption sends 0 although the title still holds 0.05.
    const struct {
        const char* nome;
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;
    } casos[] = {
        {"espécie numérica", [](TZUDaTitulo& t) { t.EspecieDoc = QStringLiteral("17"); }, R"("idEspecie":17,)"},
        {"CEP com traço", [](TZUDaTitulo& t) { t.Sacado.CEP = QStringLiteral("04567-890"); }, R"("pagadorCep":0,)"},
        {"empresa", [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95"); }, R"("tipoPagador":"1","docPagador":"12345678000195")"},
        {"juros isentos", [](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento; }, R"("cdTipoJuros":"ISENTO","valorJuros":0,)"},
        {"taxa mensal", [](TZUDaTitulo& t) { t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal; t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5"); },
         R"("cdTipoJuros":"VALOR_PERCENTUAL","valorJuros":1.5,)"},
        {"multa fixa, desconto, negativação e protesto",
         [](TZUDaTitulo& t) {
             // The fine's amount comes from this same field whether it is a rate or money;
             // MultaValorFixo decides only how it is labelled, here as VALOR_FIXO with 3.25.
             t.PercentualMulta = kiv::platform::Decimal::parse(u"3.25");
             t.MultaValorFixo = true;
             t.ValorDesconto = Decimal::parse(u"5.00");
             // The negative listing and protest days are optional fields at the end of the object.
             // The expected fragment closes the array right after them, so nothing may follow.
             t.setDiasDeNegativacao(10);
             t.setDiasDeProtesto(5);
         },
         R"("valorDesconto":5,"cdTipoJuros":"VALOR_FIXO","valorJuros":0.05,"cdTipoMulta":"VALOR_FIXO","valorMulta":3.25,)"
         R"("nrDiasNegativacaoSerasa":10,"nrProtestoDias":5}])"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Needed because titulo() appends: without it each round would send the earlier titles
        // too, and a fragment could match one of those.
        b.ListadeBoletos().Clear();
        c.ajuste(titulo());
        ASSERT_TRUE(enviar());
        // Filtered by route, so the token requests, which are also posts, are not taken for the
        // registration.
        const QByteArray corpo = fake.pedidos("POST", kTitulos).last().body;
        EXPECT_TRUE(corpo.contains(c.trecho)) << corpo.constData();
    }
}

TEST_F(BoletoWSCresol, RecusasAntesDeEnviar)
{
    // This title was never registered in this test, so it has no bank id, and the operations that
    // need one must be refused before any connection.
    TZUDaTitulo& t = titulo();
    TZUDaWebService& ws = b.Configuracoes().WebService;
    const struct {
        TOperacao operacao;
        const char* mensagem;
    } casos[] = {
        {TOperacao::tpConsultaDetalhe, "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
        {TOperacao::tpBaixa, "Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"},
        {TOperacao::tpPIXCriar, "TBoletoW_CresolOperação PIX_CRIAR nao Implementado para este Banco"},
        {TOperacao::tpTicket, "TBoletoW_CresolOperação GERA_TICKET nao Implementado para este Banco"},
    };
    for (const auto& c : casos) {
        ws.Operacao = c.operacao;
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
    }
    // Back to an operation that is supported and needs no id, so that the missing secret is the
    // only cause left for a refusal.
    ws.Operacao = TOperacao::tpInclui;
    TBoletoW_Cresol::SegredoAplicacao().clear();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Segredo da aplicação (Cresol) não configurado"));
    ws.Ambiente = TTipoAmbienteWS::tawsSandBox;
    // The secret is restored because the next check accepts any message: left empty, it would
    // itself cause a refusal and the sandbox would go untested.
    TBoletoW_Cresol::SegredoAplicacao() = kSegredoApp;
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    // The list also covers the token route, so these refusals come before the login and the
    // password is not sent.
    EXPECT_TRUE(fake.pedidos().isEmpty());
    (void)t;
}

TEST_F(BoletoWSCresol, RecusasDoTokenFalhamOEnvio)
{
    // Three ways for a login to fail: refused by status, status 200 with a body that is not JSON,
    // and valid JSON that holds no access token. Status 200 alone is therefore not enough to go
    // on.
    const ScriptedReply casos[] = {
        FakeBankApi::json(401, R"({"error":"invalid_grant","error_description":"Invalid user credentials"})"),
        {200, "<html/>", {}, 0, false},
        FakeBankApi::json(200, R"({"token_type":"bearer"})"),
    };
    titulo();
    for (const auto& c : casos) {
        fake.roteiroToken(c);
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
        // A failed login must stop the send. The filter leaves out the token requests, which do
        // arrive, and the count covers the earlier rounds too.
        EXPECT_TRUE(fake.pedidos("POST", kTitulos).isEmpty());
    }
}

TEST_F(BoletoWSCresol, RespostasDoRegistroEDoDetalhe)
{
    // Two results are checked apart: lido, whether the reply could be read, and the rejection it
    // left on the title. A 422 is read and rejected, while two titles in answer to one are not
    // read and leave no rejection. The 201 body has neither code nor message, so its rejection is
    // a bare separator.
    const struct {
        const char* nome;
        TOperacao operacao;
        ScriptedReply resposta;
        bool lido;
        const char* rejeicao;  // "codigo|mensagem", empty: none
    } casos[] = {
        {"201 é lido como recusa", TOperacao::tpInclui, FakeBankApi::json(201, R"({"id":1})"), true, "|"},
        {"422", TOperacao::tpInclui, FakeBankApi::json(422, R"({"code":"CR-12","message":"Pagador invalido"})"), true, "CR-12|Pagador invalido"},
        {"dois títulos", TOperacao::tpInclui, FakeBankApi::json(200, R"([{"id":1},{"id":2}])"), false, ""},
        {"não é JSON", TOperacao::tpInclui, {200, "<html/>", {}, 0, false}, false, ""},
        {"data inválida", TOperacao::tpInclui, FakeBankApi::json(200, R"({"id":1,"dtVencimento":"2027-13-45"})"), false, ""},
    };
    titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaBoletoRetornoWS& r = retorno();
        // The title is shared by all cases and its return with it, so the rejection from one case
        // must be removed before the next is counted.
        r.ListaRejeicao().Clear();
        b.Configuracoes().WebService.Operacao = c.operacao;
        resposta = c.resposta;
        // Built here instead of through enviar(), because RetornoBanco() has to be asked about the
        // reply after the send has ended.
        TBoletoWS ws(b);
        // Some of these replies may make the send raise. The exception is dropped because the test
        // judges only the state left behind.
        try {
            ws.Enviar();
        } catch (const std::exception&) {
        }
        const QString esperado = QString::fromUtf8(c.rejeicao);
        if (esperado.isEmpty()) {
            EXPECT_EQ(r.ListaRejeicao().Count(), 0);
        } else {
            ASSERT_EQ(r.ListaRejeicao().Count(), 1);
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo + QLatin1Char('|') + r.ListaRejeicao().Objects(0).Mensagem, esperado);
        }
        EXPECT_EQ(ws.RetornoBanco()->RetornoEnvio(0), c.lido);
    }

    // The detail of a paid title: the last credit occurrence stands.
    b.ListadeBoletos().Objects(0).NossoNumeroCorrespondente = QStringLiteral("98765");
    // The detail is fetched by the id assigned just above, and the fake has a route for 98765
    // only.
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsultaDetalhe;
    // Three occurrences, of which the first and the last are of type C. The expected payment is
    // 150.25 from the last, neither the 100.0 of the first nor the sum of both; the one of type X
    // has no value and must not disturb the result.
    resposta = FakeBankApi::json(
        200, R"({"id":98765,"nossoNumero":"00000000123","dtVencimento":"2027-01-15","valorNominal":"150.00","cdTipoMulta":"VALOR_PERCENTUAL",)"
             R"("valorMulta":2,"cdTipoJuros":"VALOR_FIXO","valorJuros":0.05,"dtDocumento":"2026-12-01","status":"LIQUIDADO",)"
             R"("pagadorNome":"JOSE","pagadorCep":4567890,"docPagador":"12345678909","ocorrencias":[)"
             R"({"tipo":"C","dtOcorrencia":"2027-01-10","dtCredito":"2027-01-11","valor":100.0},{"tipo":"X","dtOcorrencia":"2027-01-12"},)"
             R"({"tipo":"C","dtOcorrencia":"2027-01-14","dtCredito":"2027-01-15","valor":150.25}]})");
    ASSERT_TRUE(enviar());
    const TZUDaBoletoTituloRet& t = retorno().DadosRet.TituloRet;
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("6"));
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"150.25"));
    // The write-off date comes from dtOcorrencia and the credit date from dtCredito of that same
    // occurrence, so the two differ by a day.
    EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 14));
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 15));
    EXPECT_EQ(t.PercentualMulta, kiv::platform::Decimal::parse(u"2"));
    // The reverse of the registration, where a value per day was sent as VALOR_FIXO.
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjValorDia);
    EXPECT_EQ(t.ValorMoraJuros, Decimal::parse(u"0.05"));
    // The number comes back as text just as it is; the leading zero is not put back.
    EXPECT_EQ(t.Sacado.CEP, QStringLiteral("4567890"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("00000000123"));
}

TEST_F(BoletoWSCresol, ListaPaginadaERejeicoes)
{
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta;
    // The page index is a floating-point field and its fraction is cut, not rounded: 2.7 asks for
    // page 2.
    f.indiceContinuidade = 2.7;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    // When last is false, the next index is the reply's page number plus one, 3 giving 4; on the
    // last page it is 0. An empty list or an error still yields one record, which exists to carry
    // the rejection.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        int registros;
        bool continua;
        int proximo;
        const char* rejeicao;
    } casos[] = {
        {"com mais páginas", FakeBankApi::json(200, R"({"last":false,"number":3,"content":[{"id":1,"status":"EM_ABERTO"},{"id":2,"status":"BAIXADO_MANUALMENTE"}]})"), 2, true, 4, ""},
        {"última página", FakeBankApi::json(200, R"({"last":true,"number":3,"content":[{"id":1}]})"), 1, false, 0, ""},
        {"vazia", FakeBankApi::json(200, R"({"last":true,"content":[]})"), 1, false, 0, "00|Lista de retorno vazia!"},
        {"400", FakeBankApi::json(400, R"({"code":"E4","message":"filtro invalido"})"), 1, false, 0, "E4|filtro invalido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The records of one query would otherwise be counted with those of the next.
        b.ListaConsultaRetornoWeb().Clear();
        resposta = c.resposta;
        enviar();
        EXPECT_EQ(fake.pedidos("GET", "/cobranca/titulos").last().path, QByteArray("/cobranca/titulos?page=2&size=50&status=LIQUIDADO"));
        const auto& lista = b.ListaConsultaRetornoWeb();
        // Stops the test on a wrong count, before the records are accessed by position.
        ASSERT_EQ(lista.Count(), c.registros);
        EXPECT_EQ(lista.Objects(0).indicadorContinuidade, c.continua);
        EXPECT_EQ(lista.Objects(0).proximoIndice, c.proximo);
        // Tests the first character, so the block runs only for cases that expect a rejection.
        if (*c.rejeicao) {
            ASSERT_EQ(lista.Objects(0).ListaRejeicao().Count(), 1);
            const TZUDaBoletoRejeicao& j = lista.Objects(0).ListaRejeicao().Objects(0);
            EXPECT_EQ(j.Codigo + QLatin1Char('|') + j.Mensagem, QString::fromUtf8(c.rejeicao));
        }
        // Only the first case has two records. Each keeps its own status and bank id: EM_ABERTO
        // becomes 1 and BAIXADO_MANUALMENTE becomes 7.
        if (c.registros == 2) {
            EXPECT_EQ(lista.Objects(0).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("1"));
            EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("7"));
            EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("2"));
        }
    }
    // With no situation chosen the status parameter disappears from the address, while page is
    // still written when the index is 0.
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbNenhum;
    f.indiceContinuidade = 0;
    f.dataVencimento.DataInicio = QDate(2027, 1, 1);
    f.dataVencimento.DataFinal = QDate(2027, 1, 31);
    f.dataMovimento.DataInicio = QDate(2026, 12, 1);
    f.dataMovimento.DataFinal = QDate(2026, 12, 31);
    // The result is not checked because resposta still holds the 400 from the last case; only the
    // address matters. The movement dates are sent as dt_processamento.
    enviar();
    EXPECT_EQ(fake.pedidos("GET", "/cobranca/titulos").last().path.toStdString(),
              "/cobranca/titulos?page=0&size=50&dt_vencimento_ini=2027-01-01&dt_vencimento_fim=2027-01-31"
              "&dt_processamento_ini=2026-12-01&dt_processamento_fim=2026-12-31");
}

TEST_F(BoletoWSCresol, TempoEsgotadoDepoisDoRegistroNaoRegistraDeNovo)
{
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    // Only the title routes use this reply, so the token arrives at once and it is the
    // registration that runs out of time.
    resposta.delayMs = 3000;  // the bank registers, the answer comes too late
    EXPECT_FALSE(enviar());
    // The registration may already stand at the bank, so sending it again could create a second
    // title. The filter keeps the token request out of the count.
    EXPECT_EQ(fake.pedidos("POST", kTitulos).size(), 1);
    // No status was received, which is recorded as 0.
    EXPECT_EQ(retorno().HTTPResultCode, 0);
}

TEST_F(BoletoWSCresol, TlsRecusaCertificadoDeOutroHost)
{
    titulo();
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    // The other server is given the token route and the user, so a login there would succeed. What
    // is left to stop the client is the certificate.
    impostor.rotaToken(kToken);
    impostor.aceitarUsuario(QStringLiteral("loja.cresol"), kSenha);
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    // Not even the token request is recorded, so the password and the application secret did not
    // reach that server.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
