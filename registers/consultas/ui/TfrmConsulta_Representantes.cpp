/*
 * Sets up ConsultaParte with the description for Parte::Representantes and adds no behaviour of
 * its own.
 */
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"

namespace kiv::registers::consultas::ui {

TfrmConsulta_Representantes::TfrmConsulta_Representantes(shell::ui::CadastroContext context, QWidget* parent)
    : ConsultaParte(descricaoConsulta(Parte::Representantes), std::move(context), parent)
{
}

} // namespace kiv::registers::consultas::ui
