// Errors of the database layer: every libpq / MariaDB failure becomes one of these, with the library's text.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::db {

// What the server reported with a failed statement, beside its text.
struct ServerDiagnostics {
    QString sqlState;     // "23505"
    QString primary;      // one line, without DETAIL, HINT or the statement
    QString detail;       // may quote the row's values: for the local log only
    QString constraint;   // the key, check or foreign key named by the server
    QString table;
    QString column;
    QString serverText;   // the library's whole text
};

// Base of every error raised by the database layer.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString sqlState = {}, QString primary = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(std::move(sqlState)),
          m_primary(std::move(primary)) {}
    // A server's failure: `message` is the user's text (DbMessages.h), the server's own stays in
    // serverMessage() for the log.
    DbError(const QString& message, const ServerDiagnostics& d)
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(d.sqlState),
          m_primary(d.primary), m_server(d.serverText), m_constraint(d.constraint), m_table(d.table),
          m_column(d.column) {}
    [[nodiscard]] QString message() const { return m_message; }
    // Five-character SQLSTATE of the server when there is one ("23505", "57P01"), else empty.
    [[nodiscard]] QString sqlState() const { return m_sqlState; }
    // The server's one-line primary message, without DETAIL, HINT, CONTEXT or the statement (which may
    // quote the row's values); the message's first line when the server gave none.
    [[nodiscard]] QString primaryMessage() const
    {
        return m_primary.isEmpty() ? m_message.section(QLatin1Char('\n'), 0, 0).trimmed() : m_primary;
    }
    // The library's own text (English or the server's language, with its DETAIL): for the log, never
    // for the user; the message itself when the error was not translated.
    [[nodiscard]] QString serverMessage() const { return m_server.isEmpty() ? m_message : m_server; }
    // The message was translated from the SQLSTATE: it is meant for the user as it stands.
    [[nodiscard]] bool translated() const { return !m_server.isEmpty() && m_server != m_message; }
    [[nodiscard]] QString constraintName() const { return m_constraint; }
    [[nodiscard]] QString tableName() const { return m_table; }
    [[nodiscard]] QString columnName() const { return m_column; }

private:
    QString m_message;
    QString m_sqlState;
    QString m_primary;
    QString m_server;
    QString m_constraint;
    QString m_table;
    QString m_column;
};

// Connecting failed, or a statement failed on the server.
class ConnectionError : public DbError {
public:
    using DbError::DbError;
};

// The connection was lost and the statement was not (or could not be) repeated.
class ConnectionLostError : public ConnectionError {
public:
    using ConnectionError::ConnectionError;
};

// The connection was lost inside a transaction: the server rolled the transaction back.
class TransactionLostError : public ConnectionLostError {
public:
    using ConnectionLostError::ConnectionLostError;
};

// The connection was lost while the server was answering COMMIT: the transaction may or may not
// have been committed. A save that wrote a SaveMark settles it by asking (SaveMark.h).
class CommitLostError : public TransactionLostError {
public:
    using TransactionLostError::TransactionLostError;
};

// Misuse of a transaction (nested start, commit without start, a commit or rollback of a transaction
// that a guard of the caller holds).
class TransactionError : public DbError {
public:
    using DbError::DbError;
};

// Dataset misuse or a refused operation (closed dataset, not in edit mode, required field empty, ...).
class DatasetError : public DbError {
public:
    using DbError::DbError;
};

// The row was changed or deleted at another workstation since the dataset read it: the post wrote
// nothing and the record stays in edit with what the user typed.
inline const QString kRecordChangedMessage =
    QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.");
class RecordChangedError : public DatasetError {
public:
    RecordChangedError() : DatasetError(kRecordChangedMessage) {}
};

// A value that cannot be converted to the field's type ("'abc' is not a valid integer value").
class ConversionError : public DatasetError {
public:
    using DatasetError::DatasetError;
};

// A malformed filter expression; position() is the 0-based offset in the text.
class FilterError : public DatasetError {
public:
    FilterError(const QString& message, int position) : DatasetError(message), m_position(position) {}
    [[nodiscard]] int position() const { return m_position; }

private:
    int m_position;
};

// Silent abort: a handler (set-text, validate, before-post ...) refuses the operation without a message.
// Callers that drive the dataset from the UI catch it and show nothing.
class Aborted : public DbError {
public:
    Aborted() : DbError(QStringLiteral("Operation aborted")) {}
};

// Throws Aborted: the classic way for a handler to cancel what triggered it.
[[noreturn]] inline void abortOperation() { throw Aborted(); }

} // namespace kiv::platform::db
