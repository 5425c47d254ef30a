// An in-memory table for reports: fixtures, client datasets, built rows.
#pragma once

#include "platform/report/ReportDataSource.h"

#include <QList>
#include <initializer_list>

namespace kiv::platform::report {

class MemoryDataSource : public ReportDataSource {
public:
    explicit MemoryDataSource(QStringList fields, QStringList labels = {});

    // Missing trailing values are null; extra values are refused.
    void addRow(QVariantList values);
    void reserve(int rows) { m_rows.reserve(rows); }
    void clear() { m_rows.clear(); }

    [[nodiscard]] QStringList fieldNames() const override { return m_fields; }
    [[nodiscard]] QString displayLabel(int field) const override;
    [[nodiscard]] int rowCount() const override { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] QVariant value(int row, int field) const override;

private:
    QStringList m_fields;
    QStringList m_labels;
    QList<QVariantList> m_rows;
};

} // namespace kiv::platform::report
