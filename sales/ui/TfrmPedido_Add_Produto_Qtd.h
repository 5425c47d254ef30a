// The add-product dialog: quantity, state and discount of a product picked in the look-up, the
// item simulated for the order's customer, the customer's last purchase of it, and "Adicionar".
#pragma once

#include "sales/SessaoPedido.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kiv::sales::ui {

class TfrmPedido_Add_Produto_Qtd : public QDialog {
public:
    // Refuses to open ("Produto sem preço") by leaving `pronto()` false.
    TfrmPedido_Add_Produto_Qtd(SessaoPedido& sessao, int idProduto, int codigoMarca,
                               std::function<void(const QString&, const QString&)> alerta, QWidget* parent = nullptr);

    [[nodiscard]] bool pronto() const { return m_pronto; }
    [[nodiscard]] Decimal ultimoDesconto() const { return m_ultimoDesconto; }
    void calcula();
    void adicionar();
    // Leaving one of the read-only value boxes: the discount that turns the customer's list price
    // into the net value shown; nothing is computed again.
    void descontoDoValor();

    QLineEdit* edtProduto;
    QLineEdit* edtCodigo;
    QLineEdit* edtMarca;
    QLineEdit* edtPreco_Varejo;
    QLineEdit* edtPreco_Atacado;
    QLineEdit* edtEstoque;
    QLineEdit* edtultqtd;
    QLineEdit* edtultpreco;
    QLineEdit* edtultdesconto;
    QLineEdit* edtultprecoliq;
    QLineEdit* edtData;
    QLineEdit* edtQtde;
    QComboBox* cbb1;
    QLineEdit* edtDesconto;
    QLineEdit* edtqtddesconto;
    QLineEdit* edtBruto;
    QLineEdit* edtIpi;
    QLineEdit* edtST;
    QLineEdit* edtValor_Venda;
    QLineEdit* edtTotal;
    QPushButton* btnAdicionar;

private:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    SessaoPedido& m_sessao;
    int m_idProduto;
    int m_codigoMarca;
    std::function<void(const QString&, const QString&)> m_alerta;
    Decimal m_bruto;
    Decimal m_varejo;
    Decimal m_atacado;
    Decimal m_qtdeDesconto;
    Decimal m_ultimoDesconto;
    bool m_pronto = false;
};

} // namespace kiv::sales::ui
