#include "platform/ui/Application.h"

#include "platform/ui/UnhandledError.h"

namespace kiv::platform::ui {

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportUnhandled(receiver, error);
        return false;
    }
}

} // namespace kiv::platform::ui
