// Scales for tests. A serial device on a pseudo-terminal: the program opens the slave side as its serial port;
// the test reads what it sent and answers on the master side. A scale on a TCP port of 127.0.0.1 that answers
// each request. Both write a reply that comes in pieces from a timer of their own thread, so the program reads
// it as a real line delivers it, while it waits.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

namespace kiv::devices::testing {

// Writes pieces one after the other, `intervaloMs` apart, from an event loop of its own thread.
class EscritorTemporizado {
public:
    EscritorTemporizado();
    ~EscritorTemporizado();
    EscritorTemporizado(const EscritorTemporizado&) = delete;
    EscritorTemporizado& operator=(const EscritorTemporizado&) = delete;

    // Each piece `intervaloMs` after the one before, the first `intervaloMs` from now.
    void agenda(QList<QByteArray> pedacos, int intervaloMs, std::function<void(const QByteArray&)> escreve);

private:
    struct Dados;
    std::unique_ptr<Dados> m;
};

class TerminalFalso {
public:
    TerminalFalso();
    ~TerminalFalso();
    TerminalFalso(const TerminalFalso&) = delete;
    TerminalFalso& operator=(const TerminalFalso&) = delete;

    // The device path to use as the port ("/dev/pts/N").
    [[nodiscard]] const QString& porta() const { return m_porta; }

    // What the program sent since the last call, without waiting.
    QByteArray recebido();
    // Everything the program sent since the fake was made.
    [[nodiscard]] const QByteArray& todoRecebido() { (void)recebido(); return m_todo; }
    // Writes the bytes and returns once they are readable on the program's side.
    void escreve(const QByteArray& bytes);

    // The replies to give, each in one or more pieces. The pause the scale makes after a request writes the next
    // reply: its first piece at once, the others `intervaloMs` apart while the program reads.
    void roteiro(const QList<QList<QByteArray>>& respostas, int intervaloMs = 0);
    [[nodiscard]] int respostasPendentes() const { return int(m_respostas.size()); }
    // The pause to give the device port: it answers instead of sleeping.
    [[nodiscard]] std::function<void(int ms)> pausa();

private:
    void pausou(int ms);
    void escreveSemEsperar(const QByteArray& bytes);

    int m_mestre = -1;
    int m_escravo = -1;  // kept open so the test sees what waits on the program's side
    QString m_porta;
    QByteArray m_todo;
    QList<QList<QByteArray>> m_respostas;
    int m_intervalo = 0;
    std::mutex m_escrita;
    // Last, so its thread stops before the terminal closes.
    EscritorTemporizado m_escritor;
};

// A scale on TCP (port "TCP:127.0.0.1:<porta()>"): every request it gets is answered with the next reply of the
// script, its pieces `intervaloMs` apart; with nothing left it stays silent.
class BalancaTcpFalsa {
public:
    BalancaTcpFalsa();
    ~BalancaTcpFalsa();
    BalancaTcpFalsa(const BalancaTcpFalsa&) = delete;
    BalancaTcpFalsa& operator=(const BalancaTcpFalsa&) = delete;

    [[nodiscard]] int porta() const;
    void roteiro(const QList<QList<QByteArray>>& respostas, int intervaloMs = 0);
    // Everything the program sent.
    [[nodiscard]] QByteArray recebido() const;
    [[nodiscard]] int respostasPendentes() const;

private:
    struct Dados;
    std::unique_ptr<Dados> m;
};

} // namespace kiv::devices::testing
