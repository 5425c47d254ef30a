// The boletos a bank account's API reports as written off since a date, beside their titles, and
// the settlement of the open ones.
#pragma once

#include "finance/cobranca/BoletosTitulo.h"
#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::cobranca::ui {

class TfrmBoleto_Consulta final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBoleto_Consulta(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnConsultaClick();
    void btnLiquidarClick();
    // The space bar: "OK" <-> "Não" on the current row.
    void alternaLinha();

    [[nodiscard]] const QList<BoletoConsultado>& boletos() const { return m_boletos; }

    QComboBox* cmbBanco = nullptr;     // "Escolha o banco"
    QLineEdit* edtData = nullptr;      // "Data"
    QPushButton* btnConsulta = nullptr;
    QTableWidget* grdBoletos = nullptr;
    QGroupBox* grpLiquidar = nullptr;
    QPushButton* btnLiquidar = nullptr;
    QPlainTextEdit* memRelatorio = nullptr;  // hidden

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void mostraLinha(int i);

    ServicosCobranca m_s;
    QList<BoletoConsultado> m_boletos;
};

} // namespace kiv::finance::cobranca::ui
