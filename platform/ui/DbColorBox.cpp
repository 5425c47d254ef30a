/*
 * Offers colours with swatches and keeps the choice in step with the field's colour text. The
 * constructor adds the standard entries, which stay; reload() puts at most one more after them,
 * and choose() writes the picked text and reloads.
 */
#include "platform/ui/DbColorBox.h"

#include "platform/ui/ColorText.h"
#include "platform/ui/UnhandledError.h"

#include <QPainter>
#include <QPixmap>

namespace kiv::platform::ui {

DbColorBox::DbColorBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // These names come from the table colorFromText searches, so the optional holds a value here.
    for (const QString& name : standardColorNames())
        (void)addColor(name, *colorFromText(name));
    m_standardCount = count();
    m_link.onDataEvent = [this](DataEvent) { reload(); };
    connect(this, &QComboBox::activated, this, [this](int index) { choose(index); });
}

int DbColorBox::addColor(const QString& text, const QColor& color)
{
    QPixmap swatch(16, 12);
    swatch.fill(color);
    // The outline reaches one pixel past the given size, so 15 by 11 borders the 16 by 12 swatch.
    QPainter(&swatch).drawRect(0, 0, 15, 11);
    addItem(QIcon(swatch), text, color);
    return count() - 1;
}

QColor DbColorBox::color() const
{
    return currentIndex() < 0 ? QColor() : itemData(currentIndex()).value<QColor>();
}

void DbColorBox::reload()
{
    m_loading = true;
    // A colour outside the standard list shows as an extra entry of its own.
    while (count() > m_standardCount)
        removeItem(count() - 1);
    db::Field* f = field();
    const std::optional<QColor> c = f ? colorFromText(f->asString()) : std::nullopt;
    int index = -1;
    if (c) {
        // Normalised first, so that "clLtGray" or "$00C0C0C0" finds the clSilver entry.
        const QString text = colorToText(*c);
        index = findText(text);
        if (index < 0)
            index = addColor(text, *c);
    }
    setCurrentIndex(index);
    m_loading = false;
}

void DbColorBox::choose(int index)
{
    if (m_loading || index < 0)
        return;
    // Copied before edit(), whose events may reload the list and remove the extra entry this index
    // points to.
    const QString text = itemText(index);
    guarded(this, [&] {
        if (!m_link.edit())
            return;
        if (db::Field* f = field())
            f->setAsString(text);
    });
    reload();
}

} // namespace kiv::platform::ui
