// Version check and structure update against a central database on MariaDB and a local PostgreSQL.
#include "shell/AtualizacaoEstrutura.h"
#include "shell/PapelPrograma.h"
#include "shell/tests/OutsideFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <thread>

using namespace kiv::shell;
using kiv::platform::db::Connection;

namespace {

// Runs the structure update and the version check against real servers: central rows and commands
// go into MariaDB, the update works on the local PostgreSQL, and the tests compare the catalogs,
// the rows, the log and the returned result. The log and progress gather in `memo` and `progresso`
// across runs, so a test clears `memo` before a run whose lines it must tell apart. Tests with
// data commands first apply the table that records which ones ran. The ComandoDados tests need no
// server: they put statements to the command filter alone.
class Estrutura : public kiv::shell::testing::OutsideFixture {
protected:
    // Builds a new updater for each call, so a second run knows of the first just what the
    // databases hold.
    ResultadoEstrutura roda(OpcoesEstrutura opcoes = {})
    {
        AtualizacaoEstrutura a(local, central, opcoes);
        a.onLog = [this](const QString& l) { memo.append(l); };
        a.onProgress = [this](int p, int m) { progresso.append({p, m}); };
        return a.executa();
    }
    // Two tables of the KIV and one row of another system, "CONF". `itens` has a key of two
    // columns, one of them spelled in capitals, to show how names are folded and how a composite
    // key is gathered from several rows.
    void loja()
    {
        estrutura(QStringLiteral("clientes"), QStringLiteral("id_cliente"), QStringLiteral("serial"), true);
        estrutura(QStringLiteral("clientes"), QStringLiteral("nome"), QStringLiteral("character varying(40)"));
        estrutura(QStringLiteral("clientes"), QStringLiteral("limite"), QStringLiteral("numeric(15,2)"));
        estrutura(QStringLiteral("itens"), QStringLiteral("id_pedido"), QStringLiteral("integer"), true);
        estrutura(QStringLiteral("itens"), QStringLiteral("ITEM"), QStringLiteral("integer"), true);
        estrutura(QStringLiteral("itens"), QStringLiteral("descricao"), QStringLiteral("text"));
        estrutura(QStringLiteral("outro"), QStringLiteral("x"), QStringLiteral("integer"), false, QStringLiteral("CONF"));
    }
    // The record of the central commands that ran, as the shipped structure makes it.
    void registroDeComandos()
    {
        // KIV_SOURCE_DIR must name the source tree. Just this one schema file is applied, so the
        // database otherwise stays empty and the table of a test still comes from the central's
        // rows.
        kiv::platform::schema::SchemaModel modelo;
        kiv::platform::schema::DdlParser(modelo).parseFile(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR"))
                                                            + QStringLiteral("/schema/0045_comandos_central.sql"));
        ASSERT_TRUE(kiv::platform::schema::SchemaApplier(local.native()).apply(modelo).ok());
    }
    // The auto-increment id keeps the order in which a test adds its commands; tests rely on an
    // insert coming before the update of the same row.
    void comando(const QString& sql)
    {
        central.execSql(QStringLiteral("insert into atualizacoes_banco (banco, comando) values ('KIV', :c)"),
                        {{QStringLiteral("c"), sql}});
    }
    // Appended to by each `roda`, never cleared by it.
    QStringList memo;
    QList<std::pair<int, int>> progresso;
};

TEST_F(Estrutura, EmptyDatabaseGetsTablesColumnsAndKeysAndASecondRunChangesNothing)
{
    loja();
    const ResultadoEstrutura r = roda();
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    EXPECT_EQ(memo.first(), QStringLiteral("Atualização iniciada..."));
    EXPECT_EQ(memo.last(), QStringLiteral("Atualização das colunas realizada com sucesso"));
    // Two tables, `clientes` and `itens`, so progress ends at 2 of 2; the "CONF" row adds no step.
    EXPECT_EQ(progresso.last(), std::make_pair(2, 2));

    const auto clientes = colunas(QStringLiteral("clientes"));
    EXPECT_EQ(clientes.value(QStringLiteral("id_cliente")), QStringLiteral("integer"));
    EXPECT_EQ(clientes.value(QStringLiteral("nome")), QStringLiteral("character varying(40)"));
    EXPECT_EQ(clientes.value(QStringLiteral("limite")), QStringLiteral("numeric(15,2)"));
    EXPECT_EQ(chave(QStringLiteral("clientes")), QStringList {QStringLiteral("id_cliente")});
    // The central row says "ITEM" and the column made is "item": names are folded to lower case,
    // as PostgreSQL folds unquoted ones.
    EXPECT_EQ(chave(QStringLiteral("itens")), (QStringList {QStringLiteral("id_pedido"), QStringLiteral("item")}));
    EXPECT_FALSE(existe(QStringLiteral("outro"))) << "rows of another system";
    // the serial column numbers itself
    local.execSql(QStringLiteral("insert into clientes (nome) values ('A')"));
    EXPECT_EQ(local.selectValue(QStringLiteral("select id_cliente from clientes")).toInt(), 1);

    memo.clear();
    // With the structure already in place a run must find nothing to do. An entry in `aplicados`
    // here would mean that some type or key is compared in a form that differs from what the
    // server reports back.
    const ResultadoEstrutura again = roda();
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.aplicados.isEmpty()) << again.aplicados.join(u'\n').toStdString();
}

TEST_F(Estrutura, ExistingColumnsAreWidenedNeverNarrowedAndSerialIsLeftAlone)
{
    loja();
    // Each column differs from the central's row in its own way: bigint against serial, 20
    // characters against 40, numeric(17,2) against numeric(15,2), and `extra`, which the central
    // does not know.
    local.execSql(QStringLiteral("create table clientes (id_cliente bigint, nome varchar(20), limite numeric(17,2), "
                                 "extra text)"));
    // The key holds `id_pedido` alone while the central asks for `id_pedido` and `item`. A table
    // takes one primary key, so the update has to leave this one as it is rather than try to add
    // its own.
    local.execSql(QStringLiteral("create table itens (id_pedido integer, item integer, descricao text, "
                                 "constraint itens_pk primary key (id_pedido))"));
    const ResultadoEstrutura r = roda();
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    const auto c = colunas(QStringLiteral("clientes"));
    EXPECT_EQ(c.value(QStringLiteral("id_cliente")), QStringLiteral("bigint")) << "a serial column is never altered";
    EXPECT_EQ(c.value(QStringLiteral("nome")), QStringLiteral("character varying(40)")) << "widened";
    EXPECT_EQ(c.value(QStringLiteral("limite")), QStringLiteral("numeric(17,2)")) << "never narrowed";
    EXPECT_EQ(c.value(QStringLiteral("extra")), QStringLiteral("text")) << "nothing is dropped";
    EXPECT_EQ(chave(QStringLiteral("itens")), QStringList {QStringLiteral("id_pedido")}) << "no second key";
    // The column's type read above does not show whether a statement touched it; the list of
    // applied statements does.
    for (const QString& sql : r.aplicados)
        EXPECT_FALSE(sql.contains(QStringLiteral("alter column \"id_cliente\""))) << sql.toStdString();
}

// One central row that must be refused: a label for the failure trace, then the three values as
// they go into estrutura_kiv.
struct Hostil {
    const char* nome;
    const char* tabela;
    const char* campo;
    const char* tipo;
};

// The update checks the rows before it changes the database: one refused row stops the good ones
// too. Each case pairs a valid row with a bad one, and a table named `sentinela` would vanish if
// the text smuggled into a name or type were ever run.
TEST_F(Estrutura, RowsWithUnsafeNamesOrTypesAreRefusedAndNothingRuns)
{
    const Hostil casos[] = {
        {"quote in table", "x\"; drop table sentinela; --", "a", "integer"},
        {"semicolon in column", "novos", "a; drop table sentinela", "integer"},
        {"quote in column", "novos", "a'b", "integer"},
        {"statement in type", "novos", "a", "integer; drop table sentinela"},
        {"type outside the list", "novos", "a", "integer default pg_sleep(1)"},
    };
    for (const Hostil& caso : casos) {
        SCOPED_TRACE(caso.nome);
        central.execSql(QStringLiteral("delete from estrutura_kiv"));
        // Made anew for each case, so that a table lost in one case does not spoil the result of
        // the next.
        local.execSql(QStringLiteral("drop table if exists sentinela; create table sentinela (id integer)"));
        // The valid row goes in first; if rows were applied as they are read, `boa` would exist by
        // the time the second one is refused.
        estrutura(QStringLiteral("boa"), QStringLiteral("id"), QStringLiteral("integer"));
        estrutura(QString::fromUtf8(caso.tabela), QString::fromUtf8(caso.campo), QString::fromUtf8(caso.tipo));
        memo.clear();
        const ResultadoEstrutura r = roda();
        EXPECT_FALSE(r.ok);
        // Two rows went in and one is refused, so the count is 1, and the closing log line carries
        // the same number.
        EXPECT_EQ(r.erros, 1);
        EXPECT_EQ(memo.last(), QStringLiteral("Ocorreram 1 erros(s) na atualização das tabelas"));
        EXPECT_TRUE(existe(QStringLiteral("sentinela")));
        EXPECT_FALSE(existe(QStringLiteral("boa"))) << "nothing runs when a row is refused";
        EXPECT_TRUE(r.aplicados.isEmpty());
    }
}

TEST_F(Estrutura, ShippedStructureAndCentralRowsBothApply)
{
    const QString pasta = QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/schema");
    // The column is added by the central to a table that the shipped schema also defines: below,
    // `versao` can come just from the shipped files and `observacao` from this row, so finding
    // both shows that the two sources were joined.
    estrutura(QStringLiteral("liberacao"), QStringLiteral("observacao"), QStringLiteral("text"));
    OpcoesEstrutura o;
    // Naming the schema folder is what brings the shipped structure into the run; the other tests
    // leave it out and get the central's rows alone.
    o.pastaSchema = pasta;
    const ResultadoEstrutura r = roda(o);
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    const auto c = colunas(QStringLiteral("liberacao"));
    EXPECT_TRUE(c.contains(QStringLiteral("versao")));
    EXPECT_TRUE(c.contains(QStringLiteral("observacao")));
    EXPECT_TRUE(existe(QStringLiteral("atualizacao_ftp")));
    // with the triggers that keep the look-up's words, without which the look-up would miss products
    local.execSql(QStringLiteral("insert into produtos (id_produto, descricao) values (1, 'CHAVE FIXA')"));
    // The description is split into CHAVE and FIXA, one row each. Ordered by word and joined with
    // a space they give the description back, which holds because its words are already in
    // alphabetical order.
    EXPECT_EQ(local.selectValue(QStringLiteral("select string_agg(palavra, ' ' order by palavra) from produtos_palavras")).toString(),
              QStringLiteral("CHAVE FIXA"));
}

// Covers the two options together: rows of more than one system read into the same table, and
// column defaults taken from the central.
TEST_F(Estrutura, ConfigurationToolFormReadsEveryRowWithDefaults)
{
    estrutura(QStringLiteral("t"), QStringLiteral("id"), QStringLiteral("integer"), true, QStringLiteral("KIV"));
    estrutura(QStringLiteral("t"), QStringLiteral("obs"), QStringLiteral("character varying(10)"), false,
              QStringLiteral("CONF"), QStringLiteral("it's"));
    OpcoesEstrutura o;
    // An empty `banco` lifts the filter by system, so the "CONF" row of `obs` joins the "KIV" row
    // of `id` in one table `t`.
    o.banco.clear();
    // Has `padrao` become the column's default. The value "it's" contains a quote, so it must be
    // escaped on its way into the statement; the insert below names `id` alone and reads the
    // default back.
    o.usaPadrao = true;
    ASSERT_TRUE(roda(o).ok) << memo.join(u'\n').toStdString();
    local.execSql(QStringLiteral("insert into t (id) values (1)"));
    EXPECT_EQ(local.selectValue(QStringLiteral("select obs from t")).toString(), QStringLiteral("it's"));
}

TEST_F(Estrutura, DataCommandsRunTogetherOnlyWhenEveryOneIsAccepted)
{
    // Data commands are refused as a whole while this table is missing, so it comes before the
    // first run.
    registroDeComandos();
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("id"), QStringLiteral("integer"), true);
    const auto comando = [this](const QString& sql) {
        central.execSql(QStringLiteral("insert into atualizacoes_banco (banco, comando) values ('KIV', :c)"),
                        {{QStringLiteral("c"), sql}});
    };
    comando(QStringLiteral("insert into unidadeprod (id) values (1)"));
    OpcoesEstrutura o;
    o.comandosDados = true;
    ASSERT_TRUE(roda(o).ok) << memo.join(u'\n').toStdString();
    EXPECT_EQ(memo.last(), QStringLiteral("Atualização realizada com sucesso"));
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from unidadeprod")).toInt(), 1);

    // The command ran as the restricted role, which keeps no right on the table afterwards.
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from information_schema.role_table_grants "
                                               "where grantee = 'kiv_comandos_central'"))
                  .toInt(),
              0);

    // Emptied so that the count after the refused run speaks for that run alone. The first command
    // is already recorded and does not put its row back.
    local.execSql(QStringLiteral("delete from unidadeprod"));
    // One central row holding two statements. The first half would be accepted by itself, so a row
    // with id 2 would show that the text was split and partly run.
    comando(QStringLiteral("insert into unidadeprod (id) values (2); drop table unidadeprod"));
    memo.clear();
    const ResultadoEstrutura r = roda(o);
    EXPECT_FALSE(r.ok);
    // The refused command counts as one error, although it holds two statements.
    EXPECT_EQ(memo.last(), QStringLiteral("Ocorreram 1 erros(s) na atualização"));
    EXPECT_TRUE(existe(QStringLiteral("unidadeprod")));
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from unidadeprod")).toInt(), 0) << "all rolled back";
}

// On the set-up's roles the structure is the owner role's: the everyday login's update changes nothing and says so;
// on the database administrator's session the update acts as the owner role, runs its data commands, leaves what it
// made to the owner and gives the login its rights on the new rows.
TEST_F(Estrutura, OnTheSetUpsRolesTheUpdateRunsAsTheOwnerOnTheAdministratorsSession)
{
    registroDeComandos();
    PapelPrograma papel;
    papel.senha = QStringLiteral("senha-do-programa");
    papel.senhaExportacao = QStringLiteral("senha-da-exportacao");
    // Runs on the superuser's session `local`, which may create roles; `programa` then logs in as
    // the role made here.
    preparaPapelPrograma(local, papel);
    Connection programa;
    configureLocal(programa);
    // Replaces the superuser that `configureLocal` has just set; it has to come before `connect`.
    programa.setUsername(papel.papel);
    programa.connect();

    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("id"), QStringLiteral("serial"), true);
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("nome"), QStringLiteral("text"));
    comando(QStringLiteral("insert into unidadeprod (nome) values ('x')"));
    OpcoesEstrutura o;
    o.comandosDados = true;
    // Names the login that is to receive its rights on tables the update makes; without rights
    // from the owner it could not read or write them.
    o.papelPrograma = papel.papel;
    {
        // First with the everyday login itself. The update has to fail with the message kept in
        // kEstruturaSoDoDono and leave the database as it was, central command included.
        AtualizacaoEstrutura a(programa, central, o);
        a.onLog = [this](const QString& l) { memo.append(l); };
        EXPECT_FALSE(a.executa().ok);
    }
    EXPECT_TRUE(memo.contains(QString::fromUtf8(kEstruturaSoDoDono))) << memo.join(u'\n').toStdString();
    EXPECT_FALSE(existe(QStringLiteral("unidadeprod")));

    // The user gives up, or names a login that is no administrator: nothing runs.
    EXPECT_TRUE(sessaoDaEstrutura(programa, [](QString&, QString&) { return false; }).desistiu);
    EXPECT_THROW((void)sessaoDaEstrutura(programa, [&](QString& u, QString&) {
                     u = papel.papel;
                     return true;
                 }),
                 kiv::platform::db::DbError);
    // The administrator's login (the test server's superuser, which it trusts).
    SessaoEstrutura sessao = sessaoDaEstrutura(programa, [](QString& u, QString&) {
        u = kiv::testing::PgTestServer::instance().user();
        return true;
    });
    // The session owns the administrator's connection, which is dereferenced below, so the test
    // cannot go on without it.
    ASSERT_TRUE(sessao.administrador);
    // Settings a login gave itself (and the scripts' login) for every station's next session go back to the set-up's.
    const QString banco = programa.selectValue(QStringLiteral("select current_database()::text")).toString();
    // The three settings that follow are stored with the roles and take effect at a role's next
    // session: one for the login everywhere, one for the login in this database, one for the
    // scripts' login. Sessions already open, such as `programa`, keep what they have.
    programa.execSql(QStringLiteral("alter role kiv set search_path = ''"));
    programa.execSql(QStringLiteral("alter role kiv in database %1 set default_transaction_read_only = on").arg(banco));
    local.execSql(QStringLiteral("alter role kiv_scripts set default_transaction_read_only = off"));
    memo.clear();
    {
        AtualizacaoEstrutura a(*sessao.administrador, central, o);
        a.onLog = [this](const QString& l) { memo.append(l); };
        ASSERT_TRUE(a.executa().ok) << memo.join(u'\n').toStdString();
    }
    for (const char* login : {"kiv", "kiv_scripts"})
        EXPECT_TRUE(memo.contains(QString::fromUtf8(kConfiguracoesRestauradas).arg(QString::fromLatin1(login))))
            << memo.join(u'\n').toStdString();
    // pg_db_role_setting holds one row for each pair of role and database; '*' marks a row that
    // applies to all databases. The expected text has two such rows, kiv's first by role name,
    // then that of kiv_scripts, its settings sorted. A row left over for kiv in this database
    // would add a third group with the database's name, and a search_path left behind would show
    // in the first.
    EXPECT_EQ(local.selectValue(QStringLiteral(
                  "select string_agg(coalesce(d.datname, '*') || ':' || array_to_string(array(select unnest(s.setconfig) order by 1), ','), "
                  "' ' order by s.setrole::regrole::text) "
                  "from pg_db_role_setting s left join pg_database d on d.oid = s.setdatabase "
                  "where s.setrole in ('kiv'::regrole, 'kiv_scripts'::regrole)")).toString(),
              QStringLiteral("*:deadlock_timeout=100ms *:default_transaction_read_only=on,"
                             "idle_in_transaction_session_timeout=1min,lock_timeout=5s,statement_timeout=5min"));
    EXPECT_EQ(memo.last(), QStringLiteral("Atualização realizada com sucesso"));
    // The pattern takes in the table, the sequence behind its serial column and the index of its
    // key. One distinct owner among them means that none was left to the administrator.
    EXPECT_EQ(local.selectValue(QStringLiteral("select string_agg(distinct pg_get_userbyid(relowner), ',') from pg_class "
                                               "where relname like 'unidadeprod%'")).toString(),
              QStringLiteral("kiv_dono"));
    // The update acts as the owner role for its work only; the connection belongs to the session,
    // so its own role has to be in force again afterwards.
    EXPECT_EQ(sessao.administrador->selectValue(QStringLiteral("select current_user::text")).toString(),
              kiv::testing::PgTestServer::instance().user())
        << "the session's own role back";
    // The row came from the central command, which gave no id, so 1 is the first number of the new
    // sequence. Reading it as the program's login shows the right to select.
    EXPECT_EQ(programa.selectValue(QStringLiteral("select nome from unidadeprod where id = 1")).toString(), QStringLiteral("x"));
    // Needs the right to insert and also the use of the sequence that numbers the row; the 1 is
    // the count of rows inserted.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into unidadeprod (nome) values ('y')")), 1);
    // Changing a table is for its owner, so the login's rights on rows must not let this through.
    EXPECT_THROW(programa.execSql(QStringLiteral("alter table unidadeprod add column z integer")), kiv::platform::db::DbError);
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from information_schema.role_table_grants "
                                               "where grantee = 'kiv_comandos_central'"))
                  .toInt(),
              0);
}

// The second command adds 1 to a value, so a repeat shows: `n` is 1 after one run and would be 2
// after another. The insert has a fixed key and would fail if repeated.
TEST_F(Estrutura, ACentralCommandRunsOnceHoweverOftenTheUpdateRuns)
{
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("id"), QStringLiteral("integer"), true);
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("n"), QStringLiteral("integer"));
    comando(QStringLiteral("insert into unidadeprod (id, n) values (1, 0)"));
    comando(QStringLiteral("update unidadeprod set n = n + 1 where id = 1"));
    OpcoesEstrutura o;
    o.comandosDados = true;

    // Without the record nothing can tell what ran before: nothing runs.
    EXPECT_FALSE(roda(o).ok);
    // The count can be read at all because the structure part had already made the table; it is
    // the data commands that did not run.
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from unidadeprod")).toInt(), 0);

    registroDeComandos();
    memo.clear();
    ResultadoEstrutura r = roda(o);
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    // The table exists since the failed run above, so these two are the insert and the update,
    // with no structure statement among them.
    EXPECT_EQ(r.aplicados.size(), 2);
    EXPECT_EQ(local.selectValue(QStringLiteral("select n from unidadeprod where id = 1")).toInt(), 1);

    memo.clear();
    r = roda(o);
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    EXPECT_EQ(memo.last(), QStringLiteral("Atualização realizada com sucesso"));
    EXPECT_TRUE(r.aplicados.isEmpty());
    EXPECT_EQ(local.selectValue(QStringLiteral("select n from unidadeprod where id = 1")).toInt(), 1) << "not run again";

    // A command the central adds later runs at the next update, alone.
    comando(QStringLiteral("update unidadeprod set n = n + 10 where id = 1"));
    // 1 plus 10 gives 11, while running the older update again as well would give 12.
    r = roda(o);
    ASSERT_TRUE(r.ok) << memo.join(u'\n').toStdString();
    EXPECT_EQ(r.aplicados, QStringList {QStringLiteral("update unidadeprod set n = n + 10 where id = 1")});
    EXPECT_EQ(local.selectValue(QStringLiteral("select n from unidadeprod where id = 1")).toInt(), 11);
    // One record for each command that ran: the first two and the later one. The runs that found
    // nothing new added none.
    EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from comandos_central_aplicados")).toInt(), 3);
}

TEST_F(Estrutura, AnUpdateStoppedBetweenTwoCommandsLeavesNeitherAndTheNextRunDoesBothOnce)
{
    registroDeComandos();
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("id"), QStringLiteral("integer"), true);
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("n"), QStringLiteral("integer"));
    comando(QStringLiteral("insert into unidadeprod (id, n) values (1, 0)"));
    comando(QStringLiteral("update unidadeprod set n = n + 1 where id = 1"));
    OpcoesEstrutura o;
    o.comandosDados = true;

    // The program is killed once the first command ran: its server session ends there.
    Connection outra;
    configureLocal(outra);
    outra.setApplicationName(QStringLiteral("teste"));
    outra.connect();
    // Progress is reported for the tables as well as for the commands. The flag is set by the log
    // line that opens the data part, so position 1 means the first command and not the first
    // table.
    bool dados = false;
    AtualizacaoEstrutura a(local, central, o);
    a.onLog = [&](const QString& l) { dados = dados || l == QStringLiteral("Atualização dos dados"); };
    // Called by the update between two commands, inside its open transaction. The second session
    // ends the server process behind `local` and waits up to 10000 ms for it to be gone, so the
    // update meets a dead connection at its next statement.
    a.onProgress = [&](int posicao, int) {
        if (dados && posicao == 1)
            (void)outra.selectValue(QStringLiteral("select pg_terminate_backend(:pid, 10000)"),
                                    {{QStringLiteral("pid"), local.backendPid()}});
    };
    EXPECT_FALSE(a.executa().ok);
    // The commands and their records share one transaction: the server undoes the first insert
    // together with its record. A record that outlived its command would make the next run skip
    // it.
    EXPECT_EQ(outra.selectValue(QStringLiteral("select count(*) from unidadeprod")).toInt(), 0);
    EXPECT_EQ(outra.selectValue(QStringLiteral("select count(*) from comandos_central_aplicados")).toInt(), 0);

    // The server process behind this connection is gone, so it must be opened again before `roda`
    // can use it.
    local.disconnect();
    local.connect();
    // The first round runs both commands and brings `n` to 1; the second finds them recorded and
    // leaves it at 1.
    for (int vez = 0; vez < 2; ++vez) {
        memo.clear();
        ASSERT_TRUE(roda(o).ok) << memo.join(u'\n').toStdString();
        EXPECT_EQ(local.selectValue(QStringLiteral("select n from unidadeprod where id = 1")).toInt(), 1) << "run " << vez;
    }
}

TEST_F(Estrutura, TwoWorkstationsUpdatingAtOnceRunEachCommandOnce)
{
    registroDeComandos();
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("id"), QStringLiteral("integer"), true);
    estrutura(QStringLiteral("unidadeprod"), QStringLiteral("n"), QStringLiteral("integer"));
    // The table is made beforehand and without data commands, so all that the two updates have to
    // contend for later is the pair of commands.
    ASSERT_TRUE(roda().ok) << memo.join(u'\n').toStdString();
    comando(QStringLiteral("insert into unidadeprod (id, n) values (1, 0)"));
    comando(QStringLiteral("update unidadeprod set n = n + 1 where id = 1"));
    OpcoesEstrutura o;
    o.comandosDados = true;

    Connection observa;
    configureLocal(observa);
    observa.setApplicationName(QStringLiteral("teste"));
    observa.connect();
    // Written by the second thread and read by the first while both run, hence atomic. `segunda`
    // and `erroSegunda` are plain and may be read only after the join.
    std::atomic<bool> segundaNosDados {false};
    ResultadoEstrutura segunda;
    QString erroSegunda;
    std::thread estacao2;
    bool dados = false;
    bool esperou = false;
    AtualizacaoEstrutura a(local, central, o);
    a.onLog = [&](const QString& l) { dados = dados || l == QStringLiteral("Atualização dos dados"); };
    // Runs on the first update's thread, with its transaction open for as long as this callback
    // does not return. That holds the second update back until the server is seen to have it
    // waiting.
    a.onProgress = [&](int posicao, int) {
        // Acts just once, after the first data command; `joinable` turns true with the start of
        // the thread and keeps a later call from starting another.
        if (!dados || posicao != 1 || estacao2.joinable())
            return;
        // The other workstation starts while this one is between its two commands.
        estacao2 = std::thread([&] {
            // An exception that leaves a thread's function ends the whole process, so it is caught
            // here and its text shown by the check after the join.
            try {
                // The second workstation needs its own connections to both servers: the first's
                // are in use on the other thread at this moment.
                kiv::platform::db::MySqlConnection central2;
                kiv::testing::MariaDbTestServer::instance().configure(central2, centralDb);
                central2.connect();
                Connection local2;
                configureLocal(local2);
                // A name of its own lets the query on pg_stat_activity pick out this one session.
                local2.setApplicationName(QStringLiteral("KIV2"));
                local2.connect();
                AtualizacaoEstrutura b(local2, central2, o);
                b.onLog = [&](const QString& l) {
                    if (l == QStringLiteral("Atualização dos dados"))
                        segundaNosDados = true;
                };
                segunda = b.executa();
            } catch (const std::exception& e) {
                erroSegunda = QString::fromUtf8(e.what());
            }
        });
        // Until it waits for this one inside its data commands.
        const QDeadlineTimer prazo(20000);
        // Asks the server until the second session is in its data part and waits on a lock, or 20
        // seconds have passed. Seeing the log line alone would not be enough: it comes before the
        // session is blocked.
        while (!prazo.hasExpired() && !esperou)
            esperou = segundaNosDados
                      && observa.selectValue(QStringLiteral("select count(*) from pg_stat_activity where "
                                                            "application_name = 'KIV2' and wait_event_type = 'Lock'"))
                                 .toInt()
                             == 1;
    };
    memo.clear();
    const ResultadoEstrutura primeira = a.executa();
    ASSERT_TRUE(estacao2.joinable());
    // The first update has committed by now and released the second; joining here makes its result
    // readable.
    estacao2.join();
    EXPECT_TRUE(esperou) << "the second update never waited for the first";
    EXPECT_TRUE(primeira.ok);
    EXPECT_TRUE(segunda.ok) << erroSegunda.toStdString();
    EXPECT_EQ(primeira.aplicados.size(), 2);
    // Once let through, the second update must look at the records as the first left them. It
    // finds both commands there and applies none; had it relied on a list read before the wait, it
    // would run them again.
    EXPECT_TRUE(segunda.aplicados.isEmpty());
    EXPECT_EQ(local.selectValue(QStringLiteral("select n from unidadeprod where id = 1")).toInt(), 1);
}

// The filter returns an empty text for a command it accepts and a reason for one it refuses.
// Accepted are a plain insert, update or delete with literals, simple functions and conditions;
// refused is whatever could reach another table, a file, a setting or a second statement, whether
// written openly or through quoting and escapes.
TEST(ComandoDados, OnlyPlainDataStatementsOnStructureTables)
{
    // The tables that hold users and rights are listed on purpose: their refusal must then come
    // from the filter's own rule and not from their absence. `marca` is left out, to show that a
    // table missing from the structure is refused too.
    const QStringList tabelas {QStringLiteral("unidadeprod"), QStringLiteral("usuarios"), QStringLiteral("acesso")};
    const struct {
        const char* nome;
        const char* sql;
        bool aceito;
    } casos[] = {
        {"update", "update unidadeprod set ativo = 'SIM' where ativo is null", true},
        {"insert", "INSERT INTO unidadeprod (id) values (1)", true},
        {"delete", "delete from unidadeprod where id = 0", true},
        {"a reference table the structure lacks", "delete from marca", false},
        {"users, even when in the structure", "update usuarios set senha = 'x'", false},
        {"rights", "insert into acesso (usuarioid, programa, acesso) values (1, 'A0100', 'SIM')", false},
        {"ddl", "drop table unidadeprod", false},
        {"two statements", "update unidadeprod set a = 1; drop table x", false},
        {"comment", "update unidadeprod set a = 1 -- x", false},
        {"server file", "insert into unidadeprod (d) select pg_read_file('/etc/passwd')", false},
        {"large object", "update unidadeprod set a = lo_export(1, '/tmp/x')", false},
        {"cte", "with x as (delete from usuarios) update unidadeprod set a = 1", false},
        {"values, functions of plain values, a literal with keywords",
         "insert into unidadeprod (id, nome, obs) values (1, upper(trim(' ab ')), 'select; from pg_read_file(x) -- ''')", true},
        {"where with in and case", "update unidadeprod set preco = round(preco * 1.1, 2), ativo = case when a in (1, 2) then 'S' "
                                   "else 'N' end where id between 1 and 9", true},
        {"unicode-escaped function name", "update unidadeprod set a = U&\"pg\\005fread_file\"('/etc/passwd')", false},
        {"quoted function name", "update unidadeprod set a = \"pg_read_file\"('/etc/passwd')", false},
        {"unicode-escaped string", "update unidadeprod set a = U&'\\0070g'", false},
        {"escape string", "update unidadeprod set a = E'\\x41'", false},
        {"dollar quoting", "update unidadeprod set a = $$x$$", false},
        {"sub-query reading users", "update unidadeprod set obs = (select senha from usuarios limit 1)", false},
        {"update from another table", "update unidadeprod set obs = u.senha from usuarios u", false},
        {"insert from a query", "insert into unidadeprod (obs) select senha from usuarios", false},
        {"log folder listing", "update unidadeprod set obs = pg_ls_logdir()", false},
        {"schema-qualified function", "update unidadeprod set obs = pg_catalog.pg_read_file('/etc/passwd')", false},
        {"setting read", "update unidadeprod set obs = current_setting('data_directory')", false},
        {"catalogue cast", "update unidadeprod set obs = 'pg_read_file'::regproc", false},
        {"returning", "delete from unidadeprod returning *", false},
        {"literal left open", "update unidadeprod set obs = 'x", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Compares acceptance alone, not which reason was given.
        EXPECT_EQ(verificaComandoDados(QString::fromUtf8(c.sql), tabelas).isEmpty(), c.aceito);
    }
}

// Only the maker's reference tables take the central's commands, however plain: the shop's people, scripts,
// reports, money, payment routing and the structure's own records never.
TEST(ComandoDados, OnlyTheMakersReferenceTablesTakeThem)
{
    const char* const recusados[] = {
        "update python set codigo = 'import os'",
        "insert into python (nome, codigo) values ('x', 'import os')",
        "update pix_cobranca set status = 'PAGA'",
        "delete from diario_pagamentos",
        "update liberacao set versao = '0'",
        "update relatorio_personalizados set sql = 'x'",
        "update produtos set preco = 0",
        "update fornecedores set cgc = '00000000000000'",
        "update clientes set limite = 999999",
        "update comissao_prod set desconto = 100",
        "insert into comissao_prod_faixas (id_comissao_prod) values (1)",
        "update comissao_produto set comissao = 50",
        "update comissao_serv set desconto = 100",
        "delete from comissao_serv_faixas",
        "update comissao_servico set comissao = 50",
        "update pix set chavepix = 'outra@chave'",
        "update bancos set conta = '99999', agencia = '0001'",
        "update contas_receber set valor_pago = valor where id_contas_receber = 1",
        "insert into contas_pagar (valor) values (1000)",
        "delete from caixa",
        "update caixa_modalidades set valor = 0",
        "update empresa set cnpj = '00000000000000'",
        "update vale set valor = 500",
        "update boletos_contadores set ultimo_nosso_numero = 1",
        "insert into programas (codigo) values ('X0001')",
        "update usuarios set senha = 'x'",
        "update configuracao set permite = 'x'",
        "update atualizacao_ftp set comando = 'x'",
        "update transportadoras set cgc = 'x'",
        "update cartao_credito set taxa = 0",
        "update modalidadepag set conta = 1",
        "update condicaopag set parcelas = 99",
        "delete from comandos_central_aplicados",
        "delete from estrutura_aplicada",
    };
    QStringList tabelas;
    // Captures the table that a statement names, such as "pix_cobranca" from "update pix_cobranca
    // set status = 'PAGA'". It fits these samples, written in lower case with one space between
    // words.
    static const QRegularExpression alvo(QStringLiteral("^(?:insert into|update|delete from) ([a-z_]+)"));
    // Puts each refused table into the structure's list, so that none can be turned down merely
    // for being unknown.
    for (const char* sql : recusados)
        tabelas << alvo.match(QString::fromUtf8(sql)).captured(1);
    for (const char* sql : recusados) {
        SCOPED_TRACE(sql);
        // Looks for the reason as well: the statements are plain enough to pass the other rules,
        // and a refusal on other grounds would hide a table that the filter does admit.
        EXPECT_TRUE(verificaComandoDados(QString::fromUtf8(sql), tabelas).contains(QStringLiteral("não aceita comandos da central")));
    }
    const char* const aceitos[] = {
        "update classificacao_fiscal set saida_aliq_pis = 0 where classificacao = '22021000'",
        "insert into unidadeprod (descricao) values ('KIT')",
        "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'TRIBUTACAO INTEGRAL')",
        "delete from codsituacaotrib where codigo = '99'",
        "update movimentoestoque set descricao = 'VENDA' where codigo = '5102'",
        "update telas set largura = 80 where tabela = 'clientes' and campo = 'nome'",
        "update cep set cidade = 'SAO PAULO' where cep = '01001000'",
        "update marca set marca = 'ACME' where codigo = 1",
    };
    for (const char* sql : aceitos) {
        SCOPED_TRACE(sql);
        const QString t = alvo.match(QString::fromUtf8(sql)).captured(1);
        // The list holds just the statement's own table, which has to be in the structure for the
        // command to pass; an empty text means accepted.
        EXPECT_EQ(verificaComandoDados(QString::fromUtf8(sql), {t}), QString());
    }
}

// The guard counts the sessions of the main program on this database, leaving out the caller's
// own, which it is told by their server process ids.
TEST_F(Estrutura, SessionGuardCountsOtherMainProgramsOnThisDatabase)
{
    AtualizacaoEstrutura a(local, central);
    Connection segunda;   // this workstation's second connection
    configureLocal(segunda);
    segunda.connect();
    // Both connections of this workstation are passed; one left out would be counted as another
    // computer's session.
    const QList<int> proprias {local.backendPid(), segunda.backendPid()};
    EXPECT_EQ(a.outrasSessoes(proprias), 0);

    Connection outraBase;   // a main program on another database does not count
    configureLocal(outraBase, kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("outra")));
    outraBase.connect();
    Connection conf;        // nor a program of another name
    configureLocal(conf);
    conf.setApplicationName(QStringLiteral("KIV_CONF"));
    conf.connect();
    // Still 0 with four sessions open: two are the workstation's own, one is on another database
    // and one has another application name.
    EXPECT_EQ(a.outrasSessoes(proprias), 0);

    auto outra = std::make_unique<Connection>();
    configureLocal(*outra);
    outra->connect();
    EXPECT_EQ(a.outrasSessoes(proprias), 1);
    // three sessions in all: the box counts 0 computers
    EXPECT_EQ(AtualizacaoEstrutura::mensagemSessoes(1), QStringLiteral("Existe(m) 0 computadores com o KIV aberto"));
    // A workstation holds two connections, like the pair in `proprias`, so four other sessions are
    // shown as 2 computers and a single one as 0.
    EXPECT_EQ(AtualizacaoEstrutura::mensagemSessoes(4), QStringLiteral("Existe(m) 2 computadores com o KIV aberto"));

    // cancelled at the box: the window's work does nothing
    estrutura(QStringLiteral("nova"), QStringLiteral("id"), QStringLiteral("integer"));
    // The callback stands for the box's answer, false being cancel. The other session is still
    // open, so the question is asked, and the structure row added just above must not be applied.
    const ResultadoEstrutura cancelada = a.atualiza(proprias, [](const QString&) { return false; });
    EXPECT_TRUE(cancelada.cancelado);
    EXPECT_FALSE(cancelada.ok);
    EXPECT_FALSE(existe(QStringLiteral("nova")));

    QStringList perguntas;
    // A refusal ends the wait at once, hence one question and not a repeated one.
    EXPECT_FALSE(a.aguardaSessoes(proprias, [&](const QString& m) { perguntas.append(m); return false; }));
    EXPECT_EQ(perguntas.size(), 1);
    // Retry after the other workstation closed goes on
    EXPECT_TRUE(a.aguardaSessoes(proprias, [&](const QString&) {
        outra.reset();
        for (int i = 0; i < 200 && a.outrasSessoes(proprias) > 0; ++i)
            QThread::msleep(10);   // the server drops the session just after the close
        return true;
    }));
}

TEST_F(Estrutura, ReleaseNoticeOfTheProject)
{
    // With no row for the project the version is empty, which leaves two spaces in the sentence.
    EXPECT_EQ(textoVersaoLiberada(leVersaoLiberadaProjeto(central)), QStringLiteral("Versão  liberada."));
    central.execSql(QStringLiteral("insert into atualizacoes (projeto, versao, data, alteracoes) values "
                                   "('KIV', '3.1', '2026-05-01', '<b>novo</b>'), ('KIV', '3.0', '2026-06-01', 'x'), "
                                   "('OUTRO', '9.9', '2026-07-01', 'y')"));
    // Looks at the rows of project "KIV" alone. It takes the 3.0 entered after 3.1, so the greater
    // version number does not decide, and the row of "OUTRO" is passed over.
    const VersaoLiberada v = leVersaoLiberadaProjeto(central);
    EXPECT_EQ(textoVersaoLiberada(v), QStringLiteral("Versão 3.0 liberada.")) << "highest id, not date";
    EXPECT_EQ(v.alteracoes, QStringLiteral("x"));
    // This reader does not filter by project: the row of "OUTRO", dated 2026-07-01, is the latest
    // of the three.
    EXPECT_EQ(leVersaoLiberada(central).versao, QStringLiteral("9.9")) << "the main program goes by date";
}

// One course of the version check: the version installed before (empty for no row at all), the
// answers the three hooks give, then the expected result, the version recorded afterwards and
// whether the user was to be asked.
struct Verificacao {
    const char* nome;
    const char* instalada;
    bool confirma;
    bool estruturaOk;
    bool atualizadorOk;
    ResultadoVerificacao esperado;
    const char* gravada;
    bool perguntou;
};

// The steps go in a fixed order: compare the versions, ask, update the structure, record the
// version, start the updater. Each case stops at a different step, and the version found in
// `liberacao` afterwards shows how far it got.
TEST_F(Estrutura, VersionIsRecordedOnlyAfterASuccessfulUpdate)
{
    local.execSql(QStringLiteral("create table liberacao (versao varchar(40))"));
    // 2.1 has the latest date but neither the first nor the last id, so it is found by date and
    // not by order of entry.
    central.execSql(QStringLiteral("insert into atualizacoes (versao, data) values ('2.0', '2026-01-01'), "
                                   "('2.1', '2026-03-01'), ('1.9', '2025-12-01')"));
    const Verificacao casos[] = {
        {"same version", "2.1", true, true, true, ResultadoVerificacao::Atualizado, "2.1", false},
        {"cancelled", "2.0", false, true, true, ResultadoVerificacao::Recusada, "2.0", true},
        {"update failed", "2.0", true, false, true, ResultadoVerificacao::FalhaEstrutura, "2.0", true},
        {"updater failed", "2.0", true, true, false, ResultadoVerificacao::AtualizadorFalhou, "2.1", true},
        {"all done", "", true, true, true, ResultadoVerificacao::Encerrar, "2.1", true},
    };
    for (const Verificacao& c : casos) {
        SCOPED_TRACE(c.nome);
        local.execSql(QStringLiteral("delete from liberacao"));
        // The last case has an empty installed version and leaves the table without a row, as in a
        // database that never recorded one.
        if (*c.instalada)
            gravaVersaoInstalada(local, QString::fromUtf8(c.instalada));
        // Set by the hook, so that a check which never asks is told apart from one that asks and
        // is refused.
        bool perguntou = false;
        VerificaAtualizacaoHooks hooks;
        hooks.confirma = [&](const QString& m) {
            perguntou = true;
            EXPECT_EQ(m, QStringLiteral("Existe uma atualização para o sistema"));
            return c.confirma;
        };
        hooks.atualizaEstrutura = [&] { return c.estruturaOk; };
        hooks.iniciaAtualizador = [&] { return c.atualizadorOk; };
        // A value that no row has, so that the 2.1 expected below must have been written by the
        // check, even where the user declines.
        QString versao = QStringLiteral("1");
        EXPECT_EQ(verifica_atualizacao(local, central, hooks, &versao), c.esperado);
        EXPECT_EQ(versao, QStringLiteral("2.1"));
        EXPECT_EQ(perguntou, c.perguntou);
        // When the updater fails the new version is already recorded, since the structure did
        // change; when the structure fails or the user declines, 2.0 stays.
        EXPECT_EQ(leVersaoInstalada(local), QString::fromUtf8(c.gravada));
        // Recording 2.1 over 2.0 must leave one row: the old version is replaced, not kept beside
        // the new one.
        EXPECT_EQ(local.selectValue(QStringLiteral("select count(*) from liberacao")).toInt(), *c.gravada ? 1 : 0);
    }

    // With the central closed there is no version to compare, so the check ends before any
    // question; empty hooks are enough for it.
    central.disconnect();
    QString versao = QStringLiteral("1");
    EXPECT_EQ(verifica_atualizacao(local, central, {}, &versao), ResultadoVerificacao::SemCentral);
    EXPECT_EQ(versao, QStringLiteral("1")) << "unchanged without the central database";
}

} // namespace
