// A database dataset (query or in-memory) read by the report engine, without copying its rows.
#pragma once

#include "platform/report/ReportDataSource.h"

#include <vector>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::platform::report {

class DatasetDataSource : public ReportDataSource {
public:
    // Visible fields only, in dataset order; rows as the dataset shows them (its sort and filter).
    explicit DatasetDataSource(const db::Dataset& dataset);

    [[nodiscard]] QStringList fieldNames() const override;
    [[nodiscard]] QString displayLabel(int field) const override;
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] QVariant value(int row, int field) const override;

private:
    const db::Dataset& m_dataset;
    std::vector<int> m_fields; // dataset field index of each visible field
};

} // namespace kiv::platform::report
