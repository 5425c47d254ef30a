#include "platform/ui/DbEdit.h"

#include "platform/ui/FieldMarks.h"
#include "platform/ui/UnhandledError.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

namespace kiv::platform::ui {

DbEdit::DbEdit(QWidget* parent) : Edit(parent)
{
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    m_link.onUpdateData = [this] { writeField(); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.setModified(true); });
    connect(this, &QLineEdit::returnPressed, this, [this] { guarded(this, [this] { m_link.updateRecord(); }); });
}

void DbEdit::reload()
{
    db::Field* f = field();
    if (!f) {
        setEditMask(QString());
        setText(QString());
        return;
    }
    if (f->editMask() != editMask().text())
        setEditMask(f->editMask());
    // A number box refuses letters as they are typed, saying so (RefusedInput).
    const db::FieldType tipo = f->dataType();
    setNumbersOnly(tipo == db::FieldType::SmallInt || tipo == db::FieldType::Integer || tipo == db::FieldType::LargeInt
                   || tipo == db::FieldType::Float || tipo == db::FieldType::Decimal);
    if (editMask().isNull()) {
        const bool sized = f->dataType() == db::FieldType::String && f->size() > 0;
        const int length = sized ? f->size() : 32767;
        if (maxLength() != length)    // setting it again would drop the selection
            setMaxLength(length);
    }
    // A focused editor that can change the field shows the edit text, otherwise the display text.
    DataSource* source = dataSource();
    const bool editable = m_link.isEditing()
                       || (source && source->autoEdit() && source->state() == db::DatasetState::Browse);
    const bool editing = hasFocus() && editable && !f->isReadOnly();
    const QString shown = editing || !editMask().isNull() ? f->text() : f->displayText();
    // The same text again leaves cursor and selection alone (the first key puts the dataset into edit).
    if (editMask().display(shown) != displayText()) {
        setValue(shown);
        if (!hasFocus())
            setCursorPosition(0);   // a long text shows its start, as a person reads it
    }
    m_link.setModified(false);
}

bool DbEdit::changesText(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Undo)
        || event.matches(QKeySequence::Redo))
        return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString t = event.text();
    return t.size() == 1 && t[0].isPrint();
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    if (changesText(*event) && !isReadOnly()) {
        bool canEdit = false;
        guarded(this, [&] { canEdit = m_link.edit(); });
        if (!canEdit) {
            event->accept();
            return;
        }
    }
    Edit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent* event)
{
    // Re-read first: the edit text replaces the display text, and Qt's select-all on Tab stays.
    if (!m_link.isModified())
        reload();
    Edit::focusInEvent(event);
    if (!editMask().isNull() && isBlank())
        setCursorPosition(0);
    else if (event->reason() != Qt::MouseFocusReason && !hasSelectedText())
        cursorToFirstBlank();
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    Edit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    m_saindo = true;
    guarded(this, [this] { m_link.updateRecord(); });
    m_saindo = false;
    if (!m_link.isModified())
        reload();
    // Left, a value longer than its box shows its start (a CPF typed to its end showed "29.982.247-25"); a refused
    // text keeps the selection it is given back with, so what is typed next replaces it.
    if (!hasFocus() && !m_link.isModified())
        setCursorPosition(0);
}

void DbEdit::writeField()
{
    db::Field* f = field();
    if (!f)
        return;
    // A refused text stays pending for the user to correct.
    m_link.setModified(true);
    // A refusal names the field as the window shows it, not by its column.
    if (f->displayLabel() == f->fieldName())
        if (const QString caption = labelOf(this); !caption.isEmpty())
            f->setDisplayLabel(caption);
    try {
        f->setText(value());
    } catch (...) {
        // Refused while the record is saved from elsewhere ("Gravar"): the person is taken to the text to correct.
        if (!m_saindo && isVisible() && isEnabled() && !isReadOnly()) {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        }
        // Refused on leaving: once the message is read the person is back at the text, not typing on in the
        // next box with the refused text left behind.
        if (m_saindo)
            QTimer::singleShot(0, this, [this] {
                if (m_link.isModified() && isVisible() && isEnabled() && !isReadOnly()) {
                    setFocus(Qt::OtherFocusReason);
                    selectAll();
                }
            });
        throw;
    }
    m_link.setModified(false);
}

} // namespace kiv::platform::ui
