/*
 * Builds the supplier-contact window on top of the shared contacts form. varianteContatos gives
 * the base its title, datasets, link column and phone mask before any control exists; the
 * constructor then adds the role and department editors to the inherited page and sets the list
 * columns. The same mask constant goes to the base and to the static mascaras, so both work with
 * one phone format.
 */
#include "registers/partes/ui/TfrmCad_Fornecedores_Contatos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "registers/partes/ui/Partes.h"
#include "shell/Tdmgeral.h"

namespace kiv::registers::partes::ui {

using namespace platform::ui;

namespace {

// Eleven digit places: two for the area code and nine for the number.
const QString kMascaraTelefone = QStringLiteral("(99)99999-9999;0;_");

VarianteContatos varianteContatos()
{
    // The datasets are given as pointers to members, so no Tdmgeral object is needed while the
    // base constructor's arguments are being built.
    return {QStringLiteral("Cadastro de Fornecedores Contatos"), &shell::Tdmgeral::qryFornecedores_Contatos,
            &shell::Tdmgeral::qryFornecedores, QStringLiteral("codigo_fornecedores"), kMascaraTelefone};
}

} // namespace

TfrmCad_Fornecedores_Contatos::TfrmCad_Fornecedores_Contatos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Partes_Contatos(varianteContatos(), std::move(context), parent)
{
    dbedtCARGO = editor(tsDetalhe, dsTabela, "dbedtCARGO", "cargo");
    dbedtCARGO->setMaxLength(15);
    dbcbbSETOR = lista(tsDetalhe, dsTabela, "dbcbbSETOR", "setor",
                       {QStringLiteral("NFE"), QStringLiteral("COBRANCA"), QStringLiteral("COMPRAS"),
                        QStringLiteral("COMERCIAL"), QStringLiteral("OUTROS")});
    setTag(dbcbbSETOR, 1);
    criaTelefones();
    poe(grade(), 1, 0, QStringLiteral("Cargo"), dbedtCARGO);
    poe(grade(), 1, 1, QStringLiteral("Setor"), dbcbbSETOR);
    dbgrdDBGrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 180},
                             {QStringLiteral("cargo"), QStringLiteral("Cargo"), 110},
                             {QStringLiteral("setor"), QStringLiteral("Setor"), 100},
                             {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 110},
                             {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 110},
                             {QStringLiteral("email"), QStringLiteral("E-mail"), 0}});
}

void TfrmCad_Fornecedores_Contatos::mascaras(platform::db::Dataset& contatos)
{
    mascaraTelefones(contatos, kMascaraTelefone);
}

} // namespace kiv::registers::partes::ui
