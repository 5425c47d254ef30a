// Errors of the database layer: every libpq / MariaDB failure becomes one of these, with the library's text.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::db {

// Base of every error raised by the database layer.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString sqlState = {}, QString primary = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(std::move(sqlState)),
          m_primary(std::move(primary)) {}
    [[nodiscard]] QString message() const { return m_message; }
    // Five-character SQLSTATE of the server when there is one ("23505", "57P01"), else empty.
    [[nodiscard]] QString sqlState() const { return m_sqlState; }
    // The server's one-line primary message, without DETAIL, HINT, CONTEXT or the statement (which may
    // quote the row's values); the message's first line when the server gave none.
    [[nodiscard]] QString primaryMessage() const
    {
        return m_primary.isEmpty() ? m_message.section(QLatin1Char('\n'), 0, 0).trimmed() : m_primary;
    }

private:
    QString m_message;
    QString m_sqlState;
    QString m_primary;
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

// Misuse of a transaction (nested start, commit without start).
class TransactionError : public DbError {
public:
    using DbError::DbError;
};

// Dataset misuse or a refused operation (closed dataset, not in edit mode, required field empty, ...).
class DatasetError : public DbError {
public:
    using DbError::DbError;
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
