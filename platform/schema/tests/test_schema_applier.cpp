// The applier on a real PostgreSQL database: creates, adds, widens, never narrows, refuses bad names.
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/schema/SchemaError.h"
#include "platform/testing/PgTestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QProcess>

using namespace kiv::platform::schema;
using kiv::testing::PgTestServer;

namespace {

// Builds the path from KIV_SCHEMA_FIXTURES, which the test run must set: when it is unset,
// qEnvironmentVariable gives an empty string and fixture("v1") becomes "/v1".
QString fixture(const char* name)
{
    return qEnvironmentVariable("KIV_SCHEMA_FIXTURES") + u'/' + QString::fromLatin1(name);
}

// Gives each test a fresh database and one connection to it. The applier under test and the
// checking queries share m_conn, so a transaction left open or a session setting changed by one is
// felt by the other. The checks read PostgreSQL's own catalogs rather than trusting the
// ApplyResult alone.
class SchemaApplierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& server = PgTestServer::instance();
        m_db = server.createDatabase(QStringLiteral("schema"));
        // The temporary QByteArray from toUtf8() lives until the end of this statement, long
        // enough for PQconnectdb to read it. A failed connection still comes back as an object
        // that holds the error text, which the next line prints.
        m_conn = PQconnectdb(server.conninfo(m_db).toUtf8().constData());
        ASSERT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
    }
    void TearDown() override
    {
        // The connection has to close first, since by default PostgreSQL will not drop a database
        // that still has sessions. GoogleTest runs TearDown even when the assertion in SetUp
        // failed, so a failed connection is released here too.
        PQfinish(m_conn);
        PgTestServer::instance().dropDatabase(m_db);
    }

    // Runs SQL that prepares data. A failing ASSERT leaves this helper but not the test that
    // called it, so the test goes on with the failure recorded.
    void exec(const char* sql)
    {
        PGresult* r = PQexec(m_conn, sql);
        // The status is copied before PQclear frees the result. The error text belongs to the
        // connection, so it can still be printed afterwards.
        const auto status = PQresultStatus(r);
        PQclear(r);
        ASSERT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(m_conn);
    }
    // Returns the first column of the first row as text. No rows gives a null QString without a
    // failure, which lets a test ask for something that should be absent; an SQL error does record
    // a failure. An SQL NULL reads as empty text, so it looks the same as no row in a comparison.
    QString value(const char* sql, const QString& param = {})
    {
        // Keeps the UTF-8 bytes alive while PQexecParams reads the pointer in values. A null param
        // sends no parameter, whereas an empty but non-null string is still sent as $1.
        const QByteArray p = param.toUtf8();
        const char* values[] = {p.constData()};
        PGresult* r = PQexecParams(m_conn, sql, param.isNull() ? 0 : 1, nullptr, values, nullptr, nullptr, 0);
        QString out;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            out = QString::fromUtf8(PQgetvalue(r, 0, 0));
        else if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << sql << ": " << PQerrorMessage(m_conn);
        PQclear(r);
        return out;
    }
    // Asks the server for the type with its length or precision, such as "character varying(60)",
    // or gives an empty string when the column does not exist. Table and column travel as one
    // text, "pessoas.nome", because value() takes a single parameter. The test attnum > 0 leaves
    // out system columns.
    QString columnType(const char* table, const char* column)
    {
        return value("select format_type(a.atttypid, a.atttypmod) from pg_attribute a "
                     "join pg_class c on c.oid = a.attrelid where a.attnum > 0 and c.relname || '.' || a.attname = $1",
                     QString::fromLatin1(table) + u'.' + QString::fromLatin1(column));
    }
    // Counts the rows of the applier's record of changes. A fresh database has no such table, so
    // call this after a first successful apply or the query itself counts as a failure.
    int recorded() { return value("select count(*) from estrutura_aplicada").toInt(); }

    // Parses the folder again on each call, so a repeated call also checks that a freshly read
    // model matches the database. The label "teste" does not replace the origin of definitions
    // read from files: those are recorded as file and line, such as 0001_base.sql:9.
    ApplyResult applyFolder(const QString& folder)
    {
        return SchemaApplier(m_conn).apply(DdlParser::fromFolder(folder), QStringLiteral("teste"));
    }

    QString m_db;
    PGconn* m_conn = nullptr;
};

TEST_F(SchemaApplierTest, ShippedStructureIsCreatedThenLeftAlone)
{
    const QString folder = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema");
    const SchemaModel model = DdlParser::fromFolder(folder);

    const ApplyResult first = SchemaApplier(m_conn).apply(model);
    // Lists the errors one by one before the ASSERT below ends the test, so a broken structure
    // shows its problems in a single run.
    for (const ApplyProblem& p : first.errors)
        ADD_FAILURE() << p.object.toStdString() << ": " << p.message.toStdString();
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(first.notes.isEmpty()) << first.notes.join(u'\n').toStdString();

    for (const Table& t : model.tables()) {
        SCOPED_TRACE(t.name.toStdString());
        for (const Column& c : t.columns) {
            SCOPED_TRACE(c.name.toStdString());
            // Both sides are compared as ColumnType, so a different spelling of the same type does
            // not matter. If the server's text cannot be read as a type, fromText gives an empty
            // optional, which equals no type and fails here.
            EXPECT_EQ(ColumnType::fromText(columnType(t.name.toUtf8().constData(), c.name.toUtf8().constData())),
                      c.type);
        }
        // Tables without a primary key are passed over. In pg_constraint the contype 'p' marks a
        // primary key, and PostgreSQL allows at most one per table, so the count is 0 or 1.
        if (!t.primaryKey.isEmpty()) {
            EXPECT_EQ(value("select count(*) from pg_constraint k join pg_class c on c.oid = k.conrelid "
                            "where k.contype = 'p' and c.relname = $1",
                            t.name),
                      QStringLiteral("1"));
        }
    }
    // In pg_class a relkind of 'i' is an index, 'S' a sequence and 'r' an ordinary table; the
    // letters are case-sensitive.
    for (const Index& i : model.indexes())
        EXPECT_EQ(value("select relkind from pg_class where relname = $1", i.name), QStringLiteral("i")) << i.name.toStdString();
    for (const Sequence& s : model.sequences())
        EXPECT_EQ(value("select relkind from pg_class where relname = $1", s.name), QStringLiteral("S")) << s.name.toStdString();
    // One row is recorded for each applied change, so the two counts have to agree.
    EXPECT_EQ(recorded(), first.applied.size());
    // Counts the rows whose origin is neither a file and line nor the text 'estrutura'. The
    // pattern expects file names that start with 0, so a shipped file numbered from 1000 up would
    // need a wider pattern.
    EXPECT_EQ(value("select count(*) from estrutura_aplicada where origem not like '0%.sql:%' and origem <> 'estrutura'"),
              QStringLiteral("0"));

    const ApplyResult second = SchemaApplier(m_conn).apply(model);
    EXPECT_TRUE(second.ok());
    // The streamed text is evaluated only when the expectation fails, so first() is not called on
    // the empty list of a passing run.
    EXPECT_TRUE(second.applied.isEmpty()) << second.applied.first().sql.toStdString();
    EXPECT_EQ(recorded(), first.applied.size());
}

TEST_F(SchemaApplierTest, LaterVersionAddsAndWidensKeepingData)
{
    ASSERT_TRUE(applyFolder(fixture("v1")).ok());
    // The name is longer than a few letters and one apelido is null on purpose: the checks after
    // v2 show that widening and adding columns keep both the text and the null.
    exec("insert into pessoas (nome, apelido, saldo) values ('MARIA DA SILVA', 'MARIA', 12.34), ('JOSE', null, 5)");

    const ApplyResult r = applyFolder(fixture("v2"));
    for (const ApplyProblem& p : r.errors)
        ADD_FAILURE() << p.message.toStdString();

    // The expected types show the rule for an existing column: the change is made when the new
    // type holds whatever the old one held, and otherwise the stored type stays.
    EXPECT_EQ(columnType("pessoas", "nome"), QStringLiteral("character varying(60)"));
    EXPECT_EQ(columnType("pessoas", "apelido"), QStringLiteral("character varying(30)"));   // never narrowed
    EXPECT_EQ(columnType("pessoas", "saldo"), QStringLiteral("numeric(18,4)"));
    EXPECT_EQ(columnType("pessoas", "cidade"), QStringLiteral("character varying(40)"));
    // The value 12.34 reads back as 12.3400 because the column now has four decimal places. The
    // insert gave no ativo, so SIM comes from the structure. Without coalesce the null apelido
    // would turn José's whole text null, and string_agg would skip his row.
    EXPECT_EQ(value("select string_agg(nome || '/' || coalesce(apelido, '-') || '/' || saldo || '/' || ativo, ';' "
                    "order by id_pessoa) from pessoas"),
              QStringLiteral("MARIA DA SILVA/MARIA/12.3400/SIM;JOSE/-/5.0000/SIM"));
    EXPECT_EQ(value("select relkind from pg_class where relname = 'pessoas_cidade_idx'"), QStringLiteral("i"));
    EXPECT_EQ(value("select count(*) from cidades"), QStringLiteral("0"));
    // The server prints the default in its own form, with the sequence name cast to regclass, so
    // the text differs from what a structure file would say.
    EXPECT_EQ(value("select column_default from information_schema.columns "
                    "where table_name = 'cidades' and column_name = 'id_cidade'"),
              QStringLiteral("nextval('cidades_id_cidade_seq'::regclass)"));
    // The narrowing that was not made is reported as a note, not as an error. The size is asserted
    // first because the next line calls first(), which needs an element.
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_TRUE(r.notes.first().startsWith(QStringLiteral("pessoas.apelido"))) << r.notes.first().toStdString();

    // Each change is recorded with the file and line of its definition.
    EXPECT_EQ(value("select origem from estrutura_aplicada where comando like '%add column \"cidade\"%'"),
              QStringLiteral("0001_base.sql:9"));
    // The apelido column still differs from v2, yet nothing is applied: a refused narrowing does
    // not count as a change and is not tried as one.
    EXPECT_TRUE(applyFolder(fixture("v2")).applied.isEmpty());
}

// Extensions come first, then each table with its indexes: methods, operator classes and expressions as the
// server reads them back, made once.
TEST_F(SchemaApplierTest, ExtensionsAndIndexesOfExpressions)
{
    // The parser writes into the model it is given, so wanted holds the definitions once parseText
    // returns. The name "0001_x.sql" is only a label for their origin; no such file is opened.
    SchemaModel wanted;
    DdlParser(wanted).parseText(
        QStringLiteral("create extension if not exists pg_trgm;\n"
                       "create table pecas (id integer primary key, descricao varchar(60), aplicacao text,\n"
                       "  codigo varchar(20));\n"
                       "create index pecas_texto_idx on pecas using gin ((coalesce(descricao, '') || coalesce(aplicacao, ''))"
                       " gin_trgm_ops);\n"
                       "create index pecas_codigo_idx on pecas using gin (codigo gin_trgm_ops);\n"
                       "create index pecas_pad_idx on pecas (lpad(codigo, 18, '0'));\n"
                       "create index pecas_cast_idx on pecas ((descricao::text));\n"),
        QStringLiteral("0001_x.sql"));
    const ApplyResult r = SchemaApplier(m_conn).apply(wanted);
    // The message is chosen with a check for an empty list because first() needs an element. Both
    // branches must be std::string for the conditional to compile.
    ASSERT_TRUE(r.ok()) << (r.errors.isEmpty() ? std::string() : r.errors.first().message.toStdString());
    EXPECT_EQ(value("select count(*) from pg_extension where extname = 'pg_trgm'"), QStringLiteral("1"));
    // These are the definitions as PostgreSQL prints them, with its own casts and brackets and
    // with btree named where no method was given. For example lpad(codigo, 18, '0') comes back as
    // lpad((codigo)::text, 18, '0'::text), so the applier cannot compare its own text with the
    // server's letter by letter.
    const std::pair<const char*, const char*> esperados[] = {
        {"pecas_texto_idx", "CREATE INDEX pecas_texto_idx ON public.pecas USING gin ((((COALESCE(descricao, ''::character "
                            "varying))::text || COALESCE(aplicacao, ''::text))) gin_trgm_ops)"},
        {"pecas_codigo_idx", "CREATE INDEX pecas_codigo_idx ON public.pecas USING gin (codigo gin_trgm_ops)"},
        {"pecas_pad_idx", "CREATE INDEX pecas_pad_idx ON public.pecas USING btree (lpad((codigo)::text, 18, '0'::text))"},
        {"pecas_cast_idx", "CREATE INDEX pecas_cast_idx ON public.pecas USING btree (((descricao)::text))"},
    };
    for (const auto& [nome, definicao] : esperados)
        EXPECT_EQ(value("select indexdef from pg_indexes where indexname = $1", QString::fromLatin1(nome)),
                  QString::fromLatin1(definicao));
    // the search's own expression finds its index
    exec("set enable_seqscan = off");
    // With sequential scans discouraged, the planner takes the index if the expression matches it;
    // on an empty table it would otherwise favour a plain scan. The JSON format matters because it
    // returns the whole plan in one row, while the text format gives a row per line and value()
    // reads just the first.
    EXPECT_TRUE(value("explain (format json) select id from pecas where (coalesce(descricao, '') || coalesce(aplicacao, '')) like '%FREIO%'")
                    .contains(QLatin1String("pecas_texto_idx")));
    EXPECT_TRUE(SchemaApplier(m_conn).apply(wanted).applied.isEmpty()) << "a second run makes nothing";
}

TEST_F(SchemaApplierTest, FailingTableIsRolledBackAndOthersGoOn)
{
    ASSERT_TRUE(applyFolder(fixture("v1")).ok());
    exec("insert into pessoas (nome) values ('ANA'), ('ANA')");
    // Taken after v1 is in place, so the count at the end shows only what the second apply
    // recorded.
    const int before = recorded();

    SchemaModel m = DdlParser::fromFolder(fixture("v1"));
    SchemaModel wanted;
    // The index is named like the sequence pessoas_id_pessoa_seq. Tables, indexes and sequences
    // share one set of names within a schema, so creating the index fails. By then fone is a
    // wanted new column of the same table, which makes it the witness for the rollback. The table
    // cores has no part in the failure and must still be created.
    DdlParser(wanted).parseText(
        QStringLiteral("create sequence pessoas_id_pessoa_seq;\n"
                       "create table pessoas (id_pessoa integer default nextval('pessoas_id_pessoa_seq') primary key,\n"
                       "  nome varchar(40), apelido varchar(30), saldo numeric(15,2), fone varchar(14));\n"
                       "create index pessoas_id_pessoa_seq on pessoas (nome);\n"
                       "create table cores (id_cor integer primary key);\n"),
        QStringLiteral("0001_x.sql"));
    const ApplyResult r = SchemaApplier(m_conn).apply(wanted);

    // A failure in one table is returned in the result under that table's name; apply does not
    // throw for it, unlike for a refused model.
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors.first().object, QStringLiteral("pessoas"));
    EXPECT_EQ(columnType("pessoas", "fone"), QString());   // rolled back with the failing index
    EXPECT_EQ(value("select relkind from pg_class where relname = 'cores'"), QStringLiteral("r"));
    EXPECT_EQ(recorded(), before + 1);   // only the table that was created
    EXPECT_EQ(r.applied.size(), 1);
    // An idle connection shows that the failed table left no transaction open or aborted;
    // otherwise later statements on it would be refused or lost.
    EXPECT_EQ(PQtransactionStatus(m_conn), PQTRANS_IDLE);
}

// A unique key the stored rows already repeat is not made and its rows are listed; nothing is
// deleted, the table's other changes stand, and the key is made once the rows are corrected.
TEST_F(SchemaApplierTest, RepeatedRowsAreListedAndKeptUntilCorrected)
{
    ASSERT_TRUE(applyFolder(fixture("v1")).ok());
    // Seven rows in three groups: ANA repeats with three different apelidos, BIA repeats with two,
    // and CAIO repeats with null. Each group tests another part of the two unique indexes below.
    exec("insert into pessoas (nome, apelido) values ('ANA', 'A'), ('ANA', 'B'), ('ANA', 'C'), ('BIA', 'D'), ('BIA', 'E'),"
         " ('CAIO', null), ('CAIO', null)");
    // Builds the same model anew for both runs, so the second run differs from the first only in
    // the stored rows.
    const auto wanted = [] {
        SchemaModel m;
        DdlParser(m).parseText(
            QStringLiteral("create sequence pessoas_id_pessoa_seq;\n"
                           "create table pessoas (id_pessoa integer default nextval('pessoas_id_pessoa_seq') primary key,\n"
                           "  nome varchar(40), apelido varchar(30), saldo numeric(15,2), fone varchar(14));\n"
                           "create unique index pessoas_nome_uk on pessoas (nome, apelido);\n"
                           "create unique index pessoas_so_nome_uk on pessoas (nome) where apelido is not null\n"
                           "  and nome <> 'BIA';\n"),
            QStringLiteral("0002_x.sql"));
        return m;
    };
    ApplyResult r = SchemaApplier(m_conn).apply(wanted());
    // Conflicts are kept apart from errors: a key that the data does not yet allow leaves ok()
    // true.
    EXPECT_TRUE(r.ok());
    // (nome, apelido) repeats nothing: rows with an empty part are not repeats.
    EXPECT_EQ(value("select relkind from pg_class where relname = 'pessoas_nome_uk'"), QStringLiteral("i"));
    // The partial key takes in rows with an apelido whose nome is not BIA. CAIO drops out for his
    // null and BIA by name, which leaves the three ANA rows: one repeated value in 3 rows, as the
    // message says.
    ASSERT_EQ(r.conflicts.size(), 1);
    EXPECT_EQ(r.conflicts.first().object, QStringLiteral("pessoas"));
    EXPECT_EQ(r.conflicts.first().message,
              QStringLiteral("chave única pessoas_so_nome_uk (nome) não foi criada: linhas repetidas (ANA) em 3 linhas;"
                             " corrija-as e aplique a estrutura de novo"));
    EXPECT_EQ(value("select count(*) from pg_class where relname = 'pessoas_so_nome_uk'"), QStringLiteral("0"));
    // The missing key does not undo the other changes to its table, so fone is there, and the
    // count below shows that no row was removed.
    EXPECT_EQ(columnType("pessoas", "fone"), QStringLiteral("character varying(14)"));
    EXPECT_EQ(value("select count(*) from pessoas"), QStringLiteral("7"));

    // Clearing B and C leaves ANA with apelido A as the one ANA row inside the partial key. The
    // two cleared rows do not collide in (nome, apelido) either, since a unique index treats nulls
    // as different by default.
    exec("update pessoas set apelido = null where apelido in ('B', 'C')");
    r = SchemaApplier(m_conn).apply(wanted());
    EXPECT_TRUE(r.conflicts.isEmpty());
    // Looks for both halves of the condition in the stored definition, so an index made unique
    // over the whole table would not pass.
    EXPECT_EQ(value("select pg_get_indexdef(oid) like '%UNIQUE%WHERE%apelido IS NOT NULL%BIA%'"
                    " from pg_class where relname = 'pessoas_so_nome_uk'"),
              QStringLiteral("t"));
    // BIA stays outside the partial key: her two rows are still allowed.
    exec("insert into pessoas (nome, apelido) values ('BIA', 'F')");
}

// Money stored as binary floating point becomes exact numeric, each value to the wanted scale;
// values the exact type cannot hold keep the column as it was, listed.
TEST_F(SchemaApplierTest, FloatingPointColumnsBecomeExact)
{
    // The table is made by hand with floating point columns, as an existing database may have it,
    // before the applier sees it.
    exec("create table ordens (id integer primary key, total double precision, desconto double precision)");
    // In binary, 0.1 + 0.2 is 0.30000000000000004, which must become 0.30, and 12.345 must become
    // 12.35. The value 1e20 lies far beyond 99999.9999, the largest numeric(9,4).
    exec("insert into ordens values (1, 0.1::float8 + 0.2::float8, 5.5), (2, 12.345, 1e20)");
    SchemaModel m;
    DdlParser(m).parseText(QStringLiteral("create table ordens (id integer primary key, total numeric(15,2),"
                                          " desconto numeric(9,4));\n"),
                           QStringLiteral("0003_x.sql"));
    const ApplyResult r = SchemaApplier(m_conn).apply(m);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(columnType("ordens", "total"), QStringLiteral("numeric(15,2)"));
    EXPECT_EQ(value("select string_agg(total::text, ';' order by id) from ordens"), QStringLiteral("0.30;12.35"));
    // One row that does not fit holds back the whole desconto column, even though 5.5 in the other
    // row would fit. The column total is converted all the same.
    ASSERT_EQ(r.conflicts.size(), 1);
    EXPECT_EQ(r.conflicts.first().message,
              QStringLiteral("ordens.desconto não foi convertida para numeric(9,4): 1 linha(s) guardam valores maiores do"
                             " que o tipo aceita; corrija-as e aplique a estrutura de novo"));
    EXPECT_EQ(columnType("ordens", "desconto"), QStringLiteral("double precision"));
}

TEST_F(SchemaApplierTest, NamesFromOutsideAreRefusedBeforeAnythingRuns)
{
    // This table stands for existing data: the refused names carry a statement that would drop it.
    exec("create table vitima (x integer)");
    // Builds a Table directly, without the parser, which refuses such names earlier. That way the
    // checks made by apply itself are what is tested.
    auto table = [](const QString& name, const QString& column) {
        Table t;
        t.name = name;
        t.columns = {Column {column, ColumnType::integer(), {}, false, {}}};
        return t;
    };
    struct Case {
        const char* name;
        SchemaModel model;
    };
    QList<Case> cases;
    {
        SchemaModel m;
        // The good table comes first on purpose. If apply checked tables one at a time, "ok" would
        // already exist when the second name was refused.
        m.addTable(table(QStringLiteral("ok"), QStringLiteral("x")));
        m.addTable(table(QStringLiteral("clientes\"; drop table vitima; --"), QStringLiteral("x")));
        cases.append({"quote in a table name", m});
    }
    {
        SchemaModel m;
        m.addTable(table(QStringLiteral("clientes"), QStringLiteral("x integer; drop table vitima")));
        cases.append({"semicolon in a column name", m});
    }
    {
        SchemaModel m;
        m.addTable(table(QStringLiteral("clientes"), QStringLiteral("x")));
        m.addIndex(Index {QStringLiteral("i\"x"), QStringLiteral("clientes"), {QStringLiteral("x")}, false, {}, {}});
        cases.append({"quote in an index name", m});
    }
    {
        SchemaModel m;
        Table t = table(QStringLiteral("clientes"), QStringLiteral("x"));
        // A numeric default is held as text, so it can carry more than a number and has to be
        // checked like a name.
        t.columns.first().defaultValue = ColumnDefault::number(QStringLiteral("1); drop table vitima; --"));
        m.addTable(t);
        cases.append({"statement in a default", m});
    }
    {
        SchemaModel m;
        Table t = table(QStringLiteral("clientes"), QStringLiteral("x"));
        // A length of 0 means varchar without a limit, so the refused size here is a negative one.
        t.columns.first().type = ColumnType::varchar(-1);
        m.addTable(t);
        cases.append({"bad size", m});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model that fails the checks throws instead of returning a result with errors, because
        // nothing has been run that could be reported.
        EXPECT_THROW((void)SchemaApplier(m_conn).apply(c.model), SchemaModelError);
        // The count of 1 is vitima alone: it survived, no table of the model was made, and not
        // even the applier's own record table exists yet.
        EXPECT_EQ(value("select count(*) from pg_class where relname in ('vitima', 'ok', 'clientes', "
                        "'estrutura_aplicada')"),
                  QStringLiteral("1"));
    }

    // A default value from outside is a value, whatever it holds.
    SchemaModel m;
    // The type serial together with true makes id_cliente the primary key, filled from a sequence.
    // That is why the insert below can leave out both columns.
    m.addColumnRow(QStringLiteral("clientes"), QStringLiteral("id_cliente"), QStringLiteral("serial"), true);
    m.addColumnRow(QStringLiteral("clientes"), QStringLiteral("ativo"), QStringLiteral("character varying(40)"), false,
                   QStringLiteral("SIM'); drop table vitima; --"));
    // These rows come from no file, so the label given to apply is what gets recorded as their
    // origin.
    ASSERT_TRUE(SchemaApplier(m_conn).apply(m, QStringLiteral("central")).ok());
    exec("insert into clientes default values");
    // The text reads back with its quote and semicolon intact, which shows that it was stored as
    // one string and not run.
    EXPECT_EQ(value("select ativo from clientes"), QStringLiteral("SIM'); drop table vitima; --"));
    EXPECT_EQ(value("select count(*) from pg_class where relname = 'vitima'"), QStringLiteral("1"));
    EXPECT_EQ(value("select min(origem) from estrutura_aplicada where comando like '%clientes%'"),
              QStringLiteral("central"));
}

} // namespace

namespace {

// What one run of the command-line tool left behind. An exit code of -1 means it did not end
// normally.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program named by KIV_ESTRUTURA and waits up to 120 seconds. The arguments go as a list,
// without a shell, so spaces in the connection text or the folder need no quoting. QProcess
// collects both outputs meanwhile, and they are read once the wait is over.
ToolRun runTool(const QString& conninfo, const QString& folder)
{
    QProcess p;
    p.start(qEnvironmentVariable("KIV_ESTRUTURA"),
            {QStringLiteral("--conninfo"), conninfo, QStringLiteral("--schema"), folder});
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST_F(SchemaApplierTest, ToolAppliesAFolderAndFailsWithTheError)
{
    // The tool gets the same database as m_conn, so the test's own connection can check what the
    // tool did.
    const QString conninfo = PgTestServer::instance().conninfo(m_db);

    const ToolRun ok = runTool(conninfo, fixture("v1"));
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains(QStringLiteral("create table \"pessoas\""))) << ok.out.toStdString();
    // The query would record a failure if the table did not exist, so a count of 0 shows both that
    // it was made and that it is empty.
    EXPECT_EQ(value("select count(*) from pessoas"), QStringLiteral("0"));

    const ToolRun bad = runTool(conninfo, fixture("bad"));
    EXPECT_NE(bad.exitCode, 0);
    // The error names the file and line of the bad definition, and neither table exists
    // afterwards: a folder that does not parse changes nothing.
    EXPECT_TRUE(bad.err.contains(QStringLiteral("0001_bad.sql:4:"))) << bad.err.toStdString();
    EXPECT_EQ(value("select count(*) from pg_class where relname in ('boa', 'ruim')"), QStringLiteral("0"));

    // Adding the suffix changes the database name only as long as conninfo() ends with it; another
    // order of its parts would break this case.
    const ToolRun noDb = runTool(conninfo + QStringLiteral("_nao_existe"), fixture("v1"));
    EXPECT_NE(noDb.exitCode, 0);
    EXPECT_FALSE(noDb.err.isEmpty());
}

// The shipped structure with its reference data, through the tool as the run script calls it:
// the states and the IBGE municipalities as published, default grid columns only where the shop
// has none, and a second run that adds nothing.
TEST_F(SchemaApplierTest, ToolLoadsTheReferenceDataOnce)
{
    const QString conninfo = PgTestServer::instance().conninfo(m_db);
    const QString folder = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema");
    const SchemaModel model = DdlParser::fromFolder(folder);
    // The structure is applied here first so that telas exists and can take the shop's own row
    // before the tool loads any reference data.
    ASSERT_TRUE(SchemaApplier(m_conn).apply(model).ok());
    exec("insert into telas (tabela, campo, campo_exibicao, posicao) values ('VENDEDORES', 'nome', 'Meu vendedor', 1)");

    // Both runs face the same checks. The second must exit with 0 and leave the same counts, so
    // rows loaded twice would show up as doubled numbers.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const ToolRun r = runTool(conninfo, folder);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("dados de referência: 0001_ibge.sql"))) << r.out.toStdString();
        // Brazil's 26 states and the Federal District.
        EXPECT_EQ(value("select count(*) from uf_ibge"), QStringLiteral("27"));
        EXPECT_EQ(value("select count(*) from municipio_ibge"), QStringLiteral("5571")); // as the file lists them, with the municipality created in 2024
        struct Municipio {
            const char* codigo;
            const char* nome;
            const char* uf;
        };
        // The names carry accents and an apostrophe, so a wrong encoding or quoting in the loading
        // shows up here. The lookup by code also checks the link to the state: 3550308 must give
        // "São Paulo/SP".
        for (const Municipio& m : {Municipio {"3550308", "São Paulo", "SP"}, Municipio {"5300108", "Brasília", "DF"},
                                   Municipio {"5105507", "Vila Bela da Santíssima Trindade", "MT"},
                                   Municipio {"1100015", "Alta Floresta D'Oeste", "RO"},
                                   Municipio {"5101837", "Boa Esperança do Norte", "MT"}}) {
            SCOPED_TRACE(m.codigo);
            EXPECT_EQ(value("select m.municipio || '/' || u.sigla from municipio_ibge m join uf_ibge u on "
                            "u.id_uf_ibge = m.id_uf_ibge where m.codigo = $1",
                            QString::fromLatin1(m.codigo)),
                      QString::fromUtf8(m.nome) + u'/' + QString::fromLatin1(m.uf));
        }
        EXPECT_EQ(value("select codigo from uf_ibge where sigla = 'SP'"), QStringLiteral("35"));
        // The shop's single row for VENDEDORES keeps the defaults for that whole table out, while
        // CLIENTES, which had no rows, receives them.
        EXPECT_EQ(value("select count(*) from telas where tabela = 'VENDEDORES'"), QStringLiteral("1"));
        EXPECT_EQ(value("select campo_exibicao from telas where tabela = 'CLIENTES' and campo = 'cidade'"),
                  QStringLiteral("Cidade"));
    }
}
