/*
 * Sets up and runs a private MariaDB server for the tests of one process. start() makes the
 * certificates, fills a data folder, launches the daemon and tries to connect until it answers.
 * The same configure() serves that readiness check, the administrative statements and the tests'
 * own connections, so all of them use one address and one authority. m_port carries the outcome:
 * zero means there is no server to use, and m_why then holds the reason.
 */
#include "platform/testing/MariaDbTestServer.h"

#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/testing/ServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace kiv::testing {

namespace {

// Listening on port 0 makes the system pick a port. The listener closes on return, which releases
// the port for the daemon to bind; 0 reports failure.
int freePort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

} // namespace

MariaDbTestServer& MariaDbTestServer::instance()
{
    // Built on the first call and destroyed at normal process exit, which stops the daemon. A
    // failed start is not tried again: later calls get the same object, with its port at 0.
    static MariaDbTestServer server;
    return server;
}

MariaDbTestServer::MariaDbTestServer() : m_dir(serverFolder(QStringLiteral("mariadbtest")))
{
    // start() can fail after it has stored a port, so the port is cleared here; otherwise
    // available() would report a server that never answered.
    if (!start())
        m_port = 0;
}

bool MariaDbTestServer::start()
{
    const QString installDb = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
    // Given a folder list, Qt searches those folders instead of PATH, and an ordinary user's PATH
    // often lacks /usr/sbin.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")});
    if (installDb.isEmpty() || daemon.isEmpty()) {
        m_why = QStringLiteral("mariadb-server is not installed");
        return false;
    }
    if (!m_dir->isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    const QString data = m_dir->path() + QStringLiteral("/data");
    QDir().mkpath(data);
    const bool root = ::geteuid() == 0;
    // The server refuses to run as root; the mysql account owns its files then.
    auto asServerUser = [&](const QString& program, QStringList args) {
        // As root, "mariadb-install-db --no-defaults" becomes "runuser -u mysql --
        // mariadb-install-db --no-defaults". The prepends run backwards to build that order, and
        // "--" keeps runuser from reading the program's options as its own.
        if (!root)
            return std::pair {program, args};
        args.prepend(program);
        args.prepend(QStringLiteral("--"));
        args.prepend(QStringLiteral("mysql"));
        args.prepend(QStringLiteral("-u"));
        return std::pair {QStringLiteral("runuser"), args};
    };
    // A throwaway authority and a server certificate for 127.0.0.1, made by the openssl program.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        m_why = QStringLiteral("openssl is not installed");
        return false;
    }
    const QString d = m_dir->path() + u'/';
    // The order matters: the authority's key and certificate, then the server's key and signing
    // request, then the signing, which reads the files of both earlier steps and san.cnf. With
    // -nodes the keys have no passphrase, so nothing stops to ask for one.
    const QList<QStringList> passos {
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Kiv Test MariaDB CA"),
         QStringLiteral("-keyout"), d + QStringLiteral("ca.key"), QStringLiteral("-out"), d + QStringLiteral("ca.pem")},
        {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), d + QStringLiteral("server.key"), QStringLiteral("-out"),
         d + QStringLiteral("server.csr")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), d + QStringLiteral("server.csr"), QStringLiteral("-CA"),
         d + QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), d + QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), d + QStringLiteral("san.cnf"),
         QStringLiteral("-out"), d + QStringLiteral("server.pem")},
    };
    {
        QFile san(d + QStringLiteral("san.cnf"));
        if (!san.open(QIODevice::WriteOnly) || san.write("subjectAltName=IP:127.0.0.1\n") < 0) {
            m_why = QStringLiteral("cannot write the certificate extensions");
            return false;
        }
    }
    for (const QStringList& passo : passos) {
        QProcess p;
        p.start(openssl, passo);
        // waitForFinished() is also false when the program could not be started, so that case ends
        // here too.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            m_why = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
    }
    // Everything made so far belongs to root, while the mysql account has to read server.key and
    // write in the data folder. Hence its place after the certificates and before the
    // installation.
    if (root)
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("mysql:mysql"), m_dir->path()});
    // --no-defaults keeps the machine's own option files out, and MariaDB accepts it only as the
    // first option.
    auto [prog, args] = asServerUser(installDb, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                                 QStringLiteral("--auth-root-authentication-method=normal")});
    QProcess install;
    dieWithTestProcess(install, SIGTERM);   // runuser passes it on
    install.start(prog, args);
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        m_why = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
        return false;
    }
    // The free port is only free when it is asked for: another test process may take it before
    // the server binds it, so a port found taken is replaced by another.
    for (int tentativa = 0;; ++tentativa) {
        m_port = freePort();
        if (m_port == 0) {
            m_why = QStringLiteral("no free TCP port on 127.0.0.1");
            return false;
        }
        // The server is our child (as the mysql account under root): it gets SIGKILL if we die.
        const ServerAccount account = serverAccount("mysql");
        const QString log = m_dir->path() + QStringLiteral("/server.log");
        // Both output streams go to one file, which is searched below for the reason of a failed
        // start.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(log);
        m_server.setStandardInputFile(QProcess::nullDevice());
        dieWithTestProcess(m_server, SIGKILL, account);
        // Socket, pid file and data all lie in the temporary folder, apart from those of a MariaDB
        // installed on the machine.
        m_server.start(daemon, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                QStringLiteral("--socket=") + m_dir->path() + QStringLiteral("/sock"),
                                QStringLiteral("--port=%1").arg(m_port), QStringLiteral("--bind-address=127.0.0.1"),
                                QStringLiteral("--skip-grant-tables"),
                                QStringLiteral("--ssl-ca=") + d + QStringLiteral("ca.pem"),
                                QStringLiteral("--ssl-cert=") + d + QStringLiteral("server.pem"),
                                QStringLiteral("--ssl-key=") + d + QStringLiteral("server.key"),
                                QStringLiteral("--require-secure-transport=ON"),
                                QStringLiteral("--pid-file=") + m_dir->path() + QStringLiteral("/pid")});
        QElapsedTimer t;
        t.start();
        // A connection that succeeds is the proof of readiness, as a started process may not be
        // listening yet. Each try uses a new connection object, and configure() can already serve
        // it because m_port was set above.
        while (t.elapsed() < 60000) {
            platform::db::MySqlConnection c;
            configure(c);
            try {
                c.connect();
                return true;
            } catch (const platform::db::ConnectionError&) {
                QThread::msleep(50);
            }
            if (m_server.state() == QProcess::NotRunning)
                break;
        }
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        const QByteArray texto = f.readAll();
        // Just a taken port is worth another round, since other errors would come back the same.
        // Counting from 0, tentativa allows five ports at most.
        if (tentativa < 4 && m_server.state() == QProcess::NotRunning && texto.contains("Address already in use"))
            continue;
        m_why = QStringLiteral("mariadbd did not start: ") + QString::fromLocal8Bit(texto);
        return false;
    }
}

void MariaDbTestServer::configure(platform::db::MySqlConnection& connection, const QString& database) const
{
    // The host has to stay the address named in the server's certificate, and caFile() the
    // authority that signed it.
    connection.setServer(host());
    connection.setPort(m_port);
    connection.setUsername(user());
    connection.setDatabase(database);
    connection.setTlsCa(caFile());
}

QString MariaDbTestServer::caFile() const
{
    return m_dir->path() + QStringLiteral("/ca.pem");
}

QString MariaDbTestServer::createDatabase(const QString& prefix)
{
    // With prefix "t" in process 4321, the first call gives t_4321_1 and the next t_4321_2. The
    // counter is shared by all prefixes.
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(++m_counter);
    execAdmin(QStringLiteral("create database `%1` character set utf8mb4").arg(name));
    return name;
}

void MariaDbTestServer::execAdmin(const QString& sql)
{
    // Each call opens its own connection, so session settings made by one statement do not reach
    // the next.
    platform::db::MySqlConnection c;
    configure(c);
    c.connect();
    c.execSql(sql);
}

MariaDbTestServer::~MariaDbTestServer()
{
    // SIGTERM lets the daemon shut down in order, for up to 20 s, before SIGKILL. When start()
    // gave up before the launch there is nothing to stop.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(20000))
            m_server.kill();
    }
}

} // namespace kiv::testing
