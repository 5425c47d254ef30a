// "Geração NFe": completes the goods invoice of a closed counter sale and hands it to invoicing.
#pragma once

#include "sales/NotaPedido.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kiv::sales::ui {

class TfrmTela_Atendimento_Nfe : public QDialog {
public:
    struct Servicos {
        FaturamentoPedidos* faturamento = nullptr;
        EmissorBoletos* boletos = nullptr;
        // The cash register's rows, where the sale's cash entry goes.
        finance::liquidacao::LancamentosCaixa* caixa = nullptr;
        std::function<void(const QString& titulo, const QString& mensagem)> alerta;
        // The carrier look-up and the invoice-message register: the code of their current row, 0 for none.
        std::function<int(QWidget*)> consultaTransportadora;
        std::function<int(QWidget*)> cadastroMensagem;
        int idUsuario = 0;
    };

    TfrmTela_Atendimento_Nfe(Connection& conn, Servicos servicos, QWidget* parent = nullptr);
    // A new invoice row from the hand-off, and the open cash registers of the day.
    void abre(const NotaSaidaPedido& nota, const QList<CaixaAberto>& caixas);
    [[nodiscard]] const NotaSaidaPedido& nota() const { return m_nota; }
    void gerar();

    QLineEdit* edtQvol;
    QLineEdit* edtEsp;
    QLineEdit* edtNvol;
    QLineEdit* edtPesol;
    QLineEdit* edtPesob;
    QLineEdit* edtMarca;
    QComboBox* cbbTransportadora;
    QPushButton* btnTransportadora;
    QComboBox* cbbIndPres;
    QComboBox* cbbModFrete;
    QLineEdit* edtUfVeiculo;
    QLineEdit* edtPlaca;
    QLineEdit* edtFrete;
    QComboBox* cbbCondicao;
    QComboBox* cbbModalidade;
    QPlainTextEdit* mmoMensagem;
    QComboBox* cbbMensagemEspecial;
    QPushButton* btnMensagem;
    QComboBox* cbbCaixa;
    QPushButton* btnGerar;
    QPushButton* btnCancelar;

private:
    void carregaListas();
    void leTela();
    Connection& m_conn;
    Servicos m_servicos;
    NotaSaidaPedido m_nota;
    QList<CaixaAberto> m_caixas;
};

} // namespace kiv::sales::ui
