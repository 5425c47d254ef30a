// "Relatórios de Pedidos": the orders in three kinds (with items, summarised with the invoice
// number, totals per customer).
#pragma once

#include "reports/ui/JanelaRelatorio.h"

// Declares a report window whose public controls hold the state: filtro() reads them into a
// FiltroPedidos, and monta() builds the report from that.
class QCheckBox;
class QLineEdit;

namespace kiv::reports::ui {

class TfrmRel_Pedidos : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Pedidos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                    QWidget* parent = nullptr);

    QLineEdit* edtNumPedido = nullptr;
    QComboBox* cbbVendedor = nullptr;
    QComboBox* cbbCliente = nullptr;
    QComboBox* cbbRepresentante = nullptr;
    QComboBox* cbbMarca = nullptr;
    QComboBox* cbbTipo = nullptr;
    // The item's data, not its caption, is the column name given to the report.
    QComboBox* cbbOrdem = nullptr;
    QComboBox* cbbStatus = nullptr;
    QComboBox* cbbTipoPedido = nullptr;
    QComboBox* cbbOrigem = nullptr;
    // Enables dtp1 and dtp2; their dates are kept while it is off.
    QCheckBox* chkData = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QCheckBox* chkNaoFaturados = nullptr;
    QCheckBox* chkNaoMostrarValores = nullptr;

    [[nodiscard]] FiltroPedidos filtro();

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
