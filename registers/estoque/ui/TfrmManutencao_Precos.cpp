/*
 * Loads a filtered price list into cdsProdutos, shows it in a grid, lets cells be corrected in
 * place and saves the list in one go. The grid is a picture of cdsProdutos.linhas: row i shows
 * line i, and the columns come from the telas table by way of m_colunas. A typed cell goes back
 * into its line, whose rules may move other prices, and the whole row is then written again from
 * the line. FormShow must have loaded the columns before rows are drawn. The filter of the last
 * search is kept, so that reloads after a save or a visit to the product register show the same
 * selection.
 */
#include "registers/estoque/ui/TfrmManutencao_Precos.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/TfrmManutencao_Precos_Ajuste.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {

// Tells numeric price fields from the other columns by comparing the column name with nomeCampo of
// each Campo. An empty result means text or a calculated column. Drawing, sorting and editing
// branch on this answer, so a field added to Campo becomes editable and right-aligned without
// further change here.
std::optional<Campo> campoNumerico(const QString& nome)
{
    // Relies on the Campo values running without gaps from 0 to kCampos - 1, since the index is
    // cast straight to the enum.
    for (int i = 0; i < kCampos; ++i)
        if (nome == QLatin1String(nomeCampo(static_cast<Campo>(i))))
            return static_cast<Campo>(i);
    return std::nullopt;
}

// The object name is set to the member's own name. The combo is not editable, so `inicial` takes
// effect only when it is one of `itens`; the group and brand combos start empty and are filled by
// FormShow.
QComboBox* lista(QWidget* pai, const char* nome, const QStringList& itens, const QString& inicial)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems(itens);
    c->setCurrentText(inicial);
    return c;
}

QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // Text boxes turn what is typed into upper case.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end, so the position is saved and restored; otherwise
        // typing in the middle of a word would jump. setText does not emit textEdited, so this
        // handler does not call itself.
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

const QStringList kTodos{QStringLiteral("TODOS")};

} // namespace

// Builds the controls and connections without reading data: group and brand lists, grid columns
// and rows wait for FormShow.
TfrmManutencao_Precos::TfrmManutencao_Precos(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmManutencao_Precos"));
    setWindowTitle(QStringLiteral("Manutenção de Precos"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(1000, 640);
    auto* layout = new QVBoxLayout(this);
    auto* filtros = new QGridLayout;
    const auto rotulo = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    dblkcbbCODIGO_GRUPO1 = lista(this, "dblkcbbCODIGO_GRUPO1", {}, {});
    dblkcbbCODIGO_GRUPO2 = lista(this, "dblkcbbCODIGO_GRUPO2", {}, {});
    dblkcbbCODIGO_GRUPO3 = lista(this, "dblkcbbCODIGO_GRUPO3", {}, {});
    dblkcbbMarca = lista(this, "dblkcbbMarca", {}, {});
    cbb1 = lista(this, "cbb1",
                 {QStringLiteral("MARCAS"), QStringLiteral("CODIGO PRODUTO"), QStringLiteral("CODIGO FABRICA"),
                  QStringLiteral("CODIGO BARRAS"), QStringLiteral("DESCRIÇÃO")},
                 QStringLiteral("DESCRIÇÃO"));
    edt1 = caixa(this, "edt1");
    rb1 = new QRadioButton(QStringLiteral("Inicia"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("Contido"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    // Both radio buttons have the same parent, which makes them exclusive; filtro therefore reads
    // rb1 alone.
    rb2->setChecked(true);
    edtCod_Fornecedor = caixa(this, "edtCod_Fornecedor");
    Edit1 = caixa(this, "Edit1");
    cbb3 = lista(this, "cbb3", {QStringLiteral("TODOS"), QStringLiteral("SIM"), QStringLiteral("NAO")}, QStringLiteral("TODOS"));
    QStringList origens = kTodos;
    for (int i = 0; i <= 7; ++i)
        origens << QString::number(i);
    cbb5 = lista(this, "cbb5", origens, QStringLiteral("TODOS"));
    cbb4 = lista(this, "cbb4", {QStringLiteral("TODOS"), QStringLiteral("SIM"), QStringLiteral("NAO")}, QStringLiteral("TODOS"));
    cbb2 = lista(this, "cbb2",
                 {QStringLiteral("TODOS"), QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")},
                 QStringLiteral("TODOS"));
    edtDisposicao = caixa(this, "edtDisposicao");

    filtros->addWidget(rotulo("Grupo 1"), 0, 0);
    filtros->addWidget(comCadastro(m_ctx, this, dblkcbbCODIGO_GRUPO1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1,
                                   QStringLiteral("codigo_grupo1")),
                       1, 0);
    filtros->addWidget(rotulo("Grupo 2"), 0, 1);
    filtros->addWidget(comCadastro(m_ctx, this, dblkcbbCODIGO_GRUPO2, "btn9", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo2,
                                   QStringLiteral("codigo_grupo2")),
                       1, 1);
    filtros->addWidget(rotulo("Grupo 3"), 0, 2);
    filtros->addWidget(comCadastro(m_ctx, this, dblkcbbCODIGO_GRUPO3, "btn10", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo3,
                                   QStringLiteral("codigo_grupo3")),
                       1, 2);
    filtros->addWidget(rotulo("Marca"), 0, 3);
    filtros->addWidget(comCadastro(m_ctx, this, dblkcbbMarca, "btn1", QStringLiteral("TfrmCad_Marca"), m_ctx.dmgeral.qryMarca,
                                   QStringLiteral("codigo")),
                       1, 3);
    filtros->addWidget(rotulo("Parâmetro"), 0, 4);
    filtros->addWidget(cbb1, 1, 4);
    filtros->addWidget(rotulo("Argumento de pesquisa"), 2, 0);
    filtros->addWidget(edt1, 3, 0, 1, 2);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rb1);
    modo->addWidget(rb2);
    filtros->addLayout(modo, 3, 2);
    filtros->addWidget(rotulo("Cód. Fornecedor"), 2, 3);
    filtros->addWidget(edtCod_Fornecedor, 3, 3);
    filtros->addWidget(rotulo("Menos"), 2, 4);
    filtros->addWidget(Edit1, 3, 4);
    filtros->addWidget(rotulo("Atualiza Site"), 4, 0);
    filtros->addWidget(cbb3, 5, 0);
    filtros->addWidget(rotulo("Origem"), 4, 1);
    filtros->addWidget(cbb5, 5, 1);
    filtros->addWidget(rotulo("Prod Própria"), 4, 2);
    filtros->addWidget(cbb4, 5, 2);
    filtros->addWidget(rotulo("Local Estoque"), 4, 3);
    filtros->addWidget(cbb2, 5, 3);
    filtros->addWidget(rotulo("Disposição"), 4, 4);
    filtros->addWidget(edtDisposicao, 5, 4);
    for (int c = 0; c < 5; ++c)
        filtros->setColumnStretch(c, 1);
    layout->addLayout(filtros);

    dbgrd1 = new QTableWidget(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->verticalHeader()->setDefaultSectionSize(22);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->setAlternatingRowColors(true);
    // The widget's own sorting must stay off. It would move grid rows without moving
    // cdsProdutos.linhas, and an edit in row 3 would then land in another product's line.
    // ordenaPorColuna sorts the lines instead.
    dbgrd1->setSortingEnabled(false);
    layout->addWidget(dbgrd1, 1);

    auto* botoes = new QHBoxLayout;
    btn3 = new QPushButton(QStringLiteral("Visualizar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn2 = new QPushButton(QStringLiteral("Gravar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btnHistorico = new QPushButton(QStringLiteral("Ajustar preço"), this);
    btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
    btnCadastro1 = new QPushButton(QStringLiteral("Cadastro"), this);
    btnCadastro1->setObjectName(QStringLiteral("btnCadastro1"));
    btn4 = new QPushButton(QStringLiteral("Fechar"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    for (auto* b : {btn3, btn2, btnHistorico, btnCadastro1})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btn4);
    layout->addLayout(botoes);

    connect(btn3, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn3Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn2Click(); }); });
    connect(btnHistorico, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnHistoricoClick(); }); });
    connect(btnCadastro1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCadastro1Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { close(); });
    // cellChanged also fires when the program fills or rewrites a cell, not just when the user
    // types; m_preenchendo tells the two apart.
    connect(dbgrd1, &QTableWidget::cellChanged, this, [this](int l, int c) { celulaEditada(l, c); });
    connect(dbgrd1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { ordenaPorColuna(c); });
    // Enter in an empty search box does nothing, while the Visualizar button also searches with an
    // empty argument.
    connect(edt1, &QLineEdit::returnPressed, this, [this] {
        if (!edt1->text().isEmpty())
            guarded(this, [this] { btn3Click(); });
    });
    setKeyPreview(true);
}

// Defined here because the header only forward-declares the adjustment dialog, and the unique_ptr
// needs the complete type to delete it.
TfrmManutencao_Precos::~TfrmManutencao_Precos() = default;

bool TfrmManutencao_Precos::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F9) {
        limpaFiltros();
        return true;
    }
    return false;
}

// Touches just the filter controls. The rows on screen and m_ultimoFiltro stay as they are until
// the next search.
void TfrmManutencao_Precos::limpaFiltros()
{
    // Index -1 means no choice: currentData is then invalid and filtro turns it into 0.
    for (auto* c : {dblkcbbCODIGO_GRUPO1, dblkcbbCODIGO_GRUPO2, dblkcbbCODIGO_GRUPO3, dblkcbbMarca})
        c->setCurrentIndex(-1);
    cbb1->setCurrentText(QStringLiteral("DESCRIÇÃO"));
    edt1->clear();
    edtCod_Fornecedor->clear();
    Edit1->clear();
    for (auto* c : {cbb3, cbb5, cbb4, cbb2})
        c->setCurrentText(QStringLiteral("TODOS"));
    edt1->setFocus();
}

// Runs on every show: refills the combos from the database, empties the list and reads the column
// layout again, so unsaved edits from an earlier show are dropped.
void TfrmManutencao_Precos::FormShow()
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // Expects a query with the code in field 0 and the name in field 1. The name is displayed and
    // the code travels as item data, which is what filtro reads.
    const auto carrega = [&conn](QComboBox* c, const char* sql) {
        c->clear();
        platform::db::Query q(conn, QString::fromLatin1(sql));
        q.open();
        for (q.first(); !q.eof(); q.next())
            c->addItem(q.field(1).asString().trimmed(), q.field(0).value());
        // Adding the first item to an empty combo selects it, so the selection is removed again;
        // otherwise the window would open already filtered by the first group or brand.
        c->setCurrentIndex(-1);
    };
    carrega(dblkcbbCODIGO_GRUPO1, "select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1");
    carrega(dblkcbbCODIGO_GRUPO2, "select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2");
    carrega(dblkcbbCODIGO_GRUPO3, "select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3");
    carrega(dblkcbbMarca, "select codigo, marca from marca where ativo = 'SIM' order by marca");
    cdsProdutos = {};
    // Must come before mostraLista, which creates one cell per entry of m_colunas.
    carregaColunas();
    mostraLista();
}

// Columns, titles, widths and number masks are data, not code: the rows of telas for
// MANUTENCAO_PRECOS decide them. Equal positions are ordered by id_tela, so the layout is the same
// on each load.
void TfrmManutencao_Precos::carregaColunas()
{
    m_colunas.clear();
    platform::db::Query q(m_ctx.dmgeral.UniConnection1,
                          QStringLiteral("select campo, campo_exibicao, largura, mascara from telas"
                                         " where tabela = 'MANUTENCAO_PRECOS' order by posicao, id_tela"));
    q.open();
    // Names are trimmed and lowered because they are compared with lower-case literals: "
    // Descricao " becomes "descricao" and is recognised. A null width becomes 80.
    for (q.first(); !q.eof(); q.next())
        m_colunas.push_back({q.field(0).asString().trimmed().toLower(), q.field(1).asString(),
                             q.field(2).isNull() ? 80 : q.field(2).asInteger(), q.field(3).asString()});
    // The count has to be set before the titles, since labels beyond the existing columns are
    // ignored.
    dbgrd1->setColumnCount(static_cast<int>(m_colunas.size()));
    QStringList titulos;
    for (const auto& c : m_colunas)
        titulos << c.titulo;
    dbgrd1->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < static_cast<int>(m_colunas.size()); ++i)
        dbgrd1->setColumnWidth(i, m_colunas[static_cast<size_t>(i)].largura);
}

FiltroPrecos TfrmManutencao_Precos::filtro() const
{
    FiltroPrecos f;
    // A combo without a choice yields 0 here, for the groups as well as for the brand below.
    f.grupos = {dblkcbbCODIGO_GRUPO1->currentData().toInt(), dblkcbbCODIGO_GRUPO2->currentData().toInt(),
                dblkcbbCODIGO_GRUPO3->currentData().toInt()};
    f.marca = dblkcbbMarca->currentData().toInt();
    f.parametro = cbb1->currentText();
    f.argumento = edt1->text();
    f.inicia = rb1->isChecked();
    f.codFornecedor = edtCod_Fornecedor->text();
    f.menos = Edit1->text();
    f.atualizaSite = cbb3->currentText();
    f.origem = cbb5->currentText();
    f.prodPropria = cbb4->currentText();
    f.localEstoque = cbb2->currentText();
    f.disposicao = edtDisposicao->text();
    return f;
}

// Stores the filter before loading. Later reloads use this copy and not the controls, which the
// user may have changed without searching again. Edits not yet saved are replaced by the fresh
// list.
void TfrmManutencao_Precos::btn3Click()
{
    m_ultimoFiltro = filtro();
    cdsProdutos = carregaListaPrecos(m_ctx.dmgeral.UniConnection1, m_ultimoFiltro);
    mostraLista();
    dbgrd1->setFocus();
}

// Single source of cell text, used for drawing, for rewriting an edited row and for sorting text
// columns. Numeric fields are tried first, then the named texts and calculated net prices;
// remaining names are looked up in `outros`.
QString TfrmManutencao_Precos::texto(const LinhaPreco& l, const Coluna& c) const
{
    // A column without a mask falls back to two decimals with thousands grouping.
    const auto numero = [&c](const Decimal& d) {
        return d.format(c.mascara.isEmpty() ? QStringView(u"#,##0.00") : QStringView(c.mascara));
    };
    if (const auto campo = campoNumerico(c.campo))
        return numero(l.atual[*campo]);
    if (c.campo == QLatin1String("codigo_produto"))
        return l.atual.codigoProduto;
    if (c.campo == QLatin1String("descricao"))
        return l.atual.descricao;
    if (c.campo == QLatin1String("disposicao"))
        return l.atual.disposicao;
    // Net prices are calculated from the line whenever text is asked for, so they follow an edited
    // price or discount once the row is rewritten.
    if (c.campo == QLatin1String("preco_varejo_liquido"))
        return numero(l.liquidoVarejo());
    if (c.campo == QLatin1String("preco_atacado_liquido"))
        return numero(l.liquidoAtacado());
    if (c.campo == QLatin1String("preco_site_liquido"))
        return numero(l.liquidoSite());
    return l.outros.value(c.campo).toString().trimmed();
}

void TfrmManutencao_Precos::mostraLista()
{
    // Each setItem below would otherwise reach celulaEditada as if the user had typed it.
    m_preenchendo = true;
    dbgrd1->setRowCount(static_cast<int>(cdsProdutos.linhas.size()));
    for (int i = 0; i < static_cast<int>(cdsProdutos.linhas.size()); ++i) {
        const auto& l = cdsProdutos.linhas[static_cast<size_t>(i)];
        for (int k = 0; k < static_cast<int>(m_colunas.size()); ++k) {
            const auto& c = m_colunas[static_cast<size_t>(k)];
            auto* item = new QTableWidgetItem(texto(l, c));
            // These columns must match the branches of celulaEditada. A column made editable here
            // without a branch there would accept typing and then show its old text again.
            const bool editavel = campoNumerico(c.campo) || c.campo == QLatin1String("codigo_produto")
                                  || c.campo == QLatin1String("descricao") || c.campo == QLatin1String("disposicao");
            if (!editavel)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (campoNumerico(c.campo) || c.campo.endsWith(QLatin1String("_liquido")))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            dbgrd1->setItem(i, k, item);
        }
    }
    m_preenchendo = false;
}

// Sorts the lines themselves and redraws, which keeps grid row and line index equal.
void TfrmManutencao_Precos::ordenaPorColuna(int coluna)
{
    if (coluna < 0 || coluna >= static_cast<int>(m_colunas.size()))
        return;
    const Coluna& c = m_colunas[static_cast<size_t>(coluna)];
    // The same title again sorts descending, then ascending again.
    m_ordemDescendente = c.campo == m_ordemCampo && !m_ordemDescendente;
    // Updated after the comparison above, which needs the previously sorted column. A different
    // column thus starts ascending.
    m_ordemCampo = c.campo;
    // Numeric fields are compared as Decimal: 9 comes before 10, whereas as text "10" would come
    // before "9".
    const auto campo = campoNumerico(c.campo);
    const bool desc = m_ordemDescendente;
    // Descending order swaps the operands instead of negating the result, so equal values still
    // compare as equal. With the stable sort they keep their earlier order: sorting by description
    // and then by a price leaves equal prices in description order.
    std::stable_sort(cdsProdutos.linhas.begin(), cdsProdutos.linhas.end(), [&](const LinhaPreco& a, const LinhaPreco& b) {
        if (campo)
            return desc ? b.atual[*campo] < a.atual[*campo] : a.atual[*campo] < b.atual[*campo];
        const QString ta = texto(a, c);
        const QString tb = texto(b, c);
        return desc ? tb < ta : ta < tb;
    });
    mostraLista();
    if (!cdsProdutos.linhas.empty())
        dbgrd1->setCurrentCell(0, coluna);
}

// Takes a typed cell into its line, then rewrites the row from that line.
void TfrmManutencao_Precos::celulaEditada(int linha, int coluna)
{
    // Ignores changes made by the program itself and rows that have no line behind them.
    if (m_preenchendo || linha < 0 || linha >= static_cast<int>(cdsProdutos.linhas.size()))
        return;
    auto& l = cdsProdutos.linhas[static_cast<size_t>(linha)];
    const auto& c = m_colunas[static_cast<size_t>(coluna)];
    const QString t = dbgrd1->item(linha, coluna)->text();
    if (const auto campo = campoNumerico(c.campo)) {
        // Read in the shop's format ("10.50" is ten and a half); a refused text is put back.
        const auto v = leValorCampo(*campo, c.titulo, t);
        // Goes through atribui, not a plain assignment, so that the list's rules can adjust
        // dependent fields.
        if (v.ok())
            cdsProdutos.atribui(l, *campo, *v.valor);
        else
            m_ctx.dialogs.alert(QStringLiteral("Alerta"), v.mensagem);
    } else if (c.campo == QLatin1String("codigo_produto")) {
        l.atual.codigoProduto = t.toUpper();
    } else if (c.campo == QLatin1String("descricao")) {
        l.atual.descricao = t.toUpper();
    } else if (c.campo == QLatin1String("disposicao")) {
        l.atual.disposicao = t.toUpper();
    }
    // The rules may have moved other columns of the row.
    m_preenchendo = true;
    // Also restores a refused entry: the line was not changed, so texto returns the former value.
    // An accepted number reappears with the column's mask. The flag is raised around the loop
    // because setText fires cellChanged again and would re-enter this method.
    for (int k = 0; k < static_cast<int>(m_colunas.size()); ++k)
        dbgrd1->item(linha, k)->setText(texto(l, m_colunas[static_cast<size_t>(k)]));
    m_preenchendo = false;
}

// Saves the whole list, then reads it back with the last search filter.
void TfrmManutencao_Precos::btn2Click()
{
    if (cdsProdutos.linhas.empty())
        return;
    const auto& login = m_ctx.dmgeral.qryLogin;
    UsuarioLogado u;
    // Without an active login row, `u` keeps its default values and the save is still attempted.
    if (login.isActive() && !login.isEmpty()) {
        u.id = login.fieldByName(QStringLiteral("idusuario")).asInteger();
        u.nome = login.fieldByName(QStringLiteral("nome")).asString();
    }
    try {
        gravaListaPrecos(m_ctx.dmgeral.UniConnection1, cdsProdutos, u, QDateTime::currentDateTime());
    } catch (const shell::GravacaoRecusada& e) {
        // A refused save leaves the list and its edits on screen, so the user can correct and try
        // again; the reload below would discard them. Other exceptions are not caught here.
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), e.mensagem());
        return;
    }
    cdsProdutos = carregaListaPrecos(m_ctx.dmgeral.UniConnection1, m_ultimoFiltro);
    mostraLista();
}

void TfrmManutencao_Precos::btnHistoricoClick()
{
    if (cdsProdutos.linhas.empty())
        return;
    // The dialog is created on first use and kept for the life of the window, so later openings
    // reuse the same one.
    if (!m_ajuste) {
        auto& conn = m_ctx.dmgeral.UniConnection1;
        m_ajuste = std::make_unique<TfrmManutencao_Precos_Ajuste>(
            cdsProdutos, m_ctx.dialogs,
            [&conn](PrecoAjuste p) {
                // Anything other than Atacado or Site reads the retail column. The name put into
                // the SQL is one of these three literals, never typed text.
                const char* coluna = p == PrecoAjuste::Atacado ? "markup_atacado"
                                     : p == PrecoAjuste::Site  ? "markup_site"
                                                               : "markup_varejo";
                // Queried whenever the dialog asks, so a changed company setting is seen without
                // rebuilding the dialog. True just for the exact text DEFINIDO, after trimming.
                return conn.selectValue(QStringLiteral("select %1 from empresa limit 1").arg(QLatin1String(coluna)))
                           .toString()
                           .trimmed()
                       == QLatin1String("DEFINIDO");
            },
            this);
    }
    m_ajuste->showModal();
    // The dialog works on cdsProdutos, not on the grid, so the rows are redrawn once it closes.
    mostraLista();
}

// Opens the product register on the selected row's product and reloads the list afterwards. Edits
// not saved with Gravar before this are lost in the reload.
void TfrmManutencao_Precos::btnCadastro1Click()
{
    if (dbgrd1->currentRow() < 0 || cdsProdutos.linhas.empty())
        return;
    // The permission is asked for only when the context supplies tem_permissao.
    if (m_ctx.tem_permissao && !m_ctx.tem_permissao(QStringLiteral("A0500"), QStringLiteral("ACESSO"))) {
        m_ctx.dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    QDialog* cadastro = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmCad_Produtos")) : nullptr;
    // A register window that is already open is left alone instead of being switched to another
    // product and shown modally.
    if (!cadastro || cadastro->isVisible())
        return;
    // Has to be set before the window is shown. The current grid row can index the lines directly
    // because both have the same order.
    cadastro->setProperty("codigo_selecionado",
                          cdsProdutos.linhas[static_cast<size_t>(dbgrd1->currentRow())].idProduto);
    (void)shell::ui::mostraModal(*cadastro);
    cdsProdutos = carregaListaPrecos(m_ctx.dmgeral.UniConnection1, m_ultimoFiltro);
    mostraLista();
}

} // namespace kiv::registers::estoque::ui
