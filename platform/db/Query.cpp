/*
 * Shows the rows of a PostgreSQL statement as a dataset and writes edits back with insert, update
 * and delete statements it builds itself. An open takes its rows from an answer handed in, from a
 * stream read row by row, from a stream copied up to a limit, or from one complete result, and
 * sourceCell reads whichever is held. The table, columns and key to write to are worked out on
 * first need by target() and shared by defaults, bookmarks, post and delete; a new text, table,
 * key or open discards them. With re-read after post on, updates and deletes first lock the row
 * and compare it with what was read.
 */
#include "platform/db/Query.h"

#include "platform/db/CellConvert.h"
#include "platform/db/DatasetCell_p.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <libpq-fe.h>

#include <cstring>

#include <utility>

namespace kiv::platform::db {

Query::Query(Connection& connection, const QString& sql) : m_connection(&connection)
{
    setSql(sql);
}

// Closing must happen while this class still exists, so that its doClose is the one called; a
// result still held after that is freed here.
Query::~Query()
{
    close();
    if (m_result)
        PQclear(m_result);
}

// Closes first, because a held stream or result came from the old connection.
void Query::setConnection(Connection& connection)
{
    close();
    m_connection = &connection;
}

Connection& Query::conn() const
{
    if (!m_connection)
        throw DatasetError(QStringLiteral("%1: no connection").arg(name()));
    return *m_connection;
}

// The parse is kept for later runs. The write target depends on the fields of the old statement,
// so it is dropped with the text.
void Query::setSql(const QString& sql)
{
    close();
    m_sql = sql;
    m_parsed = parseSql(sql);
    m_params.setNames(m_parsed.names);
    m_target.reset();
    m_keyResolved = false;
}

void Query::addSql(const QString& line)
{
    setSql(m_sql.isEmpty() ? line : m_sql + u'\n' + line);
}

// Passes Repeat::Never, like the generated writes and the locking select, while the plain open
// passes IfSafe.
qint64 Query::execSql()
{
    PgResult r = conn().exec(m_parsed, m_params, Repeat::Never, name());
    m_rowsAffected = r.affectedRows();
    return m_rowsAffected;
}

// Only records the name; the table is looked up at the next target(), so an unknown name is
// reported there.
void Query::setUpdateTable(const QString& table)
{
    m_updateTableName = table;
    m_target.reset();
    m_keyResolved = false;
}

void Query::setKeyFields(const QString& fields)
{
    m_keyFieldsText = fields;
    m_target.reset();
    m_keyResolved = false;
}

// Besides name and type, each column carries the OID of its source table and its number in it.
// Computed columns have table 0, and target() relies on this to tell which fields can be written.
std::vector<Dataset::FieldSpec> Query::specsOf(const PGresult* res)
{
    const int cols = PQnfields(res);
    std::vector<Dataset::FieldSpec> specs(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        Dataset::FieldSpec& s = specs[static_cast<size_t>(c)];
        s.name = QString::fromUtf8(PQfname(res, c));
        s.typeOid = PQftype(res, c);
        detail::typeFromOid(s.typeOid, PQfmod(res, c), s.type, s.size, s.precision);
        s.originTable = PQftable(res, c);
        s.originAttnum = PQftablecol(res, c);
    }
    return specs;
}

// The status is checked before the close, so an answer without rows leaves an open dataset as it
// was.
void Query::openWith(PgResult rows)
{
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        throw DatasetError(QStringLiteral("%1: the statement returns no rows; run it with execSql").arg(name()));
    close();
    // From here the raw pointer owns the rows, until doOpen takes it over.
    m_given = rows.release();
    try {
        open();
    } catch (...) {
        // Non-null only if the open failed before doOpen took the rows; freeing them otherwise
        // would free the result that m_result now owns.
        if (m_given)
            PQclear(m_given);
        m_given = nullptr;
        throw;
    }
}

void Query::doOpen()
{
    // The base must not keep reading cells from a result that is about to be replaced.
    setDirectCells(nullptr);
    if (m_given) {
        m_target.reset();
        m_keyResolved = false;
        // Taking the pointer and clearing the member in one step keeps a single owner, even if
        // binding the fields throws later.
        PGresult* given = std::exchange(m_given, nullptr);
        if (m_result)
            PQclear(m_result);
        m_result = given;
        m_binaryCells = PQbinaryTuples(m_result) != 0;
        bindFields(specsOf(m_result));
        setSourceRowCount(PQntuples(m_result));
        setDirectCells(m_result);
        return;
    }
    if (m_sql.trimmed().isEmpty())
        throw DatasetError(QStringLiteral("%1: SQL statement is empty").arg(name()));
    m_target.reset();
    m_keyResolved = false;
    if (m_uniDirectional || m_rowLimit > 0) {
        RowStream rows = conn().openRows(m_parsed, m_params);
        PgResult first = rows.next();
        // A streamed answer starts with a single-row result, or, when there are no rows, with an
        // empty PGRES_TUPLES_OK. Both describe the columns, so the fields can be bound either way.
        if (PQresultStatus(first.get()) != PGRES_SINGLE_TUPLE && PQresultStatus(first.get()) != PGRES_TUPLES_OK)
            throw DatasetError(QStringLiteral("%1: the statement returns no rows; run it with execSql").arg(name()));
        bindFields(specsOf(first.get()));
        if (!m_uniDirectional) {
            openLimited(std::move(rows), std::move(first));
            return;
        }
        // Read now, because `first` gives up its result just below.
        const bool any = first.rows() > 0;
        if (m_result)
            PQclear(m_result);
        m_result = first.release();
        m_binaryCells = PQbinaryTuples(m_result) != 0;
        // Without a first row there is nothing more to read, so the stream is not kept and ends
        // with this block.
        if (any)
            m_stream = std::make_unique<RowStream>(std::move(rows));
        // Only the current row is counted; fetchNextRow brings the others. Direct cells stay off
        // here, since the result changes with each row.
        setSourceRowCount(any ? 1 : 0);
        setForwardOnly(true);
        return;
    }
    PgResult r = conn().exec(m_parsed, m_params, Repeat::IfSafe, name());
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw DatasetError(QStringLiteral("%1: the statement returns no rows; run it with execSql").arg(name()));
    bindFields(specsOf(r.get()));
    if (m_result)
        PQclear(m_result);
    m_result = r.release();
    m_binaryCells = PQbinaryTuples(m_result) != 0;
    setSourceRowCount(PQntuples(m_result));
    setDirectCells(m_result);
}

void Query::openLimited(RowStream rows, PgResult first)
{
    // Each streamed row is its own small result: the cells are copied into one buffer and the
    // results freed at once, so a held row costs its text and two numbers per cell.
    m_heldColumns = PQnfields(first.get());
    // The loop ends at the limit or at the empty result that closes the stream.
    int count = 0;
    for (PgResult r = std::move(first); r.get() && r.rows() > 0; r = rows.next()) {
        for (int c = 0; c < m_heldColumns; ++c) {
            if (PQgetisnull(r.get(), 0, c)) {
                // A NULL gets an entry too, so that entry row * columns + column stays right for
                // the cells after it.
                m_cellOffset.push_back(-1);
                m_cellLength.push_back(0);
                continue;
            }
            const int length = PQgetlength(r.get(), 0, c);
            m_cellOffset.push_back(static_cast<int>(m_cellText.size()));
            m_cellLength.push_back(length);
            m_cellText.append(PQgetvalue(r.get(), 0, c), length);
            // The terminator is left out of the stored length, as with libpq values. After a first
            // cell "abc" of length 3, the next offset is 4.
            m_cellText.append('\0');
        }
        // With a limit of 3, the third row is copied and the loop leaves before asking for a
        // fourth.
        if (++count == m_rowLimit)
            break;
    }
    rows.stop();
    setSourceRowCount(count);
}

// The next row is fetched before the held one is freed, so at the end of the stream the last row
// stays readable. Dropping the stream there also makes later calls return false at once.
bool Query::fetchNextRow()
{
    if (!m_stream)
        return false;
    PgResult r = m_stream->next();
    if (r.rows() == 0) {
        m_stream.reset();
        return false;
    }
    PQclear(m_result);
    m_result = r.release();
    return true;
}

// Direct cells are switched off before the result they point into is freed. The affected row count
// is left alone.
void Query::doClose()
{
    setDirectCells(nullptr);
    m_stream.reset();
    if (m_result) {
        PQclear(m_result);
        m_result = nullptr;
    }
    m_cellText.clear();
    m_cellOffset.clear();
    m_cellLength.clear();
    m_heldColumns = 0;
    m_target.reset();
    m_keyResolved = false;
}

Dataset::SourceCell Query::sourceCell(int row, int column) const
{
    // A non-zero column count marks rows packed by openLimited; otherwise the cells come from the
    // held libpq result.
    if (m_heldColumns > 0) {
        const size_t i = static_cast<size_t>(row) * static_cast<size_t>(m_heldColumns) + static_cast<size_t>(column);
        if (m_cellOffset[i] < 0)
            return {};
        return {m_cellText.constData() + m_cellOffset[i], m_cellLength[i], true};
    }
    return resultCell(m_result, row, column, !m_binaryCells);
}

// Works out where rows are written and caches it. Everything is gathered in a local object and
// stored at the end, so a throw halfway leaves no partial target behind. A missing primary key is
// noted in keyError instead of thrown, because inserts can do without one.
const Query::UpdateTarget& Query::target()
{
    if (m_target)
        return *m_target;
    auto t = std::make_unique<UpdateTarget>();
    Connection& c = conn();
    if (!m_updateTableName.isEmpty()) {
        const TableInfo* named = c.tableInfo(m_updateTableName);
        // The shared pointer keeps the table description alive as long as the target, whose
        // columns point into it.
        t->table = named ? c.sharedTableInfo(named->oid) : nullptr;
        if (!t->table)
            throw DatasetError(QStringLiteral("Table '%1' not found").arg(m_updateTableName));
    } else {
        // Takes the first data field whose source table can be found; fields computed by the
        // statement have no source table and are passed over.
        for (int i = 0; i < fieldCount() && !t->table; ++i)
            if (field(i).kind() == FieldKind::Data && field(i).originTable() != 0)
                t->table = c.sharedTableInfo(field(i).originTable());
        if (!t->table)
            throw DatasetError(QStringLiteral("%1: the table to write to is unknown (set the update table)").arg(name()));
    }
    const TableInfo& info = *t->table;
    for (int i = 0; i < fieldCount(); ++i) {
        Field& f = field(i);
        if (f.kind() != FieldKind::Data)
            continue;
        // In a join only the fields of the target table get a column, so the others are never
        // written. A field with no source table is matched by name, but only when the update table
        // was named explicitly.
        const TableColumn* col = nullptr;
        if (f.originTable() == info.oid)
            col = info.columnByAttnum(f.originAttnum());
        else if (f.originTable() == 0 && !m_updateTableName.isEmpty())
            col = info.column(f.fieldName());
        if (col)
            t->columns.emplace_back(i, col);
    }
    if (!m_keyFieldsText.isEmpty()) {
        // Key fields given by hand may lie outside the writable columns; post and delete then use
        // the field name as the column name.
        for (const QString& k : m_keyFieldsText.split(u';', Qt::SkipEmptyParts))
            t->keyFields.push_back(fieldByName(k.trimmed()).index());
    } else {
        // an insert needs no key; update and delete refuse with this reason
        for (const QString& k : info.primaryKey) {
            int found = -1;
            for (const auto& [fi, col] : t->columns)
                if (col->name == k)
                    found = fi;
            if (found < 0) {
                t->keyError = QStringLiteral("%1: the key column '%2' of %3 is not among the fields")
                                  .arg(name(), k, info.name);
                // A partial key must not survive: with key (a, b) and only a among the fields, a
                // condition on a alone could hit many rows.
                t->keyFields.clear();
                break;
            }
            t->keyFields.push_back(found);
        }
        if (info.primaryKey.isEmpty())
            t->keyError = QStringLiteral("Table '%1' has no primary key; set the key fields").arg(info.name);
    }
    // A value is demanded only where the server would supply none: not null, without default,
    // identity or generation.
    for (const auto& [fi, col] : t->columns)
        if (col->notNull && !col->hasDefault && !col->identity && !col->generated)
            field(fi).setRequired(true);
    markKeyFields(t->keyFields);
    m_target = std::move(t);
    m_keyResolved = true;
    return *m_target;
}

// An empty list means no key is known. The checks run from cheap to costly, and target() is called
// only once a table is known to exist, since it throws when it finds none.
std::vector<int> Query::keyFieldIndexes()
{
    // a unidirectional query holds its connection: no catalogue look-up while it reads
    if (!isActive() || m_uniDirectional)
        return {};
    if (m_keyResolved && m_target)
        return m_target->keyFields;
    // Bookmarks of a statement without a writable table work within one open only.
    bool hasTable = !m_updateTableName.isEmpty() || !m_keyFieldsText.isEmpty();
    for (int i = 0; i < fieldCount() && !hasTable; ++i)
        hasTable = field(i).originTable() != 0;
    if (!hasTable)
        return {};
    // Keys named without an update table are resolved from the fields alone, with no catalogue
    // look-up.
    if (!m_keyFieldsText.isEmpty() && m_updateTableName.isEmpty()) {
        std::vector<int> out;
        for (const QString& k : m_keyFieldsText.split(u';', Qt::SkipEmptyParts))
            out.push_back(fieldByName(k.trimmed()).index());
        return out;
    }
    // the first column's table may be gone or be a view without a key: bookmarks then hold within one open
    bool known = !m_updateTableName.isEmpty();
    for (int i = 0; i < fieldCount() && !known; ++i)
        known = field(i).originTable() != 0 && conn().tableInfo(field(i).originTable()) != nullptr;
    if (!known)
        return {};
    return target().keyFields;
}

// Has the server evaluate the column defaults in one select and puts the results in the new row. A
// nextval default really advances its sequence, so a number is used up even if the row is never
// posted.
void Query::doInitRecord(std::vector<QVariant>& values)
{
    if (!m_fetchDefaults || m_readOnly)
        return;
    bool hasTable = !m_updateTableName.isEmpty();
    for (int i = 0; i < fieldCount() && !hasTable; ++i)
        hasTable = field(i).originTable() != 0;
    if (!hasTable)
        return;
    const UpdateTarget& t = target();
    QStringList exprs;
    std::vector<int> targets;
    for (const auto& [fi, col] : t.columns) {
        // Identity and generated columns are left for the server to fill at the insert.
        if (col->defaultExpr.isEmpty() || col->identity || col->generated)
            continue;
        // the expression is the catalogue's own text (pg_get_expr), not outside input
        exprs << u'(' + col->defaultExpr + u')';
        // Kept in step with the expressions: result column k belongs to field targets[k].
        targets.push_back(fi);
    }
    if (exprs.isEmpty())
        return;
    PgResult r = conn().exec(QStringLiteral("select ") + exprs.join(QStringLiteral(", ")), {}, Repeat::IfSafe, name());
    if (r.rows() != 1)
        return;
    for (size_t k = 0; k < targets.size(); ++k) {
        const int c = static_cast<int>(k);
        if (PQgetisnull(r.get(), 0, c))
            continue;
        values[static_cast<size_t>(targets[k])] =
            convertText(field(targets[k]), PQgetvalue(r.get(), 0, c), PQgetlength(r.get(), 0, c));
    }
}

// Needs m_target already resolved. Columns are matched by name, not position, and a field whose
// column is absent from the result keeps its value.
void Query::fillFromRow(std::vector<QVariant>& values, PGresult* result, int row)
{
    const UpdateTarget& t = *m_target;
    const int cols = PQnfields(result);
    for (const auto& [fi, col] : t.columns) {
        for (int c = 0; c < cols; ++c) {
            if (QString::fromUtf8(PQfname(result, c)) != col->name)
                continue;
            values[static_cast<size_t>(fi)] = PQgetisnull(result, row, c)
                ? QVariant()
                : convertText(field(fi), PQgetvalue(result, row, c), PQgetlength(result, row, c));
            break;
        }
    }
}

namespace {

// Names run p1, p2 and so on within one statement, and the marker comes back as ":p1". Values thus
// travel as parameters and never enter the SQL text.
void addParam(Params& params, int& counter, const QVariant& value, QString& marker)
{
    const QString name = QStringLiteral("p%1").arg(++counter);
    params.add(name).setValue(value);
    marker = u':' + name;
}

} // namespace

// No old values means an insert, otherwise an update that sets only the changed columns. Only the
// update needs a key, so only there is keyError raised.
void Query::doPost(std::vector<QVariant>& values, const std::vector<QVariant>* oldValues)
{
    checkWritable();
    const UpdateTarget& t = target();
    if (oldValues && !t.keyError.isEmpty())
        throw DatasetError(t.keyError);
    Connection& c = conn();
    Params params;
    int counter = 0;
    QString sql;
    // The dataset's own columns: a column the login may not read (a password hash) is never asked for.
    QStringList lidas;
    for (const auto& [fi, col] : t.columns)
        lidas << c.quoteIdentifier(col->name);
    const QString returning = m_refreshAfterPost && !lidas.isEmpty()
        ? QStringLiteral(" returning ") + lidas.join(QStringLiteral(", "))
        : QString();
    if (!oldValues) {
        QStringList cols;
        QStringList markers;
        for (const auto& [fi, col] : t.columns) {
            const QVariant& v = values[static_cast<size_t>(fi)];
            const bool isNull = !v.isValid() || v.isNull();
            // A null in a column with a default or identity is left out so that the server fills
            // it; sending it would store null or fail. In other columns the null is sent.
            if (col->generated || (isNull && (col->identity || col->hasDefault)))
                continue;
            QString m;
            addParam(params, counter, v, m);
            cols << c.quoteIdentifier(col->name);
            markers << m;
        }
        // PostgreSQL does not accept an empty column list, so a row with nothing to send uses
        // "default values".
        sql = cols.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(t.table->qualifiedName)
            : QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(t.table->qualifiedName, cols.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        std::vector<std::pair<int, const TableColumn*>> escritas;
        for (const auto& [fi, col] : t.columns) {
            const QVariant& v = values[static_cast<size_t>(fi)];
            const QVariant& o = (*oldValues)[static_cast<size_t>(fi)];
            // Two nulls are equal, and two values only if their types match as well, so a value
            // that changed type alone is still written.
            const bool same = (v.isNull() && o.isNull())
                || (!v.isNull() && !o.isNull() && detail::compareValues(v, o, false) == 0
                    && v.metaType() == o.metaType());
            if (same || col->generated)
                continue;
            QString m;
            addParam(params, counter, v, m);
            sets << c.quoteIdentifier(col->name) + QStringLiteral(" = ") + m;
            escritas.emplace_back(fi, col);
        }
        if (sets.isEmpty())
            return; // nothing changed: no statement, the record stays as it is
        // The condition is built twice because each statement has its own parameter numbers. With
        // two changed columns and key id, the update asks for "id = :p3" after p1 and p2, while
        // the locking select, which carries only the key, asks for "id = :p1".
        QStringList where;
        QStringList whereChave;
        Params chave;
        int contaChave = 0;
        for (int k : t.keyFields) {
            // The key is taken from the old values, so the stored row is still found when the key
            // itself was edited.
            const QVariant& o = (*oldValues)[static_cast<size_t>(k)];
            const TableColumn* col = nullptr;
            for (const auto& [fi, cc] : t.columns)
                if (fi == k)
                    col = cc;
            const QString colName = c.quoteIdentifier(col ? col->name : field(k).fieldName());
            // In SQL "= null" matches no row, so a null key part needs its own form.
            if (o.isNull()) {
                where << colName + QStringLiteral(" is null");
                whereChave << where.last();
            } else {
                QString m;
                addParam(params, counter, o, m);
                where << colName + QStringLiteral(" = ") + m;
                addParam(chave, contaChave, o, m);
                whereChave << colName + QStringLiteral(" = ") + m;
            }
        }
        sql = QStringLiteral("update %1 set %2 where %3")
                  .arg(t.table->qualifiedName, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
        // The row as the server holds it now, locked until the update, against the row as read: a
        // column changed elsewhere meanwhile is never overwritten. With no re-read after post the
        // dataset does not know the stored row, so there is nothing to compare with.
        if (m_refreshAfterPost) {
            // The lock taken by the check must last until the update, so both run in the same
            // unit; a throw leaves before commit().
            Savepoint unidade(c);
            confereLinhaLida(*oldValues, values, escritas, whereChave.join(QStringLiteral(" and ")), chave);
            PgResult r = c.exec(sql + returning, params, Repeat::Never, name());
            if (r.affectedRows() == 0)
                throw RecordChangedError();
            // Brings back what the server stored, including values it computed or changed itself.
            if (r.rows() > 0)
                fillFromRow(values, r.get(), 0);
            unidade.commit();
            return;
        }
    }
    // Reached by inserts, and by updates with re-read off, where finding no row is the only sign
    // that it was changed or removed.
    PgResult r = c.exec(sql + returning, params, Repeat::Never, name());
    if (oldValues && r.affectedRows() == 0)
        throw DatasetError(QStringLiteral(
            "O registro não foi encontrado para gravação: foi alterado ou excluído por outro usuário."));
    if (m_refreshAfterPost && r.rows() > 0)
        fillFromRow(values, r.get(), 0);
}

// The markers in `where` must match the names in `params`. The target must have been resolved by
// the caller, as m_target is used directly.
void Query::confereLinhaLida(const std::vector<QVariant>& lidos, const std::vector<QVariant>& novos,
                             const std::vector<std::pair<int, const TableColumn*>>& escritas, const QString& where,
                             const Params& params)
{
    const UpdateTarget& t = *m_target;
    Connection& c = conn();
    QStringList cols;
    for (const auto& [fi, col] : escritas)
        cols << c.quoteIdentifier(col->name);
    // With no columns to compare it selects the constant 1, which still locks the row and shows
    // that it exists.
    PgResult r = c.exec(QStringLiteral("select %1 from %2 where %3 for update")
                            .arg(cols.isEmpty() ? QStringLiteral("1") : cols.join(QStringLiteral(", ")), t.table->qualifiedName,
                                 where),
                        params, Repeat::Never, name());
    // No row means it was deleted or its key changed; more than one means the key fields do not
    // single out a row.
    if (r.rows() != 1)
        throw RecordChangedError();
    // Types are not compared here, unlike in doPost: a difference of type alone is no conflict.
    const auto igual = [](const QVariant& a, const QVariant& b) {
        return (a.isNull() && b.isNull()) || (!a.isNull() && !b.isNull() && detail::compareValues(a, b, false) == 0);
    };
    // Result column k belongs to escritas[k]. If 10 was read and the server now holds 12, posting
    // 15 is refused, while posting 12 passes.
    for (size_t k = 0; k < escritas.size(); ++k) {
        const int col = static_cast<int>(k);
        const int fi = escritas[k].first;
        // Read by the same conversion as the dataset's own rows, so an unchanged column compares equal.
        const QVariant atual = PQgetisnull(r.get(), 0, col)
            ? QVariant()
            : convertText(field(fi), PQgetvalue(r.get(), 0, col), PQgetlength(r.get(), 0, col));
        // Unchanged since it was read, or already holding what this post writes: nothing is lost.
        if (!igual(atual, lidos[static_cast<size_t>(fi)]) && !igual(atual, novos[static_cast<size_t>(fi)]))
            throw RecordChangedError();
    }
}

// Builds its condition from the key values of the row, like an update, and refuses when the target
// has no usable key, so a delete never goes out with an incomplete one.
void Query::doDelete(const std::vector<QVariant>& values)
{
    checkWritable();
    const UpdateTarget& t = target();
    if (!t.keyError.isEmpty())
        throw DatasetError(t.keyError);
    Connection& c = conn();
    Params params;
    int counter = 0;
    QStringList where;
    for (int k : t.keyFields) {
        const TableColumn* col = nullptr;
        for (const auto& [fi, cc] : t.columns)
            if (fi == k)
                col = cc;
        const QString colName = c.quoteIdentifier(col ? col->name : field(k).fieldName());
        const QVariant& v = values[static_cast<size_t>(k)];
        // Same rule as for an update: a null key part is tested with "is null" and adds no
        // parameter.
        if (v.isNull()) {
            where << colName + QStringLiteral(" is null");
        } else {
            QString m;
            addParam(params, counter, v, m);
            where << colName + QStringLiteral(" = ") + m;
        }
    }
    const QString sql =
        QStringLiteral("delete from %1 where %2").arg(t.table->qualifiedName, where.join(QStringLiteral(" and ")));
    // As for a post: the row as the server holds it now, locked until the delete, against the row as read
    // (every column the dataset read of it), so a row changed elsewhere meanwhile is not deleted unseen.
    if (m_refreshAfterPost) {
        Savepoint unidade(c);
        // The same values are passed as read and as written, so any column that now differs on the
        // server stops the delete. The condition and its parameters can serve both statements,
        // since a delete has no set values to number first.
        confereLinhaLida(values, values, t.columns, where.join(QStringLiteral(" and ")), params);
        PgResult r = c.exec(sql, params, Repeat::Never, name());
        if (r.affectedRows() == 0)
            throw RecordChangedError();
        unidade.commit();
        return;
    }
    // With re-read off the key alone decides, so changes made elsewhere to other columns do not
    // stop the delete.
    PgResult r = c.exec(sql, params, Repeat::Never, name());
    if (r.affectedRows() == 0)
        throw DatasetError(QStringLiteral(
            "O registro não foi encontrado para exclusão: foi alterado ou excluído por outro usuário."));
}

} // namespace kiv::platform::db
