// What the data modules need of the screen and the clock, given to them by the program
// (and by the tests, which record and answer).
#pragma once

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace kiv::shell {

struct ShellHooks {
    // The alert box (title, message).
    std::function<void(const QString& title, const QString& message)> exibe_alerta;
    // A plain message box.
    std::function<void(const QString& message)> showMessage;
    // An operating-system notification; false when it could not be presented.
    std::function<bool(const QString& name, const QString& title, const QString& body)> notify;
    // Ends the program once control returns to the event loop.
    std::function<void()> terminate;
    // Blocks the window thread for `ms` milliseconds.
    std::function<void(int ms)> wait;
    std::function<QDateTime()> now;
    // The general error handler, for errors raised where no caller can take them (timer ticks).
    std::function<void(const std::exception&)> onException;
};

} // namespace kiv::shell
