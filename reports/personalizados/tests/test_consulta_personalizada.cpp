/*
 * Checks how a report's SQL is split into a statement with numbered places and a list of names,
 * and how it then runs under a login meant for reading. The table test exercises divideParametros
 * alone, without a database. The fixture creates the role, fills clientes through banco and opens
 * a second connection as that role; roda sends each statement through divideParametros and
 * executaConsulta on it. What the statements did to the tables is read back through banco, so the
 * answer does not depend on what the restricted login may see.
 */
#include "reports/personalizados/ConsultaPersonalizada.h"

#include "platform/db/DbError.h"
#include "platform/testing/PgTestServer.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

using kiv::reports::personalizados::ComandoDividido;
using kiv::reports::personalizados::conectaConsulta;
using kiv::reports::personalizados::divideParametros;
using kiv::reports::personalizados::executaConsulta;

TEST(ParametrosPersonalizados, SplitOnceIntoBoundPlaces)
{
    struct Caso {
        const char* sql;
        const char* texto;
        QStringList parametros;
    };
    const Caso casos[] = {
        {"select * from clientes where cidade = :cidade and uf = :uf",
         "select * from clientes where cidade = $1 and uf = $2", {":cidade", ":uf"}},
        // after an opening parenthesis, and right before a closing one: the parenthesis stays in the statement
        {"select * from clientes where uf in (:uf1, :uf2)", "select * from clientes where uf in ($1, $2)",
         {":uf1", ":uf2"}},
        // the end of a line ends the name: the next line's first word is not swallowed
        {"select * from clientes where uf = :uf\nand ativo = 'SIM'", "select * from clientes where uf = $1\nand ativo = 'SIM'",
         {":uf"}},
        // casts, after a blank or not, are no parameters
        {"select id_cliente :: text, data::date from clientes where id_cliente = :id::integer",
         "select id_cliente :: text, data::date from clientes where id_cliente = $1::integer", {":id"}},
        // used twice: asked twice, in order
        {"select :x, :x", "select $1, $2", {":x", ":x"}},
        // quoted text, quoted names, comments and dollar quotes hold none
        {"select ':nao', \":nao\" -- :nao\n, $$ :nao $$ /* :nao */ from t where a = :sim",
         "select ':nao', \":nao\" -- :nao\n, $$ :nao $$ /* :nao */ from t where a = $1", {":sim"}},
        {"select 'it''s :nao' where b = :sim", "select 'it''s :nao' where b = $1", {":sim"}},
        // an array slice and a name ending in a colon are not parameters; a name longer than twenty is kept whole
        {"select a[1:2], b[x:y] from t where c = :um_parametro_de_nome_longo",
         "select a[1:2], b[x:y] from t where c = $1", {":um_parametro_de_nome_longo"}},
        {"select :1, : x", "select :1, : x", {}},
    };
    // Place $n stands for entry n - 1 of parametros, so text and list are compared together.
    // "select :x, :x" must give $1 and $2 with two entries: values are handed over per place, not
    // per name.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const ComandoDividido d = divideParametros(QString::fromUtf8(c.sql));
        EXPECT_EQ(d.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(d.parametros, c.parametros);
    }
}

class ConsultaPersonalizada : public ::testing::Test {
protected:
    // A role belongs to the whole server and not to one database, so it outlives the test that
    // made it. That is why SetUp asks pg_roles before creating it.
    static constexpr const char* kPapel = "kiv_consulta_teste_rel";

    void SetUp() override
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                    "create role %1 login nosuperuser nocreatedb nocreaterole noinherit; end if; end $$")
                         .arg(QLatin1String(kPapel)));
        // This is the default for new transactions, which a session may try to switch off; the
        // set_config entry among the refused statements does just that.
        pg.execAdmin(QStringLiteral("alter role %1 set default_transaction_read_only = on").arg(QLatin1String(kPapel)));
        banco.sql("insert into clientes (id_cliente, nome, cidade, uf, senha) values "
                  "(1, 'ANA', 'CAMPINAS', 'SP', 'segredo'), (2, 'O''BRIEN', 'RECIFE', 'PE', null), "
                  "(3, 'JOAO', 'CAMPINAS', 'MG', null)");
        // Called from a plain select, this inserts row 99, so the first word of a statement does
        // not tell whether it writes.
        banco.sql("create function grava_cliente() returns integer language sql as "
                  "$$ insert into clientes (id_cliente, nome) values (99, 'X') returning id_cliente $$");
        // Comes last because it logs in as kPapel, which has to exist by then.
        leitura = conectaConsulta(principal(), QString::fromLatin1(kPapel), QStringLiteral("qualquer"),
                                  QStringLiteral("teste"));
    }

    kiv::platform::db::Connection& principal() { return banco.dm->dmgeral->UniConnection1; }

    // valores needs one entry for each place, in the order of the places. limite is the time
    // allowed in milliseconds.
    kiv::platform::db::PgResult roda(const char* sql, const QStringList& valores = {}, int limite = 10000)
    {
        return executaConsulta(*leitura, divideParametros(QString::fromUtf8(sql)), valores, limite);
    }

    kiv::shell::testing::BancoTeste banco {QStringLiteral("consulta_personalizada")};
    // Declared after banco, so it is destroyed first and the connection does not outlive the
    // object that holds the test database.
    std::unique_ptr<kiv::platform::db::Connection> leitura;
};

TEST_F(ConsultaPersonalizada, ValuesAreBoundAsTheyWereTyped)
{
    const auto r = roda("select nome from clientes where cidade = :cidade and uf = :uf order by 1",
                        {QStringLiteral("CAMPINAS"), QStringLiteral("SP")});
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 0), QStringLiteral("ANA"));
    // a quote is part of the value, never of the statement
    EXPECT_EQ(roda("select id_cliente from clientes where nome = :nome", {QStringLiteral("O'BRIEN")}).text(0, 0),
              QStringLiteral("2"));
    // Pasted into the text, this value would make the condition true for the three rows and count
    // 3. Bound, it is compared whole with nome and matches none.
    EXPECT_EQ(roda("select count(*) from clientes where nome = :nome", {QStringLiteral("x' or '1'='1")}).text(0, 0),
              QStringLiteral("0"));
    // the server types the value from where it stands, as a quoted literal
    EXPECT_EQ(roda("select nome from clientes where id_cliente = :id", {QStringLiteral("3")}).text(0, 0),
              QStringLiteral("JOAO"));
    // The name ends at the cast's first colon, so the server sees $1::integer + 1, and 41 gives
    // 42.
    EXPECT_EQ(roda("select :a::integer + 1", {QStringLiteral("41")}).text(0, 0), QStringLiteral("42"));
}

TEST_F(ConsultaPersonalizada, WritesAndSecretsAreRefusedByTheDatabase)
{
    // Covers direct writes, writes hidden in a function or a CTE, copy in both directions, a
    // sequence, two statements in one text, switching read-only off, a table and a column withheld
    // from the role, and a server file.
    const char* recusados[] = {
        "insert into clientes (id_cliente, nome) values (50, 'X')",
        "update clientes set nome = 'X'",
        "delete from clientes",
        "select grava_cliente()",
        "with x as (delete from clientes returning 1) select * from x",
        "copy clientes to stdout",
        "copy clientes from stdin",
        "select nextval('clientes_id_cliente_seq')",
        "select 1; delete from clientes",
        "create table t_nova (a integer)",
        "select set_config('transaction_read_only', 'off', false)",
        "select * from usuarios",
        "select senha from clientes",
        "select pg_read_file('postgresql.conf')",
    };
    for (const char* sql : recusados) {
        SCOPED_TRACE(sql);
        EXPECT_THROW((void)roda(sql), kiv::platform::db::DbError);
    }
    // Rows 50 or 99 would raise the count and a delete would lower it; the update would keep the
    // count at 3, so the names are compared too.
    EXPECT_EQ(banco.value("select count(*) from clientes"), QStringLiteral("3"));
    EXPECT_EQ(banco.value("select string_agg(nome, ',' order by id_cliente) from clientes"),
              QStringLiteral("ANA,O'BRIEN,JOAO"));
    // the columns that are not secret still read
    EXPECT_EQ(roda("select count(nome) from clientes").text(0, 0), QStringLiteral("3"));
}

TEST_F(ConsultaPersonalizada, AStatementPastTheTimeLimitStops)
{
    // The sleep lasts 30 seconds against a limit of 50 milliseconds, so it can end in time only by
    // being cancelled.
    try {
        (void)roda("select pg_sleep(30)", {}, 50);
        FAIL() << "the statement ran past its limit";
    } catch (const kiv::platform::db::DbError& e) {
        // 57014 is PostgreSQL's query_canceled, which tells the time limit apart from a refusal or
        // a lost connection.
        EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    }
    // the login is ready for the next report
    EXPECT_EQ(roda("select 1").text(0, 0), QStringLiteral("1"));
}

TEST_F(ConsultaPersonalizada, ARefusedStatementShowsTheServerError)
{
    try {
        (void)roda("select coluna_que_nao_existe from clientes");
        FAIL();
    } catch (const kiv::platform::db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("coluna_que_nao_existe"))) << e.message().toStdString();
    }
    // Two places and one value: the mismatch has to surface as a DbError like the server's own
    // errors, so a caller needs one handler.
    EXPECT_THROW((void)executaConsulta(*leitura, divideParametros(QStringLiteral("select :a, :b")), {QStringLiteral("1")}),
                 kiv::platform::db::DbError);
}

} // namespace
