/*
 * Gives a test its own PostgreSQL database with the shipped structure, and the connections and
 * data modules to work on it. The structure is built once into a template whose version is a hash
 * of the files that shape it; each test database is a copy of that template, with the rights a
 * copy loses granted again. BancoTeste then writes a conf.ini that names the copy and starts the
 * data modules on that folder, so the order is copy, rights, settings, modules. Fixtures are
 * written over a separate libpq connection, while the program's login is used where its rights
 * should count.
 */
#include "shell/testing/BancoTeste.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/ReferenceData.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"
#include "shell/DireitosServidor.h"
#include "shell/MenuPrincipal.h"
#include "shell/PapelPrograma.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <libpq-fe.h>
#include <stdexcept>

namespace kiv::shell::testing {

namespace {

// The environment variable wins over the path built in at compile time, so a test binary can be
// pointed at another source tree. The result is empty when neither is there.
QString pastaFontes()
{
    QString source = qEnvironmentVariable("KIV_SOURCE_DIR");
#ifdef KIV_SOURCE_DIR
    if (source.isEmpty())
        source = QStringLiteral(KIV_SOURCE_DIR);
#endif
    return source;
}

// What the structure is made from: the schema files, the applier and the server-side rights.
QString versaoEstrutura()
{
    const QDir fontes(pastaFontes());
    QStringList arquivos;
    QDirIterator esquema(fontes.filePath(QStringLiteral("schema")), QDir::Files, QDirIterator::Subdirectories);
    while (esquema.hasNext())
        arquivos << esquema.next();
    for (const QFileInfo& f : QDir(fontes.filePath(QStringLiteral("platform/schema"))).entryInfoList(
             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files))
        arquivos << f.filePath();
    // Files under schema and platform/schema are found by themselves, but these are listed by
    // hand: another source that shapes the structure has to be added here, or a change to it would
    // go on using the old template. This file is in the list because aplicaEstrutura is part of
    // it.
    for (const char* f : {"shell/DireitosServidor.cpp", "shell/DireitosServidor.h", "shell/GuardaFiscal.cpp",
                          "shell/GuardaFiscal.h", "shell/PapelPrograma.h", "shell/PapelPrograma.cpp", "shell/ChaveSite.h",
                          "shell/testing/BancoTeste.cpp", "platform/crypto/PasswordHash.h"})
        arquivos << fontes.filePath(QString::fromLatin1(f));
    // Folders are listed in no guaranteed order, and the hash depends on the order of its input.
    arquivos.sort();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& arquivo : arquivos) {
        QFile f(arquivo);
        // A listed file that was moved or renamed stops the run here; skipping it would leave its
        // later changes out of the version.
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + arquivo.toStdString());
        // The path is taken relative to the source folder, so two checkouts of the same files give
        // the same version. The zero byte after the name and after the size marks where each part
        // ends, so different files cannot run together into the same input.
        hash.addData(QByteArray(fontes.relativeFilePath(arquivo).toUtf8() + '\0'));
        hash.addData(QByteArray(QByteArray::number(f.size()) + '\0'));
        hash.addData(f.readAll());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// No password is set, because the test server trusts its local logins.
void conectaSuperusuario(platform::db::Connection& c, const QString& banco)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    c.setServer(pg.host());
    c.setPort(pg.port());
    c.setUsername(pg.user());
    c.setDatabase(banco);
    c.connect();
}

// The set-up's steps as scripts/run.sh runs them: the roles, the structure as the owner role, the rights.
void aplicaEstrutura(const QString& name)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    platform::db::Connection superusuario;
    conectaSuperusuario(superusuario, name);
    PapelPrograma papel;
    papel.papel = QString::fromLatin1(kPapelProgramaTeste);
    // The test server trusts its local logins: these only have to exist.
    const auto aleatoria = [] { return QUuid::createUuid().toString(QUuid::Id128); };
    papel.senha = aleatoria();
    papel.senhaExportacao = aleatoria();
    papel.senhaConsulta = aleatoria();
    papel.senhaScripts = aleatoria();
    papel.senhaBackup = aleatoria();
    // Roles belong to the whole server and not to one database, so the copies made from this
    // template find them too. They must exist before the set role below.
    preparaPapelPrograma(superusuario, papel);

    // The applier needs a raw libpq connection, and the change of role must stay within it:
    // superusuario keeps its full rights for the grants at the end.
    PGconn* c = PQconnectdb(pg.conninfo(name).toUtf8().constData());
    const bool conectado = PQstatus(c) == CONNECTION_OK;
    // The message lives in the connection's memory, so it is copied before PQfinish frees it.
    const std::string erro = conectado ? std::string() : PQerrorMessage(c);
    if (!conectado) {
        PQfinish(c);
        throw std::runtime_error(erro);
    }
    // From here on whatever this session creates belongs to the owner role, and names without a
    // schema land in public.
    PGresult* r = PQexec(c, QStringLiteral("set role %1; set search_path = public").arg(QString::fromLatin1(kPapelDono)).toUtf8().constData());
    const bool comoDono = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!comoDono) {
        const std::string e = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(e);
    }
    const auto aplicado = kiv::platform::schema::SchemaApplier(c).apply(
        kiv::platform::schema::DdlParser::fromFolder(pastaFontes() + QStringLiteral("/schema")));
    // The triggers that keep the product look-up's words, which the structure tool runs with the reference data
    // (the rest of it the tests load where they need it).
    const QString erroPalavras = aplicado.ok() ? kiv::platform::schema::runStructureScript(
                                                     c, pastaFontes() + QStringLiteral("/schema/data"))
                                               : QString();
    // The connection is closed before either result is checked, so neither throw below leaves it
    // open. The word triggers run only on a complete structure, so at most one of the two errors
    // is set.
    PQfinish(c);
    if (!erroPalavras.isEmpty())
        throw std::runtime_error(erroPalavras.toStdString());
    if (!aplicado.ok()) {
        QStringList erros;
        for (const auto& e : aplicado.errors)
            erros << e.object + QStringLiteral(": ") + e.message;
        throw std::runtime_error("the structure was not applied: " + erros.join(QLatin1Char('\n')).toStdString());
    }
    preparaDireitosServidor(superusuario, papel.papel);
    // What a test makes for itself as the superuser (its own tables, rows of a fixture) the program's login uses
    // as it uses the owner role's.
    const QString login = superusuario.quoteIdentifier(papel.papel);
    const QString eu = superusuario.quoteIdentifier(pg.user());
    // Default privileges cover just what the named role creates from now on, which is why they are
    // set for the superuser here. They are stored inside the database, so each copy of the
    // template inherits them.
    superusuario.execSql(QStringLiteral("alter default privileges for role %1 in schema public grant select, insert, update, "
                                        "delete on tables to %2 with grant option").arg(eu, login));
    superusuario.execSql(QStringLiteral("alter default privileges for role %1 in schema public grant usage, select, update "
                                        "on sequences to %2").arg(eu, login));
}

// The structure is applied once, into a database no test connects to, which every test copies; the
// test processes of a run share it through the throwaway server's template cluster.
QString modeloComEstrutura()
{
    // The static makes one call per process do the work. If the build throws, the variable stays
    // unset and the next call tries again.
    static const QString modelo = kiv::testing::PgTestServer::instance().bancoModelo(
        QStringLiteral("estrutura"), versaoEstrutura(), aplicaEstrutura);
    return modelo;
}

} // namespace

QString bancoComEstrutura(const QString& prefixo)
{
    const QString banco = kiv::testing::PgTestServer::instance().createDatabase(prefixo, modeloComEstrutura());
    // A copy keeps neither the database's owner nor its rights.
    platform::db::Connection superusuario;
    conectaSuperusuario(superusuario, banco);
    preparaBancoPrograma(superusuario, QString::fromLatin1(kPapelProgramaTeste));
    return banco;
}

// Connects under the program's own role, so a right missing from the set-up shows up as an error
// that a superuser connection would hide.
void conectaTeste(platform::db::Connection& c, const QString& banco)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    c.setServer(pg.host());
    c.setPort(pg.port());
    c.setUsername(QString::fromLatin1(kPapelProgramaTeste));
    c.setDatabase(banco);
    c.connect();
}

std::unique_ptr<platform::db::Connection> conexaoSuperusuario(const QString& banco)
{
    auto c = std::make_unique<platform::db::Connection>();
    conectaSuperusuario(*c, banco);
    return c;
}

std::unique_ptr<platform::db::Connection> conexaoTeste(const QString& banco)
{
    auto c = std::make_unique<platform::db::Connection>();
    conectaTeste(*c, banco);
    return c;
}

// As conexaoTeste, but through a port chosen by the caller; whatever listens there on the local
// machine has to lead to a server that holds this database.
std::unique_ptr<platform::db::Connection> conexaoTestePela(const QString& banco, int porta)
{
    auto c = std::make_unique<platform::db::Connection>();
    c->setServer(QStringLiteral("127.0.0.1"));
    c->setPort(porta);
    c->setUsername(QString::fromLatin1(kPapelProgramaTeste));
    c->setDatabase(banco);
    c->connect();
    return c;
}

void escreveConfIni(const QString& pasta, const QString& banco)
{
    const auto& pg = kiv::testing::PgTestServer::instance();
    QFile conf(QDir(pasta).filePath(QStringLiteral("conf.ini")));
    if (!conf.open(QIODevice::WriteOnly))
        throw std::runtime_error("conf.ini");
    // The export login's password as the set-up keeps it (the program's login may not give it one of its own); the
    // test server trusts its local logins, so any will do.
    const QString exportacao = platform::crypto::SecretProtector(pasta).protect(
        QUuid::createUuid().toString(QUuid::Id128), platform::crypto::SecretKind::LocalSetting);
    // The port fills %1 by itself; the other four values go in with a single call, so a percent
    // sign inside one of them is not taken for a place to fill.
    conf.write(QStringLiteral("[BANCO]\r\nSERVIDOR=127.0.0.1:%1\r\nUSUARIO=%2\r\nBANCO=%3\r\n%4=%5\r\n")
                   .arg(pg.port())
                   .arg(QString::fromLatin1(kPapelProgramaTeste), banco, QString::fromLatin1(kEntradaSenhaExportacao),
                        exportacao)
                   .toUtf8());
}

// Returns an empty string on success and otherwise what went wrong. The database must already
// exist. The restore runs in one transaction, so a failure leaves nothing half restored, and
// pg_restore takes the server, port and user from the PG variables.
QString restauraBackup(const QString& arquivo, const QString& banco)
{
    const auto& pg = kiv::testing::PgTestServer::instance();
    QProcess restore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGHOST"), pg.host());
    env.insert(QStringLiteral("PGPORT"), QString::number(pg.port()));
    env.insert(QStringLiteral("PGUSER"), pg.user());
    restore.setProcessEnvironment(env);
    restore.setProcessChannelMode(QProcess::MergedChannels);
    restore.start(QStringLiteral("/usr/bin/pg_restore"), {QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                                                          QStringLiteral("--dbname"), banco, arquivo});
    // This is also reached when pg_restore could not be started at all.
    if (!restore.waitForFinished(120000))
        return QStringLiteral("pg_restore did not end");
    const QString saida = QString::fromLocal8Bit(restore.readAll());
    if (restore.exitStatus() == QProcess::NormalExit && restore.exitCode() == 0)
        return {};
    // A failure without output still needs a text, because an empty one means success.
    return saida.isEmpty() ? QStringLiteral("pg_restore failed") : saida;
}

BancoTeste::BancoTeste(const QString& prefixo)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    db = bancoComEstrutura(prefixo);
    conn = PQconnectdb(pg.conninfo(db).toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn));
    escreveConfIni(dir.path(), db);
    ShellHooks hooks;
    // The hooks do nothing, so a message cannot block a test and terminate cannot end the process.
    // A failed connection is therefore noticed only by the check after the modules are built.
    hooks.showMessage = [](const QString&) {};
    hooks.exibe_alerta = [](const QString&, const QString&) {};
    hooks.terminate = [] {};
    dm = std::make_unique<DataModules>(hooks, dir.path());
    if (!dm->dmgeral->UniConnection1.isConnected())
        throw std::runtime_error("no connection");
}

BancoTeste::~BancoTeste()
{
    // The data modules go first, while the folder they were started on and the database
    // connections are still there.
    dm.reset();
    m_admin.reset();
    PQfinish(conn);
}

// The caller owns the result and must clear it. A lost connection is noticed only by reading: the
// first read may just collect the server's parting message, and the second then finds the end of
// the stream and marks the connection bad. After PQreset the session is new, so settings and
// temporary tables of the old one are gone.
PGresult* BancoTeste::exec(const char* text)
{
    // A session cut while idle (a test restarted the server) is opened again first.
    if (PQconsumeInput(conn) == 1)
        (void)PQconsumeInput(conn);
    if (PQstatus(conn) == CONNECTION_BAD)
        PQreset(conn);
    return PQexec(conn, text);
}

// Accepts several statements in one text. PQexec runs them as one transaction unless the text
// holds its own transaction commands, so an error in one undoes the others too.
void BancoTeste::sql(const char* text)
{
    PGresult* r = exec(text);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string message = ok ? std::string() : PQresultErrorMessage(r);
    PQclear(r);
    if (!ok)
        throw std::runtime_error(message);
}

// Opened at the first call and kept, so tests that do not need it pay nothing. The reference is
// valid as long as this object lives.
platform::db::Connection& BancoTeste::admin()
{
    if (!m_admin)
        m_admin = conexaoSuperusuario(db);
    return *m_admin;
}

// Gives the first column of the first row. No row, a null and a failed statement all come back as
// an empty string; unlike sql(), it does not throw.
QString BancoTeste::value(const char* text)
{
    PGresult* r = exec(text);
    QString v = PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    PQclear(r);
    return v;
}

// The list of programs has to be filled first, because the rights are one row for each program
// found there. User 1 is the one that abreLogin and abreAcessos look for.
void BancoTeste::usuarioComTodosOsAcessos()
{
    sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM')");
    (void)garanteProgramas(dm->dmgeral->UniConnection1);
    sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
        "select 1, codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from programas");
}

// Leaves qryLogin on user 1 as a login would. The user has to be inserted beforehand, or the query
// opens with no row.
void BancoTeste::abreLogin()
{
    auto& q = dm->dmgeral->qryLogin;
    q.close();
    q.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where idusuario = 1"));
    q.open();
}

void BancoTeste::abreAcessos()
{
    auto& q = dm->dmgeral->qryPermissao;
    q.close();
    q.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
    q.open();
}

} // namespace kiv::shell::testing
