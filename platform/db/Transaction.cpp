/*
 * Two scope guards over one SqlConnection, which must outlive them. Transaction leaves the serial
 * of its transaction on the connection, and the two checks below turn the connection's state into
 * refusals. Savepoint holds a Transaction of its own when none is open, else sends savepoint
 * statements named by a depth counter on the connection. Nested guards must therefore end
 * innermost first.
 */
#include "platform/db/Transaction.h"

#include "platform/db/DbError.h"

#include <QDebug>

namespace kiv::platform::db {

namespace {

const QString kUndone = QStringLiteral(
    "A transação foi desfeita por uma rotina interna antes de ser confirmada; nada foi gravado.");

// Runs `f` as the guard's own end of its transaction.
template <class F>
void asGuard(bool& ending, F&& f)
{
    // The flag is up only while `f` runs and comes down on a throw too; left up, it would mark
    // later calls as the guard's own.
    ending = true;
    try {
        f();
    } catch (...) {
        ending = false;
        throw;
    }
    ending = false;
}

} // namespace

void SqlConnection::checkCommit() const
{
    if (endingGuarded())
        throw TransactionError(QStringLiteral(
            "A transação pertence à rotina que a abriu: uma rotina interna usa um savepoint e não a confirma."));
}

void SqlConnection::checkUsable() const
{
    if (m_undone)
        throw TransactionError(kUndone);
}

// The serial is read after the start, so it is this transaction's. If the start throws, the
// connection is left unmarked and no destructor runs.
Transaction::Transaction(SqlConnection& connection, const QString& alsoRun) : m_connection(connection)
{
    m_connection.startTransaction(alsoRun);
    m_serial = m_connection.transactionSerial();
    m_connection.m_guarded = m_serial;
    m_connection.m_undone = false;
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
    // Inactive before anything can throw: after a failed commit the destructor does nothing.
    m_active = false;
    // Copied before the reset, which lets later statements through even though this commit throws.
    const bool undone = m_connection.m_undone;
    m_connection.m_guarded = 0;
    m_connection.m_undone = false;
    if (undone)
        throw TransactionError(kUndone);
    // An open transaction is not enough: if the guard took serial 7 and the connection now reports
    // 8, that one belongs to someone else and must not be committed here.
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
    m_connection.m_undone = false;
    if (m_connection.inTransaction() && m_connection.transactionSerial() == m_serial)
        asGuard(m_connection.m_guardEnding, [this] { m_connection.rollback(); });
    m_connection.m_guarded = 0;
}

Savepoint::Savepoint(SqlConnection& connection, const QString& alsoRun) : m_connection(connection)
{
    if (!m_connection.inTransaction()) {
        m_own.emplace(m_connection, alsoRun);
    } else {
        // With one savepoint open the next is kiv_savepoint_2. The counter rises only after the
        // statement succeeds, so a failure leaves the depth as it was.
        m_name = QStringLiteral("kiv_savepoint_%1").arg(m_connection.m_savepoints + 1);
        m_connection.execSql(QStringLiteral("savepoint ") + m_name + (alsoRun.isEmpty() ? QString() : QStringLiteral("; ") + alsoRun));
        ++m_connection.m_savepoints;
    }
    m_active = true;
}

Savepoint::~Savepoint()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const DbError& e) {
        qWarning() << "rollback to savepoint failed:" << e.message();
    }
}

void Savepoint::commit()
{
    if (!m_active)
        throw TransactionError(QStringLiteral("Não há transação ativa para confirmar."));
    m_active = false;
    if (m_own) {
        m_own->commit();
        return;
    }
    --m_connection.m_savepoints;
    m_connection.execSql(QStringLiteral("release savepoint ") + m_name);
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_own) {
        m_own->rollback();
        return;
    }
    --m_connection.m_savepoints;
    // Gone with the connection or undone already: nothing of it is left to take back.
    if (!m_connection.inTransaction() || m_connection.transactionUndone())
        return;
    // In SQL, rolling back to a savepoint keeps it defined; the release removes it, so the next
    // one at this depth can take the name.
    m_connection.execSql(QStringLiteral("rollback to savepoint ") + m_name);
    m_connection.execSql(QStringLiteral("release savepoint ") + m_name);
}

} // namespace kiv::platform::db
