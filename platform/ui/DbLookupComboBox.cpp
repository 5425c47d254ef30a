#include "platform/ui/DbLookupComboBox.h"

#include "platform/ui/UnhandledError.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>

namespace kiv::platform::ui {

DbLookupComboBox::DbLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    m_link.onDataEvent = [this](DataEvent) { showKey(); };
    m_list.onDataEvent = [this](DataEvent event) {
        // Moving through the choices does not change them; a format changes how they read.
        if (event == DataEvent::Active || event == DataEvent::Data || event == DataEvent::Format)
            reload();
    };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

void DbLookupComboBox::setListSource(DataSource* source)
{
    m_list.setDataSource(source);
}

void DbLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    reload();
}

void DbLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    reload();
}

void DbLookupComboBox::reload()
{
    rebuildItems();
    showKey();
}

void DbLookupComboBox::rebuildItems()
{
    m_loading = true;
    clear();
    db::Dataset* list = m_list.dataset();
    const QString shown = m_listField.section(QLatin1Char(';'), 0, 0);
    db::Field* key = list && list->isActive() ? list->findField(m_keyField) : nullptr;
    db::Field* text = list && list->isActive() ? list->findField(shown) : nullptr;
    if (key && text) {
        // A fixed-width column's padding is no part of the text shown (a narrow box showed only its end).
        for (int row = 0; row < list->recordCount(); ++row) {
            QString shownText = list->displayTextAt(row, text->index());
            while (shownText.endsWith(u' '))
                shownText.chop(1);
            addItem(shownText, list->valueAt(row, key->index()));
        }
    }
    // Qt selects the first item added to an empty box: it is no choice until showKey() finds the key.
    setCurrentIndex(-1);
    m_loading = false;
}

void DbLookupComboBox::setTypable(bool typable)
{
    if (typable == isEditable())
        return;
    setEditable(typable);
    if (!typable)
        return;
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setFilterMode(Qt::MatchStartsWith);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { chooseTyped(); });
    showKey();
}

void DbLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (isEditable() && event->reason() != Qt::PopupFocusReason)
        chooseTyped();
}

void DbLookupComboBox::chooseTyped()
{
    if (m_loading)
        return;
    if (completer() && completer()->popup())
        completer()->popup()->hide();
    const QString typed = currentText().trimmed();
    int found = typed.isEmpty() ? -1 : findText(typed, Qt::MatchFixedString);
    if (found < 0 && !typed.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (!itemText(i).startsWith(typed, Qt::CaseInsensitive))
                continue;
            if (found >= 0) {
                found = -1;   // more than one: the text names none of them
                break;
            }
            found = i;
        }
    }
    if (found >= 0) {
        setCurrentIndex(found);
        choose(found);
        return;
    }
    // Text that names no choice is no choice.
    guarded(this, [&] {
        if (dataField().isEmpty())
            m_keyValue = QVariant();
        else if (db::Field* f = field(); f && !f->isNull() && m_link.edit())
            f->clear();
    });
    m_loading = true;
    setCurrentIndex(-1);
    setEditText(typed);
    m_loading = false;
}

bool DbLookupComboBox::sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.toLongLong(&okA);
    const qlonglong nb = b.toLongLong(&okB);
    if (okA && okB)
        return na == nb;
    // A fixed-width key ("102 " of a char(4) column) is the same key as its text without the padding.
    const auto semBrancos = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    return semBrancos(a.toString()) == semBrancos(b.toString());
}

QVariant DbLookupComboBox::keyValue() const
{
    if (dataField().isEmpty())
        return m_keyValue;
    db::Field* f = field();
    return f && !f->isNull() ? f->value() : QVariant();
}

void DbLookupComboBox::setKeyValue(const QVariant& key)
{
    if (db::Field* f = field()) {
        if (m_link.edit())
            f->setValue(key);
    } else {
        m_keyValue = key;
    }
    showKey();
}

void DbLookupComboBox::showKey()
{
    const QVariant key = keyValue();
    int found = -1;
    for (int i = 0; i < count(); ++i) {
        if (sameKey(itemData(i), key)) {
            found = i;
            break;
        }
    }
    m_loading = true;
    setCurrentIndex(found);
    m_loading = false;
}

void DbLookupComboBox::choose(int index)
{
    if (m_loading || index < 0)
        return;
    QVariant key = itemData(index);
    // A fixed-width key is stored without its padding, as a typed one would be.
    if (key.typeId() == QMetaType::QString) {
        QString t = key.toString();
        while (t.endsWith(u' '))
            t.chop(1);
        key = t;
    }
    guarded(this, [&] {
        if (!dataField().isEmpty()) {
            if (!m_link.edit()) {
                showKey();
                return;
            }
            if (db::Field* f = field())
                f->setValue(key);
        } else {
            m_keyValue = key;
        }
        // The list's current row follows the choice; callers read it from there.
        if (db::Dataset* list = m_list.dataset(); list && list->isActive())
            (void)list->locate(m_keyField, key);
        showKey();
        if (onChange)
            onChange();
    });
}

} // namespace kiv::platform::ui
