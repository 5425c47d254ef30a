// HTTPS exchanges against a local fake server with throwaway certificates.
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/HttpsClient.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QTemporaryDir>
#include <chrono>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kiv::platform::net;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TlsTestPki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Built on first use and shared by all tests in the program, so the certificates that servers
// present and the authority file that clients trust come from the same instance.
const TlsTestPki& pki()
{
    static const TlsTestPki instance(QStringLiteral("AC KIV TESTE"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181"));
    return instance;
}

// Options that trust the test authority and carry no client certificate. Tests about timing pass
// their own time-out in milliseconds.
HttpsOptions trustingOptions(int timeoutMs = 5000)
{
    HttpsOptions o;
    o.caFile = pki().caFile;
    o.timeoutMs = timeoutMs;
    return o;
}

// A port on 127.0.0.1 where nobody listens.
int closedPort()
{
    // sin_port stays 0, so bind takes a free port from the kernel and getsockname reads its number
    // back. The socket never listens, and after the close a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

// Sends the same envelope with the same client identity packed in four ways. Whatever the packing,
// the server must see the same bytes, headers and client certificate.
TEST(HttpsClient, SoapPostArrivesByteForByteWithActionAndClientCertificate)
{
    const QByteArray password = "senha";
    struct Row {
        const char* name;
        QByteArray pfx;
        QByteArray certificate;
        QByteArray key;
    };
    // A row fills either the PFX or the certificate and key pair; the empty fields leave the other
    // way unset in the options.
    const Row rows[] = {{"current PFX", pki().client.pfx(password), {}, {}},
                        {"legacy RC2-40 PFX", pki().client.legacyPfx(password), {}, {}},
                        {"PEM certificate and key", {}, pki().client.certificate.pem(), pki().client.keyPem()},
                        {"DER certificate, PEM key", {}, pki().client.certificate.der(), pki().client.keyPem()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeHttpsServer server(pki().server.certificate, pki().server.key, true);
        server.enqueue({200, "<retEnviNFe><cStat>103</cStat></retEnviNFe>", {{"Content-Type", "application/soap+xml"}}});
        HttpsOptions o = trustingOptions();
        o.clientPfx = row.pfx;
        // The password belongs to the PFX rows only; the PEM and DER rows go without one.
        o.clientPfxPassword = row.pfx.isEmpty() ? QByteArray() : password;
        o.clientCertificate = row.certificate;
        o.clientKey = row.key;
        HttpsClient client(o);
        // UTF-8 accents, CR LF and a NUL byte must pass unchanged.
        const QByteArray envelope = QByteArray("<soap12:Envelope>\r\n<xNome>AÇÚCAR & CAFÉ</xNome>\0x</soap12:Envelope>", 62);
        const HttpResponse r = client.postSoap(server.url(QStringLiteral("/ws/NFeAutorizacao4.asmx")), envelope,
                                               QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, QByteArray("<retEnviNFe><cStat>103</cStat></retEnviNFe>"));
        // The reply was scripted with "Content-Type", so this lookup also shows that the case of a
        // header name does not matter.
        EXPECT_EQ(r.header("content-type"), QByteArray("application/soap+xml"));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, QByteArray("POST"));
        EXPECT_EQ(requests[0].path, QByteArray("/ws/NFeAutorizacao4.asmx"));
        // Both sides are QByteArray, so the comparison covers the full length and does not stop at
        // the NUL byte.
        EXPECT_EQ(requests[0].body, envelope);
        // The action is passed bare and must arrive inside double quotes.
        EXPECT_EQ(requests[0].header("SOAPAction"),
                  QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote\""));
        EXPECT_EQ(requests[0].header("Content-Type"), QByteArray("application/soap+xml; charset=utf-8"));
        // The server reports the certificate it was shown in DER, which makes the four rows
        // comparable even where the client was given PEM or a PFX.
        EXPECT_EQ(requests[0].clientCertificateDer, pki().client.certificate.der());
    }
}

// execute() hands back a 404 as an ordinary response, whereas postSoap() in the failures test
// throws on a 500. The scripted replies are served in the order queued: first the 404, then the
// empty 200.
TEST(HttpsClient, GetWithoutClientCertificateAndAnyStatusFromExecute)
{
    FakeHttpsServer server(pki().server.certificate, pki().server.key);
    server.enqueue({404, "não há", {}});
    server.enqueue({200, {}, {}});
    HttpsClient client(trustingOptions());
    HttpRequest get{"GET", server.url(QStringLiteral("/consulta?chave=1")), {}, {{"Authorization", "Bearer abc"}}};
    const HttpResponse notFound = client.execute(get);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_EQ(notFound.body, QByteArray("não há"));
    const HttpResponse empty = client.send(get);
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.isEmpty());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, QByteArray("GET"));
    EXPECT_EQ(requests[0].path, QByteArray("/consulta?chave=1"));
    EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer abc"));
    EXPECT_TRUE(requests[0].clientCertificateDer.isEmpty());

    // Some services take a GET with a body: it goes with the GET.
    server.enqueue({200, {}, {}});
    (void)client.execute({"GET", server.url(QStringLiteral("/cancela")), "{\"id\":7}", {}});
    // requests() keeps everything received since the server started, so the GET with a body is the
    // third entry, at index 2.
    const auto todos = server.requests();
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos[2].method, QByteArray("GET"));
    EXPECT_EQ(todos[2].body, QByteArray("{\"id\":7}"));
}

// Each row provokes one kind of failure through postSoap() and checks the kind, status and body
// carried by the exception.
TEST(HttpsClient, FailuresComeAsErrorsOfTheirKind)
{
    FakeHttpsServer server(pki().server.certificate, pki().server.key);
    // Its certificate comes from an authority that trustingOptions() does not cover, so the
    // handshake has to fail even though the server is up.
    FakeHttpsServer foreign(pki().foreignServer.certificate, pki().foreignServer.key);
    struct Row {
        const char* name;
        // In the rows below, the fourth value delays the reply in milliseconds and the fifth drops
        // the connection. The late row waits 1000 ms against a time-out of 200 ms.
        ScriptedReply reply;
        QString url;
        HttpsOptions options;
        HttpErrorKind kind;
        // Stays 0, with an empty body, where the exchange failed before a complete HTTP reply;
        // only the 500 row carries both.
        int status;
        QByteArray body;
    };
    HttpsOptions viaDeadProxy = trustingOptions();
    // The target server is running, so a refused connection in this row can only come from the
    // proxy's port.
    viaDeadProxy.proxy = {QStringLiteral("127.0.0.1"), closedPort(), QStringLiteral("u"), QStringLiteral("p")};
    HttpsOptions systemBundle;  // the test authority is not in it
    const Row rows[] = {
        {"500 with its body", {500, "<soap:Fault>falha</soap:Fault>", {}}, server.url(), trustingOptions(),
         HttpErrorKind::HttpStatus, 500, "<soap:Fault>falha</soap:Fault>"},
        {"reply later than the time-out", {200, "tarde", {}, 1000}, server.url(), trustingOptions(200),
         HttpErrorKind::TimedOut, 0, {}},
        {"dropped connection", {200, {}, {}, 0, true}, server.url(), trustingOptions(), HttpErrorKind::ConnectionLost,
         0, {}},
        {"nobody listening", {}, QStringLiteral("https://127.0.0.1:%1/").arg(closedPort()), trustingOptions(),
         HttpErrorKind::ConnectionRefused, 0, {}},
        {"proxy not listening", {}, server.url(), viaDeadProxy, HttpErrorKind::ConnectionRefused, 0, {}},
        {"server of an untrusted authority", {}, foreign.url(), trustingOptions(), HttpErrorKind::TlsFailure, 0, {}},
        {"test authority unknown to the system bundle", {}, server.url(), systemBundle, HttpErrorKind::TlsFailure, 0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A reply is queued even for rows that never send a request to this server, and it stays
        // in the queue. The rows that need their own reply therefore come first; one added after
        // the others would be handed a leftover.
        server.enqueue(row.reply);
        HttpsClient client(row.options);
        try {
            (void)client.postSoap(row.url, "<x/>", QStringLiteral("acao"));
            ADD_FAILURE() << "reported as success";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind(), row.kind) << e.message().toStdString();
            EXPECT_EQ(e.status(), row.status);
            EXPECT_EQ(e.body(), row.body);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    // The untrusted server never got a request: verification failed before the envelope was sent.
    EXPECT_TRUE(foreign.requests().isEmpty());
}

TEST(HttpsClient, UrlsOtherThanHttpsAreRefusedBeforeConnecting)
{
    // A plain listener: a client that connected would sit in its queue.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The kernel completes connections to a listening socket without an accept, so a client that
    // did connect would succeed and be found by the accept at the end of the test.
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const QString porta = QString::number(ntohs(addr.sin_port));
    // Covers plain http in both letter cases, two other schemes and an address with no scheme.
    // Those with a port point at the listener, so a connection attempt would leave a trace.
    for (const QString& url : {QStringLiteral("http://127.0.0.1:%1/ws").arg(porta),
                               QStringLiteral("HTTP://127.0.0.1:%1/ws").arg(porta),
                               QStringLiteral("ftp://127.0.0.1:%1/ws").arg(porta), QStringLiteral("file:///etc/passwd"),
                               QStringLiteral("127.0.0.1:%1/ws").arg(porta)}) {
        SCOPED_TRACE(url.toStdString());
        HttpsClient client(trustingOptions());
        try {
            (void)client.postSoap(url, "<x/>", QStringLiteral("acao"));
            ADD_FAILURE() << "sent without TLS";
        } catch (const HttpError& e) {
            // The kind is Other, not ConnectionRefused or TlsFailure, because the URL itself is
            // rejected and no connection is tried.
            EXPECT_EQ(e.kind(), HttpErrorKind::Other);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Somente HTTPS"))) << e.message().toStdString();
        }
    }
    // A service of this machine may be spoken to in clear when the options say so; another machine never.
    HttpsOptions local = trustingOptions();
    // The option loosens only http to this machine. The URLs below fail for different reasons: a
    // private address that is not loopback, a host name that is not this machine, and a loopback
    // address with the wrong scheme.
    local.loopbackHttp = true;
    for (const QString& url : {QStringLiteral("http://10.0.0.7:%1/ws").arg(porta), QStringLiteral("http://loja.exemplo/ws"),
                               QStringLiteral("ftp://127.0.0.1:%1/ws").arg(porta)}) {
        SCOPED_TRACE(url.toStdString());
        HttpsClient client(local);
        try {
            (void)client.postSoap(url, "<x/>", QStringLiteral("acao"));
            ADD_FAILURE() << "sent without TLS";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::Other);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Somente HTTPS"))) << e.message().toStdString();
        }
    }
    // The socket is non-blocking, so an empty queue makes accept return -1 at once; a blocking one
    // would hang here exactly when the test should pass.
    EXPECT_LT(::accept(fd, nullptr, nullptr), 0);  // nobody connected
    ::close(fd);
}

TEST(HttpsClient, AbortFromAnotherThreadEndsTheExchange)
{
    FakeHttpsServer server(pki().server.certificate, pki().server.key);
    // The reply is held for 3 s and the client would wait 10 s, which leaves the abort as the
    // first thing that can end the exchange.
    server.enqueue({200, "tarde", {}, 3000});
    HttpsClient client(trustingOptions(10000));
    std::thread breaker([&] {
        // Waits until the server has recorded the request, so the abort hits an exchange in
        // progress and not one that has yet to start.
        while (server.requests().isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        client.abort();
    });
    try {
        (void)client.postSoap(server.url(), "<x/>", {});
        ADD_FAILURE() << "reported as success";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpErrorKind::Aborted);
    }
    // The thread uses server and client by reference, so it must finish before they are destroyed.
    // Destroying a std::thread that is still joinable would also terminate the program.
    breaker.join();
}

// Whatever a client's options say (0 included), no reply is read past a bound: an endless or an announced
// huge body ends the exchange at once with TooLarge, and a compressed body inflates only to its bound.
TEST(HttpsClient, EveryExchangeIsBoundedInSizeTimeAndInflation)
{
    FakeHttpsServer server(pki().server.certificate, pki().server.key);
    struct Row {
        const char* name;
        ScriptedReply reply;
        // 0 stands for the default bound; a positive value replaces it.
        qint64 maxBody;
    };
    const Row rows[] = {
        {"endless chunks, default bound", kiv::platform::net::testing::endlessChunkedReply(), 0},
        {"600 MB announced, default bound", kiv::platform::net::testing::hugeReply(), 0},
        {"600 MB announced, a lower bound", kiv::platform::net::testing::hugeReply(), 4096},
        {"endless chunks, a lower bound", kiv::platform::net::testing::endlessChunkedReply(), 1 << 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.enqueue(row.reply);
        // The time-out is 20 s while the check below allows less than 10 s, so a row cannot pass
        // by merely running out of time.
        HttpsOptions o = trustingOptions(20000);
        o.maxBodyBytes = row.maxBody;
        HttpsClient client(o);
        const auto inicio = std::chrono::steady_clock::now();
        try {
            (void)client.execute({"GET", server.url()});
            ADD_FAILURE() << "the whole reply was taken";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::TooLarge) << e.message().toStdString();
            // The message names the bound in force: 4096 for the third row, 1048576 (1 << 20) for
            // the last, and kDefaultMaxBodyBytes where the option is 0.
            EXPECT_EQ(e.message(), QStringLiteral("Resposta maior que %1 bytes").arg(row.maxBody > 0 ? row.maxBody : kDefaultMaxBodyBytes));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
    }

    // The bomb's 256 KB come whole; inflating them stops at the bound.
    server.enqueue(kiv::platform::net::testing::gzipBombReply());
    HttpsClient client(trustingOptions());
    const HttpResponse r = client.execute({"GET", server.url()});
    // execute() returns the body still compressed: it is under 1 MiB here, and inflating is a
    // separate call to inflateBody() with its own bound.
    EXPECT_LT(r.body.size(), 1 << 20);
    // As with the body bound, 0 selects the default, here kDefaultMaxInflatedBytes; the second
    // pass stops at 1048576 bytes.
    for (const qint64 limite : {qint64(0), qint64(1 << 20)}) {
        try {
            (void)inflateBody(r.body, limite);
            ADD_FAILURE() << "inflated whole";
        } catch (const HttpError& e) {
            EXPECT_EQ(e.kind(), HttpErrorKind::TooLarge);
            EXPECT_EQ(e.message(), QStringLiteral("Resposta descompactada maior que %1 bytes").arg(limite > 0 ? limite : kDefaultMaxInflatedBytes));
        }
    }
    // A small body inflates whole, and one cut short is an error, not a shorter text.
    const QByteArray zlib = qCompress(QByteArray("{\"status\":\"ok\"}")).mid(4);
    // qCompress puts a four-byte length before the zlib stream; mid(4) took it off, since
    // inflateBody() is given a bare stream.
    EXPECT_EQ(inflateBody(zlib), "{\"status\":\"ok\"}");
    // A zlib stream ends in a four-byte checksum, so dropping three bytes leaves the compressed
    // text intact but the stream unfinished. That alone must raise an error.
    try {
        (void)inflateBody(zlib.chopped(3));
        ADD_FAILURE() << "a cut stream inflated";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.kind(), HttpErrorKind::Other);
    }
}

// With no time-out at all, the reply would arrive 3000 ms after the default limit and nothing
// would be thrown.
TEST(HttpsClient, ATimeOutOfZeroIsTheDefaultNotNone)
{
    FakeHttpsServer server(pki().server.certificate, pki().server.key);
    server.enqueue({200, "tarde", {}, kDefaultTimeoutMs + 3000});
    HttpsOptions o = trustingOptions(0);
    HttpsClient client(o);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_THROW((void)client.execute({"GET", server.url()}), HttpError);
    // The margin of 2500 ms is shorter than the reply's extra 3000 ms, so the client must have
    // given up before the reply was due. The test takes about as long as the default time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(kDefaultTimeoutMs + 2500));
}
