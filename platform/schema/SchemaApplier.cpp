/*
 * Brings a database up to a schema model by reading the PostgreSQL catalogue, working out what is
 * absent or different, and running the DDL for it. Extensions go first, then sequences, then
 * tables with their indexes, because later objects may depend on earlier ones. Each object has its
 * own transaction, which also stores the statements it ran in a record table; that table is
 * therefore set up before anything else. A failed object is rolled back and reported while the
 * others go on. Differences that cannot be applied without losing or refusing stored data become
 * notes or conflicts.
 */
#include "platform/schema/SchemaApplier.h"

#include "platform/schema/SchemaError.h"

#include <libpq-fe.h>

#include <QHash>

namespace kiv::platform::schema {

namespace {

// Owns one PGresult and frees it on every way out, including a throw. Copying is disabled because
// two owners would clear the same result twice. PQclear accepts null, so a failed call needs no
// special case.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res) : r(res) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(r); }
};

// Raised inside one object's work; turns into an ApplyProblem after the rollback.
class StepError : public SchemaError {
public:
    using SchemaError::SchemaError;
};

// typeText is the server's own spelling, kept for messages. type is empty when
// ColumnType::fromText cannot read that spelling; such a column is reported and left alone.
struct CurrentColumn {
    QString typeText;
    std::optional<ColumnType> type;
};

} // namespace

// Does the work for one label of origin. The object methods queue what they ran in m_pending, and
// transaction() writes that queue to the record table, so they must be called from inside a
// transaction() step.
class SchemaApplier::Work {
public:
    Work(PGconn* conn, QString origin) : m_conn(conn), m_origin(std::move(origin)) {}

    // --- catalogue, always with bound parameters --------------------------------------------

    QList<QStringList> query(const char* sql, const QStringList& params)
    {
        QList<QByteArray> bytes;
        std::vector<const char*> values;
        for (const QString& p : params)
            bytes.append(p.toUtf8());
        // The values are bare pointers into the byte arrays, so those arrays must live until the
        // call returns.
        for (const QByteArray& b : bytes)
            values.push_back(b.constData());
        Result res(PQexecParams(m_conn, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
        if (PQresultStatus(res.r) != PGRES_TUPLES_OK && PQresultStatus(res.r) != PGRES_COMMAND_OK)
            throw StepError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
        QList<QStringList> rows;
        for (int i = 0; i < PQntuples(res.r); ++i) {
            QStringList row;
            for (int j = 0; j < PQnfields(res.r); ++j)
                row.append(QString::fromUtf8(PQgetvalue(res.r, i, j)));
            rows.append(row);
        }
        return rows;
    }

    // Kind of the relation of that name in the current schema ('r' table, 'S' sequence, 'i' index ...),
    // or empty when there is none.
    QString relationKind(const QString& name)
    {
        // Tables, sequences and indexes share one set of names within a schema, so a single lookup
        // also finds a name taken by another kind of object. It sees objects created earlier in
        // the same transaction too.
        const auto rows = query("select c.relkind from pg_catalog.pg_class c "
                                "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                                "where n.nspname = current_schema() and c.relname = $1",
                                {name});
        return rows.isEmpty() ? QString() : rows.first().first();
    }

    QHash<QString, CurrentColumn> currentColumns(const QString& table)
    {
        // Positive attnum leaves out the system columns, and attisdropped leaves out dropped
        // columns, which stay in the catalogue. format_type adds the length or precision, as in
        // "numeric(10,2)", so that sizes can be compared.
        const auto rows = query("select a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) "
                                "from pg_catalog.pg_attribute a "
                                "join pg_catalog.pg_class c on c.oid = a.attrelid "
                                "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                                "where n.nspname = current_schema() and c.relname = $1 "
                                "and a.attnum > 0 and not a.attisdropped",
                                {table});
        QHash<QString, CurrentColumn> columns;
        for (const QStringList& row : rows)
            columns.insert(row.at(0), CurrentColumn {row.at(1), ColumnType::fromText(row.at(1))});
        return columns;
    }

    bool hasPrimaryKey(const QString& table)
    {
        return !query("select 1 from pg_catalog.pg_constraint k "
                      "join pg_catalog.pg_class c on c.oid = k.conrelid "
                      "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
                      "where n.nspname = current_schema() and c.relname = $1 and k.contype = 'p'",
                      {table})
                    .isEmpty();
    }

    // --- statement building: checked names, quoted; types and defaults from the model's kinds ---

    QString ident(const QString& name)
    {
        // DDL takes no bound parameters, so names become part of the SQL text: each must pass the
        // model's rule and is then quoted. The exception here is not a StepError, so a bad name
        // ends the whole apply() instead of being listed as one object's error.
        if (!SchemaModel::isValidName(name))
            throw SchemaModelError(QStringLiteral("name refused: \"%1\"").arg(name));
        const QByteArray utf8 = name.toUtf8();
        char* quoted = PQescapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()));
        if (!quoted)
            throw StepError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
        // The quoted text is allocated by libpq: copy it first, then release it with PQfreemem,
        // not free or delete.
        const QString out = QString::fromUtf8(quoted);
        PQfreemem(quoted);
        return out;
    }

    QString identList(const QStringList& names)
    {
        QStringList quoted;
        for (const QString& n : names)
            quoted.append(ident(n));
        return quoted.join(QStringLiteral(", "));
    }

    QString literal(const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        char* quoted = PQescapeLiteral(m_conn, utf8.constData(), size_t(utf8.size()));
        if (!quoted)
            throw StepError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
        const QString out = QString::fromUtf8(quoted);
        PQfreemem(quoted);
        return out;
    }

    QString defaultSql(const ColumnDefault& d)
    {
        switch (d.kind) {
        case ColumnDefault::Kind::None: return {};
        // Quoted twice on purpose: regclass reads its string as an identifier, so the name needs
        // identifier quotes inside the literal. A sequence seq_a gives
        // nextval('"seq_a"'::regclass).
        case ColumnDefault::Kind::Nextval: return QStringLiteral("nextval(%1::regclass)").arg(literal(ident(d.value)));
        case ColumnDefault::Kind::String: return literal(d.value);
        case ColumnDefault::Kind::Number:
        case ColumnDefault::Kind::Boolean: return d.value;   // checked by SchemaModel::validate
        case ColumnDefault::Kind::CurrentDate: return QStringLiteral("current_date");
        case ColumnDefault::Kind::CurrentTime: return QStringLiteral("current_time");
        case ColumnDefault::Kind::CurrentTimestamp: return QStringLiteral("current_timestamp");
        }
        return {};
    }

    // Not null only where the server can fill existing rows, or on a new table.
    QString columnSql(const Column& c, bool newTable)
    {
        QString sql = ident(c.name) + u' ' + c.type.sql();
        const QString d = defaultSql(c.defaultValue);
        if (!d.isEmpty())
            sql += QStringLiteral(" default ") + d;
        // Adding a not null column without a default would fail on a table that holds rows. In
        // that case the column is added nullable, and table() leaves a note about it.
        if (c.notNull && (newTable || !d.isEmpty()))
            sql += QStringLiteral(" not null");
        return sql;
    }

    // --- running ---------------------------------------------------------------------------------

    void exec(const QString& object, const QString& sql, const SourceRef& source)
    {
        // A statement joins the queue only after the server accepted it. The failing SQL is put in
        // front of the server's message, so the error shows what was tried.
        Result res(PQexec(m_conn, sql.toUtf8().constData()));
        if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
            throw StepError(QStringLiteral("%1: %2").arg(sql, QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()));
        // An object that knows its place in a source is recorded with it; otherwise the label
        // given to this Work is used.
        const QString origin = source.text().isEmpty() ? m_origin : source.text();
        m_pending.append(AppliedStatement {object, sql, origin});
    }

    void control(const char* sql)
    {
        Result res(PQexec(m_conn, sql));
        if (PQresultStatus(res.r) != PGRES_COMMAND_OK)
            throw StepError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
    }

    // Runs `step` in one transaction; its statements are recorded in the same transaction.
    // Rolls back on every way out that did not commit, so the connection never stays in a transaction.
    struct RollbackGuard {
        PGconn* conn;
        bool active = false;
        // Serves exceptions that transaction() does not catch, such as the SchemaModelError from
        // ident(). The StepError path clears active before its own rollback, so the command is not
        // sent twice.
        ~RollbackGuard()
        {
            if (active)
                PQclear(PQexec(conn, "rollback"));
        }
    };

    template <typename F>
    void transaction(const QString& object, ApplyResult& result, F&& step)
    {
        // An exception that passes through skips the final clear, so leftovers of an earlier step
        // are dropped here as well.
        m_pending.clear();
        RollbackGuard guard {m_conn};
        try {
            control("begin");
            guard.active = true;
            step();
            // An object that was already up to date queues nothing and leaves no record. If one of
            // these inserts fails, the DDL is rolled back with it, so a change is not kept without
            // its record.
            if (!m_pending.isEmpty()) {
                const QString insert = QStringLiteral("insert into %1 (comando, origem) values ($1, $2)")
                                           .arg(ident(QString::fromLatin1(kRecordTable)));
                const QByteArray insertSql = insert.toUtf8();
                for (const AppliedStatement& s : std::as_const(m_pending))
                    query(insertSql.constData(), {s.sql, s.source});
            }
            // Cleared before the commit because a failed commit already ends the transaction on
            // the server. The statements count as applied only once the commit has succeeded.
            guard.active = false;
            control("commit");
            result.applied.append(m_pending);
        } catch (const StepError& e) {
            if (guard.active) {
                guard.active = false;
                PQclear(PQexec(m_conn, "rollback"));
            }
            // The error is stored, not passed on, so the caller's loop continues with the next
            // object.
            result.errors.append(ApplyProblem {object, e.message()});
        }
        m_pending.clear();
    }

    void sequence(const Sequence& s)
    {
        // An existing sequence is left as it is. Another kind of relation under the name is an
        // error, since create sequence could not succeed.
        const QString kind = relationKind(s.name);
        if (kind == u"S")
            return;
        if (!kind.isEmpty())
            throw StepError(QStringLiteral("%1 exists and is not a sequence").arg(s.name));
        exec(s.name, QStringLiteral("create sequence %1").arg(ident(s.name)), s.source);
    }

    QString condition(const IndexCondition& c)
    {
        switch (c.op) {
        // The value is written as a quoted literal without a type, and the server reads it as the
        // column's type.
        case IndexCondition::Op::Equal: return ident(c.column) + QStringLiteral(" = ") + literal(c.value);
        case IndexCondition::Op::NotEqual: return ident(c.column) + QStringLiteral(" <> ") + literal(c.value);
        case IndexCondition::Op::IsNull: return ident(c.column) + QStringLiteral(" is null");
        case IndexCondition::Op::IsNotNull: return ident(c.column) + QStringLiteral(" is not null");
        }
        return {};
    }

    QString predicate(const Index& i)
    {
        // Conditions are joined with "and" only. An empty list gives an empty string, so callers
        // must test i.where before writing the keyword.
        QStringList parts;
        for (const IndexCondition& c : i.where)
            parts.append(condition(c));
        return parts.join(QStringLiteral(" and "));
    }

    // The stored rows a new unique key would refuse: up to five repeated keys with their counts.
    // Rows with an empty part of the key are not repeats (the key lets them be).
    QStringList repeats(const Index& i)
    {
        QStringList where;
        for (const QString& c : i.columns)
            where.append(ident(c) + QStringLiteral(" is not null"));
        // A partial key covers only the rows its condition selects, so the same condition limits
        // the search for repeats.
        if (!i.where.isEmpty())
            where.append(predicate(i));
        QStringList shown;
        for (const QString& c : i.columns)
            shown.append(QStringLiteral("coalesce(%1::text, '')").arg(ident(c)));
        // The key parts are cast to text just for display; grouping uses the columns themselves.
        // Two rows with key (7, A) give one line "(7) ..." style entry holding both parts: "(7, A)
        // em 2 linhas". The largest groups come first, ties in order of the shown text.
        const QString sql = QStringLiteral("select concat_ws(', ', %1), count(*) from %2 where %3 group by %4"
                                           " having count(*) > 1 order by count(*) desc, 1 limit 5")
                                .arg(shown.join(QStringLiteral(", ")), ident(i.table),
                                     where.join(QStringLiteral(" and ")), identList(i.columns));
        const QByteArray text = sql.toUtf8();
        QStringList out;
        for (const QStringList& row : query(text.constData(), {}))
            out.append(QStringLiteral("(%1) em %2 linhas").arg(row.at(0), row.at(1)));
        return out;
    }

    // A floating-point column's stored values that the exact type cannot hold.
    int tooLarge(const Table& t, const Column& c)
    {
        // A type with no declared size sets no limit here, so no query is needed.
        if (c.type.size() == 0)
            return 0;
        // The limit is ten to the number of digits before the decimal point: numeric(10,2) leaves
        // 10 - 2 = 8, so rows with an absolute value of 100000000 or more are counted.
        const QString sql = QStringLiteral("select count(*) from %1 where abs(%2) >= 10::numeric ^ %3")
                                .arg(ident(t.name), ident(c.name))
                                .arg(c.type.size() - c.type.scale());
        const QByteArray text = sql.toUtf8();
        return query(text.constData(), {}).first().first().toInt();
    }

    // Creates the table, or compares an existing one column by column, and then adds the indexes
    // that are absent. Existing columns are compared by type alone, and columns unknown to the
    // model are not touched. A conflict or note skips just that change, while a StepError undoes
    // everything done for this table.
    void table(const Table& t, const QList<Index>& indexes, ApplyResult& result)
    {
        const QString kind = relationKind(t.name);
        // Remembered because a table created in this transaction has no rows, so its unique keys
        // need no search for repeats.
        const bool created = kind.isEmpty();
        if (kind.isEmpty()) {
            QStringList parts;
            for (const Column& c : t.columns)
                parts.append(columnSql(c, true));
            if (!t.primaryKey.isEmpty())
                parts.append(QStringLiteral("primary key (%1)").arg(identList(t.primaryKey)));
            exec(t.name, QStringLiteral("create table %1 (%2)").arg(ident(t.name), parts.join(QStringLiteral(", "))),
                 t.source);
        } else if (kind != u"r" && kind != u"p") {
            throw StepError(QStringLiteral("%1 exists and is not a table").arg(t.name));
        } else {
            const auto current = currentColumns(t.name);
            for (const Column& c : t.columns) {
                const auto it = current.constFind(c.name);
                if (it == current.constEnd()) {
                    exec(t.name, QStringLiteral("alter table %1 add column %2").arg(ident(t.name), columnSql(c, false)),
                         c.source);
                    if (c.notNull && c.defaultValue.isNone())
                        result.notes.append(QStringLiteral("%1.%2 added without not null: existing rows have no value")
                                                .arg(t.name, c.name));
                } else if (it->type && *it->type != c.type) {
                    // Tried before widening because this conversion can fail on stored values.
                    // Counting them first gives a conflict the user can act on; a failing alter
                    // would roll back the whole table.
                    if (it->type->becomesExact(c.type)) {
                        if (const int n = tooLarge(t, c); n > 0)
                            result.conflicts.append(ApplyProblem {
                                t.name, QStringLiteral("%1.%2 não foi convertida para %3: %4 linha(s) guardam valores"
                                                       " maiores do que o tipo aceita; corrija-as e aplique a estrutura de novo")
                                            .arg(t.name, c.name, c.type.sql())
                                            .arg(n)});
                        else
                            exec(t.name,
                                 QStringLiteral("alter table %1 alter column %2 type %3 using %2::%3")
                                     .arg(ident(t.name), ident(c.name), c.type.sql()),
                                 c.source);
                    } else if (it->type->canWidenTo(c.type))
                        exec(t.name,
                             QStringLiteral("alter table %1 alter column %2 type %3")
                                 .arg(ident(t.name), ident(c.name), c.type.sql()),
                             c.source);
                    else
                        result.notes.append(QStringLiteral("%1.%2 is %3, wanted %4: left as it is")
                                                .arg(t.name, c.name, it->typeText, c.type.sql()));
                } else if (!it->type) {
                    result.notes.append(QStringLiteral("%1.%2 is %3, wanted %4: left as it is")
                                            .arg(t.name, c.name, it->typeText, c.type.sql()));
                }
            }
            // Comes after the column loop because the key may use columns just added. If stored
            // rows have nulls or repeats in the key, the server refuses it and the table's whole
            // step is rolled back.
            if (!t.primaryKey.isEmpty() && !hasPrimaryKey(t.name))
                exec(t.name,
                     QStringLiteral("alter table %1 add primary key (%2)").arg(ident(t.name), identList(t.primaryKey)),
                     t.source);
        }
        for (const Index& i : indexes) {
            const QString indexKind = relationKind(i.name);
            // An index is recognised by name alone: one with the same name but another definition
            // stays as it is. "I" is the index of a partitioned table.
            if (!indexKind.isEmpty()) {
                if (indexKind != u"i" && indexKind != u"I")
                    throw StepError(QStringLiteral("%1 exists and is not an index").arg(i.name));
                continue;
            }
            if (i.unique && !created) {
                // Repeats already stored are the shop's to sort out: listed, never deleted.
                if (const QStringList r = repeats(i); !r.isEmpty()) {
                    result.conflicts.append(ApplyProblem {
                        t.name, QStringLiteral("chave única %1 (%2) não foi criada: linhas repetidas %3; corrija-as e"
                                               " aplique a estrutura de novo")
                                    .arg(i.name, i.columns.join(QStringLiteral(", ")), r.join(QStringLiteral("; ")))});
                    continue;
                }
            }
            const QString where = i.where.isEmpty() ? QString() : QStringLiteral(" where ") + predicate(i);
            // Plain columns are used when the index has no elements; otherwise the elements carry
            // expressions and operator classes. A unique index on column a of table t becomes:
            // create unique index "i" on "t" ("a").
            exec(t.name,
                 QStringLiteral("create %1index %2 on %3 %4(%5)%6")
                     .arg(i.unique ? QStringLiteral("unique ") : QString(), ident(i.name), ident(i.table),
                          i.method.isEmpty() ? QString() : QStringLiteral("using %1 ").arg(ident(i.method)),
                          i.elements.isEmpty() ? identList(i.columns) : elementsSql(i.elements), where),
                 i.source);
        }
    }

    void extension(const Extension& e)
    {
        // Checked first so that an extension already installed runs no statement and leaves no
        // record, which "if not exists" alone would not avoid.
        if (!query("select 1 from pg_catalog.pg_extension where extname = $1", {e.name}).isEmpty())
            return;
        exec(e.name, QStringLiteral("create extension if not exists %1").arg(ident(e.name)), e.source);
    }

    QString elementsSql(const QList<IndexElement>& elements)
    {
        QStringList parts;
        for (const IndexElement& e : elements) {
            QString sql;
            if (!e.column.isEmpty()) {
                sql = ident(e.column);
            } else {
                // The expression is rebuilt part by part, and the kind decides the quoting: names
                // and strings are quoted, numbers and words go in as written. The parts Name a,
                // Word ||, Name b give ("a" || "b").
                for (const ExpressionPart& p : e.expression) {
                    switch (p.kind) {
                    case ExpressionPart::Kind::Name: sql += ident(p.text); break;
                    case ExpressionPart::Kind::String: sql += literal(p.text); break;
                    case ExpressionPart::Kind::Number: sql += p.text; break;
                    case ExpressionPart::Kind::Word:
                        sql += p.text == QLatin1String(",") || p.text == QLatin1String("||") ? QLatin1Char(' ') + p.text + QLatin1Char(' ')
                                                                                               : p.text;
                        break;
                    }
                }
                // PostgreSQL wants parentheses around an index expression unless it is a bare
                // function call, so they are put around each one.
                sql = QLatin1Char('(') + sql + QLatin1Char(')');
            }
            if (!e.opclass.isEmpty())
                sql += QLatin1Char(' ') + ident(e.opclass);
            parts.append(sql);
        }
        return parts.join(QStringLiteral(", "));
    }

private:
    PGconn* m_conn;
    QString m_origin;
    QList<AppliedStatement> m_pending;
};

SchemaApplier::SchemaApplier(PGconn* connection) : m_conn(connection) {}

namespace {

// The applier's own record: what it ran, when, and from which definition.
SchemaModel recordModel()
{
    const QString table = QString::fromLatin1(SchemaApplier::kRecordTable);
    const QString seq = table + QStringLiteral("_id_estrutura_aplicada_seq");
    SchemaModel m;
    m.addSequence(Sequence {seq, {}});
    Table t;
    t.name = table;
    // The first two columns fill themselves, so the insert in transaction() names only the other
    // two. current_timestamp is the start of the transaction, so statements of one object share it
    // and the id tells their order.
    t.columns = {
        Column {QStringLiteral("id_estrutura_aplicada"), ColumnType::integer(), ColumnDefault::nextval(seq), true, {}},
        Column {QStringLiteral("data_hora"), ColumnType(ColumnType::Kind::Timestamp),
                {ColumnDefault::Kind::CurrentTimestamp, {}}, true, {}},
        Column {QStringLiteral("comando"), ColumnType::text(), {}, true, {}},
        Column {QStringLiteral("origem"), ColumnType::varchar(255), {}, false, {}},
    };
    t.primaryKey = {QStringLiteral("id_estrutura_aplicada")};
    m.addTable(t);
    return m;
}

} // namespace

// An invalid model or an unusable connection throws before any change. Later server errors of
// single objects are collected in the result, so the caller must look there as well as catch
// exceptions.
ApplyResult SchemaApplier::apply(const SchemaModel& model, const QString& origin)
{
    model.validate();
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        throw SchemaError(QStringLiteral("no database connection"));
    // A begin inside an open transaction only gives a warning, and the commit that follows would
    // end the caller's transaction.
    if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        throw SchemaError(QStringLiteral("the connection is inside a transaction"));

    ApplyResult result;
    auto run = [&](const SchemaModel& m, const QString& label) {
        Work work(m_conn, label);
        for (const Extension& e : m.extensions())
            work.transaction(e.name, result, [&] { work.extension(e); });
        for (const Sequence& s : m.sequences())
            work.transaction(s.name, result, [&] { work.sequence(s); });
        // Indexes are kept apart from the tables in the model, so each table's own are gathered
        // here and handled in its transaction.
        for (const Table& t : m.tables()) {
            QList<Index> indexes;
            for (const Index& i : m.indexes())
                if (i.table == t.name)
                    indexes.append(i);
            work.transaction(t.name, result, [&] { work.table(t, indexes, result); });
        }
    };
    {
        // Its sequence and table in one transaction, so that both are recorded in it.
        const SchemaModel record = recordModel();
        Work work(m_conn, QStringLiteral("estrutura"));
        // The record inserts run after this step, when the table already exists inside the same
        // transaction, so its own creation can be recorded.
        work.transaction(record.tables().first().name, result, [&] {
            work.sequence(record.sequences().first());
            work.table(record.tables().first(), {}, result);
        });
    }
    if (!result.ok())
        return result;   // without its record nothing else is applied
    run(model, origin.isEmpty() ? QStringLiteral("modelo") : origin);
    return result;
}

} // namespace kiv::platform::schema
