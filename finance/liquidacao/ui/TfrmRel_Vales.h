// The vouchers report window: situation, customer, seller and the two date ranges, then the preview.
#pragma once

#include "finance/liquidacao/ui/ServicosLiquidacao.h"
#include "platform/ui/BaseWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::finance::liquidacao {
// A declaration is enough to name the return type here; whoever calls filtro() needs the full type
// from ValesFinanceiro.h.
struct FiltroVales;
}

namespace kiv::finance::liquidacao::ui {


class TfrmRel_Vales : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmRel_Vales(ServicosLiquidacao servicos, QWidget* parent = nullptr);

    // The filters as the window holds them.
    [[nodiscard]] FiltroVales filtro() const;
    void btnVisualizarClick();
    void btnClienteClick();
    void btnVendedorClick();

    // The constructor creates the widgets with the window as parent, so Qt deletes them with it.
    QComboBox* cbbSituacao;
    QComboBox* cbbCliente;
    QPushButton* btnCliente;
    QComboBox* cbbVendedor;
    QPushButton* btnVendedor;
    QCheckBox* chkEmissao;
    QDateEdit* edtEmissaoDe;
    QDateEdit* edtEmissaoAte;
    QCheckBox* chkUtilizacao;
    QDateEdit* edtUtilizacaoDe;
    QDateEdit* edtUtilizacaoAte;
    QLineEdit* edtNumVale;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

protected:
    // Queries through m_s.conn, so the connection must be set before the window is shown.
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void recarregaListas();
    // Held by value; its janela and mostraRelatorio callbacks may be empty, and the handlers test
    // them before calling.
    ServicosLiquidacao m_s;
};

} // namespace kiv::finance::liquidacao::ui
