// The wanted structure: sequences, tables with their columns and keys, indexes.
// Filled by the structure-file parser or by code (a structure read from elsewhere);
// the applier only sees this model.
#pragma once

#include "platform/schema/ColumnType.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::platform::schema {

// Where an item was defined, for messages and for the record of what was applied.
struct SourceRef {
    QString file;
    int line = 0;
    [[nodiscard]] QString text() const;
};

// A column default from the short list the structure may use; never free text.
struct ColumnDefault {
    enum class Kind { None, Nextval, String, Number, Boolean, CurrentDate, CurrentTime, CurrentTimestamp };
    Kind kind = Kind::None;
    QString value;   // sequence name, string value, number text, "true"/"false"

    static ColumnDefault nextval(const QString& sequence) { return {Kind::Nextval, sequence}; }
    static ColumnDefault string(const QString& value) { return {Kind::String, value}; }
    static ColumnDefault number(const QString& value) { return {Kind::Number, value}; }
    [[nodiscard]] bool isNone() const { return kind == Kind::None; }
    bool operator==(const ColumnDefault&) const = default;
};

struct Column {
    QString name;
    ColumnType type;
    ColumnDefault defaultValue;
    bool notNull = false;
    SourceRef source;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    SourceRef source;

    [[nodiscard]] const Column* column(const QString& name) const;
};

// A piece of an index expression: the applier writes names and strings through the server's quoting,
// and a word only from the short list the parser takes (functions, casts, operators, parentheses).
struct ExpressionPart {
    enum class Kind { Name, String, Number, Word };
    Kind kind = Kind::Word;
    QString text;
    bool operator==(const ExpressionPart&) const = default;
};

// A column, or an expression in parentheses, with an operator class when one is named.
struct IndexElement {
    QString column;                       // empty for an expression
    QList<ExpressionPart> expression;
    QString opclass;
};

// One condition of a partial index: a column compared with a text, or tested for null.
struct IndexCondition {
    enum class Op { Equal, NotEqual, IsNull, IsNotNull };
    QString column;
    Op op = Op::Equal;
    QString value;   // the text compared with; never SQL
};

struct Index {
    QString name;
    QString table;
    QStringList columns;                  // every column the index reads, expressions included
    bool unique = false;
    QString method;                       // empty: the server's default (btree)
    QList<IndexElement> elements;         // empty: `columns` in order, each a plain element
    QList<IndexCondition> where;          // all must hold (a partial index); empty: every row
    SourceRef source;

    // Access methods and operator classes the structure may name.
    [[nodiscard]] static bool isKnownMethod(const QString& method);
    [[nodiscard]] static bool isKnownOpclass(const QString& opclass);
    // Functions and casts an index expression may use.
    [[nodiscard]] static bool isKnownFunction(const QString& function);
    [[nodiscard]] static bool isKnownCast(const QString& type);
};

// An extension the structure needs (the trigram matching of the product search).
struct Extension {
    QString name;
    SourceRef source;
};

struct Sequence {
    QString name;
    SourceRef source;
};

class SchemaModel {
public:
    // Adding an item whose name is already taken throws SchemaModelError.
    void addSequence(const Sequence& sequence);
    void addTable(const Table& table);
    void addIndex(const Index& index);
    void addExtension(const Extension& extension);

    // One row of a structure listed column by column, as a central structure table gives it:
    // table, column, type text as the server prints it ("character varying(40)", "numeric(15,2)")
    // or "serial", and whether the column belongs to the primary key. The first row of a table
    // creates it; "serial" also creates <table>_<column>_seq. Names fold to lower case. A non-empty
    // `defaultText` becomes a string default (the value, never SQL).
    // Throws SchemaModelError for a type outside the allowed list.
    void addColumnRow(const QString& table, const QString& column, const QString& typeText, bool primaryKey,
                      const QString& defaultText = {}, const SourceRef& source = {});

    [[nodiscard]] const QList<Sequence>& sequences() const { return m_sequences; }
    [[nodiscard]] const QList<Table>& tables() const { return m_tables; }
    [[nodiscard]] const QList<Index>& indexes() const { return m_indexes; }
    [[nodiscard]] const QList<Extension>& extensions() const { return m_extensions; }
    [[nodiscard]] const Table* table(const QString& name) const;

    // Throws SchemaModelError at the first name, type, default or reference the applier
    // could not build safely. The applier calls it before it runs anything.
    void validate() const;

    // A name the structure may use: a letter or "_", then letters, digits and "_",
    // at most 63 bytes. Quotes, semicolons, blanks and the like are refused.
    [[nodiscard]] static bool isValidName(const QString& name);

private:
    QList<Sequence> m_sequences;
    QList<Table> m_tables;
    QList<Index> m_indexes;
    QList<Extension> m_extensions;
};

} // namespace kiv::platform::schema
