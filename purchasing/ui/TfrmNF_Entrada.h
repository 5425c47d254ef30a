// The incoming-invoice window: the invoice, its item grid and instalments, the list of invoices,
// and the buttons that save, post, recover and delete.
#pragma once

#include "purchasing/EmpresaEntrada.h"
#include "purchasing/GravaNfEntrada.h"
#include "purchasing/Registro.h"
#include "purchasing/ui/ServicosNfEntrada.h"

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kiv::purchasing::ui {

class TfrmNF_Entrada_Confirma;
class TfrmNf_Entrada_Grava;

class TfrmNF_Entrada : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada(ServicosNfEntrada servicos, QWidget* parent = nullptr);
    ~TfrmNF_Entrada() override;

    // Handlers; tests call them.
    void FormShow();
    void atualiza();
    void btnNovoClick();
    void btnGravarClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnCancelarClick();
    void btnPrimeiroClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnUltimoClick();
    void btnRelatorioClick();
    void btnRecuperaClick();
    void btnAnaliseClick();
    // The cost analysis marks `idNfEntrada` analysed through this window's record when it is the
    // invoice shown; false when it is not (the analysis marks it itself).
    Q_INVOKABLE bool marcaAnalise(int idNfEntrada, const QDate& data, const QTime& hora);
    void btnContas_PagarClick();
    void btnXmlClick();
    void btnDivergenciaClick();
    void btnRatearClick();
    void btnExcluir_ItemClick();
    void btnDesvincular_ItemClick();
    void btnPesquisarClick();
    // The user's edit of a grid cell (column by its field name).
    void itemEditado(int linha, const QString& coluna, const QString& texto);
    // Enter on "Codigo Produto": links the row to a product of the look-up.
    // On a typed item (or the new row of a typed invoice) it opens the item dialog instead.
    void vinculaItem(int linha);
    void calctotal();
    // Leaving "Data Emissao": true when the date may stand.
    bool edtData_EmissaoExit();
    // Entering the item grid while editing: true when the items may be edited.
    bool dbgItensEnter();
    void cmbFornecedorChange();
    // The search buttons beside "Fornecedor" (and the list's), and "Transportadora".
    void btnPesquisa_FornecedorClick();
    void btnPesquisa_Fornecedor_TodasClick();
    void btnPesquisa_TransportadoraClick();
    // The search button beside "Número NF": an invoice chosen in the invoice look-up.
    void btnPesquisa_NFClick();

    [[nodiscard]] bool editando() const { return m_editando; }
    [[nodiscard]] const Registro& nf() const { return m_nf; }
    [[nodiscard]] QList<ItemGrade>& itens() { return m_itens; }
    // Grid columns by field name, in order.
    [[nodiscard]] static const QStringList& colunasGrade();

    QTabWidget* pgcPrincipal = nullptr;
    QWidget* tsFicha = nullptr;
    QWidget* tsTodas = nullptr;
    QTabWidget* pgcFicha = nullptr;
    QTabWidget* pgcItens = nullptr;
    QComboBox* cmbFornecedor = nullptr;
    QLineEdit* edtNumero_NF = nullptr;
    QLineEdit* edtData_Emissao = nullptr;
    QLineEdit* edtStatus = nullptr;
    QComboBox* cmbTransportadora = nullptr;
    QLineEdit* edtOrdem_Compra = nullptr;
    QLineEdit* edtOrdem_Garantia = nullptr;
    QLineEdit* edtValor_Total = nullptr;
    QLineEdit* edtAnalise = nullptr;
    QLineEdit* edtResp_Conferencia = nullptr;
    QLineEdit* edtResp_Guardar = nullptr;
    QLineEdit* edtValor_Desconto = nullptr;
    QLineEdit* edtValor_IPI = nullptr;
    QLineEdit* edtValor_Produtos = nullptr;
    QLineEdit* edtNatureza = nullptr;
    QLineEdit* edtValor_ST = nullptr;
    QLineEdit* edtUf = nullptr;
    QLineEdit* edtTipo_Entrada = nullptr;
    QLineEdit* edtValor_Desp = nullptr;
    QLineEdit* edtValor_Seguro = nullptr;
    QLineEdit* edtValor_Frete = nullptr;
    QLabel* lblPerc_Frete = nullptr;
    QLabel* lblXml_Nao_Verificado = nullptr;
    QLineEdit* edtBase_ST = nullptr;
    QLineEdit* edtValor_ICMS = nullptr;
    QLineEdit* edtBase_ICMS = nullptr;
    QLineEdit* edtSerie = nullptr;
    QLineEdit* edtChave = nullptr;
    QLineEdit* edtData_Entrada = nullptr;
    QLineEdit* edtQuantidade = nullptr;
    QLineEdit* edtPeso_Liquido = nullptr;
    QLineEdit* edtPeso_Bruto = nullptr;
    QPlainTextEdit* memXml = nullptr;
    QTableWidget* dbgItens = nullptr;
    QTableWidget* dbgFaturas = nullptr;
    QTableWidget* dbgTodas = nullptr;
    QLineEdit* edtPesquisa_Numero = nullptr;
    QComboBox* cmbPesquisa_Status = nullptr;
    QComboBox* cmbPesquisa_Fornecedor = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnRelatorio = nullptr;
    QPushButton* btnRecupera = nullptr;
    QPushButton* btnAnalise = nullptr;
    QPushButton* btnContas_Pagar = nullptr;
    QPushButton* btnXml = nullptr;
    QPushButton* btnDivergencia = nullptr;
    QPushButton* btnRatear = nullptr;
    QPushButton* btnExcluir_Item = nullptr;
    QPushButton* btnDesvincular_Item = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnPesquisa_Fornecedor = nullptr;
    QPushButton* btnPesquisa_Fornecedor_Todas = nullptr;
    QPushButton* btnPesquisa_Transportadora = nullptr;
    QPushButton* btnPesquisa_NF = nullptr;

    std::unique_ptr<TfrmNf_Entrada_Grava> frmNf_Entrada_Grava;
    std::unique_ptr<TfrmNF_Entrada_Confirma> frmNF_Entrada_Confirma;

protected:
    void onShow() override;
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyDown(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void carregaCadastros();
    void carregaLista();
    void modo(bool editar);
    void mostraCabecalho();
    void leCabecalho();
    void mostraItens();
    void mostraLinha(int linha);
    void completaItem(ItemGrade& g);
    // Writes the supplier's code of the item's product to fornec_itens_estoque.
    void ensinaFornecedor(const ItemGrade& g);
    void insereItemDigitado(int produto, int marca);
    [[nodiscard]] bool aceitaItemNovo() const;
    void alerta(const QString& titulo, const QString& mensagem);
    // `padrao` is what Enter answers; none unless the question is the step the user asked for.
    [[nodiscard]] bool confirma(const QString& pergunta, platform::ui::DialogButton padrao = platform::ui::DialogButton::None);
    [[nodiscard]] DialogosGravacao dialogosGravacao();
    [[nodiscard]] QString servidorData();
    [[nodiscard]] int consulta(const QString& classe);
    // The user's right of "E0100" in that column; a refusal is shown.
    [[nodiscard]] bool direito(const char* coluna);

    ServicosNfEntrada m_s;
    EmpresaEntrada m_empresa;
    QList<Registro> m_lista;
    int m_atual = -1;
    Registro m_nf;
    QList<ItemGrade> m_itens;
    QList<int> m_excluidos;
    QList<Registro> m_faturas;
    bool m_editando = false;
    bool m_altera = true;
    Decimal m_freteAnterior;
};

} // namespace kiv::purchasing::ui
