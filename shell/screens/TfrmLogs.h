// The log viewer: the audit table "logs" filtered by text, table, user, kind and day.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class DbMemo;
class DialogService;
}

namespace kiv::shell {

class Tdmgeral;

// The widgets are public pointers created with the window as parent, so Qt deletes them with it
// and nobody else may.
class TfrmLogs : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    using TemPermissao = std::function<bool(const QString& codigo, const QString& coluna)>;

    TfrmLogs(Tdmgeral& dm, platform::ui::DialogService& dialogs, TemPermissao tem_permissao, QWidget* parent = nullptr);

    // Runs on every show through onShow, not once per object.
    void FormShow();
    void btn1Click();   // "Filtrar"

    // Must hold a callable whenever FormShow runs; the constructor sets it to the system date.
    std::function<QDate()> hoje;

    QLineEdit* edt1 = nullptr;
    QCheckBox* chk1 = nullptr;
    QDateEdit* dtp1 = nullptr;
    QComboBox* cbb1 = nullptr;
    QComboBox* dblkcbb1 = nullptr;   // active users; item data: idusuario
    QComboBox* cbb2 = nullptr;
    QPushButton* btn1 = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DbMemo* dbmmo1 = nullptr;
    // Declared before m_ds, which keeps a pointer to it: members are destroyed in reverse order,
    // so the source goes first.
    platform::db::Query qry1;
    platform::db::Query qryUsuarios;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();

    platform::ui::DialogService& m_dialogs;
    // May be empty, in which case FormShow refuses access.
    TemPermissao m_temPermissao;
    platform::ui::DataSource m_ds;
};

} // namespace kiv::shell
