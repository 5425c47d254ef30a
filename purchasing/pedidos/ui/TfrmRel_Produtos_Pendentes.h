// "Relatório de Produtos Pendentes para Entrega": the lines of the pending orders by product, with a
// quantity subtotal per product.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "purchasing/pedidos/ui/JanelaRelatorioOC.h"

#include <optional>

namespace kiv::purchasing::pedidos::ui {

class TfrmRel_Produtos_Pendentes : public JanelaRelatorioOC {
    Q_OBJECT
public:
    explicit TfrmRel_Produtos_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent = nullptr);

    void FormShow();
    void btn3Click();          // "Visualizar"
    void btn8Click();          // group 1 from the group register
    void btn9Click();
    void btn10Click();
    void SpeedButton1Click();  // brand from the brand register
    void SpeedButton2Click();  // product from the product look-up
    void btnFornecedorClick(); // supplier from the supplier register

    platform::db::Query qryGrupo1;
    platform::db::Query qryGrupo2;
    platform::db::Query qryGrupo3;
    platform::db::MemDataset cds1;

    platform::ui::DbLookupComboBox* dblkcbbCODIGO_GRUPO1 = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbCODIGO_GRUPO2 = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbCODIGO_GRUPO3 = nullptr;
    platform::ui::DbLookupComboBox* DBLookupComboBox1 = nullptr; // product
    platform::ui::DbLookupComboBox* dblkcbbMarca = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbFornecedor = nullptr;
    QPushButton* btn8 = nullptr;
    QPushButton* btn9 = nullptr;
    QPushButton* btn10 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* btnFornecedor = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void abreGrupos();
    void grupoDoCadastro(int nivel);

    std::optional<platform::report::DatasetDataSource> m_frxDBGarantias; // cds1 once it has its fields
};

} // namespace kiv::purchasing::pedidos::ui
