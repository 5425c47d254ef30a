// The billing-range window of a service commission table: one range, shown modally by the service
// commission register with the range already being inserted or edited.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

class TfrmCad_Faixa_Faturamento_Servicos final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Faixa_Faturamento_Servicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // The window's register description (table, editors, required order).
    [[nodiscard]] static const DescritorAuxiliar& descritorFaixaServicos();

    void btnCancelaClick() override;
};

} // namespace kiv::registers::ui
