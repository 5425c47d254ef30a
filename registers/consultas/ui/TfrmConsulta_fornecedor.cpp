/*
 * Sets up ConsultaParte with the description for Parte::Fornecedores and adds no behaviour of its
 * own.
 */
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"

namespace kiv::registers::consultas::ui {

TfrmConsulta_fornecedor::TfrmConsulta_fornecedor(shell::ui::CadastroContext context, QWidget* parent)
    : ConsultaParte(descricaoConsulta(Parte::Fornecedores), std::move(context), parent)
{
}

} // namespace kiv::registers::consultas::ui
