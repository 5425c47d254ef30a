/*
 * Runs the register of fiscal classifications. The kCampos table drives the form: buildEditors()
 * turns its rows into bound editors, and aplicaFormatos() puts its labels and formats on the
 * opened query's fields. The per-state list is a second query that pesqUF() reopens for the
 * current code each time dsTabela reports a change. Saving, deleting and updating wrap the base
 * register's steps with an NCM check, upkeep of the per-state rows and a busy overlay. The base
 * handlers may refuse, so the code after them looks at the query's state or at the database before
 * going on.
 */
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/ClassificacaoFiscal.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal_UF.h"
#include "shell/CentralDb.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::ui {

using platform::db::DatasetState;
using namespace platform::ui;

namespace {

// Picks the widget and its settings in buildEditors(): Lista becomes a combo box, the other three
// an edit that is upper-cased, right-aligned or read-only.
enum class Tipo { Texto, Numero, Chave, Lista };
// The numeric values matter: buildEditors() indexes its row counters with them, so Entrada is slot
// 1 and Saida slot 2.
enum class Grupo { Dados, Entrada, Saida };

// One row describes one bound field, and both the editor and the field's label and format come
// from it.
struct Campo {
    const char* campo;
    const char* rotulo;
    Grupo grupo;
    Tipo tipo;
    int largura;          // pixels
    // Gives the widget tag 1 in buildEditors(). The whole Entrada group has false here, the whole
    // Saida group true.
    bool obrigatorio;
    const char* itens;    // "a|b|c"
    const char* formato;  // display format of the field
    // Read for Tipo::Texto rows, where it goes straight to setMaxLength(); such a row must state
    // it, since the default is 0.
    int tamanho = 0;      // characters a text takes
};

// The lists are split at each "|", so an item cannot contain that character. The IPI exit codes
// are the entry codes plus 50: 00 pairs with 50, 05 with 55 and 49 with 99.
constexpr const char* kCstIpiEntrada = "00|01|02|03|04|05|49";
// Serves both entrada_cst_pis and entrada_cst_cofins, so a change here reaches the two combos;
// kCstPisSaida is shared in the same way on the exit side.
constexpr const char* kCstPisEntrada =
    "50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|70|71|72|73|74|75|98|99";
constexpr const char* kCstIpiSaida = "50|51|52|53|54|55|99";
constexpr const char* kCstPisSaida = "01|02|03|04|05|06|07|08|09|49|99";
constexpr const char* kPercentual = "##0.00 %";

// In the order the form is read and the required check walks it.
constexpr Campo kCampos[] = {
    {"codigo", "Código", Grupo::Dados, Tipo::Chave, 90, false, "", ""},
    {"classificacao", "Ncm/SH", Grupo::Dados, Tipo::Texto, 120, true, "", "", 11},
    {"descricao", "Descrição", Grupo::Dados, Tipo::Texto, 430, true, "", "", 80},
    {"aliquota_importacao", "Aliq Import.", Grupo::Dados, Tipo::Numero, 100, true, "", ""},
    {"mod_det_bc_st", "Mod. de det da base de calculo da ST", Grupo::Dados, Tipo::Lista, 80, true, "0|1|2|3|4|5", ""},
    {"cest", "CEST", Grupo::Dados, Tipo::Texto, 100, false, "", "", 7},
    {"imposto_federal", "Imposto Federal", Grupo::Dados, Tipo::Numero, 100, true, "", "#,##0.00"},
    {"imposto_importado", "Imposto Importado", Grupo::Dados, Tipo::Numero, 100, true, "", ""},
    {"imposto_estadual", "Imposto Estadual", Grupo::Dados, Tipo::Numero, 100, true, "", ""},
    {"imposto_municipal", "Imposto Municipal", Grupo::Dados, Tipo::Numero, 100, true, "", ""},
    {"diferimento", "Diferimento parcial/ total", Grupo::Dados, Tipo::Lista, 80, true, "NAO|SIM", ""},
    {"entrada_cst_ipi", "CST IPI", Grupo::Entrada, Tipo::Lista, 80, false, kCstIpiEntrada, "", 2},
    {"entrada_aliq_ipi", "Aliquota IPI", Grupo::Entrada, Tipo::Numero, 100, false, "", kPercentual},
    {"entrada_cst_pis", "CST PIS", Grupo::Entrada, Tipo::Lista, 80, false, kCstPisEntrada, "", 2},
    {"entrada_aliq_pis", "Aliquota PIS", Grupo::Entrada, Tipo::Numero, 100, false, "", kPercentual},
    {"entrada_cst_cofins", "CST COFINS", Grupo::Entrada, Tipo::Lista, 80, false, kCstPisEntrada, "", 2},
    {"entrada_aliq_cofins", "Aliquota COFINS", Grupo::Entrada, Tipo::Numero, 100, false, "", kPercentual},
    {"saida_cst_ipi", "CST IPI", Grupo::Saida, Tipo::Lista, 80, true, kCstIpiSaida, "", 2},
    {"saida_aliq_ipi", "Aliquota IPI", Grupo::Saida, Tipo::Numero, 100, true, "", kPercentual},
    {"saida_cst_pis", "CST PIS", Grupo::Saida, Tipo::Lista, 80, true, kCstPisSaida, "", 2},
    {"saida_aliq_pis", "Aliquota PIS", Grupo::Saida, Tipo::Numero, 100, true, "", kPercentual},
    {"saida_cst_cofins", "CST COFINS", Grupo::Saida, Tipo::Lista, 80, true, kCstPisSaida, "", 2},
    {"saida_aliq_cofins", "Aliquota COFINS", Grupo::Saida, Tipo::Numero, 100, true, "", kPercentual},
};

// Converted with fromLatin1() where it is used, so it has to stay plain ASCII; an accented letter
// in this UTF-8 source would come out garbled.
constexpr const char* kErroNuvem = "Erro ao conectar com servidor na nuvem";

// The last rule brings captions back to normal weight inside boxes whose own titles are bold.
const char* const kEstiloGrupo =
    "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
    " margin-top: 10px; padding: 14px 12px 10px 12px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
    "QGroupBox QLabel { font-weight: normal; color: #1f2933; }";

// Decodes as UTF-8 because the labels carry accents, as in "Código".
QString s(const char* texto)
{
    return QString::fromUtf8(texto);
}

// Cuts spaces from the end and leaves leading ones and other white space alone: "8471  " becomes
// "8471", and a text of spaces becomes empty. btnSalvarClick() compares NCMs this way, so padding
// in the stored value does not count as a change.
QString semBrancosFinais(QString texto)
{
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

// Fields keep their size hint, so the pixel widths given in kCampos are not stretched. The layout
// has no parent yet; the caller must add it to another layout, which then owns it.
QFormLayout* novoForm()
{
    auto* f = new QFormLayout;
    f->setHorizontalSpacing(14);
    f->setVerticalSpacing(9);
    f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return f;
}

} // namespace

// Order counts here: buildEditors() has to run before the exit handler is attached, because it
// sets edtSaida_Aliq_Cofins. The `loading` pointer is kept but not owned, so the overlay must
// outlive its use by this window.
TfrmCad_Classificacao_Fiscal::TfrmCad_Classificacao_Fiscal(shell::ui::CadastroContext context, QWidget* parent,
                                                           shell::ui::TfrmLoading* loading)
    : TfrmCad_Modelo(context, parent),
      qryClassificacao_Fiscal(context.dmgeral.UniConnection1, QStringLiteral("select * from classificacao_fiscal")),
      qryClassificacao_Fiscal_UF(context.dmgeral.UniConnection1, QStringLiteral("select * from classificacao_fiscal_uf")),
      m_loading(loading)
{
    qryClassificacao_Fiscal.setName(QStringLiteral("qryClassificacao_Fiscal"));
    qryClassificacao_Fiscal_UF.setName(QStringLiteral("qryClassificacao_Fiscal_UF"));
    setObjectName(QStringLiteral("frmCad_Classificacao_Fiscal"));
    setWindowTitle(QStringLiteral("Manutenção de Tabela Auxiliar - Classificação Fiscal"));
    dsTabela->setDataset(&qryClassificacao_Fiscal);
    pgcOpcoes->setTabText(0, QStringLiteral("Classificação"));
    buildEditors();

    tsUF = new QWidget;
    tsUF->setObjectName(QStringLiteral("tsUF"));
    // Goes in at index 1, right after the detail page; base pages that stood from index 1 on move
    // one place to the right.
    pgcOpcoes->insertTab(1, tsUF, QStringLiteral("UF"));
    dsUF = new DataSource(this);
    dsUF->setDataset(&qryClassificacao_Fiscal_UF);
    auto* paginaUF = new QVBoxLayout(tsUF);
    paginaUF->setContentsMargins(10, 10, 10, 10);
    dbgrdUF = new DbGrid(tsUF);
    dbgrdUF->setObjectName(QStringLiteral("dbgrdUF"));
    dbgrdUF->setReadOnly(true);
    dbgrdUF->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdUF->setDataSource(dsUF);
    dbgrdUF->setColumns({{QStringLiteral("uf"), QStringLiteral("UF"), 60},
                         {QStringLiteral("saida_original"), QStringLiteral("MVA Original"), 110},
                         {QStringLiteral("saida_4"), QStringLiteral("4%"), 90},
                         {QStringLiteral("saida_7"), QStringLiteral("7%"), 90},
                         {QStringLiteral("saida_12"), QStringLiteral("12%"), 90},
                         {QStringLiteral("saida_perc_simples"), QStringLiteral("Perc Redução Simples"), 160}});
    btnModificarUF = new QPushButton(QStringLiteral("Mo&dificar"), tsUF);
    btnModificarUF->setObjectName(QStringLiteral("btnModificarUF"));
    btnModificarUF->setToolTip(QStringLiteral("Coloca o sistema em modo de alteração"));
    // Without a focus policy a click leaves the keyboard focus where it was, so pressing the
    // button does not by itself make an editor lose focus.
    btnModificarUF->setFocusPolicy(Qt::NoFocus);
    auto* botoesUF = new QHBoxLayout;
    botoesUF->addWidget(btnModificarUF);
    botoesUF->addStretch(1);
    paginaUF->addWidget(dbgrdUF, 1);
    paginaUF->addLayout(botoesUF);
    // Exceptions must not escape from a Qt slot, hence the guarded() call around the handler.
    connect(btnModificarUF, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnModificarUFClick(); }); });

    // Column 0 has to remain `codigo`: edtPesquisaChange() hides it by position.
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 70},
                             {QStringLiteral("classificacao"), QStringLiteral("Ncm/SH"), 110},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420},
                             {QStringLiteral("cest"), QStringLiteral("CEST"), 80},
                             {QStringLiteral("imposto_federal"), QStringLiteral("Imposto Federal"), 115},
                             {QStringLiteral("imposto_estadual"), QStringLiteral("Imposto Estadual"), 115},
                             {QStringLiteral("imposto_municipal"), QStringLiteral("Imposto Municipal"), 120}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
    lblPesquisa->setText(QStringLiteral("Classificação"));

    // "Atualizar " sits with the register's buttons, before "Ajuda".
    btnAtualizar = new QToolButton(pnl1);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setText(QStringLiteral("Atualizar "));
    btnAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnAtualizar->setIconSize(QSize(24, 24));
    btnAtualizar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnAtualizar->setFixedSize(80, 47);
    btnAtualizar->setFocusPolicy(Qt::NoFocus);
    btnAtualizar->setFont(btnPrimeiro->font());
    // The new button takes the place of the item just before speedbutton1. With speedbutton1 at 8
    // it is inserted at 7, the former item 7 moves to 8 and speedbutton1 to 9. If speedbutton1 is
    // not in the layout, indexOf() gives -1, and the resulting -2 makes Qt append the button at
    // the end.
    if (auto* barra = qobject_cast<QHBoxLayout*>(pnl1->layout()))
        barra->insertWidget(barra->indexOf(speedbutton1) - 1, btnAtualizar);
    connect(btnAtualizar, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnAtualizarClick(); }); });

    // The per-state rows follow the current classification and each change of its fields.
    dsTabela->onDataChange = [this](platform::db::Field*) { pesqUF(); };
    // Leaving the last field of the form saves the record. The test on btnSalvar keeps a plain
    // walk through the fields from starting a save while that button is disabled.
    onExit(edtSaida_Aliq_Cofins, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
}

// The two queries are members of this class and die before the base part that holds dsTabela.
// Clearing the handler first keeps a late data change from calling pesqUF() on a destroyed query.
TfrmCad_Classificacao_Fiscal::~TfrmCad_Classificacao_Fiscal()
{
    dsTabela->onDataChange = {};
}

// Walks kCampos once, creating one caption and one bound widget per row. Dados rows go into two
// form columns, the tax rows into a grid per group, so the order of the table is also the order on
// screen.
void TfrmCad_Classificacao_Fiscal::buildEditors()
{
    auto* page = new QVBoxLayout(tsDetalhe);
    page->setContentsMargins(16, 12, 16, 14);
    page->setSpacing(8);
    auto* dados = new QGroupBox(QStringLiteral("Dados"), tsDetalhe);
    dados->setObjectName(QStringLiteral("grpDados"));
    dados->setStyleSheet(s(kEstiloGrupo));
    auto* colunasDados = new QHBoxLayout(dados);
    colunasDados->setSpacing(28);
    QFormLayout* dados1 = novoForm();
    QFormLayout* dados2 = novoForm();
    colunasDados->addLayout(dados1);
    colunasDados->addLayout(dados2);
    colunasDados->addStretch(1);

    // The grid becomes the box's own layout. The loop below fetches it back with a static_cast, so
    // it must stay a QGridLayout.
    auto grupoImpostos = [this](const char* nome, const char* titulo) {
        auto* g = new QGroupBox(s(titulo), tsDetalhe);
        g->setObjectName(QString::fromLatin1(nome));
        g->setStyleSheet(s(kEstiloGrupo));
        auto* grade = new QGridLayout(g);
        grade->setHorizontalSpacing(12);
        grade->setVerticalSpacing(9);
        return g;
    };
    QGroupBox* entrada = grupoImpostos("grpEntrada", "Entrada");
    QGroupBox* saida = grupoImpostos("grpSaida", "Saída");
    // Next free grid line of each group, indexed by Grupo. Dados rows use form layouts and leave
    // slot 0 at 0.
    int linha[3] = {0, 0, 0};

    int naDados = 0;
    for (const Campo& c : kCampos) {
        QWidget* pai = c.grupo == Grupo::Dados ? static_cast<QWidget*>(dados)
                                               : (c.grupo == Grupo::Entrada ? entrada : saida);
        QWidget* w = nullptr;
        const QString campo = s(c.campo);
        if (c.tipo == Tipo::Lista) {
            auto* combo = new DbComboBox(pai);
            combo->addItems(s(c.itens).split(QLatin1Char('|')));
            // Qt selects the first item when a list is added to an empty combo; -1 leaves it
            // blank, so "00" or "NAO" does not appear as if it had been chosen.
            combo->setCurrentIndex(-1);
            combo->setDataSource(dsTabela);
            combo->setDataField(campo);
            combo->setFixedWidth(c.largura);
            combo->setObjectName(QStringLiteral("cbx") + campo);
            w = combo;
        } else {
            auto* e = new DbEdit(pai);
            e->setDataSource(dsTabela);
            e->setDataField(campo);
            e->setObjectName(QStringLiteral("edt") + campo);
            e->setFixedWidth(c.largura);
            if (c.tipo == Tipo::Texto) {
                e->setCharCase(CharCase::Upper);
                e->setMaxLength(c.tamanho);
            }
            if (c.tipo == Tipo::Numero)
                e->setAlignment(Qt::AlignRight);
            // The code is shown but cannot be typed.
            if (c.tipo == Tipo::Chave)
                e->setReadOnly(true);
            w = e;
            // These two editors are needed by name later: the NCM for focus and the save check,
            // the last rate for saving on exit. Renaming either field in kCampos would leave its
            // pointer null.
            if (campo == QLatin1String("classificacao"))
                edtClassificacao = e;
            if (campo == QLatin1String("saida_aliq_cofins"))
                edtSaida_Aliq_Cofins = e;
        }
        if (c.obrigatorio)
            setTag(w, 1);
        auto* rotulo = new QLabel(s(c.rotulo), pai);
        rotulo->setBuddy(w);
        if (c.grupo == Grupo::Dados) {
            // Code, NCM, description, import rate and CEST on the left; burdens and lists on the right.
            const bool esquerda = naDados < 4 || campo == QLatin1String("cest");
            (esquerda ? dados1 : dados2)->addRow(rotulo, w);
            ++naDados;
        } else {
            auto* grade = static_cast<QGridLayout*>(pai->layout());
            const int g = static_cast<int>(c.grupo);
            // CST and rate of one tax side by side, one tax per line.
            const int coluna = c.tipo == Tipo::Numero ? 2 : 0;
            grade->addWidget(rotulo, linha[g], coluna, Qt::AlignRight);
            grade->addWidget(w, linha[g], coluna + 1);
            // The rate closes the line, so in kCampos each CST must come directly before its rate.
            // Two rates in a row would leave the second alone on a line of its own.
            if (c.tipo == Tipo::Numero)
                ++linha[g];
        }
    }
    auto* impostos = new QHBoxLayout;
    impostos->setSpacing(12);
    impostos->addWidget(entrada);
    impostos->addWidget(saida);
    impostos->addStretch(1);
    page->addWidget(dados);
    page->addLayout(impostos);
    page->addStretch(1);
}

// Const, yet it hands out a modifiable query: the member is mutable so that const readers such as
// codigoAtual() can use the same accessor.
platform::db::Query& TfrmCad_Classificacao_Fiscal::query() const
{
    return qryClassificacao_Fiscal;
}

platform::db::Query& TfrmCad_Classificacao_Fiscal::queryUF() const
{
    return qryClassificacao_Fiscal_UF;
}

// Runs after the query is opened in FormShow(). A column that the result does not have is skipped
// without an error. Entry and exit fields get the same labels, for example "CST IPI" twice, so a
// label alone does not tell the groups apart.
void TfrmCad_Classificacao_Fiscal::aplicaFormatos()
{
    for (const Campo& c : kCampos) {
        platform::db::Field* f = query().findField(s(c.campo));
        if (!f)
            continue;
        f->setDisplayLabel(s(c.rotulo));
        // An empty format leaves the field's display format as it is.
        if (qstrlen(c.formato))
            f->setDisplayFormat(s(c.formato));
    }
    // The mask decides what an empty NCM editor displays, and btnSalvarClick() compares that text
    // with kNcmEmBranco; change the two together.
    if (platform::db::Field* f = query().findField(QStringLiteral("classificacao")))
        f->setEditMask(QString::fromLatin1(kMascaraNcm));
}

// Returns 0 for a closed or empty query or a missing column. Callers take 0 as "no classification"
// and create or delete per-state rows for codes above 0 only.
int TfrmCad_Classificacao_Fiscal::codigoAtual() const
{
    platform::db::Query& q = query();
    if (!q.isActive() || q.isEmpty())
        return 0;
    const platform::db::Field* f = q.findField(QStringLiteral("codigo"));
    return f ? f->asInteger() : 0;
}

// Closes and reopens the list, so the grid's position is lost on each call. With no current
// classification it binds 0, a code for which this class creates no rows.
void TfrmCad_Classificacao_Fiscal::pesqUF()
{
    platform::db::Query& uf = queryUF();
    uf.close();
    uf.setSql(QStringLiteral("select * from classificacao_fiscal_uf where classificacao_fiscal = :codigo order by uf"));
    uf.setParam(QStringLiteral("codigo"), codigoAtual());
    uf.open();
    // Set again after every open, so that margins show two decimals: 7.5 appears with the digits 7
    // and 50.
    for (const char* campo : {"saida_original", "saida_12", "saida_7", "saida_4", "saida_perc_simples"})
        if (platform::db::Field* f = uf.findField(QString::fromLatin1(campo)))
            f->setDisplayFormat(QStringLiteral("##0.00"));
}

void TfrmCad_Classificacao_Fiscal::mostraFicha()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
}

// The access code must be set before acessoLiberado() is asked. When access is refused the base
// handler still runs, but the query is not opened here; that is why other handlers test isActive()
// first.
void TfrmCad_Classificacao_Fiscal::FormShow()
{
    codigo_acesso = QStringLiteral("A3000");
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    platform::db::Query& q = query();
    q.close();
    q.setSql(QStringLiteral("select * from classificacao_fiscal"));
    q.open();
    aplicaFormatos();
    // The sort is set before first(), so the window starts on the lowest NCM and not on the first
    // row the server returned.
    q.setIndexFieldNames(QStringLiteral("classificacao"));
    q.first();
    mostraFicha();
    TfrmCad_Modelo::FormShow();
    // Follows the user's "altera" right; btnModificarUFClick() tests the same right again before
    // opening the window.
    btnModificarUF->setEnabled(direito(QStringLiteral("altera")));
    pesqUF();
}

void TfrmCad_Classificacao_Fiscal::habilita_navegacao(bool valor)
{
    TfrmCad_Modelo::habilita_navegacao(valor);
    // The update re-reads the list: never over a record being typed.
    btnAtualizar->setEnabled(valor);
}

void TfrmCad_Classificacao_Fiscal::pgcOpcoesChange()
{
    TfrmCad_Modelo::pgcOpcoesChange();
    if (pgcOpcoes->currentWidget() == tsUF)
        tsUFShow();
}

// Puts the state rows in place before pesqUF() reads them, so that rows just created already
// appear in the grid.
void TfrmCad_Classificacao_Fiscal::tsUFShow()
{
    // A record still being inserted has a code reserved but is not stored: it gets its rows on save.
    const int codigo = codigoAtual();
    // Browse also excludes a stored record that is being edited; that one is handled by
    // btnSalvarClick().
    if (codigo > 0 && query().state() == DatasetState::Browse)
        (void)garanteLinhasUf(context().dmgeral.UniConnection1, codigo);
    pesqUF();
    queryUF().first();
}

// The base handler may decline to start a record. The isEditing() test then stops before the
// default values are written to a query that is not in edit.
void TfrmCad_Classificacao_Fiscal::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    if (!query().isEditing())
        return;
    mostraFicha();
    edtClassificacao->setFocus();
    query().fieldByName(QStringLiteral("entrada_cst_pis")).setAsString(QStringLiteral("4"));
    // aliquota_importacao is flagged as required in kCampos, so a new record starts with 0 in it
    // instead of blank.
    query().fieldByName(QStringLiteral("aliquota_importacao")).setAsInteger(0);
}

void TfrmCad_Classificacao_Fiscal::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    if (!query().isEditing())
        return;
    mostraFicha();
    edtClassificacao->setFocus();
}

// Checks run from cheap to costly: blank NCM on screen, then the duplicate look-up in the
// database, then the base save. Each alert returns with the record still in edit, so nothing typed
// is lost.
void TfrmCad_Classificacao_Fiscal::btnSalvarClick()
{
    platform::db::Query& q = query();
    if (!q.isEditing())
        return;
    // What is typed in the NCM counts even while its editor still has the focus.
    edtClassificacao->dataLink().updateRecord();
    if (edtClassificacao->displayText() == QLatin1String(kNcmEmBranco)) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo classificação obrigatório"));
        bringToFront(edtClassificacao);
        return;
    }
    const platform::db::Field& ncm = q.fieldByName(QStringLiteral("classificacao"));
    const QString novo = semBrancosFinais(ncm.asString());
    // The look-up is needed for a new record or a changed NCM. An edit that leaves the NCM alone
    // must skip it, or the record would find itself and be reported as a duplicate.
    const bool testa = q.state() == DatasetState::Insert || novo != semBrancosFinais(ncm.oldValue().toString());
    if (!novo.isEmpty() && testa && ncmCadastrado(context().dmgeral.UniConnection1, novo)) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("NCM já cadastrado"));
        return;
    }
    TfrmCad_Modelo::btnSalvarClick();
    // Still in edit means that the base did not store the record, so no state rows may be created
    // for it.
    if (q.isEditing())
        return;
    if (const int codigo = codigoAtual(); codigo > 0)
        (void)garanteLinhasUf(context().dmgeral.UniConnection1, codigo);
    pesqUF();
}

// Deletes the classification through the base, then its state rows. Whether the base really
// deleted it is read from the database, since the user may have said no.
void TfrmCad_Classificacao_Fiscal::btnExcluirClick()
{
    platform::db::Query& q = query();
    if (!q.isActive() || q.isEmpty())
        return;
    // Taken before the delete, because afterwards the query stands on another record or on none.
    const int codigo = codigoAtual();
    TfrmCad_Modelo::btnExcluirClick();
    if (codigo <= 0)
        return;
    auto& conexao = context().dmgeral.UniConnection1;
    // A count of 1 means the classification is still there and its rows must stay; 0 lets
    // apagaLinhasUf() remove them. A failure in either step becomes the alert, and the list is
    // read again after it.
    try {
        // Answered No, or the delete was refused: the classification and its rows stay.
        if (conexao.selectValue(QStringLiteral("select count(*) from classificacao_fiscal where codigo = :codigo"),
                                {{QStringLiteral("codigo"), codigo}})
                .toInt()
            > 0)
            return;
        apagaLinhasUf(conexao, codigo);
    } catch (const std::exception&) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Este registro não pode ser deletado"));
    }
    pesqUF();
}

// Like the other three navigation handlers, moves first and then returns to the detail page, so
// the record reached is seen in full even when the list or the "UF" tab was in front.
void TfrmCad_Classificacao_Fiscal::btnPrimeiroClick()
{
    TfrmCad_Modelo::btnPrimeiroClick();
    mostraFicha();
}

void TfrmCad_Classificacao_Fiscal::btnAnteriorClick()
{
    TfrmCad_Modelo::btnAnteriorClick();
    mostraFicha();
}

void TfrmCad_Classificacao_Fiscal::btnProximoClick()
{
    TfrmCad_Modelo::btnProximoClick();
    mostraFicha();
}

void TfrmCad_Classificacao_Fiscal::btnUltimoClick()
{
    TfrmCad_Modelo::btnUltimoClick();
    mostraFicha();
}

// The filter text is built before the base handler runs. The two conditions are joined by "or", so
// a text found in either the NCM or the description is enough.
void TfrmCad_Classificacao_Fiscal::edtPesquisaChange()
{
    if (!query().isActive())
        return;
    const QString texto = edtPesquisa->text();
    filtro_pesquisa = filtroLike(QStringLiteral("classificacao"), texto) + QStringLiteral(" or ")
        + filtroLike(QStringLiteral("descricao"), texto);
    TfrmCad_Modelo::edtPesquisaChange();
    // Done after the base handler on each change of the search text; column 0 is `codigo`.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Classificacao_Fiscal::btnModificarUFClick()
{
    if (!direito(QStringLiteral("altera")))
        return;
    platform::db::Query& uf = queryUF();
    if (!uf.isActive() || uf.isEmpty())
        return;
    // Built on first use and reused. It keeps a reference to the per-state query object, which
    // stays valid because pesqUF() reopens that same object. The unique_ptr destroys the window
    // before the QWidget base deletes its children, so it is not deleted twice.
    if (!m_janelaUF)
        m_janelaUF = std::make_unique<TfrmCad_Classificacao_Fiscal_UF>(uf, this);
    if (mostraUF)
        mostraUF(*m_janelaUF);
    else
        (void)m_janelaUF->showModal();
}

// Opens the company query on demand and leaves it open. An empty text means there is no company
// row or no `regime_fed` column.
QString TfrmCad_Classificacao_Fiscal::regimeFederal() const
{
    platform::db::Query& empresa = context().dmgeral.qryEmpresa;
    if (!empresa.isActive())
        empresa.open();
    if (empresa.isEmpty())
        return {};
    const platform::db::Field* f = empresa.findField(QStringLiteral("regime_fed"));
    return f ? f->asString() : QString();
}

// Reduces three cases to one text: no connector set gives the "not configured" message, an
// exception gives kErroNuvem, and otherwise the connector's own answer is passed on, empty meaning
// success.
QString TfrmCad_Classificacao_Fiscal::conectaCentral()
{
    if (!context().conectaCentral)
        return QString::fromUtf8(shell::kCentralNaoConfigurado);
    try {
        return context().conectaCentral();
    } catch (const std::exception&) {
        return QString::fromLatin1(kErroNuvem);
    }
}

// Asks, connects, updates and reports, in that order. Stops at once while a record is in edit,
// since the refresh at the end re-reads the list.
void TfrmCad_Classificacao_Fiscal::btnAtualizarClick()
{
    if (query().isEditing())
        return;
    // Asked before the overlay goes up, and told after it is gone: no box opens over the
    // windows the overlay disables.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente atualizar a tabela de NCM?"),
                      MessageIcon::Information, DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // An own overlay is created once; m_loading then points to it, so later updates reuse it.
    if (!m_loading) {
        m_loadingProprio = std::make_unique<shell::ui::TfrmLoading>(this);
        m_loading = m_loadingProprio.get();
    }
    // Declared outside the block so that the outcome survives it: `ocupado` ends at the closing
    // brace, and the message is shown after that.
    QString falha;
    {
        shell::ui::LoadingScope ocupado(*m_loading);
        falha = conectaCentral();
        if (falha.isEmpty()) {
            const ResultadoAtualizacaoNcm r =
                atualizaNcm(context().dmgeral.UniConnection1, context().dmgeral.qryServidor, regimeFederal());
            // Any stage other than Concluida counts as a failure: the list is not refreshed and
            // the user gets the same cloud message, whichever stage stopped.
            if (r.etapa == ResultadoAtualizacaoNcm::Etapa::Concluida)
                query().refresh();
            else
                falha = QString::fromLatin1(kErroNuvem);
        }
    }
    if (!falha.isEmpty()) {
        dialogs().showMessage(falha);
        return;
    }
    dialogs().message(QStringLiteral("Informação"), QStringLiteral("Atualização concluída!"));
}

} // namespace kiv::registers::ui
