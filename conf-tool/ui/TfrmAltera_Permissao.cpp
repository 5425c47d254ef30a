/*
 * Edits the single rights row that the caller has already loaded into the data module's
 * qryAcessos. The five boxes are bound to that shared dataset through dtsAcessos, so the dialog
 * holds no copy of the values. abreEditando sets a flag that onShow uses up to start in edit;
 * after that, saving or cancelling ends the edit and closes the window. The query must be opened
 * on the wanted row before the dialog is shown.
 */
#include "conf-tool/ui/TfrmAltera_Permissao.h"

#include "conf-tool/RotinasConf.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DialogService.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::DialogButton;

TfrmAltera_Permissao::TfrmAltera_Permissao(ContextoConf& contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmAltera_Permissao"));
    setWindowTitle(QStringLiteral("Altera Permissão"));
    dtsAcessos = new platform::ui::DataSource(this);
    dtsAcessos->setDataset(&m_ctx.dm.qryAcessos);
    // With auto-edit off, the row goes into edit through btnModificarClick and not merely by
    // touching a box.
    dtsAcessos->setAutoEdit(false);
    auto* form = new QFormLayout;
    const auto lista = [&](const char* nome, const char* campo, const QString& legenda) {
        auto* c = new platform::ui::DbComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems({QStringLiteral("SIM"), QStringLiteral("NAO")});
        c->setDataSource(dtsAcessos);
        c->setDataField(QString::fromLatin1(campo));
        form->addRow(legenda, c);
        return c;
    };
    dbcbbAcesso = lista("dbcbbAcesso", "acesso", QStringLiteral("Acesso"));
    dbcbbInclui = lista("dbcbbInclui", "inclui", QStringLiteral("Inclui"));
    dbcbbExclui = lista("dbcbbExclui", "exclui", QStringLiteral("Exclui"));
    dbcbbAltera = lista("dbcbbAltera", "altera", QStringLiteral("Altera"));
    dbcbbMaster = lista("dbcbbMaster", "master", QStringLiteral("Master"));
    // Leaving "Master" saves, as the dialog always did.
    platform::ui::onExit(dbcbbMaster, [this] {
        // The check keeps the question from appearing when focus leaves the box after the edit has
        // already ended.
        if (m_ctx.dm.qryAcessos.isEditing())
            btnGravarClick();
    });
    btnCancela = botao(this, QStringLiteral("btnCancela"), QStringLiteral("&Cancela"), [this] { btnCancelaClick(); });
    btnGravar = botao(this, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { btnGravarClick(); });
    btnModificar = botao(this, QStringLiteral("btnModificar"), QStringLiteral("&Modificar"), [this] { btnModificarClick(); });
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { close(); });
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {btnCancela, btnGravar, btnModificar, btnFechar})
        barra->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(barra);
}

// Asks for the MASTER right on the program code of the loaded row, not on this window. A closed or
// empty query gives false before the field is read.
bool TfrmAltera_Permissao::podeMaster() const
{
    auto& q = m_ctx.dm.qryAcessos;
    return q.isActive() && !q.isEmpty()
        && HasProgramRight(m_ctx.dm, q.fieldByName(QStringLiteral("programa")).asString(), QStringLiteral("MASTER"));
}

// The flag must be set before showModal, because onShow reads it while the window is opening. The
// call returns once the dialog is closed.
void TfrmAltera_Permissao::abreEditando()
{
    m_editar = true;
    (void)showModal();
}

void TfrmAltera_Permissao::onShow()
{
    for (auto* c : {dbcbbAcesso, dbcbbInclui, dbcbbExclui, dbcbbAltera, dbcbbMaster})
        c->reload();
    // The flag is cleared before use, so it serves one opening only; a later plain show comes up
    // read-only.
    const bool editar = m_editar;
    m_editar = false;
    if (editar)
        btnModificarClick();
    else
        habilita(false);
}

void TfrmAltera_Permissao::habilita(bool editando)
{
    for (auto* c : {dbcbbAcesso, dbcbbInclui, dbcbbExclui, dbcbbAltera})
        c->setEnabled(editando);
    // Editing alone does not open this box: the right is checked again on each switch, since it
    // depends on the program of the current row.
    dbcbbMaster->setEnabled(editando && podeMaster());
    btnCancela->setEnabled(editando);
    btnGravar->setEnabled(editando);
    btnModificar->setEnabled(!editando);
    btnFechar->setEnabled(!editando);
}

void TfrmAltera_Permissao::btnModificarClick()
{
    auto& q = m_ctx.dm.qryAcessos;
    if (!q.isActive() || q.isEmpty())
        return;
    // The row enters edit before the boxes are enabled, so nothing can be typed into a row that is
    // not being edited.
    q.edit();
    habilita(true);
}

// Returns at once when no edit is open, which makes a second call harmless, for instance a button
// press after leaving the Master box has saved. Answering Cancel leaves the row in edit with its
// values untouched.
void TfrmAltera_Permissao::btnGravarClick()
{
    auto& q = m_ctx.dm.qryAcessos;
    if (!q.isEditing())
        return;
    if (m_ctx.dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"),
                          platform::ui::MessageIcon::Question, DialogButton::Ok | DialogButton::Cancel, DialogButton::Ok)
        != DialogButton::Ok)
        return;
    // The supervisor right is handed on only by one who holds it, whatever the box was made to show.
    if (!podeMaster()) {
        auto& master = q.fieldByName(QStringLiteral("master"));
        // Puts back the value the field had before the edit. If the row held NAO and the box was
        // somehow set to SIM, NAO is what gets posted, while the other four flags keep their new
        // values.
        master.setValue(master.oldValue());
    }
    q.post();
    habilita(false);
    close();
}

// Cancels without asking. The edit is dropped before closing, because qryAcessos belongs to the
// data module and would otherwise stay in edit after the window is gone.
void TfrmAltera_Permissao::btnCancelaClick()
{
    auto& q = m_ctx.dm.qryAcessos;
    if (q.isEditing())
        q.cancel();
    habilita(false);
    close();
}

} // namespace kiv::conf_tool::ui
