// The alert box as a plain function of title and text, for the logic and hooks that only report and
// know nothing of windows.
#pragma once

#include "platform/ui/DialogService.h"

#include <QString>
#include <functional>

namespace kiv::platform::ui {

using AlertFunction = std::function<void(const QString& title, const QString& text)>;

// `dialogs` must outlive the function.
[[nodiscard]] inline AlertFunction alertFunction(DialogService& dialogs)
{
    return [&dialogs](const QString& title, const QString& text) { dialogs.alert(title, text); };
}
// The same through a pointer read when the alert is shown.
[[nodiscard]] inline AlertFunction alertFunction(DialogService* dialogs)
{
    return [dialogs](const QString& title, const QString& text) { dialogs->alert(title, text); };
}

} // namespace kiv::platform::ui
