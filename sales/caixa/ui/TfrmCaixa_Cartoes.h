// The card choice of a payment line, the modality edit of a recorded payment row and the cheque
// window of a payment.
#pragma once

#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/ServicosCaixa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

namespace kiv::sales::caixa::ui {

class TfrmCaixa_Cartoes : public QDialog {
public:
    explicit TfrmCaixa_Cartoes(ServicosCaixa servicos, QWidget* parent = nullptr);
    void img_clique();    // the instalment options of the current operator
    void gravar();
    void cancela();
    [[nodiscard]] bool ok() const { return m_ok; }
    // The current row's instalments (0: none) and the current operator's customer.
    [[nodiscard]] int parcelas() const;
    [[nodiscard]] int idCliente() const;

    QListWidget* dbgrdCartoes;
    QTableWidget* cds1;   // parcelas, valor
    QLabel* lbl3;         // the line's modality
    QLabel* lbl4;         // the line's amount, "#0.00"
    QLabel* lbl6;         // the chosen operator (hidden)
    QLabel* lbl7;         // the order (hidden)
    QPushButton* btnGravar;
    QPushButton* btnCancela;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ServicosCaixa m_s;
    QList<CartaoOperadora> m_cartoes;
    bool m_ok = false;
};

// The card choice for a line: instalments and the operator's customer, nothing when cancelled.
[[nodiscard]] std::optional<std::pair<int, int>> escolheCartao(const ServicosCaixa& servicos, const QString& modalidade,
                                                               const Decimal& valor, int numPedido, QWidget* pai);

class TfrmEditaModalidade : public QDialog {
public:
    TfrmEditaModalidade(ServicosCaixa servicos, int idCaixaModalidades, QWidget* parent = nullptr);
    void alterar();
    QComboBox* dblkcbbCODIGO_MODALIDADE;
    QPushButton* btnAlterar;
    QPushButton* btnCancelar;
    void setIdCaixaModalidades(int id) { m_id = id; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosCaixa m_s;
    int m_id;
};

class TfrmCaixa_Cheque : public QDialog {
public:
    explicit TfrmCaixa_Cheque(ServicosCaixa servicos, QWidget* parent = nullptr);
    // Presets: the defaults, the order's customer, the amount to cover.
    void prepara(int idCliente, const QString& documento, const Decimal& valor);
    // Checks the cheque typed and keeps it; the sale's save writes the cheques kept, so the window
    // is answered before any transaction opens.
    void gravar();
    [[nodiscard]] Decimal restante() const { return m_restante; }
    [[nodiscard]] const QList<Cheque>& cheques() const { return m_cheques; }

    QComboBox* DBLkCbbLocalizacao_Titulo;
    QComboBox* DBCbbTipo_titulo;
    QComboBox* DBLkcbbOperacao_cobranca;
    QLineEdit* medt3;     // issuer's CPF/CNPJ
    QComboBox* dblkcbb1;  // customer
    QLineEdit* edtNumero;
    QLineEdit* edtBanco;
    QLineEdit* edtAgencia;
    QLineEdit* edtConta;
    QDateEdit* dtpVencimento;
    QLineEdit* edt2;      // cheque value
    QLabel* lbl9;         // still to cover
    QPushButton* btnGravar;
    QPushButton* btnFechar;

private:
    ServicosCaixa m_s;
    QList<Cheque> m_cheques;
    Decimal m_restante;
};

} // namespace kiv::sales::caixa::ui
