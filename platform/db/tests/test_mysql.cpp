// The MySQL side against a real MariaDB server started here on 127.0.0.1.
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

// Starts a throwaway MariaDB server in a temporary folder and runs the MySQL connection, query and
// transaction classes against it. One server serves the whole suite: it is started before the
// first test, and each test then gets a new connection and an empty table. If the server cannot be
// started, its pointer stays null and the tests are skipped with the stored reason. Port numbers
// come from binding a loopback socket to port 0, reading back what the kernel chose and closing
// the socket again.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

class MariaDbServer {
public:
    // Returns true only after a real client connection has succeeded. On failure it returns false
    // with the cause in why. The steps depend on each other: the data folder must exist before the
    // change of owner, and the system tables must be installed before the daemon starts.
    bool start(QString& why)
    {
        const QString installDb = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
        // Given a list of folders, findExecutable searches only those and not PATH, so the daemon
        // is looked for in /usr/sbin, which an ordinary user's PATH may lack.
        QString daemon = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")});
        if (installDb.isEmpty() || daemon.isEmpty()) {
            why = QStringLiteral("mariadb-server is not installed");
            return false;
        }
        if (!m_dir.isValid()) {
            why = QStringLiteral("no temporary folder");
            return false;
        }
        const QString data = m_dir.path() + QStringLiteral("/data");
        QDir().mkpath(data);
        m_socket = m_dir.path() + QStringLiteral("/sock");
        const bool root = ::geteuid() == 0;
        // the server refuses to run as root; the mysql account owns its files then
        auto asServerUser = [&](const QString& program, QStringList args) {
            if (!root)
                return std::pair{program, args};
            // Each prepend goes in front of the last, so the words are added in reverse. The
            // result reads: runuser -u mysql -- program args. The "--" keeps runuser from taking
            // the server's options as its own.
            args.prepend(program);
            args.prepend(QStringLiteral("--"));
            args.prepend(QStringLiteral("mysql"));
            args.prepend(QStringLiteral("-u"));
            return std::pair{QStringLiteral("runuser"), args};
        };
        // The temporary folder was created by root and is open to its owner only. Without the new
        // owner the mysql account could not enter it, so this has to come before the install.
        if (root)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("mysql:mysql"), m_dir.path()});
        // --no-defaults keeps the machine's own option files out of the test server, and it has to
        // be the first option to be accepted.
        auto [prog, args] = asServerUser(installDb, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                                     QStringLiteral("--auth-root-authentication-method=normal")});
        QProcess install;
        install.start(prog, args);
        // waitForFinished is also false when the program never started or ran past 60 seconds, so
        // the exit code is looked at only after a finished run.
        if (!install.waitForFinished(60000) || install.exitCode() != 0) {
            why = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
            return false;
        }
        m_port = freePort();
        auto [dprog, dargs] = asServerUser(daemon, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                                    QStringLiteral("--socket=") + m_socket,
                                                    QStringLiteral("--port=%1").arg(m_port),
                                                    QStringLiteral("--bind-address=127.0.0.1"),
                                                    QStringLiteral("--skip-grant-tables"),
                                                    QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/pid")});
        // The daemon logs to standard error. Merging the channels lets the single readAll below
        // put that log into the failure text.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(dprog, dargs);
        QElapsedTimer t;
        t.start();
        // A running process does not yet accept clients, so readiness is tested by connecting,
        // with a new connection each round and 50 ms between rounds, for up to 30 seconds.
        while (t.elapsed() < 30000) {
            MySqlConnection c;
            configure(c);
            try {
                c.connect();
                return true;
            } catch (const ConnectionError&) {
                QThread::msleep(50);
            }
            // A daemon that has exited will not answer any more, so the wait ends early and its
            // output is reported.
            if (m_server.state() == QProcess::NotRunning)
                break;
        }
        why = QStringLiteral("mariadbd did not start: ") + QString::fromLocal8Bit(m_server.readAll());
        return false;
    }

    // Usable only once start() has picked the port, since m_port is 0 until then. No password is
    // set: the server runs with --skip-grant-tables and checks no accounts.
    void configure(MySqlConnection& c) const
    {
        c.setServer(QStringLiteral("127.0.0.1"));
        c.setPort(m_port);
        c.setUsername(QStringLiteral("root"));
    }

    // Asks for an orderly shutdown and kills the process only after 20 seconds without an exit.
    // The daemon must end before its data folder is removed.
    ~MariaDbServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate(); // runuser passes the signal on
            if (!m_server.waitForFinished(20000))
                m_server.kill();
        }
    }

private:
    // Declared before m_server so that it is destroyed after it: members go in reverse order, and
    // the folder is deleted once the process object is gone.
    QTemporaryDir m_dir;
    QProcess m_server;
    QString m_socket;
    int m_port = 0;
};

class MySqlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new MariaDbServer;
        // A null s_server is the mark SetUp() checks for. The reason lives in s_why, outside the
        // deleted object, so it is still there for each skipped test.
        if (!s_server->start(s_why)) {
            delete s_server;
            s_server = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, so the lines below never touch a null server, and
        // the test body does not run.
        if (!s_server)
            GTEST_SKIP() << s_why.toStdString();
        s_server->configure(conn);
        conn.connect();
        conn.execSql(QStringLiteral("create database if not exists central"));
        conn.execSql(QStringLiteral("use central"));
        // The server and its database outlive a single test, so the table is dropped and rebuilt
        // to give every test an empty one.
        conn.execSql(QStringLiteral("drop table if exists estrutura_kiv"));
        // InnoDB is needed for the rollback test, as an engine without transactions would keep the
        // row. decimal(18,4) leaves 14 digits before the point, just enough for
        // 12345678901234.5678.
        conn.execSql(QStringLiteral("create table estrutura_kiv (id int auto_increment primary key, "
                                    "tabela varchar(60), valor decimal(18,4), data datetime, obs text) engine=InnoDB"));
    }

    static MariaDbServer* s_server;
    static QString s_why;
    MySqlConnection conn;
};

MariaDbServer* MySqlTest::s_server = nullptr;
QString MySqlTest::s_why;

TEST_F(MySqlTest, ParametersTypesAndTransactions)
{
    // Holds a quote, a backslash, something shaped like a parameter and a comment marker. Any of
    // them would break the statement or change the value if the text were pasted in unescaped.
    const QString hostile = QStringLiteral("it's \\ a ':x' -- test");
    // Only three values are given: ':nao' stands inside quotes, so it is plain text and must be
    // stored as written.
    EXPECT_EQ(conn.execSql(QStringLiteral("insert into estrutura_kiv (tabela, valor, data, obs) values (:t, :v, :d, ':nao')"),
                           Params{{"t", hostile},
                                  {"v", QVariant::fromValue(Decimal::parse(QStringLiteral("12345678901234.5678")))},
                                  {"d", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))}}),
              1);
    MySqlQuery q(conn, QStringLiteral("select * from estrutura_kiv where tabela = :t and id > :min"));
    q.paramByName("t").setAsString(hostile);
    q.paramByName("min").setAsInteger(0);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("tabela").asString(), hostile);
    EXPECT_EQ(q.fieldByName("valor").dataType(), FieldType::Decimal);
    EXPECT_EQ(q.fieldByName("valor").asDecimal().toString(), "12345678901234.5678");
    EXPECT_EQ(q.fieldByName("data").asDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(q.fieldByName("obs").asString(), ":nao");
    // The column was created as id, so this also checks that field names are found without regard
    // to case.
    EXPECT_EQ(q.fieldByName("ID").dataType(), FieldType::Integer);
    EXPECT_THROW(q.edit(), DatasetError) << "read-only";
    q.close();

    {
        // The guard leaves its block without commit(), which must roll the insert back. The count
        // below is therefore 0.
        Transaction t(conn);
        conn.execSql(QStringLiteral("insert into estrutura_kiv (tabela) values ('X')"));
    }
    MySqlQuery c(conn, QStringLiteral("select count(*) as n from estrutura_kiv where tabela = 'X'"));
    c.open();
    EXPECT_EQ(c.fieldByName("n").asInteger(), 0);

    try {
        // A failed statement raises the same exception type as a failed connection, and its
        // message must name the missing table.
        conn.execSql(QStringLiteral("select * from nao_existe"));
        ADD_FAILURE() << "no error";
    } catch (const ConnectionError& e) {
        EXPECT_TRUE(e.message().contains("nao_existe"));
    }
}

TEST_F(MySqlTest, ConnectionErrorCarriesTheLibraryMessage)
{
    MySqlConnection bad;
    bad.setServer(QStringLiteral("127.0.0.1"));
    // The port has just been released and nothing is expected to listen on it, so connect() must
    // fail, give a message and leave the object disconnected.
    bad.setPort(freePort());
    bad.setUsername(QStringLiteral("root"));
    try {
        bad.connect();
        ADD_FAILURE() << "connected";
    } catch (const ConnectionError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(bad.isConnected());
}

} // namespace
