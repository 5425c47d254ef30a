/*
 * Decides access in two steps, each delegated to a callback the owner fills in: first the right,
 * then the password. A refused right ends before the password is asked for.
 */
#include "shell/screens/AcessoAdministrador.h"

#include "platform/ui/DialogService.h"
#include "shell/rotinas/uFuncoes.h"

namespace kiv::shell {

bool AcessoAdministrador::libera(platform::ui::DialogService& dialogs) const
{
    if (!tem_permissao || !tem_permissao(QString::fromLatin1(kPrograma), QString::fromLatin1(kColuna))) {
        exibe_alerta(dialogs, QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"), false);
        return false;
    }
    QString senha;
    // The masked box: the administrator password never shows on screen.
    if (!dialogs.inputPassword(QStringLiteral("Senha"), QStringLiteral("Digite a senha root"), senha))
        return false;
    // An unset callback refuses, as an unset tem_permissao does above. An empty password is
    // refused without calling the checker.
    return confere_senha_root && !senha.isEmpty() && confere_senha_root(senha);
}

} // namespace kiv::shell
