// Transaction guards: commit explicitly; leaving the scope without commit rolls back.
#pragma once

#include "platform/db/SqlConnection.h"

#include <optional>

namespace kiv::platform::db {

// The outermost unit of work on a connection. While it is open, a commit from anywhere else is
// refused and a rollback from anywhere else leaves every further statement refused until the guard
// ends, so a routine that ends the caller's transaction cannot leave the caller writing statement
// by statement outside it.
class Transaction {
public:
    // Starts a transaction; throws TransactionError when one is already open on the connection.
    // `alsoRun`: statements without parameters run at its start (SqlConnection::startTransaction).
    explicit Transaction(SqlConnection& connection, const QString& alsoRun = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when the transaction was lost with the connection (TransactionLostError), was rolled
    // back inside the guard's scope (TransactionError) or fails.
    void commit();
    void rollback();
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    SqlConnection& m_connection;
    quint64 m_serial = 0;
    bool m_active = false;
};

// A unit of work inside whatever the caller has open: a transaction of its own when none is open,
// else a savepoint in the caller's, so its rollback undoes only its own statements and never ends
// the caller's transaction (which the caller commits or rolls back).
class Savepoint {
public:
    // `alsoRun`: statements without parameters run with the savepoint, in the same round trip.
    explicit Savepoint(SqlConnection& connection, const QString& alsoRun = {});
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Commits its own transaction, or releases the savepoint (the caller's commit makes it stand).
    void commit();
    void rollback();
    [[nodiscard]] bool ownsTransaction() const { return m_own.has_value(); }

private:
    SqlConnection& m_connection;
    std::optional<Transaction> m_own;
    QString m_name;
    bool m_active = false;
};

} // namespace kiv::platform::db
