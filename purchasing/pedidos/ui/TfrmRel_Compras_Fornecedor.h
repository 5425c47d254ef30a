// "Relatório de Compras por Fornecedor": the incoming invoices of a period and supplier in a grid
// with their sum, the items of the selected one below, and their report.
#pragma once

#include "platform/ui/DataSource.h"
#include "purchasing/pedidos/ui/JanelaComprasNf.h"

class QLineEdit;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::purchasing::pedidos::ui {

class TfrmRel_Compras_Fornecedor : public JanelaComprasNf {
    Q_OBJECT
public:
    TfrmRel_Compras_Fornecedor(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent = nullptr);
    ~TfrmRel_Compras_Fornecedor() override;

    void FormShow();
    void chk1Click();
    void btn1Click(); // "Filtrar"
    void btn3Click(); // "Visualizar"
    void ds1DataChange();

    QPushButton* btn1 = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DbGrid* dbgrd2 = nullptr;
    QLineEdit* edtTotal = nullptr;
    QPushButton* btn3 = nullptr;
    platform::db::Query qry2;
    platform::ui::DataSource ds1;
    platform::ui::DataSource ds2;

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::purchasing::pedidos::ui
