/*
 * Edits the customer's authorised buyers in a form and grid bound to one shared dataset. Leaving
 * the CPF field while the row is being edited triggers the save, which checks the documents, hands
 * the storing to the base class and then reads the dataset state to learn whether it worked. The
 * window closes only once the row is no longer being edited, so a refused save leaves it open.
 */
#include "registers/clientes/ui/TfrmCad_Clientes_Autorizados.h"

#include "fiscal/base/TZUDaValidador.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/SatelitesFicha.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QTabWidget>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

bool documentoAutorizadoValido(const QString& cpf, const QString& rg)
{
    // An empty answer from ValidarCPF counts as a pass. A blank or failing CPF does not reject the
    // person by itself; the RG still decides.
    if (!cpf.trimmed().isEmpty() && fiscal::ValidarCPF(cpf.trimmed()).isEmpty())
        return true;
    // An RG with letters or punctuation does not read as a number: it simply does not count.
    bool numero = false;
    const qlonglong valor = rg.trimmed().toLongLong(&numero);
    // "1234567" passes, while "0000000" reads as zero and is refused.
    return numero && valor > 0;
}

TfrmCad_Clientes_Autorizados::TfrmCad_Clientes_Autorizados(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Clientes_Autorizados"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes Autorizados"));
    // The parameter context hides the method of that name and was already moved into the base,
    // hence this->context().
    dsTabela->setDataset(&DadosClientes::de(this->context().dmgeral).qryClientes_Autorizados);

    FichaSatelite ficha(tsDetalhe, dsTabela, QStringLiteral("Autorizado a comprar"));
    edtNome = ficha.campo<DbEdit>("edtNome", "nome", QStringLiteral("Nome"), 0, 0, 2);
    edtNome->setCharCase(CharCase::Upper);
    edtNome->setMaxLength(60);
    setTag(edtNome, 1);
    edtRg = ficha.campo<DbEdit>("edtRg", "rg", QStringLiteral("RG"), 1, 0);
    edtRg->setMaxLength(10);
    edtCpf = ficha.campo<DbEdit>("edtCpf", "cpf", QStringLiteral("CPF"), 1, 1);
    edtCpf->setEditMask(QStringLiteral("!999.999.999-99;0;_"));
    ficha.estica(0);
    ficha.estica(1);
    onExit(edtCpf, [this] { edtCpfExit(); });

    dbgrdDBGrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 320},
                             {QStringLiteral("rg"), QStringLiteral("RG"), 120},
                             {QStringLiteral("cpf"), QStringLiteral("CPF"), 140}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Clientes_Autorizados::FormShow()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_Autorizados;
    if (q.isActive())
        q.fieldByName(QStringLiteral("nome")).setDisplayLabel(QStringLiteral("Nome"));
    TfrmCad_Modelo::FormShow();
    pgcOpcoes->setCurrentIndex(0);
    if (edtNome->isEnabled())
        edtNome->setFocus();
}

void TfrmCad_Clientes_Autorizados::edtCpfExit()
{
    if (DadosClientes::de(context().dmgeral).qryClientes_Autorizados.isEditing())
        btnSalvarClick();
}

void TfrmCad_Clientes_Autorizados::btnSalvarClick()
{
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_Autorizados;
    if (!q.isEditing())
        return;
    // The values come from the dataset fields, not from the editors. On refusal the row stays in
    // edit state with its values kept.
    if (!documentoAutorizadoValido(q.fieldByName(QStringLiteral("cpf")).asString(),
                                   q.fieldByName(QStringLiteral("rg")).asString())) {
        shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"),
                            QStringLiteral("Pelo menos um documento precisa ser válido"), false);
        return;
    }
    TfrmCad_Modelo::btnSalvarClick();
    // The base save returns nothing, so the dataset state is the only sign that the row was
    // stored.
    if (q.isActive() && !q.isEditing())
        close();
}

void TfrmCad_Clientes_Autorizados::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    // If the base leaves the row in edit state, the window stays open.
    if (!DadosClientes::de(context().dmgeral).qryClientes_Autorizados.isEditing())
        close();
}

} // namespace kiv::registers::clientes::ui
