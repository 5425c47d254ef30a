// The sellers' look-up: active sellers in the configured columns; callers read `codigo`, which is
// null when the window closed without "Selecionar".
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/ui/JanelaConsulta.h"

class QKeyEvent;

namespace kiv::registers::consultas::ui {

class TfrmConsulta_Vendedores : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Vendedores(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void FormClose(platform::ui::CloseAction& action);
    bool FormKeyPress(QKeyEvent& event);
    void edtPesquisaChange();
    void btn2Click();   // "Selecionar"
    void btn3Click();   // "Cancelar"
    void Button1Click();

    platform::db::Query qryConsulta_Vendedores;
    QPushButton* btn2 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* Button1 = nullptr;
    bool selecionado = false;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override { FormClose(action); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }
};

} // namespace kiv::registers::consultas::ui
