/*
 * Puts the incoming-invoice window into a registry under its class name, as a factory that builds
 * it on demand. One overload takes a plain register function and a source of services; the other
 * makes both from the menu registry, the data modules and the dialogs, then calls the first. The
 * services are gathered when a window is built, and the closures among them look at the data
 * modules again at each call.
 */
#include "purchasing/ui/JanelasCompras.h"

#include "platform/ui/TypedWindow.h"
#include "purchasing/ui/TfrmNF_Entrada.h"

#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/MenuJanelas.h"

#include <QDesktopServices>
#include <QUrl>

namespace kiv::purchasing::ui {

void registraJanelasCompras(const RegistraJanela& registra, std::function<ServicosNfEntrada()> servicos)
{
    registra(QStringLiteral("TfrmNF_Entrada"), [servicos] { return platform::ui::makeWindow<TfrmNF_Entrada>(servicos()); });
}

void registraJanelasCompras(shell::ui::MenuJanelas& janelas, shell::DataModules& modules, platform::ui::DialogService& dialogs,
                            std::function<bool(const QString&, const QString&)> temPermissao,
                            const QString& pastaTrabalho, std::function<shell::ui::TfrmLoading*()> loading)
{
    // The closures keep references to the registry, the modules and the dialogs, so these must
    // outlive the registration and the windows built from it.
    registraJanelasCompras(
        [&janelas](const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica) {
            janelas.registra(classe, std::move(fabrica));
        },
        [&janelas, &modules, &dialogs, temPermissao, pastaTrabalho, loading] {
            ServicosNfEntrada s;
            s.conn = &modules.dmgeral->UniConnection1;
            s.dialogs = &dialogs;
            s.temPermissao = temPermissao;
            // Read at each call, so a login made after the window was built counts. With no login
            // row the user is the empty one, and a null id reads as 0.
            s.usuario = [&modules] {
                const auto& q = modules.dmgeral->qryLogin;
                if (!q.isActive() || q.isEmpty())
                    return UsuarioNf{};
                const auto* id = q.findField(QStringLiteral("idusuario"));
                const auto* nome = q.findField(QStringLiteral("nome"));
                return UsuarioNf{id && !id->isNull() ? id->asString().trimmed().toInt() : 0,
                                 nome ? nome->asString().trimmed() : QString()};
            };
            // The log row is written through DMSeparado, under an empty name when no login row is
            // there.
            s.log = [&modules](const LogNf& l) {
                const auto& q = modules.dmgeral->qryLogin;
                const auto* nome = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("nome")) : nullptr;
                shell::gravaLog(*modules.DMSeparado, nome ? nome->asString().trimmed() : QString(),
                                shell::LogRecord{l.tabela, l.descricao, l.motivo, l.tipo});
            };
            s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
            s.abreArquivo = [](const QString& caminho) { QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)); };
            s.pastaTrabalho = pastaTrabalho;
            s.loading = loading;
            return s;
        });
}

} // namespace kiv::purchasing::ui
