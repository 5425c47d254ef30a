// An HTTPS server on 127.0.0.1 for tests: scripted replies, every request recorded byte for byte.
#pragma once

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"
#include "platform/net/HttpsClient.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace kiv::platform::net::testing {

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    HttpHeaders headers;
    int delayMs = 0;              // wait before answering (a stop of the server, or the client leaving, ends the wait)
    bool dropConnection = false;  // close the connection instead of answering
    bool cutBody = false;         // the headers and half the body announced, then the connection breaks
    // A body of this many bytes ('x'), written piece by piece as the client reads it, never held whole.
    qint64 streamedBytes = 0;
    // A chunked body without end: pieces until the client leaves (or 4 GiB, so the server stops by itself).
    bool endlessChunks = false;
};

// Replies no client should take whole: a chunked body without end, 600 MB announced and streamed, and
// a gzip body (Content-Encoding: gzip) of about 256 KB that inflates to 256 MiB of zeros.
[[nodiscard]] ScriptedReply endlessChunkedReply();
[[nodiscard]] ScriptedReply hugeReply();
[[nodiscard]] ScriptedReply gzipBombReply();
// The compressed bytes of the bomb alone (made once).
[[nodiscard]] const QByteArray& gzipBomb();

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    HttpHeaders headers;
    QByteArray body;
    QByteArray clientCertificateDer;  // empty when the client presented none

    [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

class FakeHttpsServer {
public:
    // Serves with this certificate and key; with `requireClientCertificate` a client without one is refused.
    FakeHttpsServer(const crypto::Certificate& certificate, const crypto::PrivateKey& key,
                    bool requireClientCertificate = false);
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString url(const QString& path = QStringLiteral("/")) const;

    // Replies in order of arrival; when none is left, 200 with an empty body.
    void enqueue(const ScriptedReply& reply);
    // Answers every request from its content instead of the queue (a peer that routes by path or body).
    // Runs on the server's thread.
    void setResponder(std::function<ScriptedReply(const RecordedRequest&)> responder);
    [[nodiscard]] QList<RecordedRequest> requests() const;
    // Number of TLS handshakes that failed (untrusted client, no client certificate, aborted client).
    [[nodiscard]] int failedHandshakes() const;

private:
    void run();
    void serve(int fd);

    struct SslCtxDeleter {
        void operator()(struct ssl_ctx_st* ctx) const;
    };
    std::unique_ptr<struct ssl_ctx_st, SslCtxDeleter> m_ctx;
    int m_listenFd = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::deque<ScriptedReply> m_replies;
    std::function<ScriptedReply(const RecordedRequest&)> m_responder;
    QList<RecordedRequest> m_requests;
    int m_failedHandshakes = 0;
    std::thread m_thread;
};

} // namespace kiv::platform::net::testing
