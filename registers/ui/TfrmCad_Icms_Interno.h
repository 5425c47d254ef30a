// The in-state ICMS rate register: a special situation's base reduction and deferral make 100 %.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

// The deferral rule: when reduction plus deferral is above 0, their sum at 4 places is 100.
[[nodiscard]] bool diferimentoValido(const platform::Decimal& reducao, const platform::Decimal& diferido);

class TfrmCad_Icms_Interno final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Icms_Interno(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void btnSalvarClick() override;
};

} // namespace kiv::registers::ui
