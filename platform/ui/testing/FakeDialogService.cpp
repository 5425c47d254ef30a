#include "platform/ui/testing/FakeDialogService.h"

#include "platform/ui/UiError.h"

namespace kiv::platform::ui::testing {

QStringList FakeDialogService::texts() const
{
    QStringList out;
    for (const DialogCall& call : m_calls)
        out.append(call.text);
    return out;
}

const DialogCall& FakeDialogService::last() const
{
    if (m_calls.isEmpty())
        throw UiError(QStringLiteral("no dialog was shown"));
    return m_calls.back();
}

void FakeDialogService::clear()
{
    m_calls.clear();
    m_answers.clear();
    m_inputs.clear();
}

void FakeDialogService::showMessage(const QString& text)
{
    DialogCall call;
    call.kind = DialogKind::Message;
    call.text = text;
    call.buttons = DialogButton::Ok;
    m_calls.append(call);
}

DialogButton FakeDialogService::ask(const QString& title, const QString& text, MessageIcon icon,
                                    DialogButtons buttons, DialogButton defaultButton)
{
    DialogCall call;
    call.kind = DialogKind::Question;
    call.title = title;
    call.text = text;
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    if (whileAsking)
        whileAsking(text);
    // A box with OK alone needs no script.
    if (buttons == DialogButtons(DialogButton::Ok)) {
        call.answer = DialogButton::Ok;
        m_calls.append(call);
        return call.answer;
    }
    if (m_answers.isEmpty()) {
        m_calls.append(call);
        throw UiError(QStringLiteral("no answer scripted for the question \"%1\"").arg(text));
    }
    call.answer = m_answers.dequeue();
    if (call.answer == DialogButton::None) {
        call.answer = defaultButton;
        if (!buttons.testFlag(defaultButton)) {
            m_calls.append(call);
            throw UiError(QStringLiteral("Enter pressed on \"%1\", which has no default button").arg(text));
        }
    }
    m_calls.append(call);
    if (!buttons.testFlag(call.answer))
        throw UiError(QStringLiteral("scripted answer is not a button of \"%1\"").arg(text));
    return call.answer;
}

void FakeDialogService::alert(const QString& title, const QString& text, bool acknowledge)
{
    DialogCall call;
    call.kind = DialogKind::Alert;
    call.title = title;
    call.text = text;
    call.acknowledge = acknowledge;
    m_calls.append(call);
}

void FakeDialogService::showError(const QString& summary, const QString& details)
{
    DialogCall call;
    call.kind = DialogKind::Error;
    call.title = QStringLiteral("Alerta");
    call.text = summary;
    call.details = details;
    m_calls.append(call);
}

std::optional<QString> FakeDialogService::nextInput(const DialogCall& call)
{
    if (m_inputs.isEmpty()) {
        m_calls.append(call);
        throw UiError(QStringLiteral("no input scripted for the prompt \"%1\"").arg(call.text));
    }
    return m_inputs.dequeue();
}

QString FakeDialogService::inputValue(const ValuePrompt& prompt)
{
    DialogCall call;
    call.kind = DialogKind::ValuePrompt;
    call.title = prompt.title;
    call.text = prompt.prompt;
    call.prompt = prompt;
    const std::optional<QString> typed = nextInput(call);
    call.answerText = typed.value_or(QString());
    call.answer = typed ? DialogButton::Ok : DialogButton::Cancel;
    m_calls.append(call);
    return call.answerText;
}

bool FakeDialogService::inputQuery(const QString& title, const QString& prompt, QString& value)
{
    DialogCall call;
    call.kind = DialogKind::Query;
    call.title = title;
    call.text = prompt;
    call.answerText = value;
    const std::optional<QString> typed = nextInput(call);
    call.answer = typed ? DialogButton::Ok : DialogButton::Cancel;
    if (typed) {
        value = *typed;
        call.answerText = *typed;
    }
    m_calls.append(call);
    return typed.has_value();
}

bool FakeDialogService::inputPassword(const QString& title, const QString& prompt, QString& value)
{
    DialogCall call;
    call.kind = DialogKind::Password;
    call.title = title;
    call.text = prompt;
    const std::optional<QString> typed = nextInput(call);
    call.answer = typed ? DialogButton::Ok : DialogButton::Cancel;
    value = typed.value_or(QString());
    call.answerText = value;
    m_calls.append(call);
    return typed.has_value();
}

} // namespace kiv::platform::ui::testing
