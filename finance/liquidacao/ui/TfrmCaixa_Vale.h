// The voucher redemption dialog every voucher payment passes: number and security code checked
// against the vouchers; the caller reads `ok` and the voucher found.
#pragma once

#include "finance/liquidacao/ValesFinanceiro.h"
#include "finance/liquidacao/ui/ServicosLiquidacao.h"
#include "platform/ui/BaseWindow.h"

#include <QLineEdit>
#include <QPushButton>

namespace kiv::finance::liquidacao::ui {

class TfrmCaixa_Vale : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCaixa_Vale(ServicosLiquidacao servicos, QWidget* parent = nullptr);

    // The amount the caller means to pay, shown read-only.
    void defineValor(const Decimal& valor);
    void btnGravarClick();
    void btnCancelarClick();

    bool ok = false;
    ValeResgate vale;

    QLineEdit* edtValor;
    QLineEdit* edtNumVale;
    QLineEdit* edtCodigo;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    void onShow() override;

private:
    ServicosLiquidacao m_s;
};

} // namespace kiv::finance::liquidacao::ui
