#include "platform/ui/QtDialogService.h"

#include "platform/ui/Application.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kiv::platform::ui {

namespace {

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonMap {
    DialogButton ours;
    QMessageBox::StandardButton qt;
};
constexpr ButtonMap kButtons[] = {
    {DialogButton::Ok, QMessageBox::Ok},       {DialogButton::Cancel, QMessageBox::Cancel},
    {DialogButton::Yes, QMessageBox::Yes},     {DialogButton::No, QMessageBox::No},
    {DialogButton::Abort, QMessageBox::Abort}, {DialogButton::Retry, QMessageBox::Retry},
    {DialogButton::Ignore, QMessageBox::Ignore}, {DialogButton::Close, QMessageBox::Close},
};

QString title(const QString& wanted)
{
    return wanted.isEmpty() ? QApplication::applicationDisplayName() : wanted;
}

} // namespace

QWidget* QtDialogService::owner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtDialogService::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title({}), text, QMessageBox::Ok, owner());
    box.exec();
}

DialogButton QtDialogService::ask(const QString& caption, const QString& text, MessageIcon icon,
                                  DialogButtons buttons, DialogButton defaultButton)
{
    QMessageBox box(qtIcon(icon), title(caption), text, QMessageBox::NoButton, owner());
    for (const ButtonMap& b : kButtons) {
        if (buttons.testFlag(b.ours))
            box.addButton(b.qt);
    }
    for (const ButtonMap& b : kButtons) {
        if (b.ours == defaultButton && buttons.testFlag(b.ours))
            box.setDefaultButton(b.qt);
    }
    const int pressed = box.exec();
    for (const ButtonMap& b : kButtons) {
        if (b.qt == pressed)
            return b.ours;
    }
    // Closed without a button: the one Esc stands for.
    if (buttons.testFlag(DialogButton::Cancel))
        return DialogButton::Cancel;
    if (buttons.testFlag(DialogButton::No))
        return DialogButton::No;
    return DialogButton::None;
}

void QtDialogService::alert(const QString& caption, const QString& text, bool acknowledge)
{
    QMessageBox box(QMessageBox::Warning, title(caption), text, QMessageBox::Ok, owner());
    if (acknowledge) {
        auto* check = new QCheckBox(QStringLiteral("Li e estou ciente"), &box);
        box.setCheckBox(check);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ok->setEnabled(false);
        QObject::connect(check, &QCheckBox::toggled, ok, &QAbstractButton::setEnabled);
    }
    box.exec();
}

void QtDialogService::showError(const QString& summary, const QString& details)
{
    QMessageBox box(QMessageBox::Critical, title(QStringLiteral("Alerta")), summary, QMessageBox::Ok, owner());
    box.setDetailedText(details);
    box.exec();
}

bool pedeTexto(QWidget* owner, const QString& title, const QString& prompt, QLineEdit::EchoMode mode, QString& value)
{
    QInputDialog box(owner);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextEchoMode(mode);
    box.setTextValue(value);
    // A box sized to its short prompt cut the title ("Exclu... e item"). The box's layout sets its own minimum
    // from its children: the line is widened instead.
    const int largura = titleBarWidth(box);
    if (auto* linha = box.findChild<QLineEdit*>())
        linha->setMinimumWidth(std::max(linha->minimumSizeHint().width(), largura - 40));
    if (box.exec() != QDialog::Accepted)
        return false;
    value = box.textValue();
    return true;
}

QString QtDialogService::inputValue(const ValuePrompt& prompt)
{
    QString text;
    return pedeTexto(owner(), prompt.title, prompt.prompt, QLineEdit::Normal, text) ? text : QString();
}

bool QtDialogService::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return pedeTexto(owner(), title(caption), prompt, QLineEdit::Normal, value);
}

} // namespace kiv::platform::ui
