#include "platform/ui/Edit.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kiv::platform::ui {

Edit::Edit(QWidget* parent) : QLineEdit(parent)
{
    // Pasted text follows the letter case as typed text does.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_charCase == CharCase::Normal || !m_mask.isNull())
            return;
        const QString converted = convertCase(text);
        if (converted != text) {
            const int pos = cursorPosition();
            setText(converted);
            setCursorPosition(pos);
        }
    });
}

void Edit::setEditMask(const QString& mask)
{
    const QString current = value();
    m_mask = EditMask(mask);
    setInputMask(m_mask.qtInputMask());
    setValue(current);
}

QString Edit::value() const
{
    return m_mask.isNull() ? text() : m_mask.value(displayText());
}

void Edit::setValue(const QString& value)
{
    if (m_mask.isNull()) {
        setText(value);
        return;
    }
    // Qt places the characters into the editable positions; blanks must arrive as blanks.
    QString shown = m_mask.display(value);
    setText(shown.replace(m_mask.blank(), QLatin1Char(' ')));
}

void Edit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (!hasSelectedText())
        cursorToFirstBlank();
}

void Edit::cursorToFirstBlank()
{
    if (m_mask.isNull())
        return;
    const int blank = m_mask.firstBlank(displayText());
    if (blank >= 0 && cursorPosition() > blank)
        setCursorPosition(blank);
}

bool Edit::isBlank() const
{
    return m_mask.isNull() ? text().isEmpty() : m_mask.isBlank(displayText());
}

QString Edit::convertCase(const QString& text) const
{
    switch (m_charCase) {
    case CharCase::Upper: return text.toUpper();
    case CharCase::Lower: return text.toLower();
    case CharCase::Normal: break;
    }
    return text;
}

bool Edit::acceptsChar(QChar c) const
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (m_digitsOnly)
        return digit;
    if (m_numbersOnly)
        return digit || c == u',' || c == u'.' || c == u'-' || c == u'+' || c == u' ';
    return true;
}

void Edit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Control characters (backspace, shortcuts, Enter, Esc) are editing keys, never filtered; so is Ctrl+A, which
    // some keyboards send with its letter (AltGr, Ctrl with Alt, still types).
    const Qt::KeyboardModifiers m = event->modifiers();
    const bool atalho = (m & (Qt::ControlModifier | Qt::MetaModifier)) && !(m & Qt::AltModifier);
    if (typed.size() == 1 && typed[0].isPrint() && !atalho) {
        if (!acceptsChar(typed[0])) {
            event->accept();
            Q_EMIT inputRejected();
            return;
        }
        const QString converted = convertCase(typed);
        if (converted != typed) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), converted,
                              event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace kiv::platform::ui
