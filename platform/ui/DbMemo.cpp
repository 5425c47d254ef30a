#include "platform/ui/DbMemo.h"

#include "platform/ui/UnhandledError.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace kiv::platform::ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    m_link.onUpdateData = [this] {
        if (db::Field* f = field())
            f->setAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_link.setModified(true);
    });
}

void DbMemo::reload()
{
    db::Field* f = field();
    m_loading = true;
    setPlainText(f ? f->asString() : QString());
    m_loading = false;
    m_link.setModified(false);
}

void DbMemo::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const bool changes = (t.size() == 1 && (t[0].isPrint() || t[0] == QLatin1Char('\r')))
                      || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
                      || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut);
    if (changes && !isReadOnly()) {
        bool canEdit = false;
        guarded(this, [&] { canEdit = m_link.edit(); });
        if (!canEdit) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    guarded(this, [this] { m_link.updateRecord(); });
}

} // namespace kiv::platform::ui
