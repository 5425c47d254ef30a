// The agent's update window "Atualização": starts the updater program, or brings the database up to the
// central structure and runs its data commands, with the log and the progress.
#pragma once

#include "shell/AtualizacaoEstrutura.h"

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kiv::server_agent {
class TDMServidor;
}

namespace kiv::server_agent::ui {

// The database administrator's login, asked in two boxes over `pai` (the name, "postgres" to start with, then its
// password), for the steps only the owner of the tables takes.
[[nodiscard]] shell::PedeAdministrador pedeAdministrador(QWidget* pai);

class TfrmAtualizacao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAtualizacao(TDMServidor& dm, QWidget* parent = nullptr);

    void btnAtualizarProgramaClick();
    void btnEstruturaClick();

    // Starts a program on its own, without waiting; false when it did not start.
    std::function<bool(const QString& programa)> inicia;
    std::function<void(const QString&)> avisa;
    shell::PedeAdministrador pedeAdministrador;

    QPushButton* btnAtualizarPrograma = nullptr;
    QPushButton* btnEstrutura = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QProgressBar* pb1 = nullptr;

private:
    TDMServidor& m_dm;
};

} // namespace kiv::server_agent::ui
