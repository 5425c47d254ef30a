/*
 * Builds three look-up windows, one for purchase orders and two for warranty orders, that a caller
 * opens to let the user pick an order. The first two load their whole list in FormShow, filter it
 * in memory and load the items of whichever order is selected. The third starts empty and queries
 * the database for each search. The grids are filled by shared helpers that keep the order number
 * in column 0. The caller reads the chosen number from that column after the window closes, and 0
 * means that nothing was chosen.
 */
#include "purchasing/devolucao/ui/Consultas.h"

#include "invoicing/Linhas.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::purchasing::devolucao::ui {

namespace {

// Decodes a UTF-8 literal; used for the texts with accents.
QString S(const char* t) { return QString::fromUtf8(t); }

// Creates an empty read-only grid owned by pai, with one column per title and one whole row
// selectable at a time. Sorting by header is on, so a grid row need not match the index of the
// record it came from.
QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSortingEnabled(true);
    return g;
}

// Replaces the content of the grid, taking the cells of each row from the record fields named in
// colunas, in that order. The table owns the items and deletes the ones it replaces.
void preenche(QTableWidget* g, const QList<Registro>& rs, const QStringList& colunas)
{
    // Sorting must be off while cells are set: with it on, setting a cell in the sorted column can
    // move the row, and the remaining cells would land in another record's row.
    g->setSortingEnabled(false);
    g->setRowCount(static_cast<int>(rs.size()));
    for (int r = 0; r < rs.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(rs[r].value(colunas[c])));
    // Turning sorting back on sorts at once, so the row selected next is the top one as displayed.
    // That selection also triggers the loading of the items in the windows that connect to it.
    g->setSortingEnabled(true);
    if (!rs.isEmpty())
        g->selectRow(0);
}

// Reads the order number from the displayed text, which stays right after the user sorts the grid.
// Without a current row, or with an empty or non-numeric cell, the result is 0.
int chaveAtual(const QTableWidget* g, int coluna)
{
    const int r = g->currentRow();
    return r >= 0 && g->item(r, coluna) ? g->item(r, coluna)->text().toInt() : 0;
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Field names in the order of the column titles. "id" has to stay first because chaveAtual reads
// the order number from column 0.
const QStringList kOrdem {QStringLiteral("id"), QStringLiteral("data"), QStringLiteral("previsao"), QStringLiteral("comprador"),
                          QStringLiteral("situacao"), QStringLiteral("frete"), QStringLiteral("fornecedor"), QStringLiteral("transportadora"),
                          QStringLiteral("data_recebimento")};
const QStringList kItem {QStringLiteral("sequencia"), QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
                         QStringLiteral("quantidade"), QStringLiteral("recebida"), QStringLiteral("preco"), QStringLiteral("cfop")};

} // namespace

// ---- purchase orders

TfrmConsulta_Ordem_Compra::TfrmConsulta_Ordem_Compra(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmConsulta_Ordem_Compra"));
    setWindowTitle(QStringLiteral("Consulta Ordem de Compra"));
    resize(820, 480);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    cbbCampo = new QComboBox(this);
    cbbCampo->setObjectName(QStringLiteral("cbbCampo"));
    // The empty first entry stands for no field chosen, and btnPesquisarClick does nothing while
    // it is selected.
    cbbCampo->addItems({QString(), QStringLiteral("FORNECEDOR"), QStringLiteral("DATA"), QStringLiteral("DATA RECEBIMENTO")});
    btnPesquisar = botao(this, QStringLiteral("Pesquisar"), "btnPesquisar");
    h->addWidget(edtPesquisa);
    h->addWidget(cbbCampo);
    h->addWidget(btnPesquisar);
    v->addLayout(h);
    grdOrdens = grade(this, "grdOrdens", {S("Nº"), QStringLiteral("Data"), S("Previsão Rec"), QStringLiteral("Comprador"), S("Situação"),
                                          QStringLiteral("Frete"), QStringLiteral("Fornecedor"), QStringLiteral("Transportadora")});
    grdItens = grade(this, "grdItens", {QStringLiteral("Seq"), S("Código Produto"), S("Descrição"), QStringLiteral("Marca"),
                                        QStringLiteral("Qtde"), QStringLiteral("Qtde Rec"), QStringLiteral("Preco")});
    v->addWidget(grdOrdens);
    v->addWidget(grdItens);
    auto* b = new QHBoxLayout;
    btnSelecionar = botao(this, QStringLiteral("Selecionar"), "btnSelecionar");
    btnCancelar = botao(this, QStringLiteral("Cancelar"), "btnCancelar");
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    // textEdited fires only for the user's typing and not for setText, so writing the capitals
    // back does not call this handler again.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) { edtPesquisa->setText(t.toUpper()); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
    // Runs a query at each change of selection, including the automatic selection of the first row
    // after a refill.
    connect(grdOrdens, &QTableWidget::itemSelectionChanged, this, [this] {
        preenche(grdItens, itensOrdemCompra(*m_s.conn, id_ordem_compra()), kItem);
    });
    // Activating a row accepts it just as "Selecionar" does. The number is not passed along here;
    // the caller asks id_ordem_compra for it.
    connect(grdOrdens, &QTableWidget::cellActivated, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
}

// Reads the list anew at each showing. The last field and text searched are kept in members, so
// mostra applies them again to the fresh list.
void TfrmConsulta_Ordem_Compra::FormShow()
{
    m_ordens = consultaOrdensCompra(*m_s.conn);
    mostra();
}

// Copies field and text into the members that mostra filters by, so typing alone changes nothing
// until the button is pressed. With no field chosen it returns early and the current list stays.
void TfrmConsulta_Ordem_Compra::btnPesquisarClick()
{
    const QString campo = cbbCampo->currentText();
    if (campo.isEmpty())
        return;
    m_campo = campo;
    m_texto = edtPesquisa->text();
    mostra();
}

void TfrmConsulta_Ordem_Compra::mostra()
{
    m_filtradas.clear();
    for (const auto& o : m_ordens) {
        // The whole supplier name has to match, letter by letter; the search box has already
        // turned the typed text into capitals.
        if (m_campo == u"FORNECEDOR" && o.value(QStringLiteral("fornecedor")) != m_texto)
            continue;
        // The record holds an ISO date and the user types day/month/year, so both are parsed
        // before comparing. A text that is not a date gives an invalid QDate, which equals only
        // another invalid one, so orders with a readable date are left out.
        if (m_campo == u"DATA"
            && QDate::fromString(o.value(QStringLiteral("data")), Qt::ISODate) != QDate::fromString(m_texto, QStringLiteral("dd/MM/yyyy")))
            continue;
        m_filtradas.append(o);   // "DATA RECEBIMENTO": the list has no reception date to filter on
    }
    // Takes the first eight of the nine fields, leaving out the reception date, because this grid
    // has eight columns.
    preenche(grdOrdens, m_filtradas, kOrdem.mid(0, 8));
}

int TfrmConsulta_Ordem_Compra::id_ordem_compra() const { return chaveAtual(grdOrdens, 0); }

// ---- warranty orders for the incoming invoice

TfrmConsulta_OG::TfrmConsulta_OG(ServicosDevolucao servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmConsulta_OG"));
    setWindowTitle(S("Consulta Garatias/ Devoluções"));
    resize(860, 480);
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    cbbCampo = new QComboBox(this);
    cbbCampo->setObjectName(QStringLiteral("cbbCampo"));
    cbbCampo->addItems({QString(), QStringLiteral("FORNECEDOR"), QStringLiteral("DATA"), QStringLiteral("DATA RECEBIMENTO")});
    h->addWidget(edtPesquisa);
    h->addWidget(cbbCampo);
    v->addLayout(h);
    grdOrdens = grade(this, "grdOrdens", {S("Nº"), QStringLiteral("Data"), S("Previsão Rec"), QStringLiteral("Comprador"), S("Situação"),
                                          QStringLiteral("Frete"), QStringLiteral("Fornecedor"), QStringLiteral("Transportadora"),
                                          QStringLiteral("Data Rec")});
    grdItens = grade(this, "grdItens", {QStringLiteral("Seq"), S("Código Produto"), S("Descrição"), QStringLiteral("Marca"),
                                        QStringLiteral("Qtde"), QStringLiteral("Qtde Rec"), QStringLiteral("Preco"), QStringLiteral("CFOP")});
    v->addWidget(grdOrdens);
    v->addWidget(grdItens);
    // Filters at each keystroke without a new query. The capitals are written back before mostra
    // because it reads the text from the box.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        edtPesquisa->setText(t.toUpper());
        mostra();
    });
    // With no current row id_garantia is 0, and the items are then looked up for order number 0.
    connect(grdOrdens, &QTableWidget::itemSelectionChanged, this, [this] { preenche(grdItens, itensOG(*m_s.conn, id_garantia()), kItem); });
    connect(grdOrdens, &QTableWidget::cellActivated, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
}

// Loads the list once per showing; text still in the search box from before is applied to it right
// away.
void TfrmConsulta_OG::FormShow()
{
    m_ordens = consultaOG(*m_s.conn);
    mostra();
}

void TfrmConsulta_OG::mostra()
{
    // The supplier's company name, exactly: a part of it shows nothing.
    const QString texto = edtPesquisa->text();
    m_filtradas.clear();
    // An empty box lets all orders through. Because the filter runs while typing, "BETA" empties
    // the grid and the orders of "BETA PECAS" return only when the full name is there.
    for (const auto& o : m_ordens)
        if (texto.isEmpty() || o.value(QStringLiteral("fornecedor")) == texto)
            m_filtradas.append(o);
    // All nine fields are used here, since this grid has a column for the reception date.
    preenche(grdOrdens, m_filtradas, kOrdem);
}

int TfrmConsulta_OG::id_garantia() const { return chaveAtual(grdOrdens, 0); }

// ---- warranty order look-up

TfrmConsulta_Garantias::TfrmConsulta_Garantias(ServicosDevolucao servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmConsulta_Garantias"));
    setWindowTitle(S("Consulta Garantias/Devolução"));
    setKeyPreview(true);
    resize(820, 460);
    auto* v = new QVBoxLayout(this);
    pgcConsulta = new QTabWidget(this);
    pgcConsulta->setObjectName(QStringLiteral("pgcConsulta"));
    // Adds a tab and returns the row layout at its top. The controls are created with the window
    // as parent, and adding them to this layout moves them onto the tab page.
    const auto aba = [this](const QString& titulo) {
        auto* w = new QWidget(pgcConsulta);
        auto* h = new QHBoxLayout;
        auto* l = new QVBoxLayout(w);
        l->addLayout(h);
        pgcConsulta->addTab(w, titulo);
        return h;
    };
    auto* numero = aba(QStringLiteral("P/ Num. Pedido"));
    edtNumero = new QLineEdit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    btnPesquisarNumero = botao(this, QStringLiteral("Pesquisar"), "btnPesquisarNumero");
    numero->addWidget(new QLabel(S("N° Pedido"), this));
    numero->addWidget(edtNumero);
    numero->addWidget(btnPesquisarNumero);
    auto* fornecedor = aba(QStringLiteral("P/ Fornecedor"));
    cbbFornecedor = new QComboBox(this);
    cbbFornecedor->setObjectName(QStringLiteral("cbbFornecedor"));
    btnAjudaFornecedor = botao(this, QStringLiteral("?"), "btnAjudaFornecedor");
    btnPesquisarFornecedor = botao(this, QStringLiteral("Pesquisar"), "btnPesquisarFornecedor");
    fornecedor->addWidget(new QLabel(QStringLiteral("Fornecedor"), this));
    fornecedor->addWidget(cbbFornecedor, 1);
    fornecedor->addWidget(btnAjudaFornecedor);
    fornecedor->addWidget(btnPesquisarFornecedor);
    auto* produto = aba(QStringLiteral("P/ Produtos"));
    cbbProduto = new QComboBox(this);
    cbbProduto->setObjectName(QStringLiteral("cbbProduto"));
    btnAjudaProduto = botao(this, QStringLiteral("?"), "btnAjudaProduto");
    btnPesquisarProduto = botao(this, QStringLiteral("Pesquisar"), "btnPesquisarProduto");
    produto->addWidget(new QLabel(QStringLiteral("Produtos"), this));
    produto->addWidget(cbbProduto, 1);
    produto->addWidget(btnAjudaProduto);
    produto->addWidget(btnPesquisarProduto);
    (void)aba(S("Últimos Pedido"));
    v->addWidget(pgcConsulta);
    grdResultado = grade(this, "grdResultado", {S("Número"), QStringLiteral("Tipo"), QStringLiteral("Data"), QStringLiteral("Fornecedor"),
                                                QStringLiteral("Frete"), QStringLiteral("Prev Retorno"), QStringLiteral("NF Entrada")});
    v->addWidget(grdResultado);
    auto* b = new QHBoxLayout;
    btnSelecionar = botao(this, QStringLiteral("Selecionar"), "btnSelecionar");
    btnCancelar = botao(this, QStringLiteral("Cancelar"), "btnCancelar");
    b->addStretch();
    b->addWidget(btnSelecionar);
    b->addWidget(btnCancelar);
    v->addLayout(b);
    connect(edtNumero, &QLineEdit::returnPressed, this, [this] { pesquisaNumero(); });
    connect(btnPesquisarNumero, &QPushButton::clicked, this, [this] { pesquisaNumero(); });
    connect(btnPesquisarFornecedor, &QPushButton::clicked, this, [this] { pesquisaFornecedor(); });
    // activated fires only when the user picks an entry. Choices made in code, as in FormShow or
    // after a help button, do not search by themselves, so the help handlers call the search
    // explicitly.
    connect(cbbFornecedor, &QComboBox::activated, this, [this] { pesquisaFornecedor(); });
    connect(btnPesquisarProduto, &QPushButton::clicked, this, [this] { pesquisaProduto(); });
    connect(cbbProduto, &QComboBox::activated, this, [this] { pesquisaProduto(); });
    connect(btnAjudaFornecedor, &QPushButton::clicked, this, [this] { btnAjudaFornecedorClick(); });
    connect(btnAjudaProduto, &QPushButton::clicked, this, [this] {
        // Without a window factory a null window is passed on. If the chosen product is not in the
        // box, findData gives -1, the text becomes empty and pesquisaProduto answers with its
        // alert.
        if (const auto p = registers::produtos::ui::escolheProduto(m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr)) {
            cbbProduto->setCurrentIndex(cbbProduto->findData(p->idProduto));
            pesquisaProduto();
        }
    });
    connect(pgcConsulta, &QTabWidget::currentChanged, this, [this](int i) {
        // Tabs count from 0 in the order they were added, so 3 is the fourth one, "Últimos
        // Pedido". Adding a tab before it means changing this number.
        if (i == 3)
            ultimos();
    });
    connect(grdResultado, &QTableWidget::cellActivated, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
    // Only sets the modal result; the rows stay, and id_garantia still gives the current one. A
    // caller must therefore check the result, unlike after Escape, which also drops the rows.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { setModalResult(platform::ui::ModalResult::Cancel); });
}

void TfrmConsulta_Garantias::btnAjudaFornecedorClick()
{
    // The supplier look-up; a supplier chosen there goes into the box and is searched at once.
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_fornecedor")) : nullptr;
    if (!w)
        return;
    // Windows of the program's own base class are run through showModal, other dialogs through
    // exec. The result is ignored either way: what counts is the supplier under the cursor when
    // the look-up closes, however it was closed.
    if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
        (void)b->showModal();
    else
        w->exec();
    const auto codigo = registers::consultas::ui::fornecedorAtual(w);
    if (!codigo || codigo->isNull())
        return;
    // The box holds active suppliers only, so one that is not in it changes neither the box nor
    // the results.
    const int i = cbbFornecedor->findData(codigo->toInt());
    if (i < 0)
        return;
    cbbFornecedor->setCurrentIndex(i);
    pesquisaFornecedor();
}

// Refills both boxes from the database and resets the window to its first tab with an empty grid,
// so nothing from an earlier showing remains to be chosen.
void TfrmConsulta_Garantias::FormShow()
{
    cbbFornecedor->clear();
    for (const auto& l : invoicing::linhas(*m_s.conn, QStringLiteral("select * from fornecedores as f where ativo= 'SIM' order by razao_social")))
        cbbFornecedor->addItem(l.txt(QStringLiteral("razao_social")), l.inteiro(QStringLiteral("codigo")));
    cbbProduto->clear();
    for (const auto& l : invoicing::linhas(*m_s.conn, QStringLiteral("select * from produtos as p order by descricao")))
        cbbProduto->addItem(l.txt(QStringLiteral("descricao")), l.inteiro(QStringLiteral("id_produto")));
    // Adding the first entry to an empty combo box selects it. The index is put back to -1 so that
    // no supplier or product looks chosen before the user picks one.
    cbbFornecedor->setCurrentIndex(-1);
    cbbProduto->setCurrentIndex(-1);
    pgcConsulta->setCurrentIndex(0);
    m_resultado.clear();
    m_aberto = false;
    mostra({});
}

// Stores and displays the result of a search. All columns are made visible first because some
// searches hide a few; those must do so after this call, or it would undo them.
void TfrmConsulta_Garantias::mostra(const QList<Registro>& r)
{
    m_resultado = r;
    m_aberto = true;
    for (int c = 0; c < grdResultado->columnCount(); ++c)
        grdResultado->setColumnHidden(c, false);
    preenche(grdResultado, r,
             {QStringLiteral("id_garantia"), QStringLiteral("tipo"), QStringLiteral("data"), QStringLiteral("fornecedor"), QStringLiteral("frete"),
              QStringLiteral("previsao_recebimento"), QStringLiteral("numero_nf")});
}

// Looks up one order by number and, if it exists, closes the window at once with it as the choice:
// preenche has selected its row, so id_garantia finds it. An empty box does nothing, and text that
// is not a number is searched as 0.
void TfrmConsulta_Garantias::pesquisaNumero()
{
    const QString numero = edtNumero->text().trimmed();
    if (numero.isEmpty())
        return;
    edtNumero->clear();
    const auto r = consultaGarantias(*m_s.conn, BuscaGarantia::Numero, numero.toInt());
    // Shown before the emptiness check, so a number that is not found also clears the rows of the
    // search before it.
    mostra(r);
    if (r.isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Pedido não encontrado"));
        return;
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmConsulta_Garantias::pesquisaFornecedor()
{
    if (cbbFornecedor->currentIndex() < 0) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Nenhum fornecedor com este nome"));
        return;
    }
    mostra(consultaGarantias(*m_s.conn, BuscaGarantia::Fornecedor, cbbFornecedor->currentData().toInt()));
    // Hides the number and the freight. The cells of a hidden column keep their text, so
    // id_garantia can still read the number from column 0.
    grdResultado->setColumnHidden(0, true);
    grdResultado->setColumnHidden(4, true);
    grdResultado->setColumnWidth(2, 150);
    grdResultado->setFocus();
}

// Searches by the description in the box, not by the product id kept with the entry, and goes on
// only when exactly one product matches. On either alert the previous result stays in the grid.
void TfrmConsulta_Garantias::pesquisaProduto()
{
    // At most 48 characters of the description are used, 50 with the two percent signs. The text
    // may stand anywhere, so "PARAFUSO" also finds "PARAFUSO SEXTAVADO 1/4".
    const auto ls = invoicing::linhas(*m_s.conn, QStringLiteral("select id_produto, descricao from produtos as p where descricao like :descricao"),
                                      {{QStringLiteral("descricao"), QString(u'%' + cbbProduto->currentText().left(48) + u'%')}});
    // An empty text is checked separately because its pattern "%%" would match every product that
    // has a description.
    if (ls.isEmpty() || cbbProduto->currentText().isEmpty()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), S("Nenhum produto com esta descrição"));
        return;
    }
    if (ls.size() > 1) {
        m_s.dialogs->alert(QStringLiteral("Alerta"),
                           S("Mais de um produto com esta descrição, refine sua pesquisa ou utilize o botão de ajuda"));
        return;
    }
    mostra(consultaGarantias(*m_s.conn, BuscaGarantia::Produto, ls.first().inteiro(QStringLiteral("id_produto"))));
    grdResultado->setColumnHidden(0, true);
    grdResultado->setFocus();
}

// Needs no search value. It runs each time the user changes to the last tab and, through mostra,
// brings back columns hidden by an earlier search.
void TfrmConsulta_Garantias::ultimos() { mostra(consultaGarantias(*m_s.conn, BuscaGarantia::Ultimos)); }

// Escape cancels and drops the result, so id_garantia gives 0 even though the grid still shows its
// rows. Returning true marks the key as handled; other keys are left to the normal handling.
bool TfrmConsulta_Garantias::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        m_aberto = false;   // no choice for the caller
        m_resultado.clear();
        setModalResult(platform::ui::ModalResult::Cancel);
        return true;
    }
    return false;
}

// Gives the order number of the current row, or 0 when there is no result, no row or Escape was
// pressed. It reads the grid instead of m_resultado because sorting changes the order of the rows
// but not of the list.
int TfrmConsulta_Garantias::id_garantia() const
{
    if (!m_aberto || m_resultado.isEmpty())
        return 0;
    const int r = grdResultado->currentRow();
    return r >= 0 && grdResultado->item(r, 0) ? grdResultado->item(r, 0)->text().toInt() : 0;
}

} // namespace kiv::purchasing::devolucao::ui
