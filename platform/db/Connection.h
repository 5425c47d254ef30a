// The PostgreSQL connection (libpq): settings, transactions, lost-connection handling, COPY.
#pragma once

#include "platform/db/SqlConnection.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace kiv::platform::db {

class Connection;

// What the lost-connection handler chooses.
enum class RetryMode {
    Fail,             // the statement fails with ConnectionLostError
    Reconnect,        // reconnect, then the statement fails (the next one works)
    ReconnectExecute, // reconnect and run the statement again where that is safe
};

struct ConnectionLostInfo {
    Connection* connection = nullptr;
    QString component;        // the dataset or routine whose statement failed (its name, may be empty)
    QString cause;            // the library's message
    bool inTransaction = false;
    int attempt = 1;          // 1 on the first loss of this statement
    RetryMode retryMode = RetryMode::Fail; // set by the handler
};

// A column of a table as the catalogue has it.
struct TableColumn {
    QString name;
    int attnum = 0;
    bool notNull = false;
    bool hasDefault = false;
    bool identity = false;      // GENERATED ... AS IDENTITY: the server fills it
    bool generated = false;     // GENERATED ALWAYS AS (...) STORED: never written
    QString defaultExpr;        // catalogue text, e.g. nextval('clientes_id_cliente_seq'::regclass)
};

struct TableInfo {
    unsigned int oid = 0;
    QString schema;
    QString name;
    QString qualifiedName;      // quoted, ready for SQL
    std::vector<TableColumn> columns;
    QStringList primaryKey;     // column names in key order

    [[nodiscard]] const TableColumn* column(const QString& name) const;
    [[nodiscard]] const TableColumn* columnByAttnum(int attnum) const;
};

// Result of a statement; owns the PGresult.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(PGresult* r) : m_r(r) {}
    PgResult(PgResult&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ~PgResult();

    [[nodiscard]] PGresult* get() const { return m_r; }
    [[nodiscard]] PGresult* release() { auto* r = m_r; m_r = nullptr; return r; }
    [[nodiscard]] int rows() const;
    [[nodiscard]] int columns() const;
    [[nodiscard]] bool isNull(int row, int col) const;
    [[nodiscard]] QString text(int row, int col) const;
    [[nodiscard]] qint64 affectedRows() const;

private:
    PGresult* m_r = nullptr;
};

// Rows of one statement pulled one at a time (single-row mode), for results too large to hold.
// While it is open the connection runs nothing else; stop() or the destructor cancels the rest.
class RowStream {
public:
    RowStream() = default;
    RowStream(RowStream&& o) noexcept;
    RowStream& operator=(RowStream&& o) noexcept;
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;
    ~RowStream();

    // The next row as a one-row result; at the end once the final result without rows (it still
    // describes the columns), then a null result. Throws ConnectionError with the statement's error.
    [[nodiscard]] PgResult next();
    [[nodiscard]] bool isOpen() const { return m_conn != nullptr; }
    // Cancels what the server has not sent yet and drains the rest; the connection is free again.
    void stop();

private:
    friend class Connection;
    explicit RowStream(Connection* connection);
    void finish();

    Connection* m_conn = nullptr;
};

// How a statement may be repeated after a lost connection.
enum class Repeat {
    Never,    // a write whose fate is unknown: never run twice
    IfSafe,   // a read: repeated outside a transaction when the handler asks
};

class Connection : public SqlConnection {
public:
    Connection();
    ~Connection() override;

    void connect() override;
    void disconnect() override;
    [[nodiscard]] bool isConnected() const override;

    void startTransaction() override;
    void startTransaction(const QString& alsoRun) override;
    void commit() override;
    void rollback() override;
    [[nodiscard]] bool inTransaction() const override;

    qint64 execSql(const QString& sql, const Params& params = {}) override;
    // First column of the first row, or a null QVariant when there is no row.
    [[nodiscard]] QVariant selectValue(const QString& sql, const Params& params = {});

    // Runs a statement with its parameters bound (extended protocol, text format; without
    // parameters the simple protocol, so a script of several statements runs). Throws
    // ConnectionError; a lost connection goes through onConnectionLost first.
    [[nodiscard]] PgResult exec(const QString& sql, const Params& params, Repeat repeat,
                                const QString& component = {});
    [[nodiscard]] PgResult exec(const ParsedSql& parsed, const Params& params, Repeat repeat,
                                const QString& component = {});

    // Rows one at a time without holding the whole result (exports of large tables). The callback
    // returns false to stop. Not repeated after a lost connection: rows were already handed out.
    qint64 stream(const QString& sql, const Params& params, const std::function<bool(const PgResult& row)>& row);
    // The same as rows pulled by the caller. Not repeated after a lost connection either.
    [[nodiscard]] RowStream openRows(const ParsedSql& parsed, const Params& params);

    // A read sent without waiting for its answer, for a search that runs while the user types: `done` gets the
    // rows (or the server's error text) from the event loop once they are in. A newer execAsync, cancelAsync()
    // or any other statement on the connection cancels the read in flight, and its `done` is never called.
    // Each text is prepared once per session (so the server may keep one plan for it), up to a few dozen texts.
    // Not repeated after a lost connection (the error text says so).
    void execAsync(const QString& sql, const Params& params,
                   std::function<void(PgResult rows, const QString& error)> done);
    // Asks the server to stop the read in flight and waits for the session to be free; nothing when none.
    void cancelAsync();
    [[nodiscard]] bool asyncPending() const { return m_async != nullptr; }

    // COPY ... FROM STDIN: `copyStatement` is the COPY command; `data` is in its format.
    qint64 copyIn(const QString& copyStatement, const QByteArray& data);
    // Rows into `table` (columns named, checked against the catalogue) through COPY text format.
    qint64 copyRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

    // Called on a lost connection, before reconnecting; the handler sets info.retryMode.
    std::function<void(ConnectionLostInfo&)> onConnectionLost;

    // The libpq handle, for code that talks to libpq directly. Null while disconnected.
    [[nodiscard]] PGconn* native() const { return m_conn; }

    // Catalogue data of a table by OID (cached per connection; cleared on reconnect).
    [[nodiscard]] const TableInfo* tableInfo(unsigned int tableOid);
    [[nodiscard]] const TableInfo* tableInfo(const QString& tableName);
    // The same, shared: stays valid after the cache is cleared (reconnect, other database).
    [[nodiscard]] std::shared_ptr<const TableInfo> sharedTableInfo(unsigned int tableOid);
    void clearMetadataCache();

    // Identifier quoted for SQL (PQescapeIdentifier).
    [[nodiscard]] QString quoteIdentifier(const QString& name) const;

    // libpq conninfo of the current settings (the password is not part of it).
    [[nodiscard]] QString conninfo() const;

    // Root certificate (PEM file) a server reached over the network must chain to. A host that is not
    // this machine (not a socket folder, "localhost" or a loopback address) is only spoken to over TLS
    // with its certificate and name verified (libpq "verify-full"); empty: libpq's own root file.
    void setSslRootCert(const QString& path) { m_sslRootCert = path; }
    [[nodiscard]] QString sslRootCert() const { return m_sslRootCert; }
    // search_path sent in the connection request, which takes the place of what the database or the role sets
    // ("pg_catalog,pg_temp" for a superuser's session on a database others own). Names and commas only; empty:
    // "public". The request also asks read-write transactions: a role's own settings change no session.
    void setSearchPath(const QString& path) { m_searchPath = path; }
    // The zone every session of the program works in (an IANA name the server knows, "America/Manaus"): the
    // company's state's, so current_date, localtime and now() read the shop's day whatever a workstation's zone.
    // New sessions ask for it in their request; an open one takes it before its next statement outside a
    // transaction. Empty: the workstation's zone. A name that is not a zone name is refused (false).
    static bool setProgramTimeZone(const QByteArray& zone);
    [[nodiscard]] static QByteArray programTimeZone();
    [[nodiscard]] static bool isLocalHost(const QString& host);
    // The libpq keywords and values connect() uses (the password among them).
    [[nodiscard]] QList<std::pair<QByteArray, QByteArray>> connectionParameters() const;
    [[nodiscard]] int serverVersion() const;
    [[nodiscard]] int backendPid() const;
    // Statements sent to the server since the connection was made (round trips; a COPY counts once).
    [[nodiscard]] quint64 statementCount() const { return m_statements; }

private:
    friend class RowStream;
    friend class PreparedStatements;
    QString m_sslRootCert;
    QString m_searchPath;
    void ensureConnected() const;
    // A row-by-row read refuses another statement; a read sent with execAsync is cancelled first.
    void checkNotStreaming();
    struct Async;
    void readAsync();
    [[nodiscard]] bool isLost(const PGresult* r) const;
    [[nodiscard]] QString lastError(const PGresult* r) const;
    [[nodiscard]] QString sqlState(const PGresult* r) const;
    void reconnect();
    void reviveIfLost(const QString& component = {});
    void followProgramTimeZone();
    void lostWhileIdle(const QString& component);
    void loadTableInfo(TableInfo& info, const QString& where, const Params& params);

    PGconn* m_conn = nullptr;
    quint64 m_statements = 0;
    bool m_inTransaction = false;
    bool m_wanted = false;  // connect() was asked for and disconnect() not since
    QByteArray m_requestZone;  // the zone the session was asked for when it was made (a reset asks it again)
    QByteArray m_sessionZone;  // the zone the session is in
    quint64 m_zoneChange = 0;  // the program's zone change the session last followed
    RowStream* m_stream = nullptr;  // the open RowStream, let go when the connection closes first
    std::unique_ptr<Async> m_async; // the read sent with execAsync, until its answer is in
    QHash<unsigned int, std::shared_ptr<TableInfo>> m_tables;
    QHash<QByteArray, QByteArray> m_prepared; // text and parameter types of an execAsync read -> its name here
    // Text and parameter types -> name, for exec while a PreparedStatements is alive.
    [[nodiscard]] QByteArray preparedName(const QByteArray& key, const QByteArray& text, int n, const unsigned int* types,
                                          PGresult*& failed);
    QHash<QByteArray, QByteArray> m_preparedExec;
    quint64 m_preparedSerial = 0;
    bool m_preparing = false;
};

// While one lives, each statement with parameters that exec sends on the connection is prepared the first time the
// session sends its text and then run by name: the server parses it once per session, and plans it once when one
// plan serves every value. For a save's statements, which every station sends again and again. Up to a few hundred
// texts a session; the rest go as they are.
class PreparedStatements {
public:
    explicit PreparedStatements(Connection& c) : m_conn(c), m_was(c.m_preparing) { c.m_preparing = true; }
    ~PreparedStatements() { m_conn.m_preparing = m_was; }
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

private:
    Connection& m_conn;
    bool m_was;
};

// One row of a statement by column name, a null read as an empty text: for routines that read a few
// columns of small results by name.
using TextRow = QHash<QString, QString>;
[[nodiscard]] QList<TextRow> textRows(Connection& conn, const QString& sql, const Params& params = {});
[[nodiscard]] QList<TextRow> textRows(const PgResult& r);

// The database server's clock now, in UTC: the one clock of every workstation, whatever its own says.
[[nodiscard]] QDateTime serverNow(Connection& conn);

} // namespace kiv::platform::db
