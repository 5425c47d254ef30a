/*
 * Builds a database structure in memory and checks it as a whole. The add calls compare names with
 * what the model already holds; most other checks wait for validate, so an index may be added
 * before its table. Rows listed column by column build up a table call by call and can add the
 * sequence a serial column needs. validate goes through sequences, tables, indexes and extensions
 * in that order, changes nothing and throws at the first item it refuses. Name look-ups compare
 * exactly; only addColumnRow folds case.
 */
#include "platform/schema/SchemaModel.h"

#include "platform/schema/SchemaError.h"

#include <QRegularExpression>
#include <QSet>

namespace kiv::platform::schema {

// An empty result means the origin is unknown; checkName tests for it before writing a prefix.
QString SourceRef::text() const
{
    if (file.isEmpty())
        return {};
    return line > 0 ? QStringLiteral("%1:%2").arg(file).arg(line) : file;
}

// Returns null when nothing matches. The pointer leads into the columns list, so do not keep it
// across a change to that list.
const Column* Table::column(const QString& columnName) const
{
    for (const Column& c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

bool SchemaModel::isValidName(const QString& name)
{
    // PostgreSQL cuts identifiers at 63 bytes, so two longer names could end up as one. The size
    // is taken in UTF-8 bytes, not characters.
    if (name.isEmpty() || name.toUtf8().size() > 63)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Plain ASCII ranges, because QChar::isLetter would also let accented letters through. A
        // digit passes only after the first place: "a1" is accepted, "1a" refused.
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

namespace {

void checkName(const QString& what, const QString& name, const SourceRef& source)
{
    if (!SchemaModel::isValidName(name)) {
        const QString where = source.text().isEmpty() ? QString() : source.text() + QStringLiteral(": ");
        // All three texts go into one arg call, so a "%1" inside the refused name is not taken for
        // a place marker.
        throw SchemaModelError(QStringLiteral("%1%2 name refused: \"%3\"").arg(where, what, name));
    }
}

} // namespace

// Order matters next to addColumnRow: defining a sequence first and then adding its serial row
// works, while the reverse order throws here because the row has already added it.
void SchemaModel::addSequence(const Sequence& sequence)
{
    for (const Sequence& s : m_sequences)
        if (s.name == sequence.name)
            throw SchemaModelError(QStringLiteral("sequence %1 defined twice").arg(sequence.name));
    m_sequences.append(sequence);
}

void SchemaModel::addTable(const Table& table)
{
    // The parameter hides the member function of the same name, hence this->. Only the table name
    // is compared; repeated columns inside the table are found by validate.
    if (this->table(table.name))
        throw SchemaModelError(QStringLiteral("table %1 defined twice").arg(table.name));
    m_tables.append(table);
}

bool Index::isKnownMethod(const QString& method)
{
    static const QStringList known = {QStringLiteral("btree"), QStringLiteral("gin"), QStringLiteral("gist"),
                                      QStringLiteral("hash")};
    return known.contains(method);
}

bool Index::isKnownOpclass(const QString& opclass)
{
    static const QStringList known = {QStringLiteral("gin_trgm_ops"), QStringLiteral("gist_trgm_ops"),
                                      QStringLiteral("text_pattern_ops"), QStringLiteral("varchar_pattern_ops"),
                                      QStringLiteral("bpchar_pattern_ops")};
    return known.contains(opclass);
}

bool Index::isKnownFunction(const QString& function)
{
    static const QStringList known = {QStringLiteral("coalesce"), QStringLiteral("lpad"), QStringLiteral("rpad"),
                                      QStringLiteral("lower"), QStringLiteral("upper"), QStringLiteral("btrim")};
    return known.contains(function);
}

// Takes the bare type name, without "::" and without a length, so "varchar" passes and
// "varchar(10)" does not.
bool Index::isKnownCast(const QString& type)
{
    static const QStringList known = {QStringLiteral("text"), QStringLiteral("varchar"), QStringLiteral("integer"),
                                      QStringLiteral("bigint")};
    return known.contains(type);
}

void SchemaModel::addExtension(const Extension& extension)
{
    for (const Extension& e : m_extensions)
        if (e.name == extension.name)
            return;   // several files may ask for the same extension
    m_extensions.append(extension);
}

// Index names must be unique over the whole model, not per table, as PostgreSQL keeps them per
// schema.
void SchemaModel::addIndex(const Index& index)
{
    for (const Index& i : m_indexes)
        if (i.name == index.name)
            throw SchemaModelError(QStringLiteral("index %1 defined twice").arg(index.name));
    m_indexes.append(index);
}

void SchemaModel::addColumnRow(const QString& tableName, const QString& columnName, const QString& typeText,
                               bool primaryKey, const QString& defaultText, const SourceRef& source)
{
    const QString tname = tableName.trimmed().toLower();
    const QString cname = columnName.trimmed().toLower();
    Column c;
    c.name = cname;
    c.source = source;
    // serial is not a stored type, so it is turned into an integer, not null, fed by a sequence.
    // defaultText is ignored in this branch.
    if (typeText.trimmed().compare(QLatin1String("serial"), Qt::CaseInsensitive) == 0) {
        // Uses the folded names: table " Pedido " and column "ID" give pedido_id_seq.
        const QString seq = tname + u'_' + cname + QStringLiteral("_seq");
        bool known = false;
        for (const Sequence& s : std::as_const(m_sequences))
            known = known || s.name == seq;
        // The append below does not go through addSequence, so the repeat is tested here; a
        // sequence defined earlier is reused and keeps its own source.
        if (!known)
            m_sequences.append(Sequence {seq, source});
        c.type = ColumnType::integer();
        c.defaultValue = ColumnDefault::nextval(seq);
        c.notNull = true;
    } else {
        QString error;
        const auto type = ColumnType::fromText(typeText, &error);
        // Thrown before the table is looked up, so a refused type leaves no empty table behind.
        if (!type)
            throw SchemaModelError(QStringLiteral("%1.%2: %3").arg(tname, cname, error));
        c.type = *type;
        // An empty text means no default, so an empty-string default cannot be given by this
        // route.
        if (!defaultText.isEmpty())
            c.defaultValue = ColumnDefault::string(defaultText);
    }
    // Searches by hand because table() returns a const pointer and the row must change the table.
    // Rows of one table need not follow each other.
    auto it = std::find_if(m_tables.begin(), m_tables.end(), [&](const Table& t) { return t.name == tname; });
    if (it == m_tables.end()) {
        Table t;
        t.name = tname;
        t.source = source;
        m_tables.append(t);
        // append may move the list's storage, so the iterator is taken again, now on the new last
        // table.
        it = m_tables.end() - 1;
    }
    if (it->column(cname))
        throw SchemaModelError(QStringLiteral("column %1.%2 defined twice").arg(tname, cname));
    it->columns.append(c);
    // Key order is the order of the calls: key rows b, then a, give the key (b, a).
    if (primaryKey)
        it->primaryKey.append(cname);
}

const Table* SchemaModel::table(const QString& name) const
{
    for (const Table& t : m_tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

// Sequences come first because the nextval defaults of the columns are checked against their
// names.
void SchemaModel::validate() const
{
    QSet<QString> sequenceNames;
    for (const Sequence& s : m_sequences) {
        checkName(QStringLiteral("sequence"), s.name, s.source);
        sequenceNames.insert(s.name);
    }
    for (const Table& t : m_tables) {
        checkName(QStringLiteral("table"), t.name, t.source);
        if (t.columns.isEmpty())
            throw SchemaModelError(QStringLiteral("table %1 has no columns").arg(t.name));
        // Serves twice: it finds repeated columns, which addTable does not look for, and then
        // tells whether each key column exists.
        QSet<QString> seen;
        for (const Column& c : t.columns) {
            checkName(QStringLiteral("column"), c.name, c.source);
            if (seen.contains(c.name))
                throw SchemaModelError(QStringLiteral("column %1.%2 defined twice").arg(t.name, c.name));
            seen.insert(c.name);
            try {
                c.type.check();
            } catch (const SchemaModelError& e) {
                // The type does not know which column it belongs to, so the error is thrown again
                // with table and column in front.
                throw SchemaModelError(QStringLiteral("column %1.%2: %3").arg(t.name, c.name, e.message()));
            }
            const ColumnDefault& d = c.defaultValue;
            switch (d.kind) {
            case ColumnDefault::Kind::Nextval:
                checkName(QStringLiteral("sequence"), d.value, c.source);
                // The sequence must be in this model; one that exists only in the database is not
                // enough.
                if (!sequenceNames.contains(d.value))
                    throw SchemaModelError(QStringLiteral("column %1.%2 uses sequence %3, which is not defined")
                                               .arg(t.name, c.name, d.value));
                break;
            case ColumnDefault::Kind::Number: {
                // Optional minus, digits, optional fraction: -12.50 passes, while .5, +3 and 1e3
                // are refused.
                static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
                if (!number.match(d.value).hasMatch())
                    throw SchemaModelError(QStringLiteral("column %1.%2: default \"%3\" is not a number")
                                               .arg(t.name, c.name, d.value));
                break;
            }
            case ColumnDefault::Kind::Boolean:
                if (d.value != u"true" && d.value != u"false")
                    throw SchemaModelError(QStringLiteral("column %1.%2: bad boolean default").arg(t.name, c.name));
                break;
            // A String default may hold any text because it is a value, not SQL; the remaining
            // kinds need no value.
            default:
                break;
            }
        }
        for (const QString& k : t.primaryKey) {
            checkName(QStringLiteral("key column"), k, t.source);
            if (!seen.contains(k))
                throw SchemaModelError(QStringLiteral("primary key of %1 names unknown column %2").arg(t.name, k));
        }
    }
    for (const Index& i : m_indexes) {
        checkName(QStringLiteral("index"), i.name, i.source);
        checkName(QStringLiteral("table"), i.table, i.source);
        const Table* t = table(i.table);
        if (!t)
            throw SchemaModelError(QStringLiteral("index %1 is on table %2, which is not defined").arg(i.name, i.table));
        // columns must be filled even when the index has only expressions: lower(nome) needs nome
        // listed here.
        if (i.columns.isEmpty())
            throw SchemaModelError(QStringLiteral("index %1 has no columns").arg(i.name));
        for (const QString& c : i.columns) {
            checkName(QStringLiteral("column"), c, i.source);
            if (!t->column(c))
                throw SchemaModelError(QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, c));
        }
        if (!i.method.isEmpty() && !Index::isKnownMethod(i.method))
            throw SchemaModelError(QStringLiteral("index %1: access method %2 refused").arg(i.name, i.method));
        for (const IndexElement& e : i.elements) {
            if (!e.opclass.isEmpty() && !Index::isKnownOpclass(e.opclass))
                throw SchemaModelError(QStringLiteral("index %1: operator class %2 refused").arg(i.name, e.opclass));
            // Equal answers mean both are empty or both are filled, and either way it is unclear
            // what to index.
            if (e.column.isEmpty() == e.expression.isEmpty())
                throw SchemaModelError(QStringLiteral("index %1: an element is a column or an expression").arg(i.name));
            // Looking in the index's own list is enough, since its names were matched with the
            // table above.
            if (!e.column.isEmpty() && !i.columns.contains(e.column))
                throw SchemaModelError(QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, e.column));
            // Parts are judged one at a time: lower(nome) arrives as the words "lower", "(" and
            // ")" around the name nome.
            for (const ExpressionPart& p : e.expression) {
                switch (p.kind) {
                case ExpressionPart::Kind::Name:
                    if (!i.columns.contains(p.text))
                        throw SchemaModelError(
                            QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, p.text));
                    break;
                case ExpressionPart::Kind::Number:
                    for (const QChar ch : p.text)
                        if (!ch.isDigit() && ch != u'.')
                            throw SchemaModelError(QStringLiteral("index %1: bad number %2").arg(i.name, p.text));
                    break;
                case ExpressionPart::Kind::Word: {
                    static const QStringList simbolos = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","),
                                                         QStringLiteral("||")};
                    // mid(2) drops the "::", so "::text" is looked up as "text". A plain "text" is
                    // no cast and, not being a known function either, is refused.
                    const bool cast = p.text.startsWith(QLatin1String("::")) && Index::isKnownCast(p.text.mid(2));
                    if (!simbolos.contains(p.text) && !cast && !Index::isKnownFunction(p.text))
                        throw SchemaModelError(QStringLiteral("index %1: %2 refused in an expression").arg(i.name, p.text));
                    break;
                }
                case ExpressionPart::Kind::String:
                    break;
                }
            }
        }
        // Condition columns are matched with the table, not with the index's columns, so an index
        // on nome may be limited by a column it does not contain.
        for (const IndexCondition& w : i.where) {
            checkName(QStringLiteral("column"), w.column, i.source);
            if (!t->column(w.column))
                throw SchemaModelError(
                    QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, w.column));
        }
    }
    // There is no list of known extensions, only the name rule, which refuses a hyphen as in
    // "uuid-ossp".
    for (const Extension& e : m_extensions)
        checkName(QStringLiteral("extension"), e.name, e.source);
}

} // namespace kiv::platform::schema
