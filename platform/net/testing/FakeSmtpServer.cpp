/*
 * Answers one SMTP client at a time on a loopback port and records what it receives. The
 * constructors go through listen(), which binds the socket and starts the thread for run(); that
 * accepts a connection and hands it to serve(), where a Connection reads lines and writes replies,
 * in clear or over OpenSSL. serve() builds each message on its own stack and copies it into the
 * shared list when DATA ends. m_mutex guards that list and the command log, because the test
 * thread reads them through mails() and commands().
 */
#include "platform/net/testing/FakeSmtpServer.h"

#include <arpa/inet.h>
#include <openssl/ssl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace kiv::platform::net::testing {

namespace {

class Connection {
public:
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection()
    {
        // SSL_shutdown writes to the socket, so it has to run before the close. SSL_free leaves a
        // descriptor given by SSL_set_fd open, hence the separate close.
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    [[nodiscard]] bool tls() const { return m_ssl != nullptr; }

    bool startTls(SSL_CTX* ctx)
    {
        m_buffer.clear();  // nothing sent before the handshake may be taken as protected
        m_ssl = SSL_new(ctx);
        SSL_set_fd(m_ssl, m_fd);
        return SSL_accept(m_ssl) == 1;
    }

    void send(const QByteArray& line) const
    {
        const QByteArray out = line + "\r\n";
        qsizetype done = 0;
        while (done < out.size()) {
            // Either call may take only part of the data, so done advances by what went out.
            // MSG_NOSIGNAL makes a write to a closed peer fail instead of raising SIGPIPE.
            const ssize_t n = m_ssl ? SSL_write(m_ssl, out.constData() + done, int(out.size() - done))
                                    : ::send(m_fd, out.constData() + done, size_t(out.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            done += n;
        }
    }
    // One line without its CRLF; false when the peer has gone (or five seconds of silence).
    bool readLine(QByteArray& line)
    {
        for (;;) {
            // One read may bring several lines: with "A\r\nB\r\n" buffered, this call returns "A"
            // and the next returns "B" without touching the socket.
            const qsizetype eol = m_buffer.indexOf("\r\n");
            if (eol >= 0) {
                line = m_buffer.left(eol);
                m_buffer.remove(0, eol + 2);
                return true;
            }
            // Bytes that OpenSSL has already decrypted no longer make the socket readable; polling
            // for them could wait out the five seconds.
            if (!m_ssl || SSL_pending(m_ssl) == 0) {
                pollfd p{m_fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0)
                    return false;
            }
            char chunk[4096];
            const ssize_t n = m_ssl ? SSL_read(m_ssl, chunk, sizeof chunk) : ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
    }

private:
    int m_fd;
    SSL* m_ssl = nullptr;
    QByteArray m_buffer;
};

} // namespace

void FakeSmtpServer::SslCtxDeleter::operator()(ssl_ctx_st* ctx) const { SSL_CTX_free(ctx); }

FakeSmtpServer::FakeSmtpServer() { listen(); }

FakeSmtpServer::FakeSmtpServer(const crypto::Certificate& certificate, const crypto::PrivateKey& key)
    : m_ctx(SSL_CTX_new(TLS_server_method()))
{
    if (!m_ctx || SSL_CTX_use_certificate(m_ctx.get(), certificate.handle()) != 1
        || SSL_CTX_use_PrivateKey(m_ctx.get(), key.handle()) != 1)
        throw std::runtime_error("FakeSmtpServer: certificate or key refused");
    listen();
}

void FakeSmtpServer::listen()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("FakeSmtpServer: cannot listen on 127.0.0.1");
    // The port was bound as 0, so the kernel chose one and getsockname wrote it into addr. The
    // thread starts last, once the descriptor and port are set.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    // An idle run() sees the flag within about 50 ms, but serve() does not look at it, so join
    // waits for an open conversation to end. The socket is closed only after the thread has
    // finished with it.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

QList<QByteArray> FakeSmtpServer::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

QList<ReceivedMail> FakeSmtpServer::mails() const
{
    std::lock_guard lock(m_mutex);
    return m_mails;
}

void FakeSmtpServer::run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd >= 0)
            serve(fd);
    }
}

void FakeSmtpServer::serve(int fd)
{
    Connection c(fd);
    ReceivedMail mail;
    c.send("220 127.0.0.1 ESMTP fake");
    QByteArray line;
    while (c.readLine(line)) {
        {
            std::lock_guard lock(m_mutex);
            // STARTTLS itself is logged without the prefix, being read before the handshake.
            // Message lines and credentials sent on a line of their own are read further down and
            // are not logged.
            m_commands << (c.tls() ? "[tls] " + line : line);
        }
        const QByteArray verb = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' ')).toUpper();
        const QByteArray arg = line.indexOf(' ') < 0 ? QByteArray() : line.mid(line.indexOf(' ') + 1);
        if (verb == "EHLO" || verb == "HELO") {
            mail = ReceivedMail{};
            mail.ehlo = arg;
            c.send("250-127.0.0.1");
            if (m_ctx && !c.tls())
                c.send("250-STARTTLS");
            c.send("250-AUTH PLAIN");
            c.send("250 8BITMIME");
        } else if (verb == "STARTTLS" && m_ctx && !c.tls()) {
            c.send("220 2.0.0 Ready to start TLS");
            if (!c.startTls(m_ctx.get()))
                return;
            // What was said in clear is forgotten, so mail.ehlo stays empty until the client
            // repeats EHLO inside TLS.
            mail = ReceivedMail{};
        } else if (verb == "AUTH") {
            // "AUTH PLAIN AGEAYg==" leaves "AGEAYg==" to decode. With "AUTH PLAIN" alone, the 334
            // prompt asks for the credentials on the next line. Whatever they are, the login
            // succeeds.
            QByteArray credentials = arg.mid(arg.indexOf(' ') + 1);
            if (!arg.contains(' ')) {
                c.send("334 ");
                if (!c.readLine(credentials))
                    return;
            }
            mail.auth = QByteArray::fromBase64(credentials);
            c.send("235 2.7.0 Authentication successful");
        } else if (verb == "MAIL") {
            // "FROM:<a@b>" gives "<a@b>". A further message on the same connection starts here and
            // keeps the EHLO and AUTH values.
            mail.mailFrom = arg.mid(arg.indexOf(':') + 1).trimmed();
            mail.rcptTo.clear();
            mail.data.clear();
            c.send("250 2.1.0 Ok");
        } else if (verb == "RCPT") {
            if (m_reject) {
                c.send("550 5.1.1 Mailbox unavailable");
                continue;
            }
            mail.rcptTo << arg.mid(arg.indexOf(':') + 1).trimmed();
            c.send("250 2.1.5 Ok");
        } else if (verb == "DATA") {
            c.send("354 End data with <CR><LF>.<CR><LF>");
            QByteArray data;
            while (c.readLine(line) && line != ".") {
                // The lone "." has already ended the loop, so a leading dot here is the sender's
                // stuffing: "..x" is stored as ".x".
                if (line.startsWith('.'))
                    line.remove(0, 1);
                data += line + "\r\n";
            }
            mail.data = data;
            mail.tls = c.tls();
            {
                std::lock_guard lock(m_mutex);
                m_mails << mail;
            }
            c.send("250 2.0.0 Ok: queued");
        } else if (verb == "QUIT") {
            c.send("221 2.0.0 Bye");
            return;
        } else {
            c.send("250 Ok");
        }
    }
}

} // namespace kiv::platform::net::testing
