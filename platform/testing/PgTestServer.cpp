#include "PgTestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <stdexcept>
#include <unistd.h>

namespace kiv::testing {

namespace {

QString findBindir()
{
    QProcess p;
    p.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    if (p.waitForFinished(10000) && p.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    for (int v = 17; v >= 13; --v) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    throw std::runtime_error("PostgreSQL server binaries (initdb) not found");
}

int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free TCP port on 127.0.0.1");
    return s.serverPort();
}

} // namespace

PgTestServer& PgTestServer::instance()
{
    static PgTestServer server;
    return server;
}

PgTestServer::PgTestServer()
{
    const QByteArray host = qgetenv("KIV_TEST_PGHOST");
    if (!host.isEmpty()) {
        m_host = QString::fromLocal8Bit(host);
        m_port = qEnvironmentVariableIntValue("KIV_TEST_PGPORT");
        if (m_port == 0)
            m_port = 5432;
        m_user = qEnvironmentVariable("KIV_TEST_PGUSER", QStringLiteral("postgres"));
        return;
    }
    start();
}

void PgTestServer::start()
{
    m_own = true;
    m_bindir = findBindir();
    m_asPostgresUser = (::geteuid() == 0);
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kiv-pgtest-XXXXXX"));
    if (!m_dir->isValid())
        throw std::runtime_error("cannot create a temporary folder for the test cluster");
    m_dataDir = m_dir->path() + QStringLiteral("/data");
    m_host = m_dir->path();
    m_user = QStringLiteral("kiv_test");
    m_port = freePort();

    auto run = [this](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (m_asPostgresUser)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), program} + args);
        else
            p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error("test cluster: " + program.toStdString() + " failed: "
                                     + p.readAll().toStdString());
    };

    if (m_asPostgresUser) {
        // The server refuses to run as root: the cluster belongs to the postgres account.
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir->path()});
    }
    run(m_bindir + QStringLiteral("/initdb"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), m_user, QStringLiteral("--auth=trust"),
         QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
    const QString opts = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                        "-c synchronous_commit=off -c full_page_writes=off -c max_connections=60")
                             .arg(m_host)
                             .arg(m_port);
    run(m_bindir + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), m_dataDir, QStringLiteral("-o"), opts, QStringLiteral("-l"),
         m_dir->path() + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
         QStringLiteral("start")});
}

void PgTestServer::stop()
{
    if (!m_own)
        return;
    m_own = false;
    QStringList args{QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
                     QStringLiteral("-w"), QStringLiteral("stop")};
    if (m_asPostgresUser)
        QProcess::execute(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                      m_bindir + QStringLiteral("/pg_ctl")} + args);
    else
        QProcess::execute(m_bindir + QStringLiteral("/pg_ctl"), args);
}

PgTestServer::~PgTestServer()
{
    stop();
}

QString PgTestServer::conninfo(const QString& dbname, bool tcp) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(tcp ? QStringLiteral("127.0.0.1") : m_host)
        .arg(m_port)
        .arg(m_user, dbname);
}

void PgTestServer::execAdmin(const QString& sql)
{
    PGconn* c = PQconnectdb(conninfo(QStringLiteral("postgres")).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string err = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("test cluster: " + err);
    }
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string err = ok ? std::string() : std::string(PQresultErrorMessage(r));
    PQclear(r);
    PQfinish(c);
    if (!ok)
        throw std::runtime_error("test cluster: " + err);
}

QString PgTestServer::createDatabase(const QString& prefix)
{
    return createDatabase(prefix, QStringLiteral("template0"));
}

QString PgTestServer::createDatabase(const QString& prefix, const QString& templateName)
{
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++m_counter);
    execAdmin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" ENCODING 'UTF8'").arg(name, templateName));
    return name;
}

void PgTestServer::dropDatabase(const QString& name)
{
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

} // namespace kiv::testing
