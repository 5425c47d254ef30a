// The user picker "Consulta Usuário" of the rights copy: every user, active or not.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <QVariant>

class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmConsulta_usuario : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_usuario(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    // The chosen user's key, null when none was chosen.
    [[nodiscard]] QVariant escolhido() const;
    [[nodiscard]] QString nomeEscolhido() const;

    platform::ui::DbLookupComboBox* dblkcbb1 = nullptr;
    QPushButton* btnConfirma = nullptr;
    platform::db::Query qryUsuarios;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    platform::ui::DataSource* m_ds = nullptr;
};

} // namespace kiv::conf_tool::ui
