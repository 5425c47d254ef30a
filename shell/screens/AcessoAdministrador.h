// The guard of the administrator's tools (SQL window, record adjustments): the user's right and
// the administrator password, checked against its hash in the database settings.
#pragma once

#include <QString>
#include <functional>

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {

struct AcessoAdministrador {
    // The right the tools ask for.
    static constexpr const char* kPrograma = "Y0400";
    static constexpr const char* kColuna = "master";

    std::function<bool(const QString& codigo, const QString& coluna)> tem_permissao;
    // True when the typed text is the administrator password.
    std::function<bool(const QString& senha)> confere_senha_root;

    // Without the right: "Acesso negado para seu usuário!". Then the password box; a wrong or
    // cancelled password stops without a message.
    [[nodiscard]] bool libera(platform::ui::DialogService& dialogs) const;
};

} // namespace kiv::shell
