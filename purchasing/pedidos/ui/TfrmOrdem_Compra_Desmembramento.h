// The quotation split and the quotation-supplier dialog.
#pragma once

#include "purchasing/pedidos/OrdensCompra.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kiv::purchasing::pedidos::ui {

class TfrmOrdem_Compra_Desmembramento : public QDialog {
    Q_OBJECT
public:
    TfrmOrdem_Compra_Desmembramento(ServicosPedidos servicos, int idCotacao, QWidget* parent = nullptr);

    void btnGravarClick();
    void btnExcluirItemClick();

    QTableWidget* grdItens = nullptr;
    QList<LinhaDesmembramento> linhas;

private:
    ServicosPedidos m_s;
    int m_cotacao = 0;
    QList<QPair<int, QString>> m_fornecedores;
    void mostra();
    void leGrade(); // the typed quantities, prices and chosen suppliers into `linhas`
};

// Records the suppliers a quotation went to, printing a copy for each when asked.
class TfrmOrdem_Compra_Fornecedores : public QDialog {
    Q_OBJECT
public:
    TfrmOrdem_Compra_Fornecedores(ServicosPedidos servicos, std::function<int()> cotacao,
                                  std::function<void(int fornecedor)> imprime, QWidget* parent = nullptr);

    void btnAdicionaClick();
    void btnBuscaFornecedorClick(); // the supplier look-up: its current row becomes the choice
    void btnExcluirClick();
    void btnImprimirClick();
    void btnEnviarClick();

    QComboBox* dblkcbbDestinatario = nullptr;
    QPushButton* btnBuscaFornecedor = nullptr;
    QTableWidget* grdDestinatarios = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosPedidos m_s;
    std::function<int()> m_cotacao;
    std::function<void(int)> m_imprime;
    [[nodiscard]] QList<int> destinatarios() const;
};

} // namespace kiv::purchasing::pedidos::ui
