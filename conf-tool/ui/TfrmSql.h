// The tool's SQL window: runs the typed statement on the local connection; rows fill the grid.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmSql : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmSql(ContextoConf& contexto, QWidget* parent = nullptr);

    void btnExecutarClick();

    QPlainTextEdit* mmo1 = nullptr;
    QPushButton* btnExecutar = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::db::Query qry1;

private:
    platform::ui::DataSource* m_ds = nullptr;
};

} // namespace kiv::conf_tool::ui
