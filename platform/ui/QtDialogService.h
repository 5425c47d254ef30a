// The dialog service of the running program: Qt message boxes over the active window.
#pragma once

#include "platform/ui/DialogService.h"

#include <QLineEdit>

class QWidget;

namespace kiv::platform::ui {

// The shell puts its own alert, error and value windows in place by deriving from this one.
class QtDialogService : public DialogService {
public:
    void showMessage(const QString& text) override;
    DialogButton ask(const QString& title, const QString& text, MessageIcon icon, DialogButtons buttons,
                     DialogButton defaultButton = DialogButton::None) override;
    void alert(const QString& title, const QString& text, bool acknowledge = false) override;
    void showError(const QString& summary, const QString& details) override;
    QString inputValue(const ValuePrompt& prompt) override;
    bool inputQuery(const QString& title, const QString& prompt, QString& value) override;

protected:
    // Owner of the boxes: the active modal window, else the active window.
    [[nodiscard]] static QWidget* owner();
};

// A one-line text box wide enough for its whole title in the window manager's bar; false when cancelled.
bool pedeTexto(QWidget* owner, const QString& title, const QString& prompt, QLineEdit::EchoMode mode, QString& value);

} // namespace kiv::platform::ui
