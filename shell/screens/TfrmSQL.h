// The administrator's SQL window: runs the typed statement on the main connection, the program's everyday login,
// which changes rows and never the structure.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/screens/AcessoAdministrador.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace kiv::platform::db {
class DbError;
}
namespace kiv::platform::ui {
class DbGrid;
class DialogService;
}

namespace kiv::shell {

class Tdmgeral;

// What the window says, in the user's words, when the server refused `sql` for want of a right (the login changes no
// structure, truncates nothing, takes no other role); empty for any other error.
[[nodiscard]] QString mensagemComandoRecusado(const QString& sql, const platform::db::DbError& erro);

class TfrmSQL : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmSQL(Tdmgeral& dm, platform::ui::DialogService& dialogs, AcessoAdministrador acesso, QWidget* parent = nullptr);

    // The right and the password, then the window; false when refused.
    bool abre();
    [[nodiscard]] bool liberado() const { return m_liberado; }

    void FormShow();
    void btn1Click();   // "Executar"
    void Chk1Click();
    void btn2Click();   // "Exportar"

    QPlainTextEdit* mmo1 = nullptr;
    QPushButton* btn1 = nullptr;
    QCheckBox* Chk1 = nullptr;
    QPushButton* btn2 = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::db::Query qry1;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    void buildUi();

    platform::ui::DialogService& m_dialogs;
    AcessoAdministrador m_acesso;
    platform::ui::DataSource m_ds;
    bool m_liberado = false;
};

} // namespace kiv::shell
