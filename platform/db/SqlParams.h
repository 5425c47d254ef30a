// Named parameters of SQL text (":id") and their values; always sent bound, never spliced.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace kiv::platform {
class Decimal;
}

namespace kiv::platform::db {

enum class FieldType;

// One named parameter. A null QVariant is SQL NULL; the type hint keeps the SQL type of a null
// (a null set through setAsInteger stays an integer for the server).
class Param {
public:
    Param() = default;
    explicit Param(QString name) : m_name(std::move(name)) {}

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const QVariant& value() const { return m_value; }
    [[nodiscard]] bool isNull() const { return m_value.isNull(); }
    [[nodiscard]] int typeHint() const { return m_typeHint; } // a QMetaType id, 0 = from the value

    void setValue(const QVariant& value);
    void setAsString(const QString& value);
    void setAsInteger(int value);
    void setAsInt64(qint64 value);
    void setAsDecimal(const Decimal& value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate& value);       // an invalid date is NULL
    void setAsDateTime(const QDateTime& value);
    void setAsTime(const QTime& value);
    void setAsBytes(const QByteArray& value);
    void clear();                             // NULL, keeping the type hint

    Param& operator=(const QVariant& value) { setValue(value); return *this; }

private:
    QString m_name;
    QVariant m_value;
    int m_typeHint = 0;
};

// The parameters of one statement, in order of first appearance; names are case-blind.
class Params {
public:
    [[nodiscard]] int count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] bool isEmpty() const { return m_items.empty(); }
    [[nodiscard]] Param& at(int index) { return m_items.at(static_cast<size_t>(index)); }
    [[nodiscard]] const Param& at(int index) const { return m_items.at(static_cast<size_t>(index)); }
    // Throws DatasetError "Parameter 'x' not found".
    [[nodiscard]] Param& byName(const QString& name);
    [[nodiscard]] const Param& byName(const QString& name) const;
    [[nodiscard]] Param* find(const QString& name);
    [[nodiscard]] const Param* find(const QString& name) const;
    Param& add(const QString& name);          // returns the existing one when the name is there
    void clear() { m_items.clear(); }
    // Keeps the values of parameters whose names are in both lists.
    void assignValuesFrom(const Params& other);
    // The parameters become these names, in this order; those already there keep their values.
    void setNames(const QStringList& names);

    // Inline construction: Params{{"id", 5}, {"nome", "X"}}.
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);

private:
    std::vector<Param> m_items;
};

// A chosen key (a code above 0) bound as itself; 0 or below, the box left empty, as NULL.
[[nodiscard]] inline QVariant keyOrNull(int key) { return key > 0 ? QVariant(key) : QVariant(); }

// SQL text with ":name" turned into positional markers. Quoted strings ('..', E'..', $tag$..$tag$),
// quoted identifiers, comments and "::" casts are left as they are.
struct ParsedSql {
    QByteArray text;              // UTF-8, markers "$1".. (PostgreSQL) or "?" (MySQL)
    QStringList names;            // per distinct name (PostgreSQL) or per marker (MySQL)
};

enum class SqlDialect { PostgreSQL, MySql };

[[nodiscard]] ParsedSql parseSql(const QString& sql, SqlDialect dialect = SqlDialect::PostgreSQL);

// Text form of a parameter value as the server reads it (dates ISO, decimals with "."); null → no value.
// `binary` is set for byte arrays, which go in binary format.
struct BoundValue {
    QByteArray data;
    bool isNull = true;
    bool binary = false;
    unsigned int pgType = 0;      // type OID hint, 0 lets the server infer it
};

[[nodiscard]] BoundValue bindValue(const Param& param);

// Values as one array parameter, for a statement that writes or reads many rows at once
// (`unnest(cast(:p as numeric[]))`): each element is the text it would be bound with alone (a null is
// NULL), so one statement for many rows gets the values one statement a row would. No byte arrays.
[[nodiscard]] QString arrayParam(const QVariantList& values);

} // namespace kiv::platform::db
