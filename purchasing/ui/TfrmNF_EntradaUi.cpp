// The incoming-invoice window's controls, pages and keys, apart from what the handlers do.
#include "purchasing/ui/TfrmNF_Entrada.h"

#include "purchasing/GradeNfEntrada.h"
#include "purchasing/StatusNfEntrada.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kiv::purchasing::ui {

// Creates the controls behind the public widget pointers, lays them out and connects them to the
// handlers. Creation comes first and the connections last, for two reasons: connect needs pointers
// that are already set, and adding the first page to a tab widget emits currentChanged, which
// would otherwise run the page handler while half of the controls are still null.
void TfrmNF_Entrada::buildUi()
{
    auto* raiz = new QVBoxLayout(this);
    // Takes the member pointer by reference, so one call both creates the button and fills the
    // member. The button is parented to the window because some rows passed as onde are not yet
    // attached to any widget; Qt moves it to the right parent once they are. Auto-default is off
    // so that, in a dialog, Enter in a field does not press a button.
    const auto botao = [this](QPushButton*& b, const char* nome, const char* texto, QLayout* onde) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        onde->addWidget(b);
    };
    auto* barraFerramentas = new QHBoxLayout;
    botao(btnRelatorio, "btnRelatorio", "Relatório", barraFerramentas);
    botao(btnRecupera, "btnRecupera", "Recupera", barraFerramentas);
    botao(btnAnalise, "btnAnalise", "Análise/C", barraFerramentas);
    botao(btnContas_Pagar, "btnContas_Pagar", "C. a Pagar", barraFerramentas);
    botao(btnXml, "btnXml", "Xml", barraFerramentas);
    barraFerramentas->addStretch();
    raiz->addLayout(barraFerramentas);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    // The pages are created without a parent because addTab hands them over to the tab widget,
    // which then owns them.
    tsFicha = new QWidget;
    tsFicha->setObjectName(QStringLiteral("tsFicha"));
    tsTodas = new QWidget;
    tsTodas->setObjectName(QStringLiteral("tsTodas"));
    pgcPrincipal->addTab(tsFicha, QStringLiteral("Ficha"));
    pgcPrincipal->addTab(tsTodas, QStringLiteral("Todas"));
    raiz->addWidget(pgcPrincipal, 1);

    // "Ficha": the header pages above, the items and instalments below.
    auto* ficha = new QVBoxLayout(tsFicha);
    pgcFicha = new QTabWidget;
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    ficha->addWidget(pgcFicha);
    auto* dados = new QWidget;
    dados->setObjectName(QStringLiteral("tsDados_NF"));
    auto* detalhes = new QWidget;
    detalhes->setObjectName(QStringLiteral("tsDetalhes"));
    pgcFicha->addTab(dados, QStringLiteral("Dados da NF"));
    pgcFicha->addTab(detalhes, QStringLiteral("Detalhes"));

    auto* g = new QGridLayout(dados);
    int linha = 0;
    int coluna = 0;
    // Places a label and its widget at the running position linha/coluna of a grid eight columns
    // wide. A field takes largura * 2 columns: one for the label, the rest for the widget. When it
    // would pass column 8 it starts the next row. After "Data Emissão" coluna is 8, so "Status"
    // gives 8 + 2 = 10 and goes to row 1, column 0. The order of the calls is therefore the order
    // on screen, and inserting a field shifts those after it.
    const auto campo = [&](QWidget* w, const char* nome, const char* rotulo, int largura = 1) {
        w->setObjectName(QString::fromLatin1(nome));
        if (coluna + largura * 2 > 8) {
            ++linha;
            coluna = 0;
        }
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, largura * 2 - 1);
        coluna += largura * 2;
    };
    // Creates the box, stores it in the member and returns the pointer, so that the call can stand
    // as the first argument of campo.
    const auto texto = [](QLineEdit*& e) { return e = new QLineEdit; };
    cmbFornecedor = new QComboBox;
    campo(cmbFornecedor, "cmbFornecedor", "Fornecedor", 2);
    btnPesquisa_Fornecedor = new QPushButton(QStringLiteral("..."));
    btnPesquisa_Fornecedor->setObjectName(QStringLiteral("btnPesquisa_Fornecedor"));
    // Shares the last cell of the field just placed: the supplier box spans columns 1 to 3 and
    // leaves coluna at 4, so the button lands in column 3, at the right edge. This only works
    // directly after the matching campo call, because the next one moves linha and coluna on.
    g->addWidget(btnPesquisa_Fornecedor, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_Fornecedor->setFixedWidth(28);
    campo(texto(edtNumero_NF), "edtNumero_NF", "Número NF");
    btnPesquisa_NF = new QPushButton(QStringLiteral("..."));
    btnPesquisa_NF->setObjectName(QStringLiteral("btnPesquisa_NF"));
    g->addWidget(btnPesquisa_NF, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_NF->setFixedWidth(28);
    campo(texto(edtData_Emissao), "edtData_Emissao", "Data Emissão");
    campo(texto(edtStatus), "edtStatus", "Status");
    btnDivergencia = new QPushButton(QStringLiteral("Divergência"));
    btnDivergencia->setObjectName(QStringLiteral("btnDivergencia"));
    // The button has no label, so it goes in by hand and coluna is advanced by the two columns of
    // a normal field. Here it takes column 2 of row 1 and coluna becomes 4, which leaves exactly
    // the four columns the double-width carrier field needs before the row is full.
    g->addWidget(btnDivergencia, linha, coluna);
    coluna += 2;
    cmbTransportadora = new QComboBox;
    campo(cmbTransportadora, "cmbTransportadora", "Transportadora", 2);
    btnPesquisa_Transportadora = new QPushButton(QStringLiteral("..."));
    btnPesquisa_Transportadora->setObjectName(QStringLiteral("btnPesquisa_Transportadora"));
    g->addWidget(btnPesquisa_Transportadora, linha, coluna - 1, Qt::AlignRight);
    btnPesquisa_Transportadora->setFixedWidth(28);
    campo(texto(edtOrdem_Compra), "edtOrdem_Compra", "N° Ord Compra");
    campo(texto(edtOrdem_Garantia), "edtOrdem_Garantia", "N° Ord Garantia");
    campo(texto(edtValor_Total), "edtValor_Total", "Valor Total da Nota");
    campo(texto(edtAnalise), "edtAnalise", "Análise Custo");
    campo(texto(edtResp_Conferencia), "edtResp_Conferencia", "Resp Conferência");
    campo(texto(edtResp_Guardar), "edtResp_Guardar", "Resp P/Guardar");
    campo(texto(edtValor_Desconto), "edtValor_Desconto", "Valor Desconto");
    campo(texto(edtValor_IPI), "edtValor_IPI", "Valor IPI");
    campo(texto(edtValor_Produtos), "edtValor_Produtos", "Valor Total dos Produtos");
    campo(texto(edtNatureza), "edtNatureza", "Natureza da Operação");
    campo(texto(edtValor_ST), "edtValor_ST", "Valor do ICMS ST");
    campo(texto(edtUf), "edtUf", "Uf");
    campo(texto(edtTipo_Entrada), "edtTipo_Entrada", "Tipo de entrada");
    auto* grupoFrete = new QGroupBox;
    auto* gf = new QHBoxLayout(grupoFrete);
    // Same idea as campo, but these boxes sit side by side in one horizontal group instead of in
    // the grid, so no position has to be tracked.
    const auto valorFrete = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        gf->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        gf->addWidget(e);
    };
    valorFrete(edtValor_Desp, "edtValor_Desp", "Valor Desp. Aces.");
    valorFrete(edtValor_Seguro, "edtValor_Seguro", "Valor Seguro");
    valorFrete(edtValor_Frete, "edtValor_Frete", "Valor Frete");
    gf->addWidget(new QLabel(QStringLiteral("% Frete")));
    lblPerc_Frete = new QLabel(QStringLiteral("0%"));
    lblPerc_Frete->setObjectName(QStringLiteral("lblPerc_Frete"));
    gf->addWidget(lblPerc_Frete);
    btnRatear = new QPushButton(QStringLiteral("Ratear"));
    btnRatear->setObjectName(QStringLiteral("btnRatear"));
    gf->addWidget(btnRatear);
    lblXml_Nao_Verificado = new QLabel(QStringLiteral("XML não verificado: quem assinou não foi conferido"));
    lblXml_Nao_Verificado->setObjectName(QStringLiteral("lblXml_Nao_Verificado"));
    lblXml_Nao_Verificado->setStyleSheet(QStringLiteral("color: #c81e1e; font-weight: bold;"));
    // An explicit hide keeps the label hidden when the window itself is shown; it appears only
    // after a call that makes it visible.
    lblXml_Nao_Verificado->hide();
    gf->addWidget(lblXml_Nao_Verificado);
    grupoFrete->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Uses the row after the last field and spans all eight columns. linha still holds the last
    // row used, so fields added above push the group down by themselves.
    g->addWidget(grupoFrete, linha + 1, 0, 1, 8);
    // The empty row below the group takes any spare height, which keeps the field rows together at
    // the top.
    g->setRowStretch(linha + 2, 1);
    // With Maximum the header pages never grow taller than their size hint, so extra window height
    // goes to the items below, which are added with stretch 1.
    pgcFicha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* fd = new QFormLayout(detalhes);
    const auto detalhe = [&](QLineEdit*& e, const char* nome, const char* rotulo) {
        e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(nome));
        fd->addRow(QString::fromUtf8(rotulo), e);
    };
    detalhe(edtBase_ST, "edtBase_ST", "Base de Cálculo de ST");
    detalhe(edtValor_ICMS, "edtValor_ICMS", "Valor ICMS");
    detalhe(edtBase_ICMS, "edtBase_ICMS", "Base de Cálculo de ICMS");
    detalhe(edtSerie, "edtSerie", "Série");
    detalhe(edtChave, "edtChave", "Chave");
    detalhe(edtData_Entrada, "edtData_Entrada", "Data entrada");
    detalhe(edtQuantidade, "edtQuantidade", "Quantidade");
    detalhe(edtPeso_Liquido, "edtPeso_Liquido", "Peso Líquido");
    detalhe(edtPeso_Bruto, "edtPeso_Bruto", "Peso Bruto");
    memXml = new QPlainTextEdit;
    memXml->setObjectName(QStringLiteral("memXml"));
    // The XML can be read and copied here but not typed over.
    memXml->setReadOnly(true);
    memXml->setMaximumHeight(90);
    fd->addRow(QStringLiteral("XML"), memXml);

    pgcItens = new QTabWidget;
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    ficha->addWidget(pgcItens, 1);
    auto* paginaItens = new QWidget;
    paginaItens->setObjectName(QStringLiteral("tsItens"));
    auto* li = new QVBoxLayout(paginaItens);
    // The column count and the titles come from the same list, so they cannot differ. The
    // cellChanged and Enter handling look a column index up in colunasGrade(), so that list must
    // keep the same order as this one.
    dbgItens = new QTableWidget(0, int(colunasGradeNfEntrada().size()));
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    QStringList titulos;
    for (const auto& c : colunasGradeNfEntrada())
        titulos << QString::fromUtf8(c.titulo);
    dbgItens->setHorizontalHeaderLabels(titulos);
    dbgItens->verticalHeader()->hide();
    li->addWidget(dbgItens, 1);
    auto* bi = new QHBoxLayout;
    botao(btnExcluir_Item, "btnExcluir_Item", "Excluir Item", bi);
    botao(btnDesvincular_Item, "btnDesvincular_Item", "Desvincular Item", bi);
    bi->addStretch();
    li->addLayout(bi);
    pgcItens->addTab(paginaItens, QStringLiteral("Itens"));
    dbgFaturas = new QTableWidget(0, 4);
    dbgFaturas->setObjectName(QStringLiteral("dbgFaturas"));
    dbgFaturas->setHorizontalHeaderLabels(QStringList{QStringLiteral("N° Duplicata"), QStringLiteral("Vlr. Duplicatas"), QStringLiteral("Vencimento"), QStringLiteral("N° Dias")});
    // Instalments are for display only. The item grid keeps the default edit triggers, since its
    // cells are edited in place.
    dbgFaturas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgFaturas->verticalHeader()->hide();
    pgcItens->addTab(dbgFaturas, QStringLiteral("Faturas"));

    // "Todas": the list with its search.
    auto* todas = new QVBoxLayout(tsTodas);
    auto* pesquisa = new QGroupBox(QStringLiteral("Pesquisa"));
    auto* lp = new QHBoxLayout(pesquisa);
    edtPesquisa_Numero = new QLineEdit;
    edtPesquisa_Numero->setObjectName(QStringLiteral("edtPesquisa_Numero"));
    cmbPesquisa_Status = new QComboBox;
    cmbPesquisa_Status->setObjectName(QStringLiteral("cmbPesquisa_Status"));
    cmbPesquisa_Status->addItems(QStringList{QStringLiteral("TODOS"), kEntrada, kConferida, kDivergente, kLiberada, kGuardada});
    cmbPesquisa_Fornecedor = new QComboBox;
    cmbPesquisa_Fornecedor->setObjectName(QStringLiteral("cmbPesquisa_Fornecedor"));
    lp->addWidget(new QLabel(QStringLiteral("Nº da NFe")));
    lp->addWidget(edtPesquisa_Numero);
    lp->addWidget(new QLabel(QStringLiteral("Status")));
    lp->addWidget(cmbPesquisa_Status);
    lp->addWidget(new QLabel(QStringLiteral("Fornecedor")));
    lp->addWidget(cmbPesquisa_Fornecedor, 1);
    botao(btnPesquisa_Fornecedor_Todas, "btnPesquisa_Fornecedor_Todas", "...", lp);
    botao(btnPesquisar, "btnPesquisar", "Pesquisar", lp);
    todas->addWidget(pesquisa);
    // Column 0 of each row must hold an item with the invoice id under Qt::UserRole, because
    // activating a row reads the id from there without checking that the item exists.
    dbgTodas = new QTableWidget(0, 7);
    dbgTodas->setObjectName(QStringLiteral("dbgTodas"));
    dbgTodas->setHorizontalHeaderLabels(QStringList{QStringLiteral("Num.Nf"), QStringLiteral("Valor Nf"), QStringLiteral("Fornecedor"),
                                         QStringLiteral("Status"), QStringLiteral("Data Emissão"),
                                         QStringLiteral("Data Entrada"), QStringLiteral("Chave")});
    dbgTodas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTodas->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgTodas->verticalHeader()->hide();
    todas->addWidget(dbgTodas, 1);

    auto* barra = new QHBoxLayout;
    botao(btnNovo, "btnNovo", "Novo", barra);
    botao(btnGravar, "btnGravar", "Gravar", barra);
    botao(btnModificar, "btnModificar", "Modificar", barra);
    botao(btnExcluir, "btnExcluir", "Excluir", barra);
    botao(btnCancelar, "btnCancelar", "Cancelar", barra);
    barra->addStretch();
    botao(btnPrimeiro, "btnPrimeiro", "Primeiro", barra);
    botao(btnAnterior, "btnAnterior", "Anterior", barra);
    botao(btnProximo, "btnProximo", "Próximo", barra);
    botao(btnUltimo, "btnUltimo", "Último", barra);
    botao(btnFechar, "btnFechar", "Fechar", barra);
    raiz->addLayout(barra);

    // Connects a click to a handler without parameters; the lambda drops the checked flag that
    // clicked carries. The button pointer is copied at the call, so the button must exist by then.
    const auto liga = [this](QPushButton* b, void (TfrmNF_Entrada::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    liga(btnNovo, &TfrmNF_Entrada::btnNovoClick);
    liga(btnGravar, &TfrmNF_Entrada::btnGravarClick);
    liga(btnModificar, &TfrmNF_Entrada::btnModificarClick);
    liga(btnExcluir, &TfrmNF_Entrada::btnExcluirClick);
    liga(btnCancelar, &TfrmNF_Entrada::btnCancelarClick);
    liga(btnPrimeiro, &TfrmNF_Entrada::btnPrimeiroClick);
    liga(btnAnterior, &TfrmNF_Entrada::btnAnteriorClick);
    liga(btnProximo, &TfrmNF_Entrada::btnProximoClick);
    liga(btnUltimo, &TfrmNF_Entrada::btnUltimoClick);
    liga(btnRelatorio, &TfrmNF_Entrada::btnRelatorioClick);
    liga(btnRecupera, &TfrmNF_Entrada::btnRecuperaClick);
    liga(btnAnalise, &TfrmNF_Entrada::btnAnaliseClick);
    liga(btnContas_Pagar, &TfrmNF_Entrada::btnContas_PagarClick);
    liga(btnXml, &TfrmNF_Entrada::btnXmlClick);
    liga(btnDivergencia, &TfrmNF_Entrada::btnDivergenciaClick);
    liga(btnRatear, &TfrmNF_Entrada::btnRatearClick);
    liga(btnExcluir_Item, &TfrmNF_Entrada::btnExcluir_ItemClick);
    liga(btnDesvincular_Item, &TfrmNF_Entrada::btnDesvincular_ItemClick);
    liga(btnPesquisar, &TfrmNF_Entrada::btnPesquisarClick);
    liga(btnPesquisa_Fornecedor, &TfrmNF_Entrada::btnPesquisa_FornecedorClick);
    liga(btnPesquisa_Fornecedor_Todas, &TfrmNF_Entrada::btnPesquisa_Fornecedor_TodasClick);
    liga(btnPesquisa_Transportadora, &TfrmNF_Entrada::btnPesquisa_TransportadoraClick);
    liga(btnPesquisa_NF, &TfrmNF_Entrada::btnPesquisa_NFClick);
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    // cellChanged fires for cells written by code as well as by the user, so only changes made
    // while m_altera and m_editando are both true count as edits. itemEditado runs inside the
    // signal: a cell it rewrites comes straight back here unless m_altera is false at that moment.
    // The item test comes before text() because a cell may have no item.
    connect(dbgItens, &QTableWidget::cellChanged, this, [this](int l, int c) {
        if (m_altera && m_editando && dbgItens->item(l, c))
            itemEditado(l, colunasGrade().at(c), dbgItens->item(l, c)->text());
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this](int) {
        edtPesquisa_Numero->clear();
        cmbPesquisa_Status->setCurrentIndex(0);
        const bool naFicha = pgcPrincipal->currentWidget() == tsFicha;
        // The bottom buttons act on the invoice in the "Ficha" page, so they are switched off
        // while the list is in front. This handler does not switch them on again itself; on the
        // way back that is left to modo and atualiza.
        if (!naFicha)
            for (QPushButton* b : {btnNovo, btnGravar, btnModificar, btnExcluir, btnCancelar, btnPrimeiro, btnAnterior,
                                   btnProximo, btnUltimo, btnFechar})
                b->setEnabled(false);
        if (naFicha) {
            modo(m_editando);
            atualiza();
        } else {
            btnPesquisarClick();
        }
    });
    // Finds the activated invoice in m_lista by id, not by row number, so the grid need not be in
    // the same order as the list. If no id matches, m_atual stays as it was and the page still
    // changes.
    connect(dbgTodas, &QTableWidget::cellActivated, this, [this](int l, int) {
        const int id = dbgTodas->item(l, 0)->data(Qt::UserRole).toInt();
        for (int i = 0; i < m_lista.size(); ++i)
            if (m_lista[i].inteiro(QStringLiteral("id_nf_entrada")) == id)
                m_atual = i;
        // Must come after m_atual is set: switching the page runs the currentChanged handler, and
        // atualiza with it, before this call returns.
        pgcPrincipal->setCurrentWidget(tsFicha);
    });
    // editingFinished comes on Enter and when the box loses focus, so the total is recalculated
    // once per finished entry instead of at each key. Outside editing the totals are left alone.
    for (QLineEdit* e : {edtValor_Desconto, edtValor_IPI, edtValor_ST, edtValor_Frete, edtValor_Desp, edtValor_Seguro,
                         edtValor_Produtos})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_editando)
                calctotal();
        });
    // The pattern also accepts an empty text, so the number can be cleared. A validator restricts
    // what the user enters, not what setText writes.
    edtNumero_NF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtNumero_NF));
    edtPesquisa_Numero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtPesquisa_Numero));
    // eventFilter only sees controls registered here. One that is tested there but not installed
    // here would be ignored without any error.
    edtData_Emissao->installEventFilter(this);
    for (QLineEdit* e : {edtValor_Desconto, edtValor_IPI, edtValor_ST, edtValor_Frete, edtValor_Desp, edtValor_Seguro})
        e->installEventFilter(this);
    dbgItens->installEventFilter(this);
    // activated is emitted only for a choice made by the user, so setting the supplier from code
    // does not run cmbFornecedorChange.
    connect(cmbFornecedor, &QComboBox::activated, this, [this](int) { cmbFornecedorChange(); });
    resize(1000, 700);
}

// Handles keys in the value boxes and focus changes of the issue date and the item grid. Returning
// true swallows the event, returning false lets the control process it.
bool TfrmNF_Entrada::eventFilter(QObject* watched, QEvent* event)
{
    // The value boxes take digits and the comma; keys without text (backspace, arrows) pass.
    if (event->type() == QEvent::KeyPress
        && (watched == edtValor_Desconto || watched == edtValor_IPI || watched == edtValor_ST
            || watched == edtValor_Frete || watched == edtValor_Desp || watched == edtValor_Seguro)) {
        // Looks at the first character the key produces. "5" and "," pass, while "." , "-" and
        // letters are dropped. Control characters such as the one from backspace are not printable
        // and pass too, so editing keys and shortcuts keep working.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != QLatin1Char(','))
            return true;
    }
    // edtData_EmissaoExit stands last in the condition so that it runs only when the date box
    // really loses focus during editing, not for each event that comes through here.
    if (m_editando && watched == edtData_Emissao && event->type() == QEvent::FocusOut && !edtData_EmissaoExit()) {
        // Focus is still moving while FocusOut is delivered, so a direct setFocus could be undone
        // by the rest of the move. The zero timer runs it once control is back in the event loop,
        // and using the box as context cancels the call if the box is destroyed first.
        QTimer::singleShot(0, edtData_Emissao, [this] { edtData_Emissao->setFocus(); });
        return false;
    }
    // The answer is ignored because focus is not refused here; whatever must happen when the items
    // may not be edited has to be done inside dbgItensEnter.
    if (m_editando && watched == dbgItens && event->type() == QEvent::FocusIn)
        (void)dbgItensEnter();
    // Opening a cell editor also takes the focus from the grid, so calctotal can run in the middle
    // of work on the items and not just after it.
    if (watched == dbgItens && event->type() == QEvent::FocusOut && m_editando)
        calctotal();
    return BaseWindow::eventFilter(watched, event);
}

// Returns true for the keys it has dealt with and false for those left to normal handling.
bool TfrmNF_Entrada::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        // The state of the cancel button decides what Escape means: where cancelling is possible
        // it cancels, otherwise it closes the window. On the list page the button is disabled, so
        // Escape closes.
        if (btnCancelar->isEnabled())
            btnCancelarClick();
        else
            close();
        return true;
    }
    // Return and the keypad's Enter are separate keys in Qt, so both are tested. hasFocus is true
    // only for the grid itself; while a cell editor is open the editor has the focus and this
    // branch is skipped.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && dbgItens->hasFocus()) {
        // value() gives an empty string for an index out of range, so having no current column
        // (-1) is harmless here and falls through to the else branch, where at() would fail.
        // Otherwise Enter moves one column to the right, and std::min holds it in the last column
        // instead of wrapping to the next row.
        if (colunasGrade().value(dbgItens->currentColumn()) == QLatin1String("codigo_produto"))
            vinculaItem(dbgItens->currentRow());
        else
            dbgItens->setCurrentCell(dbgItens->currentRow(),
                                     std::min(dbgItens->columnCount() - 1, dbgItens->currentColumn() + 1));
        return true;
    }
    return false;
}

} // namespace kiv::purchasing::ui
