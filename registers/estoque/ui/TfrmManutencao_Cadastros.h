// "Manutenção de Cadastros": bulk repairs of the product register (units, placeholder barcodes,
// stock place and brand moves) and of the fiscal classification (NCM and CEST).
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/ManutencaoCadastros.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::platform::report {
class MemoryDataSource;
}
namespace kiv::shell::ui {
class TfrmConsulta_Produtos_2;
}

namespace kiv::registers::estoque::ui {

class TfrmManutencao_Cadastros : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `pastaPrograma`: where conf.ini names the central database of the NCM analysis.
    TfrmManutencao_Cadastros(shell::ui::CadastroContext contexto, QString pastaPrograma, QWidget* parent = nullptr);
    ~TfrmManutencao_Cadastros() override;
    void FormShow();

    void btn1Click();      // units
    void Button1Click();   // "SEM GTIN"
    void btn4Click();      // products without barcode
    void Button2Click();   // stock place of a brand
    void Button3Click();   // brand of the chosen product
    void Button4Click();   // "Pesquisar Produto"
    void btn2Click();      // list for the brand change
    void btn12Click();     // brand of the list
    void btn3Click();      // NCM analysis
    void btnDuplicadosClick();
    void btn11Click();     // MVA per state
    void btn10Click();     // missing state rows
    void btn6Click();      // NCM swap
    void btn13Click();     // CST change
    void btn5Click();      // CEST analysis

    // The chosen product of the single brand change (set by the product look-up).
    ItemMarca produto;
    std::vector<ItemMarca> listaMarca;
    // Exports a list to a spreadsheet; empty: asks for the file and writes it.
    std::function<void(const platform::report::MemoryDataSource&)> exporta;

    QTabWidget* paginas = nullptr;
    QComboBox* dblkcbbUNIDADE_ENTRADA = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* cbbLocalEstoque = nullptr;
    QComboBox* dblkcbbalteramarca = nullptr;
    QLineEdit* edtCodigo = nullptr;
    QLineEdit* edtProduto = nullptr;
    QLineEdit* edtMarca = nullptr;
    QComboBox* dblkcbbCODIGO_MARCA = nullptr;
    QLineEdit* edt8 = nullptr;
    QLineEdit* edt7 = nullptr;
    QTableWidget* grade = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QLineEdit* edt3 = nullptr;
    QLineEdit* edt4 = nullptr;
    QComboBox* cbb1 = nullptr;
    QComboBox* cbb2 = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt5 = nullptr;
    QLineEdit* edt6 = nullptr;
    QCheckBox* chk1 = nullptr;
    QPushButton *btn1 = nullptr, *Button1 = nullptr, *btn4 = nullptr, *Button2 = nullptr, *Button3 = nullptr,
                *Button4 = nullptr, *btn2 = nullptr, *btn12 = nullptr, *btn3 = nullptr, *btnDuplicados = nullptr,
                *btn11 = nullptr, *btn10 = nullptr, *btn6 = nullptr, *btn13 = nullptr, *btn5 = nullptr,
                *btnSair = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void exportaLista(const platform::report::MemoryDataSource& dados);
    shell::ui::CadastroContext m_ctx;
    QString m_pasta;
    std::unique_ptr<shell::ui::TfrmConsulta_Produtos_2> m_consulta;
};

} // namespace kiv::registers::estoque::ui
