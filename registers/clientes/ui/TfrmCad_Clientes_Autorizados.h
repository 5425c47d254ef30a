// The people allowed to buy for the customer, over the shared qryClientes_Autorizados, which the
// customer register keeps open on the customer's rows.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbEdit;
}

namespace kiv::registers::clientes::ui {

// At least one document must hold: a CPF that passes the CPF rule, or else an RG that reads as a
// number greater than zero.
[[nodiscard]] bool documentoAutorizadoValido(const QString& cpf, const QString& rg);

class TfrmCad_Clientes_Autorizados : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Clientes_Autorizados(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void edtCpfExit();

    platform::ui::DbEdit* edtNome = nullptr;
    platform::ui::DbEdit* edtRg = nullptr;
    platform::ui::DbEdit* edtCpf = nullptr;
};

} // namespace kiv::registers::clientes::ui
