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
        if (db::Field* f = field())
            f->setText(currentText());
    };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(itemText(index)); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading && isEditable())
            m_link.setModified(true);
    });
}

void DbComboBox::reload()
{
    db::Field* f = field();
    QString text = f ? f->text() : QString();
    // A fixed-width column pads its text with blanks; the list holds it without them.
    while (text.endsWith(u' ') && findText(text) < 0)
        text.chop(1);
    m_loading = true;
    if (isEditable()) {
        // The list position follows the text: Qt takes a text that matches an item other than the
        // current one for a choice when the box is left, and arrow keys move from that position.
        const int index = findText(text);
        if (currentIndex() != index)
            setCurrentIndex(index);
        if (currentText() != text)   // the same text again keeps the cursor where it is
            setEditText(text);
    }
    else
        setCurrentIndex(findText(text));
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
