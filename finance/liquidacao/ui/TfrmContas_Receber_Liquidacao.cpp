/*
 * Settles a customer's receivable titles in two pages: the first picks titles and charges, the
 * second collects payments by modality and posts them. preparaLiquidacao must come before the
 * window is shown, because onShow creates a new LiquidacaoReceber from what it stored. That object
 * holds titles and payments; the handlers change it and then redraw the grids from it. The net and
 * received totals live in the edit fields and are read back from their text. Once the received
 * total reaches the net, the posting starts by itself, followed by the receipt window and the
 * liquidado signal.
 */
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"

#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Imprimir.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kiv::finance::liquidacao::ui {

using platform::ui::guarded;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

QString fmt(const Decimal& d, QStringView padrao = u"###0.00") { return d.format(padrao); }

// The validator limits typing but not the form of the number: "1,,2" passes it. setText is not
// checked at all, so code can show a negative amount. Readers therefore go through valorCampo,
// whose result may be empty.
QLineEdit* valorEdit(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    // Amounts take only digits and the comma.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
    return e;
}

// The mask only asks for digits in place, so 31/02/2024 fits it; whoever reads the field must
// still test the date.
QLineEdit* dataEdit(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(110);
    return e;
}

// Push buttons in a QDialog are auto-default, and Enter would press one of them; that is switched
// off because Enter moves between fields here.
QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Asks for one date. The caller reads edtData after exec, so the dialog has no result member of
// its own.
TfrmData_Vencimento::TfrmData_Vencimento(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmData_Vencimento"));
    setWindowTitle(QStringLiteral("Data Vencimento"));
    // No window buttons: the date is confirmed, never dismissed.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Confirme a data "), this));
    edtData = new QDateEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtData->setCalendarPopup(true);
    layout->addWidget(edtData);
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    layout->addWidget(btnConfirmar);
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
}

// Starts from today at each showing, so a date confirmed earlier does not come back when the
// window is reused.
void TfrmData_Vencimento::onShow() { edtData->setDate(QDate::currentDate()); }

// Builds both pages and connects the controls without reading any data. m_liq stays null until
// onShow, which is why handlers that can fire earlier test it first.
TfrmContas_Receber_Liquidacao::TfrmContas_Receber_Liquidacao(ServicosLiquidacao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_Liquidacao"));
    setWindowTitle(QStringLiteral("Liquidação de títulos"));
    setEnterAsTab(true);
    setKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    // With the tabs hidden the user can change page only through the buttons, and so through
    // mostraPagina, which also switches the cancel button.
    pgcPaginas->tabBar()->hide();
    // Its hidden tabs would hold the focus: Tab would stay on the last button.
    pgcPaginas->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(pgcPaginas);

    // Page "Títulos".
    auto* titulos = new QWidget(pgcPaginas);
    titulos->setObjectName(QStringLiteral("tsTitulos"));
    auto* t = new QVBoxLayout(titulos);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data refência para cálculo de juros"), titulos));
    edtDataReferencia = dataEdit(titulos, "edtDataReferencia");
    topo->addWidget(edtDataReferencia);
    btnDespesas = botao(titulos, QStringLiteral("..."), "btnDespesas");
    btnDespesas->setMaximumWidth(28);
    btnDespesas->setToolTip(QStringLiteral("Manutenção de Tabela Auxiliar - Despesas Financeiras"));
    topo->addWidget(btnDespesas);
    btnCalcular = botao(titulos, QStringLiteral("Calcular"), "btnCalcular");
    btnZerar = botao(titulos, QStringLiteral("Zerar"), "btnZerar");
    btnMarcar = botao(titulos, QStringLiteral("Marcar/ Desmarcar todos"), "btnMarcar");
    topo->addWidget(btnCalcular);
    topo->addWidget(btnZerar);
    topo->addStretch();
    topo->addWidget(btnMarcar);
    t->addLayout(topo);
    auto* dica = new QLabel(QStringLiteral("Use a tecla de espaço para marcar ou desmarcar um título"), titulos);
    dica->setStyleSheet(QStringLiteral("color: #1F4E9A; font-weight: bold"));
    t->addWidget(dica);
    grdTitulos = new QTableWidget(0, 6, titulos);
    grdTitulos->setObjectName(QStringLiteral("grdTitulos"));
    grdTitulos->setHorizontalHeaderLabels({QStringLiteral("Liquida"), QStringLiteral("Título"), QStringLiteral("Vencimento"),
                                           QStringLiteral("Valor"), QStringLiteral("Multa"), QStringLiteral("Juros")});
    grdTitulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTitulos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTitulos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTitulos->verticalHeader()->hide();
    grdTitulos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Space and the loss of focus on the grid are handled in eventFilter.
    grdTitulos->installEventFilter(this);
    t->addWidget(grdTitulos, 1);
    auto* totais = new QGroupBox(QStringLiteral("Totais"), titulos);
    auto* g = new QGridLayout(totais);
    edtTotalTitulos = valorEdit(totais, "edtTotalTitulos");
    edtTotalTitulos->setReadOnly(true);
    edtMulta = valorEdit(totais, "edtMulta");
    edtJuros = valorEdit(totais, "edtJuros");
    edtDespesa = valorEdit(totais, "edtDespesa");
    edtDesconto = valorEdit(totais, "edtDesconto");
    const std::pair<const char*, QLineEdit*> campos[] = {{"Total dos Títulos", edtTotalTitulos}, {"Multa", edtMulta},
                                                         {"Juros", edtJuros}, {"D. Bancária", edtDespesa},
                                                         {"Desconto", edtDesconto}};
    // One sign for each gap between the five fields. Field i lands in column 2i and its sign in
    // the next: Desconto, with i = 4, is in column 8 and the minus before it in column 7. The test
    // i < 4 keeps the index inside this array.
    const char* sinais[] = {"+", "+", "+", "-"};
    int coluna = 0;
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(campos[i].first), totais), 0, coluna);
        g->addWidget(campos[i].second, 1, coluna);
        ++coluna;
        if (i < 4) {
            auto* sinal = new QLabel(QString::fromLatin1(sinais[i]), totais);
            sinal->setStyleSheet(QStringLiteral("font-weight: bold"));
            g->addWidget(sinal, 1, coluna++);
        }
    }
    t->addWidget(totais);
    auto* rodape = new QHBoxLayout;
    btnModalidades = botao(titulos, QStringLiteral("Definir Modalidades"), "btnModalidades");
    btnCancelar = botao(titulos, QStringLiteral("&Cancelar"), "btnCancelar");
    rodape->addStretch();
    rodape->addWidget(btnModalidades);
    rodape->addWidget(btnCancelar);
    t->addLayout(rodape);
    pgcPaginas->addTab(titulos, QStringLiteral("Títulos"));

    // Page "Modalidades".
    auto* modalidades = new QWidget(pgcPaginas);
    modalidades->setObjectName(QStringLiteral("tsModalidades"));
    auto* m = new QVBoxLayout(modalidades);
    auto* form = new QGridLayout;
    edtTotalLiquido = valorEdit(modalidades, "edtTotalLiquido");
    edtTotalLiquido->setReadOnly(true);
    edtTotalRecebido = valorEdit(modalidades, "edtTotalRecebido");
    edtTotalRecebido->setStyleSheet(QStringLiteral("background: #C8F0C8"));
    chkPeloVencimento = new QCheckBox(QStringLiteral("Liquida pelo vcto"), modalidades);
    chkPeloVencimento->setObjectName(QStringLiteral("chkPeloVencimento"));
    edtDataPagamento = dataEdit(modalidades, "edtDataPagamento");
    cbbCaixa = new QComboBox(modalidades);
    cbbCaixa->setObjectName(QStringLiteral("cbbCaixa"));
    cbbModalidade = new QComboBox(modalidades);
    cbbModalidade->setObjectName(QStringLiteral("cbbModalidade"));
    cbbModalidade->setMaxVisibleItems(10);
    edtValor = valorEdit(modalidades, "edtValor");
    btnAdicionar = botao(modalidades, QStringLiteral("Adicionar"), "btnAdicionar");
    form->addWidget(new QLabel(QStringLiteral("Total Liquido"), modalidades), 0, 0);
    form->addWidget(edtTotalLiquido, 1, 0);
    form->addWidget(new QLabel(QStringLiteral("Total Recebido"), modalidades), 0, 1);
    form->addWidget(edtTotalRecebido, 1, 1);
    form->addWidget(chkPeloVencimento, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Data Pagamento"), modalidades), 0, 3);
    form->addWidget(edtDataPagamento, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Caixa"), modalidades), 2, 0);
    form->addWidget(cbbCaixa, 3, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Modalidade Pgto"), modalidades), 4, 0);
    form->addWidget(cbbModalidade, 5, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Valor"), modalidades), 4, 2);
    form->addWidget(edtValor, 5, 2);
    form->addWidget(btnAdicionar, 5, 3);
    m->addLayout(form);
    grdModalidades = new QTableWidget(0, 2, modalidades);
    grdModalidades->setObjectName(QStringLiteral("grdModalidades"));
    grdModalidades->setHorizontalHeaderLabels({QStringLiteral("Modalidade"), QStringLiteral("Valor")});
    grdModalidades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdModalidades->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdModalidades->verticalHeader()->hide();
    grdModalidades->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m->addWidget(grdModalidades, 1);
    lblCredito = new QLabel(QStringLiteral("Cliente possúi Créditos"), modalidades);
    lblCredito->setObjectName(QStringLiteral("lblCredito"));
    lblCredito->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    m->addWidget(lblCredito);
    auto* botoes = new QHBoxLayout;
    btnDeletar = botao(modalidades, QStringLiteral("Deletar"), "btnDeletar");
    btnLiquidar = botao(modalidades, QStringLiteral("&Liquidar"), "btnLiquidar");
    btnVoltar = botao(modalidades, QStringLiteral("Voltar"), "btnVoltar");
    botoes->addWidget(btnDeletar);
    botoes->addStretch();
    botoes->addWidget(btnLiquidar);
    botoes->addWidget(btnVoltar);
    m->addLayout(botoes);
    pgcPaginas->addTab(modalidades, QStringLiteral("Modalidades"));

    // Every action runs under guarded, so an exception from the database ends in the error handler
    // instead of escaping through Qt's event loop. The member pointer is captured by value, as the
    // lambda outlives this constructor.
    const auto liga = [this](QPushButton* b, void (TfrmContas_Receber_Liquidacao::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { guarded(this, [this, acao] { (this->*acao)(); }); });
    };
    liga(btnCalcular, &TfrmContas_Receber_Liquidacao::btnCalcularClick);
    liga(btnZerar, &TfrmContas_Receber_Liquidacao::btnZerarClick);
    liga(btnMarcar, &TfrmContas_Receber_Liquidacao::btnMarcarClick);
    liga(btnModalidades, &TfrmContas_Receber_Liquidacao::btnModalidadesClick);
    liga(btnVoltar, &TfrmContas_Receber_Liquidacao::btnVoltarClick);
    liga(btnAdicionar, &TfrmContas_Receber_Liquidacao::btnAdicionarClick);
    liga(btnDeletar, &TfrmContas_Receber_Liquidacao::btnDeletarClick);
    liga(btnLiquidar, &TfrmContas_Receber_Liquidacao::btnLiquidarClick);
    liga(btnDespesas, &TfrmContas_Receber_Liquidacao::btnDespesasClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // toggled also fires when code changes the box, but not when setChecked repeats the present
    // state; onShow therefore disables the date field itself.
    connect(chkPeloVencimento, &QCheckBox::toggled, this, [this] { chkPeloVencimentoClick(); });
    // The loop variable is captured by value so that each connection keeps its own field.
    for (QLineEdit* e : {edtMulta, edtJuros, edtDespesa, edtDesconto, edtValor})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { saiValor(e); });
    connect(edtDataReferencia, &QLineEdit::editingFinished, this, [this] { saiDataReferencia(); });
    mostraPagina(0);
}

TfrmContas_Receber_Liquidacao::~TfrmContas_Receber_Liquidacao() = default;

// Only stores the request; the titles are loaded by onShow, so a call made while the window is
// open has no effect until the next showing.
void TfrmContas_Receber_Liquidacao::preparaLiquidacao(const QList<int>& titulos, int idCliente)
{
    m_titulosOrigem = titulos;
    m_idCliente = idCliente;
}

void TfrmContas_Receber_Liquidacao::alerta(const QString& texto) { m_s.dialogs->alert(kAlerta, texto); }

// Unreadable text counts as zero here. Where the difference matters, as in btnAdicionarClick,
// valorCampo is called directly.
Decimal TfrmContas_Receber_Liquidacao::campo(const QLineEdit* e) const { return valorCampo(e->text()).value_or(Decimal()); }

// The page numbers follow the order of the addTab calls: 0 is the titles, 1 the modalities.
void TfrmContas_Receber_Liquidacao::mostraPagina(int pagina)
{
    pgcPaginas->setCurrentIndex(pagina);
    // Esc presses the cancel button of the page shown.
    setCancelButton(pagina == 0 ? btnCancelar : btnVoltar);
}

void TfrmContas_Receber_Liquidacao::onShow()
{
    // A new object for each showing drops the payments and marks of the one before. conn and caixa
    // are dereferenced, so both must be set; without an idUsuario callback the user is 0.
    m_liq = std::make_unique<LiquidacaoReceber>(*m_s.conn, m_s.idUsuario ? m_s.idUsuario() : 0, m_s.temPermissao, *m_s.caixa);
    grdTitulos->setRowCount(0);
    grdModalidades->setRowCount(0);
    const auto a = m_liq->abre(m_titulosOrigem, m_idCliente);
    cbbCaixa->clear();
    // The register's number travels as item data, and btnLiquidarClick reads it back from there
    // instead of parsing the caption.
    for (const CaixaAberto& c : m_liq->caixas())
        cbbCaixa->addItem(QStringLiteral("%1 - %2").arg(c.numCaixa).arg(c.nome), c.numCaixa);
    // No register is preselected, so the user has to choose one; an untouched box is sent to the
    // posting as 0.
    cbbCaixa->setCurrentIndex(-1);
    const bool temCredito = m_liq->creditoAberto() > Decimal();
    lblCredito->setVisible(temCredito);
    lblCredito->setText(QStringLiteral("Cliente tem créditos no valor de: R$ ") + fmt(m_liq->creditoAberto()));
    // The alerts are shown whether or not the load succeeded. When it did not, the grids stay
    // empty, as cleared above, and the rest of the page is not prepared.
    for (const QString& texto : a.alertas)
        alerta(texto);
    if (!a.carregado)
        return;
    cbbModalidade->clear();
    for (const ModalidadeLiquidacao& m : m_liq->modalidades())
        cbbModalidade->addItem(m.descricao, m.codigo);
    mostraPagina(0);
    chkPeloVencimento->setChecked(true);
    edtDataPagamento->setEnabled(false);
    // The dates start from the server's day, so a workstation with a wrong clock does not shift
    // the interest or the payment date.
    const QString hoje = m_liq->dataServidor().toString(QStringLiteral("dd/MM/yyyy"));
    edtDataPagamento->setText(hoje);
    edtDataReferencia->setText(hoje);
    cbbModalidade->setCurrentIndex(-1);
    // This clears the charges and the received total of the last showing. refrescaA below then
    // writes the titles, fine, interest and net, so expense, discount and received are the ones
    // that remain at zero.
    for (QLineEdit* e : {edtTotalTitulos, edtMulta, edtJuros, edtDespesa, edtDesconto, edtTotalRecebido})
        e->setText(QStringLiteral("0,00"));
    mostraTitulos();
    refrescaA();
    if (grdTitulos->rowCount() > 0)
        grdTitulos->setCurrentCell(0, 0);
    edtMulta->setFocus();
}

// Redraws the whole grid from m_liq. Row i is title i, which marcaAtual and the posting rely on
// when they pass the current row as an index, so the grid must not be sorted on its own.
void TfrmContas_Receber_Liquidacao::mostraTitulos()
{
    const auto& ts = m_liq->titulos();
    const int atual = grdTitulos->currentRow();
    grdTitulos->setRowCount(static_cast<int>(ts.size()));
    for (int i = 0; i < ts.size(); ++i) {
        const TituloLiquidacao& t = ts.at(i);
        const QStringList valores {t.liquida ? QStringLiteral("SIM") : QStringLiteral("NÃO"), t.titulo,
                                   t.vencimento.toString(QStringLiteral("dd/MM/yyyy")), fmt(t.valor), fmt(t.multa, u"#0.00"),
                                   fmt(t.juros, u"#0.00")};
        for (int c = 0; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores.at(c));
            // Columns 3 to 5 are the amounts: value, fine and interest.
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0)
                item->setForeground(t.liquida ? QColor(0, 110, 0) : QColor(160, 0, 0));
            // The table takes ownership of the item and deletes the one it replaces.
            grdTitulos->setItem(i, c, item);
        }
    }
    // The cursor goes back to its row so that the user can go on marking with the space bar; it is
    // left alone when that row no longer exists.
    if (atual >= 0 && atual < grdTitulos->rowCount())
        grdTitulos->setCurrentCell(atual, 0);
}

// Row i is payment i, which btnDeletarClick relies on. Call it after each change to the payments,
// or the grid and m_liq fall out of step.
void TfrmContas_Receber_Liquidacao::mostraPagamentos()
{
    const auto& ps = m_liq->pagamentos();
    grdModalidades->setRowCount(static_cast<int>(ps.size()));
    for (int i = 0; i < ps.size(); ++i) {
        grdModalidades->setItem(i, 0, new QTableWidgetItem(ps.at(i).modalidade));
        auto* v = new QTableWidgetItem(fmt(ps.at(i).valor, u"#,##0.00"));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdModalidades->setItem(i, 1, v);
    }
}

// Writes the figures held by m_liq over whatever was typed for fine and interest. Use it after the
// titles were recalculated; refrescaB is the one that starts from the typed fields.
void TfrmContas_Receber_Liquidacao::refrescaA()
{
    edtTotalTitulos->setText(fmt(m_liq->totalTitulos()));
    edtMulta->setText(fmt(m_liq->totalMulta()));
    edtJuros->setText(fmt(m_liq->totalJuros()));
    const Decimal liquido = m_liq->liquidoA();
    // A net of zero or less is shown as "0,00", and the same text becomes the proposed payment.
    const QString texto = liquido <= Decimal() ? QStringLiteral("0,00") : fmt(liquido);
    edtTotalLiquido->setText(texto);
    edtValor->setText(texto);
}

// Works out the net from the fields as they stand. Titles 100, fine 2, interest 1, expense 3 and
// discount 6 give 100; a discount of 150 on 100 alone would give -50 and is shown as "0,00".
void TfrmContas_Receber_Liquidacao::refrescaB()
{
    const Decimal liquido = campo(edtTotalTitulos) + campo(edtMulta) + campo(edtJuros) + campo(edtDespesa) - campo(edtDesconto);
    const QString texto = liquido <= Decimal() ? QStringLiteral("0,00") : fmt(liquido);
    edtTotalLiquido->setText(texto);
    edtValor->setText(texto);
}

void TfrmContas_Receber_Liquidacao::saiValor(QLineEdit* e)
{
    if (!m_liq)
        return;
    // The payment amount is only reformatted, with unreadable text becoming zero; it is no part of
    // the net, so nothing is recalculated.
    if (e == edtValor) {
        edtValor->setText(fmt(valorCampo(edtValor->text()).value_or(Decimal())));
        return;
    }
    // Noted before the text is rewritten below, since an empty field is turned into "0,00". Text
    // that is neither empty nor readable is left as typed.
    const bool vazio = e->text().trimmed().isEmpty();
    const auto v = valorCampo(e->text());
    if (vazio)
        e->setText(QStringLiteral("0,00"));
    else if (v)
        e->setText(fmt(*v));
    if (e == edtMulta || e == edtJuros || (!vazio && v))
        refrescaB();
}

void TfrmContas_Receber_Liquidacao::saiDataReferencia()
{
    if (!QDate::fromString(edtDataReferencia->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        m_s.dialogs->showMessage(QStringLiteral("Data inválida"));
        edtDataReferencia->setFocus();
    }
}

void TfrmContas_Receber_Liquidacao::btnCalcularClick()
{
    if (!m_liq)
        return;
    // The date is tested again because saiDataReferencia only warns and does not stop the click
    // that follows.
    const QDate referencia = QDate::fromString(edtDataReferencia->text(), QStringLiteral("dd/MM/yyyy"));
    if (!referencia.isValid()) {
        m_s.dialogs->showMessage(QStringLiteral("Data inválida"));
        edtDataReferencia->setFocus();
        return;
    }
    m_liq->calcula(referencia);
    // The grid and the totals are both taken from m_liq, so they are redrawn after the calculation
    // and not before it.
    mostraTitulos();
    refrescaA();
}

void TfrmContas_Receber_Liquidacao::btnZerarClick()
{
    if (!m_liq)
        return;
    // refrescaA afterwards replaces any typed fine and interest with the totals m_liq holds now.
    m_liq->zera();
    mostraTitulos();
    refrescaA();
}

// Switches the mark of the row under the cursor and refreshes the three totals beside the grid.
// The net is not touched here: it follows when the grid loses the focus and saiGrade runs.
void TfrmContas_Receber_Liquidacao::marcaAtual()
{
    if (!m_liq)
        return;
    m_liq->alterna(grdTitulos->currentRow());
    mostraTitulos();
    edtTotalTitulos->setText(fmt(m_liq->totalTitulos(), u"#,##0.00"));
    edtMulta->setText(fmt(m_liq->totalMulta(), u"#,##0.00"));
    edtJuros->setText(fmt(m_liq->totalJuros(), u"#,##0.00"));
}

void TfrmContas_Receber_Liquidacao::btnMarcarClick()
{
    if (!m_liq)
        return;
    // Every payment goes, each as "Deletar" takes it.
    while (!m_liq->pagamentos().isEmpty()) {
        // btnDeletarClick removes the current row and does nothing without one. Selecting row 0
        // each time is what makes the list shrink, and so what ends this loop.
        grdModalidades->setCurrentCell(0, 0);
        btnDeletarClick();
    }
    m_liq->inverteTodos();
    mostraTitulos();
    edtTotalTitulos->setText(fmt(m_liq->totalTitulos(), u"#,##0.00"));
    edtTotalLiquido->setText(fmt(m_liq->totalTitulos()));
    edtMulta->setText(fmt(m_liq->totalMulta(), u"#,##0.00"));
    edtJuros->setText(fmt(m_liq->totalJuros(), u"#,##0.00"));
}

// Runs when the focus leaves the titles grid, so several titles can be marked in a row and the net
// is brought up to date once afterwards.
void TfrmContas_Receber_Liquidacao::saiGrade()
{
    if (!m_liq)
        return;
    m_liq->recalculaMarcados();
    refrescaA();
}

// The register is the first thing to choose on this page, so it gets the focus; the titles are not
// checked at this point.
void TfrmContas_Receber_Liquidacao::btnModalidadesClick()
{
    mostraPagina(1);
    cbbCaixa->setFocus();
}

void TfrmContas_Receber_Liquidacao::btnVoltarClick() { mostraPagina(0); }

// When titles are settled by their own due dates the payment date does not apply, so its field is
// closed while the box is checked.
void TfrmContas_Receber_Liquidacao::chkPeloVencimentoClick() { edtDataPagamento->setEnabled(!chkPeloVencimento->isChecked()); }

void TfrmContas_Receber_Liquidacao::btnDespesasClick()
{
    // Does nothing when the registry is unset or has no such window. The expenses are read again
    // in either case, and since exec blocks, changes made in that window are already saved or
    // dropped by then.
    if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmCad_Despesas_Financeiras")) : nullptr)
        w->exec();
    if (m_liq)
        m_liq->releDespesas();
}

// Adds one payment to the settlement: the typed amount and modality are checked, a voucher is
// redeemed through its own dialog, and the received and remaining amounts are updated. Every
// refusal returns before m_liq->adiciona, so a rejected payment leaves no trace.
void TfrmContas_Receber_Liquidacao::btnAdicionarClick()
{
    if (!m_liq)
        return;
    const auto valor = valorCampo(edtValor->text());
    if (!valor) {
        edtValor->clear();
        edtValor->setFocus();
        return;
    }
    // 0 stands for no modality chosen and is left to confereAdicao to judge.
    const int codigo = cbbModalidade->currentIndex() >= 0 ? cbbModalidade->currentData().toInt() : 0;
    const QString erro = m_liq->confereAdicao(codigo, *valor);
    if (!erro.isEmpty()) {
        alerta(erro);
        // The field to correct is found by comparing the message text, so a rewording in
        // confereAdicao must be repeated here or the focus stops moving.
        if (erro == QStringLiteral("Campo valor obrigatório"))
            edtValor->setFocus();
        else if (erro == QStringLiteral("Campo modalidade obrigatório"))
            cbbModalidade->setFocus();
        return;
    }
    // The two last values, voucher number 0 and an empty code, mean that no voucher is involved;
    // the voucher branch below overwrites them.
    PagamentoLiquidacao p {codigo, cbbModalidade->currentText(), *valor, 0, QString()};
    const auto m = m_liq->modalidade(codigo);
    // A cheque needs the program's cheque dialog at posting time, so it is turned down now instead
    // of after the other payments were collected.
    if (m && m->cheque && !m_s.recebeCheque) {
        alerta(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    if (m && m->tipo == QLatin1String("VALE")) {
        // windowAs gives null when the registry has no such window, and then nothing is added.
        auto* dlg = platform::ui::windowAs<TfrmCaixa_Vale>(m_s.janela ? m_s.janela(QStringLiteral("TfrmCaixa_Vale")) : nullptr);
        if (!dlg)
            return;
        // Must come before exec, because the voucher dialog does not fill its amount itself.
        dlg->defineValor(*valor);
        dlg->exec();
        if (!dlg->ok)
            return;
        // One voucher pays once, also within one settlement.
        for (const PagamentoLiquidacao& outro : m_liq->pagamentos()) {
            // Payments made without a voucher carry 0 here, so they do not match a voucher with a
            // real number.
            if (outro.vale == dlg->vale.numVale) {
                alerta(QStringLiteral("Esse vale já foi utilizado"));
                return;
            }
        }
        // The payment takes the voucher's worth, not the typed amount. With 50 typed and a voucher
        // of 80, the payment is 80.
        p.valor = dlg->vale.valor;
        p.vale = dlg->vale.numVale;
        p.codigoSeguranca = dlg->vale.codigoSeguranca;
    }
    m_liq->adiciona(p);
    mostraPagamentos();
    // With a net of 100, a payment of 60 makes received 60 and proposes 40 for the next one.
    // Adding that 40 brings received to 100, which meets the net and starts the posting below. A
    // voucher worth more than the remainder makes the proposed amount negative.
    const Decimal recebido = campo(edtTotalRecebido) + p.valor;
    const Decimal liquido = campo(edtTotalLiquido);
    edtTotalRecebido->setText(fmt(recebido));
    edtValor->setText(fmt(liquido - recebido, u"0.00"));
    cbbModalidade->setFocus();
    // The user need not press the button: reaching or passing the net is enough. If the posting is
    // refused, the payment stays in the list.
    if (recebido >= liquido)
        btnLiquidarClick();
}

// Takes the selected payment off the settlement and gives its amount back to the remainder. With a
// net of 100 and payments of 60 and 20, deleting the 20 leaves 60 received and proposes 40.
void TfrmContas_Receber_Liquidacao::btnDeletarClick()
{
    if (!m_liq)
        return;
    const int linha = grdModalidades->currentRow();
    // The current row is -1 when nothing is selected; the upper test guards the list access below.
    if (linha < 0 || linha >= m_liq->pagamentos().size())
        return;
    // The amount must be read before remove, which takes the payment out and moves the later ones
    // up.
    const Decimal recebido = campo(edtTotalRecebido) - m_liq->pagamentos().at(linha).valor;
    edtTotalRecebido->setText(fmt(recebido, u"0.00"));
    edtValor->setText(fmt(campo(edtTotalLiquido) - recebido, u"0.00"));
    m_liq->remove(linha);
    mostraPagamentos();
    // btnMarcarClick also calls this from the titles page, where the modality box is hidden and
    // should not be given the focus.
    if (pgcPaginas->currentIndex() == 1)
        cbbModalidade->setFocus();
}

// Gathers the fields, lets m_liq post them and, if that succeeds, runs the receipt window and
// closes. It is reached from the button, from the last payment added and from Enter on the due
// date box, so its checks cannot rely on how it was called.
void TfrmContas_Receber_Liquidacao::btnLiquidarClick()
{
    if (!m_liq)
        return;
    CamposLiquidacao c;
    // The charges as typed, read and bounded here as the posting bounds them.
    const QString erro = leEncargos({edtMulta->text(), edtJuros->text(), edtDespesa->text(), edtDesconto->text()},
                                    m_liq->totalTitulos(), c);
    if (!erro.isEmpty()) {
        alerta(erro);
        return;
    }
    // Net and received come from the fields, so what the user sees is what is posted. The payments
    // themselves are already in m_liq.
    c.liquido = campo(edtTotalLiquido);
    c.recebido = campo(edtTotalRecebido);
    c.dataPagamento = edtDataPagamento->text();
    c.peloVencimento = chkPeloVencimento->isChecked();
    // 0 means that no register was chosen; the posting answers that with an error, handled below.
    c.numCaixa = cbbCaixa->currentIndex() >= 0 ? cbbCaixa->currentData().toInt() : 0;
    // Without a current row the grid gives -1, which is raised to 0 so that the index is never
    // negative.
    c.linhaAtual = qMax(0, grdTitulos->currentRow());
    // The posting asks its questions through these callbacks, which keeps the windows out of
    // LiquidacaoReceber. They capture this window and are handed over for the call to liquida.
    InteracaoLiquidacao ui;
    ui.alerta = [this](const QString& t) { alerta(t); };
    ui.confirma = [this](const QString& pergunta) {
        return m_s.dialogs->ask(kAlerta, pergunta, platform::ui::MessageIcon::Question,
                                platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
            == platform::ui::DialogButton::Ok;
    };
    // Left empty when the program gives no cheque dialog; btnAdicionarClick has then already
    // refused cheque modalities.
    if (m_s.recebeCheque)
        ui.cheque = [this](const ChequeLiquidacao& ch) { return m_s.recebeCheque(ch, this); };
    ui.dataVencimento = [this] {
        auto* dlg = platform::ui::windowAs<TfrmData_Vencimento>(m_s.janela ? m_s.janela(QStringLiteral("TfrmData_Vencimento")) : nullptr);
        if (!dlg) {
            // The own dialog is built at first need and kept for later questions. The unique_ptr
            // member is destroyed before the QObject base deletes its children, so the dialog is
            // freed once although this window is also its parent.
            if (!m_dataVencimento)
                m_dataVencimento = std::make_unique<TfrmData_Vencimento>(this);
            dlg = m_dataVencimento.get();
        }
        dlg->exec();
        return dlg->edtData->date();
    };
    const auto r = m_liq->liquida(c, ui);
    // A refusal leaves the window open with its titles and payments, so the user can correct and
    // try again. An empty error is passed over without a message.
    if (!r.liquidado) {
        if (r.erro == QStringLiteral("Acesso negado para seu usuário!")) {
            m_s.dialogs->showMessage(r.erro);
        } else if (!r.erro.isEmpty()) {
            alerta(r.erro);
            // Compared letter by letter, including the space before the full stop, so the text
            // must stay equal to the one liquida returns.
            if (r.erro == QStringLiteral("É necessário escolher um caixa ."))
                cbbCaixa->setFocus();
        }
        return;
    }
    if (auto* imprimir = platform::ui::windowAs<TfrmContas_Receber_Imprimir>(
            m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber_Imprimir")) : nullptr)) {
        // Handed over before exec, so that the titles remain in the print window's list even if
        // the user cancels the receipt. The posting is already done at this point and does not
        // depend on the print.
        imprimir->adicionaLiquidados(r.liquidados);
        imprimir->defineLiquidacao(m_idCliente, m_liq->pagamentos());
        imprimir->exec();
    }
    // Emitted after the receipt window has closed and before this one does, so listeners run while
    // the window still exists.
    Q_EMIT liquidado();
    accept();
}

// Enter on the checked due date box posts at once, since no payment date is left to fill in. With
// the box unchecked the key is not taken, and the user can go on to the date field.
bool TfrmContas_Receber_Liquidacao::onKeyDown(QKeyEvent& event)
{
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && focusWidget() == chkPeloVencimento
        && chkPeloVencimento->isChecked()) {
        guarded(this, [this] { btnLiquidarClick(); });
        return true;
    }
    return false;
}

// Watches the titles grid only. The space bar is consumed, so the table does not also act on it,
// while the loss of focus is passed on to the base class because the table still has to see it.
bool TfrmContas_Receber_Liquidacao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == grdTitulos) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
            guarded(this, [this] { marcaAtual(); });
            return true;
        }
        // Qt sends this event also when the whole window loses activation, so saiGrade can run
        // without the user having moved to another field.
        if (evento->type() == QEvent::FocusOut)
            guarded(this, [this] { saiGrade(); });
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::finance::liquidacao::ui
