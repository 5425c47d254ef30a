// Sicredi's partner API, version 2, against the fake bank: the token request, one golden request
// per operation, the refusals before sending, the replies, and a registration whose answer was lost.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Sicredi_APIV2.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::finance::boleto;
using namespace kiv::finance::boleto::testing;
using kiv::platform::Decimal;

namespace {

// The & and = are there on purpose. In a form body they separate fields, so this password reaches
// the bank whole only when percent-encoded, as s3nh%26a%3D1.
const QString kSenha = QStringLiteral("s3nh&a=1");
const QString kChave = QStringLiteral("chave-api-4d3c2b");
// Every service route and expected path is built on this prefix; the token route sits apart, under
// /sb/auth/.
const QByteArray kBase = "/sb/cobranca/boleto/v1";

// Fixture for the Sicredi V2 tests. SetUp fills the account and teaches the fake bank the token
// route and the one user it accepts. Each test then adds a title, scripts a reply, calls enviar()
// and inspects what the fake recorded or what the title received.
class BoletoWSSicrediV2 : public ClienteBancoTeste {
protected:
    BoletoWSSicrediV2() : ClienteBancoTeste(TZUDaTipoCobranca::cobSicred, TTipoAmbienteWS::tawsHomologacao, "/sb/auth/") {}
    void SetUp() override
    {
        TZUDaCedente& c = b.Cedente();
        // The agency and its digit travel as two headers: "0100" becomes cooperativa and "02"
        // becomes posto. The digit needs two characters, or the operation is refused before the
        // token request.
        c.setAgencia(QStringLiteral("0100"));
        c.AgenciaDigito = QStringLiteral("02");
        // Goes out as codigoBeneficiario: in the body when registering, in the query string when
        // asking, and as a header when changing or writing off.
        c.CodigoCedente = QStringLiteral("12345");
        c.CedenteWS.ClientID = QStringLiteral("123450100");
        c.CedenteWS.ClientSecret = kSenha;
        c.CedenteWS.KeyUser = kChave;
        c.CedenteWS.Scope = QStringLiteral("cobranca");
        // The version chooses the writer class. With an empty version the same bank type would
        // select TBoletoW_Sicredi_APIECOMM, and none of the expectations here would fit.
        b.Configuracoes().WebService.VersaoDF = QStringLiteral("V2");
        fake.rotaToken("/sb/auth/openapi/token");
        fake.aceitarUsuario(QStringLiteral("123450100"), kSenha);
        // Both spellings of the password are listed because the encoded form in the token body
        // does not contain the raw text.
        segredos = QStringList{kSenha, QString::fromLatin1(QUrl::toPercentEncoding(kSenha)), kChave};
    }
    TZUDaTitulo& titulo()
    {
        // The title joins the component's list and a reference to it is returned. Loops clear the
        // list before each call, so that one title is sent per case and Objects(0) is the current
        // one.
        TZUDaTitulo& t = novoTitulo(QStringLiteral("00017"));
        t.SeuNumero = QStringLiteral("NF-77");
        return t;
    }
};

// Checks the token request on its own. A registration is sent only to provoke it, since the client
// asks for a token by itself before the first service call.
TEST_F(BoletoWSSicrediV2, PedidoDeTokenComSenhaCodificadaEChaveDaAplicacao)
{
    titulo();
    fake.responder("POST", kBase + "/boletos", FakeBankApi::json(201, R"({"linhaDigitavel":"748"})"));
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    // The token has to be the first request the bank sees; the registration that follows needs its
    // value for the Authorization header.
    const RecordedRequest token = fake.pedidos().first();
    EXPECT_EQ(token.path, QByteArray("/sb/auth/openapi/token"));
    // The body is compared as one string, so the order of the fields counts as well as the
    // encoding of the password.
    EXPECT_EQ(token.body, QByteArray("username=123450100&password=s3nh%26a%3D1&scope=cobranca&grant_type=password"));
    // The whole list is compared, so a header that is added, dropped or moved within what linhas()
    // returns fails the test. The application key goes with the token request too, not just with
    // the service calls.
    EXPECT_EQ(linhas(token), (QStringList{QStringLiteral("Accept: */*"), QStringLiteral("Content-Type: application/x-www-form-urlencoded"),
                                          QStringLiteral("context: COBRANCA"), QStringLiteral("x-api-key: ") + kChave}));
}

// Table of golden requests: each row gives an operation, a change to the standard title, and the
// exact method, path, headers and body expected. The loop fills in the two values unknown
// beforehand, the token and the title's number. The daily list is checked afterwards because it
// needs a filter instead of a title.
TEST_F(BoletoWSSicrediV2, PedidosDeCadaOperacao)
{
    // %TOK% is replaced in the loop by the token the fake issued last, as its value is not known
    // when the table is built.
    const QString auth = QStringLiteral("Authorization: Bearer %TOK%");
    const QString chave = QStringLiteral("x-api-key: ") + kChave;
    const QString json = QStringLiteral("Content-Type: application/json; charset=utf-8");
    const struct {
        const char* nome;
        TOperacao op;
        // Left empty when the standard title will do; the loop tests it first, because calling an
        // empty std::function throws.
        std::function<void(TZUDaTitulo&, TZUDaBoletoWSFiltroConsulta&)> preparar;
        QByteArray metodo, caminho;  // %NN%: the title's nosso número
        QStringList cabecalhos;
        QByteArray corpo;
    } casos[] = {
        {"inclusão", TOperacao::tpInclui, {}, "POST", kBase + "/boletos",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100")},
         R"({"tipoCobranca":"NORMAL","codigoBeneficiario":"12345","especieDocumento":"DUPLICATA_MERCANTIL_INDICACAO",)"
         R"("nossoNumero":"%NN%","seuNumero":"NF-77","dataVencimento":"2027-01-15","valor":150.5,)"
         R"("pagador":{"tipoPessoa":"PESSOA_FISICA","documento":"12345678909","nome":"JOSÉ PAGADOR",)"
         R"("endereco":"RUA DAS FLORES,45","cidade":"PORTO ALEGRE","uf":"RS","cep":"90010000"}})"},
        {"vencimento", TOperacao::tpAltera,
         [](TZUDaTitulo& t, auto&) { t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaAlterarVencimento; }, "PATCH",
         kBase + "/boletos/%NN%/data-vencimento",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100"),
          QStringLiteral("codigoBeneficiario: 12345")},
         R"({"dataVencimento":"2027-01-15"})"},
        {"juros", TOperacao::tpAltera,
         [](TZUDaTitulo& t, auto&) {
             // This occurrence alone does not decide the request. The complement below does, and
             // TCompJurosDia leads to the /juros resource.
             t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaAlterarOutrosDados;
             t.OcorrenciaOriginal.ComplementoOutrosDados = TZUDaComplementoOcorrenciaOutrosDados::TCompJurosDia;
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.35");
         },
         "PATCH", kBase + "/boletos/%NN%/juros",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100"),
          QStringLiteral("codigoBeneficiario: 12345")},
         R"({"valorOuPercentual":0.35})"},
        {"datas de desconto", TOperacao::tpAltera,
         [](TZUDaTitulo& t, auto&) {
             t.OcorrenciaOriginal.Tipo = TZUDaTipoOcorrencia::toRemessaAlterarOutrosDados;
             t.OcorrenciaOriginal.ComplementoOutrosDados = TZUDaComplementoOcorrenciaOutrosDados::TCompDataLimiteDesconto;
             // Only dates belong to this request, so the amounts set beside them must not show up
             // in the body. The dropped second date does not shift the third: it is still sent as
             // data3.
             t.DataDesconto = QDate(2027, 1, 5);
             t.ValorDesconto = Decimal(5);
             t.DataDesconto2 = QDate(2000, 1, 1);  // not after 2000: not sent
             t.ValorDesconto2 = Decimal(3);
             t.DataDesconto3 = QDate(2027, 1, 10);
             t.ValorDesconto3 = Decimal(2);
         },
         "PATCH", kBase + "/boletos/%NN%/data-desconto",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100"),
          QStringLiteral("codigoBeneficiario: 12345")},
         R"({"data1":"2027-01-05","data3":"2027-01-10"})"},
        {"baixa", TOperacao::tpBaixa, {}, "PATCH", kBase + "/boletos/%NN%/baixa",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100"),
          QStringLiteral("codigoBeneficiario: 12345")},
         "{}"},
        {"título", TOperacao::tpConsultaDetalhe, {}, "GET", kBase + "/boletos?codigoBeneficiario=12345&nossoNumero=%NN%",
         {json, QStringLiteral("Accept: application/json"), auth, chave, QStringLiteral("posto: 02"), QStringLiteral("cooperativa: 0100")},
         ""},
    };
    // All rows share one component, so the list is emptied each time, while whatever a row writes
    // to the configuration would carry over to the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        if (c.preparar)
            c.preparar(t, b.Configuracoes().WebService.Filtro);
        // Fills in the number of the title just created. The copy is needed because replace()
        // changes the array in place and the table is const.
        const QByteArray caminho = QByteArray(c.caminho).replace("%NN%", nosso(t).toLatin1());
        // The fake is given the path without its query, while the recorded path keeps it. For the
        // title query the reply is registered under /boletos, and the comparison further down
        // still sees ?codigoBeneficiario=12345&nossoNumero= and the number.
        fake.responder(c.metodo, caminho.left(caminho.indexOf('?') < 0 ? caminho.size() : caminho.indexOf('?')),
                       // A registration is answered with the bank's line, as the bank does.
                       FakeBankApi::json(200, c.op == TOperacao::tpInclui ? R"({"linhaDigitavel":"74891"})" : "{}"));
        // Counting before and after proves that each operation sends exactly one service request,
        // with no repeat and no extra query.
        const qsizetype antes = servico().size();
        ASSERT_NO_THROW(enviar(c.op));
        ASSERT_EQ(servico().size(), antes + 1);
        const RecordedRequest r = servico().last();
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.path, caminho);
        // The last issued token is used, so the check holds whether the client kept its token from
        // an earlier row or asked for another.
        EXPECT_EQ(linhas(r), QStringList(c.cabecalhos).replaceInStrings(QStringLiteral("%TOK%"), fake.tokensEmitidos().last()));
        // Compared as text rather than parsed JSON: the order of the keys and the way numbers are
        // written (150.5, 0.35) are part of what is checked.
        EXPECT_EQ(QString::fromUtf8(r.body), QString::fromUtf8(c.corpo).replace(QStringLiteral("%NN%"), nosso(t)));
    }
    // The number as sent has nine characters, the length of the 262000188 used in the scripted
    // replies.
    EXPECT_EQ(nosso(b.ListadeBoletos().Objects(0)).size(), 9);

    // The daily list of settled boletos, with its page.
    b.ListadeBoletos().Clear();
    // A reference to the component's own filter, so the changes made below, including the page in
    // the loop, are what the next call reads.
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    f.dataMovimento.DataInicio = QDate(2026, 12, 28);
    fake.responder("GET", kBase + "/boletos/liquidados/dia", FakeBankApi::json(200, R"({"items":[]})"));
    // Page 0 must leave the parameter out altogether, and page 2 must add &pagina=2. The date goes
    // as day/month/year with its slashes encoded: 2026-12-28 becomes 28%2F12%2F2026.
    for (const double pagina : {0.0, 2.0}) {
        f.indiceContinuidade = pagina;
        ASSERT_NO_THROW(enviar(TOperacao::tpConsulta));
        const RecordedRequest r = servico().last();
        EXPECT_EQ(r.path, kBase + "/boletos/liquidados/dia?codigoBeneficiario=12345&dia=28%2F12%2F2026" + (pagina > 0 ? "&pagina=2" : ""));
        // Unlike the query for a single title, which announces JSON, the daily list is sent with
        // the form content type.
        EXPECT_EQ(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        EXPECT_TRUE(r.body.isEmpty());
    }
}

// Fills nearly all the optional fields with values at or past their limits and compares the entire
// body, so that cutting, trimming, defaults and key order are checked together.
TEST_F(BoletoWSSicrediV2, CorpoDaInclusaoCompleto)
{
    TZUDaTitulo& t = titulo();
    // Turns tipoCobranca from NORMAL into HIBRIDO.
    b.Cedente().CedenteWS.IndicadorPix = true;
    t.EspecieDoc = QStringLiteral("p");  // compared exactly: the default species
    // The days are counted from the due date, 2027-01-15, to this one, which gives
    // diasProtestoAuto -5.
    t.setDataProtesto(QDate(2027, 1, 10));  // before the due date: negative
    // Zero days means no key at all in the body, not a key with the value 0.
    t.setDiasDeNegativacao(0);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Decimal::parse(u"5.25");
    // There is a single tipoDesconto for all the discounts and it follows the first one:
    // PERCENTUAL is expected although the second discount is a fixed amount.
    t.TipoDesconto = TZUDaTipoDesconto::tdPercentualAteDataInformada;
    t.DataDesconto2 = QDate(2027, 1, 8);
    t.ValorDesconto2 = Decimal(3);
    t.TipoDesconto2 = TZUDaTipoDesconto::tdValorFixoAteDataInformada;
    t.ValorMoraJuros = kiv::platform::Decimal::parse(u"1.5");
    // With this code the 1.5 goes out as a percentage: tipoJuros PERCENTUAL, juros 1.5.
    t.CodigoMora = QStringLiteral("B");
    t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
    // Punctuation is removed and the kind of person follows the document: these 14 digits give
    // PESSOA_JURIDICA, while the 11 of the guarantor below give PESSOA_FISICA.
    t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95");
    // The street is cut and the number is kept: 35 characters of street, the comma and the four
    // digits of 1234 make 40 in all.
    t.Sacado.Logradouro = QStringLiteral("AVENIDA DOS ESTADOS UNIDOS DA AMERICA X");  // 39 characters
    t.Sacado.Numero = QStringLiteral("1234");
    // Fourteen digits, of which the first eleven are sent: 51999998888.
    t.Sacado.Fone = QStringLiteral("51999998888777");
    // The guarantor becomes beneficiarioFinal. Only the fields filled here appear in it; the
    // address parts left empty are omitted.
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("987.654.321-00");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("AVALISTA");
    t.Sacado.SacadoAvalista.Cidade = QStringLiteral("CANOAS");
    // Messages are trimmed, cut to 80 characters and limited to four: the 81 letters lose one, and
    // the fifth and sixth lines are dropped.
    t.Mensagem = QStringList{QStringLiteral("  um  "), QString(81, QLatin1Char('m')), QStringLiteral("tres"), QStringLiteral("quatro"),
                             QStringLiteral("cinco"), QStringLiteral("seis")};
    // These lines follow another rule: the first five of the seven are sent, and their spaces
    // stay, as " a " shows.
    t.Informativo = QStringList{QStringLiteral(" a "), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    fake.responder("POST", kBase + "/boletos", FakeBankApi::json(201, "{}"));
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    // %1 is the title's number and %2 the message of 80 letters. Both are passed in one arg()
    // call, which replaces them in a single pass.
    const QString esperado =
        QStringLiteral(R"({"tipoCobranca":"HIBRIDO","codigoBeneficiario":"12345","especieDocumento":"DUPLICATA_MERCANTIL_INDICACAO",)"
                       R"("nossoNumero":"%1","seuNumero":"NF-77","dataVencimento":"2027-01-15","diasProtestoAuto":-5,"valor":150.5,)"
                       R"("tipoDesconto":"PERCENTUAL","valorDesconto1":5.25,"dataDesconto1":"2027-01-05","valorDesconto2":3,)"
                       R"("dataDesconto2":"2027-01-08","tipoJuros":"PERCENTUAL","juros":1.5,"multa":2,)"
                       R"("pagador":{"tipoPessoa":"PESSOA_JURIDICA","documento":"12345678000195","nome":"JOSÉ PAGADOR",)"
                       R"("endereco":"AVENIDA DOS ESTADOS UNIDOS DA AMERI,1234","cidade":"PORTO ALEGRE","uf":"RS","cep":"90010000",)"
                       R"("telefone":"51999998888"},"beneficiarioFinal":{"tipoPessoa":"PESSOA_FISICA","documento":"98765432100",)"
                       R"("nome":"AVALISTA","cidade":"CANOAS"},"mensagens":["um","%2","tres","quatro"],)"
                       R"("informativos":[" a ","b","c","d","e"]})")
            .arg(nosso(t), QString(80, QLatin1Char('m')));
    EXPECT_EQ(QString::fromUtf8(servico().last().body), esperado);

    // A daily discount replaces the fixed ones.
    t.ValorDescontoAntDia = Decimal::parse(u"0.10");
    // Sent again with the same title. The fixed discounts are still set on it, so their absence
    // from the new body comes from the daily discount alone.
    ASSERT_TRUE(enviar(TOperacao::tpInclui));
    const QString corpo = QString::fromUtf8(servico().last().body);
    // The fragment runs from valor to tipoJuros without a gap, which shows that tipoDesconto and
    // the numbered discount keys are gone and that 0.10 is written as 0.1.
    EXPECT_TRUE(corpo.contains(QStringLiteral(R"("valor":150.5,"descontoAtencipado":0.1,"tipoJuros")"))) << corpo.toStdString();
}

// Each row spoils one thing and expects an exception with an exact message and no service request.
// The rows also fix when the check happens, since some refusals cost a token request and others do
// not.
TEST_F(BoletoWSSicrediV2, RecusasAntesDoEnvio)
{
    using O = TZUDaTipoOcorrencia;
    const struct {
        const char* nome;
        TOperacao op;
        std::function<void(TZUDaBoleto&, TZUDaTitulo&)> preparar;
        const char* mensagem;
        bool token;  // the refusal comes after the token
    } casos[] = {
        {"PIX", TOperacao::tpPIXCriar, {}, "TBoletoW_Sicredi_APIV2Operação PIX_CRIAR nao Implementado para este Banco", false},
        {"ocorrência", TOperacao::tpAltera, [](auto&, TZUDaTitulo& t) { t.OcorrenciaOriginal.Tipo = O::toRemessaProtestar; },
         "TBoletoW_Sicredi_APIV2Operação  RequisicaoAltera/Operação/tpAltera para ocorrência 9 nao Implementado para este Banco",
         false},
        {"complemento", TOperacao::tpAltera,
         [](auto&, TZUDaTitulo& t) {
             // The occurrence is accepted but this complement is not, so the message carries both
             // numbers, 31 and 5. The previous row fails on the occurrence alone and reports only
             // 9.
             t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarOutrosDados;
             t.OcorrenciaOriginal.ComplementoOutrosDados = TZUDaComplementoOcorrenciaOutrosDados::TCompCarteiraCobranca;
         },
         "TBoletoW_Sicredi_APIV2Operação   RequisicaoAltera/Operação/tpAltera para ocorrência 31 - Complemento - 5 nao "
         "Implementado para este Banco",
         false},
        {"sem desconto", TOperacao::tpAltera,
         [](auto&, TZUDaTitulo& t) {
             // A date without an amount does not count as a discount, so the change is refused for
             // having none.
             t.OcorrenciaOriginal.Tipo = O::toRemessaAlterarOutrosDados;
             t.DataDesconto = QDate(2027, 1, 1);
         },
         "TBoletoW_Sicredi_APIV2Para requisições de alteração de desconto é necessário informar ao menos um dos campo de desconto!",
         false},
        {"posto de um dígito", TOperacao::tpInclui, [](TZUDaBoleto& b, auto&) { b.Cedente().AgenciaDigito = QStringLiteral("2"); },
         "Agência necessidade de dois digitos!", false},
        {"sem chave", TOperacao::tpInclui, [](TZUDaBoleto& b, auto&) { b.Cedente().CedenteWS.KeyUser.clear(); },
         "TBoletoW_Sicredi_APIV2 Obrigatório informar o KeyUser. ", false},
        {"título sem beneficiário", TOperacao::tpConsultaDetalhe, [](TZUDaBoleto& b, auto&) { b.Cedente().CodigoCedente.clear(); },
         "TBoletoW_Sicredi_APIV2 Obrigatório informar o codigoCedente. ", true},
        {"sandbox", TOperacao::tpInclui,
         [](TZUDaBoleto& b, auto&) { b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsSandBox; },
         "Falha na Autenticação: A URL SandBox não foi definida para o metodo", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        TZUDaTitulo& t = titulo();
        // Rows blank or shorten account fields, and the account outlives the title. The copy is
        // put back at the end so that a later row fails for its own reason.
        const TZUDaCedente guardado = b.Cedente();
        if (c.preparar)
            c.preparar(b, t);
        // Requests outside servico() are the token requests. Taking the count beforehand lets the
        // check below see just the ones this row caused.
        const qsizetype tokens = fake.pedidos().size() - servico().size();
        EXPECT_EQ(mensagemDe([&] { enviar(c.op); }), QString::fromUtf8(c.mensagem));
        // No row in the table may reach the service, so the list stays empty throughout the test,
        // not merely unchanged.
        EXPECT_TRUE(servico().isEmpty());
        EXPECT_EQ(fake.pedidos().size() - servico().size() - tokens, c.token ? 1 : 0);
        b.Cedente() = guardado;
        // The environment is not part of the account copy, so the sandbox row needs this separate
        // reset.
        b.Configuracoes().WebService.Ambiente = TTipoAmbienteWS::tawsHomologacao;
    }

    // The daily list takes only settled boletos, checked after the token.
    b.ListadeBoletos().Clear();
    // Any title would be irrelevant here: the refusal comes from the filter, which must ask for
    // isbBaixado.
    b.Configuracoes().WebService.Filtro.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbAberto;
    EXPECT_EQ(mensagemDe([&] { enviar(TOperacao::tpConsulta); }),
              QStringLiteral("TBoletoW_Sicredi_APIV2 Informar somente situação baixados. "));
    EXPECT_TRUE(servico().isEmpty());
}

TEST_F(BoletoWSSicrediV2, RecusasDoToken)
{
    // The checks themselves are inherited from the fixture's base; this test only supplies a title
    // for them to send.
    titulo();
    conferirRecusasDoToken();
}

// Feeds scripted replies to the client and checks how each one lands in the title's RetornoWeb.
// Rows cover a registration, refusals with and without a body, the detail of a paid title and a
// write-off.
TEST_F(BoletoWSSicrediV2, RespostasDeUmTitulo)
{
    const QByteArray incluido =
        R"({"txid":"tx-1","qrCode":"000201PIX","linhaDigitavel":"74891.12345 67890.123456 78901.234567 8 10000000015050",)"
        R"("codigoBarras":"74898100000000150501123456789012345678901234","nossoNumero":"262000188"})";
    // The name has escaped quotes, and the amounts differ on purpose (150.5 nominal, 149.99
    // settled, 5.25 discount), so that a value read from the wrong key shows.
    const QByteArray detalhe =
        R"({"codigoBarras":"748981","linhaDigitavel":"74891","carteira":"SIMPLES","seuNumero":"NF-77","nossoNumero":"262000188",)"
        R"("pagador":{"nome":"JOSÉ \"ZÉ\" PAGADOR","documento":"12345678909"},"dataEmissao":"2026-12-01",)"
        R"("dataVencimento":"2027-01-15","dataPagamento":"2027-01-14","valorNominal":150.5,"situacao":"liquidado",)"
        R"("valorMulta":2.5,"descontos":[{"valorDesconto":5.25,"dataLimite":"2027-01-05"}],)"
        R"("dadosLiquidacao":{"valor":149.99,"juros":0.1,"data":"2027-01-14T10:11:12"},"dataPrevisaoPagamento":"2027-01-15"})";
    const struct {
        const char* nome;
        TOperacao op;
        ScriptedReply resposta;
        // Value for LerNossoNumeroCompleto, which decides whether the last digit of the returned
        // number belongs to the title's own number.
        bool completo;
        std::function<void(const TZUDaBoletoRetornoWS&)> conferir;
    } casos[] = {
        {"inclusão", TOperacao::tpInclui, FakeBankApi::json(201, incluido), false,
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(r.ListaRejeicao().Count(), 0);
             EXPECT_EQ(r.HTTPResultCode, 201);
             EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("74898100000000150501123456789012345678901234"));
             EXPECT_EQ(t.LinhaDig, QStringLiteral("74891.12345 67890.123456 78901.234567 8 10000000015050"));
             EXPECT_EQ(t.NossoNumero, QStringLiteral("262000188"));
             // Without the full reading the last digit is left out: 262000188 has 00018 before its
             // final 8, hence 18. The next row reads 262000018 in full, where 00018 are the last
             // five digits, and gets 18 as well.
             EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("18"));
             EXPECT_EQ(t.TxId, QStringLiteral("tx-1"));
             EXPECT_EQ(t.EMV, QStringLiteral("000201PIX"));
             EXPECT_FALSE(r.JSONEnvio.isEmpty());
         }},
        {"número inteiro", TOperacao::tpInclui, FakeBankApi::json(201, R"({"nossoNumero":"262000018"})"), true,
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.DadosRet.TituloRet.NossoNumeroCorrespondente, QStringLiteral("18")); }},
        {"recusa", TOperacao::tpInclui,
         FakeBankApi::json(422, R"({"status":422,"error":"Unprocessable","message":"Dados invalidos",)"
                                R"("erros":[{"status":"E1","message":"cep invalido"}],"linhaDigitavel":"x"})"),
         false,
         [](const TZUDaBoletoRetornoWS& r) {
             // The error at the top of the reply becomes the first rejection, and the entries of
             // erros follow in order.
             ASSERT_EQ(r.ListaRejeicao().Count(), 2);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("422"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Versao, QStringLiteral("Unprocessable"));
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QStringLiteral("Dados invalidos"));
             EXPECT_EQ(r.ListaRejeicao().Objects(1).Codigo, QStringLiteral("E1"));
             EXPECT_EQ(r.ListaRejeicao().Objects(1).Mensagem, QStringLiteral("cep invalido"));
             // The refused reply carries a linhaDigitavel of "x"; data in a refusal must not be
             // stored as if the boleto existed.
             EXPECT_TRUE(r.DadosRet.TituloRet.LinhaDig.isEmpty());
         }},
        {"503 sem corpo", TOperacao::tpInclui, {503, {}, {}, 0, false}, false,
         [](const TZUDaBoletoRetornoWS& r) {
             // With no body to read, the client writes the rejection itself. An empty 404 also
             // yields one rejection, whereas an empty 500 yields none, so callers cannot rely on
             // the rejection list alone to detect a failure.
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             const auto& j = r.ListaRejeicao().Objects(0);
             EXPECT_EQ(j.Codigo, QStringLiteral("503"));
             EXPECT_EQ(j.Versao, QStringLiteral("ERRO INTERNO SICREDI"));
             EXPECT_TRUE(j.Mensagem.startsWith(QStringLiteral("SERVIÇO INDISPONÍVEL.")));
             EXPECT_EQ(j.Ocorrencia, QStringLiteral("ERRO INTERNO nos servidores do Sicredi."));
         }},
        {"404 sem corpo", TOperacao::tpInclui, {404, {}, {}, 0, false}, false,
         [](const TZUDaBoletoRetornoWS& r) {
             ASSERT_EQ(r.ListaRejeicao().Count(), 1);
             EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QStringLiteral("404"));
         }},
        {"500 sem corpo", TOperacao::tpInclui, {500, {}, {}, 0, false}, false,
         [](const TZUDaBoletoRetornoWS& r) { EXPECT_EQ(r.ListaRejeicao().Count(), 0); }},
        {"detalhe liquidado", TOperacao::tpConsultaDetalhe, FakeBankApi::json(200, detalhe), false,
         [](const TZUDaBoletoRetornoWS& r) {
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(t.Sacado.NomeSacado, QStringLiteral("JOSÉ \"ZÉ\" PAGADOR"));
             // The situation is upper-cased from "liquidado" and also translated to the code 6.
             EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("LIQUIDADO"));
             EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("6"));
             EXPECT_EQ(t.ValorDocumento, Decimal::parse(u"150.50"));
             // The paid amount and interest come from dadosLiquidacao, not from the nominal 150.5.
             EXPECT_EQ(t.ValorPago, Decimal::parse(u"149.99"));
             EXPECT_EQ(t.ValorMoraJuros, Decimal::parse(u"0.1"));
             // The reply lists a discount of 5.25, but the settlement block has none, so the
             // amount is zero while the limit date below is still taken from the list.
             EXPECT_EQ(t.ValorDesconto, Decimal());  // the settlement's own discount
             EXPECT_EQ(t.DataDesconto, QDate(2027, 1, 5));
             EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 14));
             // The settlement's timestamp is split at the T into a date and a time.
             EXPECT_EQ(t.HoraBaixa, QStringLiteral("10:11:12"));
             EXPECT_EQ(t.DataCredito, QDate(2027, 1, 15));
             EXPECT_EQ(t.DataRegistro, QDate(2026, 12, 1));
             // The reply calls it valorMulta, yet it is stored in the percentage field.
             EXPECT_EQ(t.PercentualMulta, kiv::platform::Decimal::parse(u"2.5"));
         }},
        {"baixa", TOperacao::tpBaixa,
         FakeBankApi::json(202, R"({"statusComando":"MOVIMENTO_ENVIADO","transactionId":"t-9","tipoMensagem":"BAIXA",)"
                                R"("nossoNumero":"262000188","dataMovimento":"2027-01-20"})"),
         false,
         [](const TZUDaBoletoRetornoWS& r) {
             // A write-off is answered with the state of the command, not of the title:
             // statusComando fills the state code and transactionId fills IDBoleto.
             const auto& t = r.DadosRet.TituloRet;
             EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("MOVIMENTO_ENVIADO"));
             EXPECT_EQ(r.DadosRet.IDBoleto.IDBoleto, QStringLiteral("t-9"));
             EXPECT_EQ(t.DataBaixa, QDate(2027, 1, 20));
             EXPECT_EQ(t.HoraBaixa, QStringLiteral("::"));  // a date alone
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.ListadeBoletos().Clear();
        // Set for each row because the flag lives in the component and would otherwise leak from
        // the row that turns it on.
        b.LerNossoNumeroCompleto = c.completo;
        TZUDaTitulo& t = titulo();
        const QByteArray metodo = c.op == TOperacao::tpInclui ? "POST" : c.op == TOperacao::tpBaixa ? "PATCH" : "GET";
        // The write-off has the title's number in its path, so this can be built only after the
        // title exists. The other operations share /boletos and differ by method.
        const QByteArray caminho = c.op == TOperacao::tpBaixa ? QByteArray(kBase + "/boletos/" + nosso(t).toLatin1() + "/baixa")
                                                              : QByteArray(kBase + "/boletos");
        fake.responder(metodo, caminho, so(c.resposta));
        try {
            // The result is not checked, as refusals pass through here too; what matters is
            // RetornoWeb. An exception is recorded as a failure and the loop goes on.
            enviar(c.op);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // A failed ASSERT inside one of these lambdas leaves only the lambda, so the remaining
        // rows still run.
        c.conferir(b.ListadeBoletos().Objects(0).RetornoWeb);
    }
}

// The daily list fills ListaConsultaRetornoWeb with one entry per item instead of touching a
// title. No title is created here at all.
TEST_F(BoletoWSSicrediV2, ListaDeLiquidados)
{
    TZUDaBoletoWSFiltroConsulta& f = b.Configuracoes().WebService.Filtro;
    f.indicadorSituacao = TZUDaIndicadorSituacaoBoleto::isbBaixado;
    f.dataMovimento.DataInicio = QDate(2026, 12, 28);
    fake.responder("GET", kBase + "/boletos/liquidados/dia",
                   FakeBankApi::json(200, R"({"hasNext":true,"items":[)"
                                          R"({"nossoNumero":"262000188","valor":100,"valorLiquidado":101.5,"tipoLiquidacao":"pix",)"
                                          R"("dataPagamento":"2026-12-28 09:10:11","jurosLiquido":1.5},)"
                                          R"({"nossoNumero":"26200019","tipoLiquidacao":"COMPE"},)"
                                          R"({"nossoNumero":"262000200","tipoLiquidacao":"CARTORIO"}]})"));
    ASSERT_TRUE(enviar(TOperacao::tpConsulta));
    TListaZUDaBoletoRetornoWS& l = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(l.Count(), 3);
    // Taken from hasNext: it tells the caller that another page can be asked for.
    EXPECT_TRUE(l.Objects(0).indicadorContinuidade);
    const auto& t = l.Objects(0).DadosRet.TituloRet;
    // The way of payment is turned into a code: pix gives PX, COMPE gives 06, and one without a
    // code of its own, such as CARTORIO, gives 99 and keeps the bank's word as its description.
    EXPECT_EQ(t.CodigoEstadoTituloCobranca, QStringLiteral("PX"));
    EXPECT_EQ(t.EstadoTituloCobranca, QStringLiteral("Liquidado via pix"));
    // The amount received is valorLiquidado, 101.5, not the title's valor of 100.
    EXPECT_EQ(t.ValorPago, Decimal::parse(u"101.5"));
    EXPECT_EQ(t.ValorMoraJuros, Decimal::parse(u"1.5"));
    EXPECT_EQ(t.DataCredito, QDate(2026, 12, 28));
    // This reply separates date and time with a space, where the detail reply uses a T; both have
    // to be split.
    EXPECT_EQ(t.HoraBaixa, QStringLiteral("09:10:11"));
    EXPECT_EQ(t.NossoNumeroCorrespondente, QStringLiteral("18"));
    EXPECT_EQ(l.Objects(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("06"));
    EXPECT_TRUE(l.Objects(1).DadosRet.TituloRet.NossoNumeroCorrespondente.isEmpty());  // eight digits
    EXPECT_EQ(l.Objects(2).DadosRet.TituloRet.CodigoEstadoTituloCobranca, QStringLiteral("99"));
    EXPECT_EQ(l.Objects(2).DadosRet.TituloRet.EstadoTituloCobranca, QStringLiteral("CARTORIO"));

    // An empty 400 carries the transport summary.
    fake.responder("GET", kBase + "/boletos/liquidados/dia", so(ScriptedReply{400, {}, {}, 0, false}));
    // Emptied so that the count below belongs to the second query alone.
    l.Clear();
    ASSERT_FALSE(enviar(TOperacao::tpConsulta));
    // One entry is made although no boleto came back, because the rejection needs somewhere to be
    // stored.
    ASSERT_EQ(l.Count(), 1);
    ASSERT_EQ(l.Objects(0).ListaRejeicao().Count(), 1);
    EXPECT_EQ(l.Objects(0).ListaRejeicao().Objects(0).Codigo, QStringLiteral("400"));
    EXPECT_TRUE(l.Objects(0).ListaRejeicao().Objects(0).Mensagem.startsWith(QStringLiteral("HTTP_Code=400")));
}

// When the answer to a registration is lost, the bank may already hold the boleto. The client must
// query by number before it sends anything again, or it could register the title twice.
TEST_F(BoletoWSSicrediV2, RespostaPerdidaConsultaAntesDeRegistrarDeNovo)
{
    // Shorter than the fake's delay of 3000, so the client gives up while the bank has received
    // the request.
    b.Configuracoes().WebService.TimeOut = 400;
    TZUDaTitulo& t = titulo();
    fake.demorar("POST", kBase + "/boletos", 3000);
    fake.responder("GET", kBase + "/boletos",
                   FakeBankApi::json(200, R"({"codigoBarras":"748981","linhaDigitavel":"74891","nossoNumero":"262000188"})"));
    EXPECT_TRUE(enviar(TOperacao::tpInclui));
    // One POST and one GET: the query found the title, so the registration was not repeated.
    EXPECT_EQ(fake.pedidos("POST", kBase + "/boletos").size(), 1);
    ASSERT_EQ(fake.pedidos("GET", kBase + "/boletos").size(), 1);
    EXPECT_EQ(fake.pedidos("GET", kBase + "/boletos").first().path,
              kBase + "/boletos?codigoBeneficiario=12345&nossoNumero=" + nosso(t).toLatin1());
    // The title ends up with the data from the query, as if the registration had been answered.
    EXPECT_EQ(t.RetornoWeb.DadosRet.TituloRet.LinhaDig, QStringLiteral("74891"));
    // The client had to switch to a query in between; the operation must be back in place for
    // whoever uses the component next.
    EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);
}

// A server whose certificate names another host must receive nothing, least of all the password in
// the token request.
TEST_F(BoletoWSSicrediV2, CertificadoDeOutroHostRecusado)
{
    titulo();
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    // The impostor knows the route and accepts the user, so nothing but the certificate can cause
    // the refusal.
    impostor.rotaToken("/sb/auth/openapi/token");
    impostor.aceitarUsuario(QStringLiteral("123450100"), kSenha);
    // Code 0 means that no HTTP answer was read: the connection ended during the TLS handshake.
    EXPECT_TRUE(mensagemDe([&] { enviar(TOperacao::tpInclui); }).startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0")));
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace

namespace {

// Checks which writer class is chosen for a bank and version. The V may be written in either case
// or left out, while 1.2 and an empty version select the other Sicredi writer.
TEST(BoletoWSSelecao, SicrediPorVersaoEBanrisul)
{
    const struct {
        TZUDaTipoCobranca tipo;
        const char* versao;
        const char* escritor;
    } casos[] = {
        {TZUDaTipoCobranca::cobSicred, "V2", "TBoletoW_Sicredi_APIV2"},
        {TZUDaTipoCobranca::cobSicred, "v2", "TBoletoW_Sicredi_APIV2"},
        {TZUDaTipoCobranca::cobSicred, "2", "TBoletoW_Sicredi_APIV2"},
        {TZUDaTipoCobranca::cobSicred, "1.2", "TBoletoW_Sicredi_APIECOMM"},
        {TZUDaTipoCobranca::cobSicred, "", "TBoletoW_Sicredi_APIECOMM"},
        {TZUDaTipoCobranca::cobBanrisul, "", "TBoletoW_Banrisul"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        // A new component for each row, so that no version or bank remains from the row before.
        TZUDaBoleto b;
        b.Banco().setTipoCobranca(c.tipo);
        // The version is set before SelecionarBanco, which has to choose between the two Sicredi
        // writers.
        b.Configuracoes().WebService.VersaoDF = QString::fromLatin1(c.versao);
        TBoletoWS ws(b);
        ws.SelecionarBanco(c.tipo);
        EXPECT_EQ(ws.Escritor()->ClassName(), QString::fromLatin1(c.escritor));
    }
}

} // namespace
