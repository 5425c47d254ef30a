#include "platform/db/Transaction.h"

#include "platform/db/DbError.h"

#include <QDebug>

namespace kiv::platform::db {

Transaction::Transaction(SqlConnection& connection) : m_connection(connection)
{
    m_connection.startTransaction();
    m_serial = m_connection.transactionSerial();
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const DbError& e) {
        // A destructor must not throw; the server drops the transaction with the session anyway.
        qWarning() << "rollback failed:" << e.message();
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw TransactionError(QStringLiteral("Não há transação ativa para confirmar."));
    m_active = false;
    if (!m_connection.inTransaction() || m_connection.transactionSerial() != m_serial)
        throw TransactionLostError(
            QStringLiteral("A conexão com o servidor foi perdida e a transação foi desfeita."));
    m_connection.commit();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_connection.inTransaction() && m_connection.transactionSerial() == m_serial)
        m_connection.rollback();
}

} // namespace kiv::platform::db
