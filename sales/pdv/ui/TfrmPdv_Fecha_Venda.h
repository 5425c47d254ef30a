// The closing of a point-of-sale sale: the payment lines, the seller and the customer's document,
// the fee and the total discount; "Confirma" charges, saves and invoices through the engine.
#pragma once

#include "sales/pdv/ui/DialogosPdv.h"

#include <QLabel>

namespace kiv::sales::pdv::ui {

class TfrmPdv_Fecha_Venda_prazo : public QDialog {
public:
    explicit TfrmPdv_Fecha_Venda_prazo(ServicosJanelasPdv& s, QWidget* parent = nullptr);
    // The amount to pay (the condition narrowing) and the line's amount (the credit limit).
    void prepara(const Decimal& aPagar, const Decimal& valorLinha);
    void escolheCliente();   // the customer chosen in the list: the conditions it may use
    void pesquisaCliente();
    void cadastroRapido();
    void confirma();
    void cancela();
    void removeFiltro();
    [[nodiscard]] int idCliente() const;
    [[nodiscard]] int idCondicao() const;
    void zeraCliente();

    QComboBox* dblkcbb1;          // customer; key 0 = none
    QComboBox* dblkcbbcondicao;
    QPushButton* btnClientes;
    QPushButton* btn1;
    QPushButton* btnCancela;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void carregaCondicoes(const std::optional<QList<int>>& permitidas);
    void localizaCliente(int id);
    ServicosJanelasPdv& m_s;
    Decimal m_aPagar;
    Decimal m_valorLinha;
    int m_idCliente = 0;
};

class TfrmPdv_Fecha_Venda : public QDialog {
public:
    // `alternaFiscal`: the PDV's Ctrl+F11.
    TfrmPdv_Fecha_Venda(ServicosJanelasPdv& s, VendaPdv& venda, std::function<void()> alternaFiscal, QWidget* parent = nullptr);
    // Shows the closing for the sale of the PDV (modal); true when the sale was saved.
    bool fecha(int idVendedor);

    void calcula();
    void adiciona();
    void confirma();
    void cancela();
    void retiraTaxa();
    void excluiLinha();
    void descontoTotal();
    void saiDocumento();
    void pesquisaCliente();
    void saiTaxa();
    // The engine's amounts on the screen.
    void mostra();

    QComboBox* dblkcbb3;     // seller
    QLineEdit* edt2;         // CPF/CNPJ
    QPushButton* btnClientes;
    QComboBox* dblkcbb2;     // modality
    QLineEdit* Edit5;        // amount of the next line
    QPushButton* btn2;       // "Adicionar"
    QTableWidget* dbgrd1;
    QLineEdit* edt1;         // amount to pay
    QLineEdit* Edit4;        // received
    QLineEdit* Edit7;        // change
    QLineEdit* edt3;         // service fee
    QLabel* lblTaxa;
    QLabel* lblMsg;
    QPushButton* btn1;       // "Confirma"
    QPushButton* btnCancela;
    TfrmPdv_Fecha_Venda_prazo* prazo() { return m_prazo; }
    TfrmPdv_DescontoTotal* descontoTotalDialogo() { return m_descontoTotal; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void terminaConfirmacao();
    // Runs a step of the engine that may confirm and save: whatever it raises, the window leaves
    // "Aguarde..." and its buttons come back.
    void confirmando(const std::function<void()>& passo);
    ServicosJanelasPdv& m_s;
    VendaPdv& m_venda;
    std::function<void()> m_alternaFiscal;
    TfrmPdv_Fecha_Venda_prazo* m_prazo;
    TfrmPdv_DescontoTotal* m_descontoTotal;
    bool m_comTaxa = false;
    bool m_gravada = false;
    bool m_confirmando = false;
};

} // namespace kiv::sales::pdv::ui
