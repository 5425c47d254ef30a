// The representatives' look-up: active representatives read once, at the first showing; callers
// read `codigo` of the current row.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/JanelaConsulta.h"

class QKeyEvent;

namespace kiv::registers::consultas {

class TfrmConsulta_Representantes : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Representantes(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void edtPesquisaChange();
    void btnSelecionarClick();
    void btnCancelarClick();
    void Button1Click();

    platform::db::Query qryConsulta_Representantes;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void monta();
    bool m_montada = false;
};

} // namespace kiv::registers::consultas
