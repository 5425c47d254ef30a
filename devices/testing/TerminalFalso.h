// A serial device on a pseudo-terminal, for tests: the program opens the slave side as its serial
// port; the test reads what it sent and answers on the master side.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace kiv::devices::testing {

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

    // The replies to give, each in one or more pieces. The pause the scale makes after a request
    // (any pause but the short one within a frame) writes the next reply's first piece; the short
    // pause writes the next piece of the reply under way.
    void roteiro(const QList<QList<QByteArray>>& respostas);
    [[nodiscard]] int respostasPendentes() const { return int(m_respostas.size()); }
    // The pause to give the device port: it answers instead of sleeping.
    [[nodiscard]] std::function<void(int ms)> pausa();

private:
    void pausou(int ms);

    int m_mestre = -1;
    int m_escravo = -1;  // kept open so the test sees what waits on the program's side
    QString m_porta;
    QByteArray m_todo;
    QList<QList<QByteArray>> m_respostas;
    QList<QByteArray> m_pedacos;  // the rest of the reply under way
};

} // namespace kiv::devices::testing
