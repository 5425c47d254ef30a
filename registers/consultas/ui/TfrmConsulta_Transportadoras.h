// The carriers' look-up: the statement is built from the configured columns of "TRANSPORTADORAS",
// each checked against the columns of `transportadoras`; callers read `codigo`.
#pragma once

#include "registers/consultas/ui/ConsultaParte.h"

namespace kiv::registers::consultas::ui {

class TfrmConsulta_Transportadoras : public ConsultaParte {
    Q_OBJECT
public:
    explicit TfrmConsulta_Transportadoras(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    platform::db::Query& qryConsulta_Transportadoras = m_consulta;
};

} // namespace kiv::registers::consultas::ui
