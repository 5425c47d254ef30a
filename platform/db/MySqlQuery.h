// A read query on the MySQL connection; rows are held in memory like any dataset (read-only).
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/MySqlConnection.h"

#include <string>

namespace kiv::platform::db {

class MySqlQuery : public Dataset {
public:
    MySqlQuery() = default;
    explicit MySqlQuery(MySqlConnection& connection, const QString& sql = {});
    ~MySqlQuery() override;

    void setConnection(MySqlConnection& connection) { close(); m_connection = &connection; }
    void setSql(const QString& sql);
    [[nodiscard]] const QString& sql() const { return m_sql; }
    void addSql(const QString& line);
    [[nodiscard]] Params& params() { return m_params; }
    [[nodiscard]] Param& paramByName(const QString& name) { return m_params.byName(name); }
    void setParam(const QString& name, const QVariant& value) { m_params.byName(name).setValue(value); }
    qint64 execSql();
    [[nodiscard]] bool isReadOnly() const override { return true; }

protected:
    void doOpen() override;
    void doClose() override;
    [[nodiscard]] SourceCell sourceCell(int row, int column) const override;
    void doPost(std::vector<QVariant>& values, const std::vector<QVariant>* oldValues) override;
    void doDelete(const std::vector<QVariant>& values) override;

private:
    MySqlConnection* m_connection = nullptr;
    QString m_sql;
    Params m_params;
    std::string m_arena;                 // every cell's text, one after another
    std::vector<qint64> m_offsets;       // per cell: start in the arena, -1 for NULL
    std::vector<int> m_lengths;
    int m_columns = 0;
};

} // namespace kiv::platform::db
