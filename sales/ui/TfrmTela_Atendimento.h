// The counter order-entry window and the order-closing dialog, both over one order session.
#pragma once

#include "sales/EmailPedido.h"
#include "sales/FichaAtendimento.h"
#include "sales/SessaoPedido.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <QVariant>

class QCheckBox;
class QTabWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QChartView;
class QPieSeries;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {
class TDMSeparado;
class Tdmgeral;
}

namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::sales::ui {

class TfrmValidacao_Cliente;
class TfrmTela_Atendimento_Nfe;

// The stock row picked in the product look-up.
struct ProdutoEscolhido {
    int idProduto = 0;
    int codigoMarca = 0;
};

// What a look-up or register window of the program left current when it closed: its row's key
// (`codigo`; the look-up of customers `id_cliente`; the freight register `valor`), null when none,
// and whether that row is active.
struct EscolhaJanela {
    bool ok = false;   // closed with OK
    QVariant chave;
    bool ativo = true;
};

// What the order windows ask of the program.
struct ServicosVendas {
    shell::Tdmgeral* dm = nullptr;
    shell::TDMSeparado* separado = nullptr;
    std::function<UsuarioPedido()> usuario;
    std::function<bool(const QString& coluna)> temPermissao;                      // on the order program
    std::function<bool()> acessoMarkup;                                           // access to "B0110"
    std::function<bool(const QString& programa)> acesso;                          // access to a program code
    // The program's look-up and register windows by class name, shown modally; `localizar` is the
    // key the window opens on (empty: its own first row). None when the program has no such window.
    std::function<std::optional<EscolhaJanela>(const QString& classe, const QVariant& localizar, QWidget* pai)>
        abreJanela;
    std::function<bool(const QString& classe)> temJanela;
    std::function<bool(const QString& coluna, const QString& motivo)> liberacao;  // right or supervisor
    std::function<void(const QString& titulo, const QString& mensagem)> alerta;
    std::function<bool(const QString& titulo, const QString& pergunta)> confirma;
    std::function<std::optional<QString>(const QString& titulo, const QString& rotulo)> texto;
    // The product look-up in its selling layout, in the order context: its "Simulação" calls
    // `simula` for its current row. The row chosen, or none when it was closed without a choice.
    std::function<std::optional<ProdutoEscolhido>(QWidget* pai, const std::function<void(const ProdutoEscolhido&)>& simula)>
        pesquisaProduto;
    std::shared_ptr<GeradorTitulos> titulos;
    // The order printer of the local settings ("IMPRESSORA_PEDIDO"); empty: the default printer
    // with the print dialog.
    std::function<QString()> impressoraPedido;
    // Invoicing and boletos; without them "NF-e" stays disabled.
    std::shared_ptr<FaturamentoPedidos> faturamento;
    std::shared_ptr<EmissorBoletos> boletos;
    // The cash register's rows, where an invoiced sale's cash entry goes.
    finance::liquidacao::LancamentosCaixa* caixa = nullptr;
    std::function<void(QWidget*)> abreNfSaida;            // the outgoing-invoice screen
    std::function<int(QWidget*)> consultaTransportadora;  // the carrier look-up: its current code
    std::function<int(QWidget*)> cadastroMensagem;        // the invoice-message register: its current code
    std::function<QString()> marcaVolume;                 // the volume brand setting
    // The DANFE of an authorised invoice by its access key, from the document folder (or a file
    // the user picks); throws on an error. Without it "Imprimir NF" stays disabled.
    std::function<void(const QString& chave, QWidget*)> imprimeDanfe;
    // The customer's contact picker: the chosen contact's e-mail, none when it was cancelled.
    std::function<std::optional<QString>(int idCliente, QWidget*)> escolheContato;
    EnviaEmail enviaEmail;   // the program's mail; without it no order is mailed
};

// Prints ("IMPRESSORA") or previews ("VIDEO") the order; templates are looked for under the
// current working folder. Throws on any error of data, template or printer.
void imprimePedido(platform::db::Connection& conn, int numPedido, const QString& tipo, const QString& impressora,
                   QWidget* pai);

class TfrmReimprime_Pedido : public QDialog {
public:
    TfrmReimprime_Pedido(platform::db::Connection& conn, int numPedido, const ServicosVendas& servicos,
                         const QString& impressaoPadrao, QWidget* parent = nullptr);
    void confirma();
    QComboBox* cbbTipo;
    QPushButton* btnConfirma;
    QPushButton* btnCancela;

private:
    platform::db::Connection& m_conn;
    int m_num;
    const ServicosVendas& m_servicos;
};

class TfrmGrava_Pedido : public QDialog {
public:
    TfrmGrava_Pedido(SessaoPedido& sessao, const ServicosVendas& servicos, QWidget* parent = nullptr);

    QComboBox* cbb1;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    [[nodiscard]] bool gravou() const { return m_gravou; }

private:
    void grava();
    void enviaEmail();
    SessaoPedido& m_sessao;
    const ServicosVendas& m_servicos;
    bool m_gravou = false;
};

// "Tela Atendimento Filltro": status, sale type, origin and seller of the order lists.
class TfrmTela_Atendimento_Filltro : public QDialog {
public:
    TfrmTela_Atendimento_Filltro(platform::db::Connection& conn, QWidget* parent = nullptr);
    [[nodiscard]] bool filtrou() const { return m_filtrou; }
    [[nodiscard]] FiltroPedidos filtro() const;
    QComboBox* cbbOrigem;
    QComboBox* cbbTipo;
    QComboBox* cbbStatus;
    QComboBox* cbbVendedor;
    QPushButton* btnFiltrar;
    QPushButton* btnFechar;

private:
    bool m_filtrou = false;
};

class TfrmTela_Atendimento : public QDialog {
public:
    explicit TfrmTela_Atendimento(ServicosVendas servicos, QWidget* parent = nullptr);
    ~TfrmTela_Atendimento() override;

    [[nodiscard]] SessaoPedido& sessao() { return *m_sessao; }
    void novo();
    void modifica();
    void copia();
    void gravar();
    void cancelar();
    void produto();
    // The add-product dialog for a stock row of the look-up.
    void simula(const ProdutoEscolhido& p);
    void excluirItem();
    void excluirPedido();
    void recupera();
    void imprimir();
    // "NF-e": the hand-off checks, then the invoice dialog.
    void nfe();
    // "Imprimir NF": the DANFE of the order's authorised goods invoice.
    void imprimirNf();
    // "Caixa": the cash register, then the list read again on the same order.
    void caixa();
    void devolucao();
    void ordensServico();   // "Serviços"
    // Navigation over the header list, newest first: "&Último" is the newest order.
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();
    void atualizar();
    // The button beside "Nº Pedido": one order by number.
    void buscaNumero();
    // "Pedidos" and "Expedição": the order or dispatch search; its chosen order alone in the list.
    void buscaNaConsulta(const QString& classe);
    // Rebuilds the header list from the filter and shows its newest order.
    void listaPedidos();
    // 'Filtro' (F12): the filter dialog, then the lists again.
    void filtrar();
    // The "Grade" page: the three-month list in the "ATENDIMENTO_GRADE" column layout; a double
    // click or Enter loads the row's order into "Ficha".
    void carregaGrade();
    void abreDaGrade(int linha);
    void mostraPedido(int numPedido);
    // The customer picker's choice; a new order's customer with authorised buyers is validated first.
    void escolheCliente(int idCliente);
    // Shows the session's order again (after the add-product dialog appended an item).
    void atualizaItens() { atualizaTela(); }
    // The pickers' search and register buttons, while editing.
    void pesquisaCliente();
    void pesquisaVendedor();
    void pesquisaRepresentante();
    void pesquisaTransportadora();
    void cadastroCondicao();
    void cadastroModalidade();
    void cadastroFrete();
    void cadastroEndereco();
    // Toolbar "Clientes" (F10): the customer register on the order's customer.
    void clientes();
    // F5: the modality picker, else the payment-condition picker.
    void focoPagamento();

    QPushButton* btnNovo;
    QPushButton* btnModificar;
    QPushButton* btnExcluirPedido;
    QPushButton* btnGravar;
    QPushButton* btnCancelar;
    QPushButton* btnExcluirItem;
    QPushButton* btnFechar;
    QPushButton* btnProduto;
    QPushButton* btnRecupera;
    QPushButton* btnCopia;
    QPushButton* btnImprimir;
    QPushButton* btnFiltro;
    QPushButton* btnNfe;
    QPushButton* btnImprimirNf;
    QPushButton* btnNfce;   // no action
    QPushButton* btnServicos;
    QPushButton* btnClientes;
    QPushButton* btnPedidos;
    QPushButton* btnExpedicao;
    QPushButton* btnCaixa;
    QPushButton* btnDevolucao;
    QPushButton* btnPesquisaCliente;
    QPushButton* btnPesquisaVendedor;
    QPushButton* btnPesquisaRepresentante;
    QPushButton* btnPesquisaTransportadora;
    QPushButton* btnCadCondicao;
    QPushButton* btnCadModalidade;
    QPushButton* btnCadFrete;
    QPushButton* btnCadEndereco;
    [[nodiscard]] TfrmTela_Atendimento_Nfe* janelaNfe() const { return m_nfe.get(); }
    QTabWidget* pgcPrincipal;   // "Ficha" and "Grade"
    QTableWidget* grdLista;
    QLabel* lblFiltro;   // the list's filter: Status, Tipo and Origem
    QLineEdit* edtNumNf;   // "Num. NF" and "Modelo": the latest invoice, when authorised
    QLineEdit* edtModelo;
    QLineEdit* edtCaixa;   // the day of the order's cash-desk entry
    QPushButton* btnPrimeiro;
    QPushButton* btnAnterior;
    QPushButton* btnProximo;
    QPushButton* btnUltimo;
    QPushButton* btnAtualizar;
    QPushButton* btnBuscaNumero;
    FiltroPedidos filtro;
    [[nodiscard]] const QList<int>& listaFicha() const { return m_lista; }
    QComboBox* cbbCliente;
    QComboBox* cbbVendedor;
    QComboBox* cbbRepresentante;
    QPushButton* btnDescontoValor;   // the target-value prompt of the order discount
    QComboBox* cbbTipo;
    QComboBox* cbbCondicao;
    QComboBox* cbbModalidade;
    QTableWidget* grdItens;
    QTabWidget* pgcFicha;      // "Pedido", "Endereço Entrega", "Observação"
    QComboBox* cbbEntrega;
    QComboBox* cbbTransportadora;
    QComboBox* cbbFrete;
    // The chosen delivery address, read-only.
    QLineEdit* edtEntEndereco;
    QLineEdit* edtEntNumero;
    QLineEdit* edtEntComplemento;
    QLineEdit* edtEntBairro;
    QLineEdit* edtEntCidade;
    QLineEdit* edtEntUf;
    QLineEdit* edtEntCep;
    QLineEdit* edtEntTelefone1;
    QLineEdit* edtEntTelefone2;
    class QDateEdit* edtDataEntrega;
    class QPlainTextEdit* mmoMensagem;
    class QPlainTextEdit* mmoInterna;
    QTableWidget* grdMarkup = nullptr;   // the "Markup" sub-page, with the right to B0110
    QLabel* lblPrecoCusto = nullptr;
    QLabel* lblMarkupPedido = nullptr;
    QChartView* grfMarkup = nullptr;   // "Gráfico de Markup do Pedido"
    QPieSeries* serieMarkup = nullptr;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mantemNaTela();
    void buildUi();
    void habilita(bool sim);
    void atualizaTela();
    void carregaListas();
    void leCabecalhoDaTela();
    void itemEditado(int linha, int coluna);
    void atualizaCor();
    void descontoPorValor();
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool filtroRepresentante(QEvent* evento);
    bool teclaEnter(QWidget* foco);
    bool teclaDeFuncao(int tecla);
    void mostraSomente(int numPedido);
    void mostraEndereco();
    void recarregaLista(QComboBox* c, ListaFicha lista);
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void moveSeletor(int passo);
    std::optional<EscolhaJanela> abreJanela(const QString& classe, const QVariant& localizar = {});
    [[nodiscard]] QList<QComboBox*> seletores() const;
    void alerta(const Resultado& r);
    ServicosVendas m_servicos;
    // The edit transaction's own connection; declared before the session so it closes after it.
    std::unique_ptr<platform::db::Connection> m_conexaoEdicao;
    std::unique_ptr<SessaoPedido> m_sessao;
    std::unique_ptr<TfrmValidacao_Cliente> m_validacao;
    std::unique_ptr<TfrmTela_Atendimento_Nfe> m_nfe;
    QLineEdit* edtNum;
    QLineEdit* edtStatus;
    QLineEdit* edtData;
    QLineEdit* edtHora;
    QLineEdit* edtOrigem;
    QLineEdit* edtBruto;
    QLineEdit* edtDescProd;
    QLineEdit* edtPercDesc;
    QLineEdit* edtSt;
    QLineEdit* edtIpi;
    QLineEdit* edtLiquido;
    bool m_preenchendo = false;
    bool m_representanteLiberado = false;
    QList<int> m_lista;
    int m_posicao = -1;
    void vaiPara(int posicao);
    void habilitaNavegacao();
    QList<std::pair<int, QString>> m_condicoes;   // every active condition, by description
};

} // namespace kiv::sales::ui
