/*
 * Edits a customer's purchase credits, where the date of use is displayed but kept disabled. The
 * access code is set and checked when the window is shown, before the dataset is touched. Leaving
 * the description saves the row through the base class. Save and cancel both ask the window to
 * close without testing the dataset, relying on the close being refused while the row is still in
 * edit state.
 */
#include "registers/clientes/ui/TfrmCad_Clientes_Credito_Compra.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/SatelitesFicha.h"
#include "shell/Tdmgeral.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace kiv::registers::clientes::ui {

using namespace platform::ui;

namespace {

// The amount takes digits, comma, point and the editing keys.
class EditValor final : public DbEdit {
public:
    using DbEdit::DbEdit;

protected:
    // Judges one character at a time, not the shape of the whole amount: every character of
    // "1.234,56" passes, while a minus sign or a letter is refused.
    bool acceptsChar(QChar c) const override
    {
        return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.');
    }
};

} // namespace

TfrmCad_Clientes_Credito_Compra::TfrmCad_Clientes_Credito_Compra(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Clientes_Credito_Compra"));
    setWindowTitle(QStringLiteral("Crédito Compra"));
    dsTabela->setDataset(&DadosClientes::de(this->context().dmgeral).qryClientes_Credito_Compra);

    FichaSatelite ficha(tsDetalhe, dsTabela, QStringLiteral("Crédito de compra"));
    dtData = ficha.campo<DbDateEdit>("dtData", "DATA", QStringLiteral("Data"), 0, 0);
    dtData_Utilizacao = ficha.campo<DbDateEdit>("dtData_Utilizacao", "DATA_UTILIZACAO", QStringLiteral("Utilizado em:"), 0, 1);
    // Built as EditValor for its character filter, though held through a plain DbEdit pointer.
    edtValor = ficha.campo<EditValor>("edtValor", "VALOR", QStringLiteral("Valor"), 1, 0);
    edtDescricao = ficha.campo<DbEdit>("edtDescricao", "DESCRICAO", QStringLiteral("Descrição"), 2, 0, 2);
    edtDescricao->setCharCase(CharCase::Upper);
    edtDescricao->setMaxLength(100);
    ficha.estica(1);
    onExit(edtDescricao, [this] { edtDescricaoExit(); });

    dbgrdDBGrd1->setColumns({{QStringLiteral("DATA"), QStringLiteral("Data"), 100},
                             {QStringLiteral("VALOR"), QStringLiteral("Valor"), 110},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 340},
                             {QStringLiteral("DATA_UTILIZACAO"), QStringLiteral("Utilizado em"), 110},
                             {QStringLiteral("exclusao"), QStringLiteral("Exclusão"), 200}});
    dbgrdDBGrd1->onDblClick = [this] { DBGrd1DblClick(); };
    dbgrdDBGrd1->onKeyDown = [this](QKeyEvent& e) { return DBGrd1KeyDown(e); };
}

void TfrmCad_Clientes_Credito_Compra::FormShow()
{
    // The code has to be in place before acessoLiberado is asked.
    codigo_acesso = QStringLiteral("A3100");
    // Without access the amount format is skipped and the base FormShow alone handles the display.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    auto& q = DadosClientes::de(context().dmgeral).qryClientes_Credito_Compra;
    if (q.isActive())
        q.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    TfrmCad_Modelo::FormShow();
    // Repeated after the base call, which may have enabled the field again.
    dtData_Utilizacao->setEnabled(false);
}

void TfrmCad_Clientes_Credito_Compra::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // The base switches the fields first and this one is then turned off whatever valor says. In
    // the reverse order the base could enable it again.
    dtData_Utilizacao->setEnabled(false);
}

void TfrmCad_Clientes_Credito_Compra::edtDescricaoExit()
{
    // Only a row in insert or edit state is saved; tabbing through while browsing does nothing.
    if (DadosClientes::de(context().dmgeral).qryClientes_Credito_Compra.isEditing())
        btnSalvarClick();
}

void TfrmCad_Clientes_Credito_Compra::btnSalvarClick()
{
    TfrmCad_Modelo::btnSalvarClick();
    // Closing is refused while the row is still being edited (the answer was No).
    close();
}

void TfrmCad_Clientes_Credito_Compra::btnCancelaClick()
{
    TfrmCad_Modelo::btnCancelaClick();
    close();
}

} // namespace kiv::registers::clientes::ui
