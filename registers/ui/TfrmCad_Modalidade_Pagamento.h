// The payment-modality register: the cash rule on saving and the receivable look-ups that show
// only for modalities that control receivables.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

namespace kiv::registers::ui {

// The refusal of the cash rule ("" when the modality may be stored): a modality that makes no
// cash movement may not open cheques, control receivables or move stock.
[[nodiscard]] QString regraCaixa(const QString& caixa, const QString& cheque, const QString& controlaRecebiveis,
                                 const QString& estoque);

class TfrmCad_Modalidade_Pagamento final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Modalidade_Pagamento(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnSalvarClick() override;
    // Shows the three receivable look-ups while "Controla Recebíveis" is "SIM".
    void mostra();
};

} // namespace kiv::registers::ui
