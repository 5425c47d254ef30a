// The customer's purchase credits over the shared qryClientes_Credito_Compra; the customer register
// appends or edits the row and shows this window in editing state.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbDateEdit;
class DbEdit;
}

namespace kiv::registers::clientes::ui {

class TfrmCad_Clientes_Credito_Compra : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Clientes_Credito_Compra(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void habilita(bool valor) override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void edtDescricaoExit();

    platform::ui::DbDateEdit* dtData = nullptr;
    platform::ui::DbDateEdit* dtData_Utilizacao = nullptr;   // "Utilizado em:", never typed here
    platform::ui::DbEdit* edtValor = nullptr;
    platform::ui::DbEdit* edtDescricao = nullptr;
};

} // namespace kiv::registers::clientes::ui
