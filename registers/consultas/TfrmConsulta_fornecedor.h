// The suppliers' look-up: active suppliers with the columns the window declares, read once at
// the first showing; Enter and Esc close it wherever the focus is. Callers read `codigo`.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/JanelaConsulta.h"

class QKeyEvent;

namespace kiv::registers::consultas {

class TfrmConsulta_fornecedor : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_fornecedor(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void edtPesquisaChange();
    void btnSelecionarClick();
    void btnCancelarClick();
    void Button1Click();

    platform::db::Query qryConsulta_Fornecedor;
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
