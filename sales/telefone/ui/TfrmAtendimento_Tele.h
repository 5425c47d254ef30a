// "Tele Entrega": telephone orders for delivery or pick-up with the register of the telephone
// sales, and its dialogs: the caller by telephone, the save with change, the finish with a
// deliverer, the register's opening and close-out, and the delivery report.
#pragma once

#include "sales/ui/TfrmTela_Atendimento.h"
#include "sales/telefone/AtendimentoTele.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::sales::telefone::ui {

// What the telephone windows ask of the program besides the order services.
struct ServicosTele {
    sales::ui::ServicosVendas vendas;
    // The cash register's rows: the telephone register's opening, sales and closing.
    finance::liquidacao::LancamentosCaixa* lancamentos = nullptr;
    std::function<bool(const QString& programa)> acesso;      // the access flag of another program
    std::function<bool(const QString& senha)> confereSenha;   // the logged-in user's password, case ignored
    std::function<void(const QStringList& linhas, QWidget*)> mostraRelatorio;   // the text-report preview
    // The cash register's close-out report of the telephone register; when closing, the register is
    // stamped in the same transaction that reads the figures. Gives the report's lines, or its error.
    // None: this area's own summary, and the stamp after it.
    std::function<QStringList(int idCaixa, bool fechar, QString& erro)> fechamento;
    std::function<void(const QString& classe, QWidget*)> abreJanela;           // another window, modally
    std::function<void(int numPedido, QWidget*)> imprimePedido;               // the order print's preview
    // Shows a dialog modally; tests answer it in place.
    std::function<int(QDialog&)> executa;

    [[nodiscard]] int idUsuario() const { return vendas.usuario ? vendas.usuario().idusuario : 0; }
    [[nodiscard]] QString nomeUsuario() const { return vendas.usuario ? vendas.usuario().nome : QString(); }
    void alerta(const QString& titulo, const QString& texto) const
    {
        if (vendas.alerta)
            vendas.alerta(titulo, texto);
    }
};

class TfrmAtendimento_Tele;

class TfrmAtendimento_Tele_Cliente : public QDialog {
public:
    TfrmAtendimento_Tele_Cliente(Connection& conn, const ServicosTele& s, QWidget* parent = nullptr);
    void pesquisa();
    void confirma();
    [[nodiscard]] int idCliente() const { return m_id; }
    QLineEdit* edtTelefone;
    QLineEdit* edtNome;
    QLineEdit* edtEndereco;
    QLineEdit* edtNumero;
    QLineEdit* edtComplemento;
    QLineEdit* edtReferencia;
    QLineEdit* edtCep;
    QLineEdit* edtBairro;
    QLineEdit* edtCidade;
    QComboBox* cbbUf;
    QLineEdit* edtStatus;
    QPlainTextEdit* mmoObs;
    QLineEdit* edtTelefone2;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

private:
    void habilitaCampos(bool on);
    Connection& m_conn;
    const ServicosTele& m_s;
    int m_id = 0;
};

class TfrmAtendimento_Tele_Grava : public QDialog {
public:
    TfrmAtendimento_Tele_Grava(TfrmAtendimento_Tele& tela, QWidget* parent = nullptr);
    void saiRecebido();
    void grava();
    QLineEdit* edtTotal;
    QLineEdit* edtRecebido;
    QLineEdit* edtTroco;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;
    [[nodiscard]] bool gravou() const { return m_gravou; }

private:
    TfrmAtendimento_Tele& m_tela;
    bool m_gravou = false;
};

class TfrmAtendimento_Tele_Fecha_Venda : public QDialog {
public:
    TfrmAtendimento_Tele_Fecha_Venda(Connection& conn, const ServicosTele& s, QWidget* parent = nullptr);
    void lista();
    void confirma();
    QComboBox* cbbEntregador;
    QLineEdit* edtNumero;
    QTableWidget* grdPedidos;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

private:
    Connection& m_conn;
    const ServicosTele& m_s;
    QList<Linha> m_linhas;
};

class TfrmAtendimento_Tele_Abertura : public QDialog {
public:
    TfrmAtendimento_Tele_Abertura(Connection& conn, const ServicosTele& s, QWidget* parent = nullptr);
    void pesquisa();
    void confirma();
    [[nodiscard]] bool abriu() const { return m_abriu; }
    QLineEdit* edtTroco;
    QLineEdit* edtSenha;
    QComboBox* cbbGrupo;
    QPushButton* btnPesquisa;
    QTableWidget* grdProdutos;
    QPushButton* btnCancela;
    QPushButton* btnConfirma;

private:
    Connection& m_conn;
    const ServicosTele& m_s;
    QList<ProdutoRetirado> m_produtos;
    bool m_abriu = false;
};

class TfrmAtendimento_Tele_Fechamento : public QDialog {
public:
    TfrmAtendimento_Tele_Fechamento(Connection& conn, const ServicosTele& s, int idCaixa, QWidget* parent = nullptr);
    void confirma();
    QLineEdit* edtSenha;
    QComboBox* cbbTipo;
    QPushButton* btnCancela;
    QPushButton* btnConfirma;

private:
    Connection& m_conn;
    const ServicosTele& m_s;
    int m_idCaixa;
};

class TfrmAtendimento_Tele_Rel : public QDialog {
public:
    TfrmAtendimento_Tele_Rel(Connection& conn, const ServicosTele& s, QWidget* parent = nullptr);
    void visualiza();
    QLineEdit* edtDe;
    QLineEdit* edtAte;
    QComboBox* cbbRelatorio;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

private:
    Connection& m_conn;
    const ServicosTele& m_s;
};

class TfrmAtendimento_Tele : public QDialog {
public:
    explicit TfrmAtendimento_Tele(ServicosTele servicos, QWidget* parent = nullptr);

    [[nodiscard]] Connection& conn() const;
    [[nodiscard]] const ServicosTele& servicos() const { return m_s; }
    [[nodiscard]] PedidoTele& pedido() { return m_pedido; }
    [[nodiscard]] const std::optional<CaixaTele>& caixa() const { return m_caixa; }
    [[nodiscard]] bool editando() const { return m_editando; }

    void atualizaCabecalhoCaixa();
    void abre();
    void finVenda();
    void produto();
    void clientes();
    void imprimir();
    void recupera();
    void relEntrega();
    void fecha();
    void novo();
    void modifica();
    void excluiPedido();
    void excluiItem();
    void gravar();
    void cancela();
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    void buscaPedido();
    void clienteTelefone();
    // An item from a stock row of the product look-up.
    void adicionaItem(int idProduto, int codigoMarca);
    // After the save dialog stored the order.
    void gravado();
    // Reads the header boxes into the order.
    void leTela();

    QPushButton* btnAbre;
    QPushButton* btnFinVenda;
    QPushButton* btnProduto;
    QPushButton* btnClientesTb;
    QPushButton* btnImprimir;
    QPushButton* btnRecupera;
    QPushButton* btnRelEntrega;
    QPushButton* btnFecha;
    QPushButton* btnAjuda;
    QLabel* lblCaixa;
    QLabel* lblUsuario;
    QLabel* lblNumCaixa;
    QLineEdit* edtNumPedido;
    QPushButton* btnPedidos;
    QLineEdit* edtStatus;
    QLineEdit* edtData;
    QLineEdit* edtHora;
    QComboBox* cbbCliente;
    QPushButton* btnClientes;
    QComboBox* cbbVendedor;
    QComboBox* cbbModalidade;
    QComboBox* cbbCondicao;
    QComboBox* cbbTipoEntrega;
    QComboBox* cbbEntregador;
    QPlainTextEdit* mmoObs;
    QTableWidget* dbgrdd;
    QLineEdit* edtTotalBruto;
    QLineEdit* edtPercDesconto;
    QComboBox* cbbFrete;
    QLineEdit* edtTotalLiquido;
    QPushButton* btnNovo;
    QPushButton* btnModificar;
    QPushButton* btnExcluirPedido;
    QPushButton* btnExcluirItem;
    QPushButton* btnGravar;
    QPushButton* btnCancela;
    QPushButton* btnPrimeiro;
    QPushButton* btnAnterior;
    QPushButton* btnProximo;
    QPushButton* btnUltimo;
    QPushButton* btnFechar;

private:
    void buildUi();
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void carregaListas();
    void listaSeteDias();
    void mostra();
    void mostraItens();
    void totais();
    void estado();
    void navega();
    void itemEditado(int linha, int coluna);
    void alerta(const QString& texto, const QString& titulo = QStringLiteral("Alerta")) const;
    [[nodiscard]] int executa(QDialog& d) const;

    ServicosTele m_s;
    std::optional<CaixaTele> m_caixa;
    QList<int> m_lista;
    int m_pos = -1;
    PedidoTele m_pedido;
    bool m_editando = false;
    bool m_mostrando = false;
};

} // namespace kiv::sales::telefone::ui
