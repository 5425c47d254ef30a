// A throwaway MariaDB server for tests: one per test process, on 127.0.0.1 at a free port.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace kiv::platform::db {
class MySqlConnection;
}

namespace kiv::testing {

class MariaDbTestServer {
public:
    // Starts the server on first use and stops it when the process ends. When the server
    // cannot start, available() is false and why() says so (tests skip then).
    static MariaDbTestServer& instance();

    [[nodiscard]] bool available() const { return m_port != 0; }
    [[nodiscard]] QString why() const { return m_why; }
    // The server speaks TLS only, with a certificate for 127.0.0.1 from a throwaway authority; this is
    // that authority (PEM), which configure() trusts.
    [[nodiscard]] QString caFile() const;
    [[nodiscard]] QString host() const { return QStringLiteral("127.0.0.1"); }
    [[nodiscard]] int port() const { return m_port; }
    // Grants are not checked: any user and password connect.
    [[nodiscard]] QString user() const { return QStringLiteral("root"); }

    // Server, port and user of a connection to `database` (empty: none chosen).
    void configure(platform::db::MySqlConnection& connection, const QString& database = {}) const;
    // A fresh empty database with a unique name.
    [[nodiscard]] QString createDatabase(const QString& prefix = QStringLiteral("t"));
    // Runs one statement with no database chosen; throws DbError on failure.
    void execAdmin(const QString& sql);

    ~MariaDbTestServer();
    MariaDbTestServer(const MariaDbTestServer&) = delete;
    MariaDbTestServer& operator=(const MariaDbTestServer&) = delete;

private:
    MariaDbTestServer();
    bool start();

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_server;
    QString m_why;
    int m_port = 0;
    int m_counter = 0;
};

} // namespace kiv::testing
