// Test double of the dialog service: answers from a script and records every dialog asked for.
#pragma once

#include "platform/ui/DialogService.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::ui::testing {

enum class DialogKind { Message, Question, Alert, Error, ValuePrompt, Query, Password };

struct DialogCall {
    DialogKind kind = DialogKind::Message;
    QString title;
    QString text;                    // the message, the question, the summary or the prompt
    QString details;                 // error window details
    MessageIcon icon = MessageIcon::None;
    DialogButtons buttons;
    bool acknowledge = false;
    ValuePrompt prompt;
    DialogButton answer = DialogButton::None;
    DialogButton defaultButton = DialogButton::None;   // the one Enter presses
    QString answerText;
};

// A question or prompt with nothing scripted for it throws UiError, so an unexpected dialog
// fails the test instead of blocking it.
class FakeDialogService : public DialogService {
public:
    // The answer to the next question.
    void answer(DialogButton button) { m_answers.enqueue(button); }
    // The next question is answered with Enter: its default button; one without a default throws.
    void answerEnter() { m_answers.enqueue(DialogButton::None); }
    // The text typed at the next value prompt or query (accepted).
    void answerInput(const QString& text) { m_inputs.enqueue(text); }
    // The next value prompt or query is cancelled.
    void cancelInput() { m_inputs.enqueue(std::nullopt); }

    [[nodiscard]] const QList<DialogCall>& calls() const { return m_calls; }
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] const DialogCall& last() const;
    [[nodiscard]] bool pending() const { return !m_answers.isEmpty() || !m_inputs.isEmpty(); }
    void clear();
    // Runs while a question is open (before its answer), as another workstation would meanwhile.
    std::function<void(const QString& text)> whileAsking;

    void showMessage(const QString& text) override;
    DialogButton ask(const QString& title, const QString& text, MessageIcon icon, DialogButtons buttons,
                     DialogButton defaultButton = DialogButton::None) override;
    void alert(const QString& title, const QString& text, bool acknowledge = false) override;
    void showError(const QString& summary, const QString& details) override;
    QString inputValue(const ValuePrompt& prompt) override;
    bool inputQuery(const QString& title, const QString& prompt, QString& value) override;
    // Scripted like a query; the typed text is recorded as the scripts gave it.
    bool inputPassword(const QString& title, const QString& prompt, QString& value) override;

private:
    [[nodiscard]] std::optional<QString> nextInput(const DialogCall& call);

    QList<DialogCall> m_calls;
    QQueue<DialogButton> m_answers;
    QQueue<std::optional<QString>> m_inputs;
};

} // namespace kiv::platform::ui::testing
