// Sicoob's boleto API clients (versions 2 and 3) against the fake bank: golden requests per
// operation, replies into return records, the token, TLS, and a registration whose answer was lost.
#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/ws/TBoletoW_Sicoob.h"
#include "finance/boleto/ws/TBoletoW_Sicoob_V3.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::ClienteWSTeste;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// The fixed access token of the test environment. It is configured as KeyUser and expected as the
// Bearer value there, without a token request.
const QString kSegredoSandbox = QStringLiteral("5b1f0c9e-sandbox-4d2a");
const QByteArray kToken = "/auth/realms/cooperado/protocol/openid-connect/token";
const QByteArray kV2 = "/cobranca-bancaria/v2/boletos";
// A version 2 reply: resultado is a list whose entries pair a status with a boleto. The status
// inside the entry is separate from the HTTP status, so a reader has to look at both. The blanks
// around the company's identifier differ from the plain seuNumero, which is the one expected in
// the record.
const QByteArray kIncluido =
    R"({"resultado":[{"status":{"codigo":200,"mensagem":"ok"},"boleto":{"numeroContrato":123456,"codigoBarras":"75691000000000000000000000000000000000000000",)"
    R"("linhaDigitavel":"75691.30698 01012.345600 12345.670017 1 00000000015050","nossoNumero":12345678,"pdfBoleto":"JVBERi0=",)"
    R"("qrCode":"000201pix","dataVencimento":"2027-01-15T00:00:00-03:00","especieDocumento":"DM","dataEmissao":"2026-12-01",)"
    R"("valor":150.5,"valorPrimeiroDesconto":1.25,"seuNumero":"45","identificacaoBoletoEmpresa":" 45 "}}]})";

// Shared ground for both versions of the client. SetUp configures the account and the fake's token
// route, titulo() adds a title with known values, and enviar() sends whatever operation the
// settings name. The expected texts in the tests repeat these values, so changing one here changes
// many of them.
class BoletoWSSicoob : public ClienteWSTeste {
protected:
    // Runs once before the suite's first test and changes the whole process. The expected "-03:00"
    // in the version 2 dates depends on it, whatever the zone of the machine running the tests.
    static void SetUpTestSuite()
    {
        // The dates of version 2 carry the local offset: the shops' own zone.
        setenv("TZ", "America/Sao_Paulo", 1);
        // Makes the C library read the new TZ value now instead of keeping a zone it has already
        // loaded.
        tzset();
    }
    void SetUp() override
    {
        ClienteWSTeste::SetUp();
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoob);
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("3069"));
        // The account and its digit are sent as one number: 12345 and 6 become numeroContaCorrente
        // 123456.
        c.setConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        // The leading zeros matter: bodies carry the number 123456 without them, while the query
        // strings keep the text 0000123456.
        c.CodigoCedente = QStringLiteral("0000123456");
        c.Modalidade = QStringLiteral("1");
        c.CedenteWS.ClientID = QStringLiteral("cli-sicoob");
        c.CedenteWS.Scope = QStringLiteral("cobranca_boletos_incluir cobranca_boletos_consultar");
        c.CedenteWS.KeyUser = kSegredoSandbox;
        // An empty version selects the version 2 client, as VersaoEscolheOCliente checks. The
        // version 3 fixture overrides this after calling this method.
        b.Configuracoes().WebService.VersaoDF.clear();
        fake.rotaToken(kToken);
        // This bank's client has no secret, and the token request expected below has no
        // client_secret field.
        fake.aceitarCliente(QStringLiteral("cli-sicoob"), QString());
    }
    void TearDown() override
    {
        // The sandbox token is added by hand because the fake never issued it; tokensEmitidos()
        // covers just those it gave out itself.
        conferirLog(fake.tokensEmitidos() << kSegredoSandbox);
    }
    // The document and the postal code are given with their punctuation, while the bodies must
    // carry digits only: 123.456.789-09 becomes 12345678909 and 88500-000 becomes 88500000.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("1");
        t.NossoNumero = QStringLiteral("1234567");
        t.NumeroDocumento = QStringLiteral("45");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.50"));
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.Logradouro = QStringLiteral("RUA A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("CENTRO");
        t.Sacado.Cidade = QStringLiteral("LAGES");
        t.Sacado.UF = QStringLiteral("SC");
        t.Sacado.CEP = QStringLiteral("88500-000");
        return t;
    }
    // Builds a new TBoletoWS for each send, so a test changes the operation, environment or
    // version in the settings of b and simply sends again.
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }
};

// Follows one version 2 registration from end to end: the token request, the headers, the complete
// body and the fields read from the reply.
TEST_F(BoletoWSSicoob, V2InclusaoComTokenEReplyNoRetorno)
{
    TZUDaTitulo& t = titulo();
    // The second instruction stays empty on purpose. The body must list the first and third next
    // to each other, with no empty entry between them.
    t.Instrucao1 = QStringLiteral("NAO RECEBER APOS 30 DIAS");
    t.Instrucao3 = QStringLiteral("JUROS");
    t.Sacado.Email = QStringLiteral("jose@exemplo.com.br");
    // A percentage fine goes out as tipoMulta 2. No fine date is given, yet the body carries
    // 2027-01-16, which is the day after the due date and also the date set for the interest.
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.DataMoraJuros = QDate(2027, 1, 16);
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    // A title without an instalment number must still be sent as numeroParcela 1.
    t.setParcela(0);
    fake.responder("POST", kV2, FakeBankApi::json(200, kIncluido));
    ASSERT_TRUE(enviar());

    const RecordedRequest tk = fake.pedidos("POST", kToken).value(0);
    // The blank between the two scopes must travel as %20, since this compares the raw form body.
    EXPECT_EQ(tk.body, QByteArray("client_id=cli-sicoob&scope=cobranca_boletos_incluir%20cobranca_boletos_consultar"
                                  "&grant_type=client_credentials"));
    const RecordedRequest p = fake.pedidos("POST", kV2).value(0);
    EXPECT_EQ(p.path, kV2);
    EXPECT_EQ(p.header("Accept"), QByteArray("application/json"));
    // Ties the request to the token the fake has just issued, so an invented or stale value would
    // fail.
    EXPECT_EQ(p.header("Authorization"), "Bearer " + fake.tokensEmitidos().value(0).toUtf8());
    EXPECT_EQ(p.header("client_id"), QByteArray("cli-sicoob"));
    EXPECT_EQ(p.header("Content-Type"), QByteArray("application/json"));
    // The body is a list with a single title, and amounts are plain numbers without trailing
    // zeros: 150.50 is sent as 150.5. The bank's number is computed with the bank class instead of
    // being written out, and it appears twice, first as a number and then as text.
    EXPECT_EQ(p.body,
              QByteArray(R"([{"numeroContrato":123456,"modalidade":1,"numeroContaCorrente":123456,"especieDocumento":"DM",)"
                         R"("dataEmissao":"2026-12-01T00:00:00-03:00","nossoNumero":)")
                  + SoDigitos(b.Banco().BancoClass().MontarCampoNossoNumero(t)).toUtf8()
                  + R"(,"seuNumero":"45","identificacaoBoletoEmpresa":")" + SoDigitos(b.Banco().BancoClass().MontarCampoNossoNumero(t)).toUtf8()
                  + R"(","identificacaoEmissaoBoleto":2,"identificacaoDistribuicaoBoleto":2,"valor":150.5,)"
                    R"("dataVencimento":"2027-01-15T00:00:00-03:00","numeroParcela":1,"aceite":false,"tipoDesconto":0,)"
                    R"("tipoJurosMora":2,"dataJurosMora":"2027-01-16T00:00:00-03:00","valorJurosMora":1.5,)"
                    R"("tipoMulta":2,"dataMulta":"2027-01-16T00:00:00-03:00","valorMulta":2,)"
                    R"("pagador":{"numeroCpfCnpj":"12345678909","nome":"JOSÉ PAGADOR","endereco":"RUA A 10","bairro":"CENTRO",)"
                    R"("cidade":"LAGES","cep":"88500000","uf":"SC","email":["jose@exemplo.com.br"]},)"
                    R"("mensagensInstrucao":{"tipoInstrucao":1,"mensagens":["NAO RECEBER APOS 30 DIAS","JUROS"]},)"
                    R"("gerarPdf":false,"codigoCadastrarPIX":0}])");
    // Building the request also writes to the title: the interest code sent as tipoJurosMora 2 is
    // kept in CodigoMora.
    EXPECT_EQ(t.CodigoMora, QStringLiteral("2"));

    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.ListaRejeicao().Count(), 0);
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("75691000000000000000000000000000000000000000"));
    // A number in the reply, kept as text in the record.
    EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, QStringLiteral("12345678"));
    // Receives the reply's pdfBoleto text unchanged.
    EXPECT_EQ(r.DadosRet.IDBoleto.URLPDF, QStringLiteral("JVBERi0="));
    EXPECT_EQ(r.DadosRet.TituloRet.Contrato, QStringLiteral("123456"));
    EXPECT_EQ(r.DadosRet.TituloRet.Vencimento, QDate(2027, 1, 15));
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"150.5"));
    // Comes from valorPrimeiroDesconto, the first discount in the reply.
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDesconto, Decimal::parse(u"1.25"));
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("45"));
    EXPECT_EQ(r.DadosRet.TituloRet.EMV, QStringLiteral("000201pix"));
}

TEST_F(BoletoWSSicoob, V2OperacoesMetodoCaminhoECorpo)
{
    using O = TZUDaTipoOcorrencia;
    // Each row gives the operation and occurrence, then the method and path they must lead to. The
    // same path may serve two occurrences: protestos is a POST to protest and a DELETE to stop it.
    // The title has no discount and no interest, which is why those rows expect tipoDesconto 0 and
    // tipoJurosMora 3 with value 0.
    const struct {
        TOperacao op;
        O ocorrencia;
        const char* metodo;
        const char* caminho;
        const char* extra;  // keys after numeroContrato, modalidade and nossoNumero
    } casos[] = {
        {TOperacao::tpBaixa, O::toRemessaRegistrar, "PATCH", "/boletos/baixa", R"(,"seuNumero":"45")"},
        {TOperacao::tpAltera, O::toRemessaSustarProtesto, "DELETE", "/boletos/protestos", ""},
        {TOperacao::tpAltera, O::toRemessaProtestar, "POST", "/boletos/protestos", ""},
        {TOperacao::tpAltera, O::toRemessaAlterarVencimento, "PATCH", "/boletos/prorrogacoes/data-vencimento",
         R"(,"dataVencimento":"2027-01-15T00:00:00-03:00")"},
        {TOperacao::tpAltera, O::toRemessaAlterarValorAbatimento, "PATCH", "/boletos/abatimentos", R"(,"valorAbatimento":3.1)"},
        {TOperacao::tpAltera, O::toRemessaConcederDesconto, "PATCH", "/boletos/descontos", R"(,"tipoDesconto":0)"},
        {TOperacao::tpAltera, O::toRemessaExcluirNegativacaoBaixar, "PATCH", "/boletos/negativacoes", ""},
        {TOperacao::tpAltera, O::toRemessaAlterarEspecieTitulo, "PATCH", "/boletos/especie-documento", R"(,"especieDocumento":"DM")"},
        {TOperacao::tpAltera, O::toRemessaCobrarJurosMora, "PATCH", "/boletos/encargos/juros-mora",
         R"(,"tipoJurosMora":3,"valorJurosMora":0)"},
        {TOperacao::tpAltera, O::toRemessaDispensarJuros, "PATCH", "", ""},
    };
    TZUDaTitulo& t = titulo();
    // The blanks must not reach the bank: the write-off row expects "45".
    t.SeuNumero = QStringLiteral(" 45 ");
    t.ValorAbatimento = Decimal::parse(u"3.10");
    const QByteArray nn = SoDigitos(b.Banco().BancoClass().MontarCampoNossoNumero(t)).toUtf8();
    // One title serves all the rows; only its occurrence and the operation change. That works
    // because no row depends on a value that an earlier one has altered.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        operacao(c.op);
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        const QByteArray caminho = "/cobranca-bancaria/v2" + QByteArray(c.caminho);
        // An empty list of results is accepted as success, so the table needs no reply of its own
        // for each operation.
        fake.responder(c.metodo, caminho, FakeBankApi::json(200, R"({"resultado":[]})"));
        ASSERT_TRUE(enviar());
        // Takes the latest request, because a token request may stand before it in the fake's
        // list.
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray(c.metodo));
        EXPECT_EQ(p.path, caminho);
        EXPECT_EQ(p.body, R"([{"numeroContrato":123456,"modalidade":1,"nossoNumero":)" + nn + c.extra + "}]");
    }
    // The detail query by nosso número and check digit; operations the bank lacks are refused unsent.
    operacao(TOperacao::tpConsultaDetalhe);
    fake.responder("GET", kV2, FakeBankApi::json(200, "{}"));
    enviar();
    // Here the number is the title's digits followed by the check digit, read as an integer so
    // that leading zeros drop out.
    const QString nnConsulta = QString::number(QString(SoDigitos(t.NossoNumero) + b.Banco().BancoClass().CalcularDigitoVerificador(t)).toLongLong());
    EXPECT_EQ(fake.pedidos().last().path, kV2 + "?numeroContrato=0000123456&modalidade=1&nossoNumero=" + nnConsulta.toUtf8());
    // Remembered so that the comparison after the loop shows that none of the refused operations
    // caused a request, not even for a token.
    const qsizetype antes = fake.pedidos().size();
    const std::pair<TOperacao, const char*> recusadas[] = {
        {TOperacao::tpConsulta, "CONSULTA_BOLETO"}, {TOperacao::tpPIXCriar, "PIX_CRIAR"}, {TOperacao::tpCancelar, "CANCELAR_BOLETO"}};
    for (const auto& [op, nome] : recusadas) {
        operacao(op);
        // The class name is glued to the text without a space, and the operation is named by the
        // bank client's own word, such as PIX_CRIAR.
        EXPECT_EQ(mensagemDe([&] { enviar(); }),
                  QStringLiteral("TBoletoW_SicoobOperação %1 nao Implementado para este Banco").arg(QLatin1String(nome)));
    }
    EXPECT_EQ(fake.pedidos().size(), antes);
}

TEST_F(BoletoWSSicoob, V2RespostasEmRejeicoesERetorno)
{
    // The result of reading and the rejections are separate things. The three JSON errors return
    // true and still record a rejection, while the empty 204 and the HTML page return false. The
    // 204 is recorded under code 400 with a fixed text, and the HTML page leaves no rejection, so
    // a caller cannot rely on the list alone.
    const struct {
        const char* nome;
        TOperacao op;
        ScriptedReply resposta;
        bool resultado;
        // Three shapes of error end in the same form. From the gateway's fields the message is
        // joined: "Unauthorized", a full stop and a blank, then "token expirado".
        QStringList rejeicoes;  // code=message
    } casos[] = {
        {"status 400 no resultado", TOperacao::tpInclui,
         FakeBankApi::json(207, R"({"resultado":[{"status":{"codigo":400,"mensagem":"Pagador inválido"}}]})"), true,
         {"400=Pagador inválido"}},
        {"gateway", TOperacao::tpInclui,
         FakeBankApi::json(401, R"({"httpCode":"401","httpMessage":"Unauthorized","moreInformation":"token expirado"})"), true,
         {"401=Unauthorized. token expirado"}},
        {"mensagens", TOperacao::tpConsultaDetalhe,
         FakeBankApi::json(400, R"({"resultado":{"mensagens":[{"codigo":"5001","mensagem":"Boleto não encontrado"}]}})"), true,
         {"5001=Boleto não encontrado"}},
        {"204 na consulta", TOperacao::tpConsultaDetalhe, {204, "", {}, 0, false}, false,
         {"400=A requisição foi processada com êxito e não está retornando conteúdo."}},
        {"não JSON", TOperacao::tpInclui, {502, "<html>Bad gateway</html>", {}, 0, false}, false, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        operacao(c.op);
        // The rejections belong to the title's return record, so a new title keeps those of the
        // previous row out of the comparison.
        b.ListadeBoletos().Clear();
        titulo();
        // The reader is driven directly, without a server: it is given the body and the status,
        // then reads the reply for the title at index 0.
        TRetornoEnvio_Sicoob leitor(b);
        leitor.SetRetWS(QString::fromUtf8(c.resposta.body));
        leitor.HTTPResultCode = c.resposta.status;
        EXPECT_EQ(leitor.RetornoEnvio(0), c.resultado);
        // Flattened to "code=message" so that one comparison covers the count, the order and the
        // content, and a failure shows the whole list.
        QStringList r;
        for (int i = 0; i < retorno().ListaRejeicao().Count(); ++i)
            r << retorno().ListaRejeicao().Objects(i).Codigo + QLatin1Char('=') + retorno().ListaRejeicao().Objects(i).Mensagem;
        EXPECT_EQ(r, c.rejeicoes);
        EXPECT_TRUE(retorno().DadosRet.IDBoleto.CodBarras.isEmpty());
    }
    b.ListadeBoletos().Clear();
    titulo();
    // The detail of a paid title: state, fine, interest and the payment from its history.
    operacao(TOperacao::tpConsultaDetalhe);
    // In a detail reply resultado is a single object, not a list as in the registration. The
    // payment has no fields of its own: it must be taken from the history entry, whose amount is
    // inside the description.
    fake.responder("GET", kV2, FakeBankApi::json(200, R"({"resultado":{"numeroContaCorrente":"123456","codigoBarras":"7569","linhaDigitavel":"75691",)"
        R"("nossoNumero":"12345678","situacaoBoleto":"Liquidado","tipoMulta":1,"valorMulta":5.5,"dataMulta":"2027-01-16",)"
        R"("tipoJurosMora":2,"valorJurosMora":1.25,"dataJurosMora":"2027-01-16","listaHistorico":[{"tipoHistorico":6,)"
        R"("dataHistorico":"2027-01-20T10:00:00","descricaoHistorico":"Liquidação R$ 2.500,75"}],"pagador":{"nome":"JOSÉ","cep":"88500000"}}})"));
    ASSERT_TRUE(enviar());
    const TZUDaBoletoTituloRet& t = retorno().DadosRet.TituloRet;
    EXPECT_EQ(retorno().Header.ContaCorrente(), QStringLiteral("123456"));
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("6"));
    // The bank's codes become the component's own types: fine type 1 is a fixed amount and
    // interest type 2 a monthly rate.
    EXPECT_EQ(t.CodigoMulta, TZUDaCodigoMulta::cmValorFixo);
    EXPECT_EQ(t.ValorMulta, Decimal::parse(u"5.5"));
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjTaxaMensal);
    EXPECT_EQ(t.DataMoraJuros, QDate(2027, 1, 16));
    // Only the day of the history entry's timestamp is kept.
    EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 20));
    // Read out of "Liquidação R$ 2.500,75": the point separates thousands and the comma the cents,
    // which gives 2500.75.
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"2500.75"));
    EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("JOSÉ"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("12345678"));
}

// A registration without an answer may already exist at the bank, so a second POST could create it
// twice. The client has to ask first.
TEST_F(BoletoWSSicoob, RegistroSemRespostaConsultaAntesDeRegistrarDeNovo)
{
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    // Longer than the client's limit of 400, so the POST is received and counted by the bank but
    // gets no answer in time.
    fake.demorar("POST", kV2, 3000);
    fake.responder("GET", kV2, FakeBankApi::json(200, R"({"resultado":{"codigoBarras":"7569","linhaDigitavel":"75691","nossoNumero":"12345678"}})"));
    EXPECT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kV2).size(), 1);
    EXPECT_EQ(fake.pedidos("GET", kV2).size(), 1);
    // The digitable line can only come from the lookup's reply, since the POST gave none.
    EXPECT_EQ(retorno().DadosRet.IDBoleto.LinhaDig, QStringLiteral("75691"));
    // The lookup is a different operation from the registration. Once it is over the settings must
    // name the registration again, or the caller's next send would do something else.
    EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);
}

// Walks through the sources of authorisation in turn: refused tokens, the fixed token of the test
// environment, an environment without an address, and the certificates of both sides. The order
// matters, because each part counts on the settings left by the one before.
TEST_F(BoletoWSSicoob, TokenAmbienteETls)
{
    titulo();
    fake.responder("POST", kV2, FakeBankApi::json(200, kIncluido));
    // Three ways to end up without a token: an error status, a 200 that is no JSON, and valid JSON
    // that lacks the token itself.
    const struct {
        const char* nome;
        ScriptedReply resposta;
    } recusas[] = {
        {"401", FakeBankApi::json(401, R"({"error":"invalid_client","error_description":"cliente desconhecido"})")},
        {"não JSON", {200, "<html>ok</html>", {}, 0, false}},
        {"sem token", FakeBankApi::json(200, R"({"token_type":"Bearer"})")},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.nome);
        fake.roteiroToken(c.resposta);
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
        // The route for registering is already scripted and would have answered, so an empty list
        // shows that the client stopped at the token.
        EXPECT_TRUE(fake.pedidos("POST", kV2).isEmpty());
    }
    // Homologação: the sandbox's token from the settings, no token request; none set: refused unsent.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    const QByteArray sandbox = "/sicoob/sandbox/cobranca-bancaria/v2/boletos";
    fake.responder("POST", sandbox, FakeBankApi::json(200, kIncluido));
    // Counted before the send, because the refusals above have already left token requests in the
    // fake.
    const qsizetype tokens = fake.pedidos("POST", kToken).size();
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", sandbox).value(0).header("Authorization"), "Bearer " + kSegredoSandbox.toUtf8());
    EXPECT_EQ(fake.pedidos("POST", kToken).size(), tokens);
    b.Cedente().CedenteWS.KeyUser.clear();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Token de acesso do ambiente de testes não informado (KeyUser)"));
    // A third environment, distinct from the test one, for which this client has no address.
    // KeyUser is restored first so that the refusal is about the address and not about the missing
    // token.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
    b.Cedente().CedenteWS.KeyUser = kSegredoSandbox;
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("A URL SandBox não foi definida para o metodo"));
    // Just the one successful send from before: neither refusal reached the bank.
    EXPECT_EQ(fake.pedidos("POST", sandbox).size(), 1);

    // Production: a wrong-host certificate is refused; the bank that wants the shop's certificate gets it.
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsProducao;
    {
        // Lives only inside this block, so it is gone before the next bank is created.
        FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
        impostor.rotaToken(kToken);
        impostor.aceitarCliente(QStringLiteral("cli-sicoob"), QString());
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
        // The connection fails during the TLS handshake, so not even the token request with the
        // client's id was delivered.
        EXPECT_TRUE(impostor.pedidos().isEmpty());
    }
    // The second argument makes this bank ask for a client certificate, which the shop's settings
    // below supply.
    FakeBankApi mtls(FakeBankApi::Certificado::Valido, true);
    mtls.rotaToken(kToken);
    mtls.aceitarCliente(QStringLiteral("cli-sicoob"), QString());
    mtls.responder("POST", kV2, FakeBankApi::json(200, kIncluido));
    TZUDaWebService& ws = b.Configuracoes().WebService;
    // The certificate, its password and the switch belong together: the PFX is encrypted with this
    // password, and the flag turns on its use for HTTP.
    ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
    ws.setSenha("senha-pfx");
    ws.UseCertificateHTTP = true;
    ASSERT_TRUE(enviar());
    // Comparing the encoded bytes proves it is the shop's own certificate. It is checked for both
    // requests, since the token and the registration each need it.
    EXPECT_EQ(mtls.pedidos("POST", kToken).value(0).clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
    EXPECT_EQ(mtls.pedidos("POST", kV2).value(0).clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
}


// The version text chooses between two clients. V3, v3 and 3 lead to the newer one; the other
// values, including an empty text and V1, lead to the version 2 client.
TEST_F(BoletoWSSicoob, VersaoEscolheOCliente)
{
    const struct {
        const char* versao;
        const char* escritor;
    } casos[] = {{"V3", "TBoletoW_Sicoob_V3"}, {"v3", "TBoletoW_Sicoob_V3"}, {"3", "TBoletoW_Sicoob_V3"},
                 {"", "TBoletoW_Sicoob"},      {"V2", "TBoletoW_Sicoob"},    {"2", "TBoletoW_Sicoob"},
                 {"V1", "TBoletoW_Sicoob"}};
    // Two bank types share the same pair of clients, so each version is tried with both.
    for (const TZUDaTipoCobranca tipo : {TZUDaTipoCobranca::cobBancoob, TZUDaTipoCobranca::cobBancoSicoob})
        for (const auto& c : casos) {
            b.Configuracoes().WebService.VersaoDF = QString::fromLatin1(c.versao);
            TBoletoWS ws(b);
            ws.SelecionarBanco(tipo);
            // Compared by class name, as the object is reached through what Escritor() returns.
            // The version is appended to a failure because the loop has no trace of its own.
            EXPECT_EQ(ws.Escritor()->ClassName(), QString::fromLatin1(c.escritor)) << c.versao;
        }
}

// The same account and titles as version 2, but sent to the test environment. There the token
// comes from the settings, so the fake's list holds boleto requests only.
class BoletoWSSicoobV3 : public BoletoWSSicoob {
protected:
    void SetUp() override
    {
        // Must come first: the parent clears the version, so calling it last would undo the V3 set
        // below and the tests would run against the older client.
        BoletoWSSicoob::SetUp();
        b.Configuracoes().WebService.VersaoDF = QStringLiteral("V3");
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    }
    const QByteArray base = "/sicoob/sandbox/cobranca-bancaria/v3";
};

// Two titles in one send show the main difference from version 2: the body is a single object
// instead of a list, so each title gets its own POST.
TEST_F(BoletoWSSicoobV3, InclusaoCorpoSimplesEReplySemNossoNumero)
{
    b.Cedente().CodigoTransmissao = QStringLiteral("77");
    // Sent as codigoCadastrarPIX 1; without the flag, the version 2 test expects 0.
    b.Cedente().CedenteWS.IndicadorPix = true;
    TZUDaTitulo& t = titulo();
    t.Sacado.Email = QStringLiteral("jose@exemplo.com.br");
    t.Instrucao1 = QStringLiteral("NAO RECEBER APOS 30 DIAS");
    // Turned into days after the due date: from 15 to 25 January gives numeroDiasProtesto 10.
    t.setDataProtesto(QDate(2027, 1, 25));
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.DataDesconto = QDate(2027, 1, 10);
    t.ValorDesconto = Decimal::parse(u"5.00");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVALISTA");
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("12.345.678/0001-95");
    // The first title is still read through t further down, so the reference must stay valid when
    // the list grows.
    titulo().NossoNumero = QStringLiteral("1234568");
    // Leaves out nossoNumero on purpose, which makes the client fall back on the title's own
    // number.
    fake.responder("POST", base + "/boletos",
                   FakeBankApi::json(200, R"({"resultado":{"codigoBarras":"7569","linhaDigitavel":"75691","numeroCliente":123456,)"
                                          R"("codigoEspecieDocumento":"DM","valor":150.5}})"));
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> ps = fake.pedidos("POST", base + "/boletos");
    ASSERT_EQ(ps.size(), 2);
    const QByteArray nn = SoDigitos(b.Banco().BancoClass().MontarCampoNossoNumero(t)).toUtf8();
    EXPECT_EQ(ps[0].header("Authorization"), "Bearer " + kSegredoSandbox.toUtf8());
    // Compared with version 2, dates have no time or offset, email is a text instead of a list,
    // and the instructions are a plain list. Without interest the body has tipoJurosMora 3, and
    // without a fine tipoMulta 0, both with value 0.
    EXPECT_EQ(ps[0].body,
              R"({"numeroCliente":123456,"codigoModalidade":1,"numeroContaCorrente":123456,"codigoEspecieDocumento":"DM",)"
              R"("dataEmissao":"2026-12-01","nossoNumero":)" + nn + R"(,"seuNumero":"45","identificacaoBoletoEmpresa":")" + nn
                  + R"(","identificacaoEmissaoBoleto":2,"identificacaoDistribuicaoBoleto":2,"valor":150.5,"dataVencimento":"2027-01-15",)"
                    R"("numeroParcela":1,"aceite":false,"codigoProtesto":1,"numeroDiasProtesto":10,"tipoDesconto":1,)"
                    R"("dataPrimeiroDesconto":"2027-01-10","valorPrimeiroDesconto":5,"tipoJurosMora":3,"valorJurosMora":0,)"
                    R"("tipoMulta":0,"valorMulta":0,"pagador":{"numeroCpfCnpj":"12345678909","nome":"JOSÉ PAGADOR",)"
                    R"("endereco":"RUA A 10","bairro":"CENTRO","cidade":"LAGES","cep":"88500000","uf":"SC","email":"jose@exemplo.com.br"},)"
                    R"("beneficiarioFinal":{"nome":"AVALISTA","numeroCpfCnpj":"12345678000195"},)"
                    R"("mensagensInstrucao":["NAO RECEBER APOS 30 DIAS"],"gerarPdf":false,"codigoCadastrarPIX":1,"numeroContratoCobranca":77})");
    for (int i = 0; i < 2; ++i) {
        const TZUDaBoletoRetornoWS& r = retorno(i);
        // Each record must carry the number of its own title, 1234567 and 1234568. A record
        // matched to the wrong title would fail here.
        EXPECT_EQ(r.DadosRet.IDBoleto.NossoNum, b.ListadeBoletos().Objects(i).NossoNumero);
        EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, QStringLiteral("75691"));
        EXPECT_EQ(r.DadosRet.TituloRet.Contrato, QStringLiteral("123456"));
        EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"150.5"));
    }
    // A reply that is no JSON is a rejection carrying it.
    b.ListadeBoletos().Clear();
    titulo();
    TRetornoEnvio_Sicoob_V3 leitor(b);
    leitor.HTTPResultCode = 500;
    leitor.SetRetWS(QStringLiteral("Erro interno do gateway"));
    // Unlike the version 2 reader, which records nothing for an HTML page, this one returns false
    // and also keeps the text as the message of a rejection without a code.
    EXPECT_FALSE(leitor.RetornoEnvio(0));
    ASSERT_EQ(retorno().ListaRejeicao().Count(), 1);
    EXPECT_EQ(retorno().ListaRejeicao().Objects(0).Codigo, QString());
    EXPECT_EQ(retorno().ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Erro interno do gateway"));
}

// Here the title's number is part of the path and not of the body, which keeps only the client
// number and the modality before the keys of the change.
TEST_F(BoletoWSSicoobV3, OperacoesComNossoNumeroNoCaminho)
{
    using O = TZUDaTipoOcorrencia;
    // Most changes are a PATCH on the title itself with one object named after the change.
    // Write-off, protest and negative listing have a path of their own. A write-off gives the same
    // request whether it is asked for as an operation or as an occurrence.
    const struct {
        TOperacao op;
        O ocorrencia;
        const char* metodo;
        const char* sufixo;  // after /boletos/N
        const char* extra;   // after numeroCliente and codigoModalidade
    } casos[] = {
        {TOperacao::tpBaixa, O::toRemessaRegistrar, "POST", "/baixar", ""},
        {TOperacao::tpAltera, O::toRemessaBaixar, "POST", "/baixar", ""},
        {TOperacao::tpAltera, O::toRemessaConcederAbatimento, "PATCH", "", R"(,"abatimento":{"valorAbatimento":0})"},
        {TOperacao::tpAltera, O::toRemessaSustarProtesto, "PATCH", "/protestos", ""},
        {TOperacao::tpAltera, O::toRemessaProtestar, "POST", "/protestos", ""},
        {TOperacao::tpAltera, O::toRemessaExcluirNegativacaoSerasaBaixar, "DELETE", "/negativacoes", ""},
        {TOperacao::tpAltera, O::toRemessaAlterarVencimento, "PATCH", "", R"(,"prorrogacaoVencimento":{"dataVencimento":"2027-01-15"})"},
        {TOperacao::tpAltera, O::toRemessaAlterarDesconto, "PATCH", "", R"(,"desconto":{"tipoDesconto":0})"},
        {TOperacao::tpAltera, O::toRemessaAlterarSeuNumero, "PATCH", "", R"(,"seuNumero":{"seuNumero":"45","identificacaoBoletoEmpresa":"S45"})"},
        {TOperacao::tpAltera, O::toRemessaAlterarMulta, "PATCH", "", R"(,"multa":{"tipoMulta":1,"dataMulta":"2027-01-20","valorMulta":3.5})"},
        {TOperacao::tpAltera, O::toRemessaDispensarJuros, "PATCH", "", ""},
    };
    TZUDaTitulo& t = titulo();
    // Differs from the document number 45 so the two cannot be confused: seuNumero carries 45 and
    // identificacaoBoletoEmpresa carries S45.
    t.SeuNumero = QStringLiteral("S45");
    t.PercentualMulta = kiv::platform::Decimal::parse(u"3.5");
    // Makes the 3.5 above an amount instead of a percentage, and the fine is then sent as
    // tipoMulta 1.
    t.MultaValorFixo = true;
    t.DataMulta = QDate(2027, 1, 20);
    // The title's digits followed by the check digit, read as an integer so that leading zeros do
    // not reach the path.
    const QByteArray n = QByteArray::number(
        QString(SoDigitos(t.NossoNumero) + b.Banco().BancoClass().CalcularDigitoVerificador(t)).toLongLong());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sufixo);
        operacao(c.op);
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        const QByteArray caminho = base + "/boletos/" + n + c.sufixo;
        // Rows with an empty suffix share the same path and are told apart by the method and the
        // body, so the route is scripted anew for each row.
        fake.responder(c.metodo, caminho, FakeBankApi::json(200, "{}"));
        ASSERT_TRUE(enviar());
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method, QByteArray(c.metodo));
        EXPECT_EQ(p.path, caminho);
        EXPECT_EQ(p.body, R"({"numeroCliente":123456,"codigoModalidade":1)" + QByteArray(c.extra) + "}");
    }
    operacao(TOperacao::tpConsultaDetalhe);
    fake.responder("GET", base + "/boletos", FakeBankApi::json(200, "{}"));
    enviar();
    // The query string keeps the zeros of the client number, while the bodies above carry it as
    // 123456.
    EXPECT_EQ(fake.pedidos().last().path, base + "/boletos?numeroCliente=0000123456&codigoModalidade=1&nossoNumero=" + n);
}

// The list query takes three sends, and the filter decides which one is made. With neither field
// set the report is requested, with NumeroProtocolo its files are listed, and with Identificador
// as well one file is fetched. Each step returns the value that the caller must put in the filter
// for the next.
TEST_F(BoletoWSSicoobV3, MovimentacaoEmTresPassosComArquivoZipado)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    TZUDaBoletoWSFiltroConsulta& f = ws.Filtro;
    const QByteArray mov = base + "/boletos/movimentacoes";
    const QByteArray download = mov + "/download";

    // A pair out of order is refused before anything is sent.
    f.Identificador = QStringLiteral("7");
    // A file identifier without a protocol number fits none of the steps, so the client refuses it
    // with a message about the order.
    f.NumeroProtocolo = 0;
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Para sicoob seguir a ordem para o processo de consulta em lista"));
    EXPECT_TRUE(fake.pedidos().isEmpty());

    // 1: the report is asked for.
    f.Identificador.clear();
    // Open together with overdue is sent as the single code tipoMovimento 4.
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    f.boletoVencido = TZUDaIndicadorBoletoVencido::ibvSim;
    f.dataMovimento.DataInicio = QDate(2027, 1, 1);
    f.dataMovimento.DataFinal = QDate(2027, 1, 31);
    fake.responder("POST", mov, FakeBankApi::json(200, R"({"resultado":{"mensagem":"Solicitado","codigoSolicitacao":98765}})"));
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().body,
              QByteArray(R"({"numeroCliente":123456,"tipoMovimento":4,"dataInicial":"2027-01-01","dataFinal":"2027-01-31"})"));
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 1);
    // The request's code has no field of its own in the record and is returned here. The next step
    // needs it as NumeroProtocolo.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("98765"));

    // 2: the files of the request, one record each.
    b.ListaConsultaRetornoWeb().Clear();
    f.NumeroProtocolo = 98765;
    fake.responder("GET", mov, FakeBankApi::json(200, R"({"resultado":{"mensagem":"Pronto","quantidadeArquivo":3,"idArquivos":[11,12,13]}})"));
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().path, mov + "?numeroCliente=0000123456&codigoSolicitacao=98765");
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 3);
    // The bank's message and the number of files are joined into one text.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).MsgRetorno, QStringLiteral("Pronto-Quantidade de arquivos :3"));
    // The same field now holds a file's identifier, in the order of the reply: the third record
    // has 13.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(2).DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("13"));

    // 3: one zipped file of movements.
    b.ListaConsultaRetornoWeb().Clear();
    // One of the identifiers listed by step 2. The protocol number stays set, because the download
    // needs both.
    f.Identificador = QStringLiteral("12");
    // The file arrives as base64 text inside the JSON, so it has to be decoded and unzipped before
    // its movements can be read.
    fake.responder("GET", download, FakeBankApi::json(200, R"({"resultado":{"arquivo":"UEsDBBQAAAAIANa9nF3jsPEkGwEAABoCAAAIAAAAbW92Lmpzb251kctOwzAQRX8l8rqNbDePlh0EkCK15aHCAsRiSEw1Uuppncem6gfxHfwYsaOEBsT23uPxvTOvR6brnTKUkK4gIWOUrhS78JiQsyCM2MRjGeW4pSswBkrrxGG0EJxz6+VQwbPSGe7ad7TBqi7IMpLLeMrFVIQ9lWrMkFbUdOg5xKWFGijIDBNEyP2wV5d4qDF3crDweS+vyECrcT8eyA0Y/IDzX6QvB/dalRl18jDk8h2qAbZqqeq1W4mNGLj83Yp+2nW7ied9ty4fZDDuPmzo3qgGS6DEqBzH3YWwUInbYpSaLdOHp9RaFe7pbn+LGnSm0BVm7iwHk1DuTtXeQnLBThPv+CfqPI7CYCb/+eVmvXlkvzu/fH2y09s3UEsBAhQDFAAAAAgA1r2cXeOw8SQbAQAAGgIAAAgAAAAAAAAAAAAAAIABAAAAAG1vdi5qc29uUEsFBgAAAAABAAEANgAAAEEBAAAAAA=="}})"));
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().path, download + "?numeroCliente=0000123456&codigoSolicitacao=98765&idArquivo=12");
    // One record per movement in the file, not one per file as in the step before.
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 2);
    const TZUDaBoletoRetornoWS& m = b.ListaConsultaRetornoWeb().Objects(0);
    EXPECT_EQ(m.Header.ContaCorrente(), QStringLiteral("123456"));
    EXPECT_EQ(m.DadosRet.IDBoleto.NossoNum, QStringLiteral("12345678"));
    EXPECT_EQ(m.DadosRet.TituloRet.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
    EXPECT_EQ(m.DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("6"));
    EXPECT_EQ(m.DadosRet.TituloRet.ValorPago, Decimal::parse(u"149"));
    EXPECT_EQ(m.DadosRet.TituloRet.ValorOutrasDespesas, Decimal::parse(u"2.25"));
    EXPECT_EQ(m.DadosRet.TituloRet.DataBaixa, QDate(2027, 1, 10));
    EXPECT_EQ(m.DadosRet.TituloRet.DataCredito, QDate(2027, 1, 11));
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(1).DadosRet.TituloRet.EstadoTituloCobranca, QStringLiteral("EM ABERTO"));
    // The accent shows that the text inside the unzipped file is read as UTF-8.
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(1).DadosRet.TituloRet.SeuNumero, QStringLiteral("Zé"));

    // A file that inflates past the cap is not read; an empty one leaves the message only.
    const struct {
        const char* nome;
        // qCompress puts four bytes of length before the zlib data, and mid(4) drops them. The 40
        // MiB of spaces shrink to a small text, so the size shows only while inflating, and the
        // limit has to apply there and not to the reply.
        QByteArray arquivo;
        bool sucesso;
    } arquivos[] = {
        {"grande demais", qCompress(QByteArray(40 * 1024 * 1024, ' ')).mid(4).toBase64(), false},
        {"vazio", QByteArray(), true},
    };
    for (const auto& c : arquivos) {
        SCOPED_TRACE(c.nome);
        b.ListaConsultaRetornoWeb().Clear();
        TRetornoEnvio_Sicoob_V3 leitor(b);
        leitor.HTTPResultCode = 200;
        leitor.SetRetWS(QString::fromLatin1(R"({"resultado":{"mensagem":"ok","arquivo":")" + c.arquivo + "\"}}"));
        // An empty file is a valid answer and returns true; one that grows past the limit returns
        // false.
        EXPECT_EQ(leitor.RetornoEnvio(0), c.sucesso);
        // In both cases exactly one record remains, with the bank's message and no title number,
        // so the caller can still see what the bank said.
        ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 1);
        EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).MsgRetorno, QStringLiteral("ok"));
        EXPECT_TRUE(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.IDBoleto.NossoNum.isEmpty());
    }
}

} // namespace
