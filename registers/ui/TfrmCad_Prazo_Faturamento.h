// The payment-condition register: the instalment shares must make exactly 100 %, the collection
// must fit the number of instalments, and a condition that orders use stays.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

// The shares rule: the first instalment plus every further one make exactly 100.
[[nodiscard]] bool somaParcelasCem(const platform::Decimal& primeira, const platform::Decimal& demais,
                                   const platform::Decimal& parcelas);

class TfrmCad_Prazo_Faturamento final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Prazo_Faturamento(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void btnSalvarClick() override;
    void btnExcluirClick() override;

private:
    void recusa(const QString& mensagem, const char* campo);
};

} // namespace kiv::registers::ui
