/*
 * Shows a field as a tick and writes the user's click back. Link events and clicks both end in
 * reload(), which works the tick out from the field again, so the field and not the click decides
 * what is shown.
 */
#include "platform/ui/DbCheckBox.h"

#include "platform/ui/UnhandledError.h"

namespace kiv::platform::ui {

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    init();
}

DbCheckBox::DbCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    init();
}

void DbCheckBox::init()
{
    m_link.onDataEvent = [this](DataEvent) { reload(); };
}

bool DbCheckBox::listed(const QString& list, const QString& value)
{
    // Entries compare whole and without case: with "SIM;S", "s" counts as checked and "SI" does
    // not.
    for (const QString& v : list.split(QLatin1Char(';'))) {
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DbCheckBox::reload()
{
    db::Field* f = field();
    // No field, a null value and a text outside the checked list all show as unchecked.
    bool on = false;
    if (f && !f->isNull())
        on = f->dataType() == db::FieldType::Boolean ? f->asBoolean() : listed(m_checked, f->asString());
    setChecked(on);
}

void DbCheckBox::nextCheckState()
{
    // Read before edit(), whose events may reload the box.
    const bool wanted = !isChecked();
    guarded(this, [&] {
        if (!m_link.edit())
            return;
        db::Field* f = field();
        if (!f)
            return;
        if (f->dataType() == db::FieldType::Boolean)
            f->setAsBoolean(wanted);
        else
            f->setAsString((wanted ? m_checked : m_unchecked).section(QLatin1Char(';'), 0, 0));
    });
    // The box shows what the field now holds (unchanged when it could not be edited).
    reload();
}

} // namespace kiv::platform::ui
