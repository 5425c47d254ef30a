// The logged-in user's unread notifications, marked read on request.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::shell {

class Tdmgeral;

// Works on dm.qryNotificacoes, not on a query of its own, so other users of that dataset see what
// this window loads.
class TfrmNotificacoes : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNotificacoes(Tdmgeral& dm, QWidget* parent = nullptr);

    void FormShow();
    void btn1Click();     // "Marcar como Lidas"
    void btnSairClick();

    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btnSair = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void buildUi();
    void abre();
    // Read from the login query at each call, so a change of user needs no update here.
    [[nodiscard]] int idUsuario() const;

    Tdmgeral& m_dm;
    platform::ui::DataSource m_ds;
};

} // namespace kiv::shell
