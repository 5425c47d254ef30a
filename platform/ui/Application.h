// The programs' application object: an exception that escapes an event still reaches the
// program's error handler instead of ending the program.
#pragma once

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kiv::platform::ui {

// Cuts a window that is larger than its screen's free area down to it and, when it was placed
// by the program, moves it back inside.
void fitToScreen(QWidget& window);

// The width a window's bar needs for its whole title beside the window's icon and its three buttons (the bar's
// font is the window manager's: the window's own, bold, stands for it).
[[nodiscard]] int titleBarWidth(const QWidget& window);

// What every window gets before it appears: widened to its title, then kept within its screen.
void fitWindow(QWidget& window);

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    // Last resort only: handlers should run under guarded(), because Qt's own code between
    // the event and the handler is not written for exceptions passing through it.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Qt's own texts (standard buttons, the file dialog) in Brazilian Portuguese, from the system's Qt
// translations. False when their file is missing.
inline bool installTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kiv::platform::ui
