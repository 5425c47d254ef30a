// "Nova despesa": an expense recorded as a payable title already paid.
#pragma once

#include "finance/pagar/ui/JanelaTituloPagar.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

class TfrmContas_Pagar_Nova_despesa : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Nova_despesa(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    void FormShow();
    void btnSalvarClick();

    QDateEdit* edtLancamento = nullptr;

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::finance::pagar::ui
