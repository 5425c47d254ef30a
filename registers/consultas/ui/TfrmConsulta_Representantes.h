// The representatives' look-up: active representatives read once, at the first showing; callers
// read `codigo` of the current row.
#pragma once

#include "registers/consultas/ui/ConsultaParte.h"

namespace kiv::registers::consultas::ui {

class TfrmConsulta_Representantes : public ConsultaParte {
    Q_OBJECT
public:
    explicit TfrmConsulta_Representantes(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    platform::db::Query& qryConsulta_Representantes = m_consulta;
};

} // namespace kiv::registers::consultas::ui
