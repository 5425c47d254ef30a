// The boleto of the receivables screen's current title: bank, fee and remark.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kiv::finance::cobranca::ui {

class TfrmContas_Receber_boleto final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_boleto(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnGerarClick();
    // Leaving "Taxa do boleto": formatted, or "Valor inválido" with the focus kept.
    bool edtTaxaExit();

    QComboBox* cmbBanco = nullptr;        // "Banco"
    QLineEdit* edtTaxa = nullptr;         // "Taxa do boleto"
    QPlainTextEdit* memObs = nullptr;     // "Observação"
    QPushButton* btnGerar = nullptr;

protected:
    void onShow() override { FormShow(); }
    // Esc closes the window with nothing generated.
    bool onKeyDown(QKeyEvent& event) override;

private:
    ServicosCobranca m_s;
};

} // namespace kiv::finance::cobranca::ui
