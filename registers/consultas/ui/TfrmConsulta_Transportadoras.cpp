/*
 * Sets up ConsultaParte with the description for Parte::Transportadoras and adds no behaviour of
 * its own.
 */
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"

namespace kiv::registers::consultas::ui {

TfrmConsulta_Transportadoras::TfrmConsulta_Transportadoras(shell::ui::CadastroContext context, QWidget* parent)
    : ConsultaParte(descricaoConsulta(Parte::Transportadoras), std::move(context), parent)
{
}

} // namespace kiv::registers::consultas::ui
