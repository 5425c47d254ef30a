// "Contas Pagar": the instalments of a new series, editable before they are saved.
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

class TfrmContas_Pagar_Novo_Titulos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Pagar_Novo_Titulos(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    void carrega(const QList<Parcela>& parcelas, int fornecedor, int tipo);
    // The series as edited; empty after "&Cancela" (nothing is saved).
    [[nodiscard]] QList<Parcela> parcelas() const;
    void btnGravarClick();
    void btnCancelaClick();

    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    void onClose(platform::ui::CloseAction& action) override;

private:
    bool recusaCelula();

    TfrmContas_Pagar& m_tela;
    int m_fornecedor = 0;
    int m_tipo = 0;
    bool m_cancelado = false;
};

} // namespace kiv::finance::pagar::ui
