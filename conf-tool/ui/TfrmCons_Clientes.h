// The customer look-up of the company settings; the caller reads the current row of qryClientes.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCons_Clientes : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCons_Clientes(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();

    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
};

} // namespace kiv::conf_tool::ui
