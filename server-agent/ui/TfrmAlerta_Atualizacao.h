// The release notice: the version released and its notes, "Atualizar" (the installation's update) and
// "Adiar" by a number of days.
#pragma once

#include "server-agent/AtualizacaoAgente.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kiv::server_agent {
class TDMServidor;
}

namespace kiv::server_agent::ui {

class TfrmAlerta_Atualizacao : public QDialog {
    Q_OBJECT
public:
    TfrmAlerta_Atualizacao(TDMServidor& dm, const GanchosAtualizar& ganchos, QWidget* parent = nullptr);

    // Shows the release in the window (label and notes).
    void mostraVersao(const shell::VersaoLiberada& versao);
    void btnAtualizarClick();
    void btnAdiarClick();

    std::function<void(const QString&)> avisa;
    std::function<void()> encerra;   // ends the agent once the update started
    QString pasta;                   // where the unpacking program is fetched to: the current folder

    QLabel* lblVersao = nullptr;
    QTextEdit* redAlteracoes = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QLineEdit* edtDias = nullptr;
    QPushButton* btnAdiar = nullptr;

private:
    TDMServidor& m_dm;
    const GanchosAtualizar& m_ganchos;
};

} // namespace kiv::server_agent::ui
