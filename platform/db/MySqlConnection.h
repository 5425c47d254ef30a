// The MySQL connection (MariaDB Connector/C), for the maker's central database.
#pragma once

#include "platform/db/SqlConnection.h"

typedef struct st_mysql MYSQL;

namespace kiv::platform::db {

class MySqlConnection : public SqlConnection {
public:
    MySqlConnection();
    ~MySqlConnection() override;

    void connect() override;
    void disconnect() override;
    [[nodiscard]] bool isConnected() const override;

    // Authorities (PEM file) the server's certificate must chain to. When set, the connection is TLS
    // or nothing, with the certificate and the host name verified.
    void setTlsCa(const QString& path) { m_tlsCa = path; }
    [[nodiscard]] QString tlsCa() const { return m_tlsCa; }

    using SqlConnection::startTransaction;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    [[nodiscard]] bool inTransaction() const override { return m_inTransaction; }

    // Parameters ":name" are sent through a prepared statement, never spliced.
    qint64 execSql(const QString& sql, const Params& params = {}) override;

    [[nodiscard]] MYSQL* native() const { return m_conn; }

private:
    QString m_tlsCa;
    friend class MySqlQuery;
    void check() const;
    [[noreturn]] void fail(const QString& prefix = {}) const;

    MYSQL* m_conn = nullptr;
    bool m_inTransaction = false;
};

} // namespace kiv::platform::db
