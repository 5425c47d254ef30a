// Errors that escape a screen handler go to one handler of the program instead of unwinding through Qt.
#pragma once

#include <QObject>
#include <exception>
#include <functional>

namespace kiv::platform::ui {

// `sender` is the control or window whose handler raised (may be null).
using UnhandledErrorHandler = std::function<void(QObject* sender, const std::exception& error)>;

// The program installs its global error handler here; an empty handler restores the default,
// which only writes the message to the log.
void setUnhandledErrorHandler(UnhandledErrorHandler handler);
void reportUnhandled(QObject* sender, const std::exception& error);

// Runs a handler called from a Qt event: Qt cannot carry an exception through its event loop.
template <class F>
void guarded(QObject* sender, F&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        reportUnhandled(sender, error);
    }
}

} // namespace kiv::platform::ui
