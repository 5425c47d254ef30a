#include "platform/ui/DbComboBox.h"

#include "platform/ui/UnhandledError.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kiv::platform::ui {

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent)
{
    // A typed text goes to the field, never into the list.
    setInsertPolicy(QComboBox::NoInsert);
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    m_link.onUpdateData = [this] {
        if (db::Field* f = field()) {
            const int i = currentIndex();
            f->setText(i >= 0 && itemText(i) == currentText() ? stored(i) : currentText());
        }
    };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(stored(index)); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading && isEditable())
            m_link.setModified(true);
    });
}

QString DbComboBox::stored(int index) const
{
    const QVariant v = itemData(index);
    return v.isValid() ? v.toString() : itemText(index);
}

int DbComboBox::indexOf(const QString& text) const
{
    const int i = findData(text);
    return i >= 0 ? i : findText(text);
}

void DbComboBox::reload()
{
    db::Field* f = field();
    QString text = f ? f->text() : QString();
    // A fixed-width column pads its text with blanks; the list holds it without them.
    while (text.endsWith(u' ') && indexOf(text) < 0)
        text.chop(1);
    m_loading = true;
    if (isEditable()) {
        // The list position follows the text: Qt takes a text that matches an item other than the
        // current one for a choice when the box is left, and arrow keys move from that position.
        const int index = indexOf(text);
        if (currentIndex() != index)
            setCurrentIndex(index);
        const QString shown = index >= 0 ? itemText(index) : text;
        if (currentText() != shown)   // the same text again keeps the cursor where it is
            setEditText(shown);
    }
    else
        setCurrentIndex(indexOf(text));
    m_loading = false;
    m_link.setModified(false);
}

void DbComboBox::choose(const QString& text)
{
    if (m_loading)
        return;
    guarded(this, [&] {
        // edit() re-reads the field into the box; the choice was taken before.
        if (!m_link.edit()) {
            reload();
            return;
        }
        if (db::Field* f = field())
            f->setText(text);
        reload();
        if (onChange)
            onChange();
    });
}

void DbComboBox::keyPressEvent(QKeyEvent* event)
{
    // Typing into an editable box: the dataset goes into edit state before the key lands.
    const QString t = event->text();
    if (isEditable() && ((t.size() == 1 && t[0].isPrint()) || event->key() == Qt::Key_Backspace
                         || event->key() == Qt::Key_Delete)) {
        bool canEdit = false;
        guarded(this, [&] { canEdit = m_link.edit(); });
        if (!canEdit) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DbComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    guarded(this, [this] { m_link.updateRecord(); });
}

} // namespace kiv::platform::ui
