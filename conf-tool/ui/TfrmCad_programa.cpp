/*
 * Edits the catalogue of program codes through one query of the data module, qryProgramas, which
 * the two boxes, the grid and the navigation buttons share. Showing the window reads the catalogue
 * and locks the boxes. Novo or Modificar unlocks them and starts an edit on the query, and Gravar
 * or Cancelar ends it and locks them again. After a save or a delete the catalogue is read again,
 * so the grid follows the database in code order.
 */
#include "conf-tool/ui/TfrmCad_programa.h"

#include "conf-tool/RotinasConf.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::DialogButton;

// Widgets and queries have different owners: the widgets are children of this window, while the
// query lives in the context's data module. The context must therefore outlive the window.
TfrmCad_programa::TfrmCad_programa(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmCad_programa"));
    setWindowTitle(QStringLiteral("Cadastro Programa"));
    setEnterAsTab(true);
    resize(560, 420);
    dtsProgramas = new platform::ui::DataSource(this);
    dtsProgramas->setDataset(&m_ctx.dm.qryProgramas);
    // With auto edit off, an edit starts in btnNovoClick or btnModificarClick and not with a
    // keystroke in a box.
    dtsProgramas->setAutoEdit(false);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    auto* ficha = new QWidget(pgc1);
    auto* form = new QFormLayout(ficha);
    dbedtCODIGO = new platform::ui::DbEdit(ficha);
    dbedtCODIGO->setObjectName(QStringLiteral("dbedtCODIGO"));
    dbedtCODIGO->setDataSource(dtsProgramas);
    dbedtCODIGO->setDataField(QStringLiteral("CODIGO"));
    dbedtCODIGO->setCharCase(platform::ui::CharCase::Upper);
    dbedtCODIGO->setMaxLength(5);
    dbedtDESCRICAO = new platform::ui::DbEdit(ficha);
    dbedtDESCRICAO->setObjectName(QStringLiteral("dbedtDESCRICAO"));
    dbedtDESCRICAO->setDataSource(dtsProgramas);
    dbedtDESCRICAO->setDataField(QStringLiteral("DESCRICAO"));
    dbedtDESCRICAO->setCharCase(platform::ui::CharCase::Upper);
    dbedtDESCRICAO->setMaxLength(30);
    form->addRow(QStringLiteral("Código"), dbedtCODIGO);
    form->addRow(QStringLiteral("Descrição"), dbedtDESCRICAO);
    pgc1->addTab(ficha, QStringLiteral("F&icha"));
    auto* grade = new QWidget(pgc1);
    auto* lg = new QVBoxLayout(grade);
    edtPesquisa = new platform::ui::Edit(grade);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Qt sends textChanged for text set by code as well as for typing, so edtPesquisaChange has to
    // cope with an empty box.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { platform::ui::guarded(this, [&] { edtPesquisaChange(); }); });
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), grade));
    busca->addWidget(edtPesquisa, 1);
    lg->addLayout(busca);
    dbgrd1 = new platform::ui::DbGrid(grade);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dtsProgramas);
    dbgrd1->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 300}});
    lg->addWidget(dbgrd1, 1);
    pgc1->addTab(grade, QStringLiteral("&Grade"));

    // The navigation lambdas below refer to the query itself and not to this local name, so they
    // stay valid after the constructor returns.
    auto& q = m_ctx.dm.qryProgramas;
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { close(); });
    btnNovo = botao(this, QStringLiteral("btnNovo"), QStringLiteral("&Novo"), [this] { btnNovoClick(); });
    btnModificar = botao(this, QStringLiteral("btnModificar"), QStringLiteral("&Modificar"), [this] { btnModificarClick(); });
    btnExcluir = botao(this, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), [this] { btnExcluirClick(); });
    btnGravar = botao(this, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { btnGravarClick(); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), [this] { btnCancelarClick(); });
    btnAnterior = botao(this, QStringLiteral("btnAnterior"), QStringLiteral("&Anterior"), [&q] { q.prior(); });
    btnProximo = botao(this, QStringLiteral("btnProximo"), QStringLiteral("P&róximo"), [&q] { q.next(); });
    btnUltimo = botao(this, QStringLiteral("btnUltimo"), QStringLiteral("&Último"), [&q] { q.last(); });
    btnPrimeiro = botao(this, QStringLiteral("btnPrimeiro"), QStringLiteral("&Primeiro"), [&q] { q.first(); });
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {btnFechar, btnNovo, btnModificar, btnExcluir, btnGravar, btnCancelar, btnAnterior,
                           btnProximo, btnUltimo, btnPrimeiro})
        barra->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1, 1);
    lay->addLayout(barra);
}

// Only Ok counts as a yes. The last argument is the preselected button: Ok for a save, Cancel for
// the questions about dropping an edit or a row.
bool TfrmCad_programa::confirma(const QString& pergunta, bool grava)
{
    return m_ctx.dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Question,
                             DialogButton::Ok | DialogButton::Cancel, grava ? DialogButton::Ok : DialogButton::Cancel)
        == DialogButton::Ok;
}

// Reopening does not keep the current row. A caller that wants to stay on one has to locate it
// afterwards, as btnGravarClick does.
void TfrmCad_programa::recarrega()
{
    auto& q = m_ctx.dm.qryProgramas;
    q.close();
    q.setSql(QStringLiteral("select * from programas order by codigo"));
    q.open();
    dbgrd1->reload();
}

void TfrmCad_programa::FormShow()
{
    recarrega();
    habilita(false);
}

// Switches the widgets only; the caller starts or ends the edit on the query. Fechar and the
// navigation buttons are off meanwhile, so they cannot leave the row being edited.
void TfrmCad_programa::habilita(bool editando)
{
    dbedtCODIGO->setEnabled(editando);
    dbedtDESCRICAO->setEnabled(editando);
    btnGravar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    for (QPushButton* b : {btnFechar, btnNovo, btnModificar, btnExcluir, btnAnterior, btnProximo, btnUltimo, btnPrimeiro})
        b->setEnabled(!editando);
}

void TfrmCad_programa::btnNovoClick()
{
    pgc1->setCurrentIndex(0);
    // This has to come before setFocus, because Qt gives no focus to a disabled widget.
    habilita(true);
    m_ctx.dm.qryProgramas.append();
    dbedtCODIGO->setFocus();
}

void TfrmCad_programa::btnModificarClick()
{
    auto& q = m_ctx.dm.qryProgramas;
    // Without a current row there is nothing to edit, and the boxes stay locked.
    if (!q.isActive() || q.isEmpty())
        return;
    pgc1->setCurrentIndex(0);
    habilita(true);
    q.edit();
    dbedtDESCRICAO->setFocus();
}

void TfrmCad_programa::btnGravarClick()
{
    auto& q = m_ctx.dm.qryProgramas;
    // A declined question returns with the edit still open and the typed text in place.
    if (!q.isEditing() || !confirma(QStringLiteral("Deseja realmente salvar?"), true))
        return;
    // Both fields are cleaned in the row itself before the post: " ab1 " is stored as "AB1".
    for (const char* campo : {"CODIGO", "DESCRICAO"}) {
        platform::db::Field& f = q.fieldByName(QString::fromLatin1(campo));
        f.setAsString(f.asString().trimmed().toUpper());
    }
    q.post();
    // The code is read before recarrega closes the query, since it is the key that finds the saved
    // row again.
    const QString codigo = q.fieldByName(QStringLiteral("CODIGO")).asString();
    recarrega();
    (void)q.locate(QStringLiteral("CODIGO"), codigo);
    // Reached only if nothing above threw, so a failed post leaves the boxes unlocked for a
    // correction.
    habilita(false);
}

void TfrmCad_programa::btnCancelarClick()
{
    auto& q = m_ctx.dm.qryProgramas;
    if (confirma(QStringLiteral("Deseja realmente cancelar?")) && q.isEditing())
        q.cancel();
    // The lock follows the query: after a declined question it is still editing and the boxes stay
    // open.
    habilita(q.isEditing());
}

void TfrmCad_programa::btnExcluirClick()
{
    auto& q = m_ctx.dm.qryProgramas;
    // The tests run from left to right, so the question appears only when there is a row to
    // delete.
    if (!q.isActive() || q.isEmpty() || !confirma(QStringLiteral("Deseja realmente deletar?")))
        return;
    // the users' rows of the code stay in `acesso`
    ApagaPrograma(m_ctx.dm, q.fieldByName(QStringLiteral("CODIGO")).asString());
    recarrega();
}

void TfrmCad_programa::edtPesquisaChange()
{
    auto& q = m_ctx.dm.qryProgramas;
    // A search moves the query's current row, so it must not run while that row is being edited.
    if (!q.isActive() || q.isEditing() || edtPesquisa->text().isEmpty())
        return;
    platform::db::LocateOptions o;
    o.caseInsensitive = true;
    // Together the two options let "ven" find a description such as "VENDAS".
    o.partialKey = true;
    (void)q.locate(QStringLiteral("DESCRICAO"), edtPesquisa->text(), o);
}

} // namespace kiv::conf_tool::ui
