// The suppliers' look-up: active suppliers with the columns the window declares, read once at
// the first showing; Enter and Esc close it wherever the focus is. Callers read `codigo`.
#pragma once

#include "registers/consultas/ui/ConsultaParte.h"

namespace kiv::registers::consultas::ui {

class TfrmConsulta_fornecedor : public ConsultaParte {
    Q_OBJECT
public:
    explicit TfrmConsulta_fornecedor(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    platform::db::Query& qryConsulta_Fornecedor = m_consulta;
};

} // namespace kiv::registers::consultas::ui
