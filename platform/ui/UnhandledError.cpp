#include "platform/ui/UnhandledError.h"

#include <QDebug>

namespace kiv::platform::ui {

namespace {
UnhandledErrorHandler& handlerSlot()
{
    static UnhandledErrorHandler handler;
    return handler;
}
bool g_reporting = false;
} // namespace

void setUnhandledErrorHandler(UnhandledErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void reportUnhandled(QObject* sender, const std::exception& error)
{
    // A handler that raises while reporting would loop back here; log that one instead.
    if (!handlerSlot() || g_reporting) {
        qCritical().noquote() << "unhandled error" << (sender ? sender->objectName() : QString())
                              << QString::fromUtf8(error.what());
        return;
    }
    g_reporting = true;
    try {
        handlerSlot()(sender, error);
    } catch (const std::exception& nested) {
        qCritical().noquote() << "error handler failed:" << QString::fromUtf8(nested.what());
    }
    g_reporting = false;
}

} // namespace kiv::platform::ui
