// Transaction guard: commit explicitly; leaving the scope without commit rolls back.
#pragma once

#include "platform/db/SqlConnection.h"

namespace kiv::platform::db {

class Transaction {
public:
    // Starts a transaction; throws TransactionError when one is already open on the connection.
    explicit Transaction(SqlConnection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws when the transaction was lost with the connection (TransactionLostError) or fails.
    void commit();
    void rollback();
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    SqlConnection& m_connection;
    quint64 m_serial = 0;
    bool m_active = false;
};

} // namespace kiv::platform::db
