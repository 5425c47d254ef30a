// The customer's contacts over the shared qryClientes_Contatos, which the customer register keeps
// open on the customer's rows and puts into insert or edit state before showing this window.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
}

namespace kiv::registers::clientes::ui {

class TfrmCad_Clientes_Contatos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Clientes_Contatos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnNovoClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void edtPesquisaChange() override;
    // False (after the message) when a phone was begun but not finished.
    bool edtTelefoneExit();
    void cbbSetorExit();

    platform::ui::DbEdit* edtNome = nullptr;
    platform::ui::DbEdit* edtCargo = nullptr;
    platform::ui::DbEdit* edtTelefone = nullptr;
    platform::ui::DbEdit* edtEmail = nullptr;
    platform::ui::DbComboBox* cbbSetor = nullptr;
    platform::ui::DbDateEdit* dtNascimento = nullptr;
};

} // namespace kiv::registers::clientes::ui
