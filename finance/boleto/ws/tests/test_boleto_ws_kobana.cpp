// The Kobana integration client against the fake service: the account step and the existence
// query before an inclusion, the boleto id looked up for the requests on one boleto, golden
// requests, replies into return records, and the API token kept out of the log.
#include "finance/boleto/ws/TBankBillet.h"
#include "finance/boleto/ws/TBoletoW_Kobana.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::ClienteWSTeste;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// Runs the billing component against a fake HTTP service and compares what was sent and what was
// read back. The fixture sets up b for Kobana, scripts the account reply and answers the billet
// queries from two flags, existe and idAchado, which a test may flip between sends. Each send
// builds a new TBoletoWS, so what has to last from one send to the next, such as the account id,
// lives in b. An inclusion passes through account, existence query and registration, in that
// order. The reply tests skip the network and hand a status and a body straight to the return
// reader.
const QString kToken = QStringLiteral("kb-token-7f3a9c");
const QByteArray kConta = "/v2/zuda/accounts/find_or_create";
const QByteArray kBoletos = "/v1/bank_billets";
// The number comes back padded with zeros and document_number has spaces around it, so the
// inclusion test can tell that NossoNumero is taken from the reply as it stands while SeuNumero is
// trimmed to "45".
const QByteArray kIncluido =
    R"({"id":77,"barcode":"07790001","line":"07790.00116","processed_our_number":"00000000123","expire_at":"2027-01-15",)"
    R"("document_type_label":"DM","document_date":"2026-12-01","amount":150.5,"discount_value":0,"document_number":" 45 "})";

class BoletoWSKobana : public ClienteWSTeste {
protected:
    void SetUp() override
    {
        ClienteWSTeste::SetUp();
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoInter);
        TZUDaCedente& c = b.Cedente();
        // This setting, not the bank chosen above, makes TBoletoWS pick the Kobana writer. The
        // first test switches it off to show the difference.
        c.IntegradoraBoleto = TZUDaIntegradoraBoleto::tibKobana;
        c.Nome = QStringLiteral("LOJA");
        c.CodigoCedente = QStringLiteral("1234");
        // The API token travels in ClientSecret and comes out as the bearer of both the account
        // step and the billet requests. With it empty, a send stops before any request.
        c.CedenteWS.ClientSecret = kToken;
        // Both values of this reply end up in CedenteWS: 321 goes to KeyUser as text and is then
        // sent as bank_billet_account_id, while acc-uid-1 goes to ClientID and is then sent in the
        // X_ACCOUNT_UID header.
        fake.responder("POST", kConta, FakeBankApi::json(200, R"({"data":{"bank_billet_account_id":321,"account_uid":"acc-uid-1"}})"));
        // One route serves three kinds of query, told apart by their parameters: the existence
        // query, the id lookup and the plain list, which gets an empty array. The flags are read
        // through this at each request, so a change made in mid-test counts from the next query
        // on.
        fake.responder("GET", kBoletos, [this](const RecordedRequest& r) {
            const QUrlQuery q(QUrl(QString::fromUtf8(r.path)).query());
            if (q.hasQueryItem(QStringLiteral("processed_our_number_raw")))
                return FakeBankApi::json(200, existe ? R"([{"id":77}])" : "[]");
            if (q.hasQueryItem(QStringLiteral("our_number")) || q.hasQueryItem(QStringLiteral("cnpj_cpf")))
                return FakeBankApi::json(200, idAchado ? R"([{"id":77}])" : "[]");
            return FakeBankApi::json(200, "[]");
        });
    }
    void TearDown() override
    {
        // Being in TearDown, the check covers refusals and timeouts as well as successful sends.
        conferirLog({kToken});
    }
    // Returns a reference to the title that the list in b holds, so a test that clears the list
    // has to call this again. The golden bodies depend on these values: "dmi" becomes
    // document_type "03", and the punctuation of CNPJCPF is kept.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NossoNumero = QStringLiteral("123");
        t.NumeroDocumento = QStringLiteral("45");
        t.EspecieDoc = QStringLiteral("dmi");
        t.DataDocumento = QDate(2026, 12, 1);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.50"));
        t.Mensagem = QStringList{QStringLiteral("linha 1"), QStringLiteral("linha 2")};
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95");
        t.Sacado.UF = QStringLiteral("SC");
        t.Sacado.Email = QStringLiteral("jose@exemplo.com.br");
        return t;
    }
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    // The assertions rely on the path being matched without its query string but otherwise in
    // full: kBoletos finds "/v1/bank_billets?our_number=..." and does not count
    // "/v1/bank_billets/77".
    QList<RecordedRequest> de(const QByteArray& metodo, const QByteArray& caminho) const { return fake.pedidos(metodo, caminho); }
    // Answer to the existence query. False lets an inclusion go on to the registration, true makes
    // the client stop before it.
    bool existe = false;
    // Answer to the id lookup. True yields id 77, which then appears in the path of the change,
    // cancel and detail requests.
    bool idAchado = true;
};

TEST_F(BoletoWSKobana, ServicoEscolhidoParaQualquerBanco)
{
    for (const TZUDaTipoCobranca tipo : {TZUDaTipoCobranca::cobBancoob, TZUDaTipoCobranca::cobSantander, TZUDaTipoCobranca::cobBancoInter}) {
        TBoletoWS ws(b);
        ws.SelecionarBanco(tipo);
        EXPECT_EQ(ws.Escritor()->ClassName(), QStringLiteral("TBoletoW_Kobana"));
    }
    // With no integrator set, the same Santander choice that gave the Kobana writer in the loop
    // has to give another one.
    b.Cedente().IntegradoraBoleto = TZUDaIntegradoraBoleto::tibNenhum;
    TBoletoWS ws(b);
    ws.SelecionarBanco(TZUDaTipoCobranca::cobSantander);
    EXPECT_NE(ws.Escritor()->ClassName(), QStringLiteral("TBoletoW_Kobana"));
}

TEST_F(BoletoWSKobana, InclusaoComContaEConsultaDeExistencia)
{
    TZUDaTitulo& t = titulo();
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    fake.responder("POST", kBoletos, FakeBankApi::json(201, kIncluido));
    ASSERT_TRUE(enviar());

    const RecordedRequest conta = de("POST", kConta).value(0);
    EXPECT_EQ(conta.header("Authorization"), "Bearer " + kToken.toUtf8());
    // Only the start of the account payload is pinned. Here 77 is the value of Banco, unrelated to
    // the billet id 77 in the scripted replies.
    EXPECT_TRUE(conta.body.startsWith(R"({"payload":{"Banco":77,"Nome":"LOJA","FantasiaCedente":"","CodigoCedente":"1234",)"));
    // The fixture sets no PIX key, so the whole PIX object has to be absent, not present and
    // empty.
    EXPECT_FALSE(conta.body.contains("\"PIX\""));
    EXPECT_EQ(b.Cedente().CedenteWS.KeyUser, QStringLiteral("321"));
    EXPECT_EQ(b.Cedente().CedenteWS.ClientID, QStringLiteral("acc-uid-1"));

    // The existence query carries the number as the bank class formats it, stripped of everything
    // but letters and digits. Building it the same way here keeps the test independent of the
    // separators and check digits of the bank.
    QString numero;
    for (const QChar c : b.Banco().BancoClass().MontarCampoNossoNumero(t).trimmed())
        if (c.isLetterOrNumber())
            numero += c;
    const QList<RecordedRequest> consultas = de("GET", kBoletos);
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_EQ(consultas[0].path, kBoletos + "?bank_billet_account_id=321&processed_our_number_raw=" + numero.toUtf8());

    const RecordedRequest p = de("POST", kBoletos).value(0);
    EXPECT_EQ(p.header("Authorization"), "Bearer " + kToken.toUtf8());
    EXPECT_EQ(p.header("X_ACCOUNT_UID"), QByteArray("acc-uid-1"));
    EXPECT_EQ(p.header("Accept"), QByteArray("application/json"));
    // The comparison is byte for byte, so field order and number format count: 150.50 goes out as
    // 150.5, and empty customer fields are sent as empty strings instead of being left out. The
    // one e-mail fills both customer_email and customer_email_cc, and the two message lines are
    // joined by a line feed.
    EXPECT_EQ(p.body,
              QByteArray(R"({"bank_billet_account_id":321,"amount":150.5,"expire_at":"2027-01-15","customer_person_name":"JOSÉ PAGADOR",)"
                         R"("customer_cnpj_cpf":"12.345.678/0001-95","customer_state":"SC","customer_city_name":"","customer_zipcode":"",)"
                         R"("customer_address":"","customer_address_complement":"","customer_address_number":"",)"
                         R"("customer_email":"jose@exemplo.com.br","customer_email_cc":"jose@exemplo.com.br","customer_neighborhood":"",)"
                         R"("interest_type":0,"interest_days_type":0,"fine_type":2,"discount_type":0,"charge_type":1,"dispatch_type":1,)"
                         R"("document_type":"03","acceptance":"N","our_number":")")
                  + t.NossoNumero.toUtf8()
                  + R"(","prevent_registration":false,"ignore_email":false,"ignore_sms":false,"ignore_whatsapp":false,)"
                    R"("pix_txid":"","prevent_pix":false,"instructions_mode":1,"interest_Percentage":0,"instructions":"linha 1\nlinha 2",)"
                    R"("document_date":"2026-12-01","document_number":"45"})");
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.HTTPResultCode, 201);
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("07790001"));
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("00000000123"));
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("45"));
    EXPECT_EQ(r.DadosRet.TituloRet.ValorDocumento, Decimal::parse(u"150.5"));
}

TEST_F(BoletoWSKobana, RegistroPerdidoNaoEEnviadoDeNovo)
{
    // The client gives up at 400 while the registration reply is held for 3000. The fake still
    // records the POST, which is how the test sees that it reached the service once and was not
    // repeated.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    fake.demorar("POST", kBoletos, 3000);
    EXPECT_FALSE(enviar());
    EXPECT_EQ(de("POST", kBoletos).size(), 1);
    // The user sends again: the service has it now, so nothing is registered twice.
    existe = true;
    // The limit is now above the 3000 delay, so the second failure comes from the existence query
    // finding the billet, not from another timeout. The counts confirm it: two queries, still one
    // registration.
    b.Configuracoes().WebService.TimeOut = 4000;
    EXPECT_FALSE(enviar());
    EXPECT_EQ(de("POST", kBoletos).size(), 1);
    EXPECT_EQ(de("GET", kBoletos).size(), 2);
}

TEST_F(BoletoWSKobana, OperacoesSobreUmBoletoComIdProcurado)
{
    using O = TZUDaTipoOcorrencia;
    // For tpAltera the occurrence chooses the path and the body, whereas the write-off and detail
    // rows keep one occurrence and differ by operation alone. The update row shows the abatement
    // of 1.50 sent as reduction_amount 1.5, and Instrucao1 followed by five line ends.
    const struct {
        TOperacao op;
        O ocorrencia;
        const char* metodo;
        const char* caminho;
        const char* corpo;
    } casos[] = {
        {TOperacao::tpAltera, O::toRemessaOutrasAlteracoes, "PUT", "/v1/bank_billets/77",
         R"({"amount":150.5,"expire_at":"2027-01-15","instructions":"NAO RECEBER\r\n\r\n\r\n\r\n\r\n","reduction_amount":1.5})"},
        {TOperacao::tpAltera, O::toRemessaBaixaporPagtoDiretoCedente, "PUT", "/v1/bank_billets/77/pay", "{}"},
        {TOperacao::tpAltera, O::toRemessaAlterarVencimento, "PUT", "/", "{}"},
        {TOperacao::tpBaixa, O::toRemessaRegistrar, "PUT", "/v1/bank_billets/77/cancel", ""},
        {TOperacao::tpConsultaDetalhe, O::toRemessaRegistrar, "GET", "/v1/bank_billets/77", ""},
    };
    TZUDaTitulo& t = titulo();
    t.Instrucao1 = QStringLiteral("NAO RECEBER");
    t.ValorAbatimento = Decimal::parse(u"1.50");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        operacao(c.op);
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        fake.responder(c.metodo, c.caminho, FakeBankApi::json(200, "{}"));
        // The result is ignored because only the request matters here. The id lookup goes out
        // before the operation itself, so the last recorded request is the one to compare.
        enviar();
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.method + ' ' + p.path, QByteArray(c.metodo) + ' ' + c.caminho);
        EXPECT_EQ(p.body, QByteArray(c.corpo));
    }
    // The id was looked up by the number without leading zeros and the payer's document.
    const RecordedRequest busca = de("GET", kBoletos).last();
    // The slash of the CNPJ has to be percent-encoded as %2F, while its dots and dash stay as they
    // are.
    EXPECT_EQ(busca.path, kBoletos + "?our_number=123&cnpj_cpf=12.345.678%2F0001-95&bank_billet_account_id=321&per_page=50");
    idAchado = false;
    operacao(TOperacao::tpBaixa);
    // The loop has already sent a cancel, so the count is taken first and compared afterwards.
    // When the lookup finds nothing, the client reports it and sends no cancel.
    const qsizetype antes = fake.pedidos("PUT", "/v1/bank_billets/77/cancel").size();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Não foi possível encontrar o ID do boleto"));
    EXPECT_EQ(fake.pedidos("PUT", "/v1/bank_billets/77/cancel").size(), antes);
    operacao(TOperacao::tpPIXCriar);
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("TBoletoW_KobanaOperação PIX_CRIAR nao Implementado para este Banco"));

    // The list query: changed since yesterday, 50 a page.
    b.ListadeBoletos().Clear();
    // A list query needs no title in the list. The route answers it with an empty array, which
    // still counts as success.
    operacao(TOperacao::tpConsulta);
    ASSERT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos().last().path, kBoletos + "?updated_from=" + QDate::currentDate().addDays(-1).toString(Qt::ISODate).toUtf8()
                                              + "&bank_billet_account_id=321&per_page=50");
}

TEST_F(BoletoWSKobana, RespostasEmRetornos)
{
    // Feeds one reply to the reader without any HTTP. The operation is set first because it
    // decides how the body is read, and a title is added for all operations but the list query,
    // whose results go to ListaConsultaRetornoWeb instead.
    auto ler = [this](TOperacao op, int status, const QByteArray& corpo) {
        operacao(op);
        b.ListadeBoletos().Clear();
        if (op != TOperacao::tpConsulta)
            titulo();
        TRetornoEnvio_Kobana leitor(b);
        leitor.HTTPResultCode = status;
        leitor.SetRetWS(QString::fromUtf8(corpo));
        return leitor.RetornoEnvio(0);
    };
    // Structured errors map code, title and detail to Codigo, Ocorrencia and Mensagem. An error
    // that is a bare string has no such parts, so the status becomes the code and the whole JSON
    // the message. A 204 on a detail query is reported as a rejection too, with code 400 and 204
    // as its occurrence.
    const struct {
        const char* nome;
        TOperacao op;
        int status;
        QByteArray corpo;
        const char* codigo;
        const char* ocorrencia;
        const char* mensagem;
    } rejeicoes[] = {
        {"422", TOperacao::tpInclui, 422, R"({"errors":["x"]})", "422", "Retorno mensagem de erro não tratado.", R"(JSON: {"errors":["x"]})"},
        {"400", TOperacao::tpInclui, 400, R"({"errors":[{"code":"invalid","title":"Inválido","detail":"amount inválido"}]})", "invalid",
         "Inválido", "amount inválido"},
        {"500", TOperacao::tpInclui, 500, R"({"error":"falha interna"})", "500", "", "falha interna"},
        {"204", TOperacao::tpConsultaDetalhe, 204, "", "400", "204", "A requisição foi processada com êxito e não está retornando conteúdo."},
    };
    for (const auto& c : rejeicoes) {
        SCOPED_TRACE(c.nome);
        EXPECT_FALSE(ler(c.op, c.status, c.corpo));
        ASSERT_EQ(retorno().ListaRejeicao().Count(), 1);
        const TZUDaBoletoRejeicao& r = retorno().ListaRejeicao().Objects(0);
        EXPECT_EQ(r.Codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(r.Ocorrencia, QString::fromUtf8(c.ocorrencia));
        EXPECT_EQ(r.Mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_FALSE(ler(TOperacao::tpInclui, 404, R"({"errors":[]})"));

    EXPECT_TRUE(ler(TOperacao::tpConsultaDetalhe, 200,
                    R"({"id":77,"barcode":"0779","line":"07790","processed_our_number":"123","status":"paid","fine_type":2,"fine_value":3.25,)"
                    R"("paid_amount":150.5,"paid_at":"2027-01-10T12:00:00-03:00","created_at":"2026-12-01","document_number":" 45 ",)"
                    R"("customer_person_name":"JOSÉ","customer_cnpj_cpf":"12345678000195"})"));
    const TZUDaBoletoTituloRet& t = retorno().DadosRet.TituloRet;
    EXPECT_EQ(retorno().DadosRet.IDBoleto.IDBoleto, QStringLiteral("77"));
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("6"));
    EXPECT_EQ(t.CodigoMulta, TZUDaCodigoMulta::cmValorFixo);
    EXPECT_EQ(t.ValorMulta, Decimal::parse(u"3.25"));
    // The time and offset of paid_at are dropped and only the day is kept:
    // 2027-01-10T12:00:00-03:00 gives 10 January.
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 10));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("45"));
    EXPECT_EQ(t.Sacado.CNPJCPF, QStringLiteral("12345678000195"));

    EXPECT_TRUE(ler(TOperacao::tpConsulta, 200,
                    R"([{"id":1,"issued_at":"2027-01-02","updated_at":"2027-01-03T10:00:00","amount":10},{"id":2},{"id":3,"document_number":" 9 "}])"));
    // Each element gives a record, even {"id":2}, which has nothing but its id. An object in place
    // of the array, tried last, makes the reader return false.
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 3);
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet.DataRegistro, QDate(2027, 1, 2));
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet.DataMovimento, QDate(2027, 1, 3));
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(2).DadosRet.TituloRet.SeuNumero, QStringLiteral("9"));
    EXPECT_FALSE(ler(TOperacao::tpConsulta, 200, R"({"data":[]})"));
}

TEST_F(BoletoWSKobana, RegistrosDoServico)
{
    // The PIX key comes last in the account payload, and only when there is one.
    b.Cedente().PIX.Chave = QStringLiteral("chave@loja.com.br");
    EXPECT_TRUE(TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(b).toJson().endsWith(
        R"("Operacao":"","PIX":{"TipoChavePIX":0,"Chave":"chave@loja.com.br"}}})"));
    const TBankBilletRetJSONList lista = TBankBilletRetJSONList::FromJsonString(QStringLiteral(R"([{"id":5,"uid":"a"},{"id":6}])"));
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Items(0).Texto(QStringLiteral("uid")), QStringLiteral("a"));
    EXPECT_EQ(lista.Items(1).Inteiro(QStringLiteral("id")), 6);
    // The list parser takes an array only, so an object has to raise an error instead of giving an
    // empty list.
    EXPECT_FALSE(mensagemDe([] { (void)TBankBilletRetJSONList::FromJsonString(QStringLiteral("{}")); }).isEmpty());

    // No token: refused before anything goes out; a wrong-host certificate is refused too.
    titulo();
    b.Cedente().CedenteWS.ClientSecret.clear();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Token da API Kobana (ClientSecret) não informado"));
    // Not even the account step may have gone out, hence the check on all requests rather than on
    // the registrations.
    EXPECT_TRUE(fake.pedidos().isEmpty());
    b.Cedente().CedenteWS.ClientSecret = kToken;
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    // TLS is settled before any HTTP is exchanged, so a refused certificate leaves the impostor
    // with no request, and the token is never sent to it.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
    b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox;
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("A URL SandBox não foi definida para o metodo"));
}

} // namespace
