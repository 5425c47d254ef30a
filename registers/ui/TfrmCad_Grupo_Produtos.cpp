/*
 * Maintains three levels of product groups in one window, one tab and one dataset per level, where
 * a level 2 row points to a level 1 group and a level 3 row to a level 2 group. The visible tab
 * decides the level, and the buttons act on that level's dataset. Level 1 mostly goes through the
 * inherited actions, while levels 2 and 3 drive their datasets directly and switch the window with
 * entraEdicao() and saiEdicao(). During an edit the other level tabs are hidden, so the level
 * cannot change before the edit is saved or cancelled. A separate query serves the search.
 */
#include "registers/ui/TfrmCad_Grupo_Produtos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "registers/GruposProdutos.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::ui {

using namespace platform::ui;

namespace {

// These three arrays run in parallel and are indexed by level - 1: level 2 reads nivel_grupo2,
// codigo_grupo2 and grupo2. Their entries are inserted into SQL text as identifiers, so they have
// to stay fixed names.
constexpr const char* kTabelas[] = {"nivel_grupo1", "nivel_grupo2", "nivel_grupo3"};
constexpr const char* kChaves[] = {"codigo_grupo1", "codigo_grupo2", "codigo_grupo3"};
constexpr const char* kNomes[] = {"grupo1", "grupo2", "grupo3"};

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// Installs a new layout on the tab, which must not have one yet, since Qt does not replace an
// existing layout. The closing stretch keeps the box at the top, and the caller adds its rows to
// the returned form.
QFormLayout* pagina(QWidget* tab, const QString& titulo)
{
    auto* page = new QVBoxLayout(tab);
    page->setContentsMargins(16, 14, 16, 16);
    auto* box = new QGroupBox(titulo, tab);
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
        " margin-top: 10px; padding: 16px 12px 12px 12px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QGroupBox QLabel { font-weight: normal; color: #1f2933; }"));
    auto* form = new QFormLayout(box);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    page->addWidget(box);
    page->addStretch(1);
    return form;
}

// The parent given here is provisional: adding the editor to the form moves it under the group box
// that holds the form.
DbEdit* editor(QWidget* pai, DataSource* ds, const char* nomeObjeto, const char* campo, int largura)
{
    auto* e = new DbEdit(pai);
    e->setObjectName(s(nomeObjeto));
    e->setDataSource(ds);
    e->setDataField(s(campo));
    e->setFixedWidth(largura);
    return e;
}

} // namespace

// The context is passed on as a copy, not moved, because the search query and the body still read
// from it. The search query uses the same connection as the rest of the data module's group
// queries need for their codes.
TfrmCad_Grupo_Produtos::TfrmCad_Grupo_Produtos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(context, parent), qryPesquisa(context.dmgeral.UniConnection1)
{
    setObjectName(QStringLiteral("frmCad_Grupo_Produtos"));
    qryPesquisa.setName(QStringLiteral("qryPesquisa"));
    setWindowTitle(QStringLiteral("Manutenção de Tabela Auxiliar - Grupos de Produtos"));
    auto& dm = context.dmgeral;
    dsTabela->setDataset(&dm.qryGrupo1);
    dsGrupo2 = new DataSource(this);
    dsGrupo2->setDataset(&dm.qryGrupo2);
    dsGrupo3 = new DataSource(this);
    dsGrupo3->setDataset(&dm.qryGrupo3);
    // The lookup lists share the datasets of levels 1 and 2 themselves, so a group added on one
    // tab is in the dataset that the next level's list reads.
    auto* lista1 = new DataSource(this);
    lista1->setDataset(&dm.qryGrupo1);
    auto* lista2 = new DataSource(this);
    lista2->setDataset(&dm.qryGrupo2);

    pgcOpcoes->setTabText(0, QStringLiteral("Grupo 1"));
    tsGrupo2 = new QWidget;
    tsGrupo2->setObjectName(QStringLiteral("tsGrupo2"));
    tsGrupo3 = new QWidget;
    tsGrupo3->setObjectName(QStringLiteral("tsGrupo3"));
    // The levels must hold tab positions 0, 1 and 2, because mostraNiveis() shows and hides them
    // by index.
    pgcOpcoes->insertTab(1, tsGrupo2, QStringLiteral("Grupo 2"));
    pgcOpcoes->insertTab(2, tsGrupo3, QStringLiteral("Grupo 3"));

    QFormLayout* f1 = pagina(tsDetalhe, QStringLiteral("Grupo 1"));
    edtCodigo1 = editor(tsDetalhe, dsTabela, "edtCodigo1", "codigo_grupo1", 90);
    edtCodigo1->setReadOnly(true);
    edtGrupo1 = editor(tsDetalhe, dsTabela, "edtGrupo1", "grupo1", 380);
    edtGrupo1->setCharCase(CharCase::Upper);
    edtGrupo1->setMaxLength(40);
    cbxVenda_Sem_Estoque = new DbComboBox(tsDetalhe);
    cbxVenda_Sem_Estoque->setObjectName(QStringLiteral("cbxVenda_Sem_Estoque"));
    cbxVenda_Sem_Estoque->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    // Adding items to an empty combo box selects the first one; clearing that keeps SIM from
    // appearing as a value before the field is bound.
    cbxVenda_Sem_Estoque->setCurrentIndex(-1);
    cbxVenda_Sem_Estoque->setDataSource(dsTabela);
    cbxVenda_Sem_Estoque->setDataField(QStringLiteral("venda_sem_estoque"));
    cbxVenda_Sem_Estoque->setFixedWidth(110);
    f1->addRow(QStringLiteral("Código"), edtCodigo1);
    f1->addRow(QStringLiteral("Grupo"), edtGrupo1);
    f1->addRow(QStringLiteral("Vende sem estoque"), cbxVenda_Sem_Estoque);

    QFormLayout* f2 = pagina(tsGrupo2, QStringLiteral("Grupo 2"));
    edtCodigo2 = editor(tsGrupo2, dsGrupo2, "edtCodigo2", "codigo_grupo2", 90);
    edtCodigo2->setReadOnly(true);
    cbxGrupo1 = new DbLookupComboBox(tsGrupo2);
    cbxGrupo1->setObjectName(QStringLiteral("cbxGrupo1"));
    cbxGrupo1->setListSource(lista1);
    cbxGrupo1->setKeyField(QStringLiteral("codigo_grupo1"));
    cbxGrupo1->setListField(QStringLiteral("grupo1"));
    // The list side offers the level 1 groups, while the data side writes the chosen key into
    // codigo_grupo1 of the level 2 row.
    cbxGrupo1->setDataSource(dsGrupo2);
    cbxGrupo1->setDataField(QStringLiteral("codigo_grupo1"));
    cbxGrupo1->setFixedWidth(380);
    edtGrupo2 = editor(tsGrupo2, dsGrupo2, "edtGrupo2", "grupo2", 380);
    edtGrupo2->setCharCase(CharCase::Upper);
    edtGrupo2->setMaxLength(40);
    f2->addRow(QStringLiteral("Código"), edtCodigo2);
    f2->addRow(QStringLiteral("Grupo 1"), cbxGrupo1);
    f2->addRow(QStringLiteral("Grupo"), edtGrupo2);

    QFormLayout* f3 = pagina(tsGrupo3, QStringLiteral("Grupo 3"));
    edtCodigo3 = editor(tsGrupo3, dsGrupo3, "edtCodigo3", "codigo_grupo3", 90);
    cbxGrupo2 = new DbLookupComboBox(tsGrupo3);
    cbxGrupo2->setObjectName(QStringLiteral("cbxGrupo2"));
    cbxGrupo2->setListSource(lista2);
    cbxGrupo2->setKeyField(QStringLiteral("codigo_grupo2"));
    cbxGrupo2->setListField(QStringLiteral("grupo2"));
    cbxGrupo2->setDataSource(dsGrupo3);
    cbxGrupo2->setDataField(QStringLiteral("codigo_grupo2"));
    cbxGrupo2->setFixedWidth(380);
    edtGrupo3 = editor(tsGrupo3, dsGrupo3, "edtGrupo3", "grupo3", 380);
    edtGrupo3->setCharCase(CharCase::Upper);
    edtGrupo3->setMaxLength(40);
    f3->addRow(QStringLiteral("Código"), edtCodigo3);
    f3->addRow(QStringLiteral("Grupo 2"), cbxGrupo2);
    f3->addRow(QStringLiteral("Grupo"), edtGrupo3);

    cbxNivel = new QComboBox(grpPesquisa);
    cbxNivel->setObjectName(QStringLiteral("cbxNivel"));
    // The order of the items is relied on: the search takes the index plus 1 as the level.
    cbxNivel->addItems({QStringLiteral("GRUPO 1"), QStringLiteral("GRUPO 2"), QStringLiteral("GRUPO 3")});
    cbxNivel->setFixedWidth(140);
    grpPesquisa->layout()->addWidget(cbxNivel);

    dsPesquisa = new DataSource(this);
    dsPesquisa->setDataset(&qryPesquisa);
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo_grupo1"), QStringLiteral("Código"), 80},
                             {QStringLiteral("grupo1"), QStringLiteral("Grupo"), 400},
                             {QStringLiteral("venda_sem_estoque"), QStringLiteral("Vende sem estoque"), 130}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };

    // Leaving the last field of level 1 saves the record. The button's enabled state stands for
    // "an edit is open", so merely tabbing through while browsing saves nothing.
    onExit(cbxVenda_Sem_Estoque, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    onExit(edtGrupo2, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    // On level 3 saving is tied to Enter in the name, not to leaving it. Enter returns true even
    // when there was nothing to save; other keys return false.
    platform::ui::onKeyDown(edtGrupo3, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        if (btnSalvar->isEnabled())
            btnSalvarClick();
        return true;
    });
}

platform::db::Query& TfrmCad_Grupo_Produtos::dataset(int nivel) const
{
    auto& dm = context().dmgeral;
    // Expects 1 to 3; a value other than 1 or 2 falls through to level 3.
    return nivel == 1 ? dm.qryGrupo1 : nivel == 2 ? dm.qryGrupo2 : dm.qryGrupo3;
}

DbEdit* TfrmCad_Grupo_Produtos::nome(int nivel) const
{
    return nivel == 1 ? edtGrupo1 : nivel == 2 ? edtGrupo2 : edtGrupo3;
}

// A current tab that is neither tsGrupo2 nor tsGrupo3 counts as level 1, not just the level 1 page
// itself.
int TfrmCad_Grupo_Produtos::nivelAtual() const
{
    const QWidget* atual = pgcOpcoes->currentWidget();
    return atual == tsGrupo2 ? 2 : atual == tsGrupo3 ? 3 : 1;
}

int TfrmCad_Grupo_Produtos::codigoProposto(int nivel, int tomado)
{
    return proximoCodigoGrupo(context().dmgeral.UniConnection1, nivel, tomado);
}

void TfrmCad_Grupo_Produtos::FormShow()
{
    codigo_acesso = QStringLiteral("A2800");
    // Without access the group queries are not reopened here, but the inherited FormShow() still
    // runs, after codigo_acesso has been set.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        platform::db::Query& q = dataset(n);
        q.close();
        // For n = 2 this gives "select * from nivel_grupo2 order by grupo2".
        q.setSql(QStringLiteral("select * from %1 order by %2").arg(s(kTabelas[n - 1]), s(kNomes[n - 1])));
        q.open();
        q.first();
    }
    cbxNivel->setCurrentIndex(0);
    mostraNiveis(true);
    TfrmCad_Modelo::FormShow();
}

// With false, only the current level's tab stays: at index 1, tabs 0 and 2 are hidden. Tabs from
// index 3 on are not touched.
void TfrmCad_Grupo_Produtos::mostraNiveis(bool todos)
{
    const int atual = pgcOpcoes->currentIndex();
    for (int i = 0; i < 3; ++i)
        pgcOpcoes->setTabVisible(i, todos || i == atual);
}

// Puts the window in edit mode for levels 2 and 3 without touching their datasets, so callers
// start the append or edit themselves. The buttons are set one by one, leaving only save and
// cancel of these six usable.
void TfrmCad_Grupo_Produtos::entraEdicao()
{
    habilita(true);
    habilita_navegacao(false);
    for (QToolButton* b : {btnNovo, btnExcluir, btnModificar, btnSair})
        b->setEnabled(false);
    btnCancela->setEnabled(true);
    btnSalvar->setEnabled(true);
    mostraNiveis(false);
}

// The counterpart of entraEdicao(), called once the post or cancel is done.
void TfrmCad_Grupo_Produtos::saiEdicao()
{
    habilita(false);
    habilita_navegacao(true);
    mostraNiveis(true);
}

void TfrmCad_Grupo_Produtos::btnNovoClick()
{
    const int nivel = nivelAtual();
    if (nivel == 1) {
        TfrmCad_Modelo::btnNovoClick();
        // If the inherited action did not start an insert, the tabs stay visible and no code is
        // proposed.
        if (!dataset(1).isEditing())
            return;
        mostraNiveis(false);
    } else {
        entraEdicao();
        dataset(nivel).append();
    }
    platform::db::Field& chave = dataset(nivel).fieldByName(s(kChaves[nivel - 1]));
    // The code already in the new row is handed to codigoProposto() as the taken one, and its
    // result replaces it. This has to follow the append, or the code would go into an existing
    // row.
    chave.setValue(codigoProposto(nivel, chave.asInteger()));
    // Levels 2 and 3 start at the parent group, level 1 at the name.
    if (nivel == 1)
        edtGrupo1->setFocus();
    else
        (nivel == 2 ? cbxGrupo1 : cbxGrupo2)->setFocus();
}

void TfrmCad_Grupo_Produtos::btnModificarClick()
{
    const int nivel = nivelAtual();
    platform::db::Query& q = dataset(nivel);
    if (!q.isActive() || q.isEmpty())
        return;
    if (nivel == 1) {
        // nivelAtual() also gives 1 for other tabs, so the level 1 page is brought forward first;
        // otherwise mostraNiveis(false) would find none of the three tabs current and hide them
        // all.
        pgcOpcoes->setCurrentWidget(tsDetalhe);
        TfrmCad_Modelo::btnModificarClick();
        mostraNiveis(false);
    } else {
        q.edit();
        entraEdicao();
    }
    nome(nivel)->setFocus();
}

void TfrmCad_Grupo_Produtos::btnSalvarClick()
{
    const int nivel = nivelAtual();
    platform::db::Query& q = dataset(nivel);
    if (!q.isEditing())
        return;
    // A name made only of spaces counts as empty. The edit stays open and the name editor is
    // brought forward.
    if (nome(nivel)->text().trimmed().isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("O preenchimento deste campo é obrigatório"));
        bringToFront(nome(nivel));
        return;
    }
    if (nivel == 1) {
        TfrmCad_Modelo::btnSalvarClick();
        // The inherited save may leave the record in edit; the other levels then stay hidden until
        // it is saved or cancelled.
        if (!q.isEditing())
            mostraNiveis(true);
        return;
    }
    // Declining returns before the post, so the row stays in edit with what was typed.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel, DialogButton::Ok)
        != DialogButton::Ok)
        return;
    q.post();
    saiEdicao();
}

void TfrmCad_Grupo_Produtos::btnCancelaClick()
{
    const int nivel = nivelAtual();
    if (nivel == 1) {
        TfrmCad_Modelo::btnCancelaClick();
    } else {
        // Levels 2 and 3 cancel without asking here, and the window leaves edit mode even if the
        // dataset was not in edit.
        if (dataset(nivel).isEditing())
            dataset(nivel).cancel();
        saiEdicao();
    }
    // The other levels come back only once the edit has ended, so no button reaches a level
    // other than the one being edited.
    if (!dataset(nivel).isEditing())
        mostraNiveis(true);
}

void TfrmCad_Grupo_Produtos::btnExcluirClick()
{
    platform::db::Query& q = dataset(nivelAtual());
    if (!q.isActive() || q.isEmpty())
        return;
    // Deletion takes the same direct path for all three levels, and only an explicit Ok goes
    // through.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        == DialogButton::Ok)
        q.del();
}

void TfrmCad_Grupo_Produtos::btnPrimeiroClick()
{
    // Level 1 moves through the inherited action, which the base window ties to its own table; the
    // other levels move their dataset directly. The other three moves follow the same split.
    if (nivelAtual() == 1)
        TfrmCad_Modelo::btnPrimeiroClick();
    else
        dataset(nivelAtual()).first();
}

void TfrmCad_Grupo_Produtos::btnAnteriorClick()
{
    if (nivelAtual() == 1)
        TfrmCad_Modelo::btnAnteriorClick();
    else
        dataset(nivelAtual()).prior();
}

void TfrmCad_Grupo_Produtos::btnProximoClick()
{
    if (nivelAtual() == 1)
        TfrmCad_Modelo::btnProximoClick();
    else
        dataset(nivelAtual()).next();
}

void TfrmCad_Grupo_Produtos::btnUltimoClick()
{
    if (nivelAtual() == 1)
        TfrmCad_Modelo::btnUltimoClick();
    else
        dataset(nivelAtual()).last();
}

void TfrmCad_Grupo_Produtos::edtPesquisaChange()
{
    // With text the grid shows the names found at the chosen level; without, the level-1 groups.
    const QString texto = edtPesquisa->text();
    if (texto.isEmpty()) {
        // Restores both source and columns, since a search may have left the grid on another
        // level's fields.
        dbgrdDBGrd1->setDataSource(dsTabela);
        dbgrdDBGrd1->setColumns({{QStringLiteral("codigo_grupo1"), QStringLiteral("Código"), 80},
                                 {QStringLiteral("grupo1"), QStringLiteral("Grupo"), 400},
                                 {QStringLiteral("venda_sem_estoque"), QStringLiteral("Vende sem estoque"), 130}});
        return;
    }
    const int nivel = cbxNivel->currentIndex() + 1;
    platform::db::Query& q = qryPesquisa;
    q.close();
    // Table and column names come from the arrays, while the typed text travels as a parameter.
    // Level 2 with "AB" runs "select * from nivel_grupo2 where grupo2 like :texto order by grupo2"
    // with %AB% as the value, so the text matches anywhere in the name. A % or _ typed by the user
    // acts as a wildcard too.
    q.setSql(QStringLiteral("select * from %1 where %2 like :texto order by %2")
                 .arg(s(kTabelas[nivel - 1]), s(kNomes[nivel - 1])));
    q.setParam(QStringLiteral("texto"), QString(QLatin1Char('%') + texto + QLatin1Char('%')));
    q.open();
    dbgrdDBGrd1->setDataSource(dsPesquisa);
    // The columns change with the level because the key and name fields differ: level 3 shows
    // grupo3 and has codigo_grupo3 as its key.
    dbgrdDBGrd1->setColumns({{s(kChaves[nivel - 1]), QStringLiteral("Código"), 80},
                             {s(kNomes[nivel - 1]), QStringLiteral("Grupo"), 400}});
    // Hides the code column, index 0 of the two just set, so search results show the name alone.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

} // namespace kiv::registers::ui
