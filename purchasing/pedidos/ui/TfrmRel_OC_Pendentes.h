// "Relatório de OC Pendentes para Entrega": the pending orders, each with its lines and the sum of
// their line totals, optionally of an order-date period.
#pragma once

#include "purchasing/pedidos/ui/JanelaRelatorioOC.h"

class QCheckBox;

namespace kiv::purchasing::pedidos::ui {

class TfrmRel_OC_Pendentes : public JanelaOrdensOC {
    Q_OBJECT
public:
    explicit TfrmRel_OC_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent = nullptr);

    void FormShow();
    void chk1Click();
    void btn3Click(); // "Visualizar"

    QCheckBox* chk1 = nullptr; // "Filtrar por data"

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::purchasing::pedidos::ui
