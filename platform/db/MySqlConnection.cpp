/*
 * Runs connections, transactions and statements through the MySQL C client library. connect
 * creates the handle that the other operations need, and m_inTransaction mirrors the transaction
 * state on the client side. execSql turns named parameters into bound ones, prepares and executes
 * the statement, and reports the affected rows. Library errors are raised as ConnectionError.
 */
#include "platform/db/MySqlConnection.h"

#include "platform/db/DbError.h"

#include <mysql.h>

#include <vector>

namespace kiv::platform::db {

namespace {

// Parameters of a prepared statement, all sent as text (the server converts them).
struct StatementParams {
    // The binds hold pointers into data, lengths and nulls. These vectors get their final size
    // before the first pointer is taken and must not grow later; the object must stay alive until
    // the statement has executed.
    std::vector<QByteArray> data;
    std::vector<MYSQL_BIND> binds;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls;

    StatementParams(const ParsedSql& parsed, const Params& params)
    {
        const size_t n = static_cast<size_t>(parsed.names.size());
        data.resize(n);
        binds.resize(n);
        lengths.resize(n);
        nulls.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Param* p = params.find(parsed.names[static_cast<qsizetype>(i)]);
            if (!p)
                throw DatasetError(QStringLiteral("Parameter '%1' not found").arg(parsed.names[static_cast<qsizetype>(i)]));
            const BoundValue b = bindValue(*p);
            MYSQL_BIND& bind = binds[i];
            bind = MYSQL_BIND{};
            nulls[i] = b.isNull ? 1 : 0;
            // Booleans arrive as "t" or "f" and are sent as "1" or "0". The type hint is checked
            // so that an ordinary text parameter "t" remains "t".
            data[i] = b.binary ? b.data : (b.data == "t" && p->typeHint() == QMetaType::Bool ? "1"
                                           : b.data == "f" && p->typeHint() == QMetaType::Bool ? "0" : b.data);
            lengths[i] = static_cast<unsigned long>(data[i].size());
            bind.buffer_type = b.isNull ? MYSQL_TYPE_NULL : (b.binary ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING);
            bind.buffer = data[i].data();
            bind.buffer_length = lengths[i];
            bind.length = &lengths[i];
            bind.is_null = &nulls[i];
        }
    }
};

} // namespace

MySqlConnection::MySqlConnection() : SqlConnection(QStringLiteral("KIV"), 3306, QStringLiteral("UTF8")) {}

MySqlConnection::~MySqlConnection()
{
    if (m_conn)
        mysql_close(m_conn);
}

// Reads the error from the connection handle, so it must run before that handle is closed or used
// for another call.
void MySqlConnection::fail(const QString& prefix) const
{
    const QString message = QString::fromUtf8(mysql_error(m_conn)).trimmed();
    const QString state = QString::fromLatin1(mysql_sqlstate(m_conn));
    throw ConnectionError(prefix.isEmpty() ? message : prefix + message, state);
}

void MySqlConnection::connect()
{
    if (m_conn)
        disconnect();
    m_conn = mysql_init(nullptr);
    if (!m_conn)
        throw ConnectionError(QStringLiteral("out of memory"));
    QByteArray charset = m_charset.toLower().toLatin1();
    // MySQL's "utf8" stores at most three bytes a character; utf8mb4 covers all of Unicode,
    // including emoji. The constructor's default UTF8 therefore ends up as utf8mb4.
    if (charset == "utf8" || charset.isEmpty())
        charset = "utf8mb4";
    // Options take effect only if set between mysql_init and mysql_real_connect.
    mysql_options(m_conn, MYSQL_SET_CHARSET_NAME, charset.constData());
    if (m_connectTimeout > 0) {
        const unsigned int t = static_cast<unsigned int>(m_connectTimeout);
        mysql_options(m_conn, MYSQL_OPT_CONNECT_TIMEOUT, &t);
    }
    mysql_optionsv(m_conn, MYSQL_OPT_CONNECT_ATTR_ADD, "program_name", m_applicationName.toUtf8().constData());
    const QByteArray ca = m_tlsCa.toLocal8Bit();
    // Naming a CA file makes TLS mandatory and has the server certificate verified; without one,
    // none of the three options is set.
    if (!ca.isEmpty()) {
        const my_bool sim = 1;
        mysql_optionsv(m_conn, MYSQL_OPT_SSL_CA, ca.constData());
        mysql_optionsv(m_conn, MYSQL_OPT_SSL_ENFORCE, &sim);
        mysql_optionsv(m_conn, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim);
    }
    // A server that starts with '/' is a Unix socket path. The host is then "localhost", which
    // makes the client library use the socket instead of TCP.
    const bool socket = m_server.startsWith(u'/');
    const QByteArray host = socket ? QByteArray("localhost") : m_server.toUtf8();
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray db = m_database.toUtf8();
    const QByteArray sock = socket ? m_server.toUtf8() : QByteArray();
    if (!mysql_real_connect(m_conn, host.isEmpty() ? nullptr : host.constData(), user.constData(),
                            password.constData(), db.isEmpty() ? nullptr : db.constData(),
                            static_cast<unsigned int>(m_port), sock.isEmpty() ? nullptr : sock.constData(),
                            CLIENT_MULTI_RESULTS)) {
        // The error text belongs to the handle, so it is copied before the handle is closed.
        const QString message = QString::fromUtf8(mysql_error(m_conn)).trimmed();
        mysql_close(m_conn);
        m_conn = nullptr;
        throw ConnectionError(message);
    }
    m_inTransaction = false;
}

void MySqlConnection::disconnect()
{
    if (m_conn) {
        mysql_close(m_conn);
        m_conn = nullptr;
    }
    m_inTransaction = false;
}

// Tells only that a handle exists; it does not ask the server whether the link still works.
bool MySqlConnection::isConnected() const { return m_conn != nullptr; }

void MySqlConnection::check() const
{
    if (!m_conn)
        throw ConnectionError(QStringLiteral("Not connected"));
}

void MySqlConnection::startTransaction()
{
    checkUsable();
    check();
    if (m_inTransaction)
        throw TransactionError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    if (mysql_query(m_conn, "START TRANSACTION") != 0)
        fail();
    // Set only after the server accepted the statement, so a failed start leaves no transaction
    // marked as active.
    m_inTransaction = true;
    ++m_txSerial;
}

void MySqlConnection::commit()
{
    check();
    if (!m_inTransaction)
        throw TransactionError(QStringLiteral("Não há transação ativa para confirmar."));
    checkCommit();
    // Cleared before the server call, so the connection counts as outside a transaction even if
    // the commit fails. An exception from checkCommit, by contrast, would leave it active.
    m_inTransaction = false;
    if (mysql_commit(m_conn) != 0)
        fail();
}

void MySqlConnection::rollback()
{
    // Unlike commit, does nothing when no transaction is active, so callers need not check first.
    if (!m_inTransaction || !m_conn)
        return;
    noteRollback();
    m_inTransaction = false;
    if (mysql_rollback(m_conn) != 0)
        fail();
}

qint64 MySqlConnection::execSql(const QString& sql, const Params& params)
{
    checkUsable();
    check();
    const ParsedSql parsed = parseSql(sql, SqlDialect::MySql);
    MYSQL_STMT* stmt = mysql_stmt_init(m_conn);
    if (!stmt)
        fail();
    // Closes the statement on each way out, including the exceptions below, whose messages are
    // copied into strings before the statement goes.
    struct Closer {
        MYSQL_STMT* s;
        ~Closer() { mysql_stmt_close(s); }
    } closer{stmt};
    if (mysql_stmt_prepare(stmt, parsed.text.constData(), static_cast<unsigned long>(parsed.text.size())) != 0)
        throw ConnectionError(QString::fromUtf8(mysql_stmt_error(stmt)), QString::fromLatin1(mysql_stmt_sqlstate(stmt)));
    // Stays in scope through the execute call, because the library reads the parameter buffers at
    // that point.
    StatementParams bound(parsed, params);
    if (!bound.binds.empty() && mysql_stmt_bind_param(stmt, bound.binds.data()))
        throw ConnectionError(QString::fromUtf8(mysql_stmt_error(stmt)));
    if (mysql_stmt_execute(stmt) != 0)
        throw ConnectionError(QString::fromUtf8(mysql_stmt_error(stmt)), QString::fromLatin1(mysql_stmt_sqlstate(stmt)));
    const auto affected = mysql_stmt_affected_rows(stmt);
    // The library reports the highest unsigned value when there is no count, as for a query that
    // returns rows; that becomes 0 here.
    return affected == static_cast<my_ulonglong>(-1) ? 0 : static_cast<qint64>(affected);
}

} // namespace kiv::platform::db
