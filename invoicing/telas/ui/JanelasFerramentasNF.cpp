/*
 * Guards administrator actions and registers the tool windows under their class names. Each
 * factory keeps its own copy of the servicos function and calls it when a window is created, not
 * at registration, so a window gets the services as they are at that moment. The pointers a
 * factory dereferences must be set by then.
 */
#include "invoicing/telas/ui/JanelasFerramentasNF.h"

#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/telas/ui/TfrmManutencao_NF.h"
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Devolucao.h"
#include "invoicing/telas/ui/TfrmNF_Zipa.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Referenciadas.h"
#include "invoicing/telas/ui/TfrmNfce.h"
#include "invoicing/telas/ui/TfrmSenha_ORV.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"

namespace kiv::invoicing::telas::ui {

// Both steps must succeed, and each way out before the end returns false. A user without the right
// is never asked for the password.
bool liberaAdministrador(const shell::AcessoAdministrador& acesso, platform::ui::DialogService& dialogs)
{
    // A permission function that was not supplied counts as a missing right, so incomplete
    // services deny access.
    if (!acesso.tem_permissao
        || !acesso.tem_permissao(QString::fromLatin1(shell::AcessoAdministrador::kPrograma),
                                 QString::fromLatin1(shell::AcessoAdministrador::kColuna))) {
        dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Acesso negado para seu usuário!"));
        return false;
    }
    QString senha;
    // Cancelling the prompt refuses without a message, unlike a wrong password.
    if (!dialogs.inputPassword(QStringLiteral("Senha"), QStringLiteral("Digite a senha root"), senha))
        return false;
    // An empty password is refused before the checker is called, and a missing checker counts as a
    // wrong password.
    if (senha.isEmpty() || !acesso.confere_senha_root || !acesso.confere_senha_root(senha)) {
        dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Senha inválida"));
        return false;
    }
    return true;
}

void registraJanelasFerramentasNF(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosFerramentasNF()> servicos)
{
    registra(QStringLiteral("TfrmNfce"), [servicos] { return std::make_unique<TfrmNfce>(servicos()); });
    registra(QStringLiteral("TfrmNfce_gera"), [servicos] {
        // One call supplies both pointers. The window gets references to what they point at, not
        // to the local s, which ends with the factory.
        ServicosFerramentasNF s = servicos();
        return std::make_unique<TfrmNfce_gera>(*s.conn, *s.dialogs);
    });
    registra(QStringLiteral("TfrmNF_Saida_Referenciadas"),
             [servicos] { return platform::ui::makeWindow<TfrmNF_Saida_Referenciadas>(*servicos().conn); });
    registra(QStringLiteral("TfrmConsulta_NF_saida"),
             [servicos] { return std::make_unique<TfrmConsulta_NF_saida>(*servicos().conn); });
    registra(QStringLiteral("TfrmSenha_ORV"), [servicos] {
        ServicosFerramentasNF s = servicos();
        return std::make_unique<TfrmSenha_ORV>(*s.conn, *s.dialogs);
    });
    registra(QStringLiteral("TfrmNF_Saida_Devolucao"),
             [servicos] { return platform::ui::makeWindow<TfrmNF_Saida_Devolucao>(servicos()); });
    registra(QStringLiteral("TfrmNF_Zipa"), [servicos] { return std::make_unique<TfrmNF_Zipa>(servicos()); });
    registra(QStringLiteral("TfrmEtiqueta_Transportadora"),
             [servicos] { return platform::ui::makeWindow<TfrmEtiqueta_Transportadora>(servicos()); });
    registra(QStringLiteral("TfrmManutencao_NF"), [servicos] { return std::make_unique<TfrmManutencao_NF>(servicos()); });
    // cadastro must be set here, since calling an empty std::function throws.
    registra(QStringLiteral("TfrmCad_Msg_Nota_Fiscal"),
             [servicos] { return platform::ui::makeWindow<TfrmCad_Msg_Nota_Fiscal>(servicos().cadastro()); });
}

} // namespace kiv::invoicing::telas::ui
