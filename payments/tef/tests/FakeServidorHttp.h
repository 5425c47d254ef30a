// A plain HTTP server on 127.0.0.1 for the tests of the local TEF services: each request is
// recorded and answered by a scripted function on the server's thread, one request a connection.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

// Accepts loopback connections on a thread of its own, reads one request from each, records it and
// sends back what the responder returns for it. The test's thread builds the server, points the
// client at url() and later reads the recorded requests, which a mutex guards because both threads
// use them. Connections are served one after another, so a reply that is held back also delays the
// next client. Destruction raises a stop flag that each wait checks, then joins the thread.
struct PedidoHttp {
    QByteArray metodo, caminho, corpo;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    // Names compare without regard to case and the first match wins. A missing header gives an
    // empty value, which atender turns into a body length of 0.
    [[nodiscard]] QByteArray cabecalho(const QByteArray& nome) const
    {
        for (const auto& [n, v] : cabecalhos)
            if (n.compare(nome, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
};

// The constructor is implicit, so a responder can return just a status such as 404, or {200,
// corpo}. semResposta takes precedence over the other fields, and a non-empty bruto over status
// and corpo.
struct RespostaHttp {
    RespostaHttp(int s = 200, QByteArray c = {}, bool sem = false, QByteArray b = {})
        : status(s), corpo(std::move(c)), semResposta(sem), bruto(std::move(b))
    {
    }
    int status = 200;
    QByteArray corpo;
    bool semResposta = false; // keeps the connection open without a word until the client gives up
    QByteArray bruto;         // sent as it is instead of a well-formed reply
};

class FakeServidorHttp {
public:
    explicit FakeServidorHttp(std::function<RespostaHttp(const PedidoHttp&)> responder)
        : m_responder(std::move(responder))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        // The port stays 0, so the system picks a free one and servers can run side by side;
        // getsockname then tells which.
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // The socket listens before the constructor returns, so a client may connect at once and
        // wait in the queue until the thread accepts it.
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 16) != 0)
            throw std::runtime_error("fake http: cannot listen on 127.0.0.1");
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
        m_porta = ntohs(a.sin_port);
        // Started last, when the socket and the port it relies on are set.
        m_thread = std::thread([this] { rodar(); });
    }
    ~FakeServidorHttp()
    {
        // The order matters: the flag ends the loops, join waits for the thread and for a
        // responder still running, and only then is the socket closed, so the thread never polls a
        // closed descriptor.
        m_parar = true;
        m_thread.join();
        ::close(m_fd);
    }
    FakeServidorHttp(const FakeServidorHttp&) = delete;
    FakeServidorHttp& operator=(const FakeServidorHttp&) = delete;

    [[nodiscard]] int porta() const { return m_porta; }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_porta); }
    // Returns a copy taken under the lock, so the caller can walk it while new requests arrive.
    [[nodiscard]] QList<PedidoHttp> pedidos() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pedidos;
    }
    // "POST api/Pay" lines of the requests in order.
    [[nodiscard]] QStringList caminhos() const
    {
        QStringList r;
        // mid(1) drops the leading slash of the path: "/api/Pay" becomes "api/Pay".
        for (const PedidoHttp& p : pedidos())
            r << QString::fromLatin1(p.metodo + ' ' + p.caminho.mid(1));
        return r;
    }
    void limpar()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pedidos.clear();
    }

private:
    // Waits until fd has something to read, in slices of 20 ms so that a stop request is noticed
    // soon. True can also mean that the other end closed, which recv then reports; false means
    // stopping or a failed poll.
    bool esperar(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        while (!m_parar) {
            const int r = ::poll(&p, 1, 20);
            if (r > 0)
                return true;
            if (r < 0)
                return false;
        }
        return false;
    }
    void rodar()
    {
        while (!m_parar) {
            if (!esperar(m_fd))
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c >= 0) {
                atender(c);
                ::close(c);
            }
        }
    }
    // Gathers bytes until the request is whole, since headers and body may arrive in several
    // pieces. A client that closes early, or a stop, ends it with nothing recorded.
    void atender(int c)
    {
        QByteArray dados;
        qsizetype fim = -1;
        qsizetype tamanho = 0;
        PedidoHttp p;
        char buf[4096];
        for (;;) {
            if (fim < 0) {
                fim = dados.indexOf("\r\n\r\n");
                if (fim >= 0) {
                    const QList<QByteArray> linhas = dados.left(fim).split('\n');
                    // Lines were split at the line feed, so trimmed removes the carriage return
                    // left at the end.
                    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
                    p.metodo = inicio.value(0);
                    p.caminho = inicio.value(1);
                    for (int i = 1; i < linhas.size(); ++i) {
                        const qsizetype dp = linhas[i].indexOf(':');
                        if (dp > 0)
                            p.cabecalhos.append({linhas[i].left(dp).trimmed(), linhas[i].mid(dp + 1).trimmed()});
                    }
                    tamanho = p.cabecalho("Content-Length").toLongLong();
                }
            }
            // The 4 is the blank-line mark: with fim at 100 and a Content-Length of 20, reading
            // stops at 124 bytes.
            if (fim >= 0 && dados.size() >= fim + 4 + tamanho)
                break;
            if (!esperar(c))
                return;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            dados.append(buf, n);
        }
        p.corpo = dados.mid(fim + 4, tamanho);
        {
            // Recorded before the answer goes out, so a client that has its reply finds the
            // request in pedidos(). The lock ends with this block, which lets the responder call
            // pedidos() itself without a deadlock.
            std::lock_guard<std::mutex> l(m_mutex);
            m_pedidos.append(p);
        }
        const RespostaHttp r = m_responder(p);
        if (r.semResposta) {
            // the client times out and closes its end
            while (esperar(c) && ::recv(c, buf, sizeof buf, 0) > 0) {
            }
            return;
        }
        QByteArray saida = r.bruto;
        // The length counts the bytes of corpo, and "Connection: close" tells the client not to
        // reuse a connection that rodar closes after this reply.
        if (saida.isEmpty())
            saida = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: application/json\r\n"
                    "Connection: close\r\nContent-Length: " + QByteArray::number(r.corpo.size()) + "\r\n\r\n" + r.corpo;
        ::send(c, saida.constData(), size_t(saida.size()), MSG_NOSIGNAL);
    }

    std::function<RespostaHttp(const PedidoHttp&)> m_responder;
    int m_fd = -1;
    int m_porta = 0;
    std::atomic<bool> m_parar{false};
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    QList<PedidoHttp> m_pedidos;
    std::thread m_thread;
};
