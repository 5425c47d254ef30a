// The register list and its maintenance, the cash reports window and the cash audit.
#pragma once

#include "sales/caixa/RelatoriosCaixa.h"
#include "sales/caixa/ServicosCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <memory>

namespace kiv::sales::caixa::ui {

// Register browser with a page by date and a page by order number. Call order matters for the
// selection: the detail grids always refer to the current row of grdCaixas, and the buttons act on
// the current rows.
class TfrmCaixa_Visualiza : public QDialog {
public:
    explicit TfrmCaixa_Visualiza(ServicosCaixa servicos, QWidget* parent = nullptr);
    void mostrar();
    void selecionaCaixa();
    void reabrir();
    void deletarCaixa();
    void deletarLancamento();
    void reimprimir();
    void fechaCaixa(bool tele);
    void modificarModalidade();
    void reimpressaoTef();
    void desfazimentoTef();
    void consultar();
    // The register's PIX journal, for reconciliation.
    void pixRecebidos();

    QTabWidget* abasConsulta;   // "Consulta/Data", "Consulta/Pedido"
    QTabWidget* abas;
    QLineEdit* medt1;
    QLabel* lblUltimo;
    QTableWidget* grdCaixas;
    // Column 0 hides the id_caixa of each movement in Qt::UserRole.
    QTableWidget* grdMovimentos;
    // Here the hidden key is id_caixa_modalidades, one per payment.
    QTableWidget* grdModalidades;
    QTableWidget* grdNF;          // the register's authorised invoices
    QPushButton* btnModificarModalidade;
    QPushButton* btnReimpressaoTef;
    QPushButton* btnDesfazimentoTef;
    QLineEdit* edtPedido;
    QLabel* lblCliente;
    QLabel* lblNota;
    QLabel* lblModelo;
    QLabel* lblTotal;
    QLabel* lblData;
    QLabel* lblHora;
    QLabel* lblTroco;
    QLabel* lblSerie;
    // Filled by consultar() only; its rows carry no hidden key.
    QTableWidget* grdConsultaModalidades;
    [[nodiscard]] int idPagamentoSelecionado() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void limpaConsulta();
    // Empty until the first payment edit, then reused. It also has this dialog as Qt parent, but
    // the member is destroyed before the base class deletes its children, so it is freed once.
    std::unique_ptr<TfrmEditaModalidade> m_edita;
    int idCaixaSelecionado() const;
    int idLancamentoSelecionado() const;
    void registraLog(const QString& descricao);
    ServicosCaixa m_s;
};

// Asks for a period and a report type; nothing is stored.
class TfrmCaixa_Relatorios : public QDialog {
public:
    explicit TfrmCaixa_Relatorios(ServicosCaixa servicos, QWidget* parent = nullptr);
    void visualizar();
    QLineEdit* medt1;
    QLineEdit* medt2;
    QComboBox* cbb1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosCaixa m_s;
};

// Audits one register of a chosen day, optionally filtered.
class TfrmCaixa_Auditoria : public QDialog {
public:
    explicit TfrmCaixa_Auditoria(ServicosCaixa servicos, QWidget* parent = nullptr);
    void mostrar();
    void visualizar();
    void mudaTipo();
    QDateEdit* dtp1;
    QTableWidget* dbgrd1;
    QComboBox* cbb1;
    QComboBox* cbbTipo;
    QComboBox* dblkcbb1;
    QComboBox* dblkcbb2;
    QPushButton* btnVisualizar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosCaixa m_s;
    // Same order and length as the rows of dbgrd1 after mostrar().
    QList<CaixaAuditado> m_caixas;
};

} // namespace kiv::sales::caixa::ui
