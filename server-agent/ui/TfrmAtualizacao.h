// The agent's update window "Atualização": starts the updater program, or brings the database up to the
// central structure and runs its data commands, with the log and the progress.
#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kiv::server_agent {
class TDMServidor;
}

namespace kiv::server_agent::ui {

class TfrmAtualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAtualizacao(TDMServidor& dm, QWidget* parent = nullptr);

    void btnAtualizarProgramaClick();
    void btnEstruturaClick();

    // Starts a program on its own, without waiting; false when it did not start.
    std::function<bool(const QString& programa)> inicia;
    std::function<void(const QString&)> avisa;

    QPushButton* btnAtualizarPrograma = nullptr;
    QPushButton* btnEstrutura = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QProgressBar* pb1 = nullptr;

private:
    TDMServidor& m_dm;
};

} // namespace kiv::server_agent::ui
