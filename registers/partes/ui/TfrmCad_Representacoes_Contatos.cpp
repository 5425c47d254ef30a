/*
 * Fits the common contact window to representatives: it supplies the datasets, owner key and phone
 * mask, completes the editors and sets the grid's columns. Its cancel button also tries to close
 * the window.
 */
#include "registers/partes/ui/TfrmCad_Representacoes_Contatos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

namespace kiv::registers::partes::ui {

namespace {

const QString kMascaraTelefone = QStringLiteral("(99)9999-9999;0;_");

VarianteContatos varianteContatos()
{
    // The values follow the field order of VarianteContatos. Contacts come before owner, and
    // swapping the two would still compile because both pointers have the same type.
    return {QStringLiteral("Cadastro de Contatos dos Representacoes"), &shell::Tdmgeral::qryRepresentacoes_Contatos,
            &shell::Tdmgeral::qryRepresentacoes, QStringLiteral("codigo_representacoes"), kMascaraTelefone};
}

} // namespace

TfrmCad_Representacoes_Contatos::TfrmCad_Representacoes_Contatos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Partes_Contatos(varianteContatos(), std::move(context), parent)
{
    criaTelefones();
    // Has to follow criaTelefones, as dbedtTELEFONE1 is null until then.
    platform::ui::setTag(dbedtTELEFONE1, 1);
    dbgrdDBGrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 180},
                             {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 110},
                             {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 110},
                             {QStringLiteral("email"), QStringLiteral("E-mail"), 0}});
}

// Static, so the representative window can mask the contacts it has just opened even before a
// contact window exists.
void TfrmCad_Representacoes_Contatos::mascaras(platform::db::Dataset& contatos)
{
    mascaraTelefones(contatos, kMascaraTelefone);
}

void TfrmCad_Representacoes_Contatos::btnCancelaClick()
{
    TfrmCad_Partes_Contatos::btnCancelaClick();
    // Still editing (the question was declined): the close is refused with its message.
    close();
}

} // namespace kiv::registers::partes::ui
