// The user, password and fingerprint controls, and the fingerprint step, that the login and the
// supervisor release share.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace kiv::platform::db {
class Connection;
class Query;
}
namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
class DialogService;
class Edit;
}
namespace kiv::shell {
class CIDBio;
}

namespace kiv::shell::screens {

struct CamposCredenciais {
    QLabel* lblUsuario = nullptr;
    platform::ui::DbLookupComboBox* cbbUsuario = nullptr;
    QLabel* lblSenha = nullptr;
    platform::ui::Edit* edtSenha = nullptr;
    QLabel* lblDigital = nullptr;
};

// Created in the order above, which is also their tab order; the user list shows `usuarios`.
[[nodiscard]] CamposCredenciais criaCamposCredenciais(QWidget* parent, platform::ui::DataSource* usuarios);

// The active users by name, for the user list.
void abreUsuariosAtivos(platform::db::Query& usuarios);

// A status line under the fields: black, or red for a failed try; painted at once.
void mensagemDigital(QLabel& lblDigital, const QString& texto, bool erro);

struct LeituraDigital {
    platform::ui::DialogService& dialogs;
    CIDBio* leitor = nullptr;          // none: every capture fails
    platform::db::Connection& conexao; // where the stored templates are
    QLabel& lblDigital;
    std::function<void(const QString&)> muda_tipo_login {};
    std::function<void(const QString& capturada)> capturada {};
};

// Asks for the finger and tries up to three times; the matching user, or none (after the third
// failure the running program is switched to passwords).
[[nodiscard]] std::optional<int> leDigital(const LeituraDigital& leitura);

} // namespace kiv::shell::screens
