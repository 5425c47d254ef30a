/*
 * Edits the contacts of a customer, with field exits driving the work: leaving the phone checks
 * its length and leaving the sector starts the save. Saving checks the birth date, passes the row
 * to the base class and closes the window once the dataset has left edit state. A row begun from
 * this window takes its customer id from the current row of qryClientes, so that dataset has to be
 * open and positioned on the right customer.
 */
#include "registers/clientes/ui/TfrmCad_Clientes_Contatos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "registers/clientes/ui/SatelitesFicha.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QTabWidget>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

TfrmCad_Clientes_Contatos::TfrmCad_Clientes_Contatos(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Clientes_Contatos"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes Contatos"));
    // This dataset is a direct member of dmgeral, which the parameter context can no longer supply
    // because it was moved into the base.
    dsTabela->setDataset(&this->context().dmgeral.qryClientes_Contatos);

    FichaSatelite ficha(tsDetalhe, dsTabela, QStringLiteral("Contato"));
    edtNome = ficha.campo<DbEdit>("edtNome", "nome", QStringLiteral("Nome"), 0, 0, 2);
    edtNome->setCharCase(CharCase::Upper);
    edtNome->setMaxLength(25);
    setTag(edtNome, 1);
    edtCargo = ficha.campo<DbEdit>("edtCargo", "cargo", QStringLiteral("Cargo"), 1, 0);
    edtCargo->setCharCase(CharCase::Upper);
    edtCargo->setMaxLength(15);
    edtTelefone = ficha.campo<DbEdit>("edtTelefone", "telefone", QStringLiteral("Telefone"), 1, 1);
    edtTelefone->setDigitsOnly(true);
    edtTelefone->setMaxLength(13);
    edtEmail = ficha.campo<DbEdit>("edtEmail", "email", QStringLiteral("E-mail"), 2, 0, 2);
    edtEmail->setMaxLength(40);
    dtNascimento = ficha.campo<DbDateEdit>("dtNascimento", "data_nascimento", QStringLiteral("Data Nascimento"), 3, 0);
    cbbSetor = ficha.campo<DbComboBox>("cbbSetor", "setor", QStringLiteral("Setor"), 3, 1);
    cbbSetor->addItems({QStringLiteral("NFE"), QStringLiteral("COBRANCA"), QStringLiteral("COMPRAS"),
                        QStringLiteral("OUTROS")});
    setTag(cbbSetor, 1);
    ficha.estica(0);
    ficha.estica(1);

    // The result is dropped here because edtTelefoneExit itself shows the message and brings the
    // focus back.
    onExit(edtTelefone, [this] { (void)edtTelefoneExit(); });
    // Leaving the last field stores, so the save question follows it.
    onExit(cbbSetor, [this] { cbbSetorExit(); });

    dbgrdDBGrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 220},
                             {QStringLiteral("cargo"), QStringLiteral("Cargo"), 140},
                             {QStringLiteral("telefone"), QStringLiteral("Telefone"), 130},
                             {QStringLiteral("email"), QStringLiteral("E-mail"), 240},
                             {QStringLiteral("setor"), QStringLiteral("Setor"), 100}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Clientes_Contatos::FormShow()
{
    auto& q = context().dmgeral.qryClientes_Contatos;
    // The fields are looked up only on an open dataset; a closed one just skips the labels.
    if (q.isActive()) {
        q.fieldByName(QStringLiteral("nome")).setDisplayLabel(QStringLiteral("Nome"));
        q.fieldByName(QStringLiteral("setor")).setDisplayLabel(QStringLiteral("Setor"));
    }
    TfrmCad_Modelo::FormShow();
    // Runs after the base FormShow, so the fields end up enabled whatever state the base left them
    // in.
    habilita(true);
}

void TfrmCad_Clientes_Contatos::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    auto& clientes = context().dmgeral.qryClientes;
    auto& q = context().dmgeral.qryClientes_Contatos;
    // The id is written only if the base really opened a row for editing and a customer row exists
    // to take it from. Otherwise id_cliente is left as it was.
    if (q.isEditing() && clientes.isActive() && !clientes.isEmpty())
        q.fieldByName(QStringLiteral("id_cliente")).setValue(clientes.fieldByName(QStringLiteral("ID_CLIENTE")).value());
    // The detail page is brought forward first, so that edtNome is on the visible page when it
    // receives the focus.
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    edtNome->setFocus();
}

bool TfrmCad_Clientes_Contatos::edtTelefoneExit()
{
    if (!context().dmgeral.qryClientes_Contatos.isEditing())
        return true;
    const QString telefone = edtTelefone->text().trimmed();
    // The phone is optional, so blank passes. Nine digits such as "119876543" bring the message;
    // ten or more are accepted.
    if (telefone.isEmpty() || telefone.length() >= 10)
        return true;
    dialogs().showMessage(QStringLiteral("Termine de digitar o telefone"));
    edtTelefone->setFocus();
    return false;
}

void TfrmCad_Clientes_Contatos::cbbSetorExit()
{
    // Passing through the field while merely browsing must not start a save.
    if (context().dmgeral.qryClientes_Contatos.isEditing())
        btnSalvarClick();
}

void TfrmCad_Clientes_Contatos::btnSalvarClick()
{
    auto& q = context().dmgeral.qryClientes_Contatos;
    if (!q.isEditing())
        return;
    const platform::db::Field& nascimento = q.fieldByName(QStringLiteral("data_nascimento"));
    // A null date is allowed, as the birth date is optional. Only a value that is present but
    // gives no valid date stops the save, leaving the row in edit state.
    if (!nascimento.isNull() && !nascimento.asDate().isValid()) {
        shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Data inválida"), false);
        return;
    }
    TfrmCad_Modelo::btnSalvarClick();
    // The base save can return with the row still being edited, and then the window has to stay
    // open.
    if (q.isActive() && !q.isEditing())
        close();
}

void TfrmCad_Clientes_Contatos::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    if (!context().dmgeral.qryClientes_Contatos.isEditing())
        close();
}

void TfrmCad_Clientes_Contatos::edtPesquisaChange()
{
    // The filter is rebuilt from the search text before the base handler runs, so the base finds
    // the new one, on the nome column, already in place.
    filtro_pesquisa = filtroLike(QStringLiteral("nome"), edtPesquisa->text());
    TfrmCad_Modelo::edtPesquisaChange();
}

} // namespace kiv::registers::clientes::ui
