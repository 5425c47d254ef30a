// The administration window "Admin": the branch databases the main program's login can switch to, their
// passwords kept under the site key and never shown.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmAdmin : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAdmin(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btnNovoClick();
    void btnGravarClick();
    void btnExcluirClick();

    QTabWidget* pgc1 = nullptr;
    platform::ui::DbGrid* dbgrdFiliais = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnIniciarSistema = nullptr;
    QPushButton* btnImportarTabelas = nullptr;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    ContextoConf& m_ctx;
    platform::ui::DataSource* dsEmpresa_bd = nullptr;
};

} // namespace kiv::conf_tool::ui
