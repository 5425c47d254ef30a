/*
 * Puts a check on the sum of two percentages in front of the base class's save; a refused record
 * stays in edit for correction.
 */
#include "registers/ui/TfrmCad_Icms_Interno.h"

#include "platform/ui/DialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"

namespace kiv::registers::ui {

using platform::Decimal;

// 33.33 and 66.67 pass, 40 and 50 do not, and two zeros pass as no deferral. Rounding lets
// 99.99996 count as 100, but not 99.9999.
bool diferimentoValido(const Decimal& reducao, const Decimal& diferido)
{
    const Decimal soma = reducao + diferido;
    return soma <= Decimal(0) || soma.round(4) == Decimal(100);
}

TfrmCad_Icms_Interno::TfrmCad_Icms_Interno(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Icms_Interno"), std::move(context), parent)
{
}

void TfrmCad_Icms_Interno::btnSalvarClick()
{
    if (!query().isEditing())
        return;
    if (!diferimentoValido(query().fieldByName(QStringLiteral("p_red_base")).asDecimal(),
                           query().fieldByName(QStringLiteral("p_diferido")).asDecimal())) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("A soma dos % do ICMS diferido não totaliza 100%"));
        return;
    }
    TfrmCad_Auxiliar::btnSalvarClick();
}

} // namespace kiv::registers::ui
