// Every message box, question, alert and value prompt of the program goes through this service,
// so that tests answer them.
#pragma once

#include <QFlags>
#include <QString>

namespace kiv::platform::ui {

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class DialogButton {
    None = 0,
    Ok = 0x01,
    Cancel = 0x02,
    Yes = 0x04,
    No = 0x08,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    Close = 0x80,
};
Q_DECLARE_FLAGS(DialogButtons, DialogButton)

// Kinds of the typed value prompt, in the order callers number them (0 to 3).
enum class ValueKind { Integer, Number, Date, Text };

struct ValuePrompt {
    QString title;
    QString prompt;
    ValueKind kind = ValueKind::Text;
    int editWidth = 129;
    QString format;    // number format applied to a Number on leaving the edit ("0", "#,##0.00")
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // Plain message box: the program's title, the text and OK.
    virtual void showMessage(const QString& text) = 0;
    // Message box with title, icon and buttons; the button pressed (the Esc one when closed).
    [[nodiscard]] virtual DialogButton ask(const QString& title, const QString& text, MessageIcon icon,
                                           DialogButtons buttons,
                                           DialogButton defaultButton = DialogButton::None) = 0;
    // The alert box; `acknowledge` shows its "Li e estou ciente" box, which OK then requires.
    virtual void alert(const QString& title, const QString& text, bool acknowledge = false) = 0;
    // The error window: the short text for the user and the technical details.
    virtual void showError(const QString& summary, const QString& details) = 0;
    // The typed value prompt: the text typed, "" when cancelled.
    [[nodiscard]] virtual QString inputValue(const ValuePrompt& prompt) = 0;
    // Free-text prompt pre-filled with `value`; false (value untouched) when cancelled.
    [[nodiscard]] virtual bool inputQuery(const QString& title, const QString& prompt, QString& value) = 0;
    // The same prompt with the typed characters masked, for passwords; starts empty. False when
    // cancelled. A service that cannot mask answers as cancelled, so a secret is never echoed.
    [[nodiscard]] virtual bool inputPassword(const QString& title, const QString& prompt, QString& value)
    {
        (void)title;
        (void)prompt;
        value.clear();
        return false;
    }

    // Shorthands.
    void message(const QString& title, const QString& text, MessageIcon icon = MessageIcon::Information)
    {
        (void)ask(title, text, icon, DialogButton::Ok, DialogButton::Ok);
    }
    [[nodiscard]] bool askYesNo(const QString& title, const QString& text,
                                MessageIcon icon = MessageIcon::Question)
    {
        return ask(title, text, icon, DialogButtons(DialogButton::Yes) | DialogButton::No) == DialogButton::Yes;
    }
    // The classic input box: the default comes back when the user cancels.
    [[nodiscard]] QString inputBox(const QString& title, const QString& prompt, const QString& defaultValue)
    {
        QString value = defaultValue;
        if (!inputQuery(title, prompt, value))
            return defaultValue;
        return value;
    }
};

} // namespace kiv::platform::ui

Q_DECLARE_OPERATORS_FOR_FLAGS(kiv::platform::ui::DialogButtons)
