/*
 * Maintains the similar items of one main product: links to registered products, links to codes
 * with no product record, and the merging of another product into it. The main product comes from
 * the look-up window and its ids live in two hidden labels, which the actions read back. A search
 * fills an in-memory list whose rows are ticked; creating similars or merging works on those
 * ticks. Actions that need a main product check for one first, and those that change links then
 * reload the list of current similars from the database.
 */
#include "registers/produtos/ui/TfrmConversoes.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/PesquisaProdutos.h"
#include "registers/produtos/Similares.h"
#include "registers/produtos/UnificacaoProdutos.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::FieldType;
using platform::db::Params;

namespace {

// Gives the brand code held as the selected entry's data, or 0 when nothing is selected. Callers
// test for a value above 0, so both "no brand" and a code of 0 count as not filled in.
int chave(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

} // namespace

// Sets up the data before the widgets, because buildUi hands the datasets to the grids' data
// sources. The window has its own brand query, sorted by name for the combos, separate from the
// shared qryMarca of dmgeral, which the brand register positions.
TfrmConversoes::TfrmConversoes(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent),
      qryConversoes(context.extra.qryConversoes),
      qryPesquisa(context.dmgeral.UniConnection1),
      qryMarca(context.dmgeral.UniConnection1,
               QStringLiteral("select * from marca where ativo = 'SIM' order by marca")),
      m_context(std::move(context))
{
    // The search query is only read from; its rows are copied to cdsPesquisa, which can be edited
    // and so can hold the ticks.
    qryPesquisa.setReadOnly(true);
    cdsPesquisa.setName(QStringLiteral("cdsPesquisa"));
    // Holds the tick: SIM when marked, empty or NAO when not. Three characters are enough for
    // either word.
    cdsPesquisa.addField(QStringLiteral("ok"), FieldType::String, 3);
    cdsPesquisa.addField(QStringLiteral("id_produto"), FieldType::Integer);
    cdsPesquisa.addField(QStringLiteral("id_marca"), FieldType::Integer);
    cdsPesquisa.addField(QStringLiteral("codigo_produto"), FieldType::String, 20);
    // The 40 characters here and in marca match the left(..., 40) in the SQL of btn1Click; widen
    // both together.
    cdsPesquisa.addField(QStringLiteral("descricao"), FieldType::String, 40);
    cdsPesquisa.addField(QStringLiteral("marca"), FieldType::String, 40);
    cdsPesquisa.createDataset();
    // Sorting by description, and not by the tick, means that toggling a row does not change its
    // sort key.
    cdsPesquisa.setIndexFieldNames(QStringLiteral("descricao"));
    // Has to run before the labels are cleared, since it creates them. Empty labels read back as
    // 0, which temPrincipal takes as no main product.
    buildUi();
    // Cleared once: the window keeps the last main product between openings.
    lblid_produto->clear();
    lblid_marca->clear();
    // Lets the window see keys before the focused control, so that Escape reaches onKeyPress
    // wherever the focus is.
    setKeyPreview(true);
    setEnterAsTab(true);
}

// Creates the widgets by hand, then connects the buttons and grids to their handlers. The combos
// stay empty here; FormShow fills them once the brand query is open.
void TfrmConversoes::buildUi()
{
    setObjectName(QStringLiteral("frmConversoes"));
    setWindowTitle(QStringLiteral("Similares"));
    resize(980, 680);
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    auto* layout = new QVBoxLayout(this);
    // Text is turned to upper case as it is typed, which affects results because the search uses
    // like, and that is case-sensitive in PostgreSQL. The main product's three boxes are created
    // disabled, as they only display what pesquisa read.
    auto edit = [this](Edit*& e, const char* name, bool ativo = true) {
        e = new Edit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCharCase(CharCase::Upper);
        e->setEnabled(ativo);
    };
    // Auto-default is off so that Enter does not press a button in a dialog, which would clash
    // with Enter moving the focus as Tab does.
    auto botao = [this](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
    };
    auto botaoMarca = [this](QToolButton*& b, const char* name) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("..."));
    };
    auto combo = [this](QComboBox*& c, const char* name) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(160);
    };

    auto* principal = new QGroupBox(QStringLiteral("Produto principal"), this);
    auto* gp = new QGridLayout(principal);
    // This invisible label and the next store the main product's ids as text. pesquisa writes
    // them, and idProduto and idMarca convert them back.
    lblid_produto = new QLabel(principal);
    lblid_produto->setObjectName(QStringLiteral("lblid_produto"));
    lblid_produto->setVisible(false);
    lblid_marca = new QLabel(principal);
    lblid_marca->setObjectName(QStringLiteral("lblid_marca"));
    lblid_marca->setVisible(false);
    edit(edtCodigo_Principal, "edtCodigo_Principal", false);
    edit(edtDescricao_Principal, "edtDescricao_Principal", false);
    edit(edtMarca_Principal, "edtMarca_Principal", false);
    botao(Button1, "Button1", QStringLiteral("Pesquisar Produto"));
    gp->addWidget(new QLabel(QStringLiteral("Código"), principal), 0, 0);
    gp->addWidget(new QLabel(QStringLiteral("Descrição"), principal), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Marca"), principal), 0, 2);
    gp->addWidget(edtCodigo_Principal, 1, 0);
    gp->addWidget(edtDescricao_Principal, 1, 1);
    gp->addWidget(edtMarca_Principal, 1, 2);
    gp->addWidget(Button1, 1, 3);
    gp->setColumnStretch(1, 3);
    layout->addWidget(principal);

    auto* atuais = new QGroupBox(QStringLiteral("Similares atuais"), this);
    auto* ga = new QHBoxLayout(atuais);
    dsConversoes = new DataSource(this);
    dsConversoes->setObjectName(QStringLiteral("dsConversoes"));
    dsConversoes->setDataset(&qryConversoes);
    dbgrd1 = new DbGrid(atuais);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dsConversoes);
    // The codigo column is computed in the SQL of carregaSimilares, so it may show the linked
    // product's code and not the one stored in the link.
    dbgrd1->setColumns({{QStringLiteral("marca"), QStringLiteral("Marca"), 220},
                        {QStringLiteral("codigo"), QStringLiteral("Código"), 220}});
    dbgrd1->setMaximumHeight(180);
    ga->addWidget(dbgrd1, 1);
    botao(btnExcluir, "btnExcluir", QStringLiteral("Excluir Item"));
    ga->addWidget(btnExcluir, 0, Qt::AlignTop);
    layout->addWidget(atuais);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    auto* cadastrados = new QWidget;
    auto* gc = new QGridLayout(cadastrados);
    edit(edtCodigo, "edtCodigo");
    edit(edtDescricao, "edtDescricao");
    combo(dblkcbbMarca, "dblkcbbMarca");
    botaoMarca(btnConsultaMarca, "btnConsultaMarca");
    rbInicia = new QRadioButton(QStringLiteral("Inicia"), this);
    rbInicia->setObjectName(QStringLiteral("rbInicia"));
    rbContido = new QRadioButton(QStringLiteral("Contido"), this);
    rbContido->setObjectName(QStringLiteral("rbContido"));
    rbContido->setChecked(true);
    botao(btn1, "btn1", QStringLiteral("Pesquisar"));
    botao(btn2, "btn2", QStringLiteral("Criar Similares"));
    botao(btn5, "btn5", QStringLiteral("Criar Unificação"));
    gc->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Descrição")), 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Marca")), 0, 2);
    gc->addWidget(edtCodigo, 1, 0);
    gc->addWidget(edtDescricao, 1, 1);
    auto* marca = new QHBoxLayout;
    marca->addWidget(dblkcbbMarca, 1);
    marca->addWidget(btnConsultaMarca);
    gc->addLayout(marca, 1, 2);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rbInicia);
    modo->addWidget(rbContido);
    gc->addLayout(modo, 1, 3);
    gc->addWidget(btn1, 1, 4);
    gc->setColumnStretch(1, 3);
    dsPesquisa = new DataSource(this);
    dsPesquisa->setObjectName(QStringLiteral("dsPesquisa"));
    dsPesquisa->setDataset(&cdsPesquisa);
    dbgrd2 = new DbGrid(cadastrados);
    dbgrd2->setObjectName(QStringLiteral("dbgrd2"));
    dbgrd2->setDataSource(dsPesquisa);
    // The tick must stay the first column: both the click handler and the cell drawing below
    // recognise it by column number 0.
    dbgrd2->setColumns({{QStringLiteral("ok"), QStringLiteral("OK"), 40},
                        {QStringLiteral("codigo_produto"), QStringLiteral("Código Produto"), 150},
                        {QStringLiteral("marca"), QStringLiteral("Marca"), 160},
                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 380}});
    gc->addWidget(dbgrd2, 2, 0, 1, 5);
    auto* acoes = new QHBoxLayout;
    acoes->addStretch(1);
    acoes->addWidget(btn2);
    acoes->addWidget(btn5);
    gc->addLayout(acoes, 3, 0, 1, 5);
    pgc1->addTab(cadastrados, QStringLiteral("Produtos cadastrados"));

    auto* naoCadastrados = new QWidget;
    auto* gn = new QGridLayout(naoCadastrados);
    edit(edtCodigo_Nao_Cadastrado, "edtCodigo_Nao_Cadastrado");
    combo(dblkcbbMarca_Nao_Cadastrado, "dblkcbbMarca_Nao_Cadastrado");
    botaoMarca(SpeedButton1, "SpeedButton1");
    botao(btn4, "btn4", QStringLiteral("Gravar"));
    gn->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    gn->addWidget(new QLabel(QStringLiteral("Marca")), 0, 1);
    gn->addWidget(edtCodigo_Nao_Cadastrado, 1, 0);
    auto* marca2 = new QHBoxLayout;
    marca2->addWidget(dblkcbbMarca_Nao_Cadastrado, 1);
    marca2->addWidget(SpeedButton1);
    gn->addLayout(marca2, 1, 1);
    gn->addWidget(btn4, 1, 2);
    gn->setRowStretch(2, 1);
    pgc1->addTab(naoCadastrados, QStringLiteral("Produtos não cadastrados"));
    layout->addWidget(pgc1, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    botao(btn3, "btn3", QStringLiteral("Fechar"));
    rodape->addWidget(btn3);
    layout->addLayout(rodape);

    // Runs each button's handler inside guarded, because an exception must not escape from a Qt
    // slot into the event loop. New buttons should be connected through here too.
    const auto liga = [this](QAbstractButton* b, void (TfrmConversoes::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    liga(Button1, &TfrmConversoes::Button1Click);
    liga(btn1, &TfrmConversoes::btn1Click);
    liga(btn2, &TfrmConversoes::btn2Click);
    liga(btn5, &TfrmConversoes::btn5Click);
    liga(btn4, &TfrmConversoes::btn4Click);
    liga(btnExcluir, &TfrmConversoes::btnExcluirClick);
    liga(btnConsultaMarca, &TfrmConversoes::btnConsultaMarcaClick);
    liga(SpeedButton1, &TfrmConversoes::SpeedButton1Click);
    liga(btn3, &TfrmConversoes::btn3Click);
    // Only a click on the tick column toggles the row; a click elsewhere leaves the tick alone, so
    // rows can be browsed freely.
    connect(dbgrd2, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == 0)
            guarded(this, [this] { dbgrd2CellClick(); });
    });
    // The search grid keeps Enter for itself; Delete clears the search brand.
    dbgrd2->onKeyDown = [](QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; };
    // The combo has no blank entry, so this key is the user's way to take the brand out of the
    // search. Index -1 makes chave return 0, and btn1Click then adds no brand condition.
    platform::ui::onKeyDown(dblkcbbMarca, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Delete)
            return false;
        dblkcbbMarca->setCurrentIndex(-1);
        return true;
    });
    dbgrd2->onDrawCell = [](DbGrid::DrawCell& c) {
        if (c.column != 0)
            return;
        // Only the drawn text changes; the dataset keeps its word. SIM gives the ticked box, while
        // NAO and the empty value of a fresh search row both give the unticked one.
        c.text = c.text.trimmed() == QLatin1String("SIM") ? QStringLiteral("☑") : QStringLiteral("☐");
        c.option.displayAlignment = Qt::AlignCenter;
    };
}

// An empty label converts to 0, so no separate flag is needed for "no main product".
int TfrmConversoes::idProduto() const
{
    return lblid_produto->text().toInt();
}

int TfrmConversoes::idMarca() const
{
    return lblid_marca->text().toInt();
}

// Shared guard of the search, create, merge and add actions. It shows the alert itself, so a
// caller only has to return on false.
bool TfrmConversoes::temPrincipal()
{
    if (idProduto() > 0)
        return true;
    m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Escolha um produto principal"));
    return false;
}

// Refills a combo from qryMarca, which must be open, and keeps the user's choice by brand code,
// since positions can shift when brands are added or renamed.
void TfrmConversoes::marcas(QComboBox& combo)
{
    // Read before clear, which would lose it.
    const QVariant escolhido = combo.currentData();
    combo.clear();
    for (int row = 0; row < qryMarca.recordCount(); ++row)
        combo.addItem(qryMarca.valueAt(row, qryMarca.fieldByName(QStringLiteral("marca")).index()).toString().trimmed(),
                      qryMarca.valueAt(row, qryMarca.fieldByName(QStringLiteral("codigo")).index()));
    // The index is set even when nothing was chosen, because Qt selects the first entry added to
    // an empty combo. A brand that is no longer in the active list is not found, and findData's -1
    // leaves the combo without a selection.
    combo.setCurrentIndex(escolhido.isValid() ? combo.findData(escolhido) : -1);
}

// Runs at each opening: reloads the brands and the kept main product, and resets the search. Ticks
// from an earlier opening are dropped with the result list.
void TfrmConversoes::FormShow()
{
    // This is the shared query, and it is left open on purpose of use: escolheMarca later reads
    // its current row to learn which brand was picked.
    auto& marcaGeral = m_context.dmgeral.qryMarca;
    marcaGeral.close();
    marcaGeral.setSql(QStringLiteral("select * from marca where ativo = 'SIM'"));
    marcaGeral.open();
    // The main product survives between openings, so its description and links are read again in
    // case they changed meanwhile.
    if (idProduto() > 0)
        pesquisa(idProduto(), idMarca());
    edtCodigo->clear();
    edtDescricao->clear();
    dblkcbbMarca->setCurrentIndex(-1);
    edtCodigo->setFocus();
    qryMarca.close();
    qryMarca.open();
    marcas(*dblkcbbMarca);
    dblkcbbMarca->setCurrentIndex(-1);
    // Unlike the search brand, which is cleared, the brand for unregistered codes keeps its
    // earlier choice, because marcas restores it.
    marcas(*dblkcbbMarca_Nao_Cadastrado);
    cdsPesquisa.emptyDataset();
}

// Makes a product and brand pair the main product. The labels are written first because
// carregaSimilares, at the end, takes the product id from them.
void TfrmConversoes::pesquisa(int id, int marca)
{
    lblid_produto->setText(QString::number(id));
    lblid_marca->setText(QString::number(marca));
    // The join to estoque requires the product to exist with exactly this brand. If it does not,
    // no row comes back and the three boxes are left blank.
    const auto r = m_context.dmgeral.UniConnection1.exec(
        QStringLiteral("select p.codigo_produto, p.descricao, rtrim(m.marca) from produtos p"
                       " join estoque e on e.codigo = p.id_produto and e.codigo_marca = :marca"
                       " left join marca m on m.codigo = e.codigo_marca where p.id_produto = :id"),
        Params{{QStringLiteral("id"), id}, {QStringLiteral("marca"), marca}}, platform::db::Repeat::IfSafe);
    edtCodigo_Principal->setText(r.rows() ? r.text(0, 0).trimmed() : QString());
    edtDescricao_Principal->setText(r.rows() ? r.text(0, 1).trimmed() : QString());
    edtMarca_Principal->setText(r.rows() ? r.text(0, 2).trimmed() : QString());
    carregaSimilares();
}

// Reads the links again from the database. They are filtered by product alone, so links recorded
// under any brand of the main product are listed. For example, a link whose id_produto_conversao
// is 12 shows product 12's current code and disponivel SIM; one where it is null shows the code
// stored in the link itself and NAO.
void TfrmConversoes::carregaSimilares()
{
    qryConversoes.close();
    qryConversoes.setSql(QStringLiteral(
        "select c.id_convert_itens_estoque, c.id_produto, c.id_marca, c.codigo_produto, c.id_produto_conversao,"
        " c.id_marca_conversao, rtrim(m.marca) as marca,"
        " case when c.id_produto_conversao is not null then s.codigo_produto else c.codigo_produto end as codigo,"
        " case when c.id_produto_conversao is not null then 'SIM' else 'NAO' end as disponivel"
        " from convert_itens_estoque c"
        " left join marca m on m.codigo = c.id_marca_conversao"
        " left join produtos s on s.id_produto = c.id_produto_conversao"
        " where c.id_produto = :id_produto order by c.id_convert_itens_estoque"));
    qryConversoes.setParam(QStringLiteral("id_produto"), idProduto());
    qryConversoes.setReadOnly(true);
    qryConversoes.open();
}

// Takes the main product from the look-up window. The result of showModal is not used: what counts
// is the row its list stands on afterwards. A closed or empty list leaves the main product
// unchanged.
void TfrmConversoes::Button1Click()
{
    auto* consulta = platform::ui::windowAs<shell::ui::TfrmConsulta_Produtos_2>(
        m_context.janela ? m_context.janela(QStringLiteral("TfrmConsulta_Produtos_2")) : nullptr);
    if (!consulta) {
        m_context.dialogs.showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)consulta->showModal();
    auto& r = consulta->cdsPesquisa_Produto;
    if (!r.isActive() || r.isEmpty())
        return;
    pesquisa(r.fieldByName(QStringLiteral("id_produto")).asInteger(),
             r.fieldByName(QStringLiteral("codigo_marca")).asInteger());
}

// Builds the search from the filled-in filters, runs it and copies the rows to cdsPesquisa
// unticked. A result row is a product and brand pair, so a product stocked in three brands can
// appear three times.
void TfrmConversoes::btn1Click()
{
    if (!temPrincipal())
        return;
    const QString codigo = edtCodigo->text().trimmed();
    const QString descricao = edtDescricao->text();
    const int marca = chave(dblkcbbMarca);
    // With no filter the query would read the whole active stock. Returning before the list is
    // emptied also keeps the previous results and their ticks.
    if (codigo.isEmpty() && descricao.isEmpty() && marca <= 0)
        return;
    // Emptied before the query runs, so a search that finds nothing shows an empty list and old
    // ticks cannot be acted on.
    cdsPesquisa.emptyDataset();
    QString sql = QStringLiteral(
        "select p.id_produto, e.codigo_marca as id_marca, p.codigo_produto, left(p.descricao, 40) as descricao,"
        " left(rtrim(m.marca), 40) as marca from produtos p"
        " join estoque e on e.codigo = p.id_produto"
        " left join marca m on m.codigo = e.codigo_marca"
        " where e.ativo = 'SIM'");
    // Each filter adds its condition and its parameter together, so the names in the text and the
    // values stay in step. User text travels only as parameter values and is not joined into the
    // SQL.
    Params params;
    const bool inicia = rbInicia->isChecked();
    if (!codigo.isEmpty()) {
        params.add(QStringLiteral("codigo")).setAsString(inicia ? padraoInicia(codigo) : padraoContido(codigo));
        // One parameter serves three columns, so a product is found by its own, its original or
        // its factory code. The parentheses keep the or from bypassing the active and brand
        // conditions.
        sql += QStringLiteral(" and (p.codigo_produto like :codigo or rtrim(p.codigo_original) like :codigo"
                              " or rtrim(e.codigo_fabrica) like :codigo)");
    }
    if (marca > 0) {
        params.add(QStringLiteral("marca")).setAsInteger(marca);
        sql += QStringLiteral(" and e.codigo_marca = :marca");
    }
    if (!descricao.isEmpty()) {
        // Description and application are searched as one text. Without coalesce a null in either
        // would make the whole concatenation null, and the product would not match.
        const QString texto = QStringLiteral("(coalesce(p.descricao, '') || coalesce(p.aplicacao, ''))");
        if (inicia) {
            params.add(QStringLiteral("d")).setAsString(padraoInicia(descricao));
            sql += QStringLiteral(" and ") + texto + QStringLiteral(" like :d");
        } else {
            // Every part returned by palavras must occur, in any order, and each gets its own
            // parameter. Two parts, for instance, add "like :d0" and "like :d1", so one may match
            // in the description and the other in the application.
            const QStringList ps = palavras(descricao);
            for (int i = 0; i < ps.size(); ++i) {
                params.add(QStringLiteral("d%1").arg(i)).setAsString(padraoContido(ps[i]));
                sql += QStringLiteral(" and ") + texto + QStringLiteral(" like :d%1").arg(i);
            }
        }
    }
    sql += QStringLiteral(" order by p.descricao");
    qryPesquisa.close();
    qryPesquisa.setSql(sql);
    // Values are assigned after setSql, because the set of parameters depends on which filters
    // were used.
    qryPesquisa.params().assignValuesFrom(params);
    qryPesquisa.open();
    if (qryPesquisa.isEmpty()) {
        qryPesquisa.close();
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Não há produtos para a pesquisa selecionada"));
        return;
    }
    for (qryPesquisa.first(); !qryPesquisa.eof(); qryPesquisa.next()) {
        cdsPesquisa.append();
        cdsPesquisa.fieldByName(QStringLiteral("ok")).setAsString(QString());
        for (const char* c : {"id_produto", "id_marca", "codigo_produto", "descricao", "marca"})
            cdsPesquisa.fieldByName(QString::fromLatin1(c)).setValue(qryPesquisa.fieldValue(QString::fromLatin1(c)));
        cdsPesquisa.post();
    }
    qryPesquisa.close();
    // Appending leaves the list on the last row added, so it is moved back to the top.
    cdsPesquisa.first();
}

// Toggles the tick of the dataset's current row. Anything other than SIM counts as unticked, so a
// fresh row goes from empty to SIM, then to NAO, then to SIM again.
void TfrmConversoes::dbgrd2CellClick()
{
    if (!cdsPesquisa.isActive() || cdsPesquisa.isEmpty())
        return;
    auto& ok = cdsPesquisa.fieldByName(QStringLiteral("ok"));
    cdsPesquisa.edit();
    ok.setAsString(ok.asString().trimmed() == QLatin1String("SIM") ? QStringLiteral("NAO") : QStringLiteral("SIM"));
    cdsPesquisa.post();
}

namespace {

// Collects the ticked rows as product and brand pairs. It reads by row number instead of stepping
// through the dataset, so it does not depend on the current row.
QList<ItemEstoque> marcados(platform::db::MemDataset& ds)
{
    QList<ItemEstoque> out;
    for (int row = 0; row < ds.recordCount(); ++row) {
        if (ds.valueAt(row, ds.fieldByName(QStringLiteral("ok")).index()).toString().trimmed() != QLatin1String("SIM"))
            continue;
        out << ItemEstoque{ds.valueAt(row, ds.fieldByName(QStringLiteral("id_produto")).index()).toInt(),
                           ds.valueAt(row, ds.fieldByName(QStringLiteral("id_marca")).index()).toInt()};
    }
    return out;
}

} // namespace

// Links all ticked items to the main product in one call. With nothing ticked it only reloads the
// current similars. The search list and its ticks are left as they are.
void TfrmConversoes::btn2Click()
{
    if (!temPrincipal())
        return;
    const QList<ItemEstoque> itens = marcados(cdsPesquisa);
    if (!itens.isEmpty())
        criaSimilares(m_context.dmgeral.UniConnection1, ItemEstoque{idProduto(), idMarca()}, itens);
    carregaSimilares();
}

// Merges the single ticked product into the main one, after the permission check and the
// confirmation. Only product ids are passed on, so the brand of the ticked row does not limit what
// is merged.
void TfrmConversoes::btn5Click()
{
    if (!temPrincipal())
        return;
    const QList<ItemEstoque> itens = marcados(cdsPesquisa);
    // More than one tick is refused before any question is asked, because the call below takes a
    // single product to merge.
    if (itens.size() >= 2) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Unificação deve ser feita com apenas um item"));
        return;
    }
    if (!itens.isEmpty()) {
        // The merge deletes a product: it takes the product register's delete right and a yes.
        const auto& tem = m_context.tem_permissao;
        if (!(tem ? tem(QStringLiteral("A0500"), QStringLiteral("exclui"))
                  : shell::ui::tem_permissao(m_context.dmgeral.qryPermissao, QStringLiteral("A0500"),
                                             QStringLiteral("exclui")))) {
            m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Sem permissão para o seu usuário"));
            return;
        }
        // No is the default button, and any answer but Yes ends the action with the ticks and
        // filters intact.
        if (m_context.dialogs.ask(QStringLiteral("Confirmação"),
                                  QStringLiteral("O produto marcado será excluído e tudo o que é dele passará para o"
                                                 " produto principal. Deseja realmente fazer a unificação?"),
                                  MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No,
                                  DialogButton::No)
            != DialogButton::Yes)
            return;
        // Both failures return before the fields are cleared, so the user can correct the choice
        // and try again. A refusal shows its own message as it is; other errors get a prefix
        // saying the merge failed.
        try {
            (void)unificaProdutos(m_context.dmgeral.UniConnection1, idProduto(), itens.first().idProduto);
        } catch (const UnificacaoRecusada& e) {
            m_context.dialogs.alert(QStringLiteral("Atenção"), QString::fromUtf8(e.what()));
            return;
        } catch (const std::exception& e) {
            m_context.dialogs.alert(QStringLiteral("Erro"),
                                    QStringLiteral("Ocorreu um erro ao fazer a unificação: ") + QString::fromUtf8(e.what()));
            return;
        }
    }
    edtCodigo->clear();
    edtDescricao->clear();
    dblkcbbMarca->setCurrentIndex(-1);
    // The ticked product no longer exists after a merge, so its row must not remain available for
    // another action.
    cdsPesquisa.emptyDataset();
    carregaSimilares();
    m_context.dialogs.showMessage(QStringLiteral("Unificação realizada com sucesso!"));
}

// Links a code that has no product record to the main product; code and brand are both required.
void TfrmConversoes::btn4Click()
{
    if (!temPrincipal())
        return;
    const QString codigo = edtCodigo_Nao_Cadastrado->text().trimmed();
    const int marca = chave(dblkcbbMarca_Nao_Cadastrado);
    if (codigo.isEmpty() || marca <= 0) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Preencha todos os campos"));
        return;
    }
    // A duplicate is reported by the return value. The typed code then stays in place with the
    // focus on it, ready to be corrected.
    if (adicionaSimilarNaoCadastrado(m_context.dmgeral.UniConnection1, ItemEstoque{idProduto(), idMarca()}, codigo,
                                     marca)
        == InclusaoSimilar::JaCadastrado) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Este código já foi cadastrado"));
        edtCodigo_Nao_Cadastrado->setFocus();
        return;
    }
    // Only the code is cleared. The brand stays selected, so several codes of one brand can be
    // entered in a row.
    edtCodigo_Nao_Cadastrado->clear();
    carregaSimilares();
}

// Deletes the link on the current row of the similars grid, after a confirmation whose default is
// No.
void TfrmConversoes::btnExcluirClick()
{
    if (!qryConversoes.isActive() || qryConversoes.isEmpty())
        return;
    if (m_context.dialogs.ask(QStringLiteral("Confirmação"),
                              QStringLiteral("Tem certeza que deseja excluir o registro selecionado?"),
                              MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No,
                              DialogButton::No)
        != DialogButton::Yes)
        return;
    // The link is identified by both product and brand pairs plus its stored code, not by
    // id_convert_itens_estoque. codigo_produto is used and not the displayed codigo, which can
    // belong to the linked product.
    LinkSimilar l;
    l.idProduto = qryConversoes.fieldByName(QStringLiteral("id_produto")).asInteger();
    l.idMarca = qryConversoes.fieldByName(QStringLiteral("id_marca")).asInteger();
    l.idProdutoConversao = qryConversoes.fieldByName(QStringLiteral("id_produto_conversao")).asInteger();
    l.idMarcaConversao = qryConversoes.fieldByName(QStringLiteral("id_marca_conversao")).asInteger();
    l.codigoProduto = qryConversoes.fieldByName(QStringLiteral("codigo_produto")).asString();
    excluiSimilar(m_context.dmgeral.UniConnection1, l);
    carregaSimilares();
}

// Opens the brand register and selects in the given combo the brand it was left on. Both combos
// are refilled, since a brand added there must be available in either.
void TfrmConversoes::escolheMarca(QComboBox& combo)
{
    auto* w = m_context.janela ? m_context.janela(QStringLiteral("TfrmCad_Marca")) : nullptr;
    if (!w) {
        m_context.dialogs.showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)shell::ui::mostraModal(*w);
    auto& geral = m_context.dmgeral.qryMarca;
    qryMarca.close();
    qryMarca.open();
    marcas(*dblkcbbMarca);
    marcas(*dblkcbbMarca_Nao_Cadastrado);
    // The shared query's current row is the choice. If that brand is not in the active list just
    // loaded, findData gives -1 and the combo ends up without a selection.
    if (geral.isActive() && !geral.isEmpty())
        combo.setCurrentIndex(combo.findData(geral.fieldByName(QStringLiteral("codigo")).asInteger()));
}

void TfrmConversoes::btnConsultaMarcaClick()
{
    escolheMarca(*dblkcbbMarca);
}

void TfrmConversoes::SpeedButton1Click()
{
    escolheMarca(*dblkcbbMarca_Nao_Cadastrado);
}

void TfrmConversoes::btn3Click()
{
    close();
}

// Escape asks before closing, unlike the Fechar button, which closes at once. The key is reported
// as handled whatever the answer, so nothing else acts on it when the user decides to stay.
bool TfrmConversoes::onKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (m_context.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente sair?"), MessageIcon::Question,
                              DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok)
        close();
    return true;
}

} // namespace kiv::registers::produtos::ui
