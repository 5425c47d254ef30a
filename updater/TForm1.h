// The updater's one window "Atualização": it cannot be closed by the user, shows that it works while the
// update runs on its activation, and asks whether to try again when a file of the program was in use.
#pragma once

#include "updater/Atualizacao.h"

#include <QDialog>

class QProgressBar;
class QTimer;

namespace kiv::updater {

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QString pastaPrograma, QWidget* parent = nullptr);

    void tmr1Timer();
    // The update; the message and retry question go through `pergunta`/`avisa` (tests answer them).
    void atualiza();

    std::function<void(const QString&)> avisa;
    std::function<bool(const QString&)> perguntaDeNovo;

    QProgressBar* prb1 = nullptr;
    QTimer* tmr1 = nullptr;
    Atualizador atualizador;
    ResultadoAtualizacao ultimo;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override {}  // no way to interrupt it

private:
    unsigned char m_contador = 1;
    bool m_feito = false;
};

} // namespace kiv::updater
