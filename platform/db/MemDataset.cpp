/*
 * Holds a dataset whose rows live only in memory. Opening requires declared fields and yields no
 * rows; loadFrom can take over the structure of another dataset and then copies its rows, matching
 * fields by name.
 */
#include "platform/db/MemDataset.h"

#include "platform/db/DbError.h"

namespace kiv::platform::db {

// Closes here because, once the base destructor runs, virtual calls no longer reach this class.
MemDataset::~MemDataset() { close(); }

void MemDataset::doOpen()
{
    // the declared fields are the structure; rows start empty
    if (fieldCount() == 0)
        throw DatasetError(QStringLiteral("%1: no fields defined").arg(name()));
}

void MemDataset::emptyDataset()
{
    checkActive();
    // Drops a pending edit first, so the row being discarded is not left in edit state.
    if (isEditing())
        cancel();
    close();
    open();
}

void MemDataset::loadFrom(Dataset& source)
{
    if (!source.isActive())
        throw DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    close();
    if (fieldCount() == 0) {
        for (Field* f : source.fields()) {
            // Kinds other than Calculated become Data, so looked-up values, for instance, are
            // stored as plain copies.
            Field& mine = addField(f->fieldName(), f->dataType(), f->size(),
                                   f->kind() == FieldKind::Calculated ? FieldKind::Calculated : FieldKind::Data);
            mine.setDisplayLabel(f->displayLabel());
            mine.setDisplayFormat(f->displayFormat());
            mine.setEditMask(f->editMask());
            mine.setVisible(f->isVisible());
            mine.setRequired(f->isRequired());
            mine.setPrecision(f->precision());
        }
    }
    open();
    // map by name: the memory dataset may declare fewer or other fields
    std::vector<int> from(static_cast<size_t>(fieldCount()), -1);
    for (int i = 0; i < fieldCount(); ++i) {
        // Calculated fields keep -1, as do fields the source lacks; their values start as invalid
        // QVariants.
        if (field(i).kind() == FieldKind::Calculated)
            continue;
        if (Field* f = source.findField(field(i).fieldName()))
            from[static_cast<size_t>(i)] = f->index();
    }
    const int rows = source.recordCount();
    for (int r = 0; r < rows; ++r) {
        std::vector<QVariant> values(static_cast<size_t>(fieldCount()));
        for (int i = 0; i < fieldCount(); ++i)
            if (from[static_cast<size_t>(i)] >= 0)
                values[static_cast<size_t>(i)] = source.valueAt(r, from[static_cast<size_t>(i)]);
        appendRecordValues(std::move(values));
    }
    rowsLoaded();
}

void MemDataset::refresh()
{
    checkBrowseMode();
    if (onBeforeRefresh)
        onBeforeRefresh(*this);
    if (onAfterRefresh)
        onAfterRefresh(*this);
}

std::vector<int> MemDataset::keyFieldIndexes()
{
    std::vector<int> out;
    if (!isActive())
        return out;
    // "a; b" gives the indexes of a and b: empty parts are skipped and spaces trimmed.
    for (const QString& k : m_keyFieldsText.split(u';', Qt::SkipEmptyParts))
        out.push_back(fieldByName(k.trimmed()).index());
    return out;
}

} // namespace kiv::platform::db
