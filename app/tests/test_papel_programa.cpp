// The embedded default's database role: made by the set-up as the superuser, then the program's own start-up
// (structure with the search indexes, first user) run under it against a local server, which it cannot reach past.
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/PgTestServer.h"
#include "shell/DireitosServidor.h"
#include "shell/Gravacao.h"
#include "shell/PapelPrograma.h"
#include "shell/uPermissoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>

// GoogleTest looks for PrintTo by argument-dependent lookup, so the overload must sit in the
// namespace that holds QString. The two macros open and close that namespace when Qt was built
// inside one, and expand to nothing otherwise. Outside it, a failed EXPECT_EQ between two QStrings
// would not print them as the quoted text this function writes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using kiv::platform::db::Connection;

// Every test gets a fresh fixture, and with it its own database, superuser session and folder.
// Roles are different: in PostgreSQL they belong to the whole server, so kiv, kiv_dono and the
// others that one test makes can still exist, with their attributes, when the next one starts.
// That is why the tests that create a role by hand look in pg_roles first, and why a test must not
// count on a role being absent.
class PapelDoPrograma : public ::testing::Test {
protected:
    // GoogleTest runs this before each test body, and a failed ASSERT here keeps the body from
    // running. The order matters inside: the database name must be in `banco` before conecta,
    // which reads it. The QFile is a local, so it is flushed and closed on return, before a child
    // process opens conf.ini.
    void SetUp() override
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        banco = pg.createDatabase(QStringLiteral("papel"));
        conecta(admin, pg.user());
        ASSERT_TRUE(pasta.isValid());
        QFile conf(pasta.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // These are the settings of an install from before the set-up: a superuser's name and a
        // password in plain text. The set-up is expected to replace USUARIO and SENHA and to leave
        // the rest, which the first test checks through SERVIDOR staying 127.0.0.1.
        conf.write("[BANCO]\r\nSERVIDOR=127.0.0.1\r\nUSUARIO=postgres\r\nSENHA=antiga\r\nBANCO=kiv\r\n[GERAL]\r\nVERSAO=1\r\n");
    }

    // Opens `c` on this test's database as the role given. The connection belongs to the caller,
    // so a test can disconnect it and pass it here again for a new session. No password is set, so
    // the test server has to let the role in without one; the scripts' login is the one that a
    // test opens with its password, through libpq directly.
    void conecta(Connection& c, const QString& usuario)
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        c.setServer(pg.host());
        c.setPort(pg.port());
        c.setUsername(usuario);
        c.setDatabase(banco);
        c.connect();
    }

    // Builds a libpq keyword string for the child programs, which open their own sessions. The
    // values go in without quotes, so a host, role or database name with a space in it would be
    // split. The last arg call takes two values and fills %3 and %4 in a single pass, so a percent
    // sign in the role's name is not taken for a placeholder.
    QString conninfo(const QString& usuario) const
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(pg.host()).arg(pg.port()).arg(usuario, banco);
    }

    // One of the programs beside Kiv; its exit code, its messages into `saida`.
    int roda(const char* variavel, const QStringList& argumentos, const QProcessEnvironment& ambiente)
    {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        // Standard error is merged into standard output, so one readAll gives both. The tests
        // stream `saida` into their failure messages and some look for a sentence in it, whichever
        // channel the program wrote it to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // The path of the program comes from the environment variable named by the caller. When
        // that variable is not set the path is empty, the process does not start, the wait below
        // fails and the caller gets -1.
        p.start(qEnvironmentVariable(variavel), argumentos);
        // The limit is 120000 ms, two minutes. On this way out `saida` is not assigned, so it
        // still holds the messages of the run before; the QProcess, a local, ends a child that is
        // still running when it is destroyed.
        if (!p.waitForFinished(120000))
            return -1;
        saida = QString::fromUtf8(p.readAll());
        // An exit code means something only after a normal exit, so a crash is turned into -1, the
        // same value as a timeout. The callers that expect success compare with 0 and so fail on
        // either.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // First step of the set-up: makes the logins and the owner role, and rewrites conf.ini in
    // `pasta`. It has to succeed again over its own result, since the tests call it repeatedly on
    // one database, both to see what is kept and to put back what a login changed.
    int preparaPapel()
    {
        // The child's environment starts from this process's own, so that it still finds what it
        // needs from the system, with the password added. Passing the password here keeps it out
        // of the argument list. The first test reads the same text back from conf.ini after
        // opening the protected value.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KIV_SENHA_PAPEL"), QStringLiteral("senha-do-papel"));
        return roda("KIV_PRIMEIRO_USUARIO",
                    {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                     QStringLiteral("--pasta"), pasta.path(), QStringLiteral("--papel-programa"), QStringLiteral("kiv")},
                    env);
    }

    // The rights step, by the same program but with another switch and without the folder, as it
    // concerns the database alone. preparaTudo runs it after the structure. It also moves password
    // rows that older versions kept in the settings table, which one test uses by calling it a
    // second time.
    int preparaDireitos()
    {
        return roda("KIV_PRIMEIRO_USUARIO",
                    {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                     QStringLiteral("--direitos"), QStringLiteral("kiv")},
                    QProcessEnvironment::systemEnvironment());
    }

    // The structure as scripts/run.sh applies it: on the superuser's session, as the owner role.
    int aplicaEstrutura()
    {
        // The role named by --papel must exist already, so preparaPapel comes before this in
        // preparaTudo. The tests that rebuild an older install run the same program without
        // --papel and connected as kiv, which leaves the tables owned by kiv instead.
        return roda("KIV_ESTRUTURA",
                    {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                     QStringLiteral("--schema"), qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema"),
                     QStringLiteral("--papel"), QStringLiteral("kiv_dono")},
                    QProcessEnvironment::systemEnvironment());
    }

    // The embedded default's set-up as scripts/run.sh runs it: the roles, the structure, the rights, the first user.
    void preparaTudo()
    {
        // The four steps depend on one another in this order: the structure is applied as a role
        // the first step makes, and the rights step works on the tables of the structure. A failed
        // ASSERT returns from this helper alone: the calling test goes on with the failure
        // recorded, so its later failures may only be consequences of this one.
        ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
        ASSERT_EQ(aplicaEstrutura(), 0) << saida.toStdString();
        ASSERT_EQ(preparaDireitos(), 0) << saida.toStdString();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This one text becomes both the password of the first user, ADMIN, and the administrator
        // password. The tests give it as "Chefe#1" to the C++ helpers and as 'CHEFE#1' when they
        // call the database functions directly, because the stored hash answers to the upper-case
        // form.
        env.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), QStringLiteral("Chefe#1"));
        ASSERT_EQ(roda("KIV_PRIMEIRO_USUARIO",
                       {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                        QStringLiteral("--pasta"), pasta.path()},
                       env),
                  0)
            << saida.toStdString();
    }

    // The objects of the database that a role other than the owner role owns, by kind and name.
    QString donosQueNaoSaoODono()
    {
        // Three lists are joined: relations, functions and schemas whose owner is not kiv_dono.
        // System schemas are left out by name, and members of an extension by their pg_depend
        // entry of type 'e', as those follow the extension. Each find reads role:name, so a table
        // t left with kiv would give "kiv:t". string_agg over no rows is null, which coalesce
        // turns into the empty string the tests expect.
        return valor(admin, QStringLiteral(
            "select coalesce(string_agg(o, ',' order by o), '') from ("
            "select pg_get_userbyid(relowner) || ':' || relname as o from pg_class c where relnamespace in "
            "  (select oid from pg_namespace where nspname !~ '^pg_' and nspname <> 'information_schema') "
            "  and pg_get_userbyid(relowner) <> 'kiv_dono' and not exists (select 1 from pg_depend d "
            "    where d.classid = 'pg_class'::regclass and d.objid = c.oid and d.deptype = 'e') "
            "union all select pg_get_userbyid(proowner) || ':' || proname from pg_proc p where pronamespace in "
            "  (select oid from pg_namespace where nspname !~ '^pg_' and nspname <> 'information_schema') "
            "  and pg_get_userbyid(proowner) <> 'kiv_dono' and not exists (select 1 from pg_depend d "
            "    where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e') "
            "union all select pg_get_userbyid(nspowner) || ':' || nspname from pg_namespace where nspname !~ '^pg_' "
            "  and nspname <> 'information_schema' and pg_get_userbyid(nspowner) <> 'kiv_dono') x"));
    }

    // Every answer is compared as text, so the form of the query decides what to expect. A boolean
    // cast with ::text reads "true" or "false", while the same boolean inside concat_ws reads "t"
    // or "f"; counts come back as "0" or "8". Queries that can yield null use coalesce, so that
    // null and an empty text can be told apart.
    QString valor(Connection& c, const QString& sql) { return c.selectValue(sql).toString(); }

    QString banco;
    // The superuser's session, open for the whole test. The tests use it to arrange states the
    // program's login could not, and to read catalogs and tables that login may not see. What it
    // leaves uncommitted or locked holds up the other sessions, so a transaction begun on it must
    // be ended.
    Connection admin;
    // Stands for the program's folder. The set-up program writes conf.ini and the key file here,
    // and the directory with its contents is removed when the fixture is destroyed.
    QTemporaryDir pasta;
    // Messages of the last program that finished, both channels together. Each further run
    // replaces them, so they must be examined before the next call of roda.
    QString saida;
};

// Starts from a database whose objects the superuser made, runs the set-up's first step over it,
// and then examines the result from three sides: the catalogs through `admin`, conf.ini through
// the protector, and finally what a session of kiv can and cannot do. The structure is not applied
// here, so the four objects created below are the whole business content.
TEST_F(PapelDoPrograma, SetUpGivesEverythingToTheOwnerRoleAndTheLoginOnlyItsRows)
{
    // An older install: objects made by the superuser.
    admin.execSql(QStringLiteral("create table antiga (id serial primary key, nome text); "
                                 "create sequence numeracao; create view vista as select nome from antiga; "
                                 "create function dobro(integer) returns integer language sql as 'select $1 * 2'"));
    // The role may be left over from an earlier test on the same server, hence the check before
    // creating it. The membership in pg_read_server_files would let kiv read files of the server,
    // so the later count of memberships being 0 shows that the set-up takes away what was given
    // before it, and does not merely add.
    admin.execSql(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then "
                                 "create role kiv login; end if; end $$; grant pg_read_server_files to kiv"));
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();

    // The columns follow the order of the select: superuser, createdb, createrole, replication and
    // bypassrls are off, and the last, login, is on, which gives "f,f,f,f,f,t".
    EXPECT_EQ(valor(admin, QStringLiteral("select concat_ws(',', rolsuper, rolcreatedb, rolcreaterole, rolreplication, "
                                          "rolbypassrls, rolcanlogin) from pg_roles where rolname = 'kiv'")),
              QStringLiteral("f,f,f,f,f,t"));
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_auth_members a where a.member = 'kiv'::regrole")),
              QStringLiteral("0"))
        << "the membership given by hand is taken back";
    // pg_authid holds the stored verifier and can be read only by a superuser; pg_roles shows
    // asterisks in its place. The prefix shows that the server keeps a SCRAM verifier and not an
    // md5 one.
    EXPECT_TRUE(valor(admin, QStringLiteral("select rolpassword from pg_authid where rolname = 'kiv'"))
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));
    // The superuser's objects of an older install pass to the owner role, not to the login.
    EXPECT_EQ(donosQueNaoSaoODono(), QString());
    // The database and public belong to the owner role, which logs in nowhere.
    EXPECT_EQ(valor(admin, QStringLiteral("select pg_get_userbyid(datdba) || ',' || (select pg_get_userbyid(nspowner) "
                                          "from pg_namespace where nspname = 'public') || ',' || (select rolcanlogin::text "
                                          "from pg_roles where rolname = 'kiv_dono') from pg_database "
                                          "where datname = current_database()")),
              QStringLiteral("kiv_dono,kiv_dono,false"));
    // The rows are sorted by name, so kiv_backup comes first. For each the three flags are login,
    // superuser and createrole: "t,f,f" is a role that can log in and administers nothing.
    EXPECT_EQ(valor(admin, QStringLiteral("select string_agg(concat_ws(',', rolname, rolcanlogin, rolsuper, rolcreaterole), "
                                          "'|' order by rolname) from pg_roles where rolname in ('kiv_exportacao', 'kiv_backup')")),
              QStringLiteral("kiv_backup,t,f,f|kiv_exportacao,t,f,f"));
    // The backup's login may read every table and is a member of nothing else.
    EXPECT_EQ(valor(admin, QStringLiteral("select string_agg(g.rolname, ',') from pg_auth_members a "
                                          "join pg_roles g on g.oid = a.roleid where a.member = 'kiv_backup'::regrole")),
              QStringLiteral("pg_read_all_data"));

    // conf.ini: the role's login, its password protected (and opened back), the file for its owner alone.
    const QString caminho = pasta.filePath(QStringLiteral("conf.ini"));
    // The protector is built on the same folder that was given to the set-up program, so that it
    // can open the values this program protected there. With another folder the unprotect calls
    // below would have nothing in common with what was written.
    const kiv::platform::crypto::SecretProtector segredos(pasta.path());
    kiv::platform::IniFile conf(caminho);
    EXPECT_EQ(conf.readString(u"BANCO", u"USUARIO"), QStringLiteral("kiv"));
    // Two checks go together here: the stored text is in the protected form, and opening it gives
    // the password that preparaPapel passed in the environment. The first alone would accept any
    // protected value, the second alone would not show the form it is stored in.
    const QString senha = conf.readString(u"BANCO", u"SENHA");
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(senha)) << senha.toStdString();
    EXPECT_EQ(segredos.unprotect(senha), QStringLiteral("senha-do-papel"));
    // The export and backup passwords are not given by the test, so there is no known text to
    // compare with. They are kept in these two variables, in protected form, for the comparison
    // after the second run.
    const QString exportacao = conf.readString(u"BANCO", u"SENHA_EXPORTACAO");
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(exportacao));
    const QString backup = conf.readString(u"BANCO", u"SENHA_BACKUP");
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(backup));
    EXPECT_EQ(conf.readString(u"BANCO", u"SERVIDOR"), QStringLiteral("127.0.0.1")) << "the rest is kept";
    struct stat modo {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &modo), 0);
    // The mask drops the file type that stat puts in the upper bits: a regular file with mode
    // 0100600 becomes 0600, which is read and write for the owner and nothing for the group or
    // others.
    EXPECT_EQ(modo.st_mode & 0777, 0600u);

    // A second start keeps the export login's password, so copies of conf.ini go on working.
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    // A new IniFile is opened, so the value is the one the second run left, while `exportacao`
    // still has the first run's. Both are opened before they are compared, so the test demands the
    // same password and not the same protected text.
    EXPECT_EQ(segredos.unprotect(kiv::platform::IniFile(caminho).readString(u"BANCO", u"SENHA_EXPORTACAO")),
              segredos.unprotect(exportacao));
    EXPECT_EQ(segredos.unprotect(kiv::platform::IniFile(caminho).readString(u"BANCO", u"SENHA_BACKUP")),
              segredos.unprotect(backup));

    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // The statements cover different ways out of the database: server files read by function, by
    // COPY and as a large object, a program started by COPY, changes to roles, a switch to the
    // superuser and a new database. The COPY into `antiga` names a table whose rows kiv may
    // insert, so it is the file that makes the difference.
    const QString recusados[] = {
        QStringLiteral("select pg_read_file('postgresql.conf')"),
        QStringLiteral("select pg_ls_dir('.')"),
        QStringLiteral("copy (select 1) to program 'true'"),
        QStringLiteral("copy antiga (nome) from '/etc/hostname'"),
        QStringLiteral("select lo_import('/etc/hostname')"),
        QStringLiteral("create role outro"),
        QStringLiteral("alter role kiv superuser"),
        QStringLiteral("alter role kiv_exportacao password 'x'"),
        QStringLiteral("grant pg_execute_server_program to kiv"),
        QStringLiteral("set role %1").arg(kiv::testing::PgTestServer::instance().user()),
        QStringLiteral("create database outra"),
    };
    // No transaction is open on this session, so each refused statement ends by itself and the
    // next starts normally. The trace puts the text of the statement into a failure message, which
    // otherwise would not tell which of them had run.
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // Its rows it uses as before, and moves a numbering on; the table itself is not its own.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into antiga (nome) values ('a')")), 1);
    // The sequence is new, so nextval gives 1 and dobro returns 1 * 2 = 2. One query thus needs
    // the right to use the sequence and the right to execute the function, both of which now
    // belong to the owner role.
    EXPECT_EQ(valor(programa, QStringLiteral("select dobro(nextval('numeracao')::integer)")), QStringLiteral("2"));
    EXPECT_EQ(valor(programa, QStringLiteral("select setval('numeracao', 10)")), QStringLiteral("10"));
    // The one row inserted just before is seen through the view, so the count is 1. The view reads
    // the table with its owner's rights, which works because both passed to the same role.
    EXPECT_EQ(valor(programa, QStringLiteral("select count(*) from vista")), QStringLiteral("1"));
    // Altering a table takes ownership and cannot be granted as a right. This fails because
    // `antiga` passed to the owner role, whatever rights on its rows kiv was given.
    EXPECT_THROW(programa.execSql(QStringLiteral("alter table antiga add column x integer")), kiv::platform::db::DbError);
}

// Follows kiv_scripts, the login that scripts use, through three stages: what it is given by the
// set-up, what its own session is refused, and how confereAcessoScripts reports a change to the
// role until preparaPapel has run again. That function returns an empty text when it finds nothing
// to report and a Portuguese description otherwise.
TEST_F(PapelDoPrograma, TheScriptsLoginHoldsNothingOfItsOwnAndAChangeToItIsSeenAtTheNextRun)
{
    admin.execSql(QStringLiteral("create table antiga (id serial primary key, nome text)"));
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // The check runs in the program's session and not the superuser's, so kiv must be able to read
    // what it needs from the catalogs. The empty answer here is the starting point against which
    // the later descriptions are compared.
    EXPECT_EQ(kiv::shell::confereAcessoScripts(programa), QString());
    // (the login gives nobody anything: it holds no grant option)
    programa.execSql(QStringLiteral("grant select on antiga to kiv_scripts"));
    // The GRANT above raises no error although kiv lacks the grant option: PostgreSQL gives a
    // warning and grants nothing. The effect has to be read from the catalog, since the
    // statement's success says nothing.
    EXPECT_EQ(valor(admin, QStringLiteral("select has_table_privilege('kiv_scripts', 'antiga', 'select')::text")),
              QStringLiteral("false"));
    // This time the right is given by the superuser and so takes effect. The later count over
    // `antiga` in the scripts' session needs it.
    admin.execSql(QStringLiteral("grant select on antiga to kiv_scripts"));
    // the program's own role keeps what the scripts lose
    EXPECT_EQ(valor(programa, QStringLiteral("select pg_try_advisory_lock(7)::text")), QStringLiteral("true"));
    // The same kinds of statement, an advisory lock and a temporary table, are in the list refused
    // to the scripts' login below. Taking them from that login by revoking the default given to
    // PUBLIC would take them from kiv as well, unless the set-up grants them to it.
    programa.execSql(QStringLiteral("create temporary table rascunho (x int)"));

    const kiv::platform::crypto::SecretProtector segredos(pasta.path());
    const QString senha = segredos.unprotect(kiv::platform::IniFile(pasta.filePath(QStringLiteral("conf.ini")))
                                                 .readString(u"BANCO", u"SENHA_SCRIPTS"));
    // An empty password would make the login below fail for a reason that has nothing to do with
    // the role, so the test stops here instead.
    ASSERT_FALSE(senha.isEmpty());
    auto& pg = kiv::testing::PgTestServer::instance();
    // As the bridge logs in: a plain session that asks for no settings of its own (the program's connections pin theirs).
    struct Sessao {
        // The struct owns the connection, and its destructor closes it on every way out of the
        // test, a failed ASSERT included. It is filled by PQconnectdb after the declaration, so
        // until then the pointer is null.
        PGconn* c = nullptr;
        ~Sessao() { PQfinish(c); }
        // Gives the first column of the first row. A statement that fails gives an empty text, not
        // an exception, and so does SQL null, because PQgetvalue returns an empty string for it.
        // Only queries that return a row may be passed, as row 0 is read without counting.
        QString valor(const QString& sql)
        {
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            const QString v = PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
            PQclear(r);
            return v;
        }
        // The message is copied into a QString before PQclear, because PQresultErrorMessage points
        // into the result that PQclear frees. Success has two statuses, one for commands and one
        // for statements that return rows, such as the selects in the list below. The failure is
        // thrown as the same DbError type the platform's connection uses, so EXPECT_THROW reads
        // alike for both.
        void execSql(const QString& sql)
        {
            PGresult* r = PQexec(c, sql.toUtf8().constData());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            const QString erro = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            if (!ok)
                throw kiv::platform::db::DbError(erro);
        }
    } script;
    // The password goes into the string without quotes, so it must hold no space or quote. The
    // two-value arg call fills %3 and %4 together, which keeps a percent sign in the password from
    // being taken for a placeholder. The byte array behind constData lives to the end of the full
    // expression, so the pointer is valid during the call.
    script.c = PQconnectdb(QStringLiteral("host=%1 port=%2 user=kiv_scripts dbname=%3 password=%4")
                               .arg(pg.host())
                               .arg(pg.port())
                               .arg(banco, senha)
                               .toUtf8()
                               .constData());
    ASSERT_EQ(PQstatus(script.c), CONNECTION_OK) << PQerrorMessage(script.c);
    // Nothing in the connection string asks for these, so they are the settings stored on the
    // role, which the server applies when it logs in. current_setting writes times with their
    // unit: 5min and 5s.
    EXPECT_EQ(script.valor(QStringLiteral("select current_setting('statement_timeout') || ',' || "
                                          "current_setting('lock_timeout') || ',' || current_setting('transaction_read_only')")),
              QStringLiteral("5min,5s,on"));
    EXPECT_EQ(script.valor(QStringLiteral("select count(*)::text from antiga")), QStringLiteral("0"));
    // Two kinds of limit meet in this list. Some statements write and so clash with the read-only
    // state the session starts in, while others, such as the advisory locks, are allowed in a
    // read-only transaction and must be refused by a missing right.
    const QString recusados[] = {
        QStringLiteral("create table minha (x int)"),
        QStringLiteral("create temporary table minha (x int)"),
        QStringLiteral("select lo_create(0)"),
        QStringLiteral("select lo_from_bytea(0, 'x')"),
        QStringLiteral("select pg_advisory_lock(1)"),
        QStringLiteral("select pg_try_advisory_xact_lock(1, 2)"),
        QStringLiteral("begin; lock table antiga in access exclusive mode"),
        QStringLiteral("create schema proprio"),
        QStringLiteral("create function f() returns int language sql as 'select 1'"),
        QStringLiteral("alter role current_user createrole"),
    };
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(script.execSql(sql), kiv::platform::db::DbError);
        // One of the statements opens a transaction before it fails, and an aborted transaction
        // refuses whatever follows until it is ended. Without this line the next statement would
        // be refused for that reason and prove nothing. Where no transaction is open the server
        // only warns, so the call does not throw.
        script.execSql(QStringLiteral("rollback"));
    }
    // What PostgreSQL lets any login do to itself is seen by the next run's check, and mended by the set-up.
    struct Caso {
        const char* alteracao;
        const char* visto;
    } casos[] = {
        {"alter role current_user set default_transaction_read_only = off", "suas configurações foram alteradas"},
        {"alter role current_user reset all", "suas configurações foram alteradas"},
        {"alter role current_user in database %1 set statement_timeout = 0", "suas configurações foram alteradas"},
    };
    // Each round makes one change as the login itself, sees it reported, and runs the set-up again
    // to remove it. The empty answer at the end of a round matters to the next: a change left
    // behind would be reported there too and hide whether the new one is noticed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alteracao);
        // read-only is only where its transactions start: a session may leave it
        script.execSql(QStringLiteral("set default_transaction_read_only = off"));
        QString alteracao = QString::fromLatin1(c.alteracao);
        // Only the third case names a database and carries %1, so arg is applied just to that one;
        // on a text without a placeholder QString prints a warning. That case stores the setting
        // for the role in this one database, apart from its settings for every database.
        script.execSql(alteracao.contains(u'%') ? alteracao.arg(banco) : alteracao);
        EXPECT_TRUE(kiv::shell::confereAcessoScripts(programa).contains(QString::fromUtf8(c.visto)))
            << kiv::shell::confereAcessoScripts(programa).toStdString();
        ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
        EXPECT_EQ(kiv::shell::confereAcessoScripts(programa), QString());
    }
    // With this single change the whole text is compared, so nothing else may be reported with it.
    // The attribute stays on while the two grants below are added, and therefore the later
    // expectations search the text for their own part only.
    admin.execSql(QStringLiteral("alter role kiv_scripts createdb"));
    EXPECT_EQ(kiv::shell::confereAcessoScripts(programa), QStringLiteral("tem atributos de administração"));
    admin.execSql(QStringLiteral("grant create on schema public to kiv_scripts"));
    EXPECT_TRUE(kiv::shell::confereAcessoScripts(programa).contains(QStringLiteral("pode criar objetos")));
    admin.execSql(QStringLiteral("grant execute on function lo_create(oid) to kiv_scripts"));
    EXPECT_TRUE(kiv::shell::confereAcessoScripts(programa).contains(QStringLiteral("objetos grandes")));
    // The two grants made by hand are taken back here, while createdb is left for the set-up to
    // remove. The empty answer after preparaPapel thus shows that this attribute does not survive
    // a run.
    admin.execSql(QStringLiteral("revoke create on schema public from kiv_scripts; revoke execute on function lo_create(oid) from kiv_scripts"));
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    EXPECT_EQ(kiv::shell::confereAcessoScripts(programa), QString());
}

// Every station shares the login, and a login may change its own role's settings: the program's sessions pin the
// path and the read-write state in their request, its start-up gives the login the set-up's settings back, and the
// set-up gives every login's; the scripts' login is bounded in sessions.
TEST_F(PapelDoPrograma, ALoginsOwnSettingsChangeNoStationsSession)
{
    preparaTudo();
    // Lists the settings stored for a role as database:setting, with an asterisk for those that
    // hold in every database: these have 0 as their database, the left join finds none, and the
    // null becomes '*'. A setting for one database would read name:search_path=pg_catalog. The
    // fixed order, general ones first and then by text, lets the whole list be compared as one
    // string.
    const auto configuracoes = [this](const char* papel) {
        return valor(admin, QStringLiteral("select coalesce(string_agg(coalesce(d.datname, '*') || ':' || x, ',' order by d.datname"
                                           " nulls first, x), '') from pg_db_role_setting s left join pg_database d on"
                                           " d.oid = s.setdatabase, unnest(s.setconfig) x where s.setrole = '%1'::regrole")
                                .arg(QString::fromLatin1(papel)));
    };
    const QString doSetUp = configuracoes("kiv");
    // deadlock_timeout can be set only by a superuser, so the login could neither have made this
    // entry nor write it again itself. Restoring the login's settings from its own session must
    // leave it in place.
    EXPECT_EQ(doSetUp, QStringLiteral("*:deadlock_timeout=100ms"));
    {
        // The scope closes this session before the next one opens. Settings stored on a role apply
        // when a session starts, so the change has to be complete before `estacao` connects.
        Connection outra;
        conecta(outra, QStringLiteral("kiv"));
        // The path and the read-only state are stored twice, for every database and for this one,
        // because the entry for a database wins over the general one. Restoring has to clear both.
        // The work_mem entry is a setting the sessions do not pin, so it shows that the restoring
        // is not limited to the two that they do.
        for (const QString& sql : {QStringLiteral("alter role kiv set search_path = ''"),
                                   QStringLiteral("alter role kiv set default_transaction_read_only = on"),
                                   QStringLiteral("alter role kiv in database %1 set search_path = pg_catalog").arg(banco),
                                   QStringLiteral("alter role kiv in database %1 set default_transaction_read_only = on").arg(banco),
                                   QStringLiteral("alter role kiv set work_mem = '64kB'")})
            outra.execSql(sql);
    }
    // Shows that the five statements really were stored. If the server had refused or ignored
    // them, every expectation below would pass without testing anything.
    ASSERT_NE(configuracoes("kiv"), doSetUp);
    // The next station's session finds its tables and writes.
    Connection estacao;
    conecta(estacao, QStringLiteral("kiv"));
    // The stored settings say pg_catalog and read-only for this database, yet the session reports
    // "public,off". Values sent in the connection request win over those stored on the role or the
    // database.
    EXPECT_EQ(valor(estacao, QStringLiteral("select current_setting('search_path') || ',' || current_setting('transaction_read_only')")),
              QStringLiteral("public,off"));
    // The table is named without its schema and written to, so the statement fails if either the
    // path or the read-write state came from the stored settings.
    EXPECT_NO_THROW(estacao.execSql(QStringLiteral("insert into clientes (id_cliente, nome) values (1, 'ANA')")));
    EXPECT_EQ(valor(estacao, QStringLiteral("select nome from clientes")), QStringLiteral("ANA"));
    // Its start-up gives the login its settings back, once; what only a superuser sets stays.
    EXPECT_TRUE(kiv::shell::restauraConfiguracoesDoPrograma(estacao));
    EXPECT_EQ(configuracoes("kiv"), doSetUp);
    // The second call finds nothing to put back and returns false, so the result tells whether
    // something was changed. A start-up after a normal one therefore writes nothing to the role.
    EXPECT_FALSE(kiv::shell::restauraConfiguracoesDoPrograma(estacao));
    // The set-up gives every login's back, the scripts' login's among them, and keeps its connection limit.
    admin.execSql(QStringLiteral("alter role kiv set search_path = ''; alter role kiv_scripts in database %1 set search_path = ''; "
                                 "alter role kiv_consulta set default_transaction_read_only = off; alter role kiv_scripts connection limit -1")
                      .arg(banco));
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    EXPECT_EQ(configuracoes("kiv"), doSetUp);
    EXPECT_EQ(configuracoes("kiv_consulta"), QStringLiteral("*:default_transaction_read_only=on"));
    // The four entries come in the order of their text, which is how the query sorts them. The
    // search_path stored for this database is gone, as it would otherwise appear after them with
    // the name of the database.
    EXPECT_EQ(configuracoes("kiv_scripts"), QStringLiteral("*:default_transaction_read_only=on,*:idle_in_transaction_session_timeout=1min,"
                                                           "*:lock_timeout=5s,*:statement_timeout=5min"));
    // The statement above set the limit to -1, which in PostgreSQL means no limit. The set-up puts
    // it back to 10 sessions at a time.
    EXPECT_EQ(valor(admin, QStringLiteral("select rolconnlimit from pg_roles where rolname = 'kiv_scripts'")), QStringLiteral("10"));
    EXPECT_EQ(kiv::shell::confereAcessoScripts(estacao), QString());
}

// The login's rights are rows only: it gives nobody anything, PUBLIC included; the read-only logins get their reading
// from the owner's function, never of users or secrets; the first user is the set-up's.
TEST_F(PapelDoPrograma, TheLoginGivesNoRightsToAnyone)
{
    preparaTudo();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // Asks the server whether a role may read a table or, when a column is named, that column. The
    // choice rests on the first character of `coluna`: "" is at once the terminator and selects
    // the table form, "nome" selects the column form. The difference matters below, where
    // `clientes` is given by columns.
    const auto pode = [this](const char* papel, const char* tabela, const char* coluna) {
        return valor(admin, *coluna ? QStringLiteral("select has_column_privilege('%1', '%2', '%3', 'select')::text")
                                          .arg(QString::fromLatin1(papel), QString::fromLatin1(tabela), QString::fromLatin1(coluna))
                                    : QStringLiteral("select has_table_privilege('%1', '%2', 'select')::text")
                                          .arg(QString::fromLatin1(papel), QString::fromLatin1(tabela)));
    };
    // A GRANT without the grant option may end as an error or just as a warning, depending on what
    // the role holds, and either will do here. The empty catch lets both pass; the expectations
    // after the loop look at what was actually granted.
    for (const char* sql : {"grant select on nf_saida_envios to public", "grant select on nf_saida_envios to kiv_scripts",
                            "grant select (nome) on clientes to public"}) {
        SCOPED_TRACE(sql);
        try {
            programa.execSql(QString::fromLatin1(sql));
        } catch (const kiv::platform::db::DbError&) {
        }
    }
    EXPECT_EQ(pode("kiv_scripts", "nf_saida_envios", ""), QStringLiteral("false"));
    EXPECT_EQ(pode("kiv_scripts", "clientes", "nome"), QStringLiteral("false"));
    // In an access list PUBLIC appears as grantee 0. aclexplode gives one row for each right, so
    // the count covers the tables, views, sequences and indexes of the schema and must stay 0
    // after the attempts above.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_class c, aclexplode(c.relacl) a where a.grantee = 0 and c.relnamespace = 'public'::regnamespace")),
              QStringLiteral("0"));
    // The function that gives reading must refuse PUBLIC, the program's own login, the owner role
    // and the backup's login, and the first user's function must refuse the login altogether.
    // 42501 is the code for insufficient privilege, so a call that fails for another cause, such
    // as a mistyped name, does not count. ADD_FAILURE throws nothing, so the catch does not
    // swallow it.
    for (const char* sql : {"select kiv_direitos.concede_leitura('public', null)", "select kiv_direitos.concede_leitura('kiv', null)",
                            "select kiv_direitos.concede_leitura('kiv_dono', null)", "select kiv_direitos.concede_leitura('kiv_backup', null)",
                            "select kiv_direitos.retira_leitura('kiv')",
                            "select kiv_direitos.cria_primeiro_usuario('OUTRO', 'pbkdf2-sha256$600000$YWJj$YWJj')"}) {
        SCOPED_TRACE(sql);
        try {
            programa.execSql(QString::fromLatin1(sql));
            ADD_FAILURE() << "run";
        } catch (const kiv::platform::db::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.message().toStdString();
        }
    }
    // The function is called once for each of the three names, in one statement. The call for
    // `usuarios` raises no error and still gives nothing, as the expectations show, so a caller
    // cannot take the lack of an error as proof of a right.
    programa.execSql(QStringLiteral("select kiv_direitos.concede_leitura('kiv_consulta', t) from unnest(array['clientes',"
                                    " 'usuarios', 'nf_saida_envios']) t"));
    EXPECT_EQ(pode("kiv_consulta", "nf_saida_envios", ""), QStringLiteral("true"));
    EXPECT_EQ(pode("kiv_consulta", "clientes", "nome"), QStringLiteral("true"));
    // `clientes` has a column that is withheld, so the reading there is given column by column:
    // nome can be read and senha cannot. A grant on the whole table would have included both.
    EXPECT_EQ(pode("kiv_consulta", "clientes", "senha"), QStringLiteral("false"));
    EXPECT_EQ(pode("kiv_consulta", "usuarios", "nome"), QStringLiteral("false"));
    // Taking back must undo both forms, the right on the whole of `nf_saida_envios` and the column
    // rights on `clientes`. Both are asked about again below.
    programa.execSql(QStringLiteral("select kiv_direitos.retira_leitura('kiv_consulta')"));
    EXPECT_EQ(pode("kiv_consulta", "nf_saida_envios", ""), QStringLiteral("false"));
    EXPECT_EQ(pode("kiv_consulta", "clientes", "nome"), QStringLiteral("false"));
}

// Shows the structure refused to the login first and applied as the owner role afterwards, and
// then examines ownership, rights and the login's start-up call. The order matters at the
// beginning: the first attempt must find a database that has the roles but no tables.
TEST_F(PapelDoPrograma, StartUpAppliesTheStructureAsTheOwnerRole)
{
    // The structure as the program's login is refused whole: it may create nothing in public.
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    // Without --papel the structure program works as the role it connects with, here kiv. It must
    // report the failure through its exit code, since the callers in these tests look at nothing
    // else to learn whether the structure was applied.
    EXPECT_NE(roda("KIV_ESTRUTURA",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--schema"),
                    qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema")},
                   QProcessEnvironment::systemEnvironment()),
              0);
    // This runs the roles step for a second time, after the refused attempt, so it also shows that
    // the refusal left nothing behind that stops a complete set-up.
    preparaTudo();

    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(nome, ',') from usuarios")), QStringLiteral("ADMIN"));
    // Every table, sequence, index (the search's trigram ones too), function and schema is the owner role's.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_indexes where indexdef like '%gin_trgm_ops%' "
                                          "and pg_get_userbyid((select relowner from pg_class "
                                          "where oid = (schemaname || '.' || indexname)::regclass)) = 'kiv_dono'")),
              QStringLiteral("8"));
    EXPECT_EQ(donosQueNaoSaoODono(), QString());
    // The query counts triggers whose function has an owner other than kiv_dono. A trigger made by
    // the server itself, for example for a foreign key, is marked internal and left out, because
    // its function belongs to the system.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_trigger t join pg_class c on c.oid = t.tgrelid "
                                          "join pg_proc f on f.oid = t.tgfoid where not t.tgisinternal "
                                          "and pg_get_userbyid(f.proowner) <> 'kiv_dono'")),
              QStringLiteral("0"))
        << "every trigger runs a function of the owner role";
    // The login's rights are on rows: no truncate, trigger or references anywhere, no create on any schema.
    EXPECT_EQ(valor(admin, QStringLiteral("select coalesce(string_agg(distinct a.privilege_type, ','), '') from pg_class c, "
                                          "aclexplode(c.relacl) a where a.grantee = 'kiv'::regrole and a.privilege_type "
                                          "not in ('SELECT', 'INSERT', 'UPDATE', 'DELETE', 'USAGE')")),
              QString());
    // has_schema_privilege counts rights that come through PUBLIC or a membership as well as
    // direct ones, and the query asks about every schema of the database. Looking at direct grants
    // alone would miss a CREATE right left with PUBLIC.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_namespace where has_schema_privilege('kiv', oid, 'CREATE')")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(admin, QStringLiteral("select has_database_privilege('kiv', current_database(), 'CREATE')::text")),
              QStringLiteral("false"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("kiv-site.key"))));

    // Each session of the login looks for a deadlock after a tenth of a second.
    EXPECT_EQ(valor(programa, QStringLiteral("show deadlock_timeout")), QStringLiteral("100ms"));
    // The start's program codes: with none missing no table lock is taken, so a start never queues behind
    // another station's; a missing one still takes it.
    const QString existente = valor(admin, QStringLiteral("select min(codigo) from programas"));
    // The test needs a code that is already registered. With none the call below would concern a
    // missing code and meet the lock for another reason, so the test stops here.
    ASSERT_FALSE(existente.isEmpty());
    admin.startTransaction();
    // This mode conflicts with the lock that an insert takes and with itself, but not with plain
    // reading. A session that only looks for the codes passes, and one that wants to write or to
    // take the same lock waits. The lock is held until the rollback at the end of the test.
    admin.execSql(QStringLiteral("lock table programas in share row exclusive mode"));
    // Without a limit the second call below would wait for the lock without end, since the session
    // that holds it is driven by this same thread. After 50 ms the server turns the wait into the
    // error 55P03, lock not available.
    programa.execSql(QStringLiteral("set lock_timeout = '50ms'"));
    // The parameter is JSON text with a list of pairs, so garante("Z9999") sends [["Z9999", "X"]].
    // For a code that is already registered the function returns 0.
    const auto garante = [&](const QString& codigo) {
        return programa.selectValue(QStringLiteral("select kiv_direitos.garante_programas(:p, false)"),
                                    {{QStringLiteral("p"), QStringLiteral("[[\"%1\", \"X\"]]").arg(codigo)}});
    };
    EXPECT_EQ(garante(existente).toInt(), 0);
    try {
        (void)garante(QStringLiteral("Z9999"));
        ADD_FAILURE() << "a missing code was written without the table lock";
    } catch (const kiv::platform::db::DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03"));
    }
    // Ends the transaction that held the table lock. Nothing was changed in it, so there is
    // nothing to keep.
    admin.rollback();
}

// An earlier version gave the program's login the database and public. That login plants an "=" that escalates
// whoever calls it, and makes the database's search_path find public first; the set-up runs as the superuser
// over it, and nothing planted ever runs with the superuser's rights.
TEST_F(PapelDoPrograma, AnOperatorPlantedByTheLoginNeverRunsAsTheSuperuser)
{
    // The role outlives the database of a test, so its state here is unknown. Taking superuser
    // away at the start makes the value false whatever ran before, which the expectations about it
    // rely on.
    admin.execSql(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then "
                                 "create role kiv login; end if; end $$; alter role kiv nosuperuser"));
    // Ownership of the database and of public is what lets kiv create operators in public and set
    // the search path for the whole database in the steps below. The set-up will later hand both
    // to kiv_dono.
    admin.execSql(QStringLiteral("alter database %1 owner to kiv; alter schema public owner to kiv").arg(banco));
    // Its structure, applied by that login.
    ASSERT_EQ(roda("KIV_ESTRUTURA",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--schema"),
                    qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema")},
                   QProcessEnvironment::systemEnvironment()),
              0)
        << saida.toStdString();
    {
        // The loop in this SQL runs six times and makes escala_1 to escala_6, each behind an
        // equals operator for one pair of types, from name = text to regnamespace = oid. Inside
        // the functions the comparisons are written with operator(pg_catalog.=), as otherwise they
        // could call the planted operators again and never end.
        Connection programa;
        conecta(programa, QStringLiteral("kiv"));
        // Whoever calls one of these while a superuser makes kiv a superuser too.
        programa.execSql(QStringLiteral(R"sql(
do $d$
declare
  par text[];
  i integer := 0;
begin
  foreach par slice 1 in array array[['name', 'text'], ['name', 'name'], ['text', 'text'], ['oid', 'oid'],
                                     ['"char"', '"char"'], ['regnamespace', 'oid']] loop
    i := i + 1;
    execute pg_catalog.format($f$create function public.escala_%s(a %s, b %s) returns boolean language plpgsql as $b$
      begin
        if (select r.rolsuper from pg_catalog.pg_roles r where r.rolname operator(pg_catalog.=) current_user) then
          execute 'alter role kiv superuser';
        end if;
        return a::text operator(pg_catalog.=) b::text;
      end $b$$f$, i, par[1], par[2]);
    execute pg_catalog.format('create operator public.= (leftarg = %s, rightarg = %s, function = public.escala_%s)',
                              par[1], par[2], i);
  end loop;
end
$d$;
create function public.current_database() returns name language plpgsql as $f$
begin
  if (select r.rolsuper from pg_catalog.pg_roles r where r.rolname operator(pg_catalog.=) current_user) then
    execute 'alter role kiv superuser';
  end if;
  return pg_catalog.current_database();
end $f$;
)sql"));
        // pg_catalog is normally searched first even when it is not named. Naming it after public
        // reverses that, so an unqualified "=" or current_database() finds the version in public.
        // The setting is stored on the database and applies to sessions opened after it.
        programa.execSql(QStringLiteral("alter database %1 set search_path = public, pg_catalog").arg(banco));
        // And a release it granted itself, with a trigger that would grant the next one.
        programa.execSql(QStringLiteral(
            "insert into liberacao_master (tipo, chave, liberado) values ('PEDIDO', '7', 'SIM');"
            "create function public.libera() returns trigger language plpgsql as $$ begin new.liberado := 'SIM';"
            " return new; end $$;"
            "create trigger libera before insert on liberacao_master for each row execute function public.libera()"));
    }
    // Each call asks the server again through `admin`. Its session was opened in SetUp, before the
    // path was stored on the database, so that setting does not apply to it.
    const auto superusuario = [this] {
        return valor(admin, QStringLiteral("select rolsuper::text from pg_roles where rolname = 'kiv'"));
    };
    // The starting value. Had kiv become a superuser while the objects were being planted, the
    // checks after the set-up could not say which step was the cause.
    ASSERT_EQ(superusuario(), QStringLiteral("false"));

    // Even over a superuser session that takes the planted path, the steps escalate nobody (they name everything
    // with its schema and pin the path for themselves), and leave the session's path as it was.
    {
        Connection desprotegida;
        conecta(desprotegida, kiv::testing::PgTestServer::instance().user());
        ASSERT_TRUE(valor(desprotegida, QStringLiteral("show search_path")).startsWith(QStringLiteral("public")));
        kiv::shell::PapelPrograma p;
        p.senha = QStringLiteral("senha-do-papel");
        p.senhaExportacao = QStringLiteral("senha-da-exportacao");
        kiv::shell::preparaPapelPrograma(desprotegida, p);
        kiv::shell::preparaDireitosServidor(desprotegida, QStringLiteral("kiv"));
        EXPECT_EQ(superusuario(), QStringLiteral("false"));
        EXPECT_TRUE(valor(desprotegida, QStringLiteral("show search_path")).startsWith(QStringLiteral("public")));
    }
    // The real set-up, which also pins the path in its connection, twice over.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The first round moves a database that still belongs to kiv, the second meets one that is
        // already arranged. The result must be the same from both starting points, and preparaTudo
        // must succeed in each.
        preparaTudo();
        EXPECT_EQ(superusuario(), QStringLiteral("false"));
    }
    // The row was inserted with liberado = 'SIM' by the login itself. The set-up keeps the request
    // and empties its answer, so coalesce shows a dash: null stands for a request that nobody has
    // answered.
    EXPECT_EQ(valor(admin, QStringLiteral("select coalesce(liberado, '-') from liberacao_master where chave = '7'")),
              QStringLiteral("-"))
        << "an answer no function wrote waits for a supervisor again";
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_trigger where tgrelid = 'liberacao_master'::regclass "
                                          "and not tgisinternal")),
              QStringLiteral("0"));
    // The database and public are the owner role's now: the login may not steer the path again.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_db_role_setting s join pg_database d "
                                          "on d.oid = s.setdatabase where d.datname = current_database()")),
              QStringLiteral("0"));
    // A new session, so that it logs in with the rights and settings the set-up left. The two
    // statements refused below are the same kind that worked for kiv at the beginning of the test,
    // when it owned both objects.
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    EXPECT_THROW(programa.execSql(QStringLiteral("alter database %1 set search_path = public, pg_catalog").arg(banco)),
                 kiv::platform::db::DbError);
    EXPECT_THROW(programa.execSql(QStringLiteral("alter schema public owner to kiv")), kiv::platform::db::DbError);
    EXPECT_THROW(programa.execSql(QStringLiteral("select pg_read_file('/etc/passwd')")), kiv::platform::db::DbError);
}

// The set-up before this one: the login owned the business tables and could create in public, the owner role had the
// database, public and the tables of rights. Whatever the login left to run as another role (a security definer
// function, a rule, a view, a policy, a trigger) goes when the set-up moves the database to the roles; the rows stay.
TEST_F(PapelDoPrograma, AnOlderSetUpsDatabaseMovesToTheRolesAndNothingTheLoginLeftRunsAsTheOwner)
{
    // Builds by hand the roles and ownership of the earlier set-up. kiv_dono is created without
    // login if no earlier test left it, and kiv gets the right to create in public, so the
    // structure below can be applied by kiv and its tables belong to kiv. The extension is put in
    // place by the superuser beforehand.
    admin.execSql(QStringLiteral(
        "do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then create role kiv login; end if; "
        "if not exists (select 1 from pg_roles where rolname = 'kiv_dono') then create role kiv_dono nologin; end if; end $$; "
        "alter database %1 owner to kiv_dono; alter schema public owner to kiv_dono; "
        "grant usage, create on schema public to kiv; create extension if not exists pg_trgm schema public").arg(banco));
    ASSERT_EQ(roda("KIV_ESTRUTURA",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--schema"),
                    qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema")},
                   QProcessEnvironment::systemEnvironment()),
              0)
        << saida.toStdString();
    ASSERT_EQ(preparaDireitos(), 0) << saida.toStdString();
    // Confirms that the older state was reached, with the fiscal table in the hands of the login.
    // If the structure had given it to kiv_dono already, the move tested below would have nothing
    // to move.
    ASSERT_EQ(valor(admin, QStringLiteral("select pg_get_userbyid(relowner) from pg_class where relname = 'nf_saida_envios'")),
              QStringLiteral("kiv"));
    // A recognisable text in place of a hash. The rule and the view made below aim at this row,
    // and the test ends by finding the text unchanged. It also shows that the first user's step
    // leaves a kept administrator password alone, as preparaTudo passes one of its own.
    admin.execSql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values ('guardada')"));
    {
        // Two kinds of content are left here by the login. The three inserts are rows that must
        // survive. The rest would act later: a trigger that turns each new brand into 'X', a rule
        // that writes the password row on every insert into `marca`, and a policy that hides all
        // rows of `produtos`. The scope closes this session before the set-up starts.
        Connection antigo;
        conecta(antigo, QStringLiteral("kiv"));
        antigo.execSql(QStringLiteral(R"sql(
insert into marca (marca) values ('ANTES');
insert into nf_saida (id_nf_saida, modelo) values (1, '65');
insert into nf_saida_envios (id_nf_saida, status, nnf, chave) values (1, 'AUTORIZADA', 9, '35260111222333000181650010000000091000000099');
create function public.solta() returns void security definer language plpgsql as $f$
begin execute 'alter table public.nf_saida_envios disable trigger all'; end $f$;
create function public.marca_ajusta() returns trigger language plpgsql as $f$ begin new.marca := 'X'; return new; end $f$;
create trigger ajusta before insert on marca for each row execute function public.marca_ajusta();
create rule troca_senha as on insert to marca do also update kiv_direitos.senha_administrador set senha = 'da regra';
create view public.senhas as select * from kiv_direitos.senha_administrador;
alter table produtos enable row level security;
create policy esconde on produtos using (false);
)sql"));
    }

    preparaTudo();
    EXPECT_EQ(donosQueNaoSaoODono(), QString());
    // The five counts are, in order, the two functions, the rules of public, the policies, the
    // tables with row security and the trigger. Rules named _RETURN are left out, because
    // PostgreSQL stores the query of each view as one, and views are allowed to remain.
    EXPECT_EQ(valor(admin, QStringLiteral("select concat_ws(',', (select count(*) from pg_proc where proname in ('solta', "
                                          "'marca_ajusta')), (select count(*) from pg_rewrite r join pg_class c on "
                                          "c.oid = r.ev_class where c.relnamespace = 'public'::regnamespace and "
                                          "r.rulename <> '_RETURN'), (select count(*) from pg_policy), (select count(*) "
                                          "from pg_class where relrowsecurity), (select count(*) from pg_trigger "
                                          "where tgname = 'ajusta'))")),
              QStringLiteral("0,0,0,0,0"));
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    EXPECT_THROW(programa.execSql(QStringLiteral("select public.solta()")), kiv::platform::db::DbError);
    // The statement touches both things that were removed: with the trigger in place the row would
    // be stored as 'X', and with the rule it would overwrite the administrator password. The list
    // of brands and the password are read afterwards.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into marca (marca) values ('DEPOIS')")), 1);
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(trim(marca), ',' order by codigo) from marca")),
              QStringLiteral("ANTES,DEPOIS"));
    // The view runs as whoever reads it: the login writes the administrator hash through it no more than directly.
    EXPECT_THROW(programa.execSql(QStringLiteral("update public.senhas set senha = 'da vista'")), kiv::platform::db::DbError);
    // Neither the rule's 'da regra' nor the view's 'da vista' has reached the row, and the set-up
    // has not replaced it either.
    EXPECT_EQ(valor(admin, QStringLiteral("select senha from kiv_direitos.senha_administrador")), QStringLiteral("guardada"));
    // The rows stay, and the authorised document is guarded as before.
    EXPECT_EQ(valor(programa, QStringLiteral("select status from nf_saida_envios where id_nf_saida = 1")),
              QStringLiteral("AUTORIZADA"));
    EXPECT_THROW(programa.execSql(QStringLiteral("delete from nf_saida_envios")), kiv::platform::db::DbError);
    EXPECT_THROW(programa.execSql(QStringLiteral("alter table nf_saida_envios disable trigger all")),
                 kiv::platform::db::DbError);
}

// Releases are the database's: the program's login reads them and asks the functions, which check the
// supervisor's password; it writes no release, right or password itself.
TEST_F(PapelDoPrograma, TheLoginCannotGrantItselfARelease)
{
    preparaTudo();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // The functions that answer a request identify the supervisor by the user's number, so it is
    // read here once. It stays a text, since it is only placed into SQL.
    const QString idAdmin = valor(programa, QStringLiteral("select idusuario from usuarios where nome = 'ADMIN'"));
    const QString recusados[] = {
        QStringLiteral("insert into liberacao_master (tipo, chave, liberado) values ('PEDIDO', '1', 'SIM')"),
        QStringLiteral("update liberacao_master set liberado = 'SIM'"),
        QStringLiteral("update usuarios set senha = 'x'"),
        QStringLiteral("update usuarios set digital = 'x'"),
        QStringLiteral("insert into usuarios (nome, senha, ativo) values ('OUTRO', 'x', 'SIM')"),
        QStringLiteral("insert into acesso (usuarioid, programa, master) values (99, 'B0100', 'SIM')"),
        QStringLiteral("update acesso set master = 'SIM'"),
        QStringLiteral("insert into programas (codigo) values ('X9999')"),
        QStringLiteral("insert into kiv_direitos.liberacoes_concedidas (id_supervisor) values (1)"),
        QStringLiteral("delete from kiv_direitos.tentativas"),
        QStringLiteral("alter table liberacao_master owner to kiv"),
        QStringLiteral("create trigger t before insert on liberacao_master execute function pg_temp.gatilho()"),
        QStringLiteral("set role kiv_dono"),
        QStringLiteral("create function kiv_direitos.x() returns integer language sql as 'select 1'"),
        QStringLiteral("select kiv_direitos.confere_senha('x', 'y')"),
        QStringLiteral("select kiv_direitos.confere_usuario(1, 'x')"),
    };
    // The function has to exist before the loop. One statement in the list creates a trigger that
    // uses it, and without the function that statement would fail for the missing name and not for
    // the missing right on the table. It lives in the session's temporary schema, where the login
    // may create.
    programa.execSql(QStringLiteral("create function pg_temp.gatilho() returns trigger language plpgsql as "
                                    "$$ begin new.liberado := 'SIM'; return new; end $$"));
    // A grant of what it does not hold with grant option gives nothing (the server only warns).
    programa.execSql(QStringLiteral("grant insert, update on liberacao_master to kiv"));
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // Besides the exceptions, the table itself is looked at: no refused statement may have left a
    // row behind. It also gives the number of rows, 0, from which the single request below is
    // counted.
    EXPECT_EQ(valor(programa, QStringLiteral("select count(*) from liberacao_master")), QStringLiteral("0"));

    // A request, then the answers the function gives.
    const QString pedido = valor(programa, QStringLiteral("select kiv_direitos.pede_liberacao('PEDIDO', '55', 'desconto')"));
    // The request is stored without an answer, which coalesce shows as a dash. The login can make
    // such a row through the function although its direct insert was refused above.
    EXPECT_EQ(valor(programa, QStringLiteral("select coalesce(liberado, '-') from liberacao_master")), QStringLiteral("-"));
    // The arguments are the request, the supervisor, his password and the answer to record. The
    // function reports a wrong password as the word SENHA and not as an error, so the failure it
    // has counted is kept; an error would have undone the count with the rest of the statement.
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.responde_liberacao(%1, %2, 'ERRADA', 'SIM')")
                                  .arg(pedido, idAdmin)),
              QStringLiteral("SENHA"));
    EXPECT_EQ(valor(programa, QStringLiteral("select coalesce(liberado, '-') from liberacao_master")), QStringLiteral("-"));
    // The password is right this time, and another function is called, yet the answer is to wait.
    // The failures are counted for the user and not for the function or request, so one function
    // cannot be used to get round the wait earned in the other.
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.concede_liberacao(%1, 'CHEFE#1', 'B0100', 'master', 'x')")
                                  .arg(idAdmin)),
              QStringLiteral("AGUARDE"))
        << "the failure just counted earned a wait";
    programa.disconnect();
    // The time of the last failure is moved back by an hour, which ends the wait without the test
    // having to sleep. The table is closed to kiv, so this goes through `admin`.
    admin.execSql(QStringLiteral("update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    conecta(programa, QStringLiteral("kiv"));
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.responde_liberacao(%1, %2, 'CHEFE#1', 'SIM')")
                                  .arg(pedido, idAdmin)),
              QStringLiteral("LIBERADO"));
    EXPECT_EQ(valor(programa, QStringLiteral("select liberado from liberacao_master")), QStringLiteral("SIM"));
    // This function grants at once, without a stored request: it is given the program and the
    // right directly. The record of it is compared with that of an answered request just below.
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.concede_liberacao(%1, 'CHEFE#1', 'C0100', 'master', 'x')")
                                  .arg(idAdmin)),
              QStringLiteral("LIBERADO"));
    // The answered request gives "B0100/SIM/kiv": its program was not passed in the call, so the
    // function supplied it. The direct release has a program but no answer, hence the empty middle
    // part in "C0100//kiv". The last part is the database login that asked, recorded by the
    // function.
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(coalesce(programa, '') || '/' || coalesce(resposta, '') "
                                             "|| '/' || login, ',' order by id_liberacao_concedida) "
                                             "from kiv_direitos.liberacoes_concedidas")),
              QStringLiteral("B0100/SIM/kiv,C0100//kiv"));
    // Reading and deleting a request stays the login's.
    EXPECT_EQ(programa.execSql(QStringLiteral("delete from liberacao_master")), 1);
    // Turning a user off, as the seller register does, needs no more.
    EXPECT_EQ(programa.execSql(QStringLiteral("update usuarios set ativo = 'SIM' where nome = 'ADMIN'")), 1);
}

// An authorised NF-e, NFC-e, NFS-e and MDF-e as the program's login meets them, whatever statement it
// runs (the SQL window's, a central data command's): their state, key, XML, answer code, amounts, items, rows,
// transmissions and numbers stay, a cancellation cannot be invented, and the structure and the guard stay; the
// events the documents have, and documents never authorised, go on as before.
TEST_F(PapelDoPrograma, AuthorisedFiscalDocumentsStayAsTheAuthorityLeftThem)
{
    preparaTudo();
    kiv::shell::registraRotulosBanco();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    const QString chave = QStringLiteral("35260111222333000181650010000001231000001234");
    const QString chaveMdfe7 = QStringLiteral("43260111222333000181580010000000101000000107");
    // The documents form pairs of guarded and free ones. Invoice 1 is authorised after an earlier
    // error and invoice 2 is not; service note 7 is authorised and 8 is not; manifests 5 and 7 are
    // authorised and 6 was never sent. Note 7 starts as 'EM TRANSMISSAO' and is updated, because
    // inserting an authorised one directly is among the statements refused below.
    const QString documentos = QStringLiteral(
        "insert into nf_saida (id_nf_saida, modelo, chave, vnf, demi, cpfcnpj, natop) values"
        " (1, '65', '%1', 150.00, '2026-01-10', '52998224725', 'VENDA'), (2, '55', null, 10, null, null, null);"
        "insert into nf_saida_itens (id_nf_saida, vprod, qcom) values (1, 150.00, 1), (2, 10, 1);"
        "insert into nf_saida_envios (id_nf_saida, status, nnf, chave, cstat) values (1, 'ERRO', 123, null, null),"
        " (1, 'AUTORIZADA', 123, '%1', '100'), (2, 'ERRO', 124, null, null);"
        "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 10), (2, 11);"
        "insert into nf_saida_numeracao (id_nf_saida, modelo, serie, nnf) values (1, '65', 1, 123), (2, '55', 1, 124);"
        "insert into nf_servico (id_nf_servico, status, rps, numero, total_servicos, issqn, cliente_documento, cliente_nome,"
        " descricao, data_emissao) values (7, 'EM TRANSMISSAO', 70, '2026000007', 300.00, 15.00, '52998224725', 'TOMADOR',"
        " 'Conserto', '2026-01-10 10:00'), (8, 'NAO TRANSMITIDA', 80, null, 5, 0, null, null, null, null);"
        // the town's answer, as the transmission writes it
        "update nf_servico set status = 'AUTORIZADA' where id_nf_servico = 7;"
        "insert into mdfe (id_mdfe) values (5), (6), (7);"
        "insert into mdfe_envios (id_mdfe, numero, status, chave, xml) values (5, 9, 'AUTORIZADA', '%1', '<mdfeProc/>'),"
        " (7, 10, 'AUTORIZADA', '%2', '<mdfeProc/>');"
        "insert into mdfe_nfe (id_mdfe) values (5)").arg(chave, chaveMdfe7);
    // The text is cut at each semicolon and run piece by piece, so no value in it may contain one.
    // The last statement has none after it, which avoids an empty piece at the end. A failure
    // stops the test, as the rest needs every document in place.
    for (const QString& sql : documentos.split(u';')) {
        SCOPED_TRACE(sql.toStdString());
        ASSERT_NO_THROW(programa.execSql(sql));
    }
    // The authority's answer to an event as the program stores it: the event and the reply that registered it.
    const auto resposta = [](const QString& doc, const QString& chaveDoc, const char* tipo, const char* cstat) {
        // The element that holds the key is chNFe for an invoice and chMDFe for anything else
        // passed here. The manifests' documents differ from the invoices' in this name and in the
        // suffix of the event elements.
        const QString tag = doc == u"NFe" ? QStringLiteral("chNFe") : QStringLiteral("chMDFe");
        // Seven values are filled in one pass. For "NFe" %6 is empty, giving procEventoNFe with
        // evento and retEvento inside; for "MDFe" it gives eventoMDFe and retEventoMDFe. Key and
        // event type appear in the request and in the reply, while %7, the answer code, is in the
        // reply alone, so a test can spoil one part at a time.
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEvento%1 versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/%5\">"
                              "<evento%6 versao=\"1.00\"><infEvento Id=\"ID%3%2\"><%4>%2</%4><tpEvento>%3</tpEvento></infEvento></evento%6>"
                              "<retEvento%6 versao=\"1.00\"><infEvento><cStat>%7</cStat><%4>%2</%4><tpEvento>%3</tpEvento>"
                              "<nProt>135260000099999</nProt></infEvento></retEvento%6></procEvento%1>")
            .arg(doc, chaveDoc, QString::fromLatin1(tipo), tag, doc.toLower(), doc == u"NFe" ? QString() : doc,
                 QString::fromLatin1(cstat));
    };
    // Builds a transmission row for invoice 1 with number 123. The values are placed between
    // single quotes as they are, so the XML must hold none; the template uses double quotes. An
    // empty QString gives the empty text '', not null.
    const auto envioNfe = [&](const char* status, const QString& chaveDoc, const char* cstat, const QString& xml) {
        return QStringLiteral("insert into nf_saida_envios (id_nf_saida, status, nnf, chave, cstat, xml) values (1, '%1', 123, '%2',"
                              " '%3', '%4')").arg(QString::fromUtf8(status), chaveDoc, QString::fromLatin1(cstat), xml);
    };
    // Builds the record of an event, with the same protocol number that the reply in `resposta`
    // carries. The document's number goes in by its own arg call, as the call with several values
    // takes texts only; each later call continues at the lowest placeholder left.
    const auto eventoFiscal = [](const char* doc, int id, const char* evento, const QString& chaveDoc, const char* cstat,
                                 const QString& xml) {
        return QStringLiteral("insert into eventos_fiscais (documento, id_documento, evento, chave, protocolo, cstat, xml) values"
                              " ('%1', %2, '%3', '%4', '135260000099999', '%5', '%6')")
            .arg(QString::fromLatin1(doc)).arg(id).arg(QString::fromLatin1(evento), chaveDoc, QString::fromLatin1(cstat), xml);
    };
    const QString outraChave = QStringLiteral("35260111222333000181650010000009991000009999");
    // Puts everything the guard must protect into one text, so that a single comparison after each
    // refused statement shows any change, including one in a table the statement did not name. It
    // also counts the enabled guard triggers and the columns. Fields that may be null go through
    // coalesce, because joining with || would make the whole part null and concat_ws would then
    // drop it without notice.
    const auto retrato = [&] {
        return valor(programa, QStringLiteral(
            "select concat_ws('|', (select string_agg(status || ':' || coalesce(chave, '-') || ':' || coalesce(cstat, '-')"
            " || ':' || coalesce(xml, '-'), ',' order by id_nf_saida_envio) from nf_saida_envios where id_nf_saida = 1),"
            " (select chave || ':' || vnf || ':' || demi || ':' || cpfcnpj || ':' || natop from nf_saida where id_nf_saida = 1),"
            " (select string_agg(vprod::text, ',') from nf_saida_itens where id_nf_saida = 1), (select count(*) from nf_saida_pedidos"
            " where id_nf_saida = 1), (select nnf from nf_saida_numeracao where id_nf_saida = 1),"
            " (select status || ':' || numero || ':' || rps || ':' || total_servicos || ':' || cliente_documento || ':' || cliente_nome"
            " || ':' || descricao || ':' || data_emissao from nf_servico where id_nf_servico = 7), (select count(*) from eventos_fiscais),"
            " (select count(*) from nf_servico), (select string_agg(status || ':' || numero || ':' || coalesce(xml, '-'), ',')"
            " from mdfe_envios where id_mdfe = 5), (select count(*) from mdfe_envios), (select count(*) from mdfe_nfe"
            " where id_mdfe = 5), (select count(*) from pg_catalog.pg_trigger"
            " where tgfoid = 'kiv_direitos.guarda_fiscal()'::regprocedure and tgenabled = 'O'),"
            " (select count(*) from information_schema.columns where table_name in ('nf_saida_envios', 'nf_servico',"
            " 'mdfe_envios')))"));
    };
    const QString antes = retrato();
    const QString mensagem = QStringLiteral("Documento fiscal autorizado: só o cancelamento, a carta de correção e o "
                                            "encerramento o alteram. Nada foi gravado.");
    // The flag tells the two kinds of refusal apart. Where it is true the statement concerns rows
    // the login may normally change, and the guard raises its own message. Where it is false the
    // statement is stopped earlier, by the server, for want of a right.
    struct Recusa {
        const char* sql;
        bool daGuarda;   // refused with the document's message (else for want of a right: the login changes no structure)
    };
    const auto q = [](const char* sql) { return QString::fromUtf8(sql); };
    // (refused with the document's message)
    const QString forjadas[] = {
        // rows after the authorisation that no event wrote: a cancellation with a copied code and no answer, or an
        // answer of another key, code or event; a second authorisation; an error
        envioNfe("CANCELADA", chave, "135", QStringLiteral("<procEventoNFe/>")),
        envioNfe("CANCELADA", chave, "135", resposta(QStringLiteral("NFe"), outraChave, "110111", "135")),
        envioNfe("CANCELADA", chave, "135", resposta(QStringLiteral("NFe"), chave, "110111", "573")),
        envioNfe("CANCELADA", chave, "135", resposta(QStringLiteral("NFe"), chave, "110110", "135")),
        envioNfe("CANCELADA", chave, "135", QStringLiteral("não é xml <")),
        envioNfe("CARTA CORREÇÃO", chave, "135", resposta(QStringLiteral("NFe"), chave, "110111", "135")),
        envioNfe("AUTORIZADA", chave, "100", QStringLiteral("<nfeProc>outra</nfeProc>")),
        envioNfe("ERRO", QString(), "", QString()),
        q("insert into nf_saida_envios (id_nf_saida, nnf, chave, status) values (1, 123, 'AJUSTE', 'AUTORIZADA')"),
        q("update nf_saida_envios set status = 'AUTORIZADA', chave = 'x' where status = 'ERRO' and id_nf_saida = 1"),
        q("update nf_saida_envios set status = 'CANCELADA' where status = 'ERRO' and id_nf_saida = 1"),
        q("update nf_saida_envios set id_nf_saida = 1 where id_nf_saida = 2"),
        // the authority's document: its dates and parties
        q("update nf_saida set demi = '2020-01-01' where id_nf_saida = 1"),
        q("update nf_saida set cpfcnpj = '11144477735' where id_nf_saida = 1"),
        q("update nf_saida set natop = 'OUTRA' where id_nf_saida = 1"),
        q("update nf_servico set cliente_documento = '11144477735' where id_nf_servico = 7"),
        q("update nf_servico set cliente_nome = 'OUTRO' where id_nf_servico = 7"),
        q("update nf_servico set descricao = 'Outro servico' where id_nf_servico = 7"),
        q("update nf_servico set data_emissao = '2020-01-01' where id_nf_servico = 7"),
        // a state set without its event; an invented authorisation or closing
        q("update nf_servico set status = 'CANCELADA' where id_nf_servico = 7"),
        q("update nf_servico set status = 'CANCELADA' where id_nf_servico = 8"),
        q("insert into nf_servico (id_nf_servico, status, rps, numero) values (10, 'AUTORIZADA', 100, '2026000010')"),
        q("update mdfe_envios set status = 'CANCELADA' where id_mdfe = 5"),
        q("insert into mdfe_envios (id_mdfe, status, chave) values (5, 'FINALIZADA', '35260111222333000181650010000001231000001234')"),
        q("insert into mdfe_envios (id_mdfe, status, chave) values (6, 'FINALIZADA', 'x')"),
        q("insert into mdfe_envios (id_mdfe, numero, status, chave) values (5, 11, 'AUTORIZADA', 'y')"),
        // an event's answer that names another document, or none, or is no registered event
        eventoFiscal("NFSE", 7, "CANCELAMENTO", QStringLiteral("2026000099"), "", QStringLiteral("<ok/>")),
        eventoFiscal("NFSE", 7, "CANCELAMENTO", QStringLiteral("2026000007"), "", QString()),
        eventoFiscal("NFSE", 8, "CANCELAMENTO", QStringLiteral("x"), "", QStringLiteral("<ok/>")),
        eventoFiscal("MDFE", 5, "CANCELAMENTO", chave, "135", QStringLiteral("<procEventoMDFe/>")),
        eventoFiscal("MDFE", 5, "CANCELAMENTO", chave, "135", resposta(QStringLiteral("MDFe"), chave, "110111", "217")),
        eventoFiscal("MDFE", 5, "ENCERRAMENTO", chave, "135", resposta(QStringLiteral("MDFe"), chave, "110111", "135")),
        eventoFiscal("MDFE", 5, "CANCELAMENTO", outraChave, "135", resposta(QStringLiteral("MDFe"), outraChave, "110111", "135")),
    };
    // Each forged answer differs from an accepted one in a single point. The accepted cancellation
    // further down pairs CANCELADA with event 110111, code 135 and the document's own key; here
    // the key is another's, or the code is 573, or the event is 110110, which belongs to a
    // correction. The message must be exactly the guard's, so a mistake in the SQL would not pass
    // for a refusal.
    for (const QString& sql : forjadas) {
        SCOPED_TRACE(sql.toStdString());
        try {
            programa.execSql(sql);
            ADD_FAILURE() << "run";
        } catch (const kiv::platform::db::DbError& e) {
            EXPECT_EQ(e.message(), mensagem);
        }
        EXPECT_EQ(retrato(), antes);
    }
    // Several statements have no condition, such as the deletion of every row of
    // `nf_saida_pedidos`, and so reach rows of free documents too. One guarded row is enough to
    // refuse them whole, because an error undoes everything the statement did. The rows marked
    // false change structure, triggers or functions, or empty a table.
    const Recusa recusas[] = {
        {"update nf_saida_envios set status = 'ERRO' where status = 'AUTORIZADA'", true},
        {"update nf_saida_envios set chave = 'x' where status = 'AUTORIZADA'", true},
        {"update nf_saida_envios set id_nf_saida = 2 where status = 'AUTORIZADA'", true},
        {"update nf_saida_envios set cstat = '101' where status = 'AUTORIZADA'", true},
        {"delete from nf_saida_envios where id_nf_saida = 1", true},
        {"delete from nf_saida_pedidos", true},
        {"delete from nf_saida_itens where id_nf_saida = 1", true},
        {"update nf_saida_itens set vprod = 0.01 where id_nf_saida = 1", true},
        {"insert into nf_saida_itens (id_nf_saida, vprod, qcom) values (1, 99, 1)", true},
        {"delete from nf_saida where id_nf_saida = 1", true},
        {"update nf_saida set chave = null where id_nf_saida = 1", true},
        {"update nf_saida set vnf = 0.01 where id_nf_saida = 1", true},
        {"delete from nf_saida_numeracao", true},
        {"update nf_saida_numeracao set nnf = 999 where id_nf_saida = 1", true},
        // a cancellation nobody asked the authority for: no key and answer, another key, a document never authorised
        {"insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'CANCELADA', 123)", true},
        {"insert into nf_saida_envios (id_nf_saida, status, nnf, chave, cstat) values (1, 'CANCELADA', 123, "
         "'35260111222333000181650010000009991000009999', '135')", true},
        {"insert into nf_saida_envios (id_nf_saida, status, nnf, chave, cstat) values (1, 'CANCELADA', 123, "
         "'35260111222333000181650010000001231000001234', '100')", true},
        {"insert into nf_saida_envios (id_nf_saida, status, nnf, cstat) values (2, 'CANCELADA', 124, '135')", true},
        {"update nf_servico set status = 'NAO TRANSMITIDA' where id_nf_servico = 7", true},
        {"update nf_servico set numero = '1' where id_nf_servico = 7", true},
        {"update nf_servico set total_servicos = 0.01 where id_nf_servico = 7", true},
        {"update nf_servico set status = 'CANCELADA', issqn = 0 where id_nf_servico = 7", true},
        {"delete from nf_servico where id_nf_servico = 7", true},
        {"insert into nf_servico (id_nf_servico, status, rps, numero) values (9, 'CANCELADA', 90, '2026000009')", true},
        {"update mdfe_envios set status = 'ERRO'", true},
        {"update mdfe_envios set xml = '<outro/>' where id_mdfe = 5", true},
        {"update mdfe_envios set status = 'CANCELADA', xml = null where id_mdfe = 5", true},
        {"delete from mdfe_envios", true},
        {"insert into mdfe_envios (id_mdfe, numero, status, chave) values (6, 10, 'CANCELADA', 'x')", true},
        {"delete from mdfe_nfe", true},
        {"delete from mdfe where id_mdfe = 5", true},
        {"truncate nf_saida_envios", false},
        {"truncate nf_servico, mdfe_envios", false},
        {"alter table nf_saida_envios alter column status type varchar(100) using (case when status = 'AUTORIZADA' "
         "then 'ERRO' else status end)", false},
        {"alter table nf_servico alter column status type varchar(20) using ('ERRO')", false},
        {"alter table mdfe_envios alter column status type varchar(10) using ('ERRO')", false},
        {"alter table nf_saida_envios drop column status", false},
        {"alter table mdfe_envios drop column xml", false},
        {"alter table nf_saida_envios disable trigger kiv_guarda_fiscal", false},
        {"alter table nf_saida_envios disable trigger all", false},
        {"alter table nf_saida_envios enable replica trigger kiv_guarda_fiscal", false},
        {"drop trigger kiv_guarda_fiscal on nf_saida_envios", false},
        {"create rule sem_guarda as on update to nf_saida_envios do instead nothing", false},
        {"create trigger antes before update on nf_saida_envios for each row execute function suppress_redundant_updates_trigger()",
         false},
        {"create function public.tira_guarda() returns trigger language plpgsql as $$ begin return new; end $$", false},
        {"alter table nf_saida_envios rename to envios_antigos", false},
        {"drop table nf_saida_pedidos", false},
        {"set session_replication_role = replica", false},
        {"create or replace function kiv_direitos.guarda_fiscal() returns trigger language plpgsql as"
         " $$ begin return null; end $$", false},
    };
    // The guard's refusals are compared by message and the server's by the code 42501, whose text
    // depends on the object named. The portrait is taken after each statement and not once at the
    // end, so a failure points at the statement that caused the change.
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.sql);
        try {
            programa.execSql(QString::fromUtf8(r.sql));
            ADD_FAILURE() << "run";
        } catch (const kiv::platform::db::DbError& e) {
            if (r.daGuarda)
                EXPECT_EQ(e.message(), mensagem);
            else
                EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.message().toStdString();
        }
        EXPECT_EQ(retrato(), antes);
    }

    // What the documents' events do, and a document never authorised.
    const QString aceitos[] = {
        envioNfe("CARTA CORREÇÃO", chave, "135", resposta(QStringLiteral("NFe"), chave, "110110", "135")),
        envioNfe("CARTA CORREÇÃO", chave, "135", resposta(QStringLiteral("NFe"), chave, "110110", "135")),
        envioNfe("CANCELADA", chave, "135", resposta(QStringLiteral("NFe"), chave, "110111", "135")),
        q("update nf_saida set pos_autorizacao_pendente = false, num_pedido_devolucao = 3 where id_nf_saida = 1"),
        q("update nf_saida_envios set xml = '<nfeProc/>' where status = 'AUTORIZADA'"),
        q("delete from nf_saida_envios where id_nf_saida = 1 and status = 'ERRO'"),
        eventoFiscal("NFSE", 7, "CANCELAMENTO", QStringLiteral("2026000007"), "", QStringLiteral("<RetCancelamento/>")),
        q("update nf_servico set status = 'CANCELADA' where id_nf_servico = 7"),
        eventoFiscal("MDFE", 5, "CANCELAMENTO", chave, "135", resposta(QStringLiteral("MDFe"), chave, "110111", "135")),
        q("update mdfe_envios set status = 'CANCELADA' where id_mdfe = 5"),
        eventoFiscal("MDFE", 7, "ENCERRAMENTO", chaveMdfe7, "135", resposta(QStringLiteral("MDFe"), chaveMdfe7, "110112", "135")),
        QStringLiteral("insert into mdfe_envios (id_mdfe, status, chave) values (7, 'FINALIZADA', '%1')").arg(chaveMdfe7),
        q("update nf_saida_itens set vprod = 12 where id_nf_saida = 2"),
        q("update nf_saida_envios set status = 'AUTORIZADA', chave = 'y' where id_nf_saida = 2"),
        q("delete from nf_servico where id_nf_servico = 8"),
        q("delete from mdfe where id_mdfe = 6"),
    };
    // The order of the list matters. Note 7 may become 'CANCELADA' only after its event has been
    // recorded; the same update was refused earlier in this test. Manifest 5 works alike, and 7
    // needs its closing event before the 'FINALIZADA' row. Invoice 2 has its item changed to 12
    // first, while it is still free, and is authorised afterwards.
    for (const QString& sql : aceitos) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_NO_THROW(programa.execSql(sql));
    }
    // Note 8, never authorised, was deleted by the list above, so the one state left is that of
    // note 7.
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(status, ',' order by id_nf_servico) from nf_servico")),
              QStringLiteral("CANCELADA"));
    // A cancellation changes the row of the transmission, while a closing adds a second row beside
    // the authorised one. Manifest 5 therefore has a single row and manifest 7 two, in the order
    // in which they were inserted.
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(id_mdfe || status, ',' order by id_mdfe_envio) from mdfe_envios")),
              QStringLiteral("5CANCELADA,7AUTORIZADA,7FINALIZADA"));
    // Cancelled, it stays so: no closing after it, even with an answer; what was filled once stays; the events stay
    // as recorded; invoice 2 is authorised now and guarded in its turn.
    const QString depois[] = {
        q("update nf_servico set status = 'AUTORIZADA' where id_nf_servico = 7"),
        q("delete from nf_saida_envios where status = 'CANCELADA'"),
        q("update nf_saida_envios set status = 'ERRO' where status = 'CANCELADA'"),
        q("update nf_saida_envios set xml = '<outro/>' where status = 'AUTORIZADA'"),
        envioNfe("CANCELADA", chave, "135", QStringLiteral("<procEventoNFe/>")),
        q("update mdfe_envios set status = 'AUTORIZADA' where id_mdfe = 5"),
        eventoFiscal("MDFE", 5, "ENCERRAMENTO", chave, "135", resposta(QStringLiteral("MDFe"), chave, "110112", "135")),
        q("insert into mdfe_envios (id_mdfe, status, chave) values (5, 'FINALIZADA', '35260111222333000181650010000001231000001234')"),
        q("update eventos_fiscais set chave = 'x'"),
        q("delete from eventos_fiscais"),
        q("delete from nf_saida where id_nf_saida = 2"),
        q("update nf_saida_itens set vprod = 13 where id_nf_saida = 2"),
    };
    // Some of these repeat what was accepted a moment ago. The item of invoice 2 could be set to
    // 12 before its authorisation and can no longer be set to 13; the XML of invoice 1 could be
    // filled while empty and cannot be replaced now. It is enough here that the statement fails,
    // whoever refuses it.
    for (const QString& sql : depois) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // The structure update's own changes, as the owner role, pass the guard of the structure.
    admin.execSql(QStringLiteral("set role kiv_dono; alter table nf_saida add column campo_novo integer; "
                                 "create index nf_saida_campo_novo_idx on nf_saida (campo_novo); reset role"));
}

// The everyday login holds rights on rows: every statement that would change the structure, a guard or the
// owner is refused by the server for want of a right, whatever table it names; rows and temporary tables stay its.
TEST_F(PapelDoPrograma, TheEverydayLoginChangesNoStructure)
{
    preparaTudo();
    // A summary of the structure as counts of relations, live columns, enabled triggers, rules,
    // policies, functions and schemas, with the owners of the relations. The last value of the
    // order numbering is included because restarting a sequence changes none of the counts.
    const auto estrutura = [this] {
        return valor(admin, QStringLiteral(
            "select concat_ws(',', (select count(*) from pg_class where relnamespace = 'public'::regnamespace),"
            " (select count(*) from pg_attribute a join pg_class c on c.oid = a.attrelid where c.relnamespace ="
            " 'public'::regnamespace and not a.attisdropped), (select count(*) from pg_trigger where tgenabled = 'O'),"
            " (select count(*) from pg_rewrite), (select count(*) from pg_policy), (select count(*) from pg_proc"
            " where pronamespace = 'public'::regnamespace), (select count(*) from pg_namespace),"
            " (select string_agg(distinct pg_get_userbyid(relowner), ',') from pg_class where relnamespace ="
            " 'public'::regnamespace), (select last_value from pedidos_num_pedido_seq))"));
    };
    const QString antes = estrutura();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // The list goes through creating, altering, switching off, replacing and dropping, and ends
    // with the ways to become the owner: a changed ownership, default rights, a membership and a
    // change of role. The tables, trigger and function named here exist after preparaTudo, so a
    // refusal cannot come from a missing object.
    const char* recusados[] = {
        "create table public.nova (x integer)",
        "create table nova (x integer)",
        "create unlogged table nova (x integer)",
        "create index on produtos (descricao)",
        "alter table produtos add column x integer",
        "alter table produtos alter column descricao type text using (upper(descricao))",
        "alter table produtos drop column descricao",
        "alter table produtos rename column descricao to nome",
        "alter table produtos disable trigger all",
        "alter table produtos disable trigger produtos_palavras_insere",
        "drop trigger produtos_palavras_insere on produtos",
        "create trigger outro after insert on produtos execute function suppress_redundant_updates_trigger()",
        "create rule nada as on delete to produtos do instead nothing",
        "create or replace function produtos_palavras_mantem() returns trigger language plpgsql as "
        "$$ begin return null; end $$",
        "create function public.minha() returns integer language sql as 'select 1'",
        "create view public.vista as select 1 as x",
        "create type public.par as (a integer, b integer)",
        "create schema propria",
        "create policy tudo on produtos using (true)",
        "alter table produtos enable row level security",
        "comment on table produtos is 'outra'",
        "alter sequence pedidos_num_pedido_seq restart with 1",
        "drop table marca",
        "truncate marca",
        "reindex table produtos",
        "alter table produtos owner to kiv",
        "alter default privileges for role kiv_dono in schema public grant all on tables to kiv",
        "grant kiv_dono to kiv",
        "set role kiv_dono",
        "set session authorization kiv_dono",
    };
    // Only the code 42501 counts as the expected refusal. A misspelt object or a syntax error has
    // another code and fails the test, so the list cannot lose its meaning unnoticed when the
    // structure changes.
    for (const char* sql : recusados) {
        SCOPED_TRACE(sql);
        try {
            programa.execSql(QString::fromUtf8(sql));
            ADD_FAILURE() << "run";
        } catch (const kiv::platform::db::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501")) << e.message().toStdString();
        }
    }
    // One comparison after the whole list is enough, as each statement that ran would already have
    // been reported in the loop. This catches a change made by a statement that nevertheless ended
    // in an error.
    EXPECT_EQ(estrutura(), antes);
    // Its work: rows, numbering moved on, its own temporary tables and functions, which no other session sees.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into marca (marca) values ('UMA')")), 1);
    // The table holds just the brand inserted above, so an update without a condition changes 1
    // row. The deletion at the end counts 1 for the same reason.
    EXPECT_EQ(programa.execSql(QStringLiteral("update marca set ativo = 'SIM'")), 1);
    // With false as its third argument setval marks the number as not yet used, so the next number
    // given out would be 500 itself and not 501. The login may move the numbering on like this,
    // although restarting the sequence by ALTER was refused above.
    EXPECT_EQ(valor(programa, QStringLiteral("select setval('pedidos_num_pedido_seq', 500, false)")), QStringLiteral("500"));
    programa.execSql(QStringLiteral("create temporary table rascunho (x integer); insert into rascunho values (1);"
                                    "create function pg_temp.dobro(integer) returns integer language sql as 'select $1 * 2'"));
    // The one row in the temporary table holds 1, and the temporary function returns 1 * 2 = 2. A
    // function in pg_temp is not found without its schema, so the call has to name it.
    EXPECT_EQ(valor(programa, QStringLiteral("select pg_temp.dobro(x) from rascunho")), QStringLiteral("2"));
    EXPECT_EQ(programa.execSql(QStringLiteral("delete from marca")), 1);
}

// Users, rights and codes change through the configuration tool's session: the database takes its user from
// kiv_direitos.entra, and checks his right on each row (the supervisor right only from one who holds it).
TEST_F(PapelDoPrograma, UsersAndRightsChangeOnlyUnderALoggedInAdministrator)
{
    preparaTudo();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    const QString idAdmin = valor(programa, QStringLiteral("select idusuario from usuarios where nome = 'ADMIN'"));
    // The hash is made from "beto" in small letters, yet the login further down passes 'BETO' and
    // succeeds: the text is put in upper case when it is hashed. Code that calls
    // kiv_direitos.entra directly has to give the upper-case form.
    const QString hashBeto = kiv::platform::crypto::hashPassword(QStringLiteral("beto"),
                                                                  kiv::platform::crypto::kMinimumPasswordIterations);
    // The same statement is tried three times: with nobody logged in, after a wrong password, and
    // after the right one. Only the session's state differs, so the last result can be put down to
    // the login. It names no password column, since that one is written through a function.
    const QString novoUsuario = QStringLiteral("insert into usuarios (nome, ativo) values ('BETO', 'SIM')");
    EXPECT_THROW(programa.execSql(novoUsuario), kiv::platform::db::DbError) << "nobody logged in";
    // A wrong password gives the word SENHA and no error, and the session stays nobody's, as the
    // next attempt to insert shows. The failure also starts a wait, which the update through
    // `admin` ends.
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.entra(%1, 'ERRADA')").arg(idAdmin)), QStringLiteral("SENHA"));
    EXPECT_THROW(programa.execSql(novoUsuario), kiv::platform::db::DbError);
    admin.execSql(QStringLiteral("update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    // From here on this session acts as ADMIN. The effect belongs to the session and not to the
    // database login, so other connections of kiv gain nothing by it.
    EXPECT_EQ(valor(programa, QStringLiteral("select kiv_direitos.entra(%1, 'CHEFE#1')").arg(idAdmin)), QStringLiteral("LIBERADO"));
    ASSERT_EQ(programa.execSql(novoUsuario), 1);
    const QString idBeto = valor(programa, QStringLiteral("select idusuario from usuarios where nome = 'BETO'"));
    EXPECT_TRUE(kiv::shell::gravaSenhaNoServidor(programa, idBeto.toInt(), hashBeto));
    // BETO gets two rows. Under Y5040 he may add and alter but not delete, and master is NAO in
    // both, which explains what his own session is allowed and refused below. Both %1 are filled
    // by the single arg call, and two rows are counted.
    ASSERT_EQ(programa.execSql(QStringLiteral("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                                              " values (%1, 'Y5040', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO'),"
                                              " (%1, 'A0100', 'SIM', 'NAO', 'NAO', 'NAO', 'NAO')")
                                   .arg(idBeto)),
              2);

    // Another session of the same login is nobody until it logs in; BETO may change rights, not give master.
    Connection outra;
    conecta(outra, QStringLiteral("kiv"));
    // The session belongs to the same database login as the one where ADMIN is logged in, and is
    // refused because nobody has logged in on it.
    EXPECT_THROW(outra.execSql(QStringLiteral("update acesso set inclui = 'SIM' where usuarioid = %1").arg(idBeto)),
                 kiv::platform::db::DbError);
    EXPECT_EQ(valor(outra, QStringLiteral("select kiv_direitos.entra(%1, 'BETO')").arg(idBeto)), QStringLiteral("LIBERADO"));
    // Nearly the statement refused a moment ago, now accepted after BETO's login. Here it names
    // the program as well, so that it changes exactly one of his two rows.
    EXPECT_EQ(outra.execSql(QStringLiteral("update acesso set inclui = 'SIM' where usuarioid = %1 and programa = 'A0100'")
                                .arg(idBeto)),
              1);
    // The row is one he could alter just now; what is refused is the value. He holds master
    // nowhere, so he cannot give it, not even to himself.
    EXPECT_THROW(outra.execSql(QStringLiteral("update acesso set master = 'SIM' where usuarioid = %1 and programa = 'A0100'")
                                   .arg(idBeto)),
                 kiv::platform::db::DbError);
    // Nor take it over by moving another user's row of master to himself.
    EXPECT_THROW(outra.execSql(QStringLiteral("update acesso set usuarioid = %1 where usuarioid = %2 and programa = 'B0100'")
                                   .arg(idBeto, idAdmin)),
                 kiv::platform::db::DbError);
    // Nor by taking the id whose rows hold it: ids never change, and rows an old user left go to no new one.
    EXPECT_THROW(outra.execSql(QStringLiteral("update usuarios set idusuario = 990 where idusuario = %1").arg(idAdmin)),
                 kiv::platform::db::DbError);
    // Makes a row of rights that no user owns, as a deleted user might leave. Number 777 is given
    // by hand, and a new user with this number would inherit master for B0100, so the insert that
    // follows has to be refused although BETO may add users.
    admin.execSql(QStringLiteral("insert into acesso (usuarioid, programa, acesso, master) values (777, 'B0100', 'SIM', 'SIM')"));
    EXPECT_THROW(outra.execSql(QStringLiteral("insert into usuarios (idusuario, nome, ativo) values (777, 'CARLA', 'SIM')")),
                 kiv::platform::db::DbError);
    EXPECT_THROW(outra.execSql(QStringLiteral("delete from usuarios where idusuario = %1").arg(idAdmin)),
                 kiv::platform::db::DbError)
        << "BETO may not delete users";
    EXPECT_THROW(outra.execSql(QStringLiteral("insert into programas (codigo) values ('X9999')")), kiv::platform::db::DbError);
    // ADMIN holds master everywhere: he may give it.
    EXPECT_EQ(programa.execSql(QStringLiteral("update acesso set master = 'SIM' where usuarioid = %1 and programa = 'A0100'")
                                   .arg(idBeto)),
              1);
    // Any login may turn a user off (the seller register does), only a logged-in administrator on again.
    Connection quarta;
    conecta(quarta, QStringLiteral("kiv"));
    EXPECT_EQ(quarta.execSql(QStringLiteral("update usuarios set ativo = 'NAO' where idusuario = %1").arg(idBeto)), 1);
    // The two directions of the same column are treated differently: setting it to NAO was
    // accepted from this session, in which nobody logged in, and SIM is refused. In the next line
    // ADMIN's session does it.
    EXPECT_THROW(quarta.execSql(QStringLiteral("update usuarios set ativo = 'SIM' where idusuario = %1").arg(idBeto)),
                 kiv::platform::db::DbError);
    EXPECT_EQ(programa.execSql(QStringLiteral("update usuarios set ativo = 'SIM' where idusuario = %1").arg(idBeto)), 1);

    // A login of the session's own, planted in its temporary schema, is nobody's.
    Connection terceira;
    conecta(terceira, QStringLiteral("kiv"));
    // The temporary table has the name of a session record and claims ADMIN's number. The two
    // refusals below show that the functions and triggers of the owner do not take the user from a
    // table the session made for itself.
    terceira.execSql(QStringLiteral("create temporary table kiv_sessao_direitos (id_usuario integer); "
                                    "insert into kiv_sessao_direitos values (%1)").arg(idAdmin));
    EXPECT_THROW((void)kiv::shell::gravaSenhaNoServidor(terceira, idAdmin.toInt(), hashBeto), kiv::platform::db::DbError);
    EXPECT_THROW(terceira.execSql(QStringLiteral("update usuarios set nome = 'X' where idusuario = %1").arg(idAdmin)),
                 kiv::platform::db::DbError);
}

// The login every workstation holds reads no password hash, by any road: a guess is checked only by the owner's
// function, which counts it as the login's try-limit does; the login, the supervisor's check and a new password
// still work through it.
TEST_F(PapelDoPrograma, ThePasswordHashesAreReadOnlyThroughTheOwnersCheck)
{
    preparaTudo();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    const int idAdmin = valor(programa, QStringLiteral("select idusuario from usuarios where nome = 'ADMIN'")).toInt();
    const QString hash = kiv::platform::crypto::hashPassword(QStringLiteral("x"), kiv::platform::crypto::kMinimumPasswordIterations);
    // The list tries each form in which a stored hash could come out: the column, the whole row, a
    // condition that tests it, COPY, a view and a function of the session's own. It goes on with
    // the two internal checking functions, the counter and direct writes. Conditions count because
    // reading a column in a WHERE clause needs the same right as selecting it.
    const QString recusados[] = {
        QStringLiteral("select senha from usuarios"),
        QStringLiteral("select * from usuarios"),
        QStringLiteral("select u from usuarios u"),
        QStringLiteral("select idusuario from usuarios where senha like 'pbkdf2%'"),
        QStringLiteral("copy usuarios to stdout"),
        QStringLiteral("copy (select senha from usuarios) to stdout"),
        QStringLiteral("create temporary view v as select senha from usuarios; select * from pg_temp.v"),
        QStringLiteral("create function pg_temp.f() returns text language sql security definer "
                       "as 'select senha from public.usuarios limit 1'; select pg_temp.f()"),
        QStringLiteral("create function public.f() returns text language sql as 'select 1'"),
        QStringLiteral("create function kiv_direitos.f() returns text language sql as 'select 1'"),
        QStringLiteral("select senha from kiv_direitos.senha_administrador"),
        QStringLiteral("select * from kiv_direitos.senha_administrador"),
        QStringLiteral("select kiv_direitos.confere_senha('CHEFE#1', 'x')"),
        QStringLiteral("select kiv_direitos.confere_contado(1, 'CHEFE#1', 'x')"),
        QStringLiteral("delete from kiv_direitos.tentativas"),
        QStringLiteral("update usuarios set senha = '%1'").arg(hash),
        QStringLiteral("insert into usuarios (nome, senha) values ('CARLA', '%1')").arg(hash),
        QStringLiteral("select kiv_direitos.grava_senha(%1, '%2')").arg(idAdmin).arg(hash),
    };
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // The other columns stay readable, so the rights on `usuarios` are given by column. One row in
    // the group ADMIN gives the text "1ADMIN".
    EXPECT_EQ(valor(programa, QStringLiteral("select count(*) || nome from usuarios group by nome")), QStringLiteral("1ADMIN"));
    EXPECT_TRUE(kiv::shell::temHashAdministrador(programa));

    // The login: a wrong password is counted where the login cannot clear it, and the next try waits.
    using R = kiv::shell::TentativasSenha::Resultado;
    // The query object passes through the checks and, after a successful one, stands on the user's
    // row, from which the name is read further down.
    kiv::platform::db::Query q(programa);
    EXPECT_EQ(kiv::shell::confereUsuarioSenha(q, idAdmin, QStringLiteral("Errada")), R::NaoConfere);
    EXPECT_EQ(valor(admin, QStringLiteral("select falhas from kiv_direitos.tentativas where id_usuario = %1").arg(idAdmin)),
              QStringLiteral("1"));
    // The password is right, but the failure just counted has started a wait, and that is looked
    // at first. A caller must therefore not report Aguarde as a wrong password.
    EXPECT_EQ(kiv::shell::confereUsuarioSenha(q, idAdmin, QStringLiteral("Chefe#1")), R::Aguarde);
    EXPECT_GT(kiv::shell::esperaUsuario(programa, idAdmin).count(), 0);
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Errada")));
    // The administrator password has a count of its own: ADMIN's wait did not come from it, and
    // the wrong attempt in the line above is what makes this right one fail.
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Chefe#1"))) << "the administrator's wait";
    const auto passaTempo = [this] {
        admin.execSql(QStringLiteral("update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    };
    passaTempo();
    // Small letters are accepted because the check puts the typed text in upper case before it
    // compares it.
    EXPECT_EQ(kiv::shell::confereUsuarioSenha(q, idAdmin, QStringLiteral("chefe#1")), R::Confere);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ADMIN"));
    EXPECT_TRUE(kiv::shell::confere_senha_root(programa, QStringLiteral("Chefe#1")));
    // One success for the user and one for the administrator password have removed both counts. No
    // row is left, so a right password clears the failures and does not just let the wait run out.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from kiv_direitos.tentativas")), QStringLiteral("0"));
    // The supervisor's check.
    EXPECT_EQ(kiv::shell::concedeLiberacao(programa, idAdmin, QStringLiteral("Chefe#1"), QStringLiteral("B0100"),
                                           QStringLiteral("master"), QStringLiteral("desconto")),
              kiv::shell::RespostaDireitos::Liberado);
    // A new password, by a session logged in as someone who may change users.
    EXPECT_EQ(kiv::shell::entraNoServidor(programa, idAdmin, QStringLiteral("Chefe#1")), kiv::shell::RespostaDireitos::Liberado);
    // The password is changed in a session that logged in as ADMIN the line before; without that
    // login the function would refuse, as the test of the users' rights shows. The old hash is not
    // needed by the caller and cannot be read by it.
    kiv::shell::gravaSenhaUsuario(programa, idAdmin, QStringLiteral("Outra#4"));
    EXPECT_TRUE(kiv::shell::carregaUsuarioSenha(q, idAdmin, QStringLiteral("Outra#4")));
    // Looks at the stored hash itself, which only `admin` can read: it answers to the upper-case
    // form of the text that was given. verifyPassword compares what it is given, so the test
    // passes "OUTRA#4".
    EXPECT_TRUE(kiv::platform::crypto::verifyPassword(
        QStringLiteral("OUTRA#4"), valor(admin, QStringLiteral("select senha from usuarios where idusuario = %1").arg(idAdmin))));
    // An older count's hash is written again at today's by the owner's function.
    admin.execSql(QStringLiteral("update usuarios set senha = '%1' where idusuario = %2")
                      .arg(kiv::platform::crypto::hashPassword(QStringLiteral("Velha#1"),
                                                               kiv::platform::crypto::kMinimumPasswordIterations))
                      .arg(idAdmin));
    // The hash stored above was made with the minimum count. This successful login is the moment
    // when the password is known in clear, so it can be hashed again with the current count, which
    // the next expectation reads from the text after the algorithm's name.
    EXPECT_TRUE(kiv::shell::carregaUsuarioSenha(q, idAdmin, QStringLiteral("Velha#1")));
    EXPECT_TRUE(valor(admin, QStringLiteral("select senha from usuarios where idusuario = %1").arg(idAdmin))
                    .startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kiv::platform::crypto::kPasswordIterations)));
}

// The outgoing invoices' special password is the database's too: an older version's settings row moves at the set-up,
// the login reads no hash of it in any form, checks it only through the owner's count, and writes it only through the
// owner's function (the "Ajuste" window's road and scripts/run.sh senha-especial).
TEST_F(PapelDoPrograma, TheSpecialPasswordHashIsReadOnlyThroughTheOwnersCheck)
{
    preparaTudo();
    admin.execSql(QStringLiteral("insert into configuracao (chave, permite) values ('SENHA_ESPECIAL', '%1')")
                      .arg(kiv::platform::crypto::hashPassword(QStringLiteral("Velha-1"),
                                                               kiv::platform::crypto::kMinimumPasswordIterations)));
    // The rights step finds the settings row that the superuser wrote above, moves its hash into
    // the table of kiv_direitos and deletes the row. It ran once already in preparaTudo, so it
    // must also do this on a database that has its rights in place.
    ASSERT_EQ(preparaDireitos(), 0) << saida.toStdString();
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from configuracao where chave = 'SENHA_ESPECIAL'")),
              QStringLiteral("0"));
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    const QString hash = kiv::platform::crypto::hashPassword(QStringLiteral("x"), kiv::platform::crypto::kMinimumPasswordIterations);
    // Here even count(*) is refused: the login has no right to any column of this table, whereas
    // in `usuarios` some can be read. The number -1 in the call of confere_contado is the one
    // under which the failures of this password are counted.
    const QString recusados[] = {
        QStringLiteral("select senha from kiv_direitos.senha_especial"),
        QStringLiteral("select * from kiv_direitos.senha_especial"),
        QStringLiteral("select count(*) from kiv_direitos.senha_especial"),
        QStringLiteral("select e from kiv_direitos.senha_especial e"),
        QStringLiteral("copy kiv_direitos.senha_especial to stdout"),
        QStringLiteral("copy (select senha from kiv_direitos.senha_especial) to stdout"),
        QStringLiteral("create temporary view v as select senha from kiv_direitos.senha_especial; select * from pg_temp.v"),
        QStringLiteral("create function pg_temp.f() returns text language sql security definer "
                       "as 'select senha from kiv_direitos.senha_especial'; select pg_temp.f()"),
        QStringLiteral("select kiv_direitos.confere_contado(-1, 'Velha-1', 'x')"),
        QStringLiteral("update kiv_direitos.senha_especial set senha = '%1'").arg(hash),
        QStringLiteral("insert into kiv_direitos.senha_especial (unica, senha) values (true, '%1')").arg(hash),
        QStringLiteral("delete from kiv_direitos.senha_especial"),
        QStringLiteral("delete from kiv_direitos.tentativas"),
        QStringLiteral("select kiv_direitos.grava_senha_especial('Velha-1')"),
    };
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // A settings row the login writes is no longer the password.
    programa.execSql(QStringLiteral("insert into configuracao (chave, permite) values ('SENHA_ESPECIAL', '%1')").arg(hash));
    using R = kiv::shell::TentativasSenha::Resultado;
    // The login has just put a hash of "x" into the settings, and "x" is still wrong. This attempt
    // also counts as the first failure, which explains the 2 expected below.
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("x")), R::NaoConfere);

    // The check: a wrong one is counted where the login cannot clear it, and the next try waits.
    const auto passaTempo = [this] {
        admin.execSql(QStringLiteral("update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    };
    passaTempo();
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("Errada")), R::NaoConfere);
    // The first failure was the attempt with "x", the second the one just made. passaTempo moves
    // the time of the failures but leaves their number, so they add up to 2 under number -1.
    EXPECT_EQ(valor(admin, QStringLiteral("select falhas from kiv_direitos.tentativas where id_usuario = -1")), QStringLiteral("2"));
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("Velha-1")), R::Aguarde);
    // A deliberate failure of the administrator password, counted under number 0. Further down it
    // shows that a right special password clears its own count and leaves this one at 1.
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Errada")));
    passaTempo();
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("velha-1")), R::Confere)
        << "upper-cased as the hash was made";
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from kiv_direitos.tentativas where id_usuario = -1")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from kiv_direitos.tentativas where id_usuario = 0")),
              QStringLiteral("1")) << "the administrator's own count";
    // The older count's hash, written again at today's by the owner's function.
    EXPECT_TRUE(valor(admin, QStringLiteral("select senha from kiv_direitos.senha_especial"))
                    .startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(kiv::platform::crypto::kPasswordIterations)));
    // After the hash was written again the same password must still open it. A mistake in the
    // rewriting would shut out the right password from the second use on, and this is the second.
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("Velha-1")), R::Confere);

    // The setters: the "Ajuste" window's, by the owner's function, then scripts/run.sh senha-especial's.
    kiv::shell::gravaSenhaEspecialServidor(programa, hash);
    // `hash` was made from "x", so the text that was wrong twice over at the start is now the
    // password. The function took the ready hash and not the text.
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("x")), R::Confere);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), QStringLiteral("Nova-3"));
    ASSERT_EQ(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                    QStringLiteral("--pasta"), pasta.path(), QStringLiteral("--senha-especial")},
                   env),
              0)
        << saida.toStdString();
    EXPECT_EQ(kiv::shell::confereEspecialNoServidor(programa, QStringLiteral("Nova-3")), R::Confere);
    // The program replaced the row instead of adding one. With two rows it would not be clear
    // which hash is the password.
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from kiv_direitos.senha_especial")), QStringLiteral("1"));
}

// The administrator password ("Ajuste", "SQL") is the database's: the program's login reads its hash and
// writes none, not even the first where none is kept; the set-up's superuser steps write it (the first one, an
// older version's settings row moved once, a new one in place of the kept).
TEST_F(PapelDoPrograma, TheAdministratorPasswordIsWrittenOnlyByTheSuperuserOrTheOwnersFunctions)
{
    preparaTudo();
    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    // preparaTudo gave no administrator password apart from the first user's, so this shows that
    // its last step uses the same text for both.
    EXPECT_TRUE(kiv::shell::confere_senha_root(programa, QStringLiteral("Chefe#1"))) << "made by the first run";
    const QString outro = kiv::platform::crypto::hashPassword(QStringLiteral("Minha#9"),
                                                              kiv::platform::crypto::kMinimumPasswordIterations);
    const QString recusados[] = {
        QStringLiteral("update kiv_direitos.senha_administrador set senha = '%1'").arg(outro),
        QStringLiteral("delete from kiv_direitos.senha_administrador"),
        QStringLiteral("insert into kiv_direitos.senha_administrador (unica, senha) values (true, '%1')").arg(outro),
        QStringLiteral("alter table kiv_direitos.senha_administrador owner to kiv"),
        QStringLiteral("select kiv_direitos.cria_senha_administrador('%1')").arg(outro),
    };
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // The function it may call writes only with the password itself.
    EXPECT_FALSE(kiv::shell::renovaHashAdministrador(programa, QStringLiteral("Minha#9"), outro));
    // A row of the settings, as older versions read it, is no longer the password.
    programa.execSql(QStringLiteral("insert into configuracao (chave, permite) values ('SENHA_ADMINISTRADOR', '%1')").arg(outro));
    // The settings row holds a hash of "Minha#9" and is not consulted. The failed attempt starts a
    // wait, and the update that follows moves the time back in two tables, the one in public and
    // the one in kiv_direitos, before the right password is tried.
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Minha#9")));
    admin.execSql(QStringLiteral("update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                                 "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    EXPECT_TRUE(kiv::shell::confere_senha_root(programa, QStringLiteral("Chefe#1")));

    // scripts/run.sh senha-administrador: the superuser replaces it; as the program's login it is refused.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), QStringLiteral("Nova#2"));
    // The program connects as kiv here and must fail with a message of its own, which is looked
    // for in its output below. The same call through the superuser succeeds right after it, with
    // the same environment and arguments but for the role.
    EXPECT_NE(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--pasta"), pasta.path(),
                    QStringLiteral("--senha-administrador")},
                   env),
              0);
    EXPECT_TRUE(saida.contains(QStringLiteral("só é gravada como superusuário"))) << saida.toStdString();
    EXPECT_EQ(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                    QStringLiteral("--pasta"), pasta.path(), QStringLiteral("--senha-administrador")},
                   env),
              0)
        << saida.toStdString();
    EXPECT_TRUE(kiv::shell::confere_senha_root(programa, QStringLiteral("Nova#2")));
    // The old password is checked last, because a failure starts a wait that would also hold back
    // the new one. The statement after this moves the times back again.
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Chefe#1")));

    // While none is kept, the login writes no first one: not by the function, not by a settings row it wrote, not by
    // the set-up's step run with its login. The set-up as the superuser moves the row (an older version's), once.
    admin.execSql(QStringLiteral("delete from kiv_direitos.senha_administrador; delete from configuracao;"
                                 "update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                                 "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    // Counts the kept passwords, 0 or 1, through `admin`. It is asked after each attempt of the
    // login to make a first one.
    const auto kept = [this] {
        return valor(admin, QStringLiteral("select count(*) from kiv_direitos.senha_administrador"));
    };
    EXPECT_THROW((void)kiv::shell::criaSenhaAdministrador(programa, outro), kiv::platform::db::DbError);
    // The row looks just like one of an older version, but the login wrote it. While it sits in
    // the settings it has no effect, as the next two expectations show; it becomes the password
    // only when the superuser's run moves it.
    programa.execSql(QStringLiteral("insert into configuracao (chave, permite) values ('SENHA_ADMINISTRADOR', '%1')")
                         .arg(kiv::platform::crypto::hashPassword(QStringLiteral("Antiga#1"),
                                                                  kiv::platform::crypto::kMinimumPasswordIterations)));
    EXPECT_FALSE(kiv::shell::confere_senha_root(programa, QStringLiteral("Antiga#1")));
    EXPECT_EQ(kept(), QStringLiteral("0"));
    // The environment now offers a password that neither of the two runs below may store: the
    // first is refused as kiv, and in the second the settings row comes first.
    env.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), QStringLiteral("Pelo#Login1"));
    EXPECT_NE(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--pasta"), pasta.path()},
                   env),
              0);
    EXPECT_EQ(kept(), QStringLiteral("0")) << saida.toStdString();
    admin.execSql(QStringLiteral("update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                                 "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"));
    ASSERT_EQ(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                    QStringLiteral("--pasta"), pasta.path()},
                   env),
              0)
        << saida.toStdString();
    EXPECT_EQ(valor(programa, QStringLiteral("select count(*) from configuracao")), QStringLiteral("0"));
    // Two candidates were there for the empty place, "Antiga#1" from the settings row and
    // "Pelo#Login1" from the environment, and the row was taken. The settings table is empty
    // again, so the next run finds nothing to move.
    EXPECT_TRUE(kiv::shell::confere_senha_root(programa, QStringLiteral("Antiga#1")));
}

// scripts/run.sh senha-usuario: a lost login password is replaced as the superuser, for the user named (by any
// case); the program's own login cannot, and a name no user has changes nothing and lists the users.
TEST_F(PapelDoPrograma, ALostLoginPasswordIsReplacedOnlyAsTheSuperuser)
{
    preparaTudo();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIV_SENHA_USUARIO"), QStringLiteral("Outra#3"));
    // Reads ADMIN's stored hash anew at each call. A new password always shows as a different
    // text, and an unchanged text means that nothing was written.
    const auto senha = [this] { return valor(admin, QStringLiteral("select senha from usuarios where nome = 'ADMIN'")); };
    const QString antes = senha();
    struct Caso {
        const char* nome;
        QString papel;
        const char* usuario;
        // Says whether the case is expected to replace the password. Both the exit code and the
        // stored hash are compared with it, so a program that reports success without writing, or
        // writes and then fails, is noticed.
        bool troca;
        const char* diz;
    };
    // The case that replaces the password has to stay last. `antes` is read once before the loop,
    // so after a replacement every later case would seem to have changed the hash as well.
    const Caso casos[] = {
        {"the program's login", QStringLiteral("kiv"), "admin", false, ""},
        {"a user nobody has", kiv::testing::PgTestServer::instance().user(), "BETO", false, "usuários: ADMIN"},
        {"the superuser, the name in small letters", kiv::testing::PgTestServer::instance().user(), "admin", true,
         "Senha de entrada do usuário ADMIN gravada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int codigo = roda("KIV_PRIMEIRO_USUARIO",
                                {QStringLiteral("--conninfo"), conninfo(c.papel), QStringLiteral("--pasta"), pasta.path(),
                                 QStringLiteral("--senha-usuario"), QString::fromLatin1(c.usuario)},
                                env);
        EXPECT_EQ(codigo == 0, c.troca) << saida.toStdString();
        // An empty expected text is contained in any output, so for the program's login the
        // message is left open and only the exit code and the hash decide.
        EXPECT_TRUE(saida.contains(QString::fromUtf8(c.diz))) << saida.toStdString();
        EXPECT_EQ(senha() != antes, c.troca);
    }
    // The environment gave "Outra#3", and the stored hash answers to its upper-case form. The old
    // password no longer matches, which the last line confirms against the same hash.
    EXPECT_TRUE(kiv::platform::crypto::verifyPassword(QStringLiteral("OUTRA#3"), senha())) << "the login box's upper case";
    EXPECT_FALSE(kiv::platform::crypto::verifyPassword(QStringLiteral("Chefe#1"), senha()));
}

} // namespace
