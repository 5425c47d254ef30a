// An in-memory dataset: fields defined by code, rows edited in memory, loaded from another dataset.
#pragma once

#include "platform/db/Dataset.h"

namespace kiv::platform::db {

class MemDataset : public Dataset {
public:
    MemDataset() = default;
    ~MemDataset() override;

    // Opens empty with the fields declared by addField (the classic CreateDataSet).
    void createDataset() { open(); }
    // Drops every row; stays open.
    void emptyDataset();
    // Copies the structure (when this one has no fields) and every visible row of `source`,
    // then opens; the source's current record is kept.
    void loadFrom(Dataset& source);
    // Key fields used by bookmarks across reloads ("id" or "a;b"); optional.
    void setKeyFields(const QString& fields) { m_keyFieldsText = fields; }
    // The rows are the data: nothing to re-read; a pending edit is posted.
    void refresh() override;

protected:
    void doOpen() override;
    std::vector<int> keyFieldIndexes() override;
    [[nodiscard]] bool keyKnown() const override { return !m_keyFieldsText.isEmpty(); }

private:
    QString m_keyFieldsText;
};

} // namespace kiv::platform::db
