// "Exclusão de Produtos": many products deleted at once, by a code range or by groups,
// optionally only one brand's rows.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kiv::registers::estoque::ui {

class TfrmExcluir_Produtos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmExcluir_Produtos(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    void FormShow();
    void rg1Click();
    void btn3Click();
    // The product look-up, modally: the chosen product's code goes into the edit.
    void escolheCodigo(QLineEdit* destino);

    QRadioButton* rbCodigo = nullptr;
    QRadioButton* rbGrupo = nullptr;
    QGroupBox* grpCodigo = nullptr;
    QGroupBox* grpGrupo = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QComboBox* JvDBLookupCombo1 = nullptr;
    QComboBox* JvDBLookupCombo2 = nullptr;
    QComboBox* JvDBLookupCombo3 = nullptr;
    QComboBox* JvDBLookupCombo4 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_ctx;
};

} // namespace kiv::registers::estoque::ui
