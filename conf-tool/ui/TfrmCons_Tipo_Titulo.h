// The title-type look-up of the company settings; the caller takes the current row of qryTipos_Titulo
// whichever button closed it.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCons_Tipo_Titulo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCons_Tipo_Titulo(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();

    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnSelecionar2 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
};

} // namespace kiv::conf_tool::ui
