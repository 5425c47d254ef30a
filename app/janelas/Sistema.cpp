// The main program's shared windows: queries, FTP jobs, news, the dashboard and the administrator's
// tools, the support and about windows, the postal-code and IBGE look-ups. The local settings are
// registered with the cash desk, whose TEF menu they carry.
#include "app/janelas/Areas.h"

#include "invoicing/telas/SenhaEspecial.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/screens/TfrmAjustes.h"
#include "shell/screens/TfrmAtualizacao_FTP.h"
#include "shell/screens/TfrmDashboard.h"
#include "shell/screens/TfrmLogs.h"
#include "shell/screens/TfrmNoticias.h"
#include "shell/screens/TfrmNotificacoes.h"
#include "shell/screens/TfrmSQL.h"
#include "shell/screens/TfrmSobre.h"
#include "shell/screens/TfrmSuporte.h"
#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"
#include "shell/ui/TfrmConsultas.h"

#include <QHostInfo>

namespace kiv::programa {

// Registers the shared windows in the menu, each under its class name with a factory that builds
// the window when the menu calls it and hands over ownership. The factories hold references to the
// data modules, the dialogs and, in some cases, c itself, so these must outlive the menu's use of
// them. Windows find one another through the menu by the same class names, as the FTP screen does
// with the query window.
void registraSistema(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    auto& dm = *c.modules.dmgeral;
    auto& separado = *c.modules.DMSeparado;
    auto& extra = *c.modules.DMExtra;
    auto& dialogs = c.dialogs;
    // Taken by copy, so the dashboard and log factories carry their own permission check.
    const auto temPermissao = c.temPermissao;
    // The name is also the key the FTP factory below looks up; changing it here alone would break
    // that link. The query window gets the Excel export as a callback, whose result is discarded.
    janelas.registra(QStringLiteral("TfrmConsultas"), [&dialogs, &extra]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::ui::TfrmConsultas>(
            dialogs, extra, [&dialogs](const platform::db::Dataset& d) { (void)shell::exporta_excel(d, dialogs); });
    });
    janelas.registra(QStringLiteral("TfrmAtualizacao_FTP"), [&c, &janelas, cadastro = areas.cadastro]() -> std::unique_ptr<QDialog> {
        shell::ServicosFtp s;
        s.ocupado = [&c](bool on) { ocupado(c, on); };
        // Resolved when called, so the order of registration doesn't matter. The result is null if
        // the instance isn't a TfrmConsultas.
        s.consultas = [&janelas] { return dynamic_cast<shell::ui::TfrmConsultas*>(janelas.instancia(QStringLiteral("TfrmConsultas"))); };
        return std::make_unique<shell::TfrmAtualizacao_FTP>(cadastro(), c.protector, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmNoticias"), [&dm]() -> std::unique_ptr<QDialog> {
        // News reads through UniConnection2, unlike the special password and server name below,
        // which use UniConnection1.
        return std::make_unique<shell::TfrmNoticias>(dm.UniConnection2);
    });
    janelas.registra(QStringLiteral("TfrmDashboard"), [&dm, &dialogs, temPermissao]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmDashboard>(dm, dialogs, temPermissao);
    });
    janelas.registra(QStringLiteral("TfrmNotificacoes"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmNotificacoes>(dm);
    });
    janelas.registra(QStringLiteral("TfrmLogs"), [&dm, &dialogs, temPermissao]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmLogs>(dm, dialogs, temPermissao);
    });
    // Obtained once during registration and copied into the SQL and adjustments factories, so both
    // windows use the same administrator access.
    const shell::AcessoAdministrador acesso = acessoAdministrador(c);
    janelas.registra(QStringLiteral("TfrmSQL"), [&dm, &dialogs, acesso]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<shell::TfrmSQL>(dm, dialogs, acesso);
    });
    janelas.registra(QStringLiteral("TfrmAjustes"), [&dm, &separado, &dialogs, acesso]() -> std::unique_ptr<QDialog> {
        auto w = platform::ui::makeWindow<shell::TfrmAjustes>(dm, separado, dialogs, acesso);
        // Attached after construction because it is a member of the window, not a constructor
        // argument. It captures only dm, so it stays valid after the factory returns.
        w->gravaSenhaEspecial = [&dm](const QString& senha) { invoicing::telas::gravaSenhaEspecial(dm.UniConnection1, senha); };
        return w;
    });
    janelas.registra(QStringLiteral("TfrmSuporte"), [&c]() -> std::unique_ptr<QDialog> {
        shell::ServicosSuporte s;
        s.enderecoChat = c.enderecos.chat;
        // Tested each time the window is built. Without an address opener, abre_link stays unset
        // instead of wrapping an empty function, which would throw std::bad_function_call when
        // invoked.
        if (c.abreEndereco)
            s.abre_link = [&c](const QString& url) { c.abreEndereco(QUrl(url)); };
        // The remote-support program is a Windows download: not offered here.
        return std::make_unique<shell::TfrmSuporte>(c.dialogs, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmSobre"), [&c, &dm]() -> std::unique_ptr<QDialog> {
        shell::ServicosSobre s;
        s.versao = [] { return shell::globals().versao; };
        // Asked of the connection when called, so it reports the server configured at that moment
        // rather than at registration.
        s.servidor_banco = [&dm] { return dm.UniConnection1.server(); };
        s.nome_computador = [] { return QHostInfo::localHostName(); };
        // The updater's own area is not built: its buttons say so.
        return std::make_unique<shell::TfrmSobre>(c.dialogs, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmConsulta_CEP"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::ui::TfrmConsulta_CEP>(dm);
    });
    janelas.registra(QStringLiteral("TfrmConsulta_Municipio_Ibge"), [&dm]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<shell::ui::TfrmConsulta_Municipio_Ibge>(dm);
    });
}

} // namespace kiv::programa
