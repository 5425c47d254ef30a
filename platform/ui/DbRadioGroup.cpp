#include "platform/ui/DbRadioGroup.h"

#include "platform/ui/UnhandledError.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kiv::platform::ui {

DbRadioGroup::DbRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    m_group->setExclusive(false);   // no button checked is a valid state (no value)
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
}

void DbRadioGroup::setItems(const QStringList& captions)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    m_items = captions;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setAutoExclusive(false);
        m_group->addButton(b, i);
        m_layout->addWidget(b);
    }
    reload();
}

QString DbRadioGroup::valueOf(int index) const
{
    return index < m_values.size() ? m_values[index] : m_items.value(index);
}

int DbRadioGroup::itemIndex() const
{
    for (QAbstractButton* b : m_group->buttons()) {
        if (b->isChecked())
            return m_group->id(b);
    }
    return -1;
}

void DbRadioGroup::reload()
{
    db::Field* f = field();
    const QString value = f && !f->isNull() ? f->asString() : QString();
    int index = -1;
    for (int i = 0; i < m_items.size() && f && !f->isNull(); ++i) {
        if (valueOf(i) == value) {
            index = i;
            break;
        }
    }
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
}

void DbRadioGroup::choose(int index)
{
    guarded(this, [&] {
        if (m_link.edit()) {
            if (db::Field* f = field())
                f->setAsString(valueOf(index));
        }
    });
    reload();
    if (onChange && itemIndex() == index)
        guarded(this, onChange);
}

} // namespace kiv::platform::ui
