// What the PostgreSQL and the MySQL connections have in common.
#pragma once

#include "platform/db/SqlParams.h"

#include <QString>

namespace kiv::platform::db {

class Transaction;
class Savepoint;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Server: a host name, an IP address or (PostgreSQL) a Unix socket folder.
    void setServer(const QString& server) { m_server = server; }
    void setPort(int port) { m_port = port; }
    void setUsername(const QString& user) { m_user = user; }
    void setPassword(const QString& password) { m_password = password; }
    void setDatabase(const QString& database) { m_database = database; }
    void setApplicationName(const QString& name) { m_applicationName = name; }
    void setCharset(const QString& charset) { m_charset = charset; }
    // Seconds; 0 waits without limit.
    void setConnectTimeout(int seconds) { m_connectTimeout = seconds; }

    [[nodiscard]] QString server() const { return m_server; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString username() const { return m_user; }
    [[nodiscard]] QString database() const { return m_database; }
    [[nodiscard]] QString applicationName() const { return m_applicationName; }
    [[nodiscard]] QString charset() const { return m_charset; }
    [[nodiscard]] int connectTimeout() const { return m_connectTimeout; }

    // Throws ConnectionError with the library's message.
    virtual void connect() = 0;
    virtual void disconnect() = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
    void setConnected(bool on) { on ? connect() : disconnect(); }

    // One transaction at a time: a second start throws TransactionError.
    virtual void startTransaction() = 0;
    // The same, then `alsoRun` (statements without parameters) at the transaction's start: where the driver can,
    // in the same round trip.
    virtual void startTransaction(const QString& alsoRun)
    {
        startTransaction();
        if (!alsoRun.isEmpty())
            execSql(alsoRun);
    }
    virtual void commit() = 0;
    virtual void rollback() = 0;
    [[nodiscard]] virtual bool inTransaction() const = 0;
    // Bumped on every start; a guard uses it to tell that its transaction is gone.
    [[nodiscard]] quint64 transactionSerial() const { return m_txSerial; }
    // A routine inside a guarded transaction rolled it back: every statement is refused until the
    // guard ends, so the caller cannot go on writing outside any transaction.
    [[nodiscard]] bool transactionUndone() const { return m_undone; }

    // A command; returns the affected row count (0 for statements without one).
    virtual qint64 execSql(const QString& sql, const Params& params = {}) = 0;

protected:
    friend class Transaction;
    friend class Savepoint;

    // The open transaction belongs to a guard and someone else is ending it.
    [[nodiscard]] bool endingGuarded() const { return m_guarded != 0 && m_guarded == m_txSerial && !m_guardEnding; }
    // Called by commit and rollback: the first refuses, the second lets the transaction go and
    // dooms what the guard's scope would still run.
    void checkCommit() const;
    void noteRollback() { if (endingGuarded()) m_undone = true; }
    void checkUsable() const;

    SqlConnection(QString applicationName, int port, QString charset)
        : m_port(port), m_applicationName(std::move(applicationName)), m_charset(std::move(charset)) {}

    QString m_server;
    int m_port;
    QString m_user;
    QString m_password;
    QString m_database;
    QString m_applicationName;
    QString m_charset;
    int m_connectTimeout = 0;
    quint64 m_txSerial = 0;
    quint64 m_guarded = 0;      // serial of the transaction a Transaction guard holds (0: none)
    bool m_guardEnding = false; // the guard itself is ending it
    bool m_undone = false;
    int m_savepoints = 0;       // savepoints open, for their names
};

} // namespace kiv::platform::db
