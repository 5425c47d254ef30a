// Safra's API client against the fake bank: the password-grant token, the registration body in
// the bank's member order, the queries, the replies and a registration whose answer was lost.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoW_Safra.h"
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

// Drives the Safra client against a fake bank and checks both the exact requests it sends and the
// fields it fills from the answers. The fixture sets the account, the credentials and the token
// route. A test then adds a title with titulo(), scripts a reply, calls enviar() and compares what
// the fake recorded with what the title's return record holds. Titles, configuration and recorded
// requests carry over between sends inside one test, so the loops clear lists or look at the last
// request. Tests that start their own fake must give it the token route and the user again. When a
// test ends, the log is searched for the password and the issued tokens.
const QString kSenha = QStringLiteral("s&nh@=safra");
const QByteArray kBoletos = "/gateway/cobrancas/v1/boletos";
// The reply's numeroCliente is shorter than the number the title carries and the one the request
// sends, so a test can tell that SeuNumero was read from the answer and not copied from the title.
const QByteArray kRegistrado = R"({"data":{"codigoBarras":"42297000000150000000000000000000000000000000","numero":"000000123","numeroCliente":"NF-77"}})";

class BoletoWSSafra : public kiv::finance::boleto::testing::BancoFakeTeste {
protected:
    void SetUp() override
    {
        // The bank and the account are set for every test. The leading zeros in agency and account
        // are deliberate input: registration keeps "00123" for the agency but sends "004567" as
        // "4567".
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoSafra);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsHomologacao, QString());
        TZUDaCedente& c = b.Cedente();
        c.setAgencia(QStringLiteral("00123"));
        c.setConta(QStringLiteral("004567"));
        c.ContaDigito = QStringLiteral("8");
        c.CedenteWS.ClientID = QStringLiteral("app-safra");
        c.CedenteWS.KeyUser = QStringLiteral("usuario.loja");
        c.CedenteWS.ClientSecret = kSenha;
        fake.rotaToken("/gateway/v1/oauth2/token");
        // The same user and password go into the cedente and the fake, so the token request
        // succeeds unless a test scripts another token reply.
        fake.aceitarUsuario(QStringLiteral("usuario.loja"), kSenha);
    }
    void TearDown() override
    {
        // The password travels percent-encoded in the token form, as s%26nh%40%3Dsafra, so a
        // search for the raw text alone would miss a logged request body. Both spellings are
        // looked for.
        QStringList segredos{kSenha, QString::fromLatin1(QUrl::toPercentEncoding(kSenha))};
        // Read at the end of the test, so tokens issued by this fake during later sends are
        // covered too.
        segredos << fake.tokensEmitidos();
        // The last argument is true only when this fake received a request. Tests that are refused
        // before sending, or that talk to a fake of their own, pass false.
        VerificarLog(pasta.filePath(QStringLiteral("ArqBoletoWS.log")), segredos, !fake.pedidos().isEmpty());
    }
    // Appends a new title on each call and returns a reference into the list, so a caller can
    // still adjust it before enviar(). Several values are longer or more decorated than the bank's
    // fields, which lets the body test see them cut and stripped.
    TZUDaTitulo& titulo()
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.setNossoNumero(QStringLiteral("123"));
        t.SeuNumero = QStringLiteral("NF-77-PARCELA-01");
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"150.00"));
        // Accents and quotes test the JSON escaping, and the length tests the cut: the body
        // carries the first 40 characters, ending in "NOME B".
        t.Sacado.NomeSacado = QStringLiteral("JOSÉ \"ZÉ\" PAGADOR DA SILVA COM UM NOME BEM LONGO");
        t.Sacado.CNPJCPF = QStringLiteral("123.456.789-09");
        t.Sacado.Email = QStringLiteral("jose@example.com");
        t.Sacado.Logradouro = QStringLiteral("Rua A");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Complemento = QStringLiteral("casa");
        t.Sacado.Bairro = QStringLiteral("Centro Histórico");
        t.Sacado.Cidade = QStringLiteral("Porto Alegre");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("90000-000");
        return t;
    }
    // The names of the request's own header lines, in order.
    static QByteArrayList cabecalhos(const RecordedRequest& p)
    {
        QByteArrayList nomes;
        // Drops the transport's own headers so that the comparison covers what the client sets.
        // The prefix has a hyphen, so Accept-Encoding or Accept-Language is skipped while the
        // plain Accept header stays in the list.
        for (const auto& h : p.headers)
            if (h.first != "Host" && h.first != "Content-Length" && h.first != "Connection" && h.first != "User-Agent"
                && !h.first.startsWith("Accept-"))
                nomes << h.first;
        return nomes;
    }
};

// A single send makes two requests, the token first and the registration second, and the order of
// form fields, headers and JSON members is compared exactly. A change in member order therefore
// fails here even if the JSON means the same.
TEST_F(BoletoWSSafra, RegistroPedidoDeOuroETokenPorSenha)
{
    titulo();
    fake.responder("POST", kBoletos, FakeBankApi::json(200, kRegistrado));
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].path, QByteArray("/gateway/v1/oauth2/token"));
    // The characters &, @ and = in the password must be encoded, or they would split the form into
    // other fields. refresh_token is sent empty rather than left out.
    EXPECT_EQ(p[0].body, QByteArray("client_id=app-safra&username=usuario.loja&password=s%26nh%40%3Dsafra"
                                    "&refresh_token=&grant_type=password"));
    EXPECT_EQ(p[1].method, QByteArray("POST"));
    EXPECT_EQ(p[1].path, kBoletos);
    EXPECT_EQ(cabecalhos(p[1]), (QByteArrayList{"Content-Type", "Accept", "Authorization", "Safra-Correlation-ID"}));
    // The registration must carry the token the fake has just issued, not a value kept in the
    // configuration.
    EXPECT_EQ(p[1].header("Authorization"), "Bearer " + fake.tokensEmitidos().last().toUtf8());
    EXPECT_EQ(p[1].header("Content-Type"), QByteArray("application/json"));
    // The correlation id is a lowercase UUID without braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(QString::fromLatin1(p[1].header("Safra-Correlation-ID")))
                    .hasMatch());
    // Shows the conversions together: the number 123 is padded to 000000123, "NF-77-PARCELA-01" is
    // cut to the 10 characters "NF-77-PARC", "Centro Histórico" to "Centro His", 150.00 is written
    // as 150, and the CPF and CEP lose their punctuation. Street, number and complement are joined
    // by commas into logradouro.
    EXPECT_EQ(p[1].body,
              QByteArray(R"({"agencia":"00123","conta":"4567","documento":{"numero":"000000123","numeroCliente":"NF-77-PARC",)"
                         R"("diasDevolucao":90,"especie":"01","dataVencimento":"2027-01-15","valor":150,"codigoMoeda":9,)"
                         R"("quantidadeDiasProtesto":0,"campoLivre":"","fidc":0,"danfe":"","valorAbatimento":0,)"
                         R"("pagador":{"nome":"JOSÉ \"ZÉ\" PAGADOR DA SILVA COM UM NOME B","tipoPessoa":"F",)"
                         R"("numeroDocumento":"12345678909","email":"jose@example.com","endereco":{"logradouro":"Rua A, 10, casa",)"
                         R"("bairro":"Centro His","cidade":"Porto Alegre","uf":"RS","cep":"90000000"}},)"
                         R"("mensagem":{"posicao":1,"mensagem":""}}})"));
    const TZUDaBoletoRetornoWS& r = retorno();
    EXPECT_EQ(r.HTTPResultCode, 200);
    EXPECT_EQ(r.DadosRet.IDBoleto.CodBarras, QStringLiteral("42297000000150000000000000000000000000000000"));
    // The barcode is stored in two places of the return record, and both must agree.
    EXPECT_EQ(r.DadosRet.TituloRet.CodBarras, r.DadosRet.IDBoleto.CodBarras);
    EXPECT_EQ(r.DadosRet.TituloRet.NossoNumero, QStringLiteral("000000123"));
    EXPECT_EQ(r.DadosRet.TituloRet.SeuNumero, QStringLiteral("NF-77"));
    // JSONEnvio keeps the body exactly as it went over the wire.
    EXPECT_EQ(r.JSONEnvio, QString::fromUtf8(p[1].body));

    // A new correlation id on the next request.
    ASSERT_TRUE(enviar());
    EXPECT_NE(fake.pedidos().last().header("Safra-Correlation-ID"), p[1].header("Safra-Correlation-ID"));
}

// Each row changes one aspect of the base title or account and looks for a fragment of the body,
// so members outside the fragment may change without failing the row. In production the account
// digit is appended, 4567 and 8 giving "45678"; in homologation it is left out. An account that is
// not a number counts as 0, hence "08" and "0".
TEST_F(BoletoWSSafra, ContaDescontoMultaEPagadorNoCorpo)
{
    const struct {
        const char* nome;
        TTipoAmbienteWS ambiente;
        const char* conta;
        // A null function leaves the title as titulo() built it.
        std::function<void(TZUDaTitulo&)> ajuste;
        const char* trecho;  // expected in the body
        const char* ausente; // not in the body
    } casos[] = {
        {"conta em produção com dígito", TTipoAmbienteWS::tawsProducao, "004567", nullptr, R"("conta":"45678")", ""},
        {"conta que não é número", TTipoAmbienteWS::tawsProducao, "004567-8", nullptr, R"("conta":"08")", ""},
        {"conta que não é número em homologação", TTipoAmbienteWS::tawsHomologacao, "004567-8", nullptr, R"("conta":"0")", ""},
        {"só o terceiro desconto", TTipoAmbienteWS::tawsHomologacao, "004567",
         [](TZUDaTitulo& t) {
             // With only the third discount filled, the object starts at data3 and has no members
             // for the first one. The amount 2.345 goes out as 2.34, and the fragment is matched
             // byte for byte, including the blank inside the tipoDesconto key.
             t.ValorDesconto3 = Decimal::parse(u"2.345");
             t.DataDesconto3 = QDate(2027, 1, 10);
         },
         R"("desconto":{"data3":"2027-01-10","valor3":2.34,"tipoDesconto ":1})", R"("data":)"},
        {"multa em valor fixo", TTipoAmbienteWS::tawsHomologacao, "004567",
         [](TZUDaTitulo& t) {
             // With MultaValorFixo set, the 2 is an amount and the bank gets a rate: 2 / 150.00 *
             // 100 = 1.333..., sent as 1.33. The unset interest date goes out as 1899-12-30 with a
             // rate of 0.
             t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
             t.MultaValorFixo = true;
             t.DataMulta = QDate(2027, 1, 16);
         },
         R"("multa":{"dataMulta":"2027-01-16","taxaMulta":1.33,"dataJuros":"1899-12-30","taxaJuros":0})", ""},
        {"multa em percentual e juros", TTipoAmbienteWS::tawsHomologacao, "004567",
         [](TZUDaTitulo& t) {
             // Without MultaValorFixo the 2 is already a percentage and is sent unchanged.
             t.PercentualMulta = kiv::platform::Decimal::parse(u"2");
             t.DataMulta = QDate(2027, 1, 16);
             t.ValorMoraJuros = kiv::platform::Decimal::parse(u"0.15");
             t.DataMoraJuros = QDate(2027, 1, 16);
         },
         R"("multa":{"dataMulta":"2027-01-16","taxaMulta":2,"dataJuros":"2027-01-16","taxaJuros":0.15})", ""},
        {"empresa", TTipoAmbienteWS::tawsHomologacao, "004567",
         [](TZUDaTitulo& t) { t.Sacado.CNPJCPF = QStringLiteral("12.345.678/0001-95"); },
         R"("tipoPessoa":"J","numeroDocumento":"12345678000195")", ""},
    };
    fake.responder("POST", kBoletos, FakeBankApi::json(200, kRegistrado));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // titulo() appends, so the list is emptied to keep one title per case and to drop the
        // previous case's adjustments.
        b.ListadeBoletos().Clear();
        b.Configuracoes().WebService.Ambiente = c.ambiente;
        b.Cedente().setConta(QString::fromLatin1(c.conta));
        TZUDaTitulo& t = titulo();
        if (c.ajuste)
            c.ajuste(t);
        ASSERT_TRUE(enviar());
        // The fake keeps the requests of earlier cases, so only the last one belongs to this case.
        const QByteArray corpo = fake.pedidos("POST", kBoletos).last().body;
        EXPECT_TRUE(corpo.contains(c.trecho)) << corpo.constData();
        if (*c.ausente) {
            EXPECT_FALSE(corpo.contains(c.ausente)) << corpo.constData();
        }
    }
}

// Refusals that must come before a registration is posted. Each step undoes the previous fault
// first, so that the next message can only come from the fault under test.
TEST_F(BoletoWSSafra, OperacoesEAmbientesRecusadosAntesDeEnviar)
{
    titulo();
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.Operacao = TOperacao::tpBaixa;
    // The message joins the class name and the text with no separator between them.
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("TBoletoW_SafraOperação BAIXA_BOLETO nao Implementado para este Banco"));
    ws.Operacao = TOperacao::tpInclui;
    b.ListadeBoletos().Objects(0).PercentualMulta = kiv::platform::Decimal::parse(u"2");
    b.ListadeBoletos().Objects(0).MultaValorFixo = true;
    // A fixed fine is turned into a percentage of the document value, which cannot be computed
    // without that value, so the send stops with a message.
    b.ListadeBoletos().Objects(0).setValorDocumento(Decimal());
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Multa em valor fixo exige o valor do documento"));
    b.ListadeBoletos().Objects(0).setValorDocumento(Decimal::parse(u"150.00"));
    ws.Ambiente = TTipoAmbienteWS::tawsSandBox;
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    // Covers all three attempts at once, but only the registration route; a token request would
    // not fail this check.
    EXPECT_TRUE(fake.pedidos(QByteArray("POST"), kBoletos).isEmpty());
}

// A token answer counts as good only if it is a success status, parses as JSON and carries a
// token. Failing any of the three must stop the send before the registration.
TEST_F(BoletoWSSafra, RecusasDoTokenFalhamOEnvio)
{
    const struct {
        const char* nome;
        ScriptedReply resposta;
    } casos[] = {
        {"401", FakeBankApi::json(401, R"({"error":"invalid_grant","error_description":"usuario ou senha"})")},
        {"200 sem JSON", {200, "<html/>", {}, 0, false}},
        {"200 sem token", FakeBankApi::json(200, R"({"token_type":"Bearer"})")},
    };
    titulo();
    // The registration route would answer 200, so a client that carried on without a token would
    // show up as a recorded POST.
    fake.responder("POST", kBoletos, FakeBankApi::json(200, kRegistrado));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fake.roteiroToken(c.resposta);
        EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
        EXPECT_TRUE(fake.pedidos("POST", kBoletos).isEmpty());
    }
    // A missing user is reported by the name of the setting to fill in, instead of being sent to
    // the bank as an empty field.
    b.Cedente().CedenteWS.KeyUser.clear();
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Usuário da API (KeyUser) não informado"));
}

// The shape of the error body depends on the status. For 400 and 415 the violacoes list gives
// "razao de propriedade Valor :valor", as in "invalido de valor Valor :-1", with codes and values
// accepted as numbers or strings. For 404 the members are codigo and mensagem, for 422 code and
// message.
TEST_F(BoletoWSSafra, RejeicoesPorStatus)
{
    const struct {
        int status;
        const char* corpo;
        const char* codigo;
        const char* versao;
        const char* mensagem;  // empty: no rejection
        // Whether the reply body is expected in r.JSON. The 404 with an empty code is read but
        // makes no rejection, while the HTML body of the 500 is not read at all.
        bool lido;
    } casos[] = {
        {400, R"({"violacoes":[{"codigo":"V01","parametro":"documento.valor","razao":"invalido","propriedade":"valor","valor":-1}]})",
         "V01", "documento.valor", "invalido de valor Valor :-1", true},
        {415, R"({"violacoes":[{"codigo":7,"parametro":"p","razao":"r","propriedade":"x","valor":"y"}]})", "7", "p", "r de x Valor :y", true},
        {404, R"({"codigo":"404","parametro":"numero","mensagem":"Boleto nao encontrado"})", "404", "numero", "Boleto nao encontrado", true},
        {404, R"({"codigo":"","mensagem":"nada"})", "", "", "", true},
        {422, R"({"code":"E22","message":"Titulo duplicado"})", "E22", "", "Titulo duplicado", true},
        {500, "<html>erro</html>", "", "", "", false},
    };
    titulo();
    ScriptedReply resposta;
    // The handler captures the variable by reference, so assigning to it in the loop changes the
    // next answer without registering the route again.
    fake.responder("POST", kBoletos, [&resposta](const RecordedRequest&) { return resposta; });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo);
        TZUDaBoletoRetornoWS& r = retorno();
        // All cases reuse one title, so its rejections and JSON are cleared first; otherwise
        // leftovers could satisfy or break the checks of the next case.
        r.ListaRejeicao().Clear();
        r.JSON.clear();
        resposta = FakeBankApi::json(c.status, c.corpo);
        enviar();
        EXPECT_EQ(r.HTTPResultCode, c.status);
        if (*c.mensagem) {
            // An assertion rather than an expectation, because the lines below index the first
            // rejection.
            ASSERT_EQ(r.ListaRejeicao().Count(), 1);
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Codigo, QString::fromLatin1(c.codigo));
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Versao, QString::fromLatin1(c.versao));
            EXPECT_EQ(r.ListaRejeicao().Objects(0).Mensagem, QString::fromLatin1(c.mensagem));
        } else {
            EXPECT_EQ(r.ListaRejeicao().Count(), 0);
        }
        EXPECT_EQ(r.JSON.isEmpty(), !c.lido);
    }
}

// Covers both forms of the query: with no title in the list it asks for the account's titles and
// gets one return record per item, and with a title it asks for that one alone.
TEST_F(BoletoWSSafra, ConsultaDaListaEmRegistros)
{
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta;
    ScriptedReply resposta;
    fake.responder("GET", kBoletos, [&resposta](const RecordedRequest&) { return resposta; });
    resposta = (FakeBankApi::json(200, R"({"content":[)"
                                          R"({"codigoBarras":"4229...1","linhaDigitavel":"42290.1","nossoNumero":"000000123",)"
                                          R"("dataVencimento":"2027-01-15","valorNominal":150.5,"valorTotalRecebimento":0,)"
                                          R"("mora":{"valor":0.1},"multa":{"taxa":2},"seuNumero":"NF-77","dataEmissao":"2026-12-01",)"
                                          R"("situacao":"ABERTO","dataHoraSituacao":"2026-12-02T10:00:00",)"
                                          R"("pagador":{"nome":"JOSE","cidade":"Porto Alegre","uf":"RS","bairro":"Centro","cep":"90000000",)"
                                          R"("numero":"10","logradouro":"Rua A","cpfCnpj":"12345678909"}},)"
                                          R"({"nossoNumero":"000000124","valorNominal":"99.90","situacao":"PAGO",)"
                                          R"("dataHoraSituacao":"2026-12-20T08:30:00"}]})"));
    ASSERT_TRUE(enviar());
    // The list has no title yet, and agency and account go out empty.
    EXPECT_EQ(fake.pedidos("GET", kBoletos).last().path, QByteArray("/gateway/cobrancas/v1/boletos?agencia=&conta="));
    const auto& lista = b.ListaConsultaRetornoWeb();
    ASSERT_EQ(lista.Count(), 2);
    const TZUDaBoletoTituloRet& a = lista.Objects(0).DadosRet.TituloRet;
    EXPECT_EQ(a.LinhaDig, QStringLiteral("42290.1"));
    EXPECT_EQ(a.Vencimento, QDate(2027, 1, 15));
    // Amounts are accepted as a JSON number, like 150.5 here, or as a string, like "99.90" in the
    // second item.
    EXPECT_EQ(a.ValorDocumento, Decimal::parse(u"150.5"));
    EXPECT_EQ(a.ValorMoraJuros, Decimal::parse(u"0.1"));
    EXPECT_EQ(a.PercentualMulta, kiv::platform::Decimal::parse(u"2"));
    EXPECT_EQ(a.DataRegistro, QDate(2026, 12, 1));
    // Only the date part of dataHoraSituacao is kept.
    EXPECT_EQ(a.DataMovimento, QDate(2026, 12, 2));
    EXPECT_EQ(a.Sacado.CNPJCPF, QStringLiteral("12345678909"));
    // An open title must have no settlement date, although the reply gives a date for its
    // situation.
    EXPECT_FALSE(a.DataBaixa.isValid());
    const TZUDaBoletoTituloRet& pago = lista.Objects(1).DadosRet.TituloRet;
    // The second item has PAGO as its situation and no received amount, so the paid value is its
    // valorNominal and the settlement date is the day of dataHoraSituacao.
    EXPECT_EQ(pago.ValorPago, Decimal::parse(u"99.90"));
    EXPECT_EQ(pago.DataBaixa, QDate(2026, 12, 20));
    EXPECT_FALSE(lista.Objects(1).indicadorContinuidade);

    // Of one title: by the account and its numbers; a 404 with a code is a rejection.
    titulo();
    // Removes the two records of the first query, so the count below belongs to this reply.
    b.ListaConsultaRetornoWeb().Clear();
    resposta = (FakeBankApi::json(404, R"({"codigo":"NF","parametro":"numero","mensagem":"nao encontrado"})"));
    EXPECT_FALSE(enviar());  // a refusal is no success
    // The query formats the same data differently from the registration: the account is padded to
    // 8 digits, 00004567, and the title's own number goes whole instead of being cut to 10
    // characters.
    EXPECT_EQ(fake.pedidos("GET", kBoletos).last().path.toStdString(),
              std::string("/gateway/cobrancas/v1/boletos?agencia=00123&conta=00004567&numero=000000123&numeroCliente=NF-77-PARCELA-01"));
    ASSERT_EQ(b.ListaConsultaRetornoWeb().Count(), 1);
    EXPECT_EQ(b.ListaConsultaRetornoWeb().Objects(0).ListaRejeicao().Objects(0).Mensagem, QStringLiteral("nao encontrado"));
}

// When the answer to a registration is lost, the bank may or may not have the title. The client
// must query before posting again: if the query finds it, one POST is enough, and if not, a second
// POST follows. Registering blindly could create a duplicate.
TEST_F(BoletoWSSafra, RespostaPerdidaConsultaAntesDeRegistrarDeNovo)
{
    const struct {
        const char* nome;
        QByteArray consulta;
        int registros;
    } casos[] = {
        {"registrado pela tentativa perdida", R"({"content":[{"codigoBarras":"42297000000150000000000000000000000000000000","nossoNumero":"000000123"}]})", 1},
        {"não encontrado", R"({"content":[]})", 2},
    };
    // Must stay well below the 3000 ms delay of the first answer, since the timeout is what makes
    // that answer count as lost.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh fake per case starts with no recorded requests, so the counts below are exact.
        FakeBankApi banco;
        banco.rotaToken("/gateway/v1/oauth2/token");
        banco.aceitarUsuario(QStringLiteral("usuario.loja"), kSenha);
        int n = 0;
        banco.responder("POST", kBoletos, [&n](const RecordedRequest&) {
            ScriptedReply r = FakeBankApi::json(200, kRegistrado);
            // Only the first POST is late; a second one is answered at once.
            r.delayMs = ++n == 1 ? 3000 : 0;
            return r;
        });
        banco.responder("GET", kBoletos, FakeBankApi::json(200, c.consulta));
        EXPECT_TRUE(enviar());
        EXPECT_EQ(banco.pedidos("POST", kBoletos).size(), c.registros);
        ASSERT_EQ(banco.pedidos("GET", kBoletos).size(), 1);
        EXPECT_TRUE(banco.pedidos("GET", kBoletos)[0].path.endsWith("&numero=000000123&numeroCliente=NF-77-PARCELA-01"));
        // The barcode ends up in the title either way, from the query's item in the first case and
        // from the second registration's reply in the other.
        EXPECT_EQ(retorno().DadosRet.TituloRet.CodBarras, QStringLiteral("42297000000150000000000000000000000000000000"));
        // The query in between must not leave the caller's operation changed, or the next send
        // would not register.
        EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);
    }
}

// The certificate belongs to another host, so the connection must fail during the handshake. No
// recorded request means that the token form with the password was not delivered either.
TEST_F(BoletoWSSafra, TlsRecusaCertificadoDeOutroHost)
{
    titulo();
    FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
    impostor.rotaToken("/gateway/v1/oauth2/token");
    impostor.aceitarUsuario(QStringLiteral("usuario.loja"), kSenha);
    EXPECT_FALSE(mensagemDe([&] { enviar(); }).isEmpty());
    EXPECT_TRUE(impostor.pedidos().isEmpty());
}

} // namespace
