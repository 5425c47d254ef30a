// The tool's login: an active user and his password, checked as the main program's login checks them, and
// the tool's own right.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <functional>

class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmLogin : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `bemVindo` gets the greeting and the date line for the main window's status bar.
    TfrmLogin(ContextoConf& contexto, std::function<void(const QString& saudacao, const QString& data)> bemVindo,
              QWidget* parent = nullptr);

    // showModal(): Ok once logged in; Cancel for "&Sair" or Esc (the program ends).
    [[nodiscard]] bool logado() const { return m_logado; }

    void FormShow();
    void btnEntrarClick();
    void btnSairClick();

    platform::ui::DbLookupComboBox* dblkcbb1 = nullptr;
    platform::ui::Edit* Edit2 = nullptr;
    QPushButton* btnEntrar = nullptr;
    QPushButton* btnSair = nullptr;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyPress(QKeyEvent& event) override;

private:
    ContextoConf& m_ctx;
    std::function<void(const QString&, const QString&)> m_bemVindo;
    platform::ui::DataSource* m_dsUsuarios = nullptr;
    bool m_logado = false;
    bool m_saindo = false;
};

} // namespace kiv::conf_tool::ui
