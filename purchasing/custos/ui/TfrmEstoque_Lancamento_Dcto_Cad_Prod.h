// "Cadastro Produto": a new product from an unlinked item of the invoice being saved.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::purchasing::custos::ui {

class TfrmEstoque_Lancamento_Dcto_Cad_Prod : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmEstoque_Lancamento_Dcto_Cad_Prod(ServicosCustos servicos, QWidget* parent = nullptr);

    // Set by the incoming-invoice window before showing: its item dataset (on the item) and the
    // invoice's supplier, or instead the item's values as properties of the dialog ("descricao",
    // "cean", "custo_real", "codigo_prod_fornec", "ncm", "cest", "ucom", "cst", "id_fornecedor").
    // After "Cadastrar" the dialog's properties "id_produto", "id_marca" and "codigo_produto" hold
    // the new product for the item; the dataset's row, when given, is linked at once.
    platform::db::Dataset* dsItens = nullptr;
    int fornecedor = 0;

    void btnCadastrarClick();
    void btnGruposClick();
    void btnMarcaClick();
    void btnCclasstribClick();
    void btnCarregaImagemClick();
    // The code suggested on show.
    [[nodiscard]] const QString& codigoSugerido() const { return m_sugerido; }

    QTabWidget* pgcDados;
    QComboBox* cbbGrupo1;
    QComboBox* cbbGrupo2;
    QComboBox* cbbGrupo3;
    QPushButton* btnGrupos;
    QLineEdit* edtCodigo_Produto;
    QComboBox* cbbMarca;
    QPushButton* btnMarca;
    QComboBox* cbbCclasstrib;
    QPushButton* btnCclasstrib;
    QLineEdit* edtDescricao;
    QLineEdit* edtCodigo_Barras;
    QLineEdit* edtPreco_Custo;
    QLineEdit* edtPreco_Varejo;
    QLineEdit* edtPreco_Atacado;
    QLineEdit* edtPreco_Site;
    QLineEdit* edtAltura;
    QLineEdit* edtLargura;
    QLineEdit* edtComprimento;
    QLineEdit* edtPeso;
    QComboBox* cbbSite;
    QComboBox* cbbIcms_Interno;
    QLabel* imgProduto;
    QPushButton* btnCarregaImagem;
    QPushButton* btnCadastrarImagem;
    QPushButton* btnCadastrar;
    QPushButton* btnCancelar;

protected:
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carrega(QComboBox* c, const QString& sql, bool escolhePrimeiro = false);
    [[nodiscard]] QString item(const char* coluna) const;
    ServicosCustos m_s;
    QString m_sugerido;
    QString m_imagem;
};

} // namespace kiv::purchasing::custos::ui
