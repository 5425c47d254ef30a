// "Mensagem de Nota Fiscal": the fixed texts an invoice can carry in its complementary information; also the
// picker of the invoice screens, which take the current row's `codigo` after it closes.
#pragma once

#include "shell/ui/TfrmCad_Auxiliar.h"

namespace kiv::invoicing::telas::ui {

class TfrmCad_Msg_Nota_Fiscal final : public shell::ui::TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Msg_Nota_Fiscal(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    [[nodiscard]] static const shell::ui::DescritorAuxiliar& descritorMensagens();
    // The message the user stopped on, none when the register holds no row.
    [[nodiscard]] std::optional<int> codigoAtual() const;
};

} // namespace kiv::invoicing::telas::ui
