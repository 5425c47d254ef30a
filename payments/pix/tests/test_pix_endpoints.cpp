// The API's end points against a local provider: paths, query texts, bodies, success codes and checks.
#include "payments/pix/TZUDaPixEndPoint.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "payments/pix/tests/ErroPix.h"
#include "payments/pix/tests/ProvedorTeste.h"

#include <gtest/gtest.h>

using namespace kiv::payments::pix;
using namespace kiv::payments::pix::testes;
using kiv::platform::Decimal;

namespace {

const QByteArray kJson = "application/json";

// The default body is an empty JSON object, enough for calls where the test looks just at the
// success code and the request sent.
ScriptedReply resposta(int codigo, const QByteArray& corpo = "{}") { return {codigo, corpo, {{"Content-Type", kJson}}}; }

// Prepares the shared scenario with a fixed time, noon on 1 May 2024. No token request comes
// before the calls in these tests, so request 0 is already the first API call and no token answer
// has to be queued.
struct Local : Cenario {
    Local()
    {
        manual();
        agora = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    }
    // Method and path of the n-th request, with its query.
    QString pedido(int n) const
    {
        const auto r = server.requests().at(n);
        return QString::fromLatin1(r.method + ' ' + r.path);
    }
    // Converted to int so that it compares with plain literals without a sign or width mismatch.
    int pedidos() const { return static_cast<int>(server.requests().size()); }
};

} // namespace

TEST(PixEndPoints, ImmediateChargePathsAndRecordsCleared)
{
    Local p;
    auto& cob = p.psp.epCob();
    const QByteArray gerada = R"({"txid":"t","location":"pix.example.com/qr/1","pixCopiaECola":"000201","status":"ATIVA"})";
    // Both answers are queued at once. The refused call between the two creations sends nothing,
    // so it does not use up the second answer.
    p.server.enqueue(resposta(201, gerada));
    p.server.enqueue(resposta(201, gerada));

    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    cob.CobSolicitada.object("valor").setAmount("original", Decimal(10));
    // The body is saved before the call because a successful creation empties the request record;
    // read afterwards, there would be nothing to compare.
    const QByteArray corpo = cob.CobSolicitada.AsJSON().toUtf8();
    ASSERT_TRUE(cob.CriarCobrancaImediata());
    EXPECT_EQ(p.pedido(0), QStringLiteral("POST /api/v2/cob"));
    EXPECT_EQ(p.server.requests().at(0).body, corpo);
    EXPECT_TRUE(cob.CobSolicitada.IsEmpty());  // a second charge fills the request anew
    // The text "ATIVA" in the answer is read back as the matching value of the enumeration.
    EXPECT_EQ(cob.CobGerada.ordinal("status"), static_cast<int>(TZUDaPIXStatusCobranca::stcATIVA));
    // The record was just emptied, so this call is refused before sending. A caller who repeats a
    // charge has to fill it again, as the next lines do.
    EXPECT_EQ(erroDe([&] { (void)cob.CriarCobrancaImediata(QStringLiteral("abc")); }),
              QStringLiteral("Objeto CobSolicitada não preenchido"));

    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    ASSERT_TRUE(cob.CriarCobrancaImediata(QStringLiteral("abc")));
    // Passing a txid changes the verb as well as the path: PUT to cob/abc, where the creation
    // without one was a POST to cob.
    EXPECT_EQ(p.pedido(1), QStringLiteral("PUT /api/v2/cob/abc"));

    p.server.enqueue(resposta(200));
    p.server.enqueue(resposta(200));
    ASSERT_TRUE(cob.ConsultarCobrancaImediata(QStringLiteral("abc")));
    // The revision is added to the query just when one is passed; the call before it has no query
    // at all.
    ASSERT_TRUE(cob.ConsultarCobrancaImediata(QStringLiteral("abc"), 2));
    EXPECT_EQ(p.pedido(2), QStringLiteral("GET /api/v2/cob/abc"));
    EXPECT_EQ(p.pedido(3), QStringLiteral("GET /api/v2/cob/abc?revisao=2"));
    // A txid made of blanks counts as empty. Sent as it is, it would give an address that names no
    // charge.
    EXPECT_EQ(erroDe([&] { (void)cob.ConsultarCobrancaImediata(QStringLiteral("  ")); }),
              QStringLiteral("Parâmetros txid inválido ou não informado"));
    // Two creations and two queries make four requests, so neither of the refused calls reached
    // the server.
    EXPECT_EQ(p.pedidos(), 4);
}

TEST(PixEndPoints, ListingQueriesAndDocuments)
{
    Local p;
    p.server.enqueue(resposta(200, R"({"cobs":[{"txid":"a"}]})"));
    const QDateTime inicio(QDate(2024, 5, 1), QTime(0, 0));
    // The last millisecond of the day, which shows that milliseconds are kept: the query ends in
    // 59.999Z.
    const QDateTime fim(QDate(2024, 5, 2), QTime(23, 59, 59, 999));
    // Each optional filter has its own form in the query. The punctuated document is reduced to
    // its 11 digits and sent as cpf, false is written out instead of being left out, and the page
    // and its size are sent because both are given.
    ASSERT_TRUE(p.psp.epCob().ConsultarCobrancas(inicio, fim, QStringLiteral("123.456.789-09"), false,
                                                 TZUDaPIXStatusCobranca::stcATIVA, 2, 50));
    // The clock reading appears as it was set, followed by Z, and its colons are encoded as %3A.
    // The order of the parameters is part of the comparison.
    EXPECT_EQ(p.pedido(0), QStringLiteral("GET /api/v2/cob?inicio=2024-05-01T00%3A00%3A00.000Z&fim=2024-05-02T23%3A59%3A59.999Z"
                                          "&cpf=12345678909&locationPresente=false&status=ATIVA"
                                          "&paginacao.paginaAtual=2&paginacao.itensPorPagina=50"));
    EXPECT_EQ(p.psp.epCob().CobsConsultadas.array("cobs").Count(), 1);
    // the log shows the dates as they are sent
    EXPECT_EQ(p.host.linhas.filter(QStringLiteral("ConsultarCobrancas( 2024-05-01T00:00:00.000Z, 2024-05-02T23:59:59.999Z, ")).size(), 1)
        << p.host.linhas.join(u'\n').toStdString();

    // An invalid document is refused before anything is sent.
    ASSERT_FALSE(kiv::fiscal::ValidarCNPJouCPF(QStringLiteral("12345678900")).isEmpty());
    // The last digits were changed from 09 to 00, which breaks the check digits. The expected
    // message is built from the bare digits, so the punctuation is removed before the document is
    // validated.
    EXPECT_EQ(erroDe([&] { (void)p.psp.epPix().ConsultarPixRecebidos(inicio, fim, {}, QStringLiteral("123.456.789-00")); }),
              kiv::fiscal::ValidarCNPJouCPF(QStringLiteral("12345678900")));
    EXPECT_EQ(p.pedidos(), 1);

    p.server.enqueue(resposta(200));
    // The 14 digits select cnpj instead of cpf. A txid also adds txIdPresente=true, and with no
    // page given the query carries just the default size of 100.
    ASSERT_TRUE(p.psp.epPix().ConsultarPixRecebidos(inicio, fim, QStringLiteral("tx1"),
                                                    QStringLiteral("11.222.333/0001-81")));
    EXPECT_EQ(p.pedido(1), QStringLiteral("GET /api/v2/pix?inicio=2024-05-01T00%3A00%3A00.000Z&fim=2024-05-02T23%3A59%3A59.999Z"
                                          "&txid=tx1&txIdPresente=true&cnpj=11222333000181"
                                          "&paginacao.itensPorPagina=100"));
}

TEST(PixEndPoints, SuccessCodesAndProblems)
{
    Local p;
    auto& solic = p.psp.epSolicRec();
    solic.SolicitacaoRevisada.setOrdinal("status", static_cast<int>(TZUDaPIXStatusSolicitacaoRecorrencia::ssrCANCELADA));
    p.server.enqueue(resposta(200, R"({"idSolicRec":"s1"})"));
    EXPECT_FALSE(solic.RevisarSolicitacao(QStringLiteral("s1")));  // a revised request answers 201
    solic.SolicitacaoRevisada.setOrdinal("status", static_cast<int>(TZUDaPIXStatusSolicitacaoRecorrencia::ssrCANCELADA));
    // The same call with 201 is accepted. The success code belongs to the operation, so a general
    // test for codes from 200 to 299 would wrongly accept the first answer.
    p.server.enqueue(resposta(201, R"({"idSolicRec":"s1","status":"CANCELADA"})"));
    EXPECT_TRUE(solic.RevisarSolicitacao(QStringLiteral("s1")));
    // Request 0 was the attempt refused for its code, so the accepted one is request 1.
    EXPECT_EQ(p.pedido(1), QStringLiteral("PATCH /api/v2/solicrec/s1"));
    EXPECT_EQ(solic.SolicitacaoGerada.text("idSolicRec"), QStringLiteral("s1"));

    auto& rec = p.psp.epRec();
    rec.RecorrenciaRevisada.setOrdinal("status", static_cast<int>(TZUDaPIXStatusRecorrencia::strCANCELADA));
    p.server.enqueue(resposta(200, R"({"idRec":"r1"})"));
    // Revising a recurrence succeeds with 200, the very code that the revision of a request
    // refused above.
    EXPECT_TRUE(rec.RevisarRecorrencia(QStringLiteral("r1")));

    // A refusal fills the problem record and returns false.
    p.server.enqueue(resposta(404, R"({"type":"https://pix.example.com/CobNaoEncontrado","title":"Cobrança não encontrada",)"
                                   R"("status":404,"detail":"Nenhuma cobrança para o txid"})"));
    // A refusal by the provider is an ordinary result: false, with the details in the problem
    // record. Exceptions are kept for wrong arguments, as in the webhook calls below.
    EXPECT_FALSE(p.psp.epCob().ConsultarCobrancaImediata(QStringLiteral("nada")));
    EXPECT_EQ(p.psp.epCob().Problema().text("title"), QStringLiteral("Cobrança não encontrada"));
    EXPECT_EQ(p.psp.epCob().Problema().integer("status"), 404);

    // Webhooks: an empty key raises before any request; removal answers 204 with nothing to read.
    const int antes = p.pedidos();
    EXPECT_EQ(erroDe([&] { (void)p.psp.epWebhook().CancelarWebhook(QString()); }),
              QStringLiteral("Parâmetros Chave inválido ou não informado"));
    EXPECT_EQ(p.pedidos(), antes);
    // The answer has neither body nor content type, so success must not depend on finding JSON to
    // read.
    p.server.enqueue({204, {}, {}});
    EXPECT_TRUE(p.psp.epWebhook().CancelarWebhook(QStringLiteral("12345678909")));
    // The number of requests before the call is also the index of the next one: with n already
    // made, numbered 0 to n-1, the removal is request n.
    EXPECT_EQ(p.pedido(antes), QStringLiteral("DELETE /api/v2/webhook/12345678909"));
    // Called without a key, this raises before sending. The retry below is therefore request antes
    // + 1, directly after the removal.
    EXPECT_EQ(erroDe([&] { (void)p.psp.epWebhookCobR().ConsultarWebhookCobR(); }), QStringLiteral("Chave Pix não informada"));

    p.server.enqueue(resposta(201, R"({"idRec":"r1","txid":"t"})"));
    // The date becomes part of the path in ISO form with zeros kept, so 10 March 2025 gives
    // "2025-03-10".
    EXPECT_TRUE(p.psp.epCobR().SolicitarRetentativa(QStringLiteral("t"), QDate(2025, 3, 10)));
    EXPECT_EQ(p.pedido(antes + 1), QStringLiteral("POST /api/v2/cobr/t/retentativa/2025-03-10"));
    // A default QDate is invalid and would leave the last part of the path empty, so it is refused
    // like a missing text.
    EXPECT_EQ(erroDe([&] { (void)p.psp.epCobR().SolicitarRetentativa(QStringLiteral("t"), QDate()); }),
              QStringLiteral("Parâmetros DataLiquidacao inválido ou não informado"));
}

TEST(PixEndPoints, CopyAndPasteAfterCreation)
{
    Local p;
    auto& cob = p.psp.epCob();
    // Name and city are filled in because a code made from a location needs both.
    p.host.recebedorNome = QStringLiteral("LOJA");
    p.host.recebedorCidade = QStringLiteral("PORTO ALEGRE");
    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    p.server.enqueue(resposta(201, R"({"txid":"t","location":"pix.example.com/qr/7"})"));
    ASSERT_TRUE(cob.CriarCobrancaImediata());
    // The answer had a location but no code, so the record is completed from the location and
    // callers find the field filled either way.
    EXPECT_EQ(cob.CobGerada.text("pixCopiaECola"), QStringLiteral("QR:pix.example.com/qr/7"));

    // With the check on, an answer without its location is taken for tampered, though the charge exists.
    p.host.validarCopiaECola = true;
    cob.CobSolicitada.setText("chave", QStringLiteral("12345678909"));
    // The opposite case: a code without its location. There is nothing to compare the code with,
    // so it cannot be accepted.
    p.server.enqueue(resposta(201, R"({"txid":"t","pixCopiaECola":"000201"})"));
    EXPECT_EQ(erroDe([&] { (void)cob.CriarCobrancaImediata(); }),
              QStringLiteral("Falha de seguranca: resposta sem \"location\". Verifique se a resposta foi adulterada"));
    // The second creation was sent before the check raised. A caller must not take this exception
    // as proof that no charge was made, or a repeat could create another.
    EXPECT_EQ(p.pedidos(), 2);
}
