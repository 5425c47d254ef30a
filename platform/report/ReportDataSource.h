// What the report engine reads its rows through; the database dataset is adapted to it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kiv::platform::report {

// Rows are read by position, so pages can be drawn again in any order (preview, export)
// without the engine copying the data. Numeric values may be a kiv::platform::Decimal
// carried in the QVariant; dates as QDate or QDateTime; null as an invalid QVariant.
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;

    [[nodiscard]] virtual QStringList fieldNames() const = 0;
    // Caption for spreadsheet exports; the field name unless the source knows better.
    [[nodiscard]] virtual QString displayLabel(int field) const;
    [[nodiscard]] virtual int rowCount() const = 0;
    [[nodiscard]] virtual QVariant value(int row, int field) const = 0;

    // Case-blind, like the database's unquoted names; -1 when absent.
    [[nodiscard]] int fieldIndex(const QString& name) const;
};

} // namespace kiv::platform::report
