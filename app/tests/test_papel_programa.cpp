// The embedded default's database role: made by the set-up as the superuser, then the program's own start-up
// (structure with the search indexes, first user) run under it against a local server, which it cannot reach past.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/PgTestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using kiv::platform::db::Connection;

class PapelDoPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        banco = pg.createDatabase(QStringLiteral("papel"));
        conecta(admin, pg.user());
        ASSERT_TRUE(pasta.isValid());
        QFile conf(pasta.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[BANCO]\r\nSERVIDOR=127.0.0.1\r\nUSUARIO=postgres\r\nSENHA=antiga\r\nBANCO=kiv\r\n[GERAL]\r\nVERSAO=1\r\n");
    }

    void conecta(Connection& c, const QString& usuario)
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        c.setServer(pg.host());
        c.setPort(pg.port());
        c.setUsername(usuario);
        c.setDatabase(banco);
        c.connect();
    }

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
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable(variavel), argumentos);
        if (!p.waitForFinished(120000))
            return -1;
        saida = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    int preparaPapel()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KIV_SENHA_PAPEL"), QStringLiteral("senha-do-papel"));
        return roda("KIV_PRIMEIRO_USUARIO",
                    {QStringLiteral("--conninfo"), conninfo(kiv::testing::PgTestServer::instance().user()),
                     QStringLiteral("--pasta"), pasta.path(), QStringLiteral("--papel-programa"), QStringLiteral("kiv")},
                    env);
    }

    QString valor(Connection& c, const QString& sql) { return c.selectValue(sql).toString(); }

    QString banco;
    Connection admin;
    QTemporaryDir pasta;
    QString saida;
};

TEST_F(PapelDoPrograma, SetUpMakesALoginThatOwnsTheDatabaseAndNothingMore)
{
    // An older install: objects made by the superuser.
    admin.execSql(QStringLiteral("create table antiga (id serial primary key, nome text); "
                                 "create sequence numeracao; create view vista as select nome from antiga; "
                                 "create function dobro(integer) returns integer language sql as 'select $1 * 2'"));
    admin.execSql(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then "
                                 "create role kiv login; end if; end $$; grant pg_read_server_files to kiv"));
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();

    EXPECT_EQ(valor(admin, QStringLiteral("select concat_ws(',', rolsuper, rolcreatedb, rolcreaterole, rolreplication, "
                                          "rolbypassrls, rolcanlogin) from pg_roles where rolname = 'kiv'")),
              QStringLiteral("f,f,f,f,f,t"));
    EXPECT_EQ(valor(admin, QStringLiteral("select string_agg(g.rolname, ',') from pg_auth_members a "
                                          "join pg_roles g on g.oid = a.roleid where a.member = 'kiv'::regrole")),
              QStringLiteral("kiv_comandos_central"))
        << "the membership given by hand is taken back";
    EXPECT_TRUE(valor(admin, QStringLiteral("select rolpassword from pg_authid where rolname = 'kiv'"))
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));
    EXPECT_EQ(valor(admin, QStringLiteral("select string_agg(distinct pg_get_userbyid(o), ',') from ("
                                          "select relowner from pg_class where relnamespace = 'public'::regnamespace "
                                          "union all select proowner from pg_proc where proname = 'dobro' "
                                          "union all select datdba from pg_database where datname = current_database()) x(o)")),
              QStringLiteral("kiv"));
    EXPECT_EQ(valor(admin, QStringLiteral("select concat_ws(',', rolcanlogin, rolsuper, rolcreaterole) from pg_roles "
                                          "where rolname = 'kiv_exportacao'")),
              QStringLiteral("t,f,f"));

    // conf.ini: the role's login, its password protected (and opened back), the file for its owner alone.
    const QString caminho = pasta.filePath(QStringLiteral("conf.ini"));
    const kiv::platform::crypto::SecretProtector segredos(pasta.path());
    kiv::platform::IniFile conf(caminho);
    EXPECT_EQ(conf.readString(u"BANCO", u"USUARIO"), QStringLiteral("kiv"));
    const QString senha = conf.readString(u"BANCO", u"SENHA");
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(senha)) << senha.toStdString();
    EXPECT_EQ(segredos.unprotect(senha), QStringLiteral("senha-do-papel"));
    const QString exportacao = conf.readString(u"BANCO", u"SENHA_EXPORTACAO");
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(exportacao));
    EXPECT_EQ(conf.readString(u"BANCO", u"SERVIDOR"), QStringLiteral("127.0.0.1")) << "the rest is kept";
    struct stat modo {};
    ASSERT_EQ(::stat(QFile::encodeName(caminho).constData(), &modo), 0);
    EXPECT_EQ(modo.st_mode & 0777, 0600u);

    // A second start keeps the export login's password, so copies of conf.ini go on working.
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    EXPECT_EQ(segredos.unprotect(kiv::platform::IniFile(caminho).readString(u"BANCO", u"SENHA_EXPORTACAO")),
              segredos.unprotect(exportacao));

    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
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
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(programa.execSql(sql), kiv::platform::db::DbError);
    }
    // What it owns it uses as before.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into antiga (nome) values ('a')")), 1);
    EXPECT_EQ(valor(programa, QStringLiteral("select dobro(nextval('numeracao')::integer)")), QStringLiteral("2"));
}

TEST_F(PapelDoPrograma, StartUpRunsUnderTheRole)
{
    ASSERT_EQ(preparaPapel(), 0) << saida.toStdString();
    const QProcessEnvironment env = [] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("KIV_ADMIN_PASSWORD"), QStringLiteral("teste123"));
        return e;
    }();
    ASSERT_EQ(roda("KIV_ESTRUTURA",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--schema"),
                    qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema")},
                   env),
              0)
        << saida.toStdString();
    ASSERT_EQ(roda("KIV_PRIMEIRO_USUARIO",
                   {QStringLiteral("--conninfo"), conninfo(QStringLiteral("kiv")), QStringLiteral("--pasta"), pasta.path()},
                   env),
              0)
        << saida.toStdString();

    Connection programa;
    conecta(programa, QStringLiteral("kiv"));
    EXPECT_EQ(valor(programa, QStringLiteral("select string_agg(nome, ',') from usuarios")), QStringLiteral("ADMIN"));
    // the structure run as the program's role made the search's trigram indexes (and owns them, below)
    EXPECT_EQ(valor(programa, QStringLiteral("select count(*) from pg_indexes where indexdef like '%gin_trgm_ops%'")),
              QStringLiteral("7"));
    EXPECT_EQ(valor(admin, QStringLiteral("select count(*) from pg_class where relnamespace = 'public'::regnamespace "
                                          "and relkind in ('r', 'S', 'i') and pg_get_userbyid(relowner) <> 'kiv'")),
              QStringLiteral("0"));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("kiv-site.key"))));
}

} // namespace
