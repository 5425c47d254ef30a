// "Contas Pagar Liquidação": pays the marked open titles of the payables list, spreading the fine,
// interest and discount typed as totals over them in proportion to their values.
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

class TfrmContas_Pagar_Liquidacao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Pagar_Liquidacao(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    void FormShow();
    void calcula_total();
    // The space bar on the current title.
    void marca(int linha);
    void edtMultaExit();
    void edtJurosExit();
    void edtDescontoExit();
    // Entering "Desconto" or "Total Liquido": the supervisor right; false sends the focus back.
    bool liberaMaster();
    void btnLiquidarClick();

    [[nodiscard]] const QList<TituloLiquidacao>& titulos() const { return m_titulos; }

    QDateEdit* edtData = nullptr;
    QLineEdit* edtTotalTitulos = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtTotalLiquido = nullptr;
    QComboBox* dblkcbbBanco = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btnLiquidar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void mostraTitulos();
    void saiValor(QLineEdit* e);
    [[nodiscard]] ValoresLiquidacao valores() const;

    TfrmContas_Pagar& m_tela;
    QList<TituloLiquidacao> m_titulos;
    QList<TituloLiquidacao> m_todos;   // the caller's rows, marked or not
    Decimal m_esperado;
};

} // namespace kiv::finance::pagar::ui
