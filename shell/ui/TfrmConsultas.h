// The generic result window: the caller gives qryConsultas a statement, opens it, titles the
// columns and shows it; afterwards it reads the current row.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

#include <functional>

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class DialogService;
}

namespace kiv::shell {
class TDMExtra;
}

namespace kiv::shell::ui {

class TfrmConsultas : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // Writes the dataset to a spreadsheet (the shared export routine).
    using Exporta = std::function<void(const platform::db::Dataset& dataset)>;

    TfrmConsultas(platform::ui::DialogService& dialogs, TDMExtra& extra, Exporta exporta, QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void btnOKClick();
    void btnCancelaClick();
    void btnExportarClick();

    platform::ui::DataSource* dsConsultas = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnExportar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    platform::ui::DialogService& m_dialogs;
    TDMExtra& m_extra;
    Exporta m_exporta;
};

} // namespace kiv::shell::ui
