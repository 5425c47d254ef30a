/*
 * Keeps the register of workshop services. One tab edits a row of `servicos`; the other shows the
 * commission tables linked to it through `comissao_servico`, and the value ranges of one of those
 * tables. TfrmCad_Modelo does the navigation, editing and saving, and the overrides here add
 * checks, starting values and refreshes around it. The commission grids do not follow the service
 * by themselves: pesq() reopens them for the current code and must run after a move or a changed
 * link. The group and range queries belong to the shared dmgeral, so their SQL and parameters are
 * set before use.
 */
#include "services/ui/TfrmCad_Servicos.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/ui/ReportPreview.h"
#include "services/CadastrosOficina.h"
#include "services/ui/FichaOficina.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::services::ui {

using namespace platform::ui;
using platform::db::DatasetState;

namespace {

// The parent owns the editor, as usual in Qt; what is particular to a field, such as its case or
// length, is set by the caller.
DbEdit* editor(QWidget* pai, DataSource* ds, const char* nome, const char* campo, int largura)
{
    auto* e = new DbEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(ds);
    e->setDataField(QString::fromLatin1(campo));
    e->setFixedWidth(largura);
    return e;
}

// Holds accented letters, so it is turned into a QString with fromUtf8; fromLatin1 would garble
// them.
const char* const kSemTela = "Esta tela não está disponível nesta versão do sistema.";

} // namespace

// The queries take their connection from `this->context()` because the parameter of the same name
// has already been moved into the base.
TfrmCad_Servicos::TfrmCad_Servicos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent),
      qryTabelas(this->context().dmgeral.UniConnection1),
      qryServicos(this->context().dmgeral.UniConnection1, QStringLiteral("select * from servicos")),
      qryComissao_Servico(this->context().dmgeral.UniConnection1, QStringLiteral("select * from comissao_servico"))
{
    qryServicos.setName(QStringLiteral("qryServicos"));
    // The code is drawn by the save: a "Novo" given up uses none.
    qryServicos.setFetchDefaults(false);
    qryComissao_Servico.setName(QStringLiteral("qryComissao_Servico"));
    setObjectName(QStringLiteral("frmCad_Servicos"));
    setWindowTitle(QStringLiteral("Cadastro de Serviços"));
    qryTabelas.setName(QStringLiteral("qryTabelas"));
    dsTabela->setDataset(&qryServicos);
    // Comes last, since the handlers wired there work on the queries named and configured above.
    buildUi();
}

// The member queries are destroyed after this body has run, so a data change raised while one of
// them closes would otherwise send pesq() to datasets already gone.
TfrmCad_Servicos::~TfrmCad_Servicos()
{
    // The service list closes with the window: nothing may follow it then.
    dsTabela->onDataChange = {};
}

// Builds the record tab, the commission tab and the additions to the search page, then connects
// the handlers that check a value as its editor is left.
void TfrmCad_Servicos::buildUi()
{
    auto& dm = context().dmgeral;
    auto* pagina = new QVBoxLayout(tsDetalhe);
    pgcServico = new QTabWidget(tsDetalhe);
    pgcServico->setObjectName(QStringLiteral("pgcServico"));
    pagina->addWidget(pgcServico);

    tsServico = new QWidget(pgcServico);
    tsServico->setObjectName(QStringLiteral("tsServico"));
    pgcServico->addTab(tsServico, QStringLiteral("Serviço"));
    auto* g = new QGridLayout(tsServico);
    QWidget* p = tsServico;
    auto* grupos = new DataSource(this);
    grupos->setDataset(&dm.qryGrupos_servicos);
    // Creation order is the tab order: group, code, description, price, hours, minutes, cost, type, date, active.
    dblkcbbGrupo = new DbLookupComboBox(p);
    dblkcbbGrupo->setObjectName(QStringLiteral("dblkcbbGrupo"));
    // The combo works with two sources: its list comes from the groups query, while the chosen key
    // is stored in the service's own id_grupos_servicos.
    dblkcbbGrupo->setListSource(grupos);
    dblkcbbGrupo->setKeyField(QStringLiteral("id_grupos_servicos"));
    dblkcbbGrupo->setListField(QStringLiteral("descricao"));
    dblkcbbGrupo->setDataSource(dsTabela);
    dblkcbbGrupo->setDataField(QStringLiteral("id_grupos_servicos"));
    dblkcbbGrupo->setFixedWidth(260);
    setTag(dblkcbbGrupo, 1);
    // The button takes no focus, so clicking it to register a missing group does not leave the
    // combo and raise the empty-group alert.
    btn1 = reticencias(p, "btn1");
    dbedtCodigo = editor(p, dsTabela, "dbedtCodigo", "codigo", 90);
    // Shown only: the user never types the code.
    dbedtCodigo->setReadOnly(true);
    dbedtDescricao = editor(p, dsTabela, "dbedtDescricao", "descricao", 420);
    dbedtDescricao->setCharCase(CharCase::Upper);
    dbedtDescricao->setMaxLength(50);
    setTag(dbedtDescricao, 1);
    dbedtPreco = editor(p, dsTabela, "dbedtPreco", "preco", 110);
    dbedtPreco->setAlignment(Qt::AlignRight);
    setTag(dbedtPreco, 1);
    dbedtHoras = editor(p, dsTabela, "dbedtHoras", "horas", 70);
    dbedtHoras->setDigitsOnly(true);
    setTag(dbedtHoras, 1);
    dbedtMinutos = editor(p, dsTabela, "dbedtMinutos", "minutos", 70);
    dbedtMinutos->setDigitsOnly(true);
    setTag(dbedtMinutos, 1);
    dbedtCusto = editor(p, dsTabela, "dbedtCusto", "custo", 110);
    dbedtCusto->setAlignment(Qt::AlignRight);
    setTag(dbedtCusto, 1);
    dbcbbTipo = new DbComboBox(p);
    dbcbbTipo->setObjectName(QStringLiteral("dbcbbTipo"));
    dbcbbTipo->addItems({QStringLiteral("PROPRIO"), QStringLiteral("TERCEIROS")});
    dbcbbTipo->setDataSource(dsTabela);
    dbcbbTipo->setDataField(QStringLiteral("tipo"));
    setTag(dbcbbTipo, 1);
    dbdtCadastro = new DbDateEdit(p);
    dbdtCadastro->setObjectName(QStringLiteral("dbdtCadastro"));
    dbdtCadastro->setDataSource(dsTabela);
    dbdtCadastro->setDataField(QStringLiteral("data_cadastro"));
    dbdtCadastro->setReadOnly(true);
    setTag(dbdtCadastro, 1);
    dbcbbAtivo = new DbComboBox(p);
    dbcbbAtivo->setObjectName(QStringLiteral("dbcbbAtivo"));
    dbcbbAtivo->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
    dbcbbAtivo->setDataSource(dsTabela);
    dbcbbAtivo->setDataField(QStringLiteral("ativo"));

    QWidget* grupo = comBotao(p, dblkcbbGrupo, btn1);
    // The combo sits in a box with its button, so it is passed separately for the caption to name
    // the combo and not the box.
    poe(g, 0, 0, QStringLiteral("Grupo"), grupo, 2, dblkcbbGrupo);
    poe(g, 0, 2, QStringLiteral("Código"), dbedtCodigo);
    poe(g, 1, 0, QStringLiteral("Descrição"), dbedtDescricao, 4);
    poe(g, 2, 0, QStringLiteral("Preço"), dbedtPreco);
    poe(g, 2, 1, QStringLiteral("Horas"), dbedtHoras);
    poe(g, 2, 2, QStringLiteral("Minutos"), dbedtMinutos);
    poe(g, 2, 3, QStringLiteral("Custo"), dbedtCusto);
    poe(g, 3, 0, QStringLiteral("Tipo"), dbcbbTipo);
    poe(g, 3, 1, QStringLiteral("Data Cadastro"), dbdtCadastro);
    poe(g, 3, 2, QStringLiteral("Ativo"), dbcbbAtivo);
    g->setRowStretch(8, 1);
    // The editors end at column 3, so column 4 takes the spare width.
    g->setColumnStretch(4, 1);

    tsComissao = new QWidget(pgcServico);
    tsComissao->setObjectName(QStringLiteral("tsComissao"));
    pgcServico->addTab(tsComissao, QStringLiteral("Comissão e Desconto"));
    auto* c = new QVBoxLayout(tsComissao);
    auto* tabelas = new DataSource(this);
    // This source shows links joined with their tables. The grid on it is read-only; links are
    // added and removed through the two buttons below it.
    tabelas->setDataset(&qryTabelas);
    dbgrd5 = new DbGrid(tsComissao);
    dbgrd5->setObjectName(QStringLiteral("dbgrd5"));
    dbgrd5->setReadOnly(true);
    dbgrd5->setDataSource(tabelas);
    dbgrd5->setColumns({{QStringLiteral("descricao"), QStringLiteral("Descrição"), 260},
                        {QStringLiteral("desconto"), QStringLiteral("Desconto"), 100}});
    auto* faixas = new DataSource(this);
    faixas->setDataset(&dm.qryComissao_Serv_faixas);
    dbgrdFaixas = new DbGrid(tsComissao);
    dbgrdFaixas->setObjectName(QStringLiteral("dbgrdFaixas"));
    dbgrdFaixas->setReadOnly(true);
    dbgrdFaixas->setDataSource(faixas);
    dbgrdFaixas->setColumns({{QStringLiteral("valor1"), QStringLiteral("De:"), 100},
                             {QStringLiteral("valor2"), QStringLiteral("Até:"), 100},
                             {QStringLiteral("desconto1"), QStringLiteral("Desconto 1"), 90},
                             {QStringLiteral("comissao1"), QStringLiteral("Comissão 1"), 90},
                             {QStringLiteral("desconto2"), QStringLiteral("Desconto 2"), 90},
                             {QStringLiteral("comissao2"), QStringLiteral("Comissão 2"), 90},
                             {QStringLiteral("desconto3"), QStringLiteral("Desconto 3"), 90},
                             {QStringLiteral("comissao3"), QStringLiteral("Comissão 3"), 90}});
    btnNovoFaixa = new QPushButton(QStringLiteral("N&ovo"), tsComissao);
    btnNovoFaixa->setObjectName(QStringLiteral("btnNovoFaixa"));
    btnNovoFaixa->setToolTip(QStringLiteral("Inclui um novo registro"));
    btnExcluirFaixa = new QPushButton(QStringLiteral("Exc&luir"), tsComissao);
    btnExcluirFaixa->setObjectName(QStringLiteral("btnExcluirFaixa"));
    btnExcluirFaixa->setToolTip(QStringLiteral("Exclui registro selecionado"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovoFaixa);
    botoes->addWidget(btnExcluirFaixa);
    botoes->addStretch(1);
    c->addWidget(new QLabel(QStringLiteral("Tabelas deste Serviço"), tsComissao));
    c->addWidget(dbgrd5, 1);
    c->addLayout(botoes);
    c->addWidget(new QLabel(QStringLiteral("Faixas"), tsComissao));
    c->addWidget(dbgrdFaixas, 1);

    btnReimprime = new QPushButton(QStringLiteral("Imprimir"), grpPesquisa);
    btnReimprime->setObjectName(QStringLiteral("btnReimprime"));
    grpPesquisa->layout()->addWidget(btnReimprime);
    // The code must stay first: it starts hidden here and edtPesquisaChange hides it again by its
    // index, 0.
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 70, false},
                             {QStringLiteral("descricao"), QStringLiteral("Descrição"), 320},
                             {QStringLiteral("preco"), QStringLiteral("Preço"), 100},
                             {QStringLiteral("horas"), QStringLiteral("Horas"), 60},
                             {QStringLiteral("minutos"), QStringLiteral("Minutos"), 70},
                             {QStringLiteral("custo"), QStringLiteral("Custo"), 100},
                             {QStringLiteral("tipo"), QStringLiteral("Tipo"), 100},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo"), 60}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
    dbgrd5->onDblClick = [this] { dbgrd5CellClick(); };
    // A single click loads the ranges just as a double click does. This one is a Qt signal, so its
    // errors are caught and reported by `guarded` instead of escaping into the event loop.
    connect(dbgrd5, &QAbstractItemView::clicked, this, [this] { guarded(this, [this] { dbgrd5CellClick(); }); });

    // A service needs a group: leaving the combo empty brings the focus back to it. A disabled
    // combo is let go without a message.
    onExit(dblkcbbGrupo, [this] {
        if (!dblkcbbGrupo->isEnabled() || !dblkcbbGrupo->keyValue().isNull())
            return;
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo grupos serviços não pode ser vazio"));
        bringToFront(dblkcbbGrupo);
    });
    onExit(dbedtPreco, [this] {
        zeraSeVazio(dbedtCusto, "custo");
        (void)confereValores(dbedtPreco);
    });
    // On leaving an editor only its own value is checked; the save checks the four together.
    onExit(dbedtCusto, [this] { (void)confereValores(dbedtCusto); });
    onExit(dbedtHoras, [this] {
        // Outside editing even the minutes test is skipped. While editing, 75 in the minutes sends
        // the focus there, but the hours are still zeroed if empty and then checked.
        if (!qryServicos.isEditing())
            return;
        // Sixty minutes or more are for the hours: the focus goes there, nothing else refuses them.
        if (dbedtMinutos->text().toInt() >= 60)
            bringToFront(dbedtMinutos);
        zeraSeVazio(dbedtHoras, "horas");
        (void)confereValores(dbedtHoras);
    });
    // An emptied box becomes 0 before the check, since a null field would be skipped by it.
    onExit(dbedtMinutos, [this] {
        zeraSeVazio(dbedtMinutos, "minutos");
        (void)confereValores(dbedtMinutos);
    });
    // The last editor in the tab order, so leaving it saves the record when saving is enabled.
    onExit(dbcbbAtivo, [this] {
        if (btnSalvar->isEnabled())
            btnSalvarClick();
    });
    aoClicar(this, btn1, &TfrmCad_Servicos::btn1Click);
    aoClicar(this, btnNovoFaixa, &TfrmCad_Servicos::btnNovoFaixaClick);
    aoClicar(this, btnExcluirFaixa, &TfrmCad_Servicos::btnExcluirFaixaClick);
    aoClicar(this, btnReimprime, &TfrmCad_Servicos::btnReimprimeClick);
    // Moving to another service, and every change while editing, shows its tables.
    dsTabela->onDataChange = [this](platform::db::Field*) {
        // While the window is hidden no query is run for it; FormShow loads the tables itself.
        if (isVisible())
            pesq();
    };
}

// Turns an editor left blank, or holding only spaces, into a stored 0. Outside editing it writes
// nothing.
void TfrmCad_Servicos::zeraSeVazio(DbEdit* e, const char* campo)
{
    auto& s = qryServicos;
    if (s.isEditing() && e->text().trimmed().isEmpty())
        s.fieldByName(QString::fromLatin1(campo)).setAsInteger(0);
}

// Checks one editor, or the four values when `campo` is null. The first refusal is shown, its
// editor gets the focus and the result is false. Null fields are passed over, and outside editing
// there is nothing to check, so the result is true.
bool TfrmCad_Servicos::confereValores(DbEdit* campo)
{
    auto& s = qryServicos;
    if (!s.isEditing())
        return true;
    struct Campo {
        const char* nome;
        DbEdit* editor;
        // A pointer to member, which lets the loop fill the right value of ValoresServico for each
        // row of the table.
        std::optional<platform::Decimal> services::ValoresServico::*valor;
    };
    const Campo campos[] = {{"preco", dbedtPreco, &services::ValoresServico::preco},
                            {"horas", dbedtHoras, &services::ValoresServico::horas},
                            {"minutos", dbedtMinutos, &services::ValoresServico::minutos},
                            {"custo", dbedtCusto, &services::ValoresServico::custo}};
    for (const Campo& c : campos) {
        const auto& f = s.fieldByName(QString::fromLatin1(c.nome));
        if ((campo && campo != c.editor) || f.isNull())
            continue;
        // A fresh set holds just this one value, so a refusal can only concern this field and the
        // focus goes to the right editor.
        services::ValoresServico v;
        v.*c.valor = f.asDecimal();
        if (const auto recusa = services::recusaValoresServico(*s.connection(), v)) {
            dialogs().alert(QStringLiteral("Erro"), *recusa);
            // The outer page is chosen before the inner tab, and both before the focus, because an
            // editor on a hidden page cannot take it.
            pgcOpcoes->setCurrentWidget(tsDetalhe);
            pgcServico->setCurrentWidget(tsServico);
            bringToFront(c.editor);
            return false;
        }
    }
    return true;
}

// A refused value stops here, before the base starts its save; confereValores has already told the
// user and moved the focus.
void TfrmCad_Servicos::btnSalvarClick()
{
    if (!confereValores(nullptr))
        return;
    TfrmCad_Modelo::btnSalvarClick();
}

void TfrmCad_Servicos::FormShow()
{
    // The access code has to be set before the right is asked for.
    codigo_acesso = QStringLiteral("A0700");
    // Without the right the base still handles the showing, but none of this window's queries is
    // opened.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& dm = context().dmgeral;
    // Only active groups are offered. The query is shared, so its text and parameter are set at
    // each showing instead of being taken as they were left.
    dm.qryGrupos_servicos.close();
    dm.qryGrupos_servicos.setSql(QStringLiteral("select * from grupos_servicos where ativo=:ativo"));
    dm.qryGrupos_servicos.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    dm.qryGrupos_servicos.open();
    auto& s = qryServicos;
    s.close();
    s.setSql(QStringLiteral("select * from servicos"));
    s.open();
    // Affects only how the amounts are shown: two decimals and grouped thousands, with the stored
    // value unchanged.
    for (const char* campo : {"preco", "custo"})
        s.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("###,##0.00"));
    // The list is put in order of description and then set on its first row, before the base shows
    // the window.
    s.setIndexFieldNames(QStringLiteral("descricao"));
    s.first();
    TfrmCad_Modelo::FormShow();
    pesq();
}

// The base may keep the window open by leaving the action at None; the linked tables must then
// stay loaded.
void TfrmCad_Servicos::FormClose(CloseAction& action)
{
    TfrmCad_Modelo::FormClose(action);
    if (action != CloseAction::None)
        qryTabelas.close();
}

// Loads the ranges of one commission table, lowest starting value first. A null id matches no row,
// since nothing equals null in SQL, so it empties the grid while the query stays open.
void TfrmCad_Servicos::faixasDe(const QVariant& idComissaoServ)
{
    auto& f = context().dmgeral.qryComissao_Serv_faixas;
    f.close();
    f.setSql(QStringLiteral("select * from COMISSAO_SERV_FAIXAS where id_comissao_serv= :codigo order by valor1"));
    f.setParam(QStringLiteral("codigo"), idComissaoServ);
    f.open();
    for (const char* campo : {"comissao1", "comissao2", "comissao3", "desconto1", "desconto2", "desconto3"})
        f.fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00 %"));
}

// Reloads the tables linked to the current service, then the ranges of the one the query opens on.
// A service linked to tables 3 and 5 gives two rows above, but the ranges of just one of them
// below; the other's appear when it is clicked.
void TfrmCad_Servicos::pesq()
{
    auto& s = qryServicos;
    qryTabelas.close();
    qryTabelas.setSql(QStringLiteral("select * from comissao_servico as c, comissao_serv as cs"
                                     " where c.id_servico= :codigo and c.id_comissao_serv=cs.id_comissao_serv"));
    // With no service open or listed the parameter is null, which leaves the grid empty instead of
    // showing the previous service's tables.
    qryTabelas.setParam(QStringLiteral("codigo"),
                        s.isActive() && !s.isEmpty() ? s.fieldByName(QStringLiteral("codigo")).value() : QVariant());
    qryTabelas.open();
    // Both joined tables carry id_comissao_serv, but the join makes them equal, so either copy
    // gives the right table. With no linked table the null clears the ranges.
    faixasDe(qryTabelas.isEmpty() ? QVariant() : qryTabelas.fieldByName(QStringLiteral("id_comissao_serv")).value());
}

// Reloads the ranges alone: reopening qryTabelas here would lose the row just clicked.
void TfrmCad_Servicos::dbgrd5CellClick()
{
    if (qryTabelas.isActive() && !qryTabelas.isEmpty())
        faixasDe(qryTabelas.fieldByName(QStringLiteral("id_comissao_serv")).value());
}

// The base moves the cursor first; pesq() before it would load the tables of the service being
// left. The other navigation buttons keep the same order.
void TfrmCad_Servicos::btnPrimeiroClick()
{
    TfrmCad_Modelo::btnPrimeiroClick();
    pesq();
}

void TfrmCad_Servicos::btnAnteriorClick()
{
    TfrmCad_Modelo::btnAnteriorClick();
    pesq();
}

void TfrmCad_Servicos::btnProximoClick()
{
    TfrmCad_Modelo::btnProximoClick();
    pesq();
}

void TfrmCad_Servicos::btnUltimoClick()
{
    TfrmCad_Modelo::btnUltimoClick();
    pesq();
}

void TfrmCad_Servicos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    auto& s = qryServicos;
    // The base may not have started a new record, and the starting values below can only be
    // written to one being edited.
    if (!s.isEditing())
        return;
    s.fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    // The record tab is brought forward before the group combo is given the focus at the end.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcServico->setCurrentWidget(tsServico);
    s.fieldByName(QStringLiteral("tipo")).setAsString(QStringLiteral("PROPRIO"));
    s.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
    // Starting at 0 instead of null, these values also take part in the check made by the save,
    // which skips null fields.
    for (const char* campo : {"horas", "minutos", "custo", "preco"})
        s.fieldByName(QString::fromLatin1(campo)).setAsInteger(0);
    dbedtCodigo->setEnabled(false);
    dblkcbbGrupo->setFocus();
}

void TfrmCad_Servicos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    // If the base did not enter editing, the page and the focus stay where they are. Unlike a new
    // record, this one keeps its values.
    if (!qryServicos.isEditing())
        return;
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcServico->setCurrentWidget(tsServico);
    dbedtCodigo->setEnabled(false);
    dblkcbbGrupo->setFocus();
}

void TfrmCad_Servicos::edtPesquisaChange()
{
    // Set before the base's handler runs, so that it finds the filter for the text just typed.
    filtro_pesquisa = filtroLike(QStringLiteral("descricao"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
    // Repeated after the base's handler so the code column stays hidden in the search results.
    dbgrdDBGrd1->setColumnVisible(0, false);
}

void TfrmCad_Servicos::btn1Click()
{
    // The window is null when there is no registry or when it has none for this class; both cases
    // give the same message.
    QDialog* grupos = context().janela ? context().janela(QStringLiteral("TfrmCad_grupos_servicos")) : nullptr;
    if (!grupos) {
        dialogs().showMessage(QString::fromUtf8(kSemTela));
        return;
    }
    (void)shell::ui::cadastraDaLista(*grupos, *dblkcbbGrupo);
}

// Links the current service to a commission table chosen in that table's own register, then
// reloads the grids.
void TfrmCad_Servicos::btnNovoFaixaClick()
{
    // A link names a saved service: one still being typed has no row to point to yet.
    if (!qryServicos.isActive() || qryServicos.isEmpty() || qryServicos.isEditing()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Grave ou cancele a operação atual"));
        return;
    }
    QDialog* comissao = context().janela ? context().janela(QStringLiteral("TfrmCad_Comissao_Servico")) : nullptr;
    if (!comissao) {
        dialogs().showMessage(QString::fromUtf8(kSemTela));
        return;
    }
    (void)shell::ui::mostraModal(*comissao);
    // Stored whatever way the window closed: the table it stands on.
    platform::db::Dataset* tabela = shell::ui::tabelaCadastro(*comissao);
    // The choice is the row on which the register was left; a closed or empty table leaves nothing
    // to link.
    if (!tabela || !tabela->isActive() || tabela->isEmpty())
        return;
    auto& link = qryComissao_Servico;
    link.close();
    // The condition is never true, so the query opens with its columns but no rows, ready for the
    // append.
    link.setSql(QStringLiteral("select * from comissao_servico where 1=0"));
    link.open();
    link.append();
    link.fieldByName(QStringLiteral("id_comissao_serv")).setValue(tabela->fieldByName(QStringLiteral("id_comissao_serv")).value());
    // id_servico holds the service's `codigo`, the same value by which pesq() looks the links up.
    link.fieldByName(QStringLiteral("id_servico")).setValue(qryServicos.fieldByName(QStringLiteral("codigo")).value());
    link.post();
    pesq();
}

// Removes the link on the current row after a confirmation; the commission table and its ranges
// remain for the other services.
void TfrmCad_Servicos::btnExcluirFaixaClick()
{
    if (!qryTabelas.isActive() || qryTabelas.isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    auto& link = qryComissao_Servico;
    link.close();
    // The grid's query joins two tables, so the row is fetched again from the link table by its
    // own key and deleted there.
    link.setSql(QStringLiteral("select * from comissao_servico where id_comissao_servico= :id_comissao_servico"));
    link.setParam(QStringLiteral("id_comissao_servico"), qryTabelas.fieldByName(QStringLiteral("id_comissao_servico")).value());
    link.open();
    // The link may already have been deleted elsewhere; the reload below then just drops it from
    // the grid.
    if (!link.isEmpty())
        link.del();
    pesq();
}

// Prints the services by group: the rows are gathered in memory, a layout is picked, and the
// prepared report goes to `mostraRelatorio` or to the preview.
void TfrmCad_Servicos::btnReimprimeClick()
{
    auto& dm = context().dmgeral;
    // Values are added by position, so these names and the list given to addRow must keep the same
    // order.
    platform::report::MemoryDataSource dados({QStringLiteral("grupo"), QStringLiteral("descricao"), QStringLiteral("horas"),
                                              QStringLiteral("minutos"), QStringLiteral("preco"), QStringLiteral("custo"),
                                              QStringLiteral("tipo")});
    for (const LinhaServicoGrupo& l : servicosPorGrupo(dm.UniConnection1))
        dados.addRow({l.grupo, l.descricao, l.horas, l.minutos, QVariant::fromValue(l.preco), QVariant::fromValue(l.custo),
                      l.tipo});
    // The customised layout, when the shop has one, before the standard one.
    const QDir pasta(shell::globals().caminho_sistema.isEmpty() ? QDir::currentPath() : shell::globals().caminho_sistema);
    // With the system folder "/oficina" this looks for
    // "/oficina/relatorios/personalizados/servicos_grupo.fr3", then for the same name directly
    // under "/oficina/relatorios". An empty system folder means the current one.
    QString modelo = pasta.filePath(QStringLiteral("relatorios/personalizados/servicos_grupo.fr3"));
    if (!QFile::exists(modelo))
        modelo = pasta.filePath(QStringLiteral("relatorios/servicos_grupo.fr3"));
    platform::report::Report report(platform::report::ReportTemplate::load(modelo));
    // The report is given the address of `dados`, which is declared before it and so outlives it.
    // The name is the one by which the layout finds its data.
    report.setDataSource(QStringLiteral("frxDBServicos"), &dados);
    // A customised layout may have no such object, so it is looked for before its text is replaced
    // by the company's name.
    if (report.hasObject(QStringLiteral("memo5")))
        report.setText(QStringLiteral("memo5"), fantasiaEmpresa(dm.UniConnection1));
    // Comes after the data and the text are in place, because it builds the pages from them.
    report.prepare();
    // When set, this function replaces the preview. The report ends with this method, so it must
    // not be kept after the call.
    if (mostraRelatorio) {
        mostraRelatorio(report);
        return;
    }
    // exec() blocks until the preview is closed, which keeps the report and its rows alive while
    // they are on screen.
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

} // namespace kiv::services::ui
