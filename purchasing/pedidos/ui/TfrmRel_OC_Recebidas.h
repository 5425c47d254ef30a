// "Relatório de Ordens de Compras Recebidas": the received orders of an order-date period, each
// with its lines.
#pragma once

#include "purchasing/pedidos/ui/JanelaRelatorioOC.h"

namespace kiv::purchasing::pedidos::ui {

class TfrmRel_OC_Recebidas : public JanelaOrdensOC {
    Q_OBJECT
public:
    explicit TfrmRel_OC_Recebidas(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent = nullptr);

    void FormShow();
    void btn3Click(); // "Visualizar"

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::purchasing::pedidos::ui
