// "Zerar Estoque Negativo": negative stock back to zero, optionally of one group 1.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QPushButton;

namespace kiv::registers::estoque::ui {

class TfrmZerar_Estoque_Negativo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmZerar_Estoque_Negativo(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    void FormShow();
    void btn3Click();

    QComboBox* dblkcbbGrupo1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_ctx;
};

} // namespace kiv::registers::estoque::ui
