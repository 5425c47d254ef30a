// The items still out under warranty, grouped by product and brand with a quantity total per group.
#pragma once

#include "platform/db/Query.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/BaseWindow.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kiv::platform::ui {
class DbLookupComboBox;
class Edit;
} // namespace kiv::platform::ui

namespace kiv::purchasing::pedidos::ui {

// The widgets are plain pointers that Qt's parent-child tree frees; the queries, the template and
// the report rows are held by the object itself.
class TfrmRel_OG_Produtos_Pendentes final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmRel_OG_Produtos_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent = nullptr);

    void FormShow();
    void btn3Click(); // "Visualizar"
    void btn4Click(); // "Cancelar"
    // Has to follow each change of the checked button, as it keeps the visible box and the cleared
    // inputs in step.
    void rg1Click();
    void btn1Click(); // product look-up
    void btn5Click(); // calendars
    void btn6Click();
    // nivel runs from 1 to 3 and also forms the name of the key field that is read.
    void grupoClick(int nivel); // btn8, btn9, btn10: the group register
    void DataInicioExit();
    void DataFimExit();

    // "Nenhum", "Código produto", "Grupo"
    [[nodiscard]] int rg1ItemIndex() const;
    void setRg1ItemIndex(int indice);

    QCheckBox* chk1 = nullptr;
    platform::ui::Edit* DataInicio = nullptr;
    platform::ui::Edit* DataFim = nullptr;
    QPushButton* btn5 = nullptr;
    QPushButton* btn6 = nullptr;
    QGroupBox* rg1 = nullptr;
    QGroupBox* grp1 = nullptr;
    platform::ui::Edit* edt1 = nullptr;
    QPushButton* btn1 = nullptr;
    QGroupBox* grp2 = nullptr;
    platform::ui::DbLookupComboBox* DBLookupComboBox1 = nullptr;
    platform::ui::DbLookupComboBox* DBLookupComboBox2 = nullptr;
    platform::ui::DbLookupComboBox* DBLookupComboBox3 = nullptr;
    QPushButton* btn8 = nullptr;
    QPushButton* btn9 = nullptr;
    QPushButton* btn10 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

    // The window's own lists behind the three combos, separate from the queries of the same names
    // in dmgeral.
    platform::db::Query qryGrupo1;
    platform::db::Query qryGrupo2;
    platform::db::Query qryGrupo3;

protected:
    void onShow() override { FormShow(); }

private:
    // Must stay declared after the queries: members are initialised in this order, and the queries
    // read the connection from the constructor's argument before it is moved in here.
    ServicosPedidos m_s;
    shell::ui::CadastroContext m_ctx;
    QButtonGroup* m_rg1 = nullptr;
    // Kept as long as the window; btn3Click sets the quantity mask in it before each report.
    platform::report::ReportTemplate m_frxReport1;
    // Null until the first preview, then replaced by each run.
    std::unique_ptr<platform::report::MemoryDataSource> cdsRel; // report dataset frxDBProdutos
};

} // namespace kiv::purchasing::pedidos::ui
