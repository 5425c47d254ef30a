// The point of sale's small dialogs: product look-up, quick product registration, scale reading,
// item discount and total discount.
#pragma once

#include <functional>

#include "sales/pdv/ui/ServicosJanelasPdv.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace kiv::sales::pdv::ui {

class TfrmPdv_Consulta_Produto : public QDialog {
public:
    explicit TfrmPdv_Consulta_Produto(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    void pesquisa();
    void cancela();
    // The current row: product and stock brand; nothing when the result is closed or empty.
    [[nodiscard]] std::optional<std::pair<int, int>> selecionado() const;

    QLineEdit* edt1;
    QTableWidget* dbgrd1;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ServicosJanelasPdv& m_s;
    bool m_aberto = false;
    QList<std::pair<int, int>> m_chaves;
};

class TfrmPDV_Cad_Produtos : public QDialog {
public:
    explicit TfrmPDV_Cad_Produtos(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    void grava();
    void cancela();

    QTabWidget* pgc;
    QLineEdit* edt1;   // barcode
    QLineEdit* edt2;   // description
    QLineEdit* edt3;   // price
    QComboBox* dblkcbbIcms;
    QComboBox* dblkcbbClassificacao;
    QComboBox* dblkcbbReducao;
    QComboBox* dblkcbbCst;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ServicosJanelasPdv& m_s;
};

class TfrmPdv_Balanca : public QDialog {
public:
    explicit TfrmPdv_Balanca(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    void ok();
    void cancela();

    QLineEdit* edt1;     // product code, then its id
    QLineEdit* edtPeso;  // hidden: the weight read, as shown
    platform::Decimal peso;  // the weight read, as the scale sent it
    QPushButton* btnOk;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ServicosJanelasPdv& m_s;
};

class TfrmPdv_Desconto : public QDialog {
public:
    TfrmPdv_Desconto(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    // Shows the items with `atual` current; the discount chosen, or the discount removed.
    [[nodiscard]] std::optional<DescontoItem> escolhe(const QList<ItemVenda>& itens, int atual);
    void saiGrade();
    // On leaving the discount field: its checks; false when the focus goes back.
    bool saiDesconto();
    void confirma();
    void zera();

    QTableWidget* dbgrd1;
    QComboBox* cbb1;
    QLineEdit* edt2;    // unit price
    QLineEdit* edtQtd;
    QLineEdit* edt1;    // discount
    QLineEdit* edt3;    // discounted unit price
    QPushButton* btnConfirma;
    QPushButton* btnCancela;
    QPushButton* btnZerar;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    [[nodiscard]] int linhaAtual() const;
    ServicosJanelasPdv& m_s;
    QList<ItemVenda> m_itens;
    std::optional<DescontoItem> m_resultado;
};

class TfrmPdv_DescontoTotal : public QDialog {
public:
    explicit TfrmPdv_DescontoTotal(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    bool saiValor();
    void confirma();
    void cancela();
    [[nodiscard]] bool percentual() const { return cbb1->currentIndex() == 1; }

    QComboBox* cbb1;
    QLineEdit* edt1;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;
    // Set by "&Confirma": the discount to apply.
    std::optional<Decimal> valor;
    // The sale's bounds of the discount typed (percentage or value): a refusal keeps the dialog open.
    std::function<std::optional<QString>(bool percentual, const Decimal& valor)> confere;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosJanelasPdv& m_s;
};

// A number typed with the decimal comma ("." read as ","); nothing when it is not one.
[[nodiscard]] std::optional<Decimal> numeroDigitado(QString texto);

} // namespace kiv::sales::pdv::ui
