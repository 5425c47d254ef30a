#include "devices/testing/TerminalFalso.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kiv::devices::testing {

namespace {

// The scale's pause within a frame (what follows within it belongs to the frame).
constexpr int kPausaQuadro = 50;

} // namespace

TerminalFalso::TerminalFalso()
{
    m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_mestre < 0 || ::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const char* nome = ::ptsname(m_mestre);
    if (!nome)
        throw std::runtime_error("no pseudo-terminal name");
    m_porta = QString::fromLatin1(nome);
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
        const ssize_t n = ::read(m_mestre, b, sizeof b);
        if (n <= 0)
            break;
        r.append(b, int(n));
    }
    m_todo += r;
    return r;
}

void TerminalFalso::escreve(const QByteArray& bytes)
{
    int antes = 0;
    ::ioctl(m_escravo, FIONREAD, &antes);
    qsizetype feitos = 0;
    QElapsedTimer t;
    t.start();
    while (feitos < bytes.size()) {
        const ssize_t n = ::write(m_mestre, bytes.constData() + feitos, size_t(bytes.size() - feitos));
        if (n > 0) {
            feitos += n;
        } else {
            pollfd p {m_mestre, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0)
                throw std::runtime_error("the pseudo-terminal does not take the reply");
        }
    }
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

void TerminalFalso::roteiro(const QList<QList<QByteArray>>& respostas)
{
    m_respostas = respostas;
    m_pedacos.clear();
}

std::function<void(int)> TerminalFalso::pausa()
{
    return [this](int ms) { pausou(ms); };
}

void TerminalFalso::pausou(int ms)
{
    (void)recebido();
    if (ms == kPausaQuadro) {
        if (!m_pedacos.isEmpty())
            escreve(m_pedacos.takeFirst());
        return;
    }
    if (m_respostas.isEmpty())
        return;
    m_pedacos = m_respostas.takeFirst();
    if (!m_pedacos.isEmpty())
        escreve(m_pedacos.takeFirst());
}

} // namespace kiv::devices::testing
