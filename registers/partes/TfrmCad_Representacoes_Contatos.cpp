/*
 * Edits the contacts of one representative: four editors and a grid share the
 * qryRepresentacoes_Contatos dataset, and the button steps extend those of TfrmCad_Modelo. New and
 * modify run the base step and then bring the detail page forward, while save and cancel run it
 * and then try to close the window. Leaving the e-mail editor takes the same path as the save
 * button. The owner's qryRepresentacoes must stand on the right row before a contact is added,
 * because its codigo is copied into the new record.
 */
#include "registers/partes/TfrmCad_Representacoes_Contatos.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/partes/Partes.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QTabWidget>

namespace kiv::registers::partes {

using namespace platform::ui;

TfrmCad_Representacoes_Contatos::TfrmCad_Representacoes_Contatos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setWindowTitle(QStringLiteral("Cadastro de Contatos dos Representacoes"));
    resize(640, 420);
    // The parameter hides the accessor of the same name and has already been moved from, so this->
    // is needed here.
    dsTabela->setDataset(&this->context().dmgeral.qryRepresentacoes_Contatos);
    auto* grade = new QGridLayout(tsDetalhe);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(2);
    dbedtNOME = editor(tsDetalhe, dsTabela, "dbedtNOME", "nome");
    dbedtNOME->setMaxLength(25);
    setTag(dbedtNOME, 1);
    dbedtTELEFONE1 = editor(tsDetalhe, dsTabela, "dbedtTELEFONE1", "telefone1", CharCase::Normal);
    setTag(dbedtTELEFONE1, 1);
    dbedtTELEFONE2 = editor(tsDetalhe, dsTabela, "dbedtTELEFONE2", "telefone2", CharCase::Normal);
    dbedtEMAIL = editor(tsDetalhe, dsTabela, "dbedtEMAIL", "email", CharCase::Lower);
    dbedtEMAIL->setMaxLength(40);
    poe(grade, 0, 0, QStringLiteral("Contato"), dbedtNOME, 2);
    poe(grade, 2, 0, QStringLiteral("Fone 1"), dbedtTELEFONE1);
    poe(grade, 2, 1, QStringLiteral("Fone 2"), dbedtTELEFONE2);
    poe(grade, 3, 0, QStringLiteral("E-Mail"), dbedtEMAIL, 2);
    grade->setRowStretch(8, 1);
    dbgrdDBGrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 180},
                             {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 110},
                             {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 110},
                             {QStringLiteral("email"), QStringLiteral("E-mail"), 0}});
    onExit(dbedtEMAIL, [this] { dbedtEMAILExit(); });
}

void TfrmCad_Representacoes_Contatos::mascaras(platform::db::Dataset& contatos)
{
    if (!contatos.isActive())
        return;
    for (const char* campo : {"telefone1", "telefone2"}) {
        // A column that the query does not bring is skipped instead of failing.
        if (platform::db::Field* f = contatos.findField(QString::fromLatin1(campo)))
            f->setEditMask(QStringLiteral("(99)9999-9999;0;_"));
    }
}

void TfrmCad_Representacoes_Contatos::FormShow()
{
    // Masks are set only on an open dataset, so the owner has to open it before showing this
    // window.
    mascaras(context().dmgeral.qryRepresentacoes_Contatos);
    // Runs under the code its owner set ("A0200").
    TfrmCad_Modelo::FormShow();
    habilita(true);
}

void TfrmCad_Representacoes_Contatos::mostraFicha()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    dbedtNOME->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Representacoes_Contatos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    platform::db::Dataset* ds = tabela();
    // If the base step did not start an insert, there is no record to receive the owner's code.
    if (!ds || !ds->isEditing())
        return;
    const auto& dono = context().dmgeral.qryRepresentacoes;
    if (dono.isActive() && !dono.isEmpty())
        ds->fieldByName(QStringLiteral("codigo_representacoes")).setValue(dono.fieldByName(QStringLiteral("codigo")).value());
    mostraFicha();
}

void TfrmCad_Representacoes_Contatos::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    mostraFicha();
}

void TfrmCad_Representacoes_Contatos::btnSalvarClick()
{
    platform::db::Dataset* ds = tabela();
    // Leaving the e-mail editor while just browsing also lands here, and must neither save nor
    // close.
    if (!ds || !ds->isEditing())
        return;
    TfrmCad_Modelo::btnSalvarClick();
    // Still editing means the save did not go through, so the window stays open with the typed
    // data.
    if (!ds->isEditing())
        close();
}

void TfrmCad_Representacoes_Contatos::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    // Still editing (the question was declined): the close is refused with its message.
    close();
}

void TfrmCad_Representacoes_Contatos::dbedtEMAILExit()
{
    btnSalvarClick();
}

void TfrmCad_Representacoes_Contatos::edtPesquisaChange()
{
    // Set first, so that the base step runs with the new filter.
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

} // namespace kiv::registers::partes
