// The query against a real server: parameters, types, write-back by key, refresh, transactions.
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/LocalZone.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

class QueryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("query"));
    }

    void SetUp() override
    {
        conn = testsupport::connectTo(s_db);
        conn->execSql(QStringLiteral(
            "drop table if exists clientes; "
            "create table clientes (id_cliente serial primary key, nome varchar(15) not null, "
            "  ativo varchar(3) default 'SIM', limite numeric(18,4), nascimento date, "
            "  alterado timestamp, foto bytea, obs text)"));
        conn->execSql(QStringLiteral(
            "insert into clientes (nome, limite, nascimento) values "
            "('CARLOS', 100.5, '1980-05-01'), ('ANA', null, null), ('BRUNO', 0, '2000-02-29')"));
    }

    int count(const QString& where = QStringLiteral("true"))
    {
        return conn->selectValue(QStringLiteral("select count(*) from clientes where ") + where).toInt();
    }

    static QString s_db;
    std::unique_ptr<Connection> conn;
};

QString QueryTest::s_db;

TEST(ConnectionSettings, ConnectsByHostIpOrSocketAndReportsErrors)
{
    auto& server = kiv::testing::PgTestServer::instance();
    for (bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "tcp" : "socket");
        auto c = testsupport::connectTo(QStringLiteral("postgres"), tcp);
        EXPECT_TRUE(c->isConnected());
        EXPECT_EQ(c->selectValue(QStringLiteral("select current_setting('application_name')")).toString(), "KIV");
        EXPECT_EQ(c->selectValue(QStringLiteral("select current_setting('client_encoding')")).toString(), "UTF8");
        EXPECT_NE(c->native(), nullptr);
    }
    Connection bad;
    bad.setServer(server.host());
    bad.setPort(server.port());
    bad.setUsername(server.user());
    bad.setDatabase(QStringLiteral("nao_existe"));
    try {
        bad.connect();
        ADD_FAILURE() << "connected";
    } catch (const ConnectionError& e) {
        // the library's text for the log, the user's in Portuguese
        EXPECT_TRUE(e.serverMessage().contains("nao_existe")) << e.serverMessage().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível conectar no servidor"))) << e.message().toStdString();
    }
    EXPECT_FALSE(bad.isConnected());
    EXPECT_EQ(bad.native(), nullptr);
}

TEST_F(QueryTest, ParametersAreBoundNeverSpliced)
{
    Query q(*conn);
    q.setSql(QStringLiteral(
        "select :texto::text as t, ':naoparam' as lit, 1::int as um, -- :comentario\n"
        "  :texto = :TEXTO as igual /* :bloco */, $$ :dolar $$ as d"));
    ASSERT_EQ(q.paramCount(), 1);
    const QString hostile = QStringLiteral("O'Brien'); drop table clientes; -- :x");
    q.paramByName("texto").setAsString(hostile);
    q.open();
    EXPECT_EQ(q.fieldByName("t").asString(), hostile);
    EXPECT_EQ(q.fieldByName("lit").asString(), ":naoparam");
    EXPECT_TRUE(q.fieldByName("igual").asBoolean());
    EXPECT_EQ(q.fieldByName("d").asString(), " :dolar ");
    EXPECT_EQ(count(), 3);

    Query n(*conn, QStringLiteral("select * from clientes where nome = :nome or nascimento = :data"));
    n.paramByName("nome").setAsString("ANA");
    n.paramByName("data").setAsDate(QDate(2000, 2, 29));
    n.setIndexFieldNames("nome");
    n.open();
    ASSERT_EQ(n.recordCount(), 2);
    EXPECT_EQ(n.fieldByName("nome").asString(), "ANA");
    n.close();
    n.paramByName("data").clear(); // null keeps its date type
    n.open();
    EXPECT_EQ(n.recordCount(), 1);
    EXPECT_THROW((void)n.paramByName("nada"), DatasetError);
}

TEST_F(QueryTest, TypesAndExactNumeric)
{
    conn->execSql(QStringLiteral("update clientes set limite = :v, alterado = :t, foto = :f, obs = :o where nome = 'ANA'"),
                  Params{{"v", QVariant::fromValue(Decimal::parse(QStringLiteral("12345678901234.5678")))},
                         {"t", QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6, 789))},
                         {"f", QByteArray("\x00\x01\xff", 3)},
                         {"o", QStringLiteral("ção\nlinha")}});
    Query q(*conn, QStringLiteral("select * from clientes where nome = 'ANA'"));
    q.open();
    Field& limite = q.fieldByName("limite");
    EXPECT_EQ(limite.dataType(), FieldType::Decimal);
    EXPECT_EQ(limite.size(), 4);
    EXPECT_EQ(limite.precision(), 18);
    // 18 significant digits, exactly (a double keeps 15-17)
    EXPECT_EQ(limite.asDecimal().toString(), "12345678901234.5678");
    EXPECT_EQ(limite.asString(), "12345678901234,5678");
    EXPECT_EQ(q.fieldByName("nome").dataType(), FieldType::String);
    EXPECT_EQ(q.fieldByName("nome").size(), 15);
    EXPECT_EQ(q.fieldByName("id_cliente").dataType(), FieldType::Integer);
    EXPECT_EQ(q.fieldByName("obs").dataType(), FieldType::Memo);
    EXPECT_EQ(q.fieldByName("obs").asString(), QStringLiteral("ção\nlinha"));
    EXPECT_EQ(q.fieldByName("alterado").asDateTime(), QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6, 789)));
    EXPECT_EQ(q.fieldByName("foto").asBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(q.fieldByName("nascimento").isNull());
    EXPECT_FALSE(q.fieldByName("nascimento").asDate().isValid());
    EXPECT_EQ(q.fieldByName("ativo").asString(), "SIM");
    // a date given as Brazilian text reads day first
    EXPECT_EQ(conn->selectValue(QStringLiteral("select :d::date"), Params{{"d", "01/02/2024"}}).toString(), "2024-02-01");
}

// Many rows in one statement get what one statement a row would: each element of an array parameter is
// read by the server as that value bound alone, nulls, quotes, separators and the word NULL included.
TEST_F(QueryTest, ArrayParameterElementsReadAsEachValueBoundAlone)
{
    struct Caso { const char* tipo; QVariantList valores; };
    const std::vector<Caso> casos = {
        {"text", {QStringLiteral("O'Neil \"x\" \\ {a,b}"), QString(), QVariant(), QStringLiteral("NULL"),
                  QStringLiteral("  ção 😀 "), QStringLiteral(",")}},
        {"numeric(15,4)", {QVariant::fromValue(Decimal::parse(QStringLiteral("12345678901.23456"))),
                           QVariant::fromValue(Decimal::parse(QStringLiteral("-0.00005"))), QVariant(),
                           QVariant::fromValue(Decimal())}},
        {"int", {0, -7, QVariant(), 2147483647}},
        {"date", {QDate(2024, 2, 29), QVariant()}},
        {"boolean", {true, false, QVariant()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        const auto juntos = conn->exec(QStringLiteral("select cast(x as text) from unnest(cast(:a as %1[])) with ordinality u(x, n)"
                                                      " order by n").arg(tipo),
                                       Params{{"a", arrayParam(c.valores)}}, Repeat::Never);
        ASSERT_EQ(juntos.rows(), c.valores.size());
        for (int i = 0; i < juntos.rows(); ++i) {
            const auto so = conn->exec(QStringLiteral("select cast(cast(:v as %1) as text)").arg(tipo),
                                       Params{{"v", c.valores.at(i)}}, Repeat::Never);
            EXPECT_EQ(juntos.isNull(i, 0), so.isNull(0, 0)) << i;
            EXPECT_EQ(juntos.text(i, 0), so.text(0, 0)) << i;
        }
    }
    EXPECT_EQ(conn->selectValue(QStringLiteral("select cardinality(cast(:a as int[]))"), Params{{"a", arrayParam({})}}).toInt(), 0);
}

// Text cells of every UTF-8 length read back whole: plain, accented, three- and four-byte characters.
TEST_F(QueryTest, TextCellsOfEveryUtf8Length)
{
    const QString texts[] = {
        QString(), QStringLiteral("A"), QStringLiteral("PRODUTO 12345 COM NOME LONGO"), QStringLiteral("ç"),
        QStringLiteral("Descrição do produto número 7"), QStringLiteral("ÁÉÍÓÚ ãõ ü"), QStringLiteral("€ 10,00"),
        QStringLiteral("preço € ™ fim"), QString::fromUtf8("café \xF0\x9F\x98\x80 ok"), QStringLiteral("\u00FF\u0100\u07FF\u0800"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Query q(*conn, QStringLiteral("select :t::text as t, :t::varchar(60) as v"));
        q.paramByName(QStringLiteral("t")).setAsString(text);
        q.open();
        EXPECT_EQ(q.fieldByName("t").asString(), text);
        EXPECT_EQ(q.fieldByName("v").asString(), text);
    }
}

// Every length up to 26, with a two- or three-byte letter at every place (or none), reads back whole.
TEST_F(QueryTest, TextCellsWithALetterAtEveryPlace)
{
    QStringList texts;
    for (int length = 1; length <= 26; ++length) {
        const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz").left(length);
        texts << ascii;
        for (int at = 0; at < length; ++at)
            for (const QString& letter : {QStringLiteral("ç"), QStringLiteral("€")})
                texts << QString(ascii).replace(at, 1, letter);
    }
    Query q(*conn, QStringLiteral("select t from unnest(string_to_array(:all, '|')) with ordinality as u(t, n) "
                                  "order by n"));
    q.paramByName(QStringLiteral("all")).setAsString(texts.join(u'|'));
    q.open();
    for (const QString& text : texts) {
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName("t").asString(), text);
        q.next();
    }
    EXPECT_TRUE(q.eof());
}

// A text read from a row stays as it was read while the following rows are read, whether the caller keeps
// it, changes its copy or lets it go; short, long and accented texts alike.
TEST_F(QueryTest, TextsKeptByTheCallerStayAsRead)
{
    Query q(*conn, QStringLiteral("select case when n % 3 = 0 then repeat('x', 300 + n) "
                                  "when n % 3 = 1 then 'ação ' || n else 'item ' || n end as t "
                                  "from generate_series(1, 40) as n order by n"));
    q.open();
    Field& t = q.fieldByName("t");
    const auto expected = [](int n) {
        return n % 3 == 0 ? QString(300 + n, u'x')
                          : (n % 3 == 1 ? QStringLiteral("ação %1") : QStringLiteral("item %1")).arg(n);
    };
    QStringList kept;
    for (int n = 1; !q.eof(); ++n, q.next()) {
        if (n % 2 == 0) {
            kept << t.asString();
        } else {
            QString changed = t.asString();
            changed[0] = u'#';
            EXPECT_EQ(t.asString(), expected(n));
        }
    }
    ASSERT_EQ(kept.size(), 20);
    for (int i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], expected(2 * (i + 1)));
}

// Rows handed over in binary form keep a cell that begins with a zero byte whole, read straight or in the
// calculated fields' pass; a null one stays null.
TEST_F(QueryTest, BinaryCellsBeginningWithAZeroByte)
{
    Query q(*conn, QStringLiteral("select 1"));
    q.addCalculatedField(QStringLiteral("tamanho"), FieldType::Integer);
    q.onCalcFields = [](Dataset& d) {
        d.fieldByName("tamanho").setAsInteger(static_cast<int>(d.fieldByName("b").asBytes().size()));
    };
    q.openWith(PgResult(PQexecParams(conn->native(), "select '\\x000102'::bytea as b, null::bytea as n", 0, nullptr,
                                     nullptr, nullptr, nullptr, 1)));
    EXPECT_EQ(q.fieldByName("b").asBytes(), QByteArray("\0\1\2", 3));
    EXPECT_EQ(q.fieldByName("tamanho").asInteger(), 3);
    EXPECT_TRUE(q.fieldByName("n").isNull());
}

// The zone is read once per run, yet each timestamp takes the offset of its zone: a moment with an
// offset comes out in local time, a timestamp without one keeps its wall-clock reading.
TEST_F(QueryTest, TimestampsFollowTheLocalZone)
{
    const QByteArray saved = qgetenv("TZ");
    struct Restore {
        QByteArray tz;
        ~Restore() { qputenv("TZ", tz); tzset(); }
    } restore{saved};
    struct Case { const char* zone; QTime local; QTime wallAsUtc; };
    const Case cases[] = {
        {"America/Sao_Paulo", QTime(9, 0), QTime(15, 0)},   // UTC-3 all year since 2019
        {"Asia/Tokyo", QTime(21, 0), QTime(3, 0)},          // UTC+9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        tzset();
        readLocalZoneOnce(); // a zone already named stays
        EXPECT_EQ(qgetenv("TZ"), QByteArray(c.zone));
        Query q(*conn, QStringLiteral("select timestamptz '2024-06-01 12:00:00+00' as instante, "
                                      "timestamp '2024-06-01 12:00' as parede"));
        q.open();
        const QDateTime instante = q.fieldByName("instante").asDateTime();
        EXPECT_EQ(instante.date(), QDate(2024, 6, 1));
        EXPECT_EQ(instante.time(), c.local);
        EXPECT_EQ(instante.toUTC().time(), QTime(12, 0));
        const QDateTime parede = q.fieldByName("parede").asDateTime();
        EXPECT_EQ(parede.time(), QTime(12, 0));
        EXPECT_EQ(parede.toUTC().time(), c.wallAsUtc);
    }
}

// A look-up's first matches: the rest of a wide result is never fetched; held rows behave as usual.
TEST_F(QueryTest, RowLimitHoldsTheFirstRows)
{
    Query q(*conn, QStringLiteral("select * from clientes order by id_cliente"));
    q.setRowLimit(2);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("nome").asString(), "CARLOS");
    EXPECT_EQ(q.fieldByName("limite").asDecimal().toString(), "100.5000");
    q.next();
    EXPECT_EQ(q.fieldByName("nome").asString(), "ANA");
    EXPECT_TRUE(q.fieldByName("limite").isNull());
    EXPECT_TRUE(q.fieldByName("nascimento").isNull());
    q.edit(); // written back by key like any row
    q.fieldByName("limite").setAsDecimal(Decimal(7));
    q.post();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select limite from clientes where nome = 'ANA'")).toString(), "7.0000");
    q.close();
    q.setRowLimit(0);
    q.open();
    EXPECT_EQ(q.recordCount(), 3);

    Query big(*conn, QStringLiteral("select g from generate_series(1, 1000000) g"));
    big.setRowLimit(5);
    big.open();
    EXPECT_EQ(big.recordCount(), 5);
    big.last();
    EXPECT_EQ(big.fieldByName("g").asInteger(), 5);
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 1")).toInt(), 1); // the rest was cancelled and drained
}

// A char(n) column comes from the server padded with blanks to its width, and the server's comparisons of it
// ignore them: every read of the field gives the text as typed, whichever way the rows are held (straight
// from the result, sorted, the first rows kept, the row read back after a post). Only fixed-width text loses
// its trailing blanks; the same text in a varchar keeps them.
TEST_F(QueryTest, FixedWidthTextReadsWithoutItsPadding)
{
    conn->execSql(QStringLiteral("drop table if exists codigos; "
                                 "create table codigos (id int primary key, codigo char(5), solto varchar(5), n int)"));
    struct Caso {
        const char* sql;      // the stored value
        QVariant lido;        // what the field reads (null for NULL)
    };
    const Caso casos[] = {
        {"'AB'", QStringLiteral("AB")},
        {"'ABCDE'", QStringLiteral("ABCDE")},
        {"' A B'", QStringLiteral(" A B")},
        {"''", QStringLiteral("")},
        {"'   '", QStringLiteral("")},
        {"null", QVariant()},
    };
    int id = 0;
    for (const Caso& c : casos)
        conn->execSql(QStringLiteral("insert into codigos values (%1, %2, %2, 0)").arg(++id).arg(QLatin1String(c.sql)));

    const auto confere = [&](Query& q, const char* como) {
        SCOPED_TRACE(como);
        ASSERT_EQ(q.recordCount(), id);
        const Field& f = q.fieldByName("codigo");
        EXPECT_EQ(f.dataType(), FieldType::String);
        EXPECT_EQ(f.size(), 5);
        q.first();
        for (int row = 0; row < id; ++row, q.next()) {
            const Caso& c = casos[row];
            SCOPED_TRACE(c.sql);
            EXPECT_EQ(f.isNull(), c.lido.isNull());
            EXPECT_EQ(f.value().isNull(), c.lido.isNull());
            EXPECT_EQ(f.value().toString(), c.lido.toString());
            EXPECT_EQ(f.asString(), c.lido.toString());
            EXPECT_EQ(f.text(), c.lido.toString());
            EXPECT_EQ(f.displayText(), c.lido.toString());
            EXPECT_EQ(q.valueAt(row, f.index()).toString(), c.lido.toString());
            EXPECT_EQ(q.displayTextAt(row, f.index()), c.lido.toString());
        }
    };
    Query direto(*conn, QStringLiteral("select * from codigos order by id"));
    direto.open();
    confere(direto, "straight from the result");
    Query ordenado(*conn, QStringLiteral("select * from codigos"));
    ordenado.setIndexFieldNames(QStringLiteral("id"));
    ordenado.open();
    confere(ordenado, "sorted");
    Query primeiras(*conn, QStringLiteral("select * from codigos order by id"));
    primeiras.setRowLimit(100);
    primeiras.open();
    confere(primeiras, "first rows kept");

    // varchar keeps what was stored
    direto.first();
    EXPECT_EQ(direto.fieldByName("solto").asString(), QStringLiteral("AB"));
    direto.locate(QStringLiteral("id"), 5);
    EXPECT_EQ(direto.fieldByName("solto").asString(), QStringLiteral("   "));

    // look-up, locate and filter by the typed code; a code given padded, as other readers of the column give
    // it, is the same code
    EXPECT_EQ(direto.lookup(QStringLiteral("codigo"), QStringLiteral("AB"), QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(direto.lookup(QStringLiteral("codigo"), QStringLiteral("AB   "), QStringLiteral("id")).toInt(), 1);
    ASSERT_TRUE(direto.locate(QStringLiteral("codigo"), QStringLiteral("ABCDE")));
    EXPECT_EQ(direto.fieldByName("id").asInteger(), 2);
    ASSERT_TRUE(direto.locate(QStringLiteral("codigo"), QStringLiteral("   ")));
    EXPECT_EQ(direto.fieldByName("id").asInteger(), 4);
    EXPECT_FALSE(direto.locate(QStringLiteral("solto"), QStringLiteral("AB ")));
    direto.setFilter(QStringLiteral("codigo = 'AB'"));
    direto.setFiltered(true);
    ASSERT_EQ(direto.recordCount(), 1);
    EXPECT_EQ(direto.fieldByName("id").asInteger(), 1);
    direto.setFiltered(false);

    // The stored row, read again under its lock before a post, reads the same way: the code as read is not
    // taken for a change made elsewhere; the row read back after the post reads like the one read at first.
    ASSERT_TRUE(direto.locate(QStringLiteral("id"), 1));
    direto.edit();
    EXPECT_EQ(direto.fieldByName("codigo").asString(), QStringLiteral("AB"));
    direto.fieldByName("codigo").setAsString(QStringLiteral("XY"));
    direto.post();
    EXPECT_EQ(direto.fieldByName("codigo").asString(), QStringLiteral("XY"));
    EXPECT_EQ(conn->selectValue(QStringLiteral("select codigo from codigos where id = 1")).toString(), QStringLiteral("XY   "));
    direto.edit();
    direto.fieldByName("n").setAsInteger(7);
    direto.post();
    EXPECT_EQ(direto.fieldByName("codigo").asString(), QStringLiteral("XY"));
    EXPECT_EQ(conn->selectValue(QStringLiteral("select n from codigos where id = 1")).toInt(), 7);
    direto.del();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from codigos where id = 1")).toInt(), 0);
}

// Reports over large tables: rows one at a time, forward only, each row's values (calculated ones too)
// its own; moving back, sorting and editing refuse; the connection is held until the end or close.
TEST_F(QueryTest, UniDirectionalReadsRowByRow)
{
    Query q(*conn, QStringLiteral("select nome, limite from clientes order by id_cliente"));
    q.setUniDirectional(true);
    q.addCalculatedField(QStringLiteral("rotulo"), FieldType::String, 30);
    q.onCalcFields = [](Dataset& d) {
        d.fieldByName("rotulo").setAsString(d.fieldByName("nome").asString() + u'!');
    };
    q.open();
    QStringList nomes, rotulos;
    for (q.first(); !q.eof(); q.next()) {
        nomes << q.fieldByName("nome").asString();
        rotulos << q.fieldByName("rotulo").asString();
        if (nomes.size() == 2) {
            EXPECT_TRUE(q.fieldByName("limite").isNull());
        }
    }
    EXPECT_EQ(nomes, (QStringList{"CARLOS", "ANA", "BRUNO"}));
    EXPECT_EQ(rotulos, (QStringList{"CARLOS!", "ANA!", "BRUNO!"}));
    EXPECT_EQ(q.fieldByName("nome").asString(), "BRUNO"); // the last row stays current at the end
    EXPECT_THROW(q.prior(), DatasetError);
    EXPECT_THROW(q.first(), DatasetError);
    EXPECT_THROW(q.setIndexFieldNames(QStringLiteral("nome")), DatasetError);
    EXPECT_THROW(q.edit(), DatasetError);
    q.close();

    Query n(*conn, QStringLiteral("select g from generate_series(1, 20000) g"));
    n.setUniDirectional(true);
    n.open();
    EXPECT_THROW((void)conn->selectValue(QStringLiteral("select 1")), ConnectionError); // busy reading
    qint64 soma = 0;
    int linhas = 0;
    for (; !n.eof(); n.next()) {
        soma += n.fieldByName("g").asInteger();
        ++linhas;
    }
    EXPECT_EQ(linhas, 20000);
    EXPECT_EQ(soma, 20000LL * 20001 / 2);
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 1")).toInt(), 1);

    Query vazia(*conn, QStringLiteral("select * from clientes where false"));
    vazia.setUniDirectional(true);
    vazia.open();
    EXPECT_TRUE(vazia.isEmpty());
    EXPECT_TRUE(vazia.eof());
    EXPECT_EQ(vazia.fieldCount(), 8);

    // an error half-way reaches the caller and leaves the connection usable
    Query erro(*conn, QStringLiteral("select 1 / (3 - i) as v from generate_series(1, 5) i"));
    erro.setUniDirectional(true);
    erro.open();
    EXPECT_THROW({ erro.next(); erro.next(); }, ConnectionError);
    erro.close();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 1")).toInt(), 1);

    // the connection closed first: the rows end there, and closing the dataset later is harmless
    auto outra = testsupport::connectTo(s_db);
    Query longa(*outra, QStringLiteral("select g from generate_series(1, 100000) g"));
    longa.setUniDirectional(true);
    longa.open();
    outra->disconnect();
    longa.next();
    EXPECT_TRUE(longa.eof());
    longa.close();
}

TEST_F(QueryTest, PostWritesBackByPrimaryKey)
{
    Query q(*conn, QStringLiteral("select * from clientes order by id_cliente"));
    q.open();
    // update
    q.locate("nome", "ANA");
    const int anaId = q.fieldByName("id_cliente").asInteger();
    q.edit();
    q.fieldByName("limite").setAsString("1.234,5");
    q.post();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select limite from clientes where id_cliente = :id"),
                                Params{{"id", anaId}}).toString(), "1234.5000");
    EXPECT_EQ(q.fieldByName("limite").asDecimal().toString(), "1234.5000"); // re-read from the server

    // insert: the sequence value is there at once
    q.append();
    const int newId = q.fieldByName("id_cliente").asInteger();
    EXPECT_GT(newId, 3);
    EXPECT_EQ(q.fieldByName("ativo").asString(), "SIM");
    EXPECT_TRUE(q.fieldByName("nome").isRequired()); // not null without default
    EXPECT_THROW(q.post(), DatasetError);
    q.fieldByName("nome").setAsString("DORA");
    q.post();
    EXPECT_EQ(count(QStringLiteral("nome = 'DORA' and id_cliente = %1").arg(newId)), 1);
    EXPECT_EQ(q.recordCount(), 4);

    // delete
    q.locate("nome", "CARLOS");
    q.del();
    EXPECT_EQ(count(QStringLiteral("nome = 'CARLOS'")), 0);
    EXPECT_EQ(q.recordCount(), 3);

    // a record changed under us is not silently lost
    q.locate("nome", "BRUNO");
    conn->execSql(QStringLiteral("delete from clientes where nome = 'BRUNO'"));
    q.edit();
    q.fieldByName("ativo").setAsString("NAO");
    EXPECT_THROW(q.post(), DatasetError);
    EXPECT_EQ(q.state(), DatasetState::Edit);
    q.cancel();

    // a server error keeps the record in edit
    q.locate("nome", "DORA");
    q.edit();
    q.fieldByName("id_cliente").setAsInteger(anaId); // duplicate key
    try {
        q.post();
        ADD_FAILURE() << "posted";
    } catch (const ConnectionError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_TRUE(e.serverMessage().contains("violates unique constraint"));
        EXPECT_EQ(e.constraintName(), QStringLiteral("clientes_pkey"));
    }
    EXPECT_EQ(q.state(), DatasetState::Edit);
    q.cancel();
}

// The usual read goes straight to the statement's rows while position i shows row i; every change of
// what a position shows (sort, filter, post, insert, delete, cancel) must leave that road.
TEST_F(QueryTest, EveryPositionReadsItsOwnRowAfterEachChange)
{
    conn->execSql(QStringLiteral("update clientes set obs = '' where nome = 'ANA'"));
    Query q(*conn, QStringLiteral("select id_cliente, nome, limite, obs from clientes order by id_cliente"));
    auto rows = [&q] {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.fieldByName("nome").asString(),
                            q.fieldByName("limite").isNull() ? QStringLiteral("null") : q.fieldByName("limite").asString(),
                            q.fieldByName("obs").isNull() ? QStringLiteral("null") : QStringLiteral("'%1'").arg(q.fieldByName("obs").asString()),
                            QString::number(q.recNo()));
        return out.join(u' ');
    };
    const struct {
        const char* step;
        std::function<void()> change;
        const char* expected;
    } steps[] = {
        {"open", [&] { q.open(); }, "CARLOS|100,5|null|1 ANA|null|''|2 BRUNO|0|null|3"},
        {"sort", [&] { q.setIndexFieldNames(QStringLiteral("nome")); }, "ANA|null|''|1 BRUNO|0|null|2 CARLOS|100,5|null|3"},
        {"filter", [&] {
             q.setIndexFieldNames(QString());
             q.setFilter(QStringLiteral("nome <> 'ANA'"));
             q.setFiltered(true);
         }, "CARLOS|100,5|null|1 BRUNO|0|null|2"},
        {"post", [&] {
             q.setFiltered(false);
             q.locate("nome", "ANA");
             q.edit();
             q.fieldByName("nome").setAsString("ANABELA");
             q.post();
         }, "CARLOS|100,5|null|1 ANABELA|null|''|2 BRUNO|0|null|3"},
        {"reopen", [&] { q.close(); q.open(); }, "CARLOS|100,5|null|1 ANABELA|null|''|2 BRUNO|0|null|3"},
        {"delete", [&] { q.first(); q.del(); }, "ANABELA|null|''|1 BRUNO|0|null|2"},
        {"cancelled insert", [&] {
             q.close();
             q.open();
             q.first();
             q.insert();
             q.fieldByName("nome").setAsString("DAVI");
             q.cancel();
         }, "ANABELA|null|''|1 BRUNO|0|null|2"},
        {"insert", [&] {
             q.first();
             q.insert();
             q.fieldByName("nome").setAsString("ELIS");
             q.post();
         }, "ELIS|null|null|1 ANABELA|null|''|2 BRUNO|0|null|3"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        EXPECT_EQ(rows().toStdString(), s.expected);
    }
}

TEST_F(QueryTest, JoinWritesOnlyTheUpdateTable)
{
    conn->execSql(QStringLiteral("drop table if exists cidades; create table cidades (codigo int primary key, cidade text);"
                                 "insert into cidades values (1, 'PELOTAS')"));
    Query q(*conn, QStringLiteral(
        "select c.id_cliente, c.nome, d.cidade, upper(c.nome) as grande from clientes c "
        "join cidades d on d.codigo = 1 order by c.id_cliente"));
    q.setUpdateTable(QStringLiteral("clientes"));
    q.addExtraField("marcado", FieldType::String, 3);
    q.open();
    EXPECT_TRUE(q.fieldByName("marcado").isNull());
    q.edit();
    q.fieldByName("marcado").setAsString("SIM"); // kept with the row, never written
    q.fieldByName("nome").setAsString("CARLA");
    q.fieldByName("cidade").setAsString("RIO GRANDE");
    q.post();
    EXPECT_EQ(count(QStringLiteral("nome = 'CARLA'")), 1);
    EXPECT_EQ(conn->selectValue(QStringLiteral("select cidade from cidades")).toString(), "PELOTAS");
    EXPECT_TRUE(q.fieldByName("id_cliente").isKey());
    EXPECT_EQ(q.fieldByName("marcado").asString(), "SIM");
    q.next();
    EXPECT_TRUE(q.fieldByName("marcado").isNull());
}

TEST_F(QueryTest, RefreshAndBookmarksKeepThePosition)
{
    Query q(*conn, QStringLiteral("select * from clientes"));
    q.setIndexFieldNames("nome");
    q.open();
    q.locate("nome", "BRUNO");
    const Bookmark bm = q.bookmark();
    conn->execSql(QStringLiteral("insert into clientes (nome) values ('AAA'), ('ABC')"));
    conn->execSql(QStringLiteral("update clientes set limite = 9 where nome = 'BRUNO'"));
    q.refresh();
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_EQ(q.fieldByName("nome").asString(), "BRUNO");
    EXPECT_EQ(q.recNo(), 4); // AAA, ABC, ANA, BRUNO, CARLOS
    EXPECT_EQ(q.fieldByName("limite").asInteger(), 9);
    q.first();
    // a bookmark taken before the refresh finds the record again by its key
    ASSERT_TRUE(q.gotoBookmark(bm));
    EXPECT_EQ(q.fieldByName("nome").asString(), "BRUNO");
    // and so after close and open
    q.close();
    q.open();
    EXPECT_TRUE(q.gotoBookmark(bm));
    EXPECT_EQ(q.fieldByName("nome").asString(), "BRUNO");

    // the register flow: post, bookmark, refresh, back to it
    q.edit();
    q.fieldByName("nome").setAsString("BETO");
    q.post();
    const Bookmark after = q.bookmark();
    q.refresh();
    q.last();
    ASSERT_TRUE(q.gotoBookmark(after));
    EXPECT_EQ(q.fieldByName("nome").asString(), "BETO");
}

TEST_F(QueryTest, ExecSqlCountsAndFieldPropertiesSurviveReopen)
{
    Query cmd(*conn, QStringLiteral("update clientes set ativo = :a where limite is not null"));
    cmd.paramByName("a").setAsString("NAO");
    EXPECT_EQ(cmd.execSql(), 2);
    EXPECT_EQ(cmd.rowsAffected(), 2);

    Query q(*conn, QStringLiteral("select * from clientes"));
    q.open();
    Field* limite = &q.fieldByName("limite");
    limite->setDisplayLabel("Limite");
    limite->setDisplayFormat("#,##0.00");
    q.close();
    q.open();
    EXPECT_EQ(&q.fieldByName("limite"), limite);
    EXPECT_EQ(limite->displayLabel(), "Limite");
    q.locate("nome", "CARLOS");
    EXPECT_EQ(limite->displayText(), "100,50");

    Query calc(*conn, QStringLiteral("select id_cliente, nome from clientes order by id_cliente"));
    calc.addCalculatedField("rotulo", FieldType::String, 30);
    calc.onCalcFields = [](Dataset& d) {
        d.fieldByName("rotulo").setAsString(d.fieldByName("id_cliente").asString() + " - " + d.fieldByName("nome").asString());
    };
    calc.open();
    EXPECT_EQ(calc.fieldByName("rotulo").asString(), "1 - CARLOS");
    EXPECT_EQ(calc.fieldCount(), 3);
}

TEST_F(QueryTest, TransactionGuard)
{
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('T1')"));
        EXPECT_THROW(Transaction nested(*conn), TransactionError);
        EXPECT_TRUE(conn->inTransaction());
    } // not committed: rolled back
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(QStringLiteral("nome = 'T1'")), 0);
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('T2')"));
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("nome = 'T2'")), 1);
    {
        Transaction t(*conn);
        EXPECT_THROW(conn->execSql(QStringLiteral("insert into clientes (nome) values (null)")), ConnectionError);
        // the failed transaction cannot commit: the caller hears it
        EXPECT_THROW(t.commit(), TransactionError);
    }
    EXPECT_FALSE(conn->inTransaction());
}

// A routine inside the caller's transaction: its savepoint takes back only its own statements; a
// routine that ends the caller's transaction leaves the caller unable to write anything after.
TEST_F(QueryTest, NestedRoutinesNeverEndTheCallersTransaction)
{
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('FORA')"));
        {
            Savepoint dentro(*conn);
            EXPECT_FALSE(dentro.ownsTransaction());
            conn->execSql(QStringLiteral("insert into clientes (nome) values ('DENTRO')"));
            EXPECT_THROW(conn->execSql(QStringLiteral("insert into clientes (nome) values (null)")), ConnectionError);
        } // rolled back to its savepoint: the failed statement no longer poisons the caller
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('DEPOIS')"));
        {
            Savepoint confirmada(*conn);
            conn->execSql(QStringLiteral("insert into clientes (nome) values ('MANTIDA')"));
            confirmada.commit();
        }
        t.commit();
    }
    EXPECT_EQ(count(QStringLiteral("nome in ('FORA', 'DEPOIS', 'MANTIDA')")), 3);
    EXPECT_EQ(count(QStringLiteral("nome = 'DENTRO'")), 0);

    // Without a caller's transaction the unit is a transaction of its own.
    {
        Savepoint sozinha(*conn);
        EXPECT_TRUE(sozinha.ownsTransaction());
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('SOZINHA')"));
        sozinha.commit();
    }
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(count(QStringLiteral("nome = 'SOZINHA'")), 1);

    // An inner rollback of the caller's transaction: what the caller would run next is refused
    // instead of being committed statement by statement, and its commit says nothing was saved.
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('PRECO')"));
        conn->rollback();
        EXPECT_TRUE(conn->transactionUndone());
        EXPECT_THROW(conn->execSql(QStringLiteral("insert into clientes (nome) values ('TITULO')")), TransactionError);
        EXPECT_THROW(conn->startTransaction(), TransactionError);
        EXPECT_THROW(t.commit(), TransactionError);
    }
    EXPECT_FALSE(conn->transactionUndone());
    EXPECT_EQ(count(QStringLiteral("nome in ('PRECO', 'TITULO')")), 0);
    conn->execSql(QStringLiteral("insert into clientes (nome) values ('LIVRE')"));   // usable again after the guard
    EXPECT_EQ(count(QStringLiteral("nome = 'LIVRE'")), 1);

    // An inner commit would make half of the caller's work stand: refused, the caller decides.
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into clientes (nome) values ('METADE')"));
        EXPECT_THROW(conn->commit(), TransactionError);
        EXPECT_TRUE(conn->inTransaction());
    }
    EXPECT_EQ(count(QStringLiteral("nome = 'METADE'")), 0);
}

TEST_F(QueryTest, CopyRowsInBulk)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 500; ++i)
        rows << QVariantList{QStringLiteral("C\t%1\\").arg(i), QVariant::fromValue(Decimal::parse(QStringLiteral("1.0001"))), QVariant()};
    EXPECT_EQ(conn->copyRows(QStringLiteral("clientes"), {"nome", "limite", "obs"}, rows), 500);
    EXPECT_EQ(count(QStringLiteral("nome = E'C\\t7\\\\' and limite = 1.0001 and obs is null")), 1);
    EXPECT_THROW(conn->copyRows(QStringLiteral("clientes"), {"nao_existe"}, {}), DatasetError);
    EXPECT_THROW(conn->copyRows(QStringLiteral("clientes; drop table x"), {"nome"}, {}), DbError);
}

TEST_F(QueryTest, MemDatasetLoadsFromAQuery)
{
    Query q(*conn, QStringLiteral("select id_cliente, nome, limite from clientes order by id_cliente"));
    q.open();
    MemDataset m;
    m.loadFrom(q);
    ASSERT_EQ(m.recordCount(), 3);
    m.first();
    EXPECT_EQ(m.fieldByName("limite").asDecimal().toString(), "100.5000");
    EXPECT_EQ(m.fieldByName("limite").dataType(), FieldType::Decimal);
}

} // namespace

namespace {

TEST_F(QueryTest, StreamHandsRowsOneByOne)
{
    QStringList names;
    const qint64 n = conn->stream(QStringLiteral("select nome from clientes where id_cliente >= :min order by id_cliente"),
                                  Params{{"min", 1}}, [&](const PgResult& row) {
                                      names << row.text(0, 0);
                                      return names.size() < 2;
                                  });
    EXPECT_EQ(n, 2);
    EXPECT_EQ(names, (QStringList{"CARLOS", "ANA"}));
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 1")).toInt(), 1); // the connection is usable after a stop
}

} // namespace

namespace {

TEST_F(QueryTest, TableWithoutKeyInsertsButRefusesUpdates)
{
    conn->execSql(QStringLiteral("drop table if exists logs; create table logs (tabela varchar(30), descricao varchar(250))"));
    Query q(*conn, QStringLiteral("select * from logs where 1=0"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    q.append();
    q.fieldByName("tabela").setAsString("CLIENTES");
    q.post();
    (void)q.bookmark();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from logs where tabela = 'CLIENTES'")).toInt(), 1);
    q.edit();
    q.fieldByName("descricao").setAsString("X");
    try {
        q.post();
        ADD_FAILURE() << "posted";
    } catch (const DatasetError& e) {
        EXPECT_TRUE(e.message().contains("no primary key")) << e.message().toStdString();
    }
    q.cancel();
    q.setSql(QStringLiteral("select * from logs"));
    q.setKeyFields("tabela"); // an explicit key makes it writable
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    q.fieldByName("descricao").setAsString("Y");
    q.post();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select descricao from logs")).toString(), "Y");
}

// Two workstations on one row: the later post of a column changed elsewhere since it was read (or of a
// row deleted) writes nothing and keeps what its user typed; a change elsewhere to a column this post
// does not write stands beside it, and so does one that wrote the same value; an unchanged row posts
// as before, whatever the types its columns round-trip through.
TEST_F(QueryTest, PostRefusesARowChangedAtAnotherWorkstation)
{
    conn->execSql(QStringLiteral("update clientes set alterado = '2024-03-01 10:11:12.345678', foto = '\\x00ff10',"
                                 " obs = 'texto', limite = 100.5 where nome = 'CARLOS'"));
    auto outra = testsupport::connectTo(s_db);
    struct Caso {
        const char* nome;
        const char* sql;      // what the dataset reads
        const char* outra;    // what the other workstation runs meanwhile (empty: nothing)
        bool recusado;
    };
    const Caso casos[] = {
        {"nothing changed", "select * from clientes", "", false},
        {"the same column", "select * from clientes", "update clientes set limite = 70 where nome = 'CARLOS'", true},
        {"another column", "select * from clientes", "update clientes set ativo = 'NAO' where nome = 'CARLOS'", false},
        {"the same value", "select * from clientes", "update clientes set limite = 90 where nome = 'CARLOS'", false},
        {"a column not read", "select id_cliente, nome, limite from clientes",
         "update clientes set obs = 'outra' where nome = 'CARLOS'", false},
        {"written back as it was", "select * from clientes", "update clientes set limite = limite where nome = 'CARLOS'", false},
        {"deleted", "select * from clientes", "delete from clientes where nome = 'CARLOS'", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        conn->execSql(QStringLiteral("update clientes set alterado = '2024-03-01 10:11:12.345678', foto = '\\x00ff10',"
                                     " obs = 'texto', limite = 100.5 where nome = 'CARLOS'"));
        Query q(*conn, QString::fromLatin1(c.sql) + QStringLiteral(" where nome = 'CARLOS'"));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        q.edit();
        q.fieldByName("limite").setAsString("90");
        if (*c.outra)
            outra->execSql(QString::fromLatin1(c.outra));
        if (!c.recusado) {
            q.post();
            if (QByteArray(c.nome) == "another column") {
                EXPECT_EQ(outra->selectValue(QStringLiteral("select ativo from clientes where nome = 'CARLOS'")).toString(),
                          QStringLiteral("NAO"));
            }
            EXPECT_EQ(outra->selectValue(QStringLiteral("select limite::text from clientes where nome = 'CARLOS'")).toString(),
                      QStringLiteral("90.0000"));
            // the row read back after the post is the base of the next one
            q.edit();
            q.fieldByName("limite").setAsString("91");
            q.post();
            continue;
        }
        EXPECT_THROW(q.post(), RecordChangedError);
        EXPECT_EQ(q.state(), DatasetState::Edit);
        EXPECT_EQ(q.fieldByName("limite").asDecimal(), Decimal(90));
        EXPECT_NE(outra->selectValue(QStringLiteral("select coalesce(limite, 0)::text from clientes where nome = 'CARLOS'"))
                      .toString(),
                  QStringLiteral("90.0000"));
        EXPECT_FALSE(conn->inTransaction());
        q.cancel();
    }
}

// The same two workstations on a delete: a row changed elsewhere in a column the dataset read, or deleted, is
// not deleted and stays in the dataset; a change to a column it did not read does not stop it.
TEST_F(QueryTest, DeleteRefusesARowChangedAtAnotherWorkstation)
{
    auto outra = testsupport::connectTo(s_db);
    struct Caso {
        const char* nome;
        const char* sql;
        const char* outra;
        bool recusado;
    };
    const Caso casos[] = {
        {"nothing changed", "select * from clientes", "", false},
        {"a column read", "select * from clientes", "update clientes set limite = 70 where nome = 'CARLOS'", true},
        {"a column not read", "select id_cliente, nome, limite from clientes",
         "update clientes set obs = 'outra' where nome = 'CARLOS'", false},
        {"deleted", "select * from clientes", "delete from clientes where nome = 'CARLOS'", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        conn->execSql(QStringLiteral("update clientes set alterado = '2024-03-01 10:11:12.345678', foto = '\\x00ff10',"
                                     " obs = 'texto', limite = 100.5 where nome = 'CARLOS'"));
        Query q(*conn, QString::fromLatin1(c.sql) + QStringLiteral(" where nome = 'CARLOS'"));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        if (*c.outra)
            outra->execSql(QString::fromLatin1(c.outra));
        if (c.recusado) {
            EXPECT_THROW(q.del(), RecordChangedError);
            EXPECT_EQ(q.recordCount(), 1);
        } else {
            q.del();
            EXPECT_EQ(q.recordCount(), 0);
        }
        EXPECT_EQ(outra->selectValue(QStringLiteral("select count(*) from clientes where nome = 'CARLOS'")).toInt(),
                  c.recusado && QByteArray(c.nome) != "deleted" ? 1 : 0);
        EXPECT_FALSE(conn->inTransaction());
    }
}

} // namespace
