// The structure-update window "Atualizador": brings the local database up to the central structure table
// through the program's one structure applier, once no other session is open on the database.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/AtualizacaoEstrutura.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmAtualiza : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAtualiza(ContextoConf& contexto, QWidget* parent = nullptr);

    // "Verificar Estrutura": refuses, listing them, while other sessions are open; then the update, its
    // log in the memo, and a message when something was not applied.
    void btnVerificarClick();
    [[nodiscard]] const shell::ResultadoEstrutura& resultado() const { return m_resultado; }

    QLabel* img1 = nullptr;
    QLabel* lblAguarde = nullptr;
    QPushButton* btnVerificar = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPlainTextEdit* mmo1 = nullptr;

private:
    ContextoConf& m_ctx;
    shell::ResultadoEstrutura m_resultado;
};

} // namespace kiv::conf_tool::ui
