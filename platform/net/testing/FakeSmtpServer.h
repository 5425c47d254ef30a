// A plain SMTP server on 127.0.0.1 for tests: takes every message and keeps what it was sent.
#pragma once

#include <QByteArray>
#include <QList>
#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct ssl_ctx_st;

namespace kiv::platform::net::testing {

namespace crypto = kiv::platform::crypto;

struct ReceivedMail {
    bool tls = false;         // DATA came over TLS (after STARTTLS)
    QByteArray ehlo;
    QByteArray auth;          // decoded AUTH PLAIN credentials, "\0user\0password"
    QByteArray mailFrom;      // the argument of MAIL FROM, "<a@b>"
    QList<QByteArray> rcptTo; // arguments of RCPT TO
    QByteArray data;          // the message as sent after DATA, dot-unstuffed, without the final "."
};

class FakeSmtpServer {
public:
    FakeSmtpServer();
    // Offers STARTTLS with this certificate (a server of the test PKI).
    FakeSmtpServer(const crypto::Certificate& certificate, const crypto::PrivateKey& key);
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // Messages whose DATA was accepted, in order.
    [[nodiscard]] QList<ReceivedMail> mails() const;
    // Answers RCPT TO with 550 from now on.
    void rejectRecipients(bool on) { m_reject = on; }
    // Every command line received, in order; those read over TLS start with "[tls] ".
    [[nodiscard]] QList<QByteArray> commands() const;

private:
    struct SslCtxDeleter {
        void operator()(ssl_ctx_st* ctx) const;
    };
    void listen();
    void run();
    void serve(int fd);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_reject{false};
    mutable std::mutex m_mutex;
    QList<ReceivedMail> m_mails;
    QList<QByteArray> m_commands;
    std::unique_ptr<ssl_ctx_st, SslCtxDeleter> m_ctx;
    std::thread m_thread;
};

} // namespace kiv::platform::net::testing
