// The purchase-order, purchase and warranty-order report windows: filters, then a preview of the
// window's own report.
#pragma once

#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kiv::purchasing::pedidos::ui {

enum class RelatorioCompra {
    ProdutosPendentes,   // TfrmRel_Produtos_Pendentes
    OCPendentes,         // TfrmRel_OC_Pendentes
    OCRecebidas,         // TfrmRel_OC_Recebidas
    ComprasFornecedor,   // TfrmRel_Compras_Fornecedor
    ComprasPeriodo,      // TfrmRel_Compras_Por_Periodo
    OGProdutosPendentes, // TfrmRel_OG_Produtos_Pendentes
    OGPendentes,         // TfrmRel_OG_Pendentes
    OGRecebidas          // TfrmRel_OG_Recebidas
};

class TfrmRelatoriosCompra : public QDialog {
    Q_OBJECT
public:
    TfrmRelatoriosCompra(ServicosPedidos servicos, RelatorioCompra tipo, QWidget* parent = nullptr);

    void btn3Click(); // "Visualizar"

    QCheckBox* chk1 = nullptr;
    QLineEdit* MEDDataInicio = nullptr;
    QLineEdit* MEDDataFim = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QLineEdit* edtProduto = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosPedidos m_s;
    RelatorioCompra m_tipo;
};

} // namespace kiv::purchasing::pedidos::ui
