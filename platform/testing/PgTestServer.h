// A throwaway PostgreSQL cluster for tests: one per test process, on a Unix socket and 127.0.0.1.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

namespace kiv::testing {

struct ServerAccount;

class PgTestServer {
public:
    // Starts the cluster on first use and stops it when the process ends, however it ends.
    // With KIV_TEST_PGHOST / KIV_TEST_PGPORT / KIV_TEST_PGUSER set, uses that server instead. With
    // KIV_TEST_PG_TEMPLATE set (the tests of a build share one), the cluster is a copy of that folder's, which the
    // first test process makes, instead of a new initdb.
    static PgTestServer& instance();
    // Settings ("name=value", each passed as -c after the defaults, so they win) for the cluster this process
    // starts; called before instance(). A bench with more sessions than the default allows sets them here.
    static void setServerSettings(const QStringList& settings);

    QString host() const { return m_host; }   // Unix socket folder
    int port() const { return m_port; }        // also listening on 127.0.0.1
    QString user() const { return m_user; }    // superuser, no password (trust)

    // A fresh empty database with a unique name.
    QString createDatabase(const QString& prefix = QStringLiteral("t"));
    // A fresh database copied from `templateName`, which nobody may be connected to: much faster
    // than building the same structure again in every test.
    QString createDatabase(const QString& prefix, const QString& templateName);
    void dropDatabase(const QString& name);
    // A database `nome` that `prepara` fills once, for tests to copy with createDatabase(prefix, the name
    // returned). With KIV_TEST_PG_TEMPLATE the first test process of the run keeps its cluster holding it under
    // `versao` (what its contents depend on: another version makes it again and the old one goes), and a
    // process whose cluster nothing used yet starts again on a copy instead of running `prepara`. Otherwise (an
    // outside server, a cluster already used) `prepara` runs here on a new database of a unique name.
    QString bancoModelo(const QString& nome, const QString& versao, const std::function<void(const QString&)>& prepara);
    // libpq conninfo for a database on the socket, or over TCP when `tcp` is set.
    QString conninfo(const QString& dbname, bool tcp = false) const;
    // Runs one statement as superuser on the "postgres" database; throws on error.
    void execAdmin(const QString& sql);

    // Stops the server (every session is cut, committed rows kept), runs `whileDown`, starts it again.
    // Returns false, doing nothing, on a server this process did not start.
    bool restart(const std::function<void()>& whileDown = {});

    void stop();
    ~PgTestServer();

private:
    PgTestServer();
    void start();
    void initdb(const QString& dataDir, const ServerAccount& account) const;
    // The run's template cluster (KIV_TEST_PG_TEMPLATE), made by the first test process that needs it, copied to
    // this server's folder; false when it could not be had (initdb then runs here).
    [[nodiscard]] bool copiaModelo(const ServerAccount& account);
    // The folder of the run's template clusters for this server version.
    QString pastaModelos() const;
    // The server on this folder's cluster, on its port while free, else on another one.
    void serve();
    // Stops the server cleanly (what was committed is on disk) and runs `whileDown`.
    void stopClean(const std::function<void()>& whileDown);
    // The server process, until it answers; false when its port was taken first and may change.
    [[nodiscard]] bool launch(bool portaPodeMudar);
    QString endereco(const QString& dbname, bool tcp) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    QString m_bindir;
    QString m_dataDir;
    QString m_host;
    QString m_user;
    int m_port = 0;
    int m_counter = 0;
    bool m_own = false;
    mutable bool m_used = false;   // a database, a statement or a conninfo was handed out: the cluster is no longer bare
};

} // namespace kiv::testing
