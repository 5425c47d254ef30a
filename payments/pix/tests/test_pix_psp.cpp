// The provider client against a local provider over mutual TLS: token, charges, redirects, trust, the log.
#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXWebhook.h"
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/TZUDaPSP.h"
#include "payments/pix/tests/ChaveJwsTeste.h"
#include "payments/pix/tests/ProvedorTeste.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QTemporaryDir>
#include <chrono>

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::payments::pix;
using namespace kiv::payments::pix::testes;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TlsTestPki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Builds the provider's charge answer around kTxId, with the amount fixed at 10.50. The status is
// spliced into the JSON unescaped, so pass a plain word such as ATIVA.
QByteArray cob(const char* status)
{
    return QByteArray(R"({"calendario":{"criacao":"2024-05-01T12:00:00.000-03:00","expiracao":3600},"txid":")") +
           kTxId.toLatin1() + R"(","revisao":0,"location":"pix.example.com/qr/v2/9d36b84f","status":")" + status +
           R"(","valor":{"original":"10.50"},"chave":"fulano@example.com","pixCopiaECola":"000201"})";
}

} // namespace

TEST(PixPsp, TokenThenChargeOverMutualTls)
{
    Cenario c;
    // Replies are handed out in the order they are queued. The token must come first because the
    // client authenticates before it sends the PUT; swapped, the charge body would answer the
    // token request.
    c.server.enqueue(token("tok-abc", 3600));
    c.server.enqueue({201, cob("ATIVA"), {{"Content-Type", "application/json"}}});

    TZUDaPIXCobSolicitada pedido;
    pedido.setText("chave", QStringLiteral("fulano@example.com"));
    pedido.object("calendario").setInteger("expiracao", 3600);
    pedido.object("valor").setAmount("original", kiv::platform::Decimal::parse(u"10.50"));
    const QByteArray corpo = pedido.AsJSON().toUtf8();
    // pedir() sends the request through the provider client and leaves the HTTP status in c.codigo
    // and the body in c.resposta. The ASSERT stops here because the checks below read both.
    ASSERT_TRUE(c.pedir(QStringLiteral("PUT"), QStringLiteral("/cob"), {kTxId}, corpo));
    EXPECT_EQ(c.codigo, 201);
    TZUDaPIXCobGerada gerada;
    gerada.SetAsJSON(QString::fromUtf8(c.resposta));
    EXPECT_EQ(gerada.ordinal("status"), static_cast<int>(TZUDaPIXStatusCobranca::stcATIVA));
    EXPECT_TRUE(c.psp.Autenticado());
    // The expiry is counted from the scenario's own clock, c.agora, and not from the system time,
    // so it can be compared exactly: now plus the 3600 seconds in the token reply.
    EXPECT_EQ(c.psp.ValidadeToken(), c.agora.addSecs(3600));

    const auto reqs = c.server.requests();
    ASSERT_EQ(c.caminhos(), (QStringList{QStringLiteral("POST /oauth/token"),
                                         QStringLiteral("PUT /api/v2/cob/") + kTxId}));
    // Client id and secret travel as HTTP Basic credentials, the Base64 of "id:secret", while the
    // form body holds just the grant type and the scopes.
    EXPECT_EQ(reqs[0].header("Authorization"), "Basic " + QByteArray("cliente-id:segredo-do-cliente").toBase64());
    EXPECT_EQ(reqs[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // The spaces between scopes are sent as %20, not as "+", and the comparison is byte for byte,
    // so a change in scope order fails here too.
    EXPECT_EQ(reqs[0].body, QByteArray("grant_type=client_credentials&scope=cob.write%20cob.read%20pix.write%20pix.read"));
    EXPECT_EQ(reqs[1].header("Authorization"), QByteArray("Bearer tok-abc"));
    EXPECT_EQ(reqs[1].header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(reqs[1].body, corpo);
    // Mutual TLS covers both endpoints: the client certificate has to be presented on the token
    // request as well as on the charge.
    for (const auto& r : reqs)
        EXPECT_FALSE(r.clientCertificateDer.isEmpty());

    // The most detailed log holds neither the token nor the secret, in any form.
    const QString log = c.host.linhas.join(u'\n');
    EXPECT_TRUE(log.contains(u"AcessarEndPoint( PUT, /cob )"));
    // The Base64 pair is listed by itself because a logged Authorization header would give the
    // secret away without containing its plain text.
    for (const QString& segredo : {QStringLiteral("tok-abc"), kSegredo,
                                   QString::fromLatin1(QByteArray("cliente-id:segredo-do-cliente").toBase64()),
                                   QString::fromLatin1(kSenhaPfx)})
        EXPECT_FALSE(log.contains(segredo)) << segredo.toStdString();
}

TEST(PixPsp, TokenLifetimePollingAndRenewal)
{
    // The eight replies match eight requests one by one: token, two polls, token, poll, refused
    // poll, token, poll. One token request too many or too few would shift every later reply onto
    // the wrong request.
    Cenario c;
    c.server.enqueue(token("tok-1", 60));
    c.server.enqueue({200, cob("ATIVA"), {}});
    c.server.enqueue({200, cob("ATIVA"), {}});
    c.server.enqueue(token("tok-2", 60));
    c.server.enqueue({200, cob("CONCLUIDA"), {}});
    c.server.enqueue({401, R"({"title":"Não autorizado","status":401})", {}});
    c.server.enqueue(token("tok-3", 60));
    c.server.enqueue({200, cob("CONCLUIDA"), {}});

    const QString ep = QStringLiteral("/cob");
    ASSERT_TRUE(c.pedir(QStringLiteral("GET"), ep, {kTxId}));
    c.agora = c.agora.addSecs(60);  // exactly at the end of its validity the token still serves
    ASSERT_TRUE(c.pedir(QStringLiteral("GET"), ep, {kTxId}));
    // Now 61 seconds after a 60-second token was issued, so the next call must fetch tok-2 before
    // its GET.
    c.agora = c.agora.addSecs(1);
    ASSERT_TRUE(c.pedir(QStringLiteral("GET"), ep, {kTxId}));
    TZUDaPIXCobCompleta completa;
    completa.SetAsJSON(QString::fromUtf8(c.resposta));
    EXPECT_EQ(completa.ordinal("status"), static_cast<int>(TZUDaPIXStatusCobranca::stcCONCLUIDA));

    // Refused: the next request authenticates again before it goes.
    EXPECT_TRUE(c.pedir(QStringLiteral("GET"), ep, {kTxId}));
    EXPECT_EQ(c.codigo, 401);
    TZUDaPIXProblema problema;
    // The caller passes status and body on to be turned into a problem record. Once the 401 has
    // been handled, the client no longer counts as authenticated.
    c.psp.TratarRetornoComErro(c.codigo, c.resposta, problema);
    EXPECT_FALSE(c.psp.Autenticado());
    EXPECT_EQ(problema.text("title"), QStringLiteral("Não autorizado"));
    EXPECT_EQ(problema.integer("status"), 401);
    // The body has no "detail" member, so the whole raw body is put there and the provider's
    // wording is not lost.
    EXPECT_EQ(problema.text("detail"), QString::fromUtf8(c.resposta));
    // The clock has not moved since tok-2 was issued, so the new token request in front of this
    // GET comes from the 401 and not from expiry.
    ASSERT_TRUE(c.pedir(QStringLiteral("GET"), ep, {kTxId}));

    const QString cobPath = QStringLiteral("GET /api/v2/cob/") + kTxId;
    const QString tok = QStringLiteral("POST /oauth/token");
    EXPECT_EQ(c.caminhos(), (QStringList{tok, cobPath, cobPath, tok, cobPath, cobPath, tok, cobPath}));
    const auto reqs = c.server.requests();
    // Index 2 is the poll made at exactly 60 seconds, still with tok-1. Index 4 is the first after
    // expiry and index 7 the first after the refusal.
    EXPECT_EQ(reqs[2].header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(reqs[4].header("Authorization"), QByteArray("Bearer tok-2"));
    EXPECT_EQ(reqs[7].header("Authorization"), QByteArray("Bearer tok-3"));
}

TEST(PixPsp, RedirectsKeepTheTokenAtHome)
{
    struct Caso {
        const char* nome;
        int status;
        // A function rather than a fixed text, because the other server's address is not known
        // until that server has been started inside the loop.
        std::function<QByteArray(const FakeHttpsServer& outro)> destino;
        const char* metodo;
        bool segue;            // the second request is made
        bool outroServidor;    // ... at the other server
        const char* metodoSeguido;
        bool comToken;
    };
    // Relative targets replace the last path segment, so "outro" seen from /api/v2/cob/<txid>
    // becomes /api/v2/cob/outro, and anything after a semicolon in Location is cut off. A 307
    // keeps the PUT, while a 302 turns the POST into a GET.
    const Caso casos[] = {
        {"relative, same server", 307, [](const FakeHttpsServer&) { return QByteArray("outro"); }, "PUT", true, false,
         "PUT", true},
        {"302 turns POST into GET", 302, [](const FakeHttpsServer&) { return QByteArray("outro; x=1"); }, "POST", true,
         false, "GET", true},
        {"another host", 307, [](const FakeHttpsServer& o) { return o.url(QStringLiteral("/api/v2/cob/x")).toLatin1(); },
         "PUT", true, true, "PUT", false},
        {"plain http", 302, [](const FakeHttpsServer& o) {
             // Takes the other server's https address and changes nothing but the scheme, so the
             // refusal is about leaving TLS.
             return o.url(QStringLiteral("/x")).replace(QStringLiteral("https:"), QStringLiteral("http:")).toLatin1();
         }, "GET", false, false, "", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case gets new servers and a new client, so a reply left unused by one case cannot
        // answer the next.
        Cenario c;
        FakeHttpsServer outro(pki().server.certificate, pki().server.key, true);
        // With the manual token no token request is made, so the first queued reply goes to the
        // charge itself.
        c.manual();
        c.server.enqueue({caso.status, {}, {{"Location", caso.destino(outro)}}});
        // Both servers hold a good answer. Whichever one is contacted can reply, and the request
        // lists show where the client really went.
        c.server.enqueue({200, cob("ATIVA"), {}});
        outro.enqueue({200, cob("ATIVA"), {}});
        (void)c.pedir(QString::fromLatin1(caso.metodo), QStringLiteral("/cob"), {kTxId}, "{\"a\":1}");
        if (!caso.segue) {
            // A redirect that is not followed is returned to the caller as the answer, with its
            // own status. One request in total proves that neither server saw a second.
            EXPECT_EQ(c.codigo, caso.status);
            EXPECT_EQ(c.server.requests().size() + outro.requests().size(), 1);
            continue;
        }
        EXPECT_EQ(c.codigo, 200);
        // The home server's list starts with the original request, which mid(1) skips; the other
        // server's list holds nothing but the followed one.
        const auto seguidos = caso.outroServidor ? outro.requests() : c.server.requests().mid(1);
        ASSERT_EQ(seguidos.size(), 1);
        EXPECT_EQ(seguidos[0].method, QByteArray(caso.metodoSeguido));
        // The bearer token goes along on a redirect within the same server and is dropped when the
        // target is another host.
        EXPECT_EQ(seguidos[0].header("Authorization"), caso.comToken ? QByteArray("Bearer tok-manual") : QByteArray());
        if (!caso.outroServidor) {
            EXPECT_EQ(seguidos[0].path, QByteArray("/api/v2/cob/outro"));
        }
    }

    // Eleven redirects are followed, a twelfth is not.
    Cenario c;
    c.manual();
    // The first request plus eleven followed redirects make twelve requests. The twelfth reply is
    // again a 302 and is returned as it is, so the 200 queued behind it is never reached.
    for (int i = 0; i < 12; ++i)
        c.server.enqueue({302, {}, {{"Location", "prox"}}});
    c.server.enqueue({200, cob("ATIVA"), {}});
    (void)c.pedir(QStringLiteral("GET"), QStringLiteral("/cob"), {});
    EXPECT_EQ(c.codigo, 302);
    EXPECT_EQ(c.caminhos().size(), 12);
}

TEST(PixPsp, UntrustedProviderIsRefused)
{
    // The server presents a certificate that the client's trust file does not vouch for; the rest
    // of the setup is the usual one.
    Cenario c(pki().foreignServer);
    c.server.enqueue(token("tok-x", 60));
    try {
        c.psp.PrepararHTTP();
        // FAIL() records the failure and returns from the test without throwing, so the catch
        // below cannot swallow it.
        FAIL() << "token request to an untrusted server went through";
    } catch (const EZUDaPixHttpException& e) {
        // Status 0 stands for "no HTTP answer at all". A failed token request is raised as an
        // exception that names the method and the URL.
        EXPECT_EQ(e.message(), QStringLiteral("Erro HTTP: 0, Metodo: POST, URL: ") + c.psp.token);
    }
    // With a token already in hand the next call goes straight to the endpoint, where the same TLS
    // failure shows as false and status 0 instead of an exception.
    c.manual();
    EXPECT_FALSE(c.pedir(QStringLiteral("GET"), QStringLiteral("/cob"), {kTxId}));
    EXPECT_EQ(c.codigo, 0);
    EXPECT_FALSE(c.psp.UltimoErroHttp().isEmpty());
    // The connection was given up before any request was sent, so neither the credentials nor the
    // token reached this server.
    EXPECT_TRUE(c.server.requests().isEmpty());
}

TEST(PixPsp, CompressedAnswers)
{
    const QByteArray json = cob("ATIVA");
    struct Caso {
        const char* nome;
        QByteArray encoding;
        QByteArray corpo;
    };
    // qCompress() puts a four-byte length before its zlib stream, and HTTP deflate is the bare
    // stream, hence mid(4). In the second case the header claims gzip over plain JSON, and the
    // body must come through unchanged.
    const Caso casos[] = {
        {"deflate", "deflate", qCompress(json).mid(4)},
        {"said gzip, sent plain", "gzip", json},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cenario c;
        c.manual();
        c.server.enqueue({200, caso.corpo, {{"Content-Encoding", caso.encoding}}});
        ASSERT_TRUE(c.pedir(QStringLiteral("GET"), QStringLiteral("/cob"), {kTxId}));
        EXPECT_EQ(c.resposta, json);
        EXPECT_EQ(c.server.requests()[0].header("Accept-Encoding"), QByteArray("gzip, compress, deflate"));
    }
}

// A provider that never stops, announces 600 MB or sends a gzip bomb gets no answer read: the request
// fails at once with the bound in its reason, and nothing of the body is handed on.
TEST(PixPsp, RepliesPastTheBoundAreRefusedQuickly)
{
    namespace t = kiv::platform::net::testing;
    // The expected texts are built from the constant, so a new bound needs no edit here. The first
    // two cases hit the limit on bytes received, the bomb hits a separate one on bytes after
    // decompression.
    const QString corpo = QStringLiteral("Resposta maior que %1 bytes").arg(kMaxRespostaPix);
    const struct {
        const char* nome;
        ScriptedReply resposta;
        QString erro;
    } casos[] = {
        {"endless chunks", t::endlessChunkedReply(), corpo},
        {"600 MB", t::hugeReply(), corpo},
        {"gzip bomb", t::gzipBombReply(), QStringLiteral("Resposta descompactada maior que %1 bytes").arg(kMaxRespostaPix)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cenario c;
        c.manual();
        c.server.enqueue(caso.resposta);
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_FALSE(c.pedir(QStringLiteral("GET"), QStringLiteral("/cob"), {kTxId}));
        // The endless reply has no end to wait for, so the client has to stop at the bound while
        // still reading. steady_clock keeps the measure independent of system clock changes.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
        EXPECT_EQ(c.codigo, 0);
        EXPECT_TRUE(c.resposta.isEmpty());
        EXPECT_EQ(c.psp.UltimoErroHttp(), caso.erro);
    }
}

TEST(PixPsp, ScopesQueryAndKey)
{
    EXPECT_EQ(ScopesToString({}), QString());
    // The scopes are passed in reverse on purpose: the text follows a fixed order, not the order
    // of the list.
    EXPECT_EQ(ScopesToString({TZUDaPSPScope::scBolePixWrite, TZUDaPSPScope::scCobVRead, TZUDaPSPScope::scCobWrite}),
              QStringLiteral("cob.write cobv.read bolepix.write"));

    TZUDaQueryParams q;
    q.Values(QStringLiteral("inicio"), QStringLiteral("2024-01-01T00:00:00Z"));
    // An entry without a name is dropped, so it leaves neither a stray "=" nor a doubled "&" in
    // the URL.
    q.Values(QString(), QStringLiteral("sem nome"));
    q.Values(QStringLiteral("status"), QStringLiteral("REMOVIDA PELO PSP"));
    EXPECT_EQ(q.AsURL(), QStringLiteral("inicio=2024-01-01T00%3A00%3A00Z&status=REMOVIDA%20PELO%20PSP"));
    TZUDaQueryParams r;
    // Surrounding blanks and the leading "?" are removed before splitting, and values are decoded:
    // "x%20y" is read as "x y".
    r.SetAsURL(QStringLiteral(" ?a=1&b=x%20y "));
    ASSERT_EQ(r.entries().size(), 2);
    EXPECT_EQ(r.entries()[1].second, QStringLiteral("x y"));

    FakeHttpsServer s(pki().server.certificate, pki().server.key);
    Provedor p(s);
    // A provider on which nothing has been configured yet refuses to prepare a request.
    EXPECT_THROW(p.PrepararHTTP(), EZUDaPixException);
    // The key is trimmed before it is stored, and its type is derived from the content: "+55" and
    // eleven digits make a mobile number.
    p.SetChavePIX(QStringLiteral(" +5511987654321 "));
    EXPECT_EQ(p.ChavePIX(), QStringLiteral("+5511987654321"));
    EXPECT_EQ(p.TipoChave(), TZUDaPIXTipoChave::tchCelular);
    try {
        p.SetChavePIX(QStringLiteral("x"));
        FAIL();
    } catch (const EZUDaPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chave Inválida: x"));
    }
    // A refused key leaves the earlier one in place.
    EXPECT_EQ(p.ChavePIX(), QStringLiteral("+5511987654321"));
}

TEST(PixPsp, ErrorAnswersAndProviderHooks)
{
    struct Caso {
        const char* nome;
        int status;
        QByteArray corpo;
        QString title;
        QString detail;
    };
    // Title and detail come from the body when it is a problem document. Otherwise the title is
    // the standard phrase for the status, such as "Not Found" for 404, and the detail is the raw
    // body, empty if there was none.
    const Caso casos[] = {
        {"problem body", 400, R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida",)"
                              R"("status":400,"detail":"A cobrança não respeita o schema."})",
         QStringLiteral("Cobrança inválida"), QStringLiteral("A cobrança não respeita o schema.")},
        {"not JSON", 503, "upstream down", QStringLiteral("Service Unavailable"), QStringLiteral("upstream down")},
        {"empty body", 404, "", QStringLiteral("Not Found"), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cenario c;
        c.manual();
        c.server.enqueue({caso.status, caso.corpo, {}});
        EXPECT_TRUE(c.pedir(QStringLiteral("GET"), QStringLiteral("/cob"), {kTxId}));
        TZUDaPIXProblema problema;
        c.psp.TratarRetornoComErro(c.codigo, c.resposta, problema);
        // Two of the bodies carry no status member, so there the number has to come from the HTTP
        // status.
        EXPECT_EQ(problema.integer("status"), caso.status);
        EXPECT_EQ(problema.text("title"), caso.title);
        EXPECT_EQ(problema.text("detail"), caso.detail);
    }

    // A provider mends its address and its answer; both changes are logged.
    class Corrigido : public Provedor {
    public:
        explicit Corrigido(const FakeHttpsServer& s) : Provedor(s)
        {
            // Both hooks get their arguments by reference: what is appended to url is really
            // requested, and the code set in the second hook is what the caller of AcessarEndPoint
            // receives.
            m_quandoAcessarEndPoint = [](const QString&, QString& url, QString&) { url += QStringLiteral("?gw-app-key=1"); };
            m_quandoReceberRespostaEndPoint = [](const QString&, const QString&, const QString&, int& code, QByteArray&) {
                if (code == 200)
                    code = 201;
            };
        }
    };
    Host host;
    FakeHttpsServer server(pki().server.certificate, pki().server.key, true);
    Corrigido psp(server);
    psp.SetZUDaPixCD(&host);
    psp.Http().options().caFile = pki().caFile;
    psp.SetPFX(pki().client.pfx(kSenhaPfx));
    psp.SetSenhaPFX(kSenhaPfx);
    // Supplying token and expiry here replaces the token request, which is why the charge is the
    // first request the server sees below.
    psp.OnAntesAutenticar = [](QString& t, QDateTime& v) {
        t = QStringLiteral("tok");
        v = QDateTime::currentDateTime().addSecs(3600);
    };
    // Authentication happens in this step, so it has to come before the endpoint call.
    psp.PrepararHTTP();
    QByteArray resposta;
    int code = 0;
    ASSERT_TRUE(psp.AcessarEndPoint(QStringLiteral("GET"), QStringLiteral("/cob"), resposta, code));
    EXPECT_EQ(code, 201);
    EXPECT_EQ(server.requests()[0].path, QByteArray("/api/v2/cob?gw-app-key=1"));
    EXPECT_TRUE(host.linhas.join(u'\n').contains(u"ResultCode modificado: 200 -> 201"));
}

TEST(PixPsp, CopyAndPasteCheckedAgainstTheLocation)
{
    using namespace kiv::payments::pix::testing;
    struct Caso {
        const char* nome;
        bool outraLocation;    // the code points elsewhere than the provider said
        QByteArray payload;    // what the location signs
        int status;
        bool aceito;
    };
    const Caso casos[] = {
        {"as created", false, kPayload, 200, true},
        {"another key signed in", false, R"({"chave":"fraude@example.com"})", 200, false},
        {"code points elsewhere", true, kPayload, 200, false},
        {"location not found", false, kPayload, 404, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cenario c;
        c.psp.SetChavePIX(QStringLiteral("fulano@example.com"));
        FakeHttpsServer publico(pki().server.certificate, pki().server.key);
        const QString location = publico.url(QStringLiteral("/qr/v2/9d36b84f")).mid(8);
        const QByteArray jku = publico.url(QStringLiteral("/jwks")).toLatin1();
        // The location answers first with the signed payload; its header names, through jku, the
        // address from which the key set queued next is fetched.
        publico.enqueue({caso.status, chave().assinar(header("PS256", "k1", jku.constData()), caso.payload, true), {}});
        publico.enqueue({200, jwks(chave()), {}});

        TZUDaPIXQRCodeDinamico q;
        q.SetURL(caso.outraLocation ? QStringLiteral("pix.fraude.com/qr/1") : location);
        q.SetMerchantName(QStringLiteral("LOJA"));
        q.SetMerchantCity(QStringLiteral("SAO PAULO"));
        bool aceito = true;
        try {
            // The check passes by returning and refuses by throwing EZUDaPixException, so aceito
            // stays true unless that exception arrives.
            c.psp.VerificarSegurancaCopiaECola(q.AsString(), location, QString());
        } catch (const EZUDaPixException&) {
            aceito = false;
        }
        EXPECT_EQ(aceito, caso.aceito);
        // Requests are counted for the accepted code alone, because a refused one may stop before
        // the key set is fetched.
        if (caso.aceito) {
            const auto reqs = publico.requests();
            ASSERT_EQ(reqs.size(), 2);
            EXPECT_EQ(reqs[0].path, QByteArray("/qr/v2/9d36b84f"));
            EXPECT_EQ(reqs[1].path, QByteArray("/jwks"));
            // The location is a public address, not the provider's API, so neither the token nor
            // the client certificate may be shown to it.
            EXPECT_TRUE(reqs[0].header("Authorization").isEmpty());
            EXPECT_TRUE(reqs[0].clientCertificateDer.isEmpty());
        }
    }
}
