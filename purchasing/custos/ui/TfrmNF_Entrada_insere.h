// "NF Entrada Item": one item typed by hand into the invoice open in the incoming-invoice window.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVariant>
#include <functional>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::purchasing::custos::ui {

class TfrmNF_Entrada_insere : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada_insere(ServicosCustos servicos, QWidget* parent = nullptr);

    // Set by the incoming-invoice window before showing: its invoice and item datasets, its
    // changed-items flag, and the product search's multiple and retail price of the product.
    // An opener without datasets sets instead the properties "id_produto", "id_marca",
    // "codigo_produto", "descricao", "marca", "codigo_prod_fornec", "ncm", "cean", "ucom",
    // "multiplo_entrada", "preco_varejo" and the invoice's "natop" and "tipo_entrada"; after
    // "Gravar" the property "item" holds the new item's columns (a map) and "natop" the invoice's.
    platform::db::Dataset* dsNf_Entrada = nullptr;
    platform::db::Dataset* dsItens = nullptr;
    std::function<void(bool)> altera;
    int multiplo_entrada = 0;
    QVariant preco_varejo;

    void btnGravarClick();
    void btnCfopClick();
    void edtCfopExit();

    QLineEdit* edtProduto;
    QLineEdit* edtMarca;
    QLineEdit* edtCodigo;
    QLineEdit* edtFornecedor;
    QLineEdit* edtNcm;
    QLineEdit* edtCodigo_Barras;
    QLineEdit* edtUnidade;
    QLineEdit* edtId_Produto;     // hidden
    QLineEdit* edtId_Marca;       // hidden
    QLineEdit* edtCfop;
    QPushButton* btnCfop;
    QLineEdit* edtQtde;
    QLineEdit* edtPreco_Compra;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ServicosCustos m_s;
};

} // namespace kiv::purchasing::custos::ui
