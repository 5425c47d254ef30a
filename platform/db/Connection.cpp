#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/DbMessages.h"

#include <libpq-fe.h>

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cstring>
#include <utility>

#include <QByteArrayList>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>

#include <atomic>

namespace kiv::platform::db {

namespace {

Q_LOGGING_CATEGORY(lcDb, "kiv.db")

const QString kTransactionLost =
    QStringLiteral("A conexão com o servidor foi perdida e a transação foi desfeita.");
const QString kCommitLost = QStringLiteral(
    "A conexão com o servidor foi perdida durante a confirmação da transação; "
    "verifique se os dados foram gravados antes de refazer a operação.");
const QString kNotRepeated = QStringLiteral(
    "A conexão com o servidor foi perdida; o comando não foi repetido para não gravar em dobro.");

QString trimmedMessage(const char* text)
{
    return QString::fromUtf8(text).trimmed();
}

QString diagnostic(const PGresult* r, int code)
{
    const char* s = r ? PQresultErrorField(r, code) : nullptr;
    return s ? QString::fromUtf8(s) : QString();
}

QString primaryMessage(const PGresult* r) { return diagnostic(r, PG_DIAG_MESSAGE_PRIMARY); }

// A statement's failure as the user reads it: a SQLSTATE the table knows becomes its Portuguese
// message and the server's text goes to the log; any other keeps the server's text.
ServerDiagnostics diagnostics(const PGresult* r, const QString& text, const QString& state)
{
    ServerDiagnostics d;
    d.sqlState = state;
    d.primary = primaryMessage(r);
    d.detail = diagnostic(r, PG_DIAG_MESSAGE_DETAIL);
    d.constraint = diagnostic(r, PG_DIAG_CONSTRAINT_NAME);
    d.table = diagnostic(r, PG_DIAG_TABLE_NAME);
    d.column = diagnostic(r, PG_DIAG_COLUMN_NAME);
    d.serverText = text;
    return d;
}

[[noreturn]] void throwServerError(const PGresult* r, const QString& text, const QString& state)
{
    const ServerDiagnostics d = diagnostics(r, text, state);
    const QString user = userMessage(d);
    if (user.isEmpty())
        throw ConnectionError(text, state, d.primary);
    qCWarning(lcDb).noquote() << state << text;
    throw ConnectionError(user, d);
}

// A background statement's failure in the user's words where the table knows its SQLSTATE.
QString asyncError(const PGresult* r, const QString& text, const QString& state)
{
    const QString user = userMessage(diagnostics(r, text, state));
    if (user.isEmpty())
        return text;
    qCWarning(lcDb).noquote() << state << text;
    return user;
}

// A lost connection: the user reads `message`, the library's cause goes to the log.
ServerDiagnostics lostCause(const QString& cause)
{
    qCWarning(lcDb).noquote() << "connection lost:" << cause;
    ServerDiagnostics d;
    d.serverText = cause;
    return d;
}

const QRegularExpression& zoneName()
{
    static const QRegularExpression safeZone(QStringLiteral("^[A-Za-z0-9_/+-]+$"));
    return safeZone;
}

struct ProgramZone {
    QMutex mutex;
    QByteArray zone;
    std::atomic<quint64> changes {0};
};

ProgramZone& programZone()
{
    static ProgramZone z;
    return z;
}

// The zone a session is asked for: the program's, else the workstation's; empty when neither is a zone name.
QByteArray requestedZone()
{
    QByteArray zone = Connection::programTimeZone();
    if (zone.isEmpty())
        zone = QTimeZone::systemTimeZoneId();
    return zoneName().match(QString::fromLatin1(zone)).hasMatch() ? zone : QByteArray();
}

// A statement that could not be sent: the session broke under it.
ConnectionLostError sendFailure(const QString& cause)
{
    return ConnectionLostError(connectionLostMessage(), lostCause(cause));
}

} // namespace

const TableColumn* TableInfo::column(const QString& columnName) const
{
    for (const auto& c : columns)
        if (c.name == columnName)
            return &c;
    for (const auto& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const TableColumn* TableInfo::columnByAttnum(int attnum) const
{
    for (const auto& c : columns)
        if (c.attnum == attnum)
            return &c;
    return nullptr;
}

PgResult& PgResult::operator=(PgResult&& o) noexcept
{
    if (this != &o) {
        if (m_r)
            PQclear(m_r);
        m_r = o.m_r;
        o.m_r = nullptr;
    }
    return *this;
}

PgResult::~PgResult()
{
    if (m_r)
        PQclear(m_r);
}

int PgResult::rows() const { return m_r ? PQntuples(m_r) : 0; }
int PgResult::columns() const { return m_r ? PQnfields(m_r) : 0; }
bool PgResult::isNull(int row, int col) const { return PQgetisnull(m_r, row, col) != 0; }
QString PgResult::text(int row, int col) const
{
    return QString::fromUtf8(PQgetvalue(m_r, row, col), PQgetlength(m_r, row, col));
}
qint64 PgResult::affectedRows() const
{
    if (!m_r)
        return 0;
    const char* t = PQcmdTuples(m_r);
    return t && *t ? QByteArray(t).toLongLong() : 0;
}

Connection::Connection() : SqlConnection(QStringLiteral("KIV"), 5432, QStringLiteral("UTF8")) {}

// The read sent with execAsync: its socket watch, the answer so far and who gets it.
struct Connection::Async {
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void(PgResult, const QString&)> done;
    PgResult rows;
    QString error;

    // The watch may be the sender being handled right now: deleted once that returns.
    ~Async()
    {
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
    }
};

Connection::~Connection()
{
    m_async.reset();
    if (m_stream)
        m_stream->m_conn = nullptr;
    if (m_conn)
        PQfinish(m_conn);
}

QString Connection::conninfo() const
{
    QStringList parts;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            QString v = value;
            v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
            parts << QLatin1String(key) + QLatin1String("='") + v + u'\'';
        }
    };
    add("host", m_server);
    add("port", m_port > 0 ? QString::number(m_port) : QString());
    add("dbname", m_database);
    add("user", m_user);
    add("application_name", m_applicationName);
    add("client_encoding", m_charset);
    return parts.join(u' ');
}

bool Connection::isLocalHost(const QString& hostText)
{
    const QString host = hostText.trimmed();
    if (host.isEmpty() || host.startsWith(u'/') || host.startsWith(u'@'))
        return true;   // a socket folder
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString address = host;
    if (address.startsWith(u'[') && address.endsWith(u']'))
        address = address.mid(1, address.size() - 2);
    const QByteArray text = address.toLatin1();
    in_addr v4 {};
    if (inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, text.constData(), &v6) == 1) {
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        return IN6_IS_ADDR_LOOPBACK(&v6) || (std::memcmp(v6.s6_addr, mapped, 12) == 0 && v6.s6_addr[12] == 127);
    }
    return false;
}

QList<std::pair<QByteArray, QByteArray>> Connection::connectionParameters() const
{
    QList<std::pair<QByteArray, QByteArray>> p;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty())
            p.append({QByteArray(key), value.toUtf8()});
    };
    add("host", m_server);
    add("port", m_port > 0 ? QString::number(m_port) : QString());
    add("dbname", m_database);
    add("user", m_user);
    add("password", m_password);
    add("application_name", m_applicationName);
    add("client_encoding", m_charset);
    add("connect_timeout", m_connectTimeout > 0 ? QString::number(m_connectTimeout) : QString());
    // Dates come back in ISO form whatever the server default is; typed text dates read day first.
    // Times with a zone come back in the program's zone (the company's state's; else the workstation's).
    // No JIT: the program's statements are short, and compiling one whose estimate passes the server's threshold
    // took 90-300 ms of a look-up that runs in a few.
    QString options = QStringLiteral("-c DateStyle=ISO,DMY -c IntervalStyle=postgres -c jit=off");
    if (const QByteArray zone = requestedZone(); !zone.isEmpty())
        options += QStringLiteral(" -c TimeZone=") + QString::fromLatin1(zone);
    // The path and the read-write state are the request's, whatever the role says: every station shares one login,
    // and a login may change its own role's settings, so none may change how the next session of another finds its
    // tables or whether it can write. (A read-only login's session asks for read-only transactions itself.)
    static const QRegularExpression safePath(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(,[A-Za-z_][A-Za-z0-9_]*)*$"));
    const QString path = m_searchPath.isEmpty() ? QStringLiteral("public") : m_searchPath;
    if (!safePath.match(path).hasMatch())
        throw ConnectionError(QStringLiteral("search_path inválido: %1").arg(path));
    options += QStringLiteral(" -c search_path=") + path + QStringLiteral(" -c default_transaction_read_only=off");
    add("options", options);
    // Over the network the password and the rows go only to the server the certificate names.
    if (!isLocalHost(m_server)) {
        add("sslmode", QStringLiteral("verify-full"));
        add("sslrootcert", m_sslRootCert);
    }
    return p;
}

void Connection::connect()
{
    if (m_conn)
        disconnect();
    // Wanted from now on: a later statement opens the session again if this attempt or a later
    // reconnection fails, instead of staying "not connected" for the rest of the run.
    m_wanted = true;
    m_zoneChange = programZone().changes.load();
    m_requestZone = requestedZone();
    const QList<std::pair<QByteArray, QByteArray>> params = connectionParameters();
    std::vector<const char*> k;
    std::vector<const char*> v;
    for (const auto& [key, value] : params) {
        k.push_back(key.constData());
        v.push_back(value.constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    m_conn = PQconnectdbParams(k.data(), v.data(), 0);
    if (!m_conn)
        throw ConnectionError(QStringLiteral("out of memory"));
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString message = trimmedMessage(PQerrorMessage(m_conn));
        PQfinish(m_conn);
        m_conn = nullptr;
        // the library's text (English, or the server's language) goes to the log only
        qCWarning(lcDb).noquote() << "connection refused:" << message;
        ServerDiagnostics d;
        d.serverText = message;
        throw ConnectionError(connectFailureMessage(message), d);
    }
    // server notices ("table does not exist, skipping") are not errors; nobody reads them
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    m_sessionZone = m_requestZone;
    m_inTransaction = false;
    m_tables.clear();
    m_prepared.clear();
    m_preparedExec.clear();
}

void Connection::disconnect()
{
    m_wanted = false;
    m_async.reset();
    if (m_stream) {
        m_stream->m_conn = nullptr; // its rows end with the session
        m_stream = nullptr;
    }
    if (m_conn) {
        PQfinish(m_conn);
        m_conn = nullptr;
    }
    m_inTransaction = false;
    m_tables.clear();
    m_prepared.clear();
    m_preparedExec.clear();
}

bool Connection::isConnected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void Connection::ensureConnected() const
{
    if (!m_conn && !m_wanted)
        throw ConnectionError(QStringLiteral("Sem conexão com o servidor do banco de dados."));
}

void Connection::checkNotStreaming()
{
    if (m_async)
        cancelAsync();
    // libpq would refuse with "another command is already in progress"; say which.
    if (m_stream)
        throw ConnectionError(QStringLiteral("The connection is reading a statement row by row; "
                                             "close that dataset or use another connection"));
}

int Connection::serverVersion() const { return m_conn ? PQserverVersion(m_conn) : 0; }
int Connection::backendPid() const { return m_conn ? PQbackendPID(m_conn) : 0; }

QString Connection::quoteIdentifier(const QString& name) const
{
    ensureConnected();
    const QByteArray n = name.toUtf8();
    char* q = PQescapeIdentifier(m_conn, n.constData(), static_cast<size_t>(n.size()));
    if (!q)
        throw ConnectionError(trimmedMessage(PQerrorMessage(m_conn)));
    QString out = QString::fromUtf8(q);
    PQfreemem(q);
    return out;
}

bool Connection::isLost(const PGresult* r) const
{
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD || PQsocket(m_conn) < 0)
        return true;
    const QString state = sqlState(r);
    if (state.isEmpty() && r && PQresultStatus(r) == PGRES_FATAL_ERROR) {
        // The library's own error (no server code): after a server that went away at once it
        // reports the failed send before it has noticed the closed socket; reading tells.
        (void)PQconsumeInput(m_conn);
        if (PQstatus(m_conn) == CONNECTION_BAD || PQsocket(m_conn) < 0)
            return true;
    }
    return state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03") || state.startsWith(QLatin1String("08"));
}

QString Connection::lastError(const PGresult* r) const
{
    if (r) {
        const char* m = PQresultErrorMessage(r);
        if (m && *m)
            return trimmedMessage(m);
    }
    return m_conn ? trimmedMessage(PQerrorMessage(m_conn)) : QStringLiteral("Not connected");
}

QString Connection::sqlState(const PGresult* r) const
{
    if (!r)
        return {};
    const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return s ? QString::fromLatin1(s) : QString();
}

void Connection::reconnect()
{
    m_async.reset();
    m_inTransaction = false;
    m_tables.clear();
    m_prepared.clear();
    m_preparedExec.clear();
    if (m_conn) {
        PQreset(m_conn);
        if (PQstatus(m_conn) == CONNECTION_OK) {
            // The reset asked what the first request asked: a zone the program took since is set again.
            m_sessionZone = m_requestZone;
            m_zoneChange = 0;
            return;
        }
    }
    try {
        connect();
    } catch (const ConnectionError& e) {
        // The server is still down: the caller sees a lost connection, and the next statement
        // tries again.
        ServerDiagnostics d;
        d.serverText = e.serverMessage();
        throw ConnectionLostError(e.message(), d);
    }
}

PgResult Connection::exec(const QString& sql, const Params& params, Repeat repeat, const QString& component)
{
    return exec(parseSql(sql), params, repeat, component);
}

void Connection::reviveIfLost(const QString& component)
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK) {
        // A session the server closed while it was idle (a restart, an administrator) is noticed
        // before the statement is sent; reading does not wait. The server's farewell message
        // and the closed socket come in two reads.
        if (PQconsumeInput(m_conn) == 1)
            (void)PQconsumeInput(m_conn);
        if (PQstatus(m_conn) == CONNECTION_BAD || PQsocket(m_conn) < 0)
            lostWhileIdle(component);
        return;
    }
    // A session lost earlier and already reported (the handler chose to fail, or the server was
    // still down) is opened again: nothing of this statement has been sent yet.
    if (m_conn || m_wanted)
        reconnect();
}

bool Connection::setProgramTimeZone(const QByteArray& zone)
{
    if (!zone.isEmpty() && !zoneName().match(QString::fromLatin1(zone)).hasMatch())
        return false;
    ProgramZone& z = programZone();
    QMutexLocker lock(&z.mutex);
    if (z.zone != zone) {
        z.zone = zone;
        ++z.changes;
    }
    return true;
}

QByteArray Connection::programTimeZone()
{
    ProgramZone& z = programZone();
    QMutexLocker lock(&z.mutex);
    return z.zone;
}

void Connection::followProgramTimeZone()
{
    // Inside a transaction the setting would go with a rollback: the session takes it after.
    const quint64 changes = programZone().changes.load();
    if (changes == m_zoneChange || m_inTransaction || !m_conn || PQstatus(m_conn) != CONNECTION_OK)
        return;
    const QByteArray zone = requestedZone();
    if (zone.isEmpty() || zone == m_sessionZone) {
        m_zoneChange = changes;
        return;
    }
    const char* values[] = {zone.constData()};
    ++m_statements;
    PgResult r(PQexecParams(m_conn, "select set_config('TimeZone', $1, false)", 1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK) {
        m_sessionZone = zone;
    } else {
        // A lost session is noticed by the statement that follows; a zone the server does not know is not asked again.
        qCWarning(lcDb).noquote() << "time zone" << zone << "not set:" << lastError(r.get());
        if (isLost(r.get()))
            return;
    }
    m_zoneChange = changes;
}

void Connection::lostWhileIdle(const QString& component)
{
    const bool wasInTransaction = m_inTransaction;
    if (!onConnectionLost && !wasInTransaction) {
        // Nobody to ask, nothing sent, nothing open: the statement runs on a new session.
        reconnect();
        return;
    }
    ConnectionLostInfo info;
    info.connection = this;
    info.component = component;
    info.cause = trimmedMessage(PQerrorMessage(m_conn));
    info.inTransaction = wasInTransaction;
    if (onConnectionLost)
        onConnectionLost(info);
    m_inTransaction = false;
    if (info.retryMode == RetryMode::Fail) {
        if (wasInTransaction)
            throw TransactionLostError(kTransactionLost, lostCause(info.cause));
        throw ConnectionLostError(connectionLostMessage(), lostCause(info.cause));
    }
    if (wasInTransaction) {
        try {
            reconnect();
        } catch (const ConnectionLostError&) {
            // still down: the next statement tries again; the transaction's loss is what counts
        }
        throw TransactionLostError(kTransactionLost);
    }
    reconnect();
    // The statement was never sent, so under "execute again" it simply runs on the new session,
    // a write included.
    if (info.retryMode == RetryMode::Reconnect)
        throw ConnectionLostError(connectionLostMessage(), lostCause(info.cause));
}

PgResult Connection::exec(const ParsedSql& parsed, const Params& params, Repeat repeat, const QString& component)
{
    checkUsable();
    ensureConnected();
    checkNotStreaming();
    reviveIfLost(component);
    followProgramTimeZone();
    const int n = static_cast<int>(parsed.names.size());
    std::vector<BoundValue> bound;
    bound.reserve(static_cast<size_t>(n));
    for (const QString& name : parsed.names) {
        const Param* p = params.find(name);
        if (!p)
            throw DatasetError(QStringLiteral("Parameter '%1' not found").arg(name));
        bound.push_back(bindValue(*p));
    }
    std::vector<const char*> values(static_cast<size_t>(n));
    std::vector<int> lengths(static_cast<size_t>(n));
    std::vector<int> formats(static_cast<size_t>(n));
    std::vector<Oid> types(static_cast<size_t>(n));
    for (size_t i = 0; i < bound.size(); ++i) {
        values[i] = bound[i].isNull ? nullptr : bound[i].data.constData();
        lengths[i] = static_cast<int>(bound[i].data.size());
        formats[i] = bound[i].binary ? 1 : 0;
        types[i] = bound[i].pgType;
    }

    QByteArray key;
    bool prepareAgain = false;
    if (m_preparing && n > 0) {
        key = parsed.text;
        for (const Oid t : types)
            key += ',' + QByteArray::number(t);
    }
    for (int attempt = 1;; ++attempt) {
        // Without parameters the simple protocol runs it, so scripts of several statements work.
        PGresult* r = nullptr;
        const QByteArray name = key.isEmpty() ? QByteArray() : preparedName(key, parsed.text, n, types.data(), r);
        if (!r) {
            ++m_statements;
            r = n == 0         ? PQexec(m_conn, parsed.text.constData())
                : name.size() ? PQexecPrepared(m_conn, name.constData(), n, values.data(), lengths.data(), formats.data(), 0)
                              : PQexecParams(m_conn, parsed.text.constData(), n, types.data(), values.data(),
                                             lengths.data(), formats.data(), 0);
        }
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY)
            return PgResult(r);
        PgResult failed(r);
        // The structure changed the columns of a prepared text's result: it is prepared anew, at once outside a
        // transaction; inside one, the transaction is to be run again, as after a serialisation failure.
        if (name.size() && QByteArray(PQresultErrorField(r, PG_DIAG_SOURCE_FUNCTION)) == "RevalidateCachedQuery") {
            m_preparedExec.remove(key);
            if (!m_inTransaction && !prepareAgain) {
                prepareAgain = true;
                --attempt;
                continue;
            }
            if (m_inTransaction)
                throwServerError(r, lastError(r), QStringLiteral("40001"));
        }
        if (!isLost(r))
            throwServerError(r, lastError(r), sqlState(r));

        const bool wasInTransaction = m_inTransaction;
        const bool isCommit = parsed.text.trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0;
        ConnectionLostInfo info;
        info.connection = this;
        info.component = component;
        info.cause = lastError(r);
        info.inTransaction = wasInTransaction;
        info.attempt = attempt;
        if (onConnectionLost)
            onConnectionLost(info);
        m_inTransaction = false;
        if (info.retryMode == RetryMode::Fail) {
            if (wasInTransaction && isCommit)
                throw CommitLostError(kCommitLost, lostCause(info.cause));
            if (wasInTransaction)
                throw TransactionLostError(kTransactionLost, lostCause(info.cause));
            throw ConnectionLostError(connectionLostMessage(), lostCause(info.cause));
        }
        // The server rolled the transaction back: repeating only the last statement would
        // commit half of the work, so the caller must see the loss.
        if (wasInTransaction) {
            try {
                reconnect();
            } catch (const ConnectionLostError&) {
                // still down: the next statement tries again; the transaction's loss is what counts
            }
            if (isCommit)
                throw CommitLostError(kCommitLost, lostCause(info.cause));
            throw TransactionLostError(kTransactionLost);
        }
        reconnect();
        if (info.retryMode == RetryMode::ReconnectExecute && repeat == Repeat::IfSafe && attempt == 1)
            continue;
        if (info.retryMode == RetryMode::ReconnectExecute && repeat == Repeat::Never)
            throw ConnectionLostError(kNotRepeated, lostCause(info.cause));
        throw ConnectionLostError(connectionLostMessage(), lostCause(info.cause));
    }
}

QByteArray Connection::preparedName(const QByteArray& key, const QByteArray& text, int n, const unsigned int* types,
                                    PGresult*& failed)
{
    if (const auto it = m_preparedExec.constFind(key); it != m_preparedExec.constEnd())
        return it.value();
    if (m_preparedExec.size() >= 256)
        return {};
    const QByteArray name = "kiv_s" + QByteArray::number(++m_preparedSerial);
    ++m_statements;
    PGresult* r = PQprepare(m_conn, name.constData(), text.constData(), n, types);
    if (r && PQresultStatus(r) == PGRES_COMMAND_OK) {
        PQclear(r);
        m_preparedExec.insert(key, name);
        return name;
    }
    // Its error is the statement's: a text that does not parse, a lost session.
    failed = r;
    return {};
}

qint64 Connection::execSql(const QString& sql, const Params& params)
{
    return exec(sql, params, Repeat::Never).affectedRows();
}

QVariant Connection::selectValue(const QString& sql, const Params& params)
{
    PgResult r = exec(sql, params, Repeat::IfSafe);
    if (r.rows() == 0 || r.columns() == 0 || r.isNull(0, 0))
        return {};
    // A boolean comes back as "t"/"f", and QVariant would read "f" as true.
    constexpr Oid kBoolOid = 16;
    if (PQftype(r.get(), 0) == kBoolOid)
        return QVariant(r.text(0, 0) == QLatin1String("t"));
    return r.text(0, 0);
}

void Connection::startTransaction() { startTransaction(QString()); }

void Connection::startTransaction(const QString& alsoRun)
{
    ensureConnected();
    if (m_inTransaction)
        throw TransactionError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    // Without parameters both go by the simple protocol, in one round trip.
    (void)exec(alsoRun.isEmpty() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN; ") + alsoRun, {}, Repeat::IfSafe);
    m_inTransaction = true;
    ++m_txSerial;
    m_savepoints = 0;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw TransactionError(QStringLiteral("Não há transação ativa para confirmar."));
    checkCommit();
    PgResult r = exec(QStringLiteral("COMMIT"), {}, Repeat::Never);
    m_inTransaction = false;
    // A COMMIT of a failed transaction answers ROLLBACK: the caller must know nothing was saved.
    if (QByteArray(PQcmdStatus(r.get())) == "ROLLBACK")
        throw TransactionError(QStringLiteral("A transação foi desfeita pelo servidor; nada foi gravado."));
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    noteRollback();
    if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD) {
        m_inTransaction = false; // the server has dropped it already
        return;
    }
    checkNotStreaming();
    ++m_statements;
    PGresult* r = PQexec(m_conn, "ROLLBACK");
    PgResult guard(r);
    m_inTransaction = false;
    const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && !isLost(r))
        throwServerError(r, lastError(r), sqlState(r));
}

bool Connection::inTransaction() const { return m_inTransaction; }

void Connection::clearMetadataCache() { m_tables.clear(); }

void Connection::loadTableInfo(TableInfo& info, const QString& where, const Params& params)
{
    PgResult head = exec(QStringLiteral(
        "select c.oid, n.nspname, c.relname from pg_class c "
        "join pg_namespace n on n.oid = c.relnamespace where ") + where, params, Repeat::IfSafe);
    if (head.rows() == 0)
        return;
    info.oid = head.text(0, 0).toUInt();
    info.schema = head.text(0, 1);
    info.name = head.text(0, 2);
    info.qualifiedName = quoteIdentifier(info.schema) + u'.' + quoteIdentifier(info.name);
    const Params byOid{{QStringLiteral("oid"), QVariant(static_cast<qint64>(info.oid))}};
    PgResult cols = exec(QStringLiteral(
        "select a.attname, a.attnum, a.attnotnull, a.atthasdef, a.attidentity <> '', "
        "a.attgenerated <> '', pg_get_expr(d.adbin, d.adrelid) "
        "from pg_attribute a left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
        "where a.attrelid = :oid::oid and a.attnum > 0 and not a.attisdropped order by a.attnum"),
        byOid, Repeat::IfSafe);
    for (int i = 0; i < cols.rows(); ++i) {
        TableColumn c;
        c.name = cols.text(i, 0);
        c.attnum = cols.text(i, 1).toInt();
        c.notNull = cols.text(i, 2) == u't';
        c.hasDefault = cols.text(i, 3) == u't';
        c.identity = cols.text(i, 4) == u't';
        c.generated = cols.text(i, 5) == u't';
        c.defaultExpr = cols.isNull(i, 6) ? QString() : cols.text(i, 6);
        info.columns.push_back(std::move(c));
    }
    PgResult key = exec(QStringLiteral(
        "select a.attname from pg_index i "
        "cross join lateral unnest(i.indkey) with ordinality as k(attnum, ord) "
        "join pg_attribute a on a.attrelid = i.indrelid and a.attnum = k.attnum "
        "where i.indrelid = :oid::oid and i.indisprimary order by k.ord"), byOid, Repeat::IfSafe);
    for (int i = 0; i < key.rows(); ++i)
        info.primaryKey << key.text(i, 0);
}

std::shared_ptr<const TableInfo> Connection::sharedTableInfo(unsigned int tableOid)
{
    if (tableOid == 0)
        return nullptr;
    if (auto it = m_tables.find(tableOid); it != m_tables.end())
        return it.value();
    auto info = std::make_shared<TableInfo>();
    loadTableInfo(*info, QStringLiteral("c.oid = :oid::oid"),
                  Params{{QStringLiteral("oid"), QVariant(static_cast<qint64>(tableOid))}});
    if (info->oid == 0)
        return nullptr;
    m_tables.insert(tableOid, info);
    return info;
}

const TableInfo* Connection::tableInfo(unsigned int tableOid)
{
    return sharedTableInfo(tableOid).get();
}

const TableInfo* Connection::tableInfo(const QString& tableName)
{
    // to_regclass resolves the name as the server would, without running anything from it.
    const QVariant oid = selectValue(QStringLiteral("select to_regclass(:name)::oid"),
                                     Params{{QStringLiteral("name"), tableName}});
    if (oid.isNull())
        return nullptr;
    return tableInfo(oid.toUInt());
}

qint64 Connection::stream(const QString& sql, const Params& params, const std::function<bool(const PgResult&)>& row)
{
    RowStream rows = openRows(parseSql(sql), params);
    qint64 count = 0;
    for (PgResult r = rows.next(); r.get() && r.rows() > 0; r = rows.next()) {
        ++count;
        if (!row(r))
            break; // the rest is cancelled and drained
    }
    return count;
}

RowStream Connection::openRows(const ParsedSql& parsed, const Params& params)
{
    ensureConnected();
    checkNotStreaming();
    reviveIfLost();
    followProgramTimeZone();
    std::vector<BoundValue> bound;
    for (const QString& name : parsed.names) {
        const Param* p = params.find(name);
        if (!p)
            throw DatasetError(QStringLiteral("Parameter '%1' not found").arg(name));
        bound.push_back(bindValue(*p));
    }
    const int n = static_cast<int>(bound.size());
    std::vector<const char*> values(bound.size());
    std::vector<int> lengths(bound.size());
    std::vector<int> formats(bound.size());
    std::vector<Oid> types(bound.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        values[i] = bound[i].isNull ? nullptr : bound[i].data.constData();
        lengths[i] = static_cast<int>(bound[i].data.size());
        formats[i] = bound[i].binary ? 1 : 0;
        types[i] = bound[i].pgType;
    }
    ++m_statements;
    if (!PQsendQueryParams(m_conn, parsed.text.constData(), n, types.data(), values.data(), lengths.data(),
                           formats.data(), 0))
        throw sendFailure(lastError(nullptr));
    PQsetSingleRowMode(m_conn);
    return RowStream(this);
}

void Connection::execAsync(const QString& sql, const Params& params,
                           std::function<void(PgResult rows, const QString& error)> done)
{
    ensureConnected();
    checkNotStreaming();
    reviveIfLost();
    followProgramTimeZone();
    const ParsedSql parsed = parseSql(sql);
    std::vector<BoundValue> bound;
    bound.reserve(parsed.names.size());
    for (const QString& name : parsed.names) {
        const Param* p = params.find(name);
        if (!p)
            throw DatasetError(QStringLiteral("Parameter '%1' not found").arg(name));
        bound.push_back(bindValue(*p));
    }
    const int n = static_cast<int>(bound.size());
    std::vector<const char*> values(bound.size());
    std::vector<int> lengths(bound.size());
    std::vector<int> formats(bound.size());
    std::vector<Oid> types(bound.size());
    for (size_t i = 0; i < bound.size(); ++i) {
        values[i] = bound[i].isNull ? nullptr : bound[i].data.constData();
        lengths[i] = static_cast<int>(bound[i].data.size());
        formats[i] = bound[i].binary ? 1 : 0;
        types[i] = bound[i].pgType;
    }
    ++m_statements;
    // The search as the user types sends few texts many times: each is prepared once, so the server plans
    // it once for all its values when that plan serves. One that fails to prepare is sent as it is, and
    // its error comes with the answer.
    QByteArray nome;
    // (not inside a transaction, where a failed prepare would end it)
    if (n > 0 && !m_inTransaction) {
        QByteArray chave = parsed.text;
        for (const Oid t : types)
            chave += ',' + QByteArray::number(t);
        nome = m_prepared.value(chave);
        if (nome.isEmpty() && m_prepared.size() < 64) {
            const QByteArray novo = "kiv_async_" + QByteArray::number(m_prepared.size() + 1);
            PGresult* r = PQprepare(m_conn, novo.constData(), parsed.text.constData(), n, types.data());
            if (PQresultStatus(r) == PGRES_COMMAND_OK) {
                m_prepared.insert(chave, novo);
                nome = novo;
            }
            PQclear(r);
        }
    }
    const int sent = n == 0       ? PQsendQuery(m_conn, parsed.text.constData())
                   : nome.size() ? PQsendQueryPrepared(m_conn, nome.constData(), n, values.data(), lengths.data(),
                                                        formats.data(), 0)
                                 : PQsendQueryParams(m_conn, parsed.text.constData(), n, types.data(), values.data(),
                                                     lengths.data(), formats.data(), 0);
    if (!sent)
        throw sendFailure(lastError(nullptr));
    m_async = std::make_unique<Async>();
    m_async->done = std::move(done);
    m_async->notifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn), QSocketNotifier::Read);
    QObject::connect(m_async->notifier.get(), &QSocketNotifier::activated, m_async->notifier.get(),
                     [this] { readAsync(); });
}

void Connection::readAsync()
{
    if (!m_async)
        return;
    if (!PQconsumeInput(m_conn)) {
        qCWarning(lcDb).noquote() << "connection lost:" << lastError(nullptr);
        m_async->error = connectionLostMessage();
    }
    while (m_async->error.isEmpty() && !PQisBusy(m_conn)) {
        PGresult* r = PQgetResult(m_conn);
        if (!r)
            break;
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
            m_async->rows = PgResult(r);
            continue;
        }
        m_async->error = asyncError(r, lastError(r), sqlState(r));
        PQclear(r);
    }
    if (m_async->error.isEmpty() && PQisBusy(m_conn))
        return;   // more of the answer to come
    // Whatever is left of a failed read is drained, so the session is free for the next statement.
    while (PGresult* rest = PQgetResult(m_conn))
        PQclear(rest);
    std::unique_ptr<Async> a = std::move(m_async);
    if (a->done)
        a->done(std::move(a->rows), a->error);
}

void Connection::cancelAsync()
{
    if (!m_async)
        return;
    std::unique_ptr<Async> a = std::move(m_async);
    // A statement cancelled inside a transaction would end the transaction: there the read is waited for.
    if (!m_inTransaction) {
        if (PGcancel* c = PQgetCancel(m_conn)) {
            char erro[256];
            (void)PQcancel(c, erro, sizeof erro);
            PQfreeCancel(c);
        }
    }
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
}

RowStream::RowStream(Connection* connection) : m_conn(connection)
{
    m_conn->m_stream = this;
}

RowStream::RowStream(RowStream&& o) noexcept : m_conn(std::exchange(o.m_conn, nullptr))
{
    if (m_conn)
        m_conn->m_stream = this;
}

RowStream& RowStream::operator=(RowStream&& o) noexcept
{
    if (this != &o) {
        stop();
        m_conn = std::exchange(o.m_conn, nullptr);
        if (m_conn)
            m_conn->m_stream = this;
    }
    return *this;
}

RowStream::~RowStream() { stop(); }

void RowStream::finish()
{
    // whatever is left (rows after a stop, the cancel's error) is read and dropped
    while (PGresult* r = PQgetResult(m_conn->m_conn))
        PQclear(r);
    m_conn->m_stream = nullptr;
    m_conn = nullptr;
}

void RowStream::stop()
{
    if (!m_conn)
        return;
    PQrequestCancel(m_conn->m_conn);
    finish();
}

PgResult RowStream::next()
{
    if (!m_conn)
        return {};
    PgResult r(PQgetResult(m_conn->m_conn));
    const ExecStatusType st = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st == PGRES_SINGLE_TUPLE)
        return r;
    if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
        finish();
        return r;
    }
    const QString error = m_conn->lastError(r.get());
    const QString state = m_conn->sqlState(r.get());
    finish();
    throwServerError(r.get(), error, state);
}

qint64 Connection::copyIn(const QString& copyStatement, const QByteArray& data)
{
    ensureConnected();
    checkNotStreaming();
    reviveIfLost();
    followProgramTimeZone();
    ++m_statements;
    PgResult start(PQexec(m_conn, copyStatement.toUtf8().constData()));
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        throwServerError(start.get(), lastError(start.get()), sqlState(start.get()));
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype off = 0; off < data.size(); off += kChunk) {
        const auto len = static_cast<int>(std::min(kChunk, data.size() - off));
        if (PQputCopyData(m_conn, data.constData() + off, len) != 1)
            throw sendFailure(lastError(nullptr));
    }
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        throw sendFailure(lastError(nullptr));
    qint64 rows = 0;
    PgResult failed;
    while (PGresult* r = PQgetResult(m_conn)) {
        PgResult res(r);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            failed = std::move(res);
        else
            rows = res.affectedRows();
    }
    if (failed.get())
        throwServerError(failed.get(), lastError(failed.get()), sqlState(failed.get()));
    return rows;
}

qint64 Connection::copyRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    const TableInfo* info = tableInfo(table);
    if (!info)
        throw DatasetError(QStringLiteral("Table '%1' not found").arg(table));
    QStringList quoted;
    for (const QString& c : columns) {
        const TableColumn* col = info->column(c);
        if (!col)
            throw DatasetError(QStringLiteral("Field '%1' not found").arg(c));
        quoted << quoteIdentifier(col->name);
    }
    QByteArray data;
    for (const QVariantList& row : rows) {
        if (row.size() != columns.size())
            throw DatasetError(QStringLiteral("COPY row with %1 values for %2 columns")
                                   .arg(row.size()).arg(columns.size()));
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i)
                data += '\t';
            Param p;
            p.setValue(row[i]);
            const BoundValue b = bindValue(p);
            if (b.isNull) {
                data += "\\N";
                continue;
            }
            const QByteArray text = b.binary ? "\\x" + b.data.toHex() : b.data;
            for (char ch : text) {
                switch (ch) {
                case '\\': data += "\\\\"; break;
                case '\t': data += "\\t"; break;
                case '\n': data += "\\n"; break;
                case '\r': data += "\\r"; break;
                default: data += ch;
                }
            }
        }
        data += '\n';
    }
    return copyIn(QStringLiteral("COPY ") + info->qualifiedName + QStringLiteral(" (") + quoted.join(u',')
                      + QStringLiteral(") FROM STDIN"),
                  data);
}

QList<TextRow> textRows(Connection& conn, const QString& sql, const Params& params)
{
    return textRows(conn.exec(sql, params, Repeat::Never));
}

QList<TextRow> textRows(const PgResult& r)
{
    QStringList nomes;
    for (int c = 0; c < r.columns(); ++c)
        nomes << QString::fromUtf8(PQfname(r.get(), c));
    QList<TextRow> out;
    out.reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        TextRow l;
        for (int c = 0; c < r.columns(); ++c)
            l.insert(nomes.at(c), r.isNull(i, c) ? QString() : r.text(i, c));
        out.append(l);
    }
    return out;
}

QDateTime serverNow(Connection& conn)
{
    // As a count of milliseconds, so no zone of the session or of the workstation takes part.
    const qint64 ms =
        conn.selectValue(QStringLiteral("select (extract(epoch from clock_timestamp()) * 1000)::bigint")).toLongLong();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace kiv::platform::db
