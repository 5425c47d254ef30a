/*
 * Gives a test process its own PostgreSQL cluster, or points it at an outside server named in the
 * environment. Starting goes from finding the binaries, through a private folder filled by initdb
 * or by copying a template cluster, to launching postgres and pinging it until it answers.
 * Template folders are shared between processes under file locks and appear in place by rename, so
 * a reader finds them complete or not at all. Handing out a database, a statement or a conninfo
 * sets m_used, after which the cluster is not swapped for a template copy.
 */
#include "PgTestServer.h"

#include "platform/testing/ServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <libpq-fe.h>
#include <csignal>
#include <stdexcept>
#include <cstring>
#include <unistd.h>
#include <fcntl.h>
#include <sys/file.h>

namespace kiv::testing {

namespace {

// A function-local static, so the list exists whenever it is first asked for, whatever the order
// of static initialisation.
QStringList& serverSettings()
{
    static QStringList settings;
    return settings;
}

QString findBindir()
{
    QProcess p;
    p.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    // A pg_config that is not installed makes the wait return false, and the search goes on to the
    // versioned folders.
    if (p.waitForFinished(10000) && p.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        // pg_config can be installed without the server, so its answer counts only if initdb is
        // really there.
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    // Newest version first: with 16 and 14 both installed, 16 is used.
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
    // Port 0 lets the system choose. The socket closes on return, so the number is only a
    // candidate for postgres to bind.
    if (!s.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no free TCP port on 127.0.0.1");
    return s.serverPort();
}


} // namespace

void PgTestServer::initdb(const QString& dataDir, const ServerAccount& account) const
{
    QProcess initdb;
    // Both output streams are read as one, so the exception below carries what initdb wrote to
    // stderr too.
    initdb.setProcessChannelMode(QProcess::MergedChannels);
    dieWithTestProcess(initdb, SIGKILL, account);
    initdb.start(m_bindir + QStringLiteral("/initdb"),
                 {QStringLiteral("-D"), dataDir, QStringLiteral("-U"), m_user, QStringLiteral("--auth=trust"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                  QStringLiteral("--no-sync")});
    if (!initdb.waitForFinished(120000) || initdb.exitStatus() != QProcess::NormalExit || initdb.exitCode() != 0)
        throw std::runtime_error("test cluster: initdb failed: " + initdb.readAll().toStdString());
}

// The version is the name of the folder above bin: with /usr/lib/postgresql/16/bin and a template
// path /tmp/x, the result is /tmp/x-16. Needs m_bindir set.
QString PgTestServer::pastaModelos() const
{
    // One folder per server version: binaries of another version make their own.
    return qEnvironmentVariable("KIV_TEST_PG_TEMPLATE") + u'-' + QFileInfo(m_bindir).dir().dirName();
}

// Makes the template under an exclusive lock if it is absent, then copies it with the lock
// released, since a finished template is not written to again here. On false, m_dataDir is left
// absent for the initdb that start() falls back to.
bool PgTestServer::copiaModelo(const ServerAccount& account)
{
    const QString pasta = pastaModelos();
    if (!QDir().mkpath(QFileInfo(pasta).path()))
        return false;
    {
        // The first test process of the run makes it; the others wait on the lock, then copy.
        const QByteArray trava = QFile::encodeName(pasta + QStringLiteral(".lock"));
        const int fd = ::open(trava.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::flock(fd, LOCK_EX);
        // The folder gets its name only by the rename below, so a PG_VERSION in it means a
        // finished initdb.
        bool pronto = QFile::exists(pasta + QStringLiteral("/PG_VERSION"));
        if (!pronto) {
            // Built beside the final folder, which keeps the rename within one parent directory.
            // The pid keeps it apart from what another process left.
            const QString novo = pasta + QStringLiteral(".novo-") + QString::number(::getpid());
            QDir(novo).removeRecursively();
            QDir().mkpath(novo);
            // initdb runs as this account and must be able to create the data folder inside.
            if (account.valid && ::chown(QFile::encodeName(novo).constData(), account.uid, account.gid) != 0) {
                ::close(fd);
                return false;
            }
            try {
                initdb(novo + QStringLiteral("/data"), account);
                pronto = QDir().rename(novo + QStringLiteral("/data"), pasta);
            } catch (const std::exception&) {
                pronto = false;
            }
            // After a success this removes the emptied shell, after a failure the half-made
            // cluster.
            QDir(novo).removeRecursively();
        }
        ::close(fd);
        if (!pronto)
            return false;
    }
    QProcess cp;
    // The -a keeps owner and modes, which postgres checks on its data folder. m_dataDir must not
    // exist yet, or cp would put the copy inside it.
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), pasta, m_dataDir});
    if (!cp.waitForFinished(120000) || cp.exitStatus() != QProcess::NormalExit || cp.exitCode() != 0) {
        // initdb refuses a folder that is not empty, so a partial copy has to go before the
        // fallback.
        QDir(m_dataDir).removeRecursively();
        return false;
    }
    return true;
}

// Replaces the whole list; launch() reads it at each start of the server.
void PgTestServer::setServerSettings(const QStringList& settings) { serverSettings() = settings; }

PgTestServer& PgTestServer::instance()
{
    static PgTestServer server;
    return server;
}

PgTestServer::PgTestServer()
{
    // With an outside server m_own stays false, which turns stop() and restart() into no-ops and
    // keeps bancoModelo() off the templates.
    const QByteArray host = qgetenv("KIV_TEST_PGHOST");
    if (!host.isEmpty()) {
        m_host = QString::fromLocal8Bit(host);
        // Gives 0 when the variable is unset or not a number; both end up as 5432.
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
    // Set before anything is launched, because stop() does nothing without it and launch() relies
    // on stop() when the server fails to answer.
    m_own = true;
    m_bindir = findBindir();
    // The server refuses to run as root: the cluster belongs to the postgres account then.
    const ServerAccount account = serverAccount("postgres");
    if (::geteuid() == 0 && !account.valid)
        throw std::runtime_error("test cluster: no postgres account to run the server as");
    m_dir = serverFolder(QStringLiteral("pgtest"));
    if (!m_dir->isValid())
        throw std::runtime_error("cannot create a temporary folder for the test cluster");
    m_dataDir = m_dir->path() + QStringLiteral("/data");
    // libpq takes a host that begins with a slash as a socket folder; launch() passes the same
    // path to postgres as -k.
    m_host = m_dir->path();
    m_user = QStringLiteral("kiv_test");
    if (account.valid && ::chown(QFile::encodeName(m_dir->path()).constData(), account.uid, account.gid) != 0)
        throw std::runtime_error(std::string("test cluster: cannot hand the folder to the postgres account: ")
                                 + std::strerror(errno));

    // A cluster made once for the whole run and copied is much faster than initdb in every test process.
    if (qEnvironmentVariableIsEmpty("KIV_TEST_PG_TEMPLATE") || !copiaModelo(account))
        initdb(m_dataDir, account);

    m_port = freePort();
    serve();
}

// Tries 0 to 3 may report a taken port and get another; try 4 passes false, so launch() succeeds
// or throws and the loop ends after five launches at most.
void PgTestServer::serve()
{
    // The free port is only free when it is asked for: another test process may take it before
    // the server binds it, so a port found taken is replaced by another.
    for (int tentativa = 0;; ++tentativa) {
        if (launch(tentativa < 4))
            return;
        m_port = freePort();
    }
}

bool PgTestServer::launch(bool portaPodeMudar)
{
    const ServerAccount account = serverAccount("postgres");
    // The server is our child, not a daemon: it gets SIGQUIT (immediate shutdown) if we die.
    const QString log = m_dir->path() + QStringLiteral("/server.log");
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // The file is truncated at each start, so the search for the port error below sees this launch
    // alone.
    m_server.setStandardOutputFile(log);
    m_server.setStandardInputFile(QProcess::nullDevice());
    dieWithTestProcess(m_server, SIGQUIT, account);
    QStringList args {QStringLiteral("-D"), m_dataDir, QStringLiteral("-k"), m_host, QStringLiteral("-p"),
                      QString::number(m_port), QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                      QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
                      QStringLiteral("synchronous_commit=off"), QStringLiteral("-c"), QStringLiteral("full_page_writes=off"),
                      QStringLiteral("-c"), QStringLiteral("max_connections=60")};
    // These come last because postgres lets a later -c override an earlier one of the same name.
    for (const QString& s : serverSettings())
        args << QStringLiteral("-c") << s;
    m_server.start(m_bindir + QStringLiteral("/postgres"), args);
    if (!m_server.waitForStarted(10000))
        throw std::runtime_error("test cluster: postgres did not start");
    // Uses endereco() because conninfo() would mark the cluster as used before any test touched
    // it.
    const QByteArray ping = endereco(QStringLiteral("postgres"), false).toUtf8();
    QElapsedTimer t;
    t.start();
    while (PQping(ping.constData()) != PQPING_OK) {
        // Waiting for the process to end doubles as the pause between tries.
        if (m_server.waitForFinished(20) || t.elapsed() > 60000) {
            const bool terminou = m_server.state() == QProcess::NotRunning;
            QFile f(log);
            f.open(QIODevice::ReadOnly);
            const QByteArray texto = f.readAll();
            // Only a server that has ended with this message is worth another port; any other
            // failure, or a timeout, is thrown with the log.
            if (terminou && portaPodeMudar && texto.contains("Address already in use"))
                return false;
            stop();
            throw std::runtime_error("test cluster: the server did not come up: " + texto.toStdString());
        }
    }
    return true;
}

// The port is kept, so conninfo strings handed out earlier still work; if it was taken meanwhile,
// launch(false) throws.
bool PgTestServer::restart(const std::function<void()>& whileDown)
{
    if (!m_own || m_server.state() == QProcess::NotRunning)
        return false;
    m_used = true;
    stopClean(whileDown);
    (void)launch(false);
    return true;
}

void PgTestServer::stopClean(const std::function<void()>& whileDown)
{
    // SIGINT is the fast shutdown: every session is cut, and what was committed is kept (the
    // cluster commits asynchronously, so an immediate stop could lose the last rows).
    ::kill(static_cast<pid_t>(m_server.processId()), SIGINT);
    // `whileDown` may read or copy the data folder, so it must not run until the process has gone.
    if (!m_server.waitForFinished(60000))
        throw std::runtime_error("test cluster: the server did not stop");
    if (whileDown)
        whileDown();
}

namespace {

// An flock held for the scope; released by the kernel too when the process dies.
class Trava {
public:
    explicit Trava(const QString& arquivo)
        : m_fd(::open(QFile::encodeName(arquivo).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0644))
    {
    }
    ~Trava()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice and drop the lock early.
    Trava(const Trava&) = delete;
    Trava& operator=(const Trava&) = delete;
    // Waits until the lock is granted. A second call on the same object converts the lock, and
    // another process may get in between. False when the file could not be opened.
    [[nodiscard]] bool trava(int modo) { return m_fd >= 0 && ::flock(m_fd, modo) == 0; }

private:
    int m_fd;
};

// `para` must not exist, or cp would nest the copy inside it.
bool copiaPasta(const QString& de, const QString& para)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), de, para});
    return cp.waitForFinished(120000) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

} // namespace

// Tries a copy under the shared lock, then again under the exclusive one, and only then fills the
// database and publishes this cluster as the template. Callers must use the returned name: it is
// `nome` itself on the shared paths, a unique one otherwise.
QString PgTestServer::bancoModelo(const QString& nome, const QString& versao,
                                  const std::function<void(const QString&)>& prepara)
{
    const bool compartilhado = m_own && !m_used && !qEnvironmentVariableIsEmpty("KIV_TEST_PG_TEMPLATE");
    if (!compartilhado) {
        const QString banco = createDatabase(nome);
        prepara(banco);
        return banco;
    }
    // With templates at /tmp/x-16, `nome` m and `versao` a, the folder is /tmp/x-16-m-a; the lock,
    // /tmp/x-16-m.lock, serves all versions of that name.
    const QString raiz = pastaModelos() + u'-' + nome + u'-';
    const QString pasta = raiz + versao;
    // Copiers hold it shared; the one that makes a cluster, or removes an old one, holds it alone.
    Trava trava(pastaModelos() + u'-' + nome + QStringLiteral(".lock"));
    // Copies beside the live data folder first, so a failed copy leaves the running server
    // untouched. The restart may change the port, which is harmless while no conninfo has been
    // handed out.
    const auto copia = [&] {
        const QString nova = m_dir->path() + QStringLiteral("/data.modelo");
        if (!copiaPasta(pasta, nova)) {
            QDir(nova).removeRecursively();
            return false;
        }
        // The server is bare (nothing used it), so nothing is lost when it starts again on the copy.
        ::kill(static_cast<pid_t>(m_server.processId()), SIGQUIT);
        m_server.waitForFinished(20000);
        QDir(m_dataDir).removeRecursively();
        if (!QDir().rename(nova, m_dataDir))
            throw std::runtime_error("test cluster: the copy of the template cluster could not be moved in place");
        serve();
        return true;
    };
    if (trava.trava(LOCK_SH) && QFile::exists(pasta + QStringLiteral("/PG_VERSION")) && copia()) {
        m_used = true;
        return nome;
    }
    // Without the lock nothing shared may be written, so this process fills a database of its own.
    if (!trava.trava(LOCK_EX)) {
        m_used = true;
        const QString banco = createDatabase(nome);
        prepara(banco);
        return banco;
    }
    // Another process may have made it while the lock was let go.
    if (QFile::exists(pasta + QStringLiteral("/PG_VERSION")) && copia()) {
        m_used = true;
        return nome;
    }
    execAdmin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(nome));
    prepara(nome);
    m_used = true;
    // Other versions, and halves left by a process that died making one, go.
    const QFileInfo prefixo(raiz);
    // The exclusive lock means no copier is reading these folders while they are removed.
    for (const QFileInfo& outra : prefixo.dir().entryInfoList({prefixo.fileName() + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (outra.filePath() != pasta)
            QDir(outra.filePath()).removeRecursively();
    }
    const QString nova = raiz + QStringLiteral(".novo-") + QString::number(::getpid());
    bool feito = false;
    // Copied with the server stopped, so the files are consistent. A failure here is no error:
    // this process still has its filled database, and a later one can make the template.
    stopClean([&] { feito = copiaPasta(m_dataDir, nova) && QDir().rename(nova, pasta); });
    if (!feito)
        QDir(nova).removeRecursively();
    serve();
    return nome;
}

void PgTestServer::stop()
{
    if (!m_own)
        return;
    // Cleared first, so the destructor does nothing after an explicit stop().
    m_own = false;
    if (m_server.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_server.processId()), SIGQUIT);   // immediate shutdown: throwaway data
    if (!m_server.waitForFinished(20000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

PgTestServer::~PgTestServer()
{
    stop();
}

QString PgTestServer::conninfo(const QString& dbname, bool tcp) const
{
    // The caller can connect from now on, so the data folder must no longer be replaced; hence the
    // mutable flag in a const method.
    m_used = true;
    return endereco(dbname, tcp);
}

QString PgTestServer::endereco(const QString& dbname, bool tcp) const
{
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(tcp ? QStringLiteral("127.0.0.1") : m_host)
        .arg(m_port)
        .arg(m_user, dbname);
}

void PgTestServer::execAdmin(const QString& sql)
{
    m_used = true;
    PGconn* c = PQconnectdb(endereco(QStringLiteral("postgres"), false).toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The text belongs to the connection and must be copied before PQfinish frees it; the same
        // goes for the result's message and PQclear below.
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
    // For example t_4242_1, then t_4242_2: the counter separates databases within a process, the
    // pid those of processes sharing an outside server.
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(++m_counter);
    execAdmin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" ENCODING 'UTF8'").arg(name, templateName));
    return name;
}

void PgTestServer::dropDatabase(const QString& name)
{
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

} // namespace kiv::testing
