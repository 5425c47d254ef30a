// Kiv_Conf: the configuration and administration tool. Creates its data module first (it connects), then
// the main window "KIV Configurador", which shows the login at its first activation.
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/JanelasConf.h"
#include "conf-tool/ui/TfrmLogin.h"
#include "conf-tool/ui/TfrmPrincipal.h"
#include "platform/db/DbError.h"
#include "platform/db/LocalZone.h"
#include "platform/ui/Application.h"
#include "platform/ui/UnhandledError.h"
#include "shell/CIDBio.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/ShellDialogService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

using namespace kiv::conf_tool;

namespace {

QString mensagem(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const kiv::platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    kiv::platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv_Conf"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    (void)kiv::platform::ui::installTranslations(app);
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    kiv::shell::ui::ShellDialogService dialogs;
    kiv::platform::ui::setUnhandledErrorHandler(
        [&dialogs](QObject*, const std::exception& e) { dialogs.showError(mensagem(e), QString()); });

    // The lost-link wait of the central database: the window keeps painting, nothing typed runs meanwhile.
    TDMDados dm(pasta, [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(20);
        }
    });
    try {
        dm.DataModuleCreate();
        // The tool's program codes exist, so its entries can be granted.
        (void)kiv::shell::garanteProgramas(dm.con1_config);
    } catch (const std::exception& e) {
        // The start goes on; nobody can log in until the settings are right.
        dialogs.showError(mensagem(e), QString());
    }

    kiv::shell::CIDBio leitor;
    ui::ContextoConf contexto {dm, dialogs, &leitor};
    ui::JanelasConf janelas(contexto);
    ui::TfrmPrincipal* principal = nullptr;
    const auto login = [&]() {
        ui::TfrmLogin frmLogin(contexto, [&principal](const QString& saudacao, const QString& data) {
            principal->setBemVindo(saudacao, data);
        }, principal);
        return frmLogin.showModal() == kiv::platform::ui::ModalResult::Ok;
    };
    ui::TfrmPrincipal janelaPrincipal(contexto, login);
    principal = &janelaPrincipal;
    dialogs.setMainWindow(&janelaPrincipal);
    janelas.setDono(&janelaPrincipal);
    // Made at start and kept: the filter of the standard tables and the programs window.
    (void)janelas.janela(QStringLiteral("TfrmTabelas_Padrao_filtro"));
    (void)janelas.janela(QStringLiteral("TfrmCad_programa"));

    janelaPrincipal.show();
    // Without a window manager nothing activates the window, and its first activation shows the login.
    janelaPrincipal.activateWindow();
    return app.exec();
}
