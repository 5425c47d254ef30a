// The cash desk and the windows it opens: opening, cash entries, the recording and the closing.
#pragma once

#include "platform/db/SaveMark.h"
#include "sales/caixa/BalcaoCaixa.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/caixa/ServicosCaixa.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::sales::caixa::ui {

class TfrmCaixa_abertura : public QDialog {
public:
    explicit TfrmCaixa_abertura(ServicosCaixa servicos, QWidget* parent = nullptr);
    void confirma();
    QLineEdit* edt1;   // password
    QLineEdit* edt2;   // change
    QPushButton* btn1;
    QPushButton* btnCancela;
    std::optional<Caixa> aberto;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ServicosCaixa m_s;
};

class TfrmCaixa_Lancamentos : public QDialog {
public:
    TfrmCaixa_Lancamentos(ServicosCaixa servicos, Caixa caixa, QWidget* parent = nullptr);
    void confirma();
    void mudaTipo();
    // The buttons beside the look-ups and the reversal's order.
    QPushButton* btnModalidade = nullptr;
    QPushButton* btnPlano = nullptr;
    QPushButton* btnFornecedor = nullptr;
    QPushButton* btnCliente = nullptr;
    QPushButton* btnPedido = nullptr;
    QComboBox* cbbTipo;
    QLineEdit* edt1;        // amount
    QComboBox* cbbModalidade;
    QComboBox* cbbPlano;
    QComboBox* cbbFornecedor;
    QComboBox* cbbCliente;
    QLineEdit* edtTroco;
    QLineEdit* edt3;        // order to reverse
    QLineEdit* edt2;        // note
    QPushButton* btnSalvar;
    QPushButton* btnCancela;
    int gravado = 0;

private:
    ServicosCaixa m_s;
    Caixa m_caixa;
    platform::db::SaveMark m_marca;   // the entry's, across its "Gravar" presses
};

class TfrmCaixa_Fecha : public QDialog {
public:
    TfrmCaixa_Fecha(ServicosCaixa servicos, Caixa caixa, QWidget* parent = nullptr);
    void confirma();
    QLineEdit* edt1;     // password
    QLineEdit* Edit1;    // date
    QComboBox* cbb1;     // PREVIA / FECHAMENTO
    QComboBox* cbbModelo;
    QList<QLineEdit*> totais;  // in the order of the boxes
    QPushButton* btn1;
    QPushButton* btnCancela;
    bool fechado = false;

private:
    ServicosCaixa m_s;
    Caixa m_caixa;
};

class TfrmCaixa_Grava : public QDialog {
public:
    TfrmCaixa_Grava(ServicosCaixa servicos, VendaCaixa& venda, PedidoCaixa pedido, bool conectado, QWidget* parent = nullptr);
    void grava();
    QComboBox* cbb1;     // presence
    QLineEdit* edt1;     // CPF/CNPJ
    QLabel* lblMsg;
    QPushButton* btn1;
    QPushButton* btn2;
    // The pause between two charges of one sale, window messages kept flowing.
    std::function<void(int ms)> aguarda;
    bool gravada = false;   // the sale was committed

private:
    ServicosCaixa m_s;
    VendaCaixa& m_venda;
    PedidoCaixa m_pedido;
    bool m_conectado;
};

// "Desconto": the kind (value or percentage of the order) and the discount.
class TfrmCaixa_Desconto : public QDialog {
public:
    TfrmCaixa_Desconto(ServicosCaixa servicos, Decimal totalPedido, Decimal valorCaixa, QWidget* parent = nullptr);
    void confirma();
    void cancela();
    void saiDesconto();
    QComboBox* cbb1;   // "Tipo Desconto"
    QLineEdit* edt1;   // "Desconto"
    QPushButton* btnConfirma;
    QPushButton* btnCancela;
    // The discount in money once confirmed; nothing when closed without one.
    std::optional<Decimal> desconto;

protected:
    void showEvent(QShowEvent* e) override;

private:
    ServicosCaixa m_s;
    Decimal m_total;
    Decimal m_valorCaixa;
};

class TfrmCaixa : public QDialog {
public:
    explicit TfrmCaixa(ServicosCaixa servicos, QWidget* parent = nullptr);
    // How the discount window is shown (modal by default; tests fill it in).
    std::function<void(TfrmCaixa_Desconto& janela)> abreDesconto;

    void pesquisaPedido();
    // The order look-up: the chosen order is searched.
    void consultaPedidos();
    // Enter or F9 in the order box: the typed order, or the look-up when the box is empty.
    void pesquisaOuConsulta();
    void adiciona();
    void exclui();
    void desconto();
    void confirma();
    void cancela();
    void abertura();
    void lancamento();
    void fechamento();
    void alternaFiscal();
    void atualizaStatus();
    // The screens of other areas the desk opens, each under its program code's "acesso".
    struct TelaCaixa {
        const char* classe;
        const char* programa;
    };
    static constexpr TelaCaixa kTelaReceber {"TfrmContas_Receber", "F0100"};
    static constexpr TelaCaixa kTelaNfe {"TfrmNF_Saida", "N0100"};
    static constexpr TelaCaixa kTelaNfce {"TfrmNfce", "C0100"};
    void abreTela(const TelaCaixa& tela);
    // Help pages, under the program's help site: "Ajuda" (F10) and F1, the cash desk's and PDV's.
    static constexpr const char* kAjudaCaixa = "/ajuda/caixa";
    static constexpr const char* kAjudaCaixaPdv = "/ajuda/caixa_pdv";
    void ajuda(const QString& pagina);

    QLineEdit* edt1;           // order
    QLineEdit* Edit2;          // customer name
    QLineEdit* edt2;           // customer code
    QLineEdit* Edit3;          // order total
    QLineEdit* edtDesconto;
    QLineEdit* edtTotal_Liquido;
    QComboBox* dblkcbbModalidade;
    QComboBox* dblkcbbcondicao;
    QLineEdit* Edit5;          // amount
    QLineEdit* Edit4;          // partial total
    QLineEdit* Edit6;          // change
    QTableWidget* grdPagamentos;
    QLabel* painel[4];
    QPushButton* btnConfirmar;

    [[nodiscard]] const QList<LinhaPagamento>& linhas() const { return m_linhas; }
    // Replaces the recording window's pause between two charges (tests).
    std::function<void(int ms)> aguardaCobrancas;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    // Undoes the approved charges of lines not recorded (one line, or all with -1); false, with
    // the alert, when one could not be undone.
    bool desfazCobrancas(int indice = -1);
    void conectaTef();
    // Lets go of the order this till took at its call-up.
    void liberaReserva();
    QString m_identificadorTef;
    int m_reservado = 0;
    void limpa();
    void mostraLinhas();
    // "Troco" and the amount box: the change and what is left to pay of the net total.
    void mostraSaldo(const Decimal& liquido);
    void proposta();
    ServicosCaixa m_s;
    PedidoCaixa m_pedido;
    QList<LinhaPagamento> m_linhas;
    Decimal m_parcial;
    Decimal m_desconto;
    bool m_vendeSemNota = false;
};

} // namespace kiv::sales::caixa::ui
