/*
 * Keeps report rows in memory as lists of values matched to the field names by position. A row may
 * be shorter than the field list, since reads past its end give a null value.
 */
#include "platform/report/MemoryDataSource.h"

#include "platform/report/ReportError.h"

namespace kiv::platform::report {

MemoryDataSource::MemoryDataSource(QStringList fields, QStringList labels)
    : m_fields(std::move(fields)), m_labels(std::move(labels))
{
}

void MemoryDataSource::addRow(QVariantList values)
{
    if (values.size() > m_fields.size())
        throw ReportError(QStringLiteral("Linha com %1 valores para %2 campos")
                              .arg(values.size()).arg(m_fields.size()));
    m_rows.append(std::move(values));
}

QString MemoryDataSource::displayLabel(int field) const
{
    // QList::value gives an empty string when there are fewer labels than fields, so the field
    // name takes its place.
    const QString label = m_labels.value(field);
    return label.isEmpty() ? m_fields.value(field) : label;
}

QVariant MemoryDataSource::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(field);
}

} // namespace kiv::platform::report
