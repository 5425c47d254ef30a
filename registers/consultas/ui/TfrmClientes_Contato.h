// The customer contact picker over qryClientes_Contatos as the caller prepared it: contacts can be
// edited in place; "Selecionar" keeps the dataset open, any other closing closes it, so callers
// fall back to the customer's own e-mail.
#pragma once

#include "registers/consultas/ui/JanelaConsulta.h"

namespace kiv::registers::consultas::ui {

class TfrmClientes_Contato : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmClientes_Contato(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void FormClose(platform::ui::CloseAction& action);
    void btnSelecionarClick();
    void btnCancelarClick();
    void btnCad_ClientesClick();

    // The e-mail of the current contact, or "" when the dataset was closed or is empty.
    [[nodiscard]] QString emailEscolhido() const;

    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnCad_Clientes = nullptr;
    bool selecionado = false;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override { FormClose(action); }
};

} // namespace kiv::registers::consultas::ui
