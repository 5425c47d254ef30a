// What to buy now, by product or by brand, and the order made from it; the brand item list.
#pragma once

#include "purchasing/pedidos/Reposicao.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kiv::purchasing::pedidos::ui {

class TfrmOrdem_Compra;

class TfrmOrdem_Compra_Geracao2 : public QDialog {
    Q_OBJECT
public:
    TfrmOrdem_Compra_Geracao2(ServicosPedidos servicos, std::function<TfrmOrdem_Compra*()> ordem, QWidget* parent = nullptr);

    [[nodiscard]] FiltroReposicao filtro() const;
    void btnPesquisarClick();
    void btnGerarOCClick();
    void btnVerItensClick();
    void btnDeletarClick();
    void btnZerarClick();
    void btnImprimeClick();
    void calcula_total();
    void btn2Click();         // the supplier look-up
    void btn1Click();         // the brand look-up
    void SpeedButton1Click(); // the calendar, into the first date
    void btn9Click();         // the calendar, into the last date
    // A click on a column title: the product list sorted by that column, ascending.
    void ordenaProdutos(int coluna);

    QComboBox* cbb1 = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QCheckBox *chk1 = nullptr, *chk2 = nullptr, *chk3 = nullptr, *chk4 = nullptr, *chk5 = nullptr;
    QComboBox *dblkcbbCODIGO_GRUPO1 = nullptr, *dblkcbbCODIGO_GRUPO2 = nullptr, *dblkcbbCODIGO_GRUPO3 = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QLineEdit* edtCod_Fornecedor = nullptr;
    QLineEdit* edtCodigo = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QPushButton *btn1 = nullptr, *btn2 = nullptr, *SpeedButton1 = nullptr, *btn9 = nullptr;
    QComboBox* cbbcomprar = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* cbb3 = nullptr;
    QTabWidget* pgc1 = nullptr;
    QTableWidget* dbgrd3 = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QTableWidget* dbgrd2 = nullptr;
    QPlainTextEdit* mmoAplicacao = nullptr;
    QLabel* img1 = nullptr;
    void atualiza_img();
    QLineEdit* medt1 = nullptr;
    QLineEdit* medt2 = nullptr;
    QPushButton *btn5 = nullptr, *btn11 = nullptr, *btn7 = nullptr;

    QList<ItemReposicao> produtos;
    QList<MarcaReposicao> marcas;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void aplicaLayout();
    void encheGrupo2();
    void encheGrupo3();
    void escolheCodigo(QComboBox* c, const QString& classe);
    void escolheData(QDateEdit* d);
    QStringList m_mascaras; // per column of the product grid: the company's, or the one `telas` gives
    QString m_mascaraQtd;
    QString m_mascaraValor;
    bool m_layout = false;
    void mostraProdutos();
    void mostraMarcas();
    void abas();
    ServicosPedidos m_s;
    std::function<TfrmOrdem_Compra*()> m_ordem;
    bool m_calcula = true;
    bool m_preenchendo = false;
};

// One brand's items, with the stock subtracted under every rule; stores its order at once.
class TfrmOrdem_Compra_Geracao_Produtos : public QDialog {
    Q_OBJECT
public:
    TfrmOrdem_Compra_Geracao_Produtos(ServicosPedidos servicos, FiltroReposicao filtro, int codigoMarca, int fornecedor,
                                      std::function<TfrmOrdem_Compra*()> ordem, QWidget* parent = nullptr);

    void btnGerarOCClick();
    void btnImprimeClick();
    void btnDeletarClick();
    void btnZerarClick();
    void calcula_total();
    void atualiza_img();

    QTableWidget* grdItens = nullptr;
    QLabel* img1 = nullptr;
    QPlainTextEdit* mmoAplicacao = nullptr;
    QLineEdit* medt1 = nullptr;
    QLineEdit* medt2 = nullptr;
    QPushButton *btn4 = nullptr, *btn5 = nullptr, *btn6 = nullptr, *btn7 = nullptr, *btn8 = nullptr;
    QList<ItemReposicao> itens;

private:
    void mostra();
    [[nodiscard]] int indice(int linha) const; // the list row behind a grid row; -1 when none
    ServicosPedidos m_s;
    FiltroReposicao m_filtro;
    int m_fornecedor = 0;
    std::function<TfrmOrdem_Compra*()> m_ordem;
    QString m_mascaraQtd;
    QString m_mascaraValor;
    bool m_calcula = true;
    bool m_preenchendo = false;
};

} // namespace kiv::purchasing::pedidos::ui
