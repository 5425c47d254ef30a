// The bank look-up: every bank, re-read at each showing; callers take `banco` on OK.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/ui/JanelaConsulta.h"

namespace kiv::registers::consultas::ui {

class TfrmConsulta_Banco : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Banco(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void btnSelecionarClick();
    void btnCancelarClick();

    platform::db::Query qryConsulta_Banco;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::registers::consultas::ui
