// The billing-range window of a product commission table: one range, shown modally by the
// commission register with the range already being inserted or edited.
#pragma once

#include "registers/TfrmCad_Auxiliar.h"

namespace kiv::registers {

class TfrmCad_Faixa_Faturamento_Produto final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Faixa_Faturamento_Produto(shell::ui::CadastroContext context, QWidget* parent = nullptr);
};

} // namespace kiv::registers
