// "Escolhe Filial": the branch the payables windows work on.
#pragma once

#include "platform/ui/BaseWindow.h"

class QComboBox;
class QPushButton;

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::finance::pagar::ui {

// The choice is not returned by a method: it is the current row of the data module's qryFiliais,
// which is closed after a cancel.
class TfrmEscolhe_Filial : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmEscolhe_Filial(shell::Tdmgeral& dm, QWidget* parent = nullptr);
    void FormShow();
    void btnOKClick();
    void btnCancelaClick();

    QComboBox* dblkcbbFilial = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    // Held by reference, so the data module has to outlive the window.
    shell::Tdmgeral& m_dm;
};

} // namespace kiv::finance::pagar::ui
