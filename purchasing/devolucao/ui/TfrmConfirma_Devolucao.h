// "Confirma Devolução": the cash desk creates it before a counter-voucher; its "Gravar" does nothing.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv::purchasing::devolucao::ui {

class TfrmConfirma_Devolucao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConfirma_Devolucao(QWidget* parent = nullptr);
    void btnGravarClick() {}

    QLineEdit *edtSequencia, *edtData, *edtModalidade, *edtTotalItens, *edtValorTotal;
    QComboBox* cbbModalidadeReembolso;
    QPlainTextEdit* mmoMotivo;
    QPushButton* btnGravar;
};

} // namespace kiv::purchasing::devolucao::ui
