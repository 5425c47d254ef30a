// The programs' application object: an exception that escapes an event still reaches the
// program's error handler instead of ending the program.
#pragma once

#include <QApplication>

namespace kiv::platform::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    // Last resort only: handlers should run under guarded(), because Qt's own code between
    // the event and the handler is not written for exceptions passing through it.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kiv::platform::ui
