// "Zerar Estoque por Grupos": negative stock of the chosen groups back to zero.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QPushButton;

namespace kiv::registers::estoque::ui {

class TfrmZerar_Estoque_Grupo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmZerar_Estoque_Grupo(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    void FormShow();
    void btn3Click();

    QComboBox* dblkcbbGrupo1 = nullptr;
    QComboBox* dblkcbbGrupo2 = nullptr;
    QComboBox* dblkcbbGrupo3 = nullptr;
    // Both stay null until the constructor calls botoesZerar.
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    // `nivel` is the level just changed: 1 reloads groups 2 and 3, 2 reloads group 3 only.
    void cascata(int nivel);
    // The "..." buttons' click handlers refer to this member, so it must not be replaced by a
    // shorter-lived copy.
    shell::ui::CadastroContext m_ctx;
};

} // namespace kiv::registers::estoque::ui
