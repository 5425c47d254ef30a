// Kiv: the main program. Creates the data modules in order (the main one connects), then the main window.
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/screens/TfrmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

using namespace kiv::shell;

namespace {

ShellHooks windowHooks(QSystemTrayIcon& tray, bool& ending)
{
    ShellHooks h;
    h.exibe_alerta = [](const QString& title, const QString& message) {
        QMessageBox::warning(QApplication::activeWindow(), title, message);
    };
    h.showMessage = [](const QString& message) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("KIV"), message);
    };
    h.notify = [&tray](const QString&, const QString& title, const QString& body) {
        if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
            return false;
        tray.show();
        tray.showMessage(title, body);
        return true;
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
    h.onException = [](const std::exception& e) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("KIV"), QString::fromUtf8(e.what()));
    };
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    globals().caminho_sistema = folder;

    QSystemTrayIcon tray;
    bool ending = false;
    DataModules modules(windowHooks(tray, ending), folder);
    if (ending || modules.dmgeral->terminated())
        return 1;

    TfrmPrincipal principal;
    principal.show();
    return app.exec();
}
