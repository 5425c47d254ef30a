/*
 * Lets the user choose, and edit in place, a contact from the shared qryClientes_Contatos, which
 * this window neither fills nor filters. The selecionado flag ties the steps together: FormShow
 * lowers it, btnSelecionarClick raises it, and FormClose reads it to decide whether the dataset
 * stays open. emailEscolhido then reads the row the cursor was left on, so callers ask for it
 * after the modal call.
 */
#include "registers/consultas/ui/TfrmClientes_Contato.h"

#include "platform/ui/DbGrid.h"
#include "shell/Tdmgeral.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kiv::registers::consultas::ui {

using namespace platform::ui;

TfrmClientes_Contato::TfrmClientes_Contato(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsulta(std::move(context), QStringLiteral("frmClientes_Contato"), QStringLiteral("Contatos"), parent)
{
    resize(760, 400);
    criaGrade(&this->context().dmgeral.qryClientes_Contatos);
    dbgrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 200},
                        {QStringLiteral("cargo"), QStringLiteral("Cargo"), 130},
                        {QStringLiteral("setor"), QStringLiteral("Setor"), 110},
                        {QStringLiteral("email"), QStringLiteral("Email"), 250}});
    dbgrd1->setReadOnly(false);
    dbgrd1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnCad_Clientes = botao("btnCad_Clientes", QStringLiteral("Cad.Clientes"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"), true);
    btnCancelar = botao("btnCancelar", QStringLiteral("&Cancelar"));
    fimBarra();
    aoClicar(btnSelecionar, [this] { btnSelecionarClick(); });
    aoClicar(btnCancelar, [this] { btnCancelarClick(); });
    aoClicar(btnCad_Clientes, [this] { btnCad_ClientesClick(); });
}

void TfrmClientes_Contato::FormShow()
{
    // The window can be shown again, so a choice from an earlier showing must not keep the dataset
    // open this time.
    selecionado = false;
}

void TfrmClientes_Contato::FormClose(CloseAction& action)
{
    (void)action;
    auto& contatos = context().dmgeral.qryClientes_Contatos;
    // A row still being edited is posted on any closing, Cancel included. This comes before
    // close(), while the dataset can still take the change.
    if (contatos.isActive() && contatos.isEditing())
        contatos.post();
    if (!selecionado)
        contatos.close();
}

void TfrmClientes_Contato::btnSelecionarClick()
{
    // Raised before the modal result, because FormClose decides by this flag and not by the
    // result.
    selecionado = true;
    setModalResult(ModalResult::Ok);
}

void TfrmClientes_Contato::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmClientes_Contato::btnCad_ClientesClick()
{
    if (abreCadastro(QStringLiteral("TfrmCad_Clientes"), QString())) {
        // The register may have changed contacts, so the list is read again, but a closed dataset
        // is left closed.
        auto& contatos = context().dmgeral.qryClientes_Contatos;
        if (contatos.isActive())
            contatos.refresh();
    }
}

QString TfrmClientes_Contato::emailEscolhido() const
{
    const auto& contatos = context().dmgeral.qryClientes_Contatos;
    if (!contatos.isActive() || contatos.isEmpty())
        return {};
    return contatos.fieldByName(QStringLiteral("email")).asString().trimmed();
}

} // namespace kiv::registers::consultas::ui
