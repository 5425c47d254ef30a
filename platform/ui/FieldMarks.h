// How a window names and marks the field a check refused.
#pragma once

#include <QString>

class QWidget;

namespace kiv::platform::ui {

// The caption the window shows for the control (the label whose buddy it is), without its "&" and
// its closing ":"; empty when it has none.
[[nodiscard]] QString labelOf(const QWidget* control);
// A check refused the control's value: it is brought forward, focused and outlined until
// clearInvalid() of the next check.
void markInvalid(QWidget* control);
// The same outline from a check on leaving the control: the focus goes where the user sent it.
void outlineInvalid(QWidget* control);
void clearInvalid(QWidget* root);

} // namespace kiv::platform::ui
