// "Relatório de Compras Por Periodo": the incoming invoices of a period, grouped by supplier, with a
// total per supplier and a grand total.
#pragma once

#include "purchasing/pedidos/ui/JanelaComprasNf.h"

namespace kiv::purchasing::pedidos::ui {

class TfrmRel_Compras_Por_Periodo : public JanelaComprasNf {
    Q_OBJECT
public:
    TfrmRel_Compras_Por_Periodo(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent = nullptr);

    void FormShow();
    void btn3Click(); // "Visualizar"

    QPushButton* btn3 = nullptr;

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::purchasing::pedidos::ui
