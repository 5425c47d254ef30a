// The structure-file parser and the column types it accepts.
#include "platform/schema/ColumnType.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaError.h"

#include <gtest/gtest.h>

using namespace kiv::platform::schema;

namespace {

// Parses a text as if it came from 0001_test.sql, the name that then appears in origins and error
// messages. A SchemaParseError passes through to the caller.
SchemaModel parse(const QString& text)
{
    SchemaModel m;
    DdlParser(m).parseText(text, QStringLiteral("0001_test.sql"));
    return m;
}

} // namespace

TEST(DdlParser, ReadsTablesSequencesAndIndexes)
{
    const SchemaModel m = parse(QStringLiteral(
        "-- comment\n"
        "CREATE SEQUENCE clientes_id_cliente_seq;\n"
        "create table Clientes (\n"
        "  id_cliente integer default nextval('clientes_id_cliente_seq') not null,\n"
        "  nome varchar(60) not null,\n"
        "  uf char(2),\n"
        "  limite numeric(15,2) default 0,\n"
        "  taxa numeric,\n"
        "  obs text, /* inline */ ativo varchar(3) default 'SIM',\n"
        "  cadastro timestamp default current_timestamp,\n"
        "  primary key (id_cliente)\n"
        ");\n"
        "create table grupos (id_grupo serial primary key, descricao varchar(40));\n"
        "create unique index clientes_nome_uk on clientes (nome, uf);\n"));

    // One sequence is written out and the other comes from the serial column, named
    // table_column_seq. They are kept in the order in which they are met.
    ASSERT_EQ(m.sequences().size(), 2);
    EXPECT_EQ(m.sequences().at(0).name, QStringLiteral("clientes_id_cliente_seq"));
    EXPECT_EQ(m.sequences().at(1).name, QStringLiteral("grupos_id_grupo_seq"));   // from serial

    const Table* c = m.table(QStringLiteral("clientes"));   // unquoted names fold to lower case
    ASSERT_NE(c, nullptr);
    // The key is stored as a list of column names on the table, whether it was written as a
    // separate clause, as here, or beside the column, as in grupos.
    EXPECT_EQ(c->primaryKey, QStringList {QStringLiteral("id_cliente")});
    EXPECT_EQ(c->source.text(), QStringLiteral("0001_test.sql:3"));
    ASSERT_EQ(c->columns.size(), 8);
    EXPECT_EQ(c->columns.at(0).defaultValue, ColumnDefault::nextval(QStringLiteral("clientes_id_cliente_seq")));
    EXPECT_TRUE(c->columns.at(0).notNull);
    EXPECT_EQ(c->columns.at(1).type, ColumnType::varchar(60));
    EXPECT_EQ(c->columns.at(2).type, ColumnType::character(2));
    EXPECT_EQ(c->columns.at(3).type, ColumnType::numeric(15, 2));
    EXPECT_EQ(c->columns.at(3).defaultValue, ColumnDefault::number(QStringLiteral("0")));
    // A numeric without precision is a type of its own, not one with default digits.
    EXPECT_EQ(c->columns.at(4).type, ColumnType::numeric());
    EXPECT_EQ(c->columns.at(5).type, ColumnType::text());
    EXPECT_EQ(c->columns.at(6).defaultValue, ColumnDefault::string(QStringLiteral("SIM")));
    EXPECT_EQ(c->columns.at(6).source.line, 9);
    EXPECT_EQ(c->columns.at(7).defaultValue.kind, ColumnDefault::Kind::CurrentTimestamp);

    const Table* g = m.table(QStringLiteral("grupos"));
    ASSERT_NE(g, nullptr);
    // A serial column is not kept as a type: it becomes an integer, a nextval default and a
    // sequence.
    EXPECT_EQ(g->columns.at(0).type, ColumnType::integer());
    EXPECT_EQ(g->columns.at(0).defaultValue, ColumnDefault::nextval(QStringLiteral("grupos_id_grupo_seq")));
    EXPECT_EQ(g->primaryKey, QStringList {QStringLiteral("id_grupo")});

    // Both tables have a primary key, yet there is one index: keys are not listed among the
    // indexes.
    ASSERT_EQ(m.indexes().size(), 1);
    EXPECT_TRUE(m.indexes().at(0).unique);
    // The order of columns is part of an index's meaning, so it must match the text.
    EXPECT_EQ(m.indexes().at(0).columns, (QStringList {QStringLiteral("nome"), QStringLiteral("uf")}));
    EXPECT_NO_THROW(m.validate());
}

// Runs each faulty text through parse() and checks the line and a fragment of the message. The
// fragments are short, so the wording around them may change without breaking the cases.
TEST(DdlParser, ErrorsNameFileAndLine)
{
    struct Case {
        const char* name;
        const char* text;
        int line;
        const char* contains;
    };
    const Case cases[] = {
        {"missing semicolon", "create table a (x integer)\ncreate table b (y integer);", 2, "';' expected"},
        {"type not allowed", "create table a (\n  x integer,\n  y money\n);", 3, "money"},
        {"statement not allowed", "create table a (x integer);\n\ndrop table a;", 3, "CREATE expected"},
        {"quote in a name", "create table a (\n\"x\"\"y\" integer);", 2, "name refused"},
        {"semicolon in a name", "create table \"a;drop\" (x integer);", 1, "name refused"},
        {"free default", "create table a (\n x integer default random()\n);", 2, "default"},
        {"default from an unknown sequence", "create table a (\nx integer default nextval('s'));", 2, "sequence s"},
        {"string not closed", "create table a (x varchar(3) default 'SIM);\n", 1, "not closed"},
        {"index on unknown table", "create table a (x integer);\ncreate index i on b (x);", 2, "table b"},
        {"index on unknown column", "create table a (x integer);\ncreate index i on a (y);", 2, "a.y"},
        {"table twice", "create table a (x integer);\ncreate table a (y integer);", 2, "twice"},
        {"odd character", "create table a (x integer);\n\n create table b (y integer) @", 3, "'@'"},
        {"varchar without length number", "create table a (x varchar(n));", 1, "varchar"},
        {"index method not allowed", "create table a (x text);\ncreate index i on a using brin (x);", 2, "brin"},
        {"operator class not allowed", "create table a (x text);\ncreate index i on a using gin (x foo_ops);", 2,
         "foo_ops"},
        {"function not allowed in an index", "create table a (x text);\ncreate index i on a ((md5(x)));", 2, "md5"},
        {"cast not allowed in an index", "create table a (x text);\ncreate index i on a ((x::bytea));", 2, "bytea"},
        {"unknown column in an index expression", "create table a (x text);\ncreate index i on a ((coalesce(y, '')));",
         2, "a.y"},
        {"extension without a name", "create extension if not exists;", 1, "extension name"},
        {"partial index on unknown column", "create table a (x integer);\ncreate unique index i on a (x) where y = 'S';", 2,
         "a.y"},
        {"partial index compared with free text", "create table a (x integer);\ncreate index i on a (x)\n where x = 1;", 3,
         "text in quotes"},
        {"partial index with another operator", "create table a (x integer);\ncreate index i on a (x) where x > '1';", 2,
         "'=', '<>' or IS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            parse(QString::fromUtf8(c.text));
            // Reached only when parse() accepted the text. It records a failure without throwing,
            // so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const SchemaParseError& e) {
            EXPECT_EQ(e.file(), QStringLiteral("0001_test.sql"));
            EXPECT_EQ(e.line(), c.line) << e.message().toStdString();
            // The message itself starts with the position, such as "0001_test.sql:2: ", so whoever
            // prints it need not add the file and line.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("0001_test.sql:%1: ").arg(c.line)));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.contains))) << e.message().toStdString();
        }
    }
}

TEST(ColumnType, ReadsServerTypeTextAndWidensOnlyVarcharAndNumeric)
{
    struct Read {
        const char* text;
        ColumnType type;
    };
    // These are the spellings PostgreSQL's format_type gives, which is what lets a column read
    // from the server be compared with one read from a file.
    const Read reads[] = {
        {"character varying(40)", ColumnType::varchar(40)},
        {"character(3)", ColumnType::character(3)},
        {"numeric(15,2)", ColumnType::numeric(15, 2)},
        {"numeric", ColumnType::numeric()},
        {"timestamp without time zone", ColumnType(ColumnType::Kind::Timestamp)},
        {"time without time zone", ColumnType(ColumnType::Kind::Time)},
        {"double precision", ColumnType(ColumnType::Kind::Double)},
        {"integer", ColumnType::integer()},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        const auto t = ColumnType::fromText(QString::fromLatin1(r.text));
        // Must come before the dereference below, since an empty optional has no value to compare.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(*t, r.type);
    }
    // Refused are a time zone variant, text after the type, and a scale above the precision, as in
    // numeric(2,5). The word serial is refused here too, though addColumnRow takes it, because it
    // stands for an integer with a sequence rather than a type.
    for (const char* bad : {"timestamp with time zone", "varchar(40); drop table x", "numeric(2,5)", "serial"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ColumnType::fromText(QString::fromLatin1(bad)).has_value());
    }

    struct Widen {
        const char* name;
        ColumnType from, to;
        bool widens;
    };
    // A numeric widens only if neither its whole digits nor its places shrink. From (15,2) to
    // (18,4) the whole digits go from 13 to 14, so it widens; to (15,4) they fall to 11, so it
    // does not. The same type gives false because there is nothing to change, and varchar(0)
    // counts as longer than any limit.
    const Widen widens[] = {
        {"longer varchar", ColumnType::varchar(40), ColumnType::varchar(60), true},
        {"shorter varchar", ColumnType::varchar(40), ColumnType::varchar(30), false},
        {"same varchar", ColumnType::varchar(40), ColumnType::varchar(40), false},
        {"unlimited varchar", ColumnType::varchar(40), ColumnType::varchar(0), true},
        {"more digits and places", ColumnType::numeric(15, 2), ColumnType::numeric(18, 4), true},
        {"more places, fewer whole digits", ColumnType::numeric(15, 2), ColumnType::numeric(15, 4), false},
        {"to unconstrained numeric", ColumnType::numeric(15, 2), ColumnType::numeric(), true},
        {"from unconstrained numeric", ColumnType::numeric(), ColumnType::numeric(15, 2), false},
        {"other kind", ColumnType::varchar(10), ColumnType::text(), false},
        {"longer char", ColumnType::character(2), ColumnType::character(3), false},
    };
    for (const Widen& w : widens) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(w.from.canWidenTo(w.to), w.widens);
    }
}

// Builds a model without the parser, one column per call, with the rows of a table joined by its
// name.
TEST(SchemaModel, FilledRowByRowAsACentralStructureListsIt)
{
    SchemaModel m;
    // "Veiculos" and the later "veiculos" must land in one table, so names fold to lower case here
    // as well. The last argument puts the column into the primary key, and serial brings its
    // sequence with it.
    m.addColumnRow(QStringLiteral("Veiculos"), QStringLiteral("ID_VEICULO"), QStringLiteral("serial"), true);
    m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("placa"), QStringLiteral("character varying(7)"), false);
    m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("valor"), QStringLiteral("numeric(15,2)"), false);
    m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("ativo"), QStringLiteral("varchar(3)"), false,
                   QStringLiteral("SIM'); drop table x; --"));
    // The default with a quote and a semicolon passes, because it is kept as a string value and
    // not checked as a name.
    EXPECT_NO_THROW(m.validate());

    const Table* t = m.table(QStringLiteral("veiculos"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->columns.size(), 4);
    EXPECT_EQ(t->columns.at(3).defaultValue, ColumnDefault::string(QStringLiteral("SIM'); drop table x; --")));
    EXPECT_EQ(t->primaryKey, QStringList {QStringLiteral("id_veiculo")});
    EXPECT_EQ(t->columns.at(0).defaultValue, ColumnDefault::nextval(QStringLiteral("veiculos_id_veiculo_seq")));
    EXPECT_EQ(m.sequences().size(), 1);
    EXPECT_EQ(t->columns.at(1).type, ColumnType::varchar(7));

    // A type that cannot be read is refused at once, since the row could not be stored without
    // one.
    EXPECT_THROW(m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("x"), QStringLiteral("varchar(7); drop table x"),
                                false),
                 SchemaModelError);
    // A column name may appear once per table; a second row for placa is refused rather than
    // replacing the first type.
    EXPECT_THROW(m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("placa"), QStringLiteral("text"), false),
                 SchemaModelError);
    // A bad name is taken in but refused before anything is applied.
    m.addColumnRow(QStringLiteral("veiculos"), QStringLiteral("a\"b"), QStringLiteral("text"), false);
    // The same model passed validate() earlier, so the added name is what is refused now. Whoever
    // fills a model this way learns of a bad name from validate() or apply(), not from
    // addColumnRow.
    EXPECT_THROW(m.validate(), SchemaModelError);
}
