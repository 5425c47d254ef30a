/*
 * Presents a dataset to the report engine through field positions that count visible fields only.
 * The dataset is held by reference and must outlive this object.
 */
#include "platform/report/DatasetDataSource.h"

#include "platform/db/Dataset.h"

namespace kiv::platform::report {

DatasetDataSource::DatasetDataSource(const db::Dataset& dataset) : m_dataset(dataset)
{
    // The list is built once, so later visibility changes have no effect. With field 1 of 0..2
    // hidden, m_fields is {0, 2} and report field 1 reads dataset field 2.
    for (int i = 0; i < dataset.fieldCount(); ++i)
        if (dataset.field(i).isVisible())
            m_fields.push_back(i);
}

QStringList DatasetDataSource::fieldNames() const
{
    QStringList names;
    for (int i : m_fields)
        names << m_dataset.field(i).fieldName();
    return names;
}

QString DatasetDataSource::displayLabel(int field) const
{
    return m_dataset.field(m_fields.at(field)).displayLabel();
}

int DatasetDataSource::rowCount() const
{
    return m_dataset.isActive() ? m_dataset.recordCount() : 0;
}

QVariant DatasetDataSource::value(int row, int field) const
{
    return m_dataset.valueAt(row, m_fields.at(field));
}

} // namespace kiv::platform::report
