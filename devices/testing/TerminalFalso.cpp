/*
 * Plays the scale's side of a serial or TCP line, giving replies from a script and keeping what it
 * receives. On the terminal, the pause of the device port triggers a reply: the callback from
 * pausa() drains the request, writes the first piece in the caller's thread and hands the rest to
 * the timed writer. On TCP, incoming bytes trigger it, and the socket work runs in the server's
 * own thread, with a mutex around the script and the received bytes. The script has to be loaded
 * before the program asks, since a request that finds none gets no reply. Destroying a fake stops
 * its thread and drops the pieces still to come.
 */
#include "devices/testing/TerminalFalso.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <condition_variable>

namespace kiv::devices::testing {

// ---- timed writer

struct EscritorTemporizado::Dados {
    QThread thread;
    QObject* contexto = nullptr;  // lives in `thread`
};

EscritorTemporizado::EscritorTemporizado() : m(std::make_unique<Dados>())
{
    m->contexto = new QObject;
    m->contexto->moveToThread(&m->thread);
    // An object may not be deleted from another thread while its own still runs, so the thread
    // itself disposes of the context as it ends.
    QObject::connect(&m->thread, &QThread::finished, m->contexto, &QObject::deleteLater);
    m->thread.start();
}

EscritorTemporizado::~EscritorTemporizado()
{
    // Timers that have not fired by now never do, so no callback runs once wait() has returned.
    m->thread.quit();
    m->thread.wait();
}

namespace {

void proximo(QObject* contexto, QList<QByteArray> pedacos, int intervalo, std::function<void(const QByteArray&)> escreve)
{
    if (pedacos.isEmpty())
        return;
    escreve(pedacos.takeFirst());
    if (pedacos.isEmpty())
        return;
    // The context makes the timer fire in its thread and cancels it when the context goes. Each
    // round copies the shortened list: with {A, B, C} and 60 ms, A is written now, B at 60 and C
    // at 120.
    QTimer::singleShot(intervalo, contexto, [contexto, pedacos, intervalo, escreve] {
        proximo(contexto, pedacos, intervalo, escreve);
    });
}

} // namespace

void EscritorTemporizado::agenda(QList<QByteArray> pedacos, int intervaloMs, std::function<void(const QByteArray&)> escreve)
{
    QObject* c = m->contexto;
    // A timer needs the event loop of the thread that starts it, so the call is queued to the
    // writer's thread and agenda returns at once.
    QMetaObject::invokeMethod(c, [c, pedacos = std::move(pedacos), intervaloMs, escreve = std::move(escreve)] {
        QTimer::singleShot(intervaloMs, c, [c, pedacos, intervaloMs, escreve] { proximo(c, pedacos, intervaloMs, escreve); });
    });
}

// ---- pseudo-terminal

TerminalFalso::TerminalFalso()
{
    m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_mestre < 0 || ::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const char* nome = ::ptsname(m_mestre);
    if (!nome)
        throw std::runtime_error("no pseudo-terminal name");
    m_porta = QString::fromLatin1(nome);
    // While this end stays open, the master does not see a hang-up when the program closes its
    // port, so recebido() can still fetch the last bytes sent.
    m_escravo = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_escravo < 0)
        throw std::runtime_error("cannot open the pseudo-terminal's slave");
    // Raw from the start: no echo, no line editing, CR stays CR.
    termios t {};
    ::tcgetattr(m_escravo, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_escravo, TCSANOW, &t);
    ::fcntl(m_mestre, F_SETFL, ::fcntl(m_mestre, F_GETFL) | O_NONBLOCK);
}

TerminalFalso::~TerminalFalso()
{
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_mestre >= 0)
        ::close(m_mestre);
}

QByteArray TerminalFalso::recebido()
{
    QByteArray r;
    char b[512];
    for (;;) {
        // The master is non-blocking, so the loop ends with an error result as soon as nothing is
        // left to read.
        const ssize_t n = ::read(m_mestre, b, sizeof b);
        if (n <= 0)
            break;
        r.append(b, int(n));
    }
    m_todo += r;
    return r;
}

void TerminalFalso::escreveSemEsperar(const QByteArray& bytes)
{
    // The test's thread and the writer's thread both come through here; the lock keeps their
    // pieces from mixing when a write is only partly accepted.
    std::lock_guard trava(m_escrita);
    qsizetype feitos = 0;
    while (feitos < bytes.size()) {
        const ssize_t n = ::write(m_mestre, bytes.constData() + feitos, size_t(bytes.size() - feitos));
        if (n > 0) {
            feitos += n;
        } else {
            pollfd p {m_mestre, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0)
                return;  // the terminal takes nothing more: the program sees a short reply
        }
    }
}

void TerminalFalso::escreve(const QByteArray& bytes)
{
    // Bytes already waiting are counted first, so only growth proves arrival: with 3 unread and 8
    // written, the loop waits for 11. The program must not read meanwhile, or the total is never
    // reached and the call throws after 5 seconds.
    int antes = 0;
    ::ioctl(m_escravo, FIONREAD, &antes);
    QElapsedTimer t;
    t.start();
    escreveSemEsperar(bytes);
    // The terminal hands the bytes over on its own time: wait until all of them wait there.
    int agora = 0;
    do {
        pollfd p {m_escravo, POLLIN, 0};
        ::poll(&p, 1, 100);
        ::ioctl(m_escravo, FIONREAD, &agora);
        if (agora >= antes + bytes.size())
            return;
        ::sched_yield();
    } while (t.elapsed() < 5000);
    throw std::runtime_error("the reply did not reach the program's side");
}

void TerminalFalso::roteiro(const QList<QList<QByteArray>>& respostas, int intervaloMs)
{
    // Replaces whatever was left of an earlier script. These members have no lock, so this call
    // and the pauses belong in the same thread.
    m_respostas = respostas;
    m_intervalo = intervaloMs;
}

std::function<void(int)> TerminalFalso::pausa()
{
    // The function holds a bare pointer to the terminal, which must outlive the port that calls
    // it.
    return [this](int ms) { pausou(ms); };
}

void TerminalFalso::pausou(int)
{
    (void)recebido();
    if (m_respostas.isEmpty())
        return;
    // Each pause uses up one reply, even an empty one, which therefore stands for a request left
    // unanswered.
    QList<QByteArray> pedacos = m_respostas.takeFirst();
    if (pedacos.isEmpty())
        return;
    // The first piece is there when the pause ends; the others come while the program reads.
    escreve(pedacos.takeFirst());
    // These pieces arrive while the program is reading, so the byte count that escreve() waits for
    // would not hold; they go out without that check.
    m_escritor.agenda(pedacos, m_intervalo, [this](const QByteArray& b) { escreveSemEsperar(b); });
}

// ---- TCP

struct BalancaTcpFalsa::Dados {
    QThread thread;
    QTcpServer* servidor = nullptr;  // lives in `thread`
    int porta = 0;
    mutable std::mutex mutex;
    QList<QList<QByteArray>> respostas;
    int intervalo = 0;
    QByteArray recebido;

    void responde(QTcpSocket* s)
    {
        QList<QByteArray> pedacos;
        int ms = 0;
        {
            // Held only while the script is taken, so the test can query the fake during a slow
            // reply. Each readyRead counts as one request, whatever bytes it brings.
            std::lock_guard trava(mutex);
            recebido += s->readAll();
            if (respostas.isEmpty())
                return;
            pedacos = respostas.takeFirst();
            ms = intervalo;
        }
        envia(QPointer<QTcpSocket>(s), pedacos, ms);
    }

    static void envia(QPointer<QTcpSocket> s, QList<QByteArray> pedacos, int ms)
    {
        // The guarded pointer turns null if the connection goes away between pieces, and the rest
        // is dropped.
        if (!s || pedacos.isEmpty())
            return;
        s->write(pedacos.takeFirst());
        s->flush();
        if (!pedacos.isEmpty())
            QTimer::singleShot(ms, s, [s, pedacos, ms] { envia(s, pedacos, ms); });
    }
};

BalancaTcpFalsa::BalancaTcpFalsa() : m(std::make_unique<Dados>())
{
    m->thread.start();
    std::mutex pronto;
    std::condition_variable aviso;
    bool feito = false;
    auto* inicio = new QObject;
    inicio->moveToThread(&m->thread);
    QMetaObject::invokeMethod(inicio, [this, inicio, &pronto, &aviso, &feito] {
        // Created inside the thread so that the server and its sockets belong to the event loop
        // that serves them.
        m->servidor = new QTcpServer;
        // Port 0 lets the system pick a free one, so several fakes can run side by side.
        m->servidor->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m->servidor, &QTcpServer::newConnection, m->servidor, [this] {
            while (QTcpSocket* s = m->servidor->nextPendingConnection()) {
                s->setParent(m->servidor);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { m->responde(s); });
            }
        });
        QObject::connect(&m->thread, &QThread::finished, m->servidor, &QObject::deleteLater);
        {
            std::lock_guard trava(pronto);
            m->porta = m->servidor->serverPort();
            feito = true;
        }
        aviso.notify_all();
        inicio->deleteLater();
    });
    std::unique_lock trava(pronto);
    // The constructor returns only once the port is known, which is why porta() can read it
    // without the lock.
    aviso.wait(trava, [&] { return feito; });
}

BalancaTcpFalsa::~BalancaTcpFalsa()
{
    m->thread.quit();
    m->thread.wait();
}

int BalancaTcpFalsa::porta() const
{
    return m->porta;
}

void BalancaTcpFalsa::roteiro(const QList<QList<QByteArray>>& respostas, int intervaloMs)
{
    std::lock_guard trava(m->mutex);
    m->respostas = respostas;
    m->intervalo = intervaloMs;
}

QByteArray BalancaTcpFalsa::recebido() const
{
    std::lock_guard trava(m->mutex);
    // Unlike the terminal's recebido(), this does not empty the buffer: it returns a copy of
    // everything since the start.
    return m->recebido;
}

int BalancaTcpFalsa::respostasPendentes() const
{
    std::lock_guard trava(m->mutex);
    return int(m->respostas.size());
}

} // namespace kiv::devices::testing
