// Itaú's boleto API client against the fake bank: the requests of every operation, the token,
// the refusals made before anything is sent, the replies, and no second registration after a
// lost answer.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Itau_API.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::platform::Decimal;

namespace {

const QString kCliente = QStringLiteral("itau-cli-42");
// The secret holds "&" and "=", the separators of a form body, so its raw text differs from its
// percent-encoded text. RegistroPedidoDouradoERetorno relies on this to prove the escaping, and
// TearDown searches the log for both forms.
const QString kSegredo = QStringLiteral("s3gr&do=itau");
// The usual token path, which pedidosBanco filters out. The sandbox's "/api/jwt" is not filtered
// there.
const QByteArray kToken = "/api/oauth/token";
const QByteArray kBoletos = "/cash_management/v2/boletos";
// The path is kept without its query: the fake matches routes on this part, while a recorded
// request's path still carries the "?..." text.
const QByteArray kConsulta = "/boletoscash/v2/boletos";

// A successful registration reply. nome_pessoa and numero_nosso_numero are left empty on purpose,
// so the tests show that empty reply fields do not wipe out the payer's name or the title's
// number. The title's value comes in two notations, "00000000000098765" in cents and "987.65" with
// a decimal point.
const QByteArray kRegistrado =
    R"({"data":{"etapa_processo_boleto":"validacao","beneficiario":{"id_beneficiario":"123400000896"},)"
    R"("dado_boleto":{"codigo_carteira":"109","valor_total_titulo":"00000000000098765","codigo_especie":"01",)"
    R"("data_emissao":"2027-01-02","descricao_instrumento_cobranca":"boleto",)"
    R"("pagador":{"pessoa":{"nome_pessoa":"","nome_razao_social_pagador":"JOSÉ PAGADOR",)"
    R"("tipo_pessoa":{"codigo_tipo_pessoa":"F","numero_cadastro_pessoa_fisica":"12345678909"}},)"
    R"("endereco":{"nome_logradouro":"RUA A 10","nome_bairro":"CENTRO","nome_cidade":"SAO PAULO","sigla_UF":"SP","numero_CEP":"01001000"}},)"
    R"("dados_individuais_boleto":[{"id_boleto_individual":"b1c2","codigo_barras":"34191000000000000000000000000000000000000000",)"
    R"("numero_linha_digitavel":"34191.09123 45678.123400 00089.600000 1 00000000098765","numero_nosso_numero":"",)"
    R"("data_vencimento":"2027-01-15","texto_seu_numero":"DOC-77","data_processamento":"2027-01-03",)"
    R"("valor_titulo":"987.65","local_pagamento":"PAGAVEL EM QUALQUER BANCO"}]},)"
    R"("dados_qrcode":{"emv":"000201qr","txid":"tx9","location":"https://pix.example/l/9"}}})";

// The detail reply for the same boleto as kRegistrado, with the same id, bar code and typed line.
// It stands for the state at the bank after a registration whose answer was lost. Its valor_titulo
// is a JSON number here, not text.
const QByteArray kDetalheRegistrado =
    R"({"data":[{"id_boleto":"b1c2","dado_boleto":{"data_emissao":"2027-01-02","dados_individuais_boleto":[)"
    R"({"situacao_geral_boleto":"Em Aberto","numero_nosso_numero":"12345678","codigo_barras":"34191000000000000000000000000000000000000000",)"
    R"("numero_linha_digitavel":"34191.09123 45678.123400 00089.600000 1 00000000098765","valor_titulo":987.65}]}}]})";

// Fixture that gives each test its own boleto component, log folder and fake bank. Tests fill a
// title with titulo(), then either read the writer's text with corpo() or send with enviar() and
// inspect both sides: pedidosBanco() for what reached the bank and retorno() for what was read
// back. All of it works on the shared member b, so settings and titles stay from one send to the
// next within a test until they are changed or cleared.
class BoletoWSItau : public ::testing::Test {
protected:
    // Sets up a valid v2 registration in the homologation environment, which the tests then bend.
    // Agency "1234", account "89" and digit "6" become the beneficiary id 123400000896: the
    // account is padded to seven digits, giving 1234 + 0000089 + 6.
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobItau);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsHomologacao, QStringLiteral("itau.log"));
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.VersaoDF = QStringLiteral("v2");
        // Must stay well below the delay of 3000 in TempoEsgotadoConsultaAntesDeRegistrarDeNovo,
        // or that test would get its answer in time and prove nothing.
        ws.TimeOut = 1500;
        ws.Operacao = TOperacao::tpInclui;
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("1234"));
        c.setConta(QStringLiteral("89"));
        c.ContaDigito = QStringLiteral("6");
        c.CedenteWS.ClientID = kCliente;
        c.CedenteWS.ClientSecret = kSegredo;
        fake.rotaToken(kToken);
        fake.aceitarCliente(kCliente, kSegredo);
    }
    // Runs after every test, while the temporary folder still exists, and checks that no
    // credential ended up in the log. Without a log file the text is empty and the checks hold.
    void TearDown() override
    {
        QFile f(pasta.filePath(QStringLiteral("itau.log")));
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        // The secret can reach a log in three shapes: as typed, percent-encoded as in the token
        // request's body, and inside the Base64 of "client:secret" that HTTP Basic authentication
        // uses. The tokens the fake issued are added to these.
        QStringList segredos{kSegredo, QString::fromLatin1(QUrl::toPercentEncoding(kSegredo)),
                             QString::fromLatin1(QByteArray((kCliente + QLatin1Char(':') + kSegredo).toUtf8()).toBase64())};
        segredos << fake.tokensEmitidos();
        for (const QString& s : segredos)
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
    }
    // Adds a new, complete title to b's list on each call and returns a reference into that list.
    // The reference is dead once the list is cleared. corpo() and retorno() look at the first
    // title, so a test that wants a fresh one clears the list before calling this again.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.Carteira = QStringLiteral("109");
        t.NossoNumero = QStringLiteral("12345678");
        t.SeuNumero = QStringLiteral("DOC-77");
        t.DataDocumento = QDate(2027, 1, 2);
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"987.65"));
        TZUDaSacado& s = t.Sacado;
        s.NomeSacado = QStringLiteral("JOSÉ PAGADOR");
        s.CNPJCPF = QStringLiteral("123.456.789-09");
        s.Logradouro = QStringLiteral("RUA A");
        s.Numero = QStringLiteral("10");
        s.Bairro = QStringLiteral("CENTRO");
        s.Cidade = QStringLiteral("SAO PAULO");
        s.UF = QStringLiteral("SP");
        s.CEP = QStringLiteral("01001000");
        return t;
    }
    // The request text the writer builds for the first title, without sending.
    QString corpo() { return kiv::finance::boleto::testing::CorpoDoEscritor(b, TZUDaTipoCobranca::cobItau); }
    // Builds a new client for each send, so what carries over between two sends is the state in b,
    // not in the client object.
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }
    // The recorded requests without those to the usual token path, in the order they were made.
    // Requests pile up over a test, so loops take last() to get the one just sent.
    QList<RecordedRequest> pedidosBanco() const
    {
        QList<RecordedRequest> r;
        for (const RecordedRequest& p : fake.pedidos())
            if (p.path != kToken)
                r << p;
        return r;
    }
    // The reply stored on the first title. Queries made without titles store their replies in
    // b.ListaConsultaRetornoWeb() instead, where this accessor does not look.
    TZUDaBoletoRetornoWS& retorno() { return b.ListadeBoletos().Objects(0).RetornoWeb; }

    // Members are destroyed in reverse order, so the fake and the component are gone before the
    // folder with the log is removed.
    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

// Registers a title with a fine, interest, a discount and an instruction, and compares the whole
// request, then the reply as it was read into the component.
TEST_F(BoletoWSItau, RegistroPedidoDouradoERetorno)
{
    // The due date is 2027-01-15, so a fine and interest from the 16th both go as 1 day. The fine
    // of 2.5 goes as a rate with five decimals in twelve digits, "000000250000"; the interest of
    // 0.33 goes as cents in seventeen digits, ending in 33.
    TZUDaTitulo& t = titulo();
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2.5");
    t.DataMulta = QDate(2027, 1, 16);
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.33");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    t.DataMoraJuros = QDate(2027, 1, 16);
    t.DataDesconto = QDate(2027, 1, 10);
    t.TipoDesconto = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.ValorDesconto = Decimal::parse(u"5");
    // One text carries both parts of the instruction: "01" is the code and "10" the number of
    // days, sent as two separate fields.
    t.Instrucao1 = QStringLiteral("0110");
    fake.responder("POST", kBoletos, FakeBankApi::json(200, kRegistrado));
    ASSERT_TRUE(enviar());

    // A single send asks for one token and uses it for the registration that follows.
    const QList<RecordedRequest> token = fake.pedidos("POST", kToken);
    ASSERT_EQ(token.size(), 1);
    // Form-encoded: the secret's "&" and "=" stay inside one value.
    EXPECT_EQ(token[0].body, "grant_type=client_credentials&client_id=itau-cli-42&client_secret=s3gr%26do%3Ditau");
    EXPECT_EQ(token[0].header("Content-Type"), "application/x-www-form-urlencoded");

    const QList<RecordedRequest> p = pedidosBanco();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].method, "POST");
    EXPECT_EQ(p[0].path, kBoletos);
    // The bearer token must be the one the fake really issued. The API key header carries the
    // client id, not the secret.
    EXPECT_EQ(p[0].header("Authorization"), "Bearer " + fake.tokensEmitidos().last().toUtf8());
    EXPECT_EQ(p[0].header("x-itau-apikey"), kCliente.toUtf8());
    EXPECT_EQ(p[0].header("Content-Type"), "application/json");
    // 36 characters is the length of a UUID without braces: 32 hex digits and 4 hyphens. The value
    // differs on each run, so its size is checked here and its change between two sends at the end
    // of the test.
    const QByteArray correlacao = p[0].header("x-itau-correlationID");
    EXPECT_EQ(correlacao.size(), 36) << correlacao.toStdString();
    // Compared byte for byte, so the order of keys, the zero padding and the JSON types count too:
    // the wallet is the number 109 here, while amounts are text. 987.65 becomes 98765 cents,
    // padded to "00000000000098765".
    EXPECT_EQ(p[0].body,
              R"({"data":{"etapa_processo_boleto":"validacao","codigo_canal_operacao":"API",)"
              R"("beneficiario":{"id_beneficiario":"123400000896"},"dado_boleto":{"descricao_instrumento_cobranca":"boleto",)"
              R"("tipo_boleto":"a vista","codigo_carteira":109,"valor_total_titulo":"00000000000098765","codigo_especie":"01",)"
              R"("valor_abatimento":"00000000000000000","data_emissao":"2027-01-02","indicador_pagamento_parcial":false,)"
              R"("quantidade_maximo_parcial":0,"desconto_expresso":"False","pagador":{"pessoa":{"nome_pessoa":"JOSÉ PAGADOR",)"
              R"("tipo_pessoa":{"codigo_tipo_pessoa":"F","numero_cadastro_pessoa_fisica":"12345678909"}},)"
              R"("endereco":{"nome_logradouro":"RUA A 10","nome_bairro":"CENTRO","nome_cidade":"SAO PAULO","sigla_UF":"SP",)"
              R"("numero_CEP":"01001000"}},"dados_individuais_boleto":[{"numero_nosso_numero":"12345678",)"
              R"("data_vencimento":"2027-01-15","valor_titulo":"00000000000098765","texto_uso_beneficiario":"0",)"
              R"("texto_seu_numero":"DOC-77"}],"multa":{"codigo_tipo_multa":"02","percentual_multa":"000000250000",)"
              R"("quantidade_dias_multa":1},"juros":{"codigo_tipo_juros":"93","quantidade_dias_juros":1,)"
              R"("valor_juros":"00000000000000033"},"desconto":{"codigo_tipo_desconto":"01","descontos":[)"
              R"({"data_desconto":"2027-01-10","valor_desconto":"00000000000000500"}]},)"
              R"("recebimento_divergente":{"codigo_tipo_autorizacao":"03","codigo_tipo_recebimento":"P"},)"
              R"("instrucao_cobranca":[{"codigo_instrucao_cobranca":"01","quantidade_dias_instrucao_cobranca":10,"dia_util":false}]}}})");
    // Sending also changes the caller's title: the interest code chosen for cjValorDia is written
    // back to it.
    EXPECT_EQ(t.CodigoMora, QStringLiteral("93"));

    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.ListaRejeicao().Count(), 0);
    const TZUDaBoletoTituloRet& ret = r.DadosRet.TituloRet;
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("b1c2"));
    // The typed line is kept in two places of the result, and both must hold the same text.
    EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, ret.LinhaDig);
    EXPECT_EQ(ret.NossoNumero, QStringLiteral("12345678")) << "an empty number in the reply keeps the title's";
    EXPECT_EQ(ret.Sacado.NomeSacado, QStringLiteral("JOSÉ PAGADOR"));
    EXPECT_EQ(ret.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(ret.ValorDocumento, Decimal::parse(u"987.65"));
    EXPECT_EQ(ret.Vencimento, QDate(2027, 1, 15));
    EXPECT_EQ(ret.Mensagem, QStringList{QStringLiteral("PAGAVEL EM QUALQUER BANCO")});
    EXPECT_EQ(ret.EMV, QStringLiteral("000201qr"));
    EXPECT_EQ(ret.UrlPix, QStringLiteral("https://pix.example/l/9"));
    // The QR code's txid is read from the title itself, whereas its EMV text and address are read
    // from the return record.
    EXPECT_EQ(t.GetQrCode().txId, QStringLiteral("tx9"));

    // A second send has a correlation id of its own.
    ASSERT_TRUE(enviar());
    EXPECT_NE(pedidosBanco().last().header("x-itau-correlationID"), correlacao);
}

// Checks fragments of the request text as fields of one title change. Nothing is sent here; the
// writer's output is read through corpo().
TEST_F(BoletoWSItau, CodificacaoDosValoresDoRegistro)
{
    TZUDaTitulo& t = titulo();
    // The first two amounts pin rounding to cents with halves going to the even digit: 0.015 is
    // 1.5 cents and becomes 2, while 0.005 is half a cent and becomes 0, where rounding halves up
    // would give 1. The last fragment closes right after "04", so no minimum is written when none
    // was set.
    const struct {
        const char* valor;
        TTipo_Pagamento pagamento;
        int parciais;
        const char* trecho;
    } casos[] = {
        {"0.015", TTipo_Pagamento::tpNao_Aceita_Valor_Divergente, 0, R"("valor_total_titulo":"00000000000000002")"},
        {"0.005", TTipo_Pagamento::tpNao_Aceita_Valor_Divergente, 0, R"("valor_total_titulo":"00000000000000000")"},
        {"10", TTipo_Pagamento::tpAceita_Qualquer_Valor, 3,
         R"("indicador_pagamento_parcial":true,"quantidade_maximo_parcial":3)"},
        {"10", TTipo_Pagamento::tpSomente_Valor_Minimo, 1, R"("recebimento_divergente":{"codigo_tipo_autorizacao":"04"})"},
    };
    // The same title serves all rows, so each row sets the amount, the payment type and the
    // partial count, and nothing from the row before can decide the result.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trecho);
        t.setValorDocumento(Decimal::parse(QString::fromLatin1(c.valor)));
        t.TipoPagamento = c.pagamento;
        t.QtdePagamentoParcial = c.parciais;
        EXPECT_TRUE(corpo().contains(QString::fromUtf8(c.trecho))) << corpo().toStdString();
    }
    // Minimum and maximum: the minimum decides whether the maximum goes as an amount or a rate.
    t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
    // With rates alone the type is "P" and both limits use the five-decimal form: 2.5 gives 250000
    // and 10 gives 1000000, padded to twelve digits. The partial count of 1 from the last row
    // stays in force; a count of zero with this payment type is refused on sending, as
    // RecusasAntesDeQualquerEnvio shows.
    t.PercentualMinPagamento = Decimal::parse(u"2.5");
    t.PercentualMaxPagamento = Decimal::parse(u"10");
    EXPECT_TRUE(corpo().contains(QStringLiteral(
        R"("recebimento_divergente":{"codigo_tipo_autorizacao":"01","codigo_tipo_recebimento":"P","percentual_minimo":"000000250000","percentual_maximo":"000001000000"})")));
    // The rates set above are still there, so this shows that amounts win over them: the type
    // turns to "V", and 5 and 50 go as 500 and 5000 cents.
    t.ValorMinPagamento = Decimal::parse(u"5");
    t.ValorMaxPagamento = Decimal::parse(u"50");
    EXPECT_TRUE(corpo().contains(QStringLiteral(
        R"("recebimento_divergente":{"codigo_tipo_autorizacao":"01","codigo_tipo_recebimento":"V","valor_minimo":"00000000000000500","valor_maximo":"00000000000005000"})")));

    // Instructions: the days given, else the days to the instruction's date; none without days.
    t.Instrucao1 = QStringLiteral("01");
    t.Instrucao2 = QStringLiteral("08");
    // From the due date, 2027-01-15, to this date are 30 days: 16 left in January plus 14 in
    // February. Instruction "08" takes them, while "01" has neither days in its text nor a date
    // set and goes with its code alone.
    t.DataBaixa = QDate(2027, 2, 14);
    EXPECT_TRUE(corpo().contains(QStringLiteral(
        R"("instrucao_cobranca":[{"codigo_instrucao_cobranca":"01"},{"codigo_instrucao_cobranca":"08","quantidade_dias_instrucao_cobranca":30}])")));
    // A date always written goes as day zero of the date system when unset.
    t.DataDocumento = QDate();
    // A null QDate formats as empty text, so the writer has to put a date of its own here to keep
    // the field filled.
    EXPECT_TRUE(corpo().contains(QStringLiteral(R"("data_emissao":"1899-12-30")")));
    // The guarantor only with a name and a document.
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVALISTA LTDA");
    // Punctuation is dropped and the 14 digits go under the company key with type "J"; the payer's
    // 11-digit number in the other tests goes under the person key with type "F".
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("12.345.678/0001-95");
    EXPECT_TRUE(corpo().contains(QStringLiteral(
        R"("sacador_avalista":{"pessoa":{"nome_pessoa":"AVALISTA LTDA","tipo_pessoa":{"codigo_tipo_pessoa":"J","numero_cadastro_nacional_pessoa_juridica":"12345678000195"}})")));
}

// Sends the same title under five combinations of environment and Pix flag and checks which
// address and which stage name each one gives.
TEST_F(BoletoWSItau, EtapaEEnderecoPorAmbienteEPix)
{
    titulo();
    // The spaces around the key are deliberate: the request must carry it trimmed.
    b.Cedente().PIX.Chave = QStringLiteral(" chave@loja.example ");
    // Two things change with Pix: the members move to the root, without the "data" wrapper, and
    // the homologation stage is called "simulacao" instead of "validacao". Production says
    // "efetivacao" either way. Only the start of the body is compared, as the golden request
    // already covers the rest.
    const struct {
        TTipoAmbienteWS ambiente;
        bool pix;
        const char* caminho;
        const char* inicio;
    } casos[] = {
        {TTipoAmbienteWS::tawsHomologacao, false, "/cash_management/v2/boletos", R"({"data":{"etapa_processo_boleto":"validacao",)"},
        {TTipoAmbienteWS::tawsProducao, false, "/cash_management/v2/boletos", R"({"data":{"etapa_processo_boleto":"efetivacao",)"},
        {TTipoAmbienteWS::tawsSandBox, false, "/itau-ep9-gtw-cash-management-ext-v2/v2/boletos",
         R"({"data":{"etapa_processo_boleto":"validacao",)"},
        {TTipoAmbienteWS::tawsHomologacao, true, "/pix_recebimentos_conciliacoes/v2/boletos_pix",
         R"({"etapa_processo_boleto":"simulacao","beneficiario":{"id_beneficiario":"123400000896"},"dado_boleto":{"descricao_instrumento_cobranca":"boleto_pix",)"},
        {TTipoAmbienteWS::tawsProducao, true, "/pix_recebimentos_conciliacoes/v2/boletos_pix", R"({"etapa_processo_boleto":"efetivacao",)"},
    };
    fake.rotaToken("/api/jwt");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        b.Configuracoes().WebService.Ambiente = c.ambiente;
        b.Cedente().CedenteWS.IndicadorPix = c.pix;
        fake.responder("POST", c.caminho, FakeBankApi::json(200, kRegistrado));
        ASSERT_TRUE(enviar());
        // The list holds the earlier rows' requests too, and the sandbox token request since its
        // path is not filtered out, so the registration of this row is the last entry.
        const RecordedRequest p = pedidosBanco().last();
        EXPECT_EQ(p.path, c.caminho);
        EXPECT_TRUE(p.body.startsWith(c.inicio)) << p.body.toStdString();
        if (c.pix) {
            // The two closing braces show that dados_qrcode is the last member of the root object,
            // next to dado_boleto and not inside it.
            EXPECT_TRUE(p.body.endsWith(R"("dados_qrcode":{"chave":"chave@loja.example"}})")) << p.body.toStdString();
        }
    }
    // The sandbox asks its token of the developer portal.
    EXPECT_EQ(fake.pedidos("POST", "/api/jwt").size(), 1);
}

// For each operation, checks the method, the full address and the body of the request. The answers
// are empty objects, since the replies are covered by other tests.
TEST_F(BoletoWSItau, OperacoesMetodoCaminhoECorpo)
{
    TZUDaTitulo& t = titulo();
    TZUDaWebService& ws = b.Configuracoes().WebService;
    // The boleto's id in the change addresses is three parts joined: beneficiary 123400000896,
    // wallet 109 and number 12345678.
    const QString id = QStringLiteral("12340000089610912345678");
    // Rows with comTitulo set must stay ahead of the others, because the first row without it
    // clears the list that t points into. An occurrence with no address of its own, such as
    // toRemessaRegistrar under tpAltera, leaves the path ending in "/" and the body as "{}".
    const struct {
        TOperacao op;
        TZUDaTipoOcorrencia ocorrencia;
        TZUDaIndicadorSituacaoBoleto situacao;
        bool pix;
        bool comTitulo;
        const char* metodo;
        QString caminho;
        const char* corpo;
    } casos[] = {
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaAlterarVencimento, {}, false, true, "PATCH",
         "/cash_management/v2/boletos/" + id + "/data_vencimento", R"({"data_vencimento":"2027-01-15"})"},
        {TOperacao::tpAltera, TZUDaTipoOcorrencia::toRemessaRegistrar, {}, false, true, "PATCH",
         "/cash_management/v2/boletos/" + id + "/", "{}"},
        {TOperacao::tpBaixa, {}, {}, false, true, "PATCH", "/cash_management/v2/boletos/" + id + "/baixa", "{}"},
        {TOperacao::tpConsultaDetalhe, {}, {}, false, true, "GET",
         "/boletoscash/v2/boletos?id_beneficiario=123400000896&codigo_carteira=109&nosso_numero=12345678&view=specific", ""},
        {TOperacao::tpConsulta, {}, TZUDaIndicadorSituacaoBoleto::isbNenhum, false, false, "GET",
         "/boletoscash/v2/boletos?id_beneficiario=123400000896&data_inclusao=2024-03-01&view=full&page=2", ""},
        {TOperacao::tpConsulta, {}, TZUDaIndicadorSituacaoBoleto::isbBaixado, false, false, "GET",
         "/boletos/v3/francesas/123400000896/movimentacoes?data=2024-03-05&tipo_movimentacao=liquidacoes&page=2", ""},
        {TOperacao::tpConsulta, {}, TZUDaIndicadorSituacaoBoleto::isbBaixado, true, false, "GET",
         "/boletos/v3/francesas/123400000896/movimentacoes?data=2024-03-05&tipo_cobranca=bolecode&tipo_movimentacao=baixas&page=2", ""},
        {TOperacao::tpConsulta, {}, TZUDaIndicadorSituacaoBoleto::isbCancelado, false, false, "GET",
         "/boletos/v3/francesas/123400000896/movimentacoes?data=2024-03-05&tipo_movimentacao=baixas&page=2", ""},
    };
    // The two dates differ so that the address shows which one was used: isbNenhum queries by the
    // registration date, 2024-03-01, and isbBaixado and isbCancelado by the movement date,
    // 2024-03-05. The continuation index of 2 becomes "page=2" in the list queries; the other rows
    // ignore these filters.
    ws.Filtro.dataRegistro.DataInicio = QDate(2024, 3, 1);
    ws.Filtro.dataMovimento.DataInicio = QDate(2024, 3, 5);
    ws.Filtro.indiceContinuidade = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        ws.Operacao = c.op;
        ws.Filtro.indicadorSituacao = c.situacao;
        b.Cedente().CedenteWS.IndicadorPix = c.pix;
        // the list queries go without titles; the title is gone once the list is cleared
        if (c.comTitulo)
            t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        else
            b.ListadeBoletos().Clear();
        const QByteArray caminho = c.caminho.toUtf8();
        // The route is registered with the text before "?", or the whole path when there is no
        // query. The full address is then compared on the recorded request.
        fake.responder(c.metodo, caminho.left(caminho.indexOf('?') < 0 ? caminho.size() : caminho.indexOf('?')),
                       FakeBankApi::json(200, "{}"));
        // The result is not checked, since an empty object holds no data to judge; this test is
        // about what was sent.
        enviar();
        const RecordedRequest p = pedidosBanco().last();
        EXPECT_EQ(p.method, c.metodo);
        EXPECT_EQ(p.path, caminho);
        EXPECT_EQ(p.body, c.corpo);
        EXPECT_EQ(p.header("x-itau-apikey"), kCliente.toUtf8());
    }
}

// Checks the body of each change request. The title is filled once with values for all of them, so
// an exact match also proves that an occurrence sends its own fields and leaves the rest out.
TEST_F(BoletoWSItau, CorposDeAlteracao)
{
    TZUDaTitulo& t = titulo();
    b.Configuracoes().WebService.Operacao = TOperacao::tpAltera;
    using O = TZUDaTipoOcorrencia;
    t.ValorAbatimento = Decimal::parse(u"12.5");
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"2.5");
    t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
    // Days count from the due date, 2027-01-15: interest from the 18th gives 3 and the fine from
    // the 16th gives 1.
    t.DataMoraJuros = QDate(2027, 1, 18);
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    t.DataMulta = QDate(2027, 1, 16);
    t.ValorDesconto = Decimal::parse(u"3");
    t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    // Discount days count back from the due date: the 10th gives 5 and the 12th gives 3. The
    // second discount has no date and is skipped, and the third has no value, so it goes with its
    // days alone.
    t.DataDesconto = QDate(2027, 1, 10);
    t.DataDesconto3 = QDate(2027, 1, 12);
    t.setDiasDeProtesto(5);
    t.SeuNumero = QStringLiteral("77");
    // Changes write numbers with a decimal point, unlike the zero-padded digits of a registration:
    // 12.5 is "12.50" as an amount, and 2.5 is "2.50000" as a rate. The document number "77" is
    // filled with zeros to ten positions.
    const struct {
        O ocorrencia;
        const char* corpo;
    } casos[] = {
        {O::toRemessaConcederAbatimento, R"({"valor_abatimento":"12.50"})"},
        {O::toRemessaCancelarAbatimento, R"({"valor_abatimento":"0.00"})"},
        {O::toRemessaAlterarDesconto,
         R"({"desconto":{"codigo_tipo_desconto":"02","descontos":[{"quantidade_dias_desconto":5,"percentual_desconto":"3.00000"},{"quantidade_dias_desconto":3}]}})"},
        {O::toRemessaCancelarDesconto, R"({"desconto":{"codigo_tipo_desconto":"00"}})"},
        {O::toRemessaProtestar, R"({"protesto":{"codigo_tipo_protesto":1,"quantidade_dias_protesto":5}})"},
        {O::toRemessaSustarProtesto, R"({"protesto":{"codigo_tipo_protesto":4}})"},
        {O::toRemessaAlterarSeuNumero, R"({"texto_seu_numero":"0000000077"})"},
        {O::toRemessaCobrarJurosMora, R"({"juros":{"codigo_tipo_juros":"90","quantidade_dias_juros":3,"percentual_juros":"2.50000"}})"},
        {O::toRemessaAlterarMulta, R"({"multa":{"codigo_tipo_multa":"02","percentual_multa":"2.00000","quantidade_dias_multa":1}})"},
        {O::toRemessaDispensarMulta, R"({"multa":{"codigo_tipo_multa":"03"}})"},
        {O::toRemessaAlterarValorTitulo, R"({"valor_titulo":"987.65"})"},
        {O::toRemessaAlterarPrazoLimiteRecebimento, "{}"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo);
        t.OcorrenciaOriginal.Tipo = c.ocorrencia;
        EXPECT_EQ(corpo(), QString::fromUtf8(c.corpo));
    }
}

// Each row breaks one precondition of an otherwise valid send and expects the exact message, with
// nothing sent.
TEST_F(BoletoWSItau, RecusasAntesDeQualquerEnvio)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    using O = TZUDaTipoOcorrencia;
    // The functions capture ws and b by reference and run inside the loop, after the valid state
    // is restored. The messages are compared whole, so their spaces and line breaks count.
    const struct {
        std::function<void(TZUDaTitulo&)> preparar;
        const char* mensagem;
    } casos[] = {
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpPIXCriar; },
         "TBoletoW_Itau_APIOperação PIX_CRIAR nao Implementado para este Banco"},
        {[&](TZUDaTitulo&) { ws.VersaoDF = QStringLiteral("V1"); },
         "Versão não implementada ou descontinuada pelo banco, verifique qual utilizar."},
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpBaixa; b.Cedente().ContaDigito.clear(); },
         "TBoletoW_Itau_API Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. "},
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpBaixa; b.Cedente().setConta(QString()); },
         "TBoletoW_Itau_API Obrigatório informar o contaBeneficiario. "},
        {[&](TZUDaTitulo&) { b.Cedente().CedenteWS.ClientID.clear(); }, "TBoletoW_Itau_API Obrigatório informar o ClientID. "},
        {[&](TZUDaTitulo& t) { t.TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor; },
         "TBoletoW_Itau_API\r\nQuando TipoPagamento aceitar pagamento parcial,\r\ninformar QtdePagamentoParcial maior que zero !"},
        {[&](TZUDaTitulo& t) { t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1"); t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal; },
         "Não é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco"},
        {[&](TZUDaTitulo& t) { ws.Operacao = TOperacao::tpAltera; t.OcorrenciaOriginal.Tipo = O::toRemessaProtestar; },
         "DiasDeProtesto obrigatório !"},
        {[&](TZUDaTitulo& t) { ws.Operacao = TOperacao::tpAltera; t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarDesconto; },
         "Valor do desconto é obrigatório\r\n"},
        {[&](TZUDaTitulo& t) {
             ws.Operacao = TOperacao::tpAltera;
             t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarSeuNumero;
             t.SeuNumero.clear();
         },
         "Seu número é a identificação do boleto que poderá \r\n ter letras e números e OBRIGATÓRIAMENTE 10 posições\r\n"},
        {[&](TZUDaTitulo&) { ws.Operacao = TOperacao::tpConsulta; b.ListadeBoletos().Clear(); },
         "Para consultas isbNenhum, utilizar filtro: \r\ndataRegistro DataInicio"},
        {[&](TZUDaTitulo&) {
             ws.Operacao = TOperacao::tpConsulta;
             // The filter has no date in this row either, yet the message is about the situation:
             // open titles are refused whatever the dates are.
             ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
             b.ListadeBoletos().Clear();
         },
         "Desabilitado consulta titulos Abertos \r\nAPI banco não estava devolvendo corretamente a consulta.\r\nVocê pode "
         "optar para utilizar a consulta antiga, use o filtro isbNenhum"},
        {[&](TZUDaTitulo&) {
             ws.Operacao = TOperacao::tpConsulta;
             ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbCancelado;
             b.ListadeBoletos().Clear();
         },
         "Para consultas isbCancelado, utilizar filtro: \r\ndataMovimento DataInicio"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Restores everything an earlier row may have changed. "V2" is accepted just like the "v2"
        // of SetUp, so the case of the version does not matter. Clearing the filter also leaves
        // its dates unset, which the query rows depend on.
        ws.Operacao = TOperacao::tpInclui;
        ws.VersaoDF = QStringLiteral("V2");
        ws.Filtro.Clear();
        b.Cedente().setConta(QStringLiteral("89"));
        b.Cedente().ContaDigito = QStringLiteral("6");
        b.Cedente().CedenteWS.ClientID = kCliente;
        b.ListadeBoletos().Clear();
        // titulo() runs first, as the argument, and then the row's function. A function that
        // clears the list therefore removes the title just made and must not touch its parameter.
        c.preparar(titulo());
        EXPECT_EQ(mensagemDe([&] { enviar(); }), QString::fromUtf8(c.mensagem));
        // Requests pile up over the whole loop, so an empty list here also covers the rows before.
        EXPECT_TRUE(fake.pedidos().isEmpty()) << "nothing is sent, not even the token request";
    }
}

// Three ways for the token request to fail, each ending in an error before the boleto request.
TEST_F(BoletoWSItau, TokenRecusadoFalhaOEnvio)
{
    titulo();
    // The text of the error depends on the reply: the bank's description when there is one, the
    // raw body when it is not JSON, and a separate message when the JSON is valid but has no
    // access token. Status 200 alone does not count as success.
    const struct {
        int status;
        QByteArray corpo;
        const char* mensagem;
    } casos[] = {
        {401, R"({"error_description":"cliente invalido"})", "Falha na Autenticação: HTTP_Code=401 Erro=cliente invalido"},
        {200, "isto nao e json", "Falha na Autenticação: HTTP_Code=200 Erro=isto nao e json"},
        {200, R"({"token_type":"Bearer"})", "TBoletoW_Itau_APIErro ao gerar token de Autenticação: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo.toStdString());
        // Each row queues the answer for its own send, which asks for a token again since the one
        // before got none.
        fake.roteiroToken(FakeBankApi::json(c.status, c.corpo));
        const QString m = mensagemDe([&] { enviar(); });
        EXPECT_EQ(m, QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(pedidosBanco().isEmpty()) << "no request goes out without a token";
}

// A timeout does not tell whether the bank registered the boleto. The client must look the number
// up first, and when it is found, take that as the result instead of posting again.
TEST_F(BoletoWSItau, TempoEsgotadoConsultaAntesDeRegistrarDeNovo)
{
    titulo();
    // The delay is twice the client's timeout of 1500, so the request reaches the fake but its
    // answer comes too late.
    fake.demorar("POST", kBoletos, 3000);
    fake.responder("GET", kConsulta, FakeBankApi::json(200, kDetalheRegistrado));
    // True although the POST itself got no answer: success comes from the query.
    EXPECT_TRUE(enviar());
    EXPECT_EQ(fake.pedidos("POST", kBoletos).size(), 1) << "registered once";
    const QList<RecordedRequest> consultas = fake.pedidos("GET", kConsulta);
    ASSERT_EQ(consultas.size(), 1);
    EXPECT_TRUE(consultas[0].path.contains("nosso_numero=12345678&view=specific"));
    // The typed line can come only from the detail reply here, so it shows that the query's data
    // filled the title's result.
    EXPECT_EQ(retorno().DadosRet.TituloRet.LinhaDig, QStringLiteral("34191.09123 45678.123400 00089.600000 1 00000000098765"));
}

// Both fakes know the same route and the same client, so what makes this send fail is the
// impostor's certificate, issued for another host.
TEST_F(BoletoWSItau, CertificadoDeOutroHostRecusado)
{
    titulo();
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.rotaToken(kToken);
    impostor.aceitarCliente(kCliente, kSegredo);
    // The code is 0 because no HTTP status was ever received. The rest of the message depends on
    // the TLS library, so only its start is compared.
    EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0 Erro=")));
    // The TLS handshake fails before any HTTP data is sent, so the secret in the token request
    // never reaches the impostor.
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

// Reads three shapes of error body, all with status 400, into the return code, the message and the
// list of rejections.
TEST_F(BoletoWSItau, RejeicoesDoRegistro)
{
    titulo();
    // With codigo_erro, the rejection takes that code and its own text while the return code stays
    // "0". With campos, the top-level error comes first and one entry per field follows. With a
    // nested error object, only the list is filled, and the return code and message stay empty.
    const struct {
        QByteArray corpo;
        const char* codRetorno;
        const char* msgRetorno;
        QStringList rejeicoes; // "codigo|mensagem"
    } casos[] = {
        {R"({"codigo":"0","codigo_erro":"12","mensagem_erro":"x"})", "0", "", {"12|x"}},
        {R"({"codigo":"400","mensagem":"Dados invalidos","campos":[{"codigo":"C1","mensagem":"m1","versao":"v2","valor":"9"}]})",
         "400", "Dados invalidos", {"400|Dados invalidos", "C1|m1"}},
        {R"({"error":{"codigo":"E9","mensagem":"falha"}})", "", "", {"E9|falha"}},
    };
    QByteArray resposta;
    // The handler captures resposta by reference and reads it at each request, so changing the
    // variable is enough to change the next answer.
    fake.responder("POST", kBoletos, [&](const RecordedRequest&) { return FakeBankApi::json(400, resposta); });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo.toStdString());
        resposta = c.corpo;
        EXPECT_FALSE(enviar());
        const TZUDaBoletoRetornoWS& r = retorno();
        EXPECT_EQ(r.CodRetorno, QString::fromLatin1(c.codRetorno));
        EXPECT_EQ(r.MsgRetorno, QString::fromLatin1(c.msgRetorno));
        QStringList lidas;
        for (int i = 0; i < r.ListaRejeicao().Count(); ++i)
            lidas << r.ListaRejeicao().Objects(i).Codigo + QLatin1Char('|') + r.ListaRejeicao().Objects(i).Mensagem;
        EXPECT_EQ(lidas, c.rejeicoes);
        EXPECT_TRUE(r.DadosRet.TituloRet.LinhaDig.isEmpty());
        // A new title starts with a return record of its own, so the rejections read in the next
        // row are not mixed with these.
        b.ListadeBoletos().Clear();
        titulo();
    }
}

// Reads a detail reply with three boletos and expects the last one, along with its payment,
// history and write-off.
TEST_F(BoletoWSItau, DetalheLeOUltimoTituloEOsPagamentos)
{
    titulo();
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsultaDetalhe;
    // Only the third entry has details, and its values overlap on purpose: the write-down is 1.5
    // in the title and 1.00 in the payment, and the state is "Paga" in the title while the
    // write-off gives another reason. The expectations below show which one wins.
    QByteArray resposta = R"({"data":[{"id_boleto":"a"},{"id_boleto":"b"},)"
        R"({"id_boleto":"c","dado_boleto":{"data_emissao":"2027-01-02","valor_abatimento":1.5,"qrcode_pix":{"emv":"emv-c"},)"
        R"("dados_individuais_boleto":[{"situacao_geral_boleto":"Paga","numero_nosso_numero":"12345678","valor_titulo":100}],)"
        R"("pagamentos_cobranca":[{"data_inclusao_pagamento":"2027-01-20T10:11:12.345","valor_pago_total_cobranca":"102.50",)"
        R"("valor_pago_multa_cobranca":"2.00","valor_pago_juro_cobranca":"0.50","valor_pago_abatimento_cobranca":"1.00"}],)"
        R"("historico":[{"operacao":"Titulo Liquidado","data":"2027-01-21"}],)"
        R"("baixa":{"data_inclusao_alteracao_baixa":"2027-01-22T08:00:00","motivo_baixa":"Baixa por ter sido liquidado"}}}]})";
    fake.responder("GET", kConsulta, [&](const RecordedRequest&) { return FakeBankApi::json(200, resposta); });
    EXPECT_TRUE(enviar());
    const TZUDaBoletoRetornoWS& r = retorno();
    // This is the record read from the reply, not the title that was sent.
    const TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("c"));
    EXPECT_EQ(t.DataDocumento, QDate(2027, 1, 2));
    EXPECT_EQ(t.ValorAbatimento, Decimal::parse(u"1")) << "the payment's write-down replaces the title's";
    EXPECT_EQ(t.EMV, QStringLiteral("emv-c"));
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"102.5"));
    EXPECT_EQ(t.ValorMulta, Decimal::parse(u"2"));
    // The sum of the payment's fine and interest, 2.00 + 0.50. The fine is also kept by itself in
    // ValorMulta.
    EXPECT_EQ(t.ValorOutrasDespesas, Decimal::parse(u"2.5"));
    EXPECT_EQ(t.DataProcessamento, QDateTime(QDate(2027, 1, 20), QTime(10, 11, 12, 345)));
    EXPECT_EQ(t.DataMovimento, QDate(2027, 1, 20));
    // The credit date comes from the "Titulo Liquidado" entry of the history, a day after the
    // payment, and the write-off date from the baixa object.
    EXPECT_EQ(t.DataCredito, QDate(2027, 1, 21));
    EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 22));
    // The write-off's reason replaces "Paga" as the state and is put in capitals, while Mensagem
    // keeps it as the bank wrote it.
    EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("BAIXA POR TER SIDO LIQUIDADO"));
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("10"));
    EXPECT_EQ(t.Mensagem, QStringList{QStringLiteral("Baixa por ter sido liquidado")});

    // An empty list is a rejection.
    resposta = R"({"data":[]})";
    // A new title is needed so that the single rejection counted below belongs to this reply. The
    // references taken above are not valid after this.
    b.ListadeBoletos().Clear();
    titulo();
    enviar();
    ASSERT_EQ(retorno().ListaRejeicao().Count(), 1);
    EXPECT_EQ(retorno().ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Lista de retorno vazia!"));
}

// Queries movements without any title. The fake sends the same three movements to every row, so
// differences between the lists come from the client's own filtering.
TEST_F(BoletoWSItau, ListaDeMovimentos)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    ws.Filtro.dataMovimento.DataInicio = QDate(2024, 3, 5);
    const QByteArray caminho = "/boletos/v3/francesas/123400000896/movimentacoes";
    // The codes are "L", "BA" and one the client does not know, "baixado". The text starts at
    // "data" because the handler puts the opening brace and the pagination in front of it.
    const QByteArray dados =
        R"("data":[{"codigo_status":"L","nosso_numero":"1","valor_titulo":100,"valor_liquido_lancado":100,)"
        R"("data_movimentacao":"2024-03-05","operacoes_cobranca":[{"descricao":"Tarifa de cobrança","valor":-2.5}]},)"
        R"({"codigo_status":"BA","nosso_numero":"2"},{"codigo_status":"baixado","nosso_numero":"3"}]})";
    // The situation and the Pix flag together decide which movements stay: for isbCancelado,
    // numbers 2 and 3 without Pix, but only number 1 with it. Page 1 of 3 offers index 2 as the
    // next one.
    const struct {
        TZUDaIndicadorSituacaoBoleto situacao;
        bool pix;
        int pagina;
        QStringList nossos;
        bool continua;
        int proximo;
    } casos[] = {
        {TZUDaIndicadorSituacaoBoleto::isbBaixado, false, 1, {"1", "2"}, true, 2},
        {TZUDaIndicadorSituacaoBoleto::isbCancelado, false, 2, {"2", "3"}, false, 0},
        {TZUDaIndicadorSituacaoBoleto::isbCancelado, true, 2, {"1"}, false, 0},
    };
    int pagina = 1;
    // pagina is captured by reference, so each row chooses the page that the reply reports.
    fake.responder("GET", caminho, [&](const RecordedRequest&) {
        return FakeBankApi::json(200, QStringLiteral(R"({"pagination":{"total_pages":3,"page":%1},)").arg(pagina).toUtf8() + dados);
    });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nossos.join(',').toStdString());
        ws.Filtro.indicadorSituacao = c.situacao;
        b.Cedente().CedenteWS.IndicadorPix = c.pix;
        pagina = c.pagina;
        EXPECT_TRUE(enviar());
        const TListaZUDaBoletoRetornoWS& lista = b.ListaConsultaRetornoWeb();
        QStringList nossos;
        for (int i = 0; i < lista.Count(); ++i)
            nossos << lista.Objects(i).DadosRet.TituloRet.NossoNumero;
        EXPECT_EQ(nossos, c.nossos);
        // Continuation data is read from the first entry, so a caller looks there to know whether
        // to ask for another page.
        EXPECT_EQ(lista.Objects(0).indicadorContinuidade, c.continua);
        EXPECT_EQ(lista.Objects(0).proximoIndice, c.proximo);
        // Emptied so that the next query's results start again at index 0.
        b.ListaConsultaRetornoWeb().Clear();
    }
    // "L": a settlement with its fee; an unknown code keeps no description and gets "09".
    ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    enviar();
    const TZUDaBoletoTituloRet& l = b.ListaConsultaRetornoWeb().Objects(0).DadosRet.TituloRet;
    EXPECT_EQ(l.EstadoTituloCobranca, QStringLiteral("Liquidado"));
    EXPECT_EQ(l.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    // The bank sends the fee as -2.5 and it is stored without its sign. The paid value adds it
    // back to the net amount: 100 + 2.5 = 102.5. The movement's date serves as the credit date.
    EXPECT_EQ(l.ValorTarifa, kiv::platform::Decimal::parse(u"2.5"));
    EXPECT_EQ(l.ValorPago, Decimal::parse(u"102.5"));
    EXPECT_EQ(l.DataCredito, QDate(2024, 3, 5));
    b.ListaConsultaRetornoWeb().Clear();
    ws.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbCancelado;
    // The last row left the Pix flag on. With it off, numbers 2 and 3 stay, so index 1 is the one
    // with the unknown code; with it on, a single movement would come back and index 1 would not
    // exist.
    b.Cedente().CedenteWS.IndicadorPix = false;
    enviar();
    const TZUDaBoletoTituloRet& x = b.ListaConsultaRetornoWeb().Objects(1).DadosRet.TituloRet;
    EXPECT_TRUE(x.EstadoTituloCobranca.isEmpty());
    EXPECT_EQ(x.CodigoEstadoTituloCobranca, QStringLiteral("09"));
}

// Covers the query by registration date: first a page with two boletos, then replies with no body
// at all.
TEST_F(BoletoWSItau, ListaPorDataDeRegistroERespostasVazias)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpConsulta;
    ws.Filtro.dataRegistro.DataInicio = QDate(2024, 3, 1);
    // Both variables are captured by reference below, so the second half of the test changes the
    // replies without registering a new route.
    int status = 200;
    // The entries complement each other: the first has title and payer data but no payment, the
    // second just a payment. Each must be read without the parts it lacks.
    QByteArray resposta = R"({"page":{"total_pages":3,"page":2},"data":[)"
        R"({"id_boleto":"x1","dado_boleto":{"data_emissao":"2024-03-01","dados_individuais_boleto":[{"situacao_geral_boleto":"Em Aberto",)"
        R"("numero_nosso_numero":"11","valor_titulo":10.5,"numero_linha_digitavel":"LD11"}],)"
        R"("pagador":{"pessoa":{"nome_pessoa":"ANA","tipo_pessoa":{"codigo_tipo_pessoa":"J","numero_cadastro_nacional_pessoa_juridica":"12345678000195"}}}}},)"
        R"({"id_boleto":"x2","dado_boleto":{"pagamentos_cobranca":[{"data_inclusao_pagamento":"2024-03-04","valor_pago_total_cobranca":20}]}}]})";
    fake.responder("GET", kConsulta, [&](const RecordedRequest&) { return FakeBankApi::json(status, resposta); });
    EXPECT_TRUE(enviar());
    const TListaZUDaBoletoRetornoWS& lista = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_TRUE(lista.Objects(0).indicadorContinuidade);
    // The reply is page 2 of 3, so the next query must ask for page 3.
    EXPECT_EQ(lista.Objects(0).proximoIndice, 3);
    const TZUDaBoletoTituloRet& a = lista.Objects(0).DadosRet.TituloRet;
    EXPECT_EQ(lista.Objects(0).DadosRet.IDBoleto.IDBoleto, QStringLiteral("x1"));
    EXPECT_EQ(a.DataRegistro, QDate(2024, 3, 1));
    // "Em Aberto" is mapped to "01".
    EXPECT_EQ(a.CodigoEstadoTituloCobranca, QStringLiteral("01"));
    EXPECT_EQ(a.ValorDocumento, Decimal::parse(u"10.5"));
    EXPECT_EQ(lista.Objects(0).DadosRet.IDBoleto.LinhaDig, QStringLiteral("LD11"));
    EXPECT_EQ(a.Sacado.CNPJCPF, QStringLiteral("12345678000195"));
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.ValorPago, Decimal::parse(u"20"));
    // The payment date has no time part here, unlike the one in the detail test, and both forms
    // must be read.
    EXPECT_EQ(lista.Objects(1).DadosRet.TituloRet.DataMovimento, QDate(2024, 3, 4));

    // With an empty body, the status decides the rejection: 401 and 503 have texts of their own,
    // while 400 adds none. Null marks the row that expects no rejection.
    const struct {
        int status;
        const char* codigo;
        const char* mensagem;
    } vazias[] = {
        {401, "401", "Usuário não autenticado."},
        {503, "503", "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde."},
        {400, nullptr, nullptr},
    };
    for (const auto& c : vazias) {
        SCOPED_TRACE(c.status);
        b.ListaConsultaRetornoWeb().Clear();
        status = c.status;
        resposta.clear();
        enviar();
        // Even an empty reply adds an entry to the list, so index 0 exists in all three rows and a
        // caller can read its rejections.
        const TZUDaBoletoRetornoWS& r = b.ListaConsultaRetornoWeb().Objects(0);
        if (!c.codigo) {
            EXPECT_EQ(r.ListaRejeicao().Count(), 0);
            continue;
        }
        ASSERT_EQ(r.ListaRejeicao().Count(), 1);
        EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QString::fromUtf8(c.mensagem));
        // The 503 rejection also fills Versao and Ocorrencia with fixed texts naming the bank's
        // internal error.
        if (c.status == 503) {
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Versao, QStringLiteral("ERRO INTERNO ITAU"));
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Ocorrencia, QStringLiteral("ERRO INTERNO nos servidores do Banco do Itaú."));
        }
    }
}

} // namespace
