// Kiv: the main program. Creates the data modules in order (the main one connects), then the main
// window and the windows that live for the whole run.
#include "platform/ui/Application.h"
#include "platform/ui/Notifier.h"
#include "platform/ui/UnhandledError.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/ui/ShellDialogService.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/ui/TfrmToast.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QThread>

using namespace kiv::shell;
using kiv::platform::ui::Notice;

namespace {

ShellHooks windowHooks(kiv::platform::ui::DialogService& dialogs, kiv::platform::ui::Notifier& notifier, bool& ending)
{
    ShellHooks h;
    h.exibe_alerta = [&dialogs](const QString& title, const QString& message) { dialogs.alert(title, message); };
    h.showMessage = [&dialogs](const QString& message) { dialogs.showMessage(message); };
    h.notify = [&notifier](const QString& name, const QString& title, const QString& body) {
        return notifier.present(Notice {name, title, body});
    };
    h.terminate = [&ending] {
        ending = true;
        QCoreApplication::exit(1);
    };
    h.wait = [](int ms) {
        // The window thread waits, still painting.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
    };
    h.now = [] { return QDateTime::currentDateTime(); };
    h.onException = [&dialogs](const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    };
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    globals().caminho_sistema = folder;

    kiv::shell::ui::ShellDialogService dialogs;
    kiv::platform::ui::setUnhandledErrorHandler([&dialogs](QObject*, const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    });
    kiv::platform::ui::TrayNotifier notifier(QIcon(), QStringLiteral("KIV"));

    bool ending = false;
    DataModules modules(windowHooks(dialogs, notifier, ending), folder);
    if (ending || modules.dmgeral->terminated())
        return 1;

    TfrmPrincipal principal;
    dialogs.setMainWindow(&principal);
    // Windows that live for the whole run, created hidden; the others come with their areas.
    (void)dialogs.frmErro();
    (void)dialogs.frmAlerta();
    kiv::shell::ui::TfrmLoading frmLoading(&principal);
    kiv::shell::ui::TfrmToast frmToast(&principal);

    principal.show();
    return app.exec();
}
