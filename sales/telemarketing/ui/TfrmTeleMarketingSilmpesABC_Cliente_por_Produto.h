// "Curva Abc Cliente/Produto": the customers who bought a product in a period, largest quantity first.
#pragma once

#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::sales::telemarketing::ui {

class TfrmTeleMarketingSilmpesABC_Cliente_por_Produto : public QDialog {
public:
    TfrmTeleMarketingSilmpesABC_Cliente_por_Produto(const ServicosTelemarketing& s, const Visao& visao, QWidget* parent = nullptr);
    void pesquisar();
    // Enter on a row: the agenda holds that customer alone; the dialog closes accepted.
    void escolhe(int linha);
    [[nodiscard]] const Ranking& ranking() const { return m_ranking; }
    QComboBox* cbbProduto;
    QPushButton* btnProduto;
    QLabel* lblCodigo;
    QLabel* lblMarca;
    QLabel* lblUnidade;
    QLineEdit* edtDe;
    QLineEdit* edtAte;
    QPushButton* btnPesquisar;
    QTableWidget* grdResultado;
    QLineEdit* edtQtdTotal;
    QPushButton* btnFechar;

private:
    void mostraProduto();
    const ServicosTelemarketing& m_s;
    Visao m_visao;
    Ranking m_ranking;
    OrdemTitulo m_ordem;
};

} // namespace kiv::sales::telemarketing::ui
