// The boleto of a title registered at the bank's API through the web-service dispatcher, against a
// local HTTPS bank; and the written-off boletos the bank reports, settled against their titles.
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/ws/TZUDaBoletoWebServiceURL.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/cobranca/BoletosTitulo.h"
#include "finance/cobranca/tests/BaseCobranca.h"
#include "finance/receber/BoletoBanco.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

using namespace kiv::finance;
using namespace kiv::finance::cobranca;
using kiv::finance::cobranca::testes::BaseCobranca;
using kiv::platform::Decimal;
using kiv::platform::crypto::testing::TlsTestPki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::RecordedRequest;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Built at the first call and shared by the tests that follow. The server's certificate and the CA
// file given to the client must come from the same instance, or the TLS handshake would fail.
const TlsTestPki& pki()
{
    static const TlsTestPki instance(QStringLiteral("AC BANCO TESTE"), QStringLiteral("LOJA LTDA:11222333000181"));
    return instance;
}

// The last two values describe an ordinary delivery; the replies that stand for a lost answer set
// the final one to true.
ScriptedReply json(int codigo, const QByteArray& corpo) { return {codigo, corpo, {{"Content-Type", "application/json"}}, 0, false}; }

// The number is 20 digits long: 000, the account's agreement 1234567, then the boleto number
// padded to ten digits, here 0000000017.
const QByteArray kAceito = R"({"numero":"00012345670000000017","codigoBarraNumerico":"00191000000000100000000001234567000000001717",
 "linhaDigitavel":"00190.00009 01234.567004 00000.017017 1 00000000000000","qrCode":{"emv":"000201"}})";
// Carries the reasons the user should read and, in rastreio, an internal text that must not reach
// the message.
const QByteArray kRejeitado = R"({"erros":[{"campo":"pagador.cep","codigo":"4874915","versao":"1","mensagem":"CEP do pagador invalido",
 "ocorrencia":"CBR-01","valor":"92000000"}],"rastreio":"dados-internos-do-banco"})";

// Adds title 107, which has no boleto yet, and an HTTPS server in the bank's place. Token requests
// are answered by the fixture itself; everything else goes to boletos, which a test has to set
// before it causes such a request, since calling an empty std::function throws.
class BoletoWS : public BaseCobranca {
protected:
    void SetUp() override
    {
        BaseCobranca::SetUp();
        sql(QStringLiteral("insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria,"
                           " data_emissao, data_vencimento, status) values"
                           " (107, 2, 'T107', 100.00, 0, '2026-12-01', '2027-01-15', 'NORMAL')"));
        // Presents a certificate from the test PKI, whose CA file is handed to the client below so
        // that the connection can be verified.
        server = std::make_unique<FakeHttpsServer>(pki().server.certificate, pki().server.key);
        // Drops the final slash, so that a path such as /oauth/token can be appended without
        // doubling it.
        const QString base = server->url(QStringLiteral("/")).chopped(1);
        // Hosts() is shared by the whole process, not owned by the fixture, which is why TearDown
        // has to empty it.
        kiv::finance::boleto::TZUDaBoletoWebServiceURL::Hosts().insert(QStringLiteral("*"), base);
        fin->ZUDaBoleto1.Configuracoes().WebService.ArquivoCA = pki().caFile;
        // Looks boletos up at the time of the request, so a test can change the bank's behaviour
        // between two calls without installing a new responder.
        server->setResponder([this](const RecordedRequest& r) {
            if (r.path.startsWith("/oauth/token"))
                return json(200, R"({"access_token":"tok-1","token_type":"Bearer","expires_in":600})");
            return boletos(r);
        });
    }
    // Without this, the entry would outlive the server and point later tests at an address where
    // nothing listens.
    void TearDown() override { kiv::finance::boleto::TZUDaBoletoWebServiceURL::Hosts().clear(); }

    // A column name cannot be a bound parameter, so it is pasted into the SQL; pass literals from
    // the tests. A null column reads as an empty string.
    QString campo(const char* c) { return valor(QStringLiteral("select %1 from contas_receber where id_contas_receber=107").arg(QString::fromLatin1(c))); }
    // Keeps just the registrations. The question mark in the prefix matters: a registration goes
    // to /boletos?..., while requests about one title go to /boletos/ followed by its number.
    QList<RecordedRequest> registros() const
    {
        QList<RecordedRequest> r;
        for (const RecordedRequest& x : server->requests())
            if (x.method == "POST" && x.path.startsWith("/cobrancas/v2/boletos?"))
                r << x;
        return r;
    }

    std::unique_ptr<FakeHttpsServer> server;
    std::function<ScriptedReply(const RecordedRequest&)> boletos;
};

// Runs the same title through three answers. A 201 gives ACEITO, a 400 with reasons gives
// REJEITADO, and silence gives EM PROCESSAMENTO, because the bank may have registered the title
// without our hearing of it.
TEST_F(BoletoWS, RespostasDoBancoDaoAceitoRejeitadoOuNada)
{
    const struct {
        const char* nome;
        ScriptedReply resposta;
        const char* status;
        bool erro;
    } casos[] = {
        {"201", json(201, kAceito), "ACEITO", false},
        {"400 com rejeicao", json(400, kRejeitado), "REJEITADO", true},
        {"sem resposta", ScriptedReply{0, {}, {}, 0, true}, "EM PROCESSAMENTO", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Takes the title back to having no boleto and clears the counters and sendings. The
        // highest number left at account 1 is then 16 again, so each case can expect 17.
        sql(QStringLiteral("update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107;"
                           "delete from boletos_contadores; delete from boletos_envios"));
        // Gives the same reply to the registration and to any query after it, so in the silent
        // case the bank cannot be asked about the title either. The reference to c is valid for
        // this round, and the next round replaces the lambda.
        boletos = [&c](const RecordedRequest&) { return c.resposta; };
        QString mensagem;
        // Failures the user should read arrive as EZUDaBoleto. Another type of exception is not
        // caught and fails the test.
        try {
            geraBoletoTitulo(conn, *fin, 107, 1, Decimal::parse(u"2.50"), QStringLiteral("Obrigado"));
        } catch (const boleto::EZUDaBoleto& e) {
            mensagem = e.message();
        }
        EXPECT_EQ(!mensagem.isEmpty(), c.erro) << mensagem.toStdString();
        // Numbered before the bank was asked, and kept whatever it answered.
        EXPECT_EQ(campo("boleto"), QString::fromLatin1(c.status));
        EXPECT_EQ(campo("numero_no_banco"), QStringLiteral("17"));
        EXPECT_EQ(campo("despesa_bancaria"), QStringLiteral("2.50"));
        // A transaction left open after a failure would hold its locks and swallow the work that
        // follows on this connection.
        EXPECT_FALSE(conn.inTransaction());
        // The refusal has to pass on the HTTP code, the bank's code and its message, but not the
        // tracking text that came in the same body.
        if (QLatin1String(c.nome) == QLatin1String("400 com rejeicao")) {
            EXPECT_TRUE(mensagem.contains(QStringLiteral("HTTP_Result=400")));
            EXPECT_TRUE(mensagem.contains(QStringLiteral("Mensagem=CEP do pagador invalido")));
            EXPECT_TRUE(mensagem.contains(QStringLiteral("Codigo=4874915")));
            EXPECT_FALSE(mensagem.contains(QStringLiteral("dados-internos-do-banco")));
        }
    }
}

// Checks what is sent, field by field, against the rows of the fixture: first the token request,
// then the registration that uses the token.
TEST_F(BoletoWS, PedidoLevaCredenciaisChaveEOsDadosDoTitulo)
{
    boletos = [](const RecordedRequest&) { return json(201, kAceito); };
    geraBoletoTitulo(conn, *fin, 107, 1, Decimal(), QStringLiteral("Obrigado"));
    const QList<RecordedRequest> todos = server->requests();
    // An assertion that stops the test, because the lines below index both requests.
    ASSERT_EQ(todos.size(), 2);
    EXPECT_EQ(todos[0].method, QByteArray("POST"));
    // The secret is stored protected in bancos, so finding it here in plain form shows that it was
    // decrypted before use.
    EXPECT_EQ(todos[0].header("Authorization"), "Basic " + QByteArray("cli:s3gr3d0").toBase64());
    EXPECT_TRUE(todos[0].body.contains("grant_type=client_credentials"));
    const RecordedRequest& r = todos[1];
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer tok-1"));
    // The account's developer key in the address; the bank knows the title by its own boleto number.
    EXPECT_EQ(r.path, QByteArray("/cobrancas/v2/boletos?gw-dev-app-key=app-key"));
    const QJsonObject o = QJsonDocument::fromJson(r.body).object();
    EXPECT_EQ(o.value(QStringLiteral("numeroTituloCliente")).toString(), QStringLiteral("00012345670000000017"));
    EXPECT_EQ(o.value(QStringLiteral("numeroConvenio")).toInteger(), 1234567);
    // The title's 2027-01-15 leaves as day.month.year, with dots.
    EXPECT_EQ(o.value(QStringLiteral("dataVencimento")).toString(), QStringLiteral("15.01.2027"));
    EXPECT_EQ(o.value(QStringLiteral("valorOriginal")).toDouble(), 100.0);
    // The bank gets the title's id, 107, and not its text T107.
    EXPECT_EQ(o.value(QStringLiteral("numeroTituloBeneficiario")).toString(), QStringLiteral("107"));
    EXPECT_EQ(o.value(QStringLiteral("quantidadeDiasProtesto")).toInt(), 6);
    // The account's 3 % a month on 100,00 goes as its amount per day (type 1), not as exempt; no fine date.
    EXPECT_EQ(o.value(QStringLiteral("jurosMora")).toObject(),
              (QJsonObject{{QStringLiteral("tipo"), 1}, {QStringLiteral("valor"), 0.1}})) << r.body.constData();
    EXPECT_FALSE(o.contains(QStringLiteral("multa")));
    const QJsonObject p = o.value(QStringLiteral("pagador")).toObject();
    // Customer 2 has cgc filled and cpf empty, so it goes as type 2, and its number is reduced to
    // digits: 22.333.444/0001-55 becomes 22333444000155.
    EXPECT_EQ(p.value(QStringLiteral("tipoInscricao")).toInt(), 2);
    EXPECT_EQ(p.value(QStringLiteral("numeroInscricao")).toString(), QStringLiteral("22333444000155"));
    // The postal code travels as a JSON number without its hyphen: 92000-000 becomes 92000000.
    EXPECT_EQ(p.value(QStringLiteral("cep")).toInteger(), 92000000);
    EXPECT_EQ(campo("obs_boleto"), QStringLiteral("Obrigado"));
}

// Covers the whole recovery inside one call: the registration is lost, the query answers 404, and
// the registration is repeated and accepted.
TEST_F(BoletoWS, DepoisDeUmaRespostaPerdidaONovoEnvioRepeteAMesmaChave)
{
    // The answer of the first registration is lost: the bank is asked for the title, has none,
    // and the same request goes again.
    int n = 0;
    // Queries return before the counter, so n counts registrations: the first is lost, the second
    // accepted.
    boletos = [&n](const RecordedRequest& r) {
        if (r.method == "GET")
            return json(404, R"({"erros":[{"codigoMensagem":"5","textoMensagem":"nao encontrado"}]})");
        return ++n == 1 ? ScriptedReply{0, {}, {}, 0, true} : json(201, kAceito);
    };
    // Not wrapped in a try, since the recovery has to end without any message for the user.
    geraBoletoTitulo(conn, *fin, 107, 1, Decimal(), {});
    EXPECT_EQ(campo("boleto"), QStringLiteral("ACEITO"));
    const QList<RecordedRequest> r = registros();
    ASSERT_EQ(r.size(), 2);
    // The repeat must be the same request, with the same number. A new number could leave two
    // boletos at the bank for one debt if the first had arrived after all.
    EXPECT_EQ(r[0].body, r[1].body);
    EXPECT_TRUE(r[0].body.contains("\"numeroTituloCliente\":\"00012345670000000017\""));
    // Accepted: made again it is printed, not sent.
    geraBoletoTitulo(conn, *fin, 107, 1, Decimal(), {});
    EXPECT_EQ(registros().size(), 2);
    EXPECT_EQ(campo("numero_no_banco"), QStringLiteral("17"));
}

// When the token is refused, the registration must not be attempted, and the user has to read the
// bank's own reason.
TEST_F(BoletoWS, TokenRecusadoNaoRegistraEDizOMotivoDoBanco)
{
    // Replaces the fixture's responder. A registration would still be accepted here, so one sent
    // by mistake would show up both in the title's status and in registros().
    server->setResponder([](const RecordedRequest& r) {
        if (r.path.startsWith("/oauth/token"))
            return json(401, R"({"error":"invalid_client","error_description":"Credenciais invalidas"})");
        return json(201, kAceito);
    });
    QString mensagem;
    try {
        geraBoletoTitulo(conn, *fin, 107, 1, Decimal(), {});
    } catch (const boleto::EZUDaBoleto& e) {
        mensagem = e.message();
    }
    // Compared in full: the text quotes error_description, not the short error code.
    EXPECT_EQ(mensagem, QStringLiteral("Erro: Falha na Autenticação: HTTP_Code=401 Erro=Credenciais invalidas"));
    // The title was numbered but nothing was sent for it, so it stays GERADO. EM PROCESSAMENTO
    // would wrongly suggest that the bank may hold it.
    EXPECT_EQ(campo("boleto"), QStringLiteral("GERADO"));
    EXPECT_TRUE(registros().isEmpty());
}

// Account 2 works through CNAB_400, so the boleto is numbered and left as GERADO without even a
// token request.
TEST_F(BoletoWS, ContaSemApiNaoChamaOBanco)
{
    geraBoletoTitulo(conn, *fin, 107, 2, Decimal(), {});
    EXPECT_EQ(campo("boleto"), QStringLiteral("GERADO"));
    // Numbers run per account: account 2 already has 11 and 12.
    EXPECT_EQ(campo("numero_no_banco"), QStringLiteral("13"));
    EXPECT_TRUE(server->requests().isEmpty());
    // A bank the program does not serve leaves the title as it was.
    sql(QStringLiteral("insert into bancos (codigo, banco) values (8, 'BANCO SEM BOLETO')"));
    // A snapshot of the whole table, so the refusal is shown to leave the other titles alone as
    // well.
    const QString antes = titulos();
    EXPECT_THROW(geraBoletoTitulo(conn, *fin, 107, 8, Decimal(), {}), boleto::EZUDaBoleto);
    EXPECT_EQ(titulos(), antes);
}

// The bank reports three written-off boletos: number 15 belongs to the open title 105, 16 to title
// 106, which is already paid, and 99 to no title. Just the first may be settled.
TEST_F(BoletoWS, BaixadosNoBancoSaoLiquidadosUmaVez)
{
    sql(QStringLiteral("update contas_receber set boleto_dcto='5678-015' where id_contas_receber=105"));
    boletos = [](const RecordedRequest&) {
        return json(200, R"({"indicadorContinuidade":"N","proximoIndice":0,"boletos":[
            {"numeroBoletoBB":"00012345670000000015","dataRegistro":"01.12.2026","dataVencimento":"20.02.2027",
             "dataCredito":"06.01.2027","valorOriginal":500.00,"valorPago":505.00},
            {"numeroBoletoBB":"00012345670000000016","valorOriginal":600.00,"valorPago":600.00},
            {"numeroBoletoBB":"00012345670000000099","valorOriginal":1.00,"valorPago":1.00}]})");
    };
    QStringList relatorio;
    // Classifies the bank's rows against the titles; settling them is the separate call further
    // down.
    QList<BoletoConsultado> r = consultaBoletosBaixados(conn, *fin, 1, QDate(2027, 1, 1), &relatorio);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].status, QStringLiteral("OK"));
    EXPECT_EQ(r[0].id_contas_receber, 105);
    // The value on file is 500 although the bank received 505. Both are kept, and it is the paid
    // amount that gets posted.
    EXPECT_EQ(r[0].valorNoSistema, Decimal::parse(u"500"));
    EXPECT_EQ(r[1].status, QStringLiteral("Pago"));
    EXPECT_EQ(r[2].status, QStringLiteral("Não localizado"));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("[Boletos Index            = 000]")));
    const QList<RecordedRequest> pedidos = registros().isEmpty() ? server->requests() : registros();
    // Taken from the last request, since a token request comes before the query.
    const QByteArray consulta = server->requests().last().path;
    EXPECT_TRUE(consulta.contains("indicadorSituacao=B")) << consulta.constData();
    EXPECT_TRUE(consulta.contains("dataInicioMovimento=01.01.2027")) << consulta.constData();
    // The account's environment stays its own (homologation addresses for "SANDBOX").
    EXPECT_EQ(fin->ZUDaBoleto1.Configuracoes().WebService.Ambiente, kiv::finance::boleto::TTipoAmbienteWS::tawsSandBox);

    // One title settled out of three rows. The checks below expect 505.00 as the amount paid and,
    // as payment date, the bank's credit date 06.01.2027, not the day of the run.
    EXPECT_EQ(liquidaBoletosConsultados(conn, r), 1);
    EXPECT_EQ(valor(QStringLiteral("select valor_pago || '|' || data_pagamento || '|' || boleto from contas_receber"
                                   " where id_contas_receber=105")),
              QStringLiteral("505.00|2027-01-06|PAGO"));
    // The settlement table must hold one entry for the full 505.00, matching what was written on
    // the title.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '|' || sum(valor) from contas_receber_liquidacao where id_contas_receber=105")),
              QStringLiteral("1|505.00"));
    // "Liquidar" again on the same grid posts nothing more.
    EXPECT_EQ(liquidaBoletosConsultados(conn, r), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_receber_liquidacao")), QStringLiteral("1"));
}

} // namespace

namespace {

// The bank's detail of a registered title, as its query answers.
const QByteArray kDetalhe = R"({"id":"00012345670000000017","codigoLinhaDigitavel":"00190000090123456700400000017017100000000010000",
 "textoCodigoBarrasTituloCobranca":"00191000000000100000000001234567000000001717","codigoEstadoTituloCobranca":1,
 "dataVencimentoTituloCobranca":"15.01.2027","valorOriginalTituloCobranca":100.00})";
// Also the start of the path for requests that change this title, so those who count requests must
// look at the method and the rest of the path too.
const QByteArray kConsulta = "/cobrancas/v2/boletos/00012345670000000017";

// Scripts the bank as two queues of replies, one for registrations and one for queries, and counts
// what was sent from a chosen point on.
class BoletoWSPassos : public BoletoWS {
protected:
    // Answers of the registration (POST) and of the bank's query of the title (GET), in turn.
    void SetUp() override
    {
        BoletoWS::SetUp();
        sql(QStringLiteral("update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107"));
        // A GET takes its reply from consultas, anything else from registros_, so one test can let
        // the registration fail and the query succeed.
        boletos = [this](const RecordedRequest& r) {
            std::lock_guard l(m);
            QList<ScriptedReply>& fila = r.method == "GET" ? consultas : registros_;
            // The last reply is not removed, so it repeats. With {lost, 201}, the first request is
            // lost and those after it get 201. An empty queue answers 500.
            return fila.size() > 1 ? fila.takeFirst() : fila.value(0, json(500, "{}"));
        };
    }
    // Takes the data module and the connection as arguments so that a second station can press
    // "Gerar" too. Returns what the user would read, empty on success.
    QString gerar(receber::TDMFinanceiro& f, kiv::platform::db::Connection& c)
    {
        try {
            geraBoletoTitulo(c, f, 107, 1, Decimal(), {});
        } catch (const boleto::EZUDaBoleto& e) {
            return e.message();
        }
        return {};
    }
    QString gerar() { return gerar(*fin, conn); }
    // The requests since `desde`, of registration and of the bank's query.
    QList<RecordedRequest> postsDesde() const
    {
        QList<RecordedRequest> r;
        const QList<RecordedRequest> todos = server->requests();
        // The server keeps its requests for the whole test, so counting starts at desde and leaves
        // out earlier cases.
        for (qsizetype i = desde; i < todos.size(); ++i)
            if (todos[i].method == "POST" && todos[i].path.startsWith("/cobrancas/v2/boletos?"))
                r << todos[i];
        return r;
    }
    int posts() const { return int(postsDesde().size()); }
    int gets() const
    {
        int n = 0;
        const QList<RecordedRequest> todos = server->requests();
        // The comparison adds 1 for each query of title 17 and 0 for other requests.
        for (qsizetype i = desde; i < todos.size(); ++i)
            n += todos[i].method == "GET" && todos[i].path.startsWith(kConsulta);
        return n;
    }
    QString envio(const char* c)
    {
        // Takes the newest sending of the title, because it can have several: one for the
        // registration and others for later steps. Null reads as empty, which is how an unfinished
        // fim is recognised.
        return valor(QStringLiteral("select %1 from boletos_envios where id_contas_receber=107 order by id_boleto_envio desc limit 1")
                         .arg(QString::fromLatin1(c)));
    }

    std::mutex m;
    QList<ScriptedReply> registros_, consultas;
    // Index of the first request to count; a test moves it forward when it starts a new case.
    qsizetype desde = 0;
};

// The request reaches the server and is recorded there, but no answer comes back. It therefore
// counts as sent.
ScriptedReply perdida() { return ScriptedReply{0, {}, {}, 0, true}; }

// Crosses damaged registration answers with what the query then says. ACEITO needs a readable
// answer from one of the two; otherwise the title waits as EM PROCESSAMENTO. No case sends a
// second registration, since none of these queries says that the title is missing.
TEST_F(BoletoWSPassos, RegistroComRespostaPerdidaCortadaOuSemDados)
{
    // A valid acceptance followed by 17 MiB of blanks. JSON allows trailing blanks, so it is the
    // size alone that keeps this answer from being accepted.
    QByteArray enorme(17 * 1024 * 1024, ' ');
    enorme.prepend(kAceito);
    ScriptedReply cortada = json(201, kAceito);
    // The same valid body, broken off in transit: a 201 status is not enough while the body is
    // incomplete.
    cortada.cutBody = true;
    const struct {
        const char* nome;
        ScriptedReply registro, consulta;
        const char* status;
        int posts;
        const char* mensagem;  // part of what the user is told; empty: nothing
    } casos[] = {
        {"resposta perdida, o banco registrou", perdida(), json(200, kDetalhe), "ACEITO", 1, ""},
        {"resposta perdida, consulta 500", perdida(), json(500, R"({"erro":"indisponivel"})"), "EM PROCESSAMENTO", 1,
         "EM PROCESSAMENTO"},
        {"resposta perdida, consulta sem resposta", perdida(), perdida(), "EM PROCESSAMENTO", 1, "EM PROCESSAMENTO"},
        {"resposta perdida, consulta ilegível", perdida(), json(200, "<html>manutencao</html>"), "EM PROCESSAMENTO", 1,
         "EM PROCESSAMENTO"},
        {"201 vazio", json(201, ""), json(500, "{}"), "EM PROCESSAMENTO", 1, "Não veio retorno do banco"},
        {"201 que não é JSON", json(201, "<html>ok</html>"), json(500, "{}"), "EM PROCESSAMENTO", 1, "não pôde ser lida"},
        {"201 cortado", cortada, json(500, "{}"), "EM PROCESSAMENTO", 1, "EM PROCESSAMENTO"},
        {"201 enorme", json(201, enorme), json(500, "{}"), "EM PROCESSAMENTO", 1, "EM PROCESSAMENTO"},
        {"201 vazio, a consulta mostra o registro", json(201, ""), json(200, kDetalhe), "ACEITO", 1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107;"
                           "delete from boletos_contadores; delete from boletos_envios"));
        // Set before the call under test, so that posts() counts this case alone.
        desde = server->requests().size();
        registros_ = {c.registro};
        consultas = {c.consulta};
        const QString mensagem = gerar();
        EXPECT_EQ(campo("boleto"), QString::fromLatin1(c.status)) << mensagem.toStdString();
        EXPECT_EQ(posts(), c.posts);
        // Needed beside the next check, because contains() with an empty text is true for any
        // message; this line is what catches an unexpected one.
        EXPECT_EQ(mensagem.isEmpty(), QByteArray(c.mensagem).isEmpty()) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QString::fromUtf8(c.mensagem))) << mensagem.toStdString();
        // The sending and the title are separate rows and must agree on the outcome.
        EXPECT_EQ(envio("situacao"), QString::fromLatin1(c.status));
        EXPECT_EQ(envio("nosso_numero"), QStringLiteral("17"));
        if (QLatin1String(c.status) == QLatin1String("ACEITO")) {
            // The bank's data as its query gave them, recorded once.
            EXPECT_EQ(envio("consultado"), QStringLiteral("SIM"));
            // These digits come without dots or blanks, as in kDetalhe. The registration's answer
            // writes the line differently, so this shows which of the two was stored.
            EXPECT_EQ(envio("linha_digitavel"), QStringLiteral("00190000090123456700400000017017100000000010000"));
            EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_envios where fim is not null")), QStringLiteral("1"));
        } else {
            // An unanswered sending has no end recorded, and so the next "Gerar" can find it still
            // open.
            EXPECT_TRUE(envio("fim").isEmpty());
        }
        EXPECT_FALSE(conn.inTransaction());
    }
}

// Follows one title over several presses of "Gerar". While the outcome is unknown the bank is
// asked first, and a registration is repeated after a 404 and not after a failed query.
TEST_F(BoletoWSPassos, DepoisDeEmProcessamentoOBancoEConsultadoAntesDeQualquerEnvio)
{
    registros_ = {perdida()};
    consultas = {json(500, "{}")};
    EXPECT_TRUE(gerar().contains(QStringLiteral("EM PROCESSAMENTO")));
    ASSERT_EQ(campo("boleto"), QStringLiteral("EM PROCESSAMENTO"));
    const QString numero = campo("numero_no_banco");

    // "Gerar" again, the bank still cannot be asked: nothing goes out, the numbers stay.
    consultas = {json(503, "{}")};
    // A 503 says nothing about whether the title exists, so it must not be treated like a 404.
    EXPECT_TRUE(gerar().contains(QStringLiteral("EM PROCESSAMENTO")));
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(campo("numero_no_banco"), numero);

    // The bank answers now and holds the title: adopted, never sent a second time.
    consultas = {json(200, kDetalhe)};
    EXPECT_EQ(gerar(), QString());
    EXPECT_EQ(campo("boleto"), QStringLiteral("ACEITO"));
    EXPECT_EQ(posts(), 1);
    // Three presses, three queries, and still the one registration of the first press.
    EXPECT_EQ(gets(), 3);
    // The waiting row itself was completed; no second row was added for the later presses.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(situacao || '/' || coalesce(consultado, ''), ',' order by id_boleto_envio)"
                                   " from boletos_envios")),
              QStringLiteral("ACEITO/SIM"));
    // Accepted: made again, it is printed and nothing goes to the bank.
    EXPECT_EQ(gerar(), QString());
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(gets(), 3);

    // Another title the bank does not have after all: its query says 404 and the same request goes once.
    sql(QStringLiteral("update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107;"
                       "delete from boletos_contadores; delete from boletos_envios"));
    // Starts the count again for the second scenario, which expects two registrations of its own.
    desde = server->requests().size();
    registros_ = {perdida()};
    consultas = {json(500, "{}")};
    (void)gerar();
    registros_ = {json(201, kAceito)};
    // The 404 is the bank's clear statement that it has no such title, and it is what allows the
    // repeat.
    consultas = {json(404, R"({"erros":[{"codigoMensagem":"5","textoMensagem":"nao encontrado"}]})")};
    EXPECT_EQ(gerar(), QString());
    EXPECT_EQ(campo("boleto"), QStringLiteral("ACEITO"));
    // One lost registration and one repeat. The check stops the test on failure, as the next line
    // indexes both.
    ASSERT_EQ(posts(), 2);
    EXPECT_EQ(postsDesde()[0].body, postsDesde()[1].body);
}

// The write-off and the change of due date go the registration's way: a lost answer is asked about
// at the bank, a query that fails leaves the step open and nothing goes out again until the bank
// shows what it did; the outcome is recorded once.
TEST_F(BoletoWSPassos, BaixaEVencimentoComRespostaPerdida)
{
    // Both steps need a title that is accepted at the bank, so it is registered first.
    registros_ = {json(201, kAceito)};
    consultas = {json(500, "{}")};
    ASSERT_EQ(gerar(), QString());
    ASSERT_EQ(campo("boleto"), QStringLiteral("ACEITO"));
    // Differs from the open title in its state alone: 1 becomes 7, which the write-off looks for
    // as proof that it was done.
    QByteArray baixado = kDetalhe;
    baixado.replace("\"codigoEstadoTituloCobranca\":1", "\"codigoEstadoTituloCobranca\":7");
    QByteArray novoVencimento = kDetalhe;
    // Here the state stays 1 and the due date changes to the one requested below; that date is the
    // proof for the second step.
    novoVencimento.replace("15.01.2027", "20.02.2027");
    const struct {
        const char* nome;
        receber::PassoBanco passo;
        // For the change of due date this is empty, which any path contains, so every request to
        // the title other than a GET is counted.
        const char* caminho; // of the step's request
        QByteArray detalhe;  // the bank's query once the step is done there
        const char* boleto;  // the title's boleto status at the end
    } casos[] = {
        {"baixa", receber::PassoBanco::Baixa, "/baixar", baixado, "BAIXADO"},
        {"vencimento", receber::PassoBanco::Vencimento, "", novoVencimento, "ACEITO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The first case leaves the title as BAIXADO, so it goes back to ACEITO for the second.
        // The registration's sending is kept, and just those of the steps are removed.
        sql(QStringLiteral("update contas_receber set boleto='ACEITO' where id_contas_receber=107; delete from boletos_envios"
                           " where operacao <> 'INCLUI_BOLETO'"));
        desde = server->requests().size();
        // Counts requests that change the title at the bank, whatever their method, and leaves the
        // queries out.
        const auto enviados = [&] {
            int n = 0;
            const QList<RecordedRequest> todos = server->requests();
            for (qsizetype i = desde; i < todos.size(); ++i)
                n += todos[i].method != "GET" && todos[i].path.startsWith(kConsulta) && todos[i].path.contains(c.caminho);
            return n;
        };
        const auto passo = [&]() -> QString {
            try {
                // 20 February 2027 is the date that novoVencimento shows, so the query can confirm
                // the change.
                receber::executaPassoBanco(conn, *fin, 107, c.passo, QDate(2027, 2, 20));
            } catch (const boleto::EZUDaBoleto& e) {
                return e.message();
            }
            return {};
        };
        // The answer is lost and the bank cannot be asked.
        registros_ = {perdida()};
        consultas = {json(500, "{}")};
        // The request went out once and neither its answer nor the query came through, so the step
        // stays open.
        EXPECT_TRUE(passo().contains(QStringLiteral("EM PROCESSAMENTO")));
        EXPECT_EQ(enviados(), 1);
        EXPECT_EQ(envio("situacao"), QStringLiteral("EM PROCESSAMENTO"));
        // Again, the bank still silent: nothing goes out.
        consultas = {json(503, "{}")};
        EXPECT_TRUE(passo().contains(QStringLiteral("EM PROCESSAMENTO")));
        EXPECT_EQ(enviados(), 1);
        // The bank shows the step done: recorded once, never sent a second time.
        consultas = {json(200, c.detalhe)};
        // The third call sends nothing. It finds in the bank's detail that the step was done and
        // completes the open sending with it.
        EXPECT_EQ(passo(), QString());
        EXPECT_EQ(enviados(), 1);
        EXPECT_EQ(campo("boleto"), QString::fromLatin1(c.boleto));
        EXPECT_EQ(envio("consultado"), QStringLiteral("SIM"));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_envios where operacao <> 'INCLUI_BOLETO' and fim is not null")),
                  QStringLiteral("1"));
        // The new due date is written on the title as well, once the bank has confirmed it.
        if (c.passo == receber::PassoBanco::Vencimento) {
            EXPECT_EQ(campo("data_vencimento"), QStringLiteral("2027-02-20"));
        }
    }
}

// Reproduces two stations pressing "Gerar" at the same moment, without relying on timing: the
// second press happens inside the bank's answer to the first.
TEST_F(BoletoWSPassos, DuasEstacoesNoMesmoTituloSoUmaEnvia)
{
    // A second station needs its own database session. On the shared connection it would be part
    // of the first one's work, and nothing would hold it back.
    kiv::platform::db::Connection outra;
    kiv::shell::testing::conectaTeste(outra, db);
    receber::TDMFinanceiro outroFin(outra, segredos.get());
    outroFin.estacao = QStringLiteral("CAIXA-2");
    outroFin.ZUDaBoleto1.Configuracoes().WebService.ArquivoCA = pki().caFile;
    fin->estacao = QStringLiteral("CAIXA-1");
    QString daOutra;
    bool tentou = false;
    // Runs while the first call is still waiting for its reply. tentou is set before the nested
    // call, so a registration from the second station would be answered at once instead of nesting
    // again.
    boletos = [&](const RecordedRequest& r) {
        if (r.method == "POST" && !tentou) {
            // While this station's registration is at the bank, the other presses "Gerar".
            tentou = true;
            daOutra = gerar(outroFin, outra);
        }
        return json(201, kAceito);
    };
    EXPECT_EQ(gerar(), QString());
    EXPECT_TRUE(tentou);
    // The second station is told who holds the title instead of sending it again.
    EXPECT_TRUE(daOutra.contains(QStringLiteral("pela estação CAIXA-1"))) << daOutra.toStdString();
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(campo("boleto"), QStringLiteral("ACEITO"));
    // One sending exists, and it belongs to the first station, so the refused attempt left no row
    // behind.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || '|' || max(estacao) from boletos_envios")), QStringLiteral("1|CAIXA-1"));
}

} // namespace

namespace {

using kiv::finance::boleto::testing::FakeBankApi;

// Title 107 at the Banco do Brasil account, that bank's API on 127.0.0.1 answering each route from
// a queue the step sets (the last answer repeats), and the user's two roads: "Gerar" and "Alterar Status".
class BoletoNoBanco : public BaseCobranca {
protected:
    void SetUp() override
    {
        BaseCobranca::SetUp();
        sql(QStringLiteral("insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria,"
                           " data_emissao, data_vencimento, status) values"
                           " (107, 2, 'T107', 100.00, 0, '2026-12-01', '2027-01-15', 'NORMAL')"));
        fin->ZUDaBoleto1.Configuracoes().WebService.ArquivoCA = FakeBankApi::caFile();
        banco.rotaToken("/oauth/token");
        banco.aceitarCliente(QStringLiteral("cli"), QStringLiteral("s3gr3d0"));
        // Makes a handler tied to one of the member queues by reference, so replies that a step
        // assigns later are seen without registering the route again.
        const auto fila = [this](QList<ScriptedReply>& f) {
            return [this, &f](const RecordedRequest&) {
                std::lock_guard l(m);
                // As long as more than one reply is queued, each request uses one up; the last
                // stays. An empty queue answers 500, so a request the step did not foresee becomes
                // a visible failure.
                return f.size() > 1 ? f.takeFirst() : f.value(0, FakeBankApi::json(500, "{}"));
            };
        };
        banco.responder("POST", kBoletos, fila(registro));
        // The routes of both numbers share the same queues. Number 18 is there for the title that
        // is registered again after its first boleto was written off.
        for (const char* n : {"17", "18"}) {
            banco.responder("GET", titulo(n), fila(consulta));
            banco.responder("POST", titulo(n) + "/baixar", fila(baixa));
        }
    }

    // 18 fixed digits and the two of n make the 20-digit number: "17" gives 00012345670000000017.
    static QByteArray titulo(const char* n) { return kBoletos + "/000123456700000000" + n; }
    QString campo(const char* c)
    {
        // A null is shown as "-", so an emptied title can be told from one that holds an empty
        // text. Meant for text columns, as "-" does not fit others.
        return valor(QStringLiteral("select coalesce(%1, '-') from contas_receber where id_contas_receber=107").arg(QString::fromLatin1(c)));
    }
    int baixas() const { return int(banco.pedidos("POST", titulo("17") + "/baixar").size() + banco.pedidos("POST", titulo("18") + "/baixar").size()); }
    // What the user is told; empty when the step went through.
    QString faz(const QString& acao)
    {
        try {
            // "Gerar" uses account 1 and "Gerar 2" account 2. Any other text is handed on as the
            // status the user picked.
            if (acao.startsWith(QLatin1String("Gerar")))
                geraBoletoTitulo(conn, *fin, 107, acao.endsWith(QLatin1Char('2')) ? 2 : 1, Decimal(), {});
            else
                alteraStatusBoletos(conn, {107}, acao, {}, fin.get());
        } catch (const boleto::EZUDaBoleto& e) {
            return e.message();
        }
        return {};
    }

    static inline const QByteArray kBoletos = "/cobrancas/v2/boletos";
    FakeBankApi banco;
    std::mutex m;
    QList<ScriptedReply> registro, consulta, baixa;
};

ScriptedReply aceito(const char* n)
{
    return FakeBankApi::json(201, QByteArray(R"({"numero":"000123456700000000)") + n
                                      + R"(","codigoBarraNumerico":"00191000000000100000000001234567000000001717",
 "linhaDigitavel":"00190.00009 01234.567004 00000.017017 1 00000000000000"})");
}
// The bank's detail of title 17: codigoEstadoTituloCobranca 1 open ("NORMAL"), 7 written off ("BAIXADO").
ScriptedReply consultado(int estado)
{
    return FakeBankApi::json(200, QByteArray(R"({"id":"00012345670000000017","codigoLinhaDigitavel":"00190000090123456700400000017017100000000010000",
 "textoCodigoBarrasTituloCobranca":"00191000000000100000000001234567000000001717","codigoEstadoTituloCobranca":)")
                                      + QByteArray::number(estado) + R"(,"dataVencimentoTituloCobranca":"15.01.2027","valorOriginalTituloCobranca":100.00})");
}
const ScriptedReply kPerdida{0, {}, {}, 0, true};
const ScriptedReply kFalha = FakeBankApi::json(500, R"({"erro":"indisponivel"})");
// The answer after which a lost registration may be sent again.
const ScriptedReply kAusente = FakeBankApi::json(404, R"({"erros":[{"codigoMensagem":"5","textoMensagem":"nao encontrado"}]})");
const ScriptedReply kBaixado = FakeBankApi::json(200, R"({"numeroContratoCobranca":"19","dataBaixa":"10.01.2027"})");
const ScriptedReply kBaixaRecusada = FakeBankApi::json(400, R"({"erros":[{"codigo":"4","mensagem":"Titulo ja liquidado"}]})");
// A 400 like the one below, but with the opposite meaning: the bank already has this number. It
// must lead to another query and not to REJEITADO, or the user would be free to register the same
// debt under a new number.
const ScriptedReply kDuplicado = FakeBankApi::json(
    400, R"({"erros":[{"campo":"numeroTituloCliente","codigo":"4874920","versao":"1","mensagem":"Nosso Numero ja incluido anteriormente.",
 "ocorrencia":"CBR-02","valor":"00012345670000000017"}]})");
// A refusal of the data itself. With the title missing at the bank, it ends as REJEITADO.
const ScriptedReply kCepRecusado = FakeBankApi::json(
    400, R"({"erros":[{"campo":"pagador.cep","codigo":"4874915","versao":"1","mensagem":"CEP do pagador invalido","ocorrencia":"CBR-01","valor":"92000000"}]})");

// Each case starts from a title without a boleto and runs the user's steps in turn; after each, the
// title's boleto and number, what the user read, and the registrations and write-offs the bank got so far.
TEST_F(BoletoNoBanco, SituacaoAMaoEReenviosSeguemOQueOBancoTem)
{
    // One action of the user with the bank's replies for it and the state expected afterwards. A
    // list left out is empty, so the bank would answer 500 on that route.
    struct Passo {
        const char* sql = "";     // what an earlier version left, before the step
        const char* acao;         // "Gerar" (at account 1, "Gerar 2" at account 2) or the status chosen
        QList<ScriptedReply> registro = {}, consulta = {}, baixa = {};
        const char* boleto = "";
        const char* numero = "";
        const char* mensagem = "";  // part of it; empty: nothing said
        // Running totals since the case began, not per step: a step that sends nothing repeats the
        // numbers of the one before.
        int registros = 0, baixas = 0;
    };
    // The rule behind the cases: once the bank may hold the boleto, a status picked by hand cannot
    // simply overwrite it. REJEITADO chosen for an accepted 17 first writes it off, leaving
    // BAIXADO with 17, and the next "Gerar" registers 18. If the bank refuses the write-off, the
    // title stays ACEITO with 17.
    const struct {
        const char* nome;
        QList<Passo> passos;
    } casos[] = {
        {"EM PROCESSAMENTO: nenhuma situação à mão; Gerar consulta o banco e adota o 17",
         {{.acao = "Gerar", .registro = {kPerdida}, .consulta = {kFalha}, .boleto = "EM PROCESSAMENTO", .numero = "17",
           .mensagem = "EM PROCESSAMENTO", .registros = 1},
          {.acao = "VAZIO", .boleto = "EM PROCESSAMENTO", .numero = "17", .mensagem = "Gere o boleto de novo", .registros = 1},
          {.acao = "REJEITADO", .boleto = "EM PROCESSAMENTO", .numero = "17", .mensagem = "Gere o boleto de novo", .registros = 1},
          {.acao = "Gerar 2", .boleto = "EM PROCESSAMENTO", .numero = "17", .mensagem = "outra conta", .registros = 1},
          {.acao = "Gerar", .consulta = {consultado(1)}, .boleto = "ACEITO", .numero = "17", .registros = 1}}},
        {"ACEITO para REJEITADO: baixado no banco, fica BAIXADO; Gerar registra o 18",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "REJEITADO", .baixa = {kBaixado}, .boleto = "BAIXADO", .numero = "17", .registros = 1, .baixas = 1},
          {.acao = "Gerar", .registro = {aceito("18")}, .boleto = "ACEITO", .numero = "18", .registros = 2, .baixas = 1}}},
        {"ACEITO para GERADO: baixado no banco, o 17 não vai de novo",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "GERADO", .baixa = {kBaixado}, .boleto = "BAIXADO", .numero = "17", .registros = 1, .baixas = 1}}},
        {"ACEITO para VAZIO: baixado no banco e esvaziado",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "VAZIO", .baixa = {kBaixado}, .boleto = "-", .numero = "-", .registros = 1, .baixas = 1}}},
        {"ACEITO para REJEITADO, baixa recusada: fica ACEITO e Gerar não numera de novo",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "REJEITADO", .baixa = {kBaixaRecusada}, .boleto = "ACEITO", .numero = "17", .mensagem = "Titulo ja liquidado",
           .registros = 1, .baixas = 1},
          {.acao = "Gerar", .boleto = "ACEITO", .numero = "17", .registros = 1, .baixas = 1}}},
        {"baixa perdida e repetida: o banco é consultado antes e a mostra baixada, nada vai de novo",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "VAZIO", .consulta = {kFalha}, .baixa = {kPerdida}, .boleto = "EM PROCESSAMENTO", .numero = "17",
           .mensagem = "EM PROCESSAMENTO", .registros = 1, .baixas = 1},
          {.acao = "GERADO", .boleto = "EM PROCESSAMENTO", .numero = "17", .mensagem = "Escolha VAZIO de novo", .registros = 1,
           .baixas = 1},
          {.acao = "VAZIO", .consulta = {kFalha}, .boleto = "EM PROCESSAMENTO", .numero = "17", .mensagem = "EM PROCESSAMENTO",
           .registros = 1, .baixas = 1},
          {.acao = "VAZIO", .consulta = {consultado(7)}, .boleto = "-", .numero = "-", .registros = 1, .baixas = 1}}},
        {"baixa perdida e repetida: ainda aberto no banco, a baixa vai de novo",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.acao = "VAZIO", .consulta = {kFalha}, .baixa = {kPerdida}, .boleto = "EM PROCESSAMENTO", .numero = "17",
           .mensagem = "EM PROCESSAMENTO", .registros = 1, .baixas = 1},
          {.acao = "VAZIO", .consulta = {consultado(1)}, .baixa = {kBaixado}, .boleto = "-", .numero = "-", .registros = 1, .baixas = 2}}},
        {"reenvio recusado como já registrado depois de um 404: a consulta o mostra, adotado, sem segundo nosso número",
         {{.acao = "Gerar", .registro = {kPerdida, kDuplicado}, .consulta = {kAusente, consultado(1)}, .boleto = "ACEITO",
           .numero = "17", .registros = 2},
          {.acao = "Gerar", .boleto = "ACEITO", .numero = "17", .registros = 2}}},
        {"reenvio recusado como já registrado, a consulta ainda sem ele: EM PROCESSAMENTO até o banco o mostrar",
         {{.acao = "Gerar", .registro = {kPerdida, kDuplicado}, .consulta = {kAusente}, .boleto = "EM PROCESSAMENTO",
           .numero = "17", .mensagem = "já está registrado", .registros = 2},
          {.acao = "Gerar", .consulta = {consultado(1)}, .boleto = "ACEITO", .numero = "17", .registros = 2}}},
        {"reenvio recusado por outro motivo, o banco não tem o título: REJEITADO",
         {{.acao = "Gerar", .registro = {kPerdida, kCepRecusado}, .consulta = {kAusente}, .boleto = "REJEITADO", .numero = "17",
           .mensagem = "CEP do pagador invalido", .registros = 2}}},
        {"título esvaziado sem a baixa (versão anterior): Gerar retoma o 17 que o banco tem, só na mesma conta",
         {{.acao = "Gerar", .registro = {aceito("17")}, .boleto = "ACEITO", .numero = "17", .registros = 1},
          {.sql = "update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107",
           .acao = "Gerar 2", .boleto = "-", .numero = "-", .mensagem = "outra conta", .registros = 1},
          {.acao = "Gerar", .boleto = "ACEITO", .numero = "17", .registros = 1}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("update contas_receber set boleto=null, numero_no_banco=null, id_banco=null where id_contas_receber=107;"
                           "delete from boletos_contadores; delete from boletos_envios"));
        // The bank keeps its requests across cases, so the totals are compared with what was there
        // before this one.
        const auto registrosAntes = banco.pedidos("POST", kBoletos).size();
        const int baixasAntes = baixas();
        for (const Passo& p : c.passos) {
            SCOPED_TRACE(p.acao);
            // Changes the title behind the program's back. In the last case its boleto fields are
            // emptied while its sending stays, and "Gerar" must still find number 17 again.
            if (*p.sql)
                sql(QString::fromLatin1(p.sql));
            {
                // The handlers read these queues under the same lock, and replacing all three
                // together drops replies the previous step did not use.
                std::lock_guard l(m);
                registro = p.registro;
                // Example of one press using both queues: the registration is lost, the query says
                // 404, the repeat is refused as a duplicate, and the second query shows the title
                // open. The result is ACEITO with 17 after two registrations.
                consulta = p.consulta;
                baixa = p.baixa;
            }
            const QString mensagem = faz(QString::fromLatin1(p.acao));
            // Compared as one text, such as ACEITO|17, or -|- for a title that was emptied, so a
            // failure shows both values.
            EXPECT_EQ(QString(campo("boleto") + u'|' + campo("numero_no_banco")).toStdString(), std::string(p.boleto) + '|' + p.numero);
            // A step without an expected message must say nothing; the next check alone would
            // accept any text in that case.
            EXPECT_EQ(mensagem.isEmpty(), !*p.mensagem) << mensagem.toStdString();
            EXPECT_TRUE(mensagem.contains(QString::fromUtf8(p.mensagem))) << mensagem.toStdString();
            EXPECT_EQ(banco.pedidos("POST", kBoletos).size() - registrosAntes, p.registros);
            // Seen after each step, this catches both a write-off sent twice and one that was
            // skipped.
            EXPECT_EQ(baixas() - baixasAntes, p.baixas);
            EXPECT_FALSE(conn.inTransaction());
        }
    }
}

} // namespace
