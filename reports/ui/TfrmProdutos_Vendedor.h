// "Consuta  Produtos Vendedor": what each seller sold of a product, a brand or a description in a
// period, in a grid with the totals, exported to a spreadsheet or printed.
#pragma once

#include "reports/ProdutosVendedor.h"
#include "reports/ui/JanelaRelatorio.h"

class QLineEdit;
class QTableWidget;

namespace kiv::reports::ui {

class TfrmProdutos_Vendedor : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmProdutos_Vendedor(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                          QWidget* parent = nullptr);

    void pesquisar();
    // The spreadsheet of the grid, opened; empty when there is nothing to export.
    QString exporta();
    std::function<bool(const QString&)> abreArquivo;

    QComboBox* cbbProduto = nullptr;
    QComboBox* cbbMarca = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QTableWidget* grdPesquisa = nullptr;
    QLineEdit* edtQuantidadeTotal = nullptr;
    QLineEdit* edtTotalVendido = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnExporta = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    FiltroProdutosVendedor filtro();
    ProdutosVendedor m_resultado;
    FiltroProdutosVendedor m_filtro;
};

} // namespace kiv::reports::ui
