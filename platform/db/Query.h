// A query on the PostgreSQL connection: SQL text with named parameters, rows written back by key.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/SqlParams.h"

namespace kiv::platform::db {

class Query : public Dataset {
public:
    Query() = default;
    explicit Query(Connection& connection, const QString& sql = {});
    ~Query() override;

    void setConnection(Connection& connection);
    [[nodiscard]] Connection* connection() const { return m_connection; }

    // Changing the text closes the query; parameters of the same name keep their values.
    void setSql(const QString& sql);
    [[nodiscard]] const QString& sql() const { return m_sql; }
    void clearSql() { setSql(QString()); }
    // Adds a line (the classic SQL.Add): joined with a line break.
    void addSql(const QString& line);

    [[nodiscard]] Params& params() { return m_params; }
    [[nodiscard]] const Params& params() const { return m_params; }
    [[nodiscard]] int paramCount() const { return m_params.count(); }
    [[nodiscard]] Param& paramByName(const QString& name) { return m_params.byName(name); }
    void setParam(const QString& name, const QVariant& value) { m_params.byName(name).setValue(value); }

    // Opens on rows already read (the answer of Connection::execAsync) instead of running the statement;
    // the statement text stays what it was, for a later open or refresh.
    void openWith(PgResult rows);

    // Runs a command (insert, update, delete, DDL); returns and keeps the affected row count.
    qint64 execSql();
    [[nodiscard]] qint64 rowsAffected() const { return m_rowsAffected; }

    // Table written by post and delete; by default the table the first column comes from.
    void setUpdateTable(const QString& table);
    // Key columns "id" or "a;b"; by default the table's primary key.
    void setKeyFields(const QString& fields);
    [[nodiscard]] const QString& keyFields() const { return m_keyFieldsText; }
    // Fetch column defaults (sequence values) on append, so the new row has its key at once. On by default.
    void setFetchDefaults(bool on) { m_fetchDefaults = on; }
    // Re-read the written row (RETURNING *) after post. On by default; with it a post or a delete is refused
    // (RecordChangedError) when the row was changed elsewhere since it was read.
    void setRefreshAfterPost(bool on) { m_refreshAfterPost = on; }
    // Read-only: no post or delete.
    void setReadOnly(bool on) { m_readOnly = on; }
    [[nodiscard]] bool isReadOnly() const override { return m_readOnly || m_uniDirectional; }

    // At most this many rows are read on open (0: all); the server is told to stop after them.
    // For look-ups that show the first matches of a wide search. Takes effect at the next open.
    void setRowLimit(int rows) { m_rowLimit = rows > 0 ? rows : 0; }
    [[nodiscard]] int rowLimit() const { return m_rowLimit; }
    // Rows read one at a time (single-row mode), each next() dropping the one before, so any
    // number of rows takes the memory of one: reports and exports over large tables. Read-only and
    // forward-only (moving back, sort, filter, locate, refresh refuse), and while it is open its
    // connection runs nothing else. Takes effect at the next open.
    void setUniDirectional(bool on) { m_uniDirectional = on; }
    [[nodiscard]] bool isUniDirectional() const { return m_uniDirectional; }

protected:
    void doOpen() override;
    void doClose() override;
    [[nodiscard]] SourceCell sourceCell(int row, int column) const override;
    void doPost(std::vector<QVariant>& values, const std::vector<QVariant>* oldValues) override;
    void doDelete(const std::vector<QVariant>& values) override;
    void doInitRecord(std::vector<QVariant>& values) override;
    [[nodiscard]] std::vector<int> keyFieldIndexes() override;
    [[nodiscard]] bool keyKnown() const override { return m_keyResolved; }
    [[nodiscard]] bool fetchNextRow() override;

private:
    struct UpdateTarget {
        std::shared_ptr<const TableInfo> table;
        std::vector<int> keyFields;                  // dataset field indexes
        QString keyError;                            // why there is no key (update/delete refuse)
        std::vector<std::pair<int, const TableColumn*>> columns; // writable fields and their column
    };
    [[nodiscard]] Connection& conn() const;
    [[nodiscard]] const UpdateTarget& target();
    void fillFromRow(std::vector<QVariant>& values, PGresult* result, int row);
    // The target row read again under a lock (`where` by the key, in `params`): throws
    // RecordChangedError when it is gone, or when a column the post writes (`escritas`) holds neither
    // what was read (`lidos`) nor what is written (`novos`).
    void confereLinhaLida(const std::vector<QVariant>& lidos, const std::vector<QVariant>& novos,
                          const std::vector<std::pair<int, const TableColumn*>>& escritas, const QString& where,
                          const Params& params);
    void openLimited(RowStream rows, PgResult first);
    [[nodiscard]] static std::vector<FieldSpec> specsOf(const PGresult* res);

    Connection* m_connection = nullptr;
    QString m_sql;
    ParsedSql m_parsed;
    bool m_parsedValid = false;
    Params m_params;
    PGresult* m_result = nullptr;
    PGresult* m_given = nullptr;   // rows handed to openWith, taken by the open
    int m_rowLimit = 0;
    bool m_uniDirectional = false;
    std::unique_ptr<RowStream> m_stream;   // unidirectional: the rows still to come
    // rows read under a limit, packed: each cell's text ends in '\0'; offset -1 is NULL
    QByteArray m_cellText;
    std::vector<int> m_cellOffset;
    std::vector<int> m_cellLength;
    int m_heldColumns = 0;
    bool m_binaryCells = false;   // cells of the held result in binary form (their length is asked for)
    qint64 m_rowsAffected = 0;

    QString m_updateTableName;
    QString m_keyFieldsText;
    bool m_fetchDefaults = true;
    bool m_refreshAfterPost = true;
    bool m_readOnly = false;
    bool m_keyResolved = false;
    std::unique_ptr<UpdateTarget> m_target;
};

} // namespace kiv::platform::db
