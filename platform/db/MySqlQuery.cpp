/*
 * Runs a query on MySQL as a prepared statement and keeps the whole answer in memory as text.
 * Setting the text closes the dataset and collects the parameter names; opening prepares, binds,
 * executes, stores the result at the client and copies each cell into one arena, with an offset
 * and a length per cell. The base dataset then reads cells back through sourceCell until the close
 * drops them. A connection must be set before opening or execSql. Rows cannot be written back:
 * post and delete throw.
 */
#include "platform/db/MySqlQuery.h"

#include "platform/db/DbError.h"

#include <mysql.h>

namespace kiv::platform::db {

namespace {

// Sets `size` only where it means something for the field: the decimals of a decimal, or the
// characters of a string. A varchar(50) in utf8mb4 arrives with length 200 and gets size 50.
FieldType typeOf(const MYSQL_FIELD& f, int& size)
{
    size = 0;
    // The protocol sends BLOB and TEXT columns under the same type codes, so the character set is
    // what tells them apart.
    const bool binary = f.charsetnr == 63;
    switch (f.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return FieldType::Integer;
    case MYSQL_TYPE_LONGLONG: return FieldType::LargeInt;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
        size = static_cast<int>(f.decimals);
        return FieldType::Decimal;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE: return FieldType::Float;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE: return FieldType::Date;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP: return FieldType::DateTime;
    case MYSQL_TYPE_TIME: return FieldType::Time;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB: case MYSQL_TYPE_BLOB:
        return binary ? FieldType::Blob : FieldType::Memo;
    default:
        // lengths come in bytes; utf8mb4 takes up to four per character
        size = static_cast<int>(f.length / 4);
        // Char and varchar columns stay text even with the binary character set; other types that
        // land here become blobs when binary.
        return binary && f.type != MYSQL_TYPE_VAR_STRING && f.type != MYSQL_TYPE_STRING ? FieldType::Blob
                                                                                          : FieldType::String;
    }
}

} // namespace

MySqlQuery::MySqlQuery(MySqlConnection& connection, const QString& sql) : m_connection(&connection)
{
    setSql(sql);
}

// The close has to happen here: once the base destructor runs, this class's doClose can no longer
// be reached.
MySqlQuery::~MySqlQuery() { close(); }

// The close comes first because rows in memory belong to the old text.
void MySqlQuery::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_params.setNames(parseSql(sql, SqlDialect::MySql).names);
}

void MySqlQuery::addSql(const QString& line) { setSql(m_sql.isEmpty() ? line : m_sql + u'\n' + line); }

// Goes straight to the connection with the unparsed text and the parameters; rows already open in
// this dataset are not touched.
qint64 MySqlQuery::execSql()
{
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no connection").arg(name()));
    return m_connection->execSql(m_sql, m_params);
}

void MySqlQuery::doOpen()
{
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no connection").arg(name()));
    m_connection->check();
    MYSQL* conn = m_connection->native();
    const ParsedSql parsed = parseSql(m_sql, SqlDialect::MySql);
    MYSQL_STMT* stmt = mysql_stmt_init(conn);
    if (!stmt)
        m_connection->fail();
    // Declared right after the statement exists, so each throw below still closes it.
    struct Closer {
        MYSQL_STMT* s;
        ~Closer() { mysql_stmt_close(s); }
    } closer{stmt};
    // The message and SQLSTATE are copied when the exception is built, before unwinding closes the
    // statement they are read from.
    auto stmtError = [stmt]() {
        return ConnectionError(QString::fromUtf8(mysql_stmt_error(stmt)), QString::fromLatin1(mysql_stmt_sqlstate(stmt)));
    };
    if (mysql_stmt_prepare(stmt, parsed.text.constData(), static_cast<unsigned long>(parsed.text.size())) != 0)
        throw stmtError();

    // parameters as text
    const size_t np = static_cast<size_t>(parsed.names.size());
    // These arrays are sized once and not grown, since the binds keep pointers to their elements
    // and to the bytes in pdata.
    std::vector<QByteArray> pdata(np);
    std::vector<MYSQL_BIND> pbind(np);
    std::vector<unsigned long> plen(np);
    std::vector<my_bool> pnull(np);
    for (size_t i = 0; i < np; ++i) {
        const Param& p = m_params.byName(parsed.names[static_cast<qsizetype>(i)]);
        const BoundValue b = bindValue(p);
        pdata[i] = b.data;
        // MySQL booleans are numbers, so the bound text "t" becomes "1" and other text "0". This
        // must precede the length taken below.
        if (p.typeHint() == QMetaType::Bool)
            pdata[i] = b.data == "t" ? "1" : "0";
        plen[i] = static_cast<unsigned long>(pdata[i].size());
        pnull[i] = b.isNull ? 1 : 0;
        pbind[i] = MYSQL_BIND{};
        pbind[i].buffer_type = b.isNull ? MYSQL_TYPE_NULL : (b.binary ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING);
        pbind[i].buffer = pdata[i].data();
        pbind[i].buffer_length = plen[i];
        pbind[i].length = &plen[i];
        pbind[i].is_null = &pnull[i];
    }
    if (np && mysql_stmt_bind_param(stmt, pbind.data()))
        throw stmtError();
    if (mysql_stmt_execute(stmt) != 0)
        throw stmtError();
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    if (!meta)
        throw DatasetError(QStringLiteral("%1: the statement returns no rows; run it with execSql").arg(name()));
    struct MetaFree {
        MYSQL_RES* r;
        ~MetaFree() { mysql_free_result(r); }
    } metaFree{meta};
    // Has to be set before the result is stored: the client library then works out max_length per
    // column, which sizes the buffers below.
    my_bool update = 1;
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &update);
    if (mysql_stmt_store_result(stmt) != 0)
        throw stmtError();

    const unsigned int cols = mysql_num_fields(meta);
    MYSQL_FIELD* mf = mysql_fetch_fields(meta);
    std::vector<FieldSpec> specs(cols);
    std::vector<QByteArray> buffers(cols);
    std::vector<MYSQL_BIND> rbind(cols);
    std::vector<unsigned long> rlen(cols);
    std::vector<my_bool> rnull(cols);
    std::vector<my_bool> rerr(cols);
    for (unsigned int c = 0; c < cols; ++c) {
        specs[c].name = QString::fromUtf8(mf[c].name);
        specs[c].type = typeOf(mf[c], specs[c].size);
        // At least 64 bytes plus one: a longest value of 10 gives 65 bytes, one of 300 gives 301.
        buffers[c].resize(static_cast<qsizetype>(std::max<unsigned long>(mf[c].max_length, 64) + 1));
        rbind[c] = MYSQL_BIND{};
        // Every column is asked for as a string, so the client library turns numbers and dates
        // into text.
        rbind[c].buffer_type = MYSQL_TYPE_STRING;
        rbind[c].buffer = buffers[c].data();
        rbind[c].buffer_length = static_cast<unsigned long>(buffers[c].size());
        rbind[c].length = &rlen[c];
        rbind[c].is_null = &rnull[c];
        rbind[c].error = &rerr[c];
    }
    if (cols && mysql_stmt_bind_result(stmt, rbind.data()))
        throw stmtError();
    bindFields(specs);
    m_columns = static_cast<int>(cols);
    m_arena.clear();
    m_offsets.clear();
    m_lengths.clear();
    int rows = 0;
    for (;;) {
        const int rc = mysql_stmt_fetch(stmt);
        if (rc == MYSQL_NO_DATA)
            break;
        // Only 1 is an error. A fetch that reports truncated data goes on, and the length check
        // below picks up the long cell.
        if (rc == 1)
            throw stmtError();
        for (unsigned int c = 0; c < cols; ++c) {
            // A NULL still takes an entry in both lists, otherwise the index arithmetic in
            // sourceCell would shift.
            if (rnull[c]) {
                m_offsets.push_back(-1);
                m_lengths.push_back(0);
                continue;
            }
            unsigned long len = rlen[c];
            m_offsets.push_back(static_cast<qint64>(m_arena.size()));
            if (len > rbind[c].buffer_length) {
                // longer than the announced maximum: fetch the column on its own
                QByteArray big(static_cast<qsizetype>(len), '\0');
                // A copy of the bind is changed, so the shared buffer still serves the next rows.
                MYSQL_BIND one = rbind[c];
                one.buffer = big.data();
                one.buffer_length = len;
                mysql_stmt_fetch_column(stmt, &one, c, 0);
                m_arena.append(big.constData(), len);
            } else {
                m_arena.append(buffers[c].constData(), len);
            }
            m_lengths.push_back(static_cast<int>(len));
        }
        ++rows;
    }
    setSourceRowCount(rows);
}

// Clearing alone would keep the arena's capacity, which can be as large as the whole answer, so it
// is given back too.
void MySqlQuery::doClose()
{
    m_arena.clear();
    m_arena.shrink_to_fit();
    m_offsets.clear();
    m_lengths.clear();
}

// Cells lie row by row: with 3 columns, row 2, column 1 is entry 2 * 3 + 1 = 7. The returned
// pointer leads into the arena and holds until the next close or open.
Dataset::SourceCell MySqlQuery::sourceCell(int row, int column) const
{
    const size_t i = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    if (m_offsets[i] < 0)
        return {};
    return {m_arena.data() + m_offsets[i], m_lengths[i], true};
}

void MySqlQuery::doPost(std::vector<QVariant>&, const std::vector<QVariant>*)
{
    throw DatasetError(QStringLiteral("Cannot modify a read-only dataset"));
}

void MySqlQuery::doDelete(const std::vector<QVariant>&)
{
    throw DatasetError(QStringLiteral("Cannot modify a read-only dataset"));
}

} // namespace kiv::platform::db
