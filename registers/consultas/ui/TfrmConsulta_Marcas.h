// The brands' look-up: active brands, read at the first showing, searched by name; callers read
// `codigo` of the current row.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/ui/JanelaConsulta.h"

class QKeyEvent;

namespace kiv::registers::consultas::ui {

class TfrmConsulta_Marcas : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Marcas(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    void edtPesquisaChange();
    void Button1Click();
    bool FormKeyPress(QKeyEvent& event);

    platform::db::Query qryMarcas;
    QPushButton* Button1 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }
};

} // namespace kiv::registers::consultas::ui
