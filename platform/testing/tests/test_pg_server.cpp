// The throwaway cluster answers on both the socket and 127.0.0.1, and does not outlive its test process.
#include "platform/testing/PgTestServer.h"
#include "platform/testing/ServerProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

using kiv::testing::PgTestServer;

TEST(PgTestServer, AnswersOnSocketAndTcp)
{
    auto& server = PgTestServer::instance();
    const QString db = server.createDatabase();
    for (bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "tcp" : "socket");
        PGconn* c = PQconnectdb(server.conninfo(db, tcp).toUtf8().constData());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PGresult* r = PQexec(c, "select current_database()");
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
        EXPECT_EQ(QString::fromUtf8(PQgetvalue(r, 0, 0)), db);
        PQclear(r);
        PQfinish(c);
    }
    server.dropDatabase(db);
}

TEST(PgTestServer, StopsWhenTheTestProcessIsKilledAndItsFolderGoesAtTheNextStart)
{
    if (!qEnvironmentVariableIsEmpty("KIV_TEST_PGHOST"))
        GTEST_SKIP() << "an outside server is not ours to stop";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start: it writes where the parent reads.
    QTemporaryDir scratch;
    constexpr const char* kReport = "KIV_TEST_DEATH_REPORT";
    if (qEnvironmentVariableIsEmpty(kReport))
        qputenv(kReport, QFile::encodeName(scratch.filePath(QStringLiteral("server"))));
    const QString report = qEnvironmentVariable(kReport);
    // A test process that starts its cluster, says where it is and is killed: no destructor runs.
    EXPECT_EXIT(
        {
            auto& server = PgTestServer::instance();
            QFile pid(server.host() + QStringLiteral("/data/postmaster.pid"));
            QFile out(report);
            if (pid.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(server.host().toUtf8() + '\n' + pid.readLine());
            out.close();
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    qunsetenv(kReport);

    QFile in(report);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString folder = QString::fromUtf8(in.readLine()).trimmed();
    const pid_t postmaster = in.readLine().trimmed().toInt();
    ASSERT_GT(postmaster, 0);
    ASSERT_TRUE(QDir(folder).exists());

    // The server ends by itself; the wait is on its exit, not on a clock.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, postmaster, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(::poll(&p, 1, 30000), 1) << "the server outlived its test process";
        ::close(fd);
    } else {
        EXPECT_EQ(errno, ESRCH);
    }

    // The next server of the kind clears the dead process's folder and keeps its own.
    const auto next = kiv::testing::serverFolder(QStringLiteral("pgtest"));
    EXPECT_FALSE(QDir(folder).exists());
    EXPECT_TRUE(QDir(next->path()).exists());
}
