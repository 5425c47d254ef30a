// The purchase order window's controls, grid and keys, apart from what the handlers do.
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_p.h"

#include "platform/decimal/Decimal.h"
#include "purchasing/pedidos/Sql_p.h"
#include "shell/Valores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using namespace ordem;

namespace {

// The button is made without a parent and gets one through the layout, once that layout belongs to
// a widget.
QPushButton* botao(const QString& texto, QLayout* l)
{
    auto* b = new QPushButton(texto);
    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter would then press
    // one. With this off, Enter on a focused button reaches keyPressEvent and moves the focus on;
    // Space and the mouse still press it.
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}

// Read-only boxes still take the focus, unlike disabled ones. The net total depends on this,
// because leaving it is what starts a save.
QLineEdit* somenteLeitura()
{
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// Builds the controls first and connects the signals afterwards, so filling the fixed lists here
// runs no handler. Handlers reach the connection and the dialogs through m_s, which must therefore
// stay usable for as long as the window lives.
TfrmOrdem_Compra::TfrmOrdem_Compra(ServicosPedidos servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("TfrmOrdem_Compra"));
    setWindowTitle(QStringLiteral("Ordem Compra/ Cotações"));
    resize(1000, 700);
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    btnImprimir = botao(QStringLiteral("Imprimir"), barra);
    btnDesmembrar = botao(QStringLiteral("Desmembr"), barra);
    btnDesmembrar->setToolTip(QStringLiteral("Desmembrar"));
    btnLimpar = botao(QStringLiteral("Limpar OC"), barra);
    btnEnviar = botao(QStringLiteral("Enviar"), barra);
    botao(QStringLiteral("Ajuda"), barra)->setObjectName(QStringLiteral("btnAjuda"));
    barra->addStretch();
    chkMostrarExcluidos = new QCheckBox(QStringLiteral("Mostrar excluidos"));
    barra->addWidget(chkMostrarExcluidos);
    raiz->addLayout(barra);

    pgcPrincipal = new QTabWidget;
    raiz->addWidget(pgcPrincipal, 1);
    auto* ficha = new QWidget;
    auto* lf = new QVBoxLayout(ficha);
    pgcFicha = new QTabWidget;
    auto* oc = new QWidget;
    auto* g = new QGridLayout(oc);
    // The number is not typed here: the user reaches an order through the button beside it, the
    // navigation buttons or the search grid.
    edtNumero = new QLineEdit;
    edtNumero->setReadOnly(true);
    auto* btnBuscaNumero = new QPushButton(QStringLiteral("..."));
    btnBuscaNumero->setAutoDefault(false);
    lblSituacao = new QLabel;
    lblSituacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    cbbTipo = new QComboBox;
    // Filling an empty combo selects its first entry and signals the change. The handler for that
    // signal touches grdItens, which does not exist yet, so it is connected further down. The
    // first entry is the order type, which matches a new grid with its columns all visible.
    cbbTipo->addItems({QString::fromUtf16(kOrdemCompra), QString::fromUtf16(kCotacao)});
    dtpData = new QDateEdit;
    dtpPrevisao = new QDateEdit;
    for (QDateEdit* d : {dtpData, dtpPrevisao}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    edtDataRecebimento = new QLineEdit;
    dblkcbbFornecedor = new QComboBox;
    edtComprador = new QLineEdit;
    edtComprador->setMaxLength(20);
    dblkcbbEndereco = new QComboBox;
    edtNumDcto = new QLineEdit;
    edtMensagem = new QLineEdit;
    edtMensagem->setMaxLength(200);
    auto* numero = new QHBoxLayout;
    numero->addWidget(edtNumero);
    numero->addWidget(btnBuscaNumero);
    g->addWidget(new QLabel(QStringLiteral("Nº")), 0, 0);
    g->addLayout(numero, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Status do Pedido")), 0, 2);
    g->addWidget(lblSituacao, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo:")), 0, 4);
    g->addWidget(cbbTipo, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Data do Pedido")), 1, 0);
    g->addWidget(dtpData, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Previsão Rec")), 1, 2);
    g->addWidget(dtpPrevisao, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Data Recebimento")), 1, 4);
    g->addWidget(edtDataRecebimento, 1, 5);
    auto* forn = new QLabel(QStringLiteral("Fornecedor <b>*</b>"));
    g->addWidget(forn, 2, 0);
    btnBuscaFornecedor = new QPushButton(QStringLiteral("..."));
    btnBuscaFornecedor->setAutoDefault(false);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(dblkcbbFornecedor, 1);
    fornecedor->addWidget(btnBuscaFornecedor);
    g->addLayout(fornecedor, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Comprador <b>*</b>")), 2, 4);
    g->addWidget(edtComprador, 2, 5);
    g->addWidget(new QLabel(QStringLiteral("Endereço de Entrega")), 3, 0);
    g->addWidget(dblkcbbEndereco, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº Dcto Recebimento")), 3, 4);
    g->addWidget(edtNumDcto, 3, 5);
    g->addWidget(new QLabel(QStringLiteral("Mensagem:")), 4, 0);
    g->addWidget(edtMensagem, 4, 1, 1, 5);
    pgcFicha->addTab(oc, QStringLiteral("OC"));
    mmoObs = new QPlainTextEdit;
    pgcFicha->addTab(mmoObs, QStringLiteral("Observação"));
    lstFornecedoresCotacao = new QListWidget;
    pgcFicha->addTab(lstFornecedoresCotacao, QStringLiteral("Fornecedores da cotação"));
    lf->addWidget(pgcFicha);

    grdItens = new QTableWidget(0, NColunas);
    // Headings are matched by position, so their order must follow the column constants (Seq,
    // Codigo, Descricao and so on) used to address the cells. Adding a column means changing both.
    grdItens->setHorizontalHeaderLabels({QStringLiteral("Seq."), QStringLiteral("Código"), QStringLiteral("Descrição"),
                                         QStringLiteral("Marca"), QStringLiteral("Qtde Sugerida"), QStringLiteral("Qtd Compra"),
                                         QStringLiteral("Qtd Recebida"), QStringLiteral("Preço"), QStringLiteral("Desconto"),
                                         QStringLiteral("Total")});
    grdItens->setColumnWidth(Seq, 50);
    grdItens->setColumnWidth(Descricao, 240);
    // Runs over consecutive column constants and stops before Total, because the last column is
    // stretched to the free width and a fixed one would have no effect.
    for (int c = Sugerida; c < Total; ++c)
        grdItens->setColumnWidth(c, 90);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    grdItens->setWordWrap(false);
    grdItens->verticalHeader()->hide();
    lf->addWidget(grdItens, 1);
    lblDicaItens = new QLabel(QStringLiteral("F9 ou Enter na coluna \"Código\": incluir produto"));
    lblDicaItens->setObjectName(QStringLiteral("lblDicaItens"));
    lf->addWidget(lblDicaItens);

    auto* totais = new QGridLayout;
    dblkcbbTransportadora = new QComboBox;
    dblkcbbCondicao = new QComboBox;
    edtCompraMinima = somenteLeitura();
    edtTotalBruto = somenteLeitura();
    edtDescProdutos = somenteLeitura();
    edtDesconto = new QDoubleSpinBox;
    edtFrete = new QDoubleSpinBox;
    // The box clamps to its range, so 120 set from code becomes 100.
    edtDesconto->setRange(0, 100);
    // The Brazilian locale makes both boxes read and show a decimal comma, as in 12,50, whatever
    // the machine's own settings are.
    edtDesconto->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    edtFrete->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A QDoubleSpinBox stops at 99.99 by default, so without a wider range a freight of 250 would
    // be cut to 99.99.
    edtFrete->setRange(0, 1e9);
    edtTotalLiquido = somenteLeitura();
    totais->addWidget(new QLabel(QStringLiteral("Transportadora")), 0, 0);
    btnBuscaTransportadora = new QPushButton(QStringLiteral("..."));
    btnBuscaTransportadora->setAutoDefault(false);
    auto* transportadora = new QHBoxLayout;
    transportadora->addWidget(dblkcbbTransportadora, 1);
    transportadora->addWidget(btnBuscaTransportadora);
    totais->addLayout(transportadora, 0, 1, 1, 3);
    btnTabelaFrete = new QPushButton(QStringLiteral("..."));
    btnTabelaFrete->setAutoDefault(false);
    totais->addWidget(new QLabel(QStringLiteral("Cond Pagamento:")), 0, 4);
    totais->addWidget(dblkcbbCondicao, 0, 5, 1, 2);
    totais->addWidget(new QLabel(QStringLiteral("Compra Mínima:")), 0, 7);
    totais->addWidget(edtCompraMinima, 0, 8);
    // Captions and signs of the totals row, laid out to read as a sum. They pair by index with the
    // boxes array below, where a null pointer marks a sign.
    const QStringList rotulos{QStringLiteral("Total Bruto:"), QStringLiteral("−"), QStringLiteral("Desc Produtos:"), QStringLiteral("−"),
                              QStringLiteral("Desc:"), QStringLiteral("+"), QStringLiteral("Valor do Frete:"), QStringLiteral("="),
                              QStringLiteral("Total Líquido:")};
    // Must keep as many entries as the captions, since the loop is bounded by the captions alone
    // and indexes both.
    QWidget* caixas[] = {edtTotalBruto, nullptr, edtDescProdutos, nullptr, edtDesconto, nullptr, edtFrete, nullptr, edtTotalLiquido};
    // The index is also the grid column. At 4 the box is edtDesconto, so its caption and box go to
    // row 1, column 4; at 5 the pointer is null, so only the "+" is placed.
    for (int i = 0; i < rotulos.size(); ++i) {
        if (caixas[i]) {
            auto* v = new QVBoxLayout;
            v->addWidget(new QLabel(rotulos[i]));
            // Freight shares its cell with the button that opens the freight table, so it needs a
            // row of its own under the caption.
            if (caixas[i] == edtFrete) {
                auto* h = new QHBoxLayout;
                h->addWidget(edtFrete, 1);
                h->addWidget(btnTabelaFrete);
                v->addLayout(h);
            } else {
                v->addWidget(caixas[i]);
            }
            totais->addLayout(v, 1, i);
        } else {
            auto* sinal = new QLabel(rotulos[i]);
            // Aligned to the bottom so that the sign stands level with the boxes and not with the
            // captions above them.
            sinal->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
            totais->addWidget(sinal, 1, i);
        }
    }
    lf->addLayout(totais);
    pgcPrincipal->addTab(ficha, QStringLiteral("Ficha"));

    auto* grade = new QWidget;
    auto* lg = new QVBoxLayout(grade);
    auto* filtros = new QHBoxLayout;
    cbbFiltroFornecedor = new QComboBox;
    edtFiltroNumero = new QLineEdit;
    // Accepts digits only, and also an empty box, which leaves the number filter blank.
    edtFiltroNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtFiltroNumero));
    cbbFiltroStatus = new QComboBox;
    cbbFiltroStatus->addItems({QStringLiteral("TODOS"), QString::fromUtf16(kAtualizada), QString::fromUtf16(kNaoAtualizada)});
    filtros->addWidget(new QLabel(QStringLiteral("Fornecedor")));
    filtros->addWidget(cbbFiltroFornecedor, 2);
    btnBuscaFiltroFornecedor = new QPushButton(QStringLiteral("..."));
    btnBuscaFiltroFornecedor->setAutoDefault(false);
    filtros->addWidget(btnBuscaFiltroFornecedor);
    filtros->addWidget(new QLabel(QStringLiteral("Nº da OC")));
    filtros->addWidget(edtFiltroNumero);
    filtros->addWidget(new QLabel(QStringLiteral("Status")));
    filtros->addWidget(cbbFiltroStatus);
    auto* btnPesquisar = botao(QStringLiteral("Pesquisar"), filtros);
    lg->addLayout(filtros);
    // The double click handler reads the order number from column 1 of this grid, so moving the
    // columns means changing that index and the stretched column too.
    grdGrade = new QTableWidget(0, 5);
    grdGrade->setHorizontalHeaderLabels({QStringLiteral("Data OC"), QStringLiteral("Nº da OC"), QStringLiteral("Fornecedor "),
                                         QStringLiteral("Situação"), QStringLiteral("Total Líquido")});
    grdGrade->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Without this a double click would open a cell editor as well as jump to the order.
    grdGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGrade->verticalHeader()->hide();
    lg->addWidget(grdGrade, 1);
    pgcPrincipal->addTab(grade, QStringLiteral("Grade"));

    auto* rodape = new QHBoxLayout;
    btnNovo = botao(QStringLiteral("&Novo"), rodape);
    btnModificar = botao(QStringLiteral("&Modificar"), rodape);
    btnExcluir = botao(QStringLiteral("&Excluir"), rodape);
    btnExcluirItem = botao(QStringLiteral("&Excluir Item"), rodape);
    btnGravar = botao(QStringLiteral("&Gravar"), rodape);
    btnCancelar = botao(QStringLiteral("&Cancelar"), rodape);
    btnPrimeiro = botao(QStringLiteral("&Primeiro"), rodape);
    btnAnterior = botao(QStringLiteral("&Anterior"), rodape);
    btnProximo = botao(QStringLiteral("P&róximo"), rodape);
    btnUltimo = botao(QStringLiteral("&Último"), rodape);
    rodape->addStretch();
    btnFechar = botao(QStringLiteral("&Fechar"), rodape);
    btnFechar->setToolTip(QStringLiteral("Volta para a tela inicial do sistema"));
    raiz->addLayout(rodape);

    connect(btnNovo, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnNovoClick);
    connect(btnModificar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnModificarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnExcluirClick);
    connect(btnExcluirItem, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnExcluirItemClick);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnGravarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnCancelarClick);
    connect(btnLimpar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnLimparClick);
    connect(btnDesmembrar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnDesmembrarClick);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnEnviarClick);
    // Printing is ignored while editing, so an order is not printed half changed.
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (!m_editando)
            imprime(false);
    });
    connect(btnPrimeiro, &QPushButton::clicked, this, [this] { navega(-2); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { navega(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { navega(1); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { navega(2); });
    // Hides the window instead of closing it, so closeEvent does not run and the object keeps its
    // state for the next time it is shown.
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        if (confirma(QStringLiteral("Deseja realmente fechar?")))
            hide();
    });
    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnPesquisarGradeClick);
    // Looks only in the numbers already loaded in m_numeros. A cancelled query changes nothing; an
    // unknown number raises the alert, leaves m_pos where it was and shows the same order again.
    connect(btnBuscaNumero, &QPushButton::clicked, this, [this] {
        if (m_editando)
            return;
        QString texto;
        if (!m_s.dialogs->inputQuery(QStringLiteral("Digite o número da OC"), QStringLiteral("N° OC:"), texto))
            return;
        // Surrounding spaces are dropped, so " 12 " searches for 12. Text that is not a number
        // becomes 0 and is looked up as such.
        const int i = m_numeros.indexOf(texto.trimmed().toInt());
        if (i < 0)
            alerta(QStringLiteral("Ordem de compra não encontrada"));
        else
            m_pos = i;
        mostraOrdem();
    });
    // The browsing list has to be reloaded before the order is shown, because mostraOrdem works
    // from the refreshed position.
    connect(chkMostrarExcluidos, &QCheckBox::toggled, this, [this] {
        if (m_editando)
            return;
        recarregaNumeros();
        mostraOrdem();
    });
    // QTableWidget emits cellChanged for cells set from code as well as for those typed by the
    // user, so linhaEditada has to cope with both.
    connect(grdItens, &QTableWidget::cellChanged, this, &TfrmOrdem_Compra::linhaEditada);
    // The search grid has filters of its own, so it can list an order that m_numeros does not
    // hold. In that case the user is told and stays on the grid, and m_pos is untouched.
    connect(grdGrade, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        if (m_editando)
            return;
        // Rows need an item in column 1 holding the plain number; a formatted text such as "1.234"
        // would not convert and would give 0.
        const int escolhido = grdGrade->item(linha, 1)->text().toInt();
        const int i = m_numeros.indexOf(escolhido);
        if (i < 0) {
            alerta(QStringLiteral("Pedido não localizado na aba de ficha, refine o filtro para localizar ele"));
            return;
        }
        m_pos = i;
        // Both tab levels return to their first page, so the chosen order is seen from its header
        // even if another page was open before.
        pgcPrincipal->setCurrentIndex(0);
        pgcFicha->setCurrentIndex(0);
        mostraOrdem();
    });
    // Shared by the discount and freight boxes. Both are read on either change, so m_ordem holds a
    // matching pair before the total is worked out: with a discount of 5 in place, changing the
    // freight to 30 stores 5 and 30. Changes made while the window is filling itself are skipped.
    const auto recalcula = [this] {
        if (!m_editando || m_mostrando)
            return;
        m_ordem.desconto = deCaixa(edtDesconto);
        m_ordem.frete = deCaixa(edtFrete);
        calcula_total();
    };
    connect(edtDesconto, &QDoubleSpinBox::valueChanged, this, recalcula);
    connect(edtFrete, &QDoubleSpinBox::valueChanged, this, recalcula);
    // Runs one query per change of supplier, including changes made from code. An empty result,
    // from a supplier not found or one with no minimum, clears the box instead of showing zero.
    connect(dblkcbbFornecedor, &QComboBox::currentIndexChanged, this, [this] {
        const QString minima = valor(*m_s.conexao, QStringLiteral("select compra_minima from fornecedores where codigo = :f"),
                                     parametros({{"f", codigoDe(dblkcbbFornecedor)}}));
        // The database text uses a point as the decimal separator, so it is parsed with one
        // whatever the screen's locale, and only then formatted for display.
        edtCompraMinima->setText(minima.isEmpty() ? QString() : formata(Decimal::parse(minima, QLatin1Char('.'))));
    });
    // A quotation hides the purchased quantity, the received quantity and the price; going back to
    // an order shows them again. The cells are only hidden, so their contents stay in the grid.
    connect(cbbTipo, &QComboBox::currentTextChanged, this, [this](const QString& tipo) {
        const bool cotacao = tipo == QString::fromUtf16(kCotacao);
        for (int c : {Qtd, Recebida, Preco})
            grdItens->setColumnHidden(c, cotacao);
    });
    connect(btnBuscaFornecedor, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnBuscaFornecedorClick);
    connect(btnBuscaTransportadora, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnBuscaTransportadoraClick);
    connect(btnTabelaFrete, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnTabelaFreteClick);
    connect(btnBuscaFiltroFornecedor, &QPushButton::clicked, this, &TfrmOrdem_Compra::btnBuscaFiltroFornecedorClick);
    // The pointers have different types, so the list must name QObject* for the loop to compile.
    // An object added here also falls under the Delete rule in eventFilter if it is a combo box.
    for (QObject* o : std::initializer_list<QObject*>{dblkcbbFornecedor, cbbFiltroFornecedor, edtTotalLiquido, grdItens})
        o->installEventFilter(this);
    // The window starts browsing: fields locked, navigation open. This comes last because the
    // controls must exist by then.
    habilita(false);
    habilita_navegacao(true);
}

// Returning true stops an event here; whatever is not handled goes on to QDialog and then to the
// control itself.
bool TfrmOrdem_Compra::eventFilter(QObject* objeto, QEvent* evento)
{
    // The two supplier boxes are the only combos with this filter, so no other combo is reset by
    // Delete. Index 0 has to be the blank entry. The change of index also runs the minimum
    // purchase handler for the main supplier box.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete)
        if (auto* c = qobject_cast<QComboBox*>(objeto)) {
            c->setCurrentIndex(0); // Delete empties the supplier box
            return true;
        }
    if (objeto == grdItens) {
        // With no current cell currentRow is -1, which becomes row 0; a current row of 3 stays 3
        // and only the column moves. An empty grid is skipped because it has no cell to stand on.
        if (evento->type() == QEvent::FocusIn && grdItens->rowCount() > 0)
            grdItens->setCurrentCell(std::max(0, grdItens->currentRow()), Codigo); // entering the grid stands on "Código"
        // An open cell editor has the keys itself, so Enter here is on the grid.
        if (evento->type() == QEvent::KeyPress && (grdItens->currentColumn() == Codigo || grdItens->rowCount() == 0)) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            // Key_Return is the main key and Key_Enter the one on the numeric keypad.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                pesquisa_produto();
                // Consumed here so that neither the table nor the dialog acts on the same Enter
                // again.
                return true;
            }
        }
    }
    // The totals panel's last stop saves; a dialog taking the focus away is not the user leaving it.
    if (objeto == edtTotalLiquido && evento->type() == QEvent::FocusOut && m_editando && isVisible()) {
        // Qt gives other reasons when a popup opens or another window becomes active, and those
        // must not start a save.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // The save is queued so that it runs after the focus change is complete; a dialog opened
        // inside the focus event would disturb it. Having this window as context drops the call if
        // the window is destroyed first.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this] { btnGravarClick(); }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(objeto, evento);
}

// Receives the keys that the focused control did not use itself, so the order is control first,
// window second.
void TfrmOrdem_Compra::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9) {
        pesquisa_produto();
        return;
    }
    // F5 jumps to the carrier box while editing. It is swallowed while browsing too, so it does
    // not reach QDialog.
    if (e->key() == Qt::Key_F5) {
        if (m_editando)
            dblkcbbTransportadora->setFocus();
        return;
    }
    // Replaces the QDialog default, which would reject the dialog. During an edit Escape takes the
    // same path as the cancel button; otherwise it hides the window without the question the close
    // button asks.
    if (e->key() == Qt::Key_Escape) {
        if (m_editando)
            btnCancelarClick();
        else
            hide();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // May be null when nothing has the focus; the casts below then give null too, and the
        // focus simply moves on.
        QWidget* foco = focusWidget();
        // The grids, the notes and the supplier list keep Enter for their own use. What they leave
        // goes to QDialog, which finds no default button to press because the buttons built here
        // have auto-default switched off.
        if (!qobject_cast<QTableWidget*>(foco) && !qobject_cast<QPlainTextEdit*>(foco) && !qobject_cast<QListWidget*>(foco)) {
            focusNextChild(); // Enter moves on like Tab
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace kiv::purchasing::pedidos::ui
