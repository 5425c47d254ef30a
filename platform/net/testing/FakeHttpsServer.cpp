#include "FakeHttpsServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace kiv::platform::net::testing {

namespace {

struct SslDeleter {
    void operator()(SSL* s) const { SSL_free(s); }
};

int acceptAnyClient(int, X509_STORE_CTX*) { return 1; }  // the tests judge the recorded certificate

bool readMore(SSL* ssl, QByteArray& buffer)
{
    char chunk[16384];
    const int n = SSL_read(ssl, chunk, sizeof chunk);
    if (n <= 0)
        return false;
    buffer.append(chunk, n);
    return true;
}

bool writeAll(SSL* ssl, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const int n = SSL_write(ssl, data.constData() + done, int(data.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Filler written a piece at a time; false when the client left.
bool writeFiller(SSL* ssl, qint64 bytes, bool chunked)
{
    static const QByteArray piece(64 * 1024, 'x');
    static const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    for (qint64 sent = 0; sent < bytes;) {
        const qsizetype n = qsizetype(std::min<qint64>(piece.size(), bytes - sent));
        if (!writeAll(ssl, chunked ? chunk : (n == piece.size() ? piece : piece.left(n))))
            return false;
        sent += n;
    }
    return true;
}

} // namespace

ScriptedReply endlessChunkedReply()
{
    ScriptedReply r;
    r.endlessChunks = true;
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

ScriptedReply hugeReply()
{
    ScriptedReply r;
    r.streamedBytes = 600LL * 1000 * 1000;
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

const QByteArray& gzipBomb()
{
    static const QByteArray bomb = [] {
        z_stream z{};
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        static const QByteArray zeros(1024 * 1024, '\0');
        QByteArray out;
        char buf[65536];
        for (int i = 0; i <= 256; ++i) {
            const bool last = i == 256;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
            z.avail_in = last ? 0 : uInt(zeros.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(buf);
                z.avail_out = sizeof buf;
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(buf, qsizetype(sizeof buf - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return out;
    }();
    return bomb;
}

ScriptedReply gzipBombReply()
{
    ScriptedReply r;
    r.body = gzipBomb();
    r.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "gzip"}};
    return r;
}

void FakeHttpsServer::SslCtxDeleter::operator()(ssl_ctx_st* ctx) const { SSL_CTX_free(ctx); }

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

FakeHttpsServer::FakeHttpsServer(const crypto::Certificate& certificate, const crypto::PrivateKey& key,
                                 bool requireClientCertificate)
    : m_ctx(SSL_CTX_new(TLS_server_method()))
{
    // Writing to a client that gave up must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (!m_ctx || SSL_CTX_use_certificate(m_ctx.get(), certificate.handle()) != 1
        || SSL_CTX_use_PrivateKey(m_ctx.get(), key.handle()) != 1)
        throw std::runtime_error("fake server: certificate or key refused");
    SSL_CTX_set_min_proto_version(m_ctx.get(), TLS1_2_VERSION);
    // Ask every client for its certificate so that it can be recorded.
    SSL_CTX_set_verify(m_ctx.get(), SSL_VERIFY_PEER | (requireClientCertificate ? SSL_VERIFY_FAIL_IF_NO_PEER_CERT : 0),
                       acceptAnyClient);

    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listenFd, 16) != 0 || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("fake server: cannot listen on 127.0.0.1");
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

FakeHttpsServer::~FakeHttpsServer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

QString FakeHttpsServer::url(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void FakeHttpsServer::enqueue(const ScriptedReply& reply)
{
    std::lock_guard lock(m_mutex);
    m_replies.push_back(reply);
}

void FakeHttpsServer::setResponder(std::function<ScriptedReply(const RecordedRequest&)> responder)
{
    std::lock_guard lock(m_mutex);
    m_responder = std::move(responder);
}

QList<RecordedRequest> FakeHttpsServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int FakeHttpsServer::failedHandshakes() const
{
    std::lock_guard lock(m_mutex);
    return m_failedHandshakes;
}

void FakeHttpsServer::run()
{
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // A silent client must not hold the server forever.
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        serve(fd);
        ::close(fd);
        ERR_clear_error();
    }
}

void FakeHttpsServer::serve(int fd)
{
    std::unique_ptr<SSL, SslDeleter> ssl(SSL_new(m_ctx.get()));
    SSL_set_fd(ssl.get(), fd);
    if (SSL_accept(ssl.get()) != 1) {
        std::lock_guard lock(m_mutex);
        ++m_failedHandshakes;
        return;
    }
    RecordedRequest req;
    if (X509* peer = SSL_get1_peer_certificate(ssl.get())) {
        req.clientCertificateDer = crypto::Certificate(peer).der();
    }

    QByteArray buffer;
    qsizetype headerEnd = -1;
    while ((headerEnd = buffer.indexOf("\r\n\r\n")) < 0)
        if (!readMore(ssl.get(), buffer))
            return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    req.method = requestLine.value(0);
    req.path = requestLine.value(1);
    qsizetype contentLength = 0;
    bool expectContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        req.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
        if (name.compare("Expect", Qt::CaseInsensitive) == 0 && value.compare("100-continue", Qt::CaseInsensitive) == 0)
            expectContinue = true;
    }
    if (expectContinue)
        writeAll(ssl.get(), "HTTP/1.1 100 Continue\r\n\r\n");
    req.body = buffer.mid(headerEnd + 4);
    while (req.body.size() < contentLength)
        if (!readMore(ssl.get(), req.body))
            break;

    ScriptedReply reply;
    std::function<ScriptedReply(const RecordedRequest&)> responder;
    {
        std::lock_guard lock(m_mutex);
        responder = m_responder;
    }
    if (responder)
        reply = responder(req);
    {
        std::unique_lock lock(m_mutex);
        m_requests.append(req);
        if (!responder && !m_replies.empty()) {
            reply = m_replies.front();
            m_replies.pop_front();
        }
    }
    // The wait ends early when the server stops or the client gives up (closes the connection), so
    // the next client is served while a late answer is still pending.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (reply.delayMs > 0 && std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char discard[256];
            if ((p.revents & (POLLHUP | POLLERR)) != 0 || SSL_read(ssl.get(), discard, sizeof discard) <= 0)
                return;
        }
    }
    if (reply.dropConnection)
        return;  // no close_notify: the client sees the connection break
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (reply.endlessChunks)
        out += "Transfer-Encoding: chunked\r\nConnection: close\r\n";
    else
        out += "Content-Length: " + QByteArray::number(reply.streamedBytes > 0 ? reply.streamedBytes : reply.body.size())
               + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    if (reply.endlessChunks || reply.streamedBytes > 0) {
        if (writeAll(ssl.get(), out + "\r\n")
            && writeFiller(ssl.get(), reply.endlessChunks ? 4LL << 30 : reply.streamedBytes, reply.endlessChunks))
            SSL_shutdown(ssl.get());
        return;
    }
    if (reply.cutBody) {
        out += "\r\n" + reply.body.left(reply.body.size() / 2);
        (void)writeAll(ssl.get(), out);
        return;  // no close_notify: the client sees the body end early
    }
    out += "\r\n" + reply.body;
    if (writeAll(ssl.get(), out))
        SSL_shutdown(ssl.get());
}

} // namespace kiv::platform::net::testing
