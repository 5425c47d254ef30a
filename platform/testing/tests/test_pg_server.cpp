// The throwaway cluster answers on both the socket and 127.0.0.1, and does not outlive its test process.
#include "platform/testing/PgTestServer.h"
#include "platform/testing/ServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <csignal>
#include <memory>
#include <vector>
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

// A child run of this program (SharedDatabaseIsMadeOncePerVersionAndTheOldOneGoes starts it): gets the
// shared database of the version it is given and reports whether it filled it itself and what a copy holds.
TEST(PgTestServer, SharedDatabaseChild)
{
    const QString relato = qEnvironmentVariable("KIV_TEST_MODELO_RELATO");
    if (relato.isEmpty())
        GTEST_SKIP() << "run by SharedDatabaseIsMadeOncePerVersionAndTheOldOneGoes";
    auto& server = PgTestServer::instance();
    if (!qEnvironmentVariableIsEmpty("KIV_TEST_MODELO_USADO"))
        (void)server.createDatabase();
    const QString versao = qEnvironmentVariable("KIV_TEST_MODELO_VERSAO");
    bool preencheu = false;
    const QString modelo = server.bancoModelo(QStringLiteral("modelo_teste"), versao, [&](const QString& banco) {
        preencheu = true;
        PGconn* c = PQconnectdb(server.conninfo(banco).toUtf8().constData());
        PGresult* r = PQexec(c, QStringLiteral("create table feita (versao text); insert into feita values ('%1')")
                                    .arg(versao).toUtf8().constData());
        PQclear(r);
        PQfinish(c);
    });
    const QString copia = server.createDatabase(QStringLiteral("c"), modelo);
    PGconn* c = PQconnectdb(server.conninfo(copia).toUtf8().constData());
    PGresult* r = PQexec(c, "select versao from feita");
    const QByteArray lido = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? PQgetvalue(r, 0, 0) : "nada";
    PQclear(r);
    PQfinish(c);
    QFile out(relato);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write((preencheu ? "preencheu " : "copiou ") + lido);
}

TEST(PgTestServer, SharedDatabaseIsMadeOncePerVersionAndTheOldOneGoes)
{
    if (!qEnvironmentVariableIsEmpty("KIV_TEST_PGHOST"))
        GTEST_SKIP() << "an outside server has no template cluster";
    QTemporaryDir scratch;
    const QString modelos = scratch.filePath(QStringLiteral("cluster"));
    int seq = 0;
    // Starts the children together and gives back their reports, sorted.
    const auto roda = [&](const QString& versao, int quantos, bool usado) {
        std::vector<std::unique_ptr<QProcess>> filhos;
        QStringList relatos;
        for (int i = 0; i < quantos; ++i) {
            auto env = QProcessEnvironment::systemEnvironment();
            relatos << scratch.filePath(QStringLiteral("relato-%1").arg(++seq));
            env.insert(QStringLiteral("KIV_TEST_PG_TEMPLATE"), modelos);
            env.insert(QStringLiteral("KIV_TEST_MODELO_VERSAO"), versao);
            env.insert(QStringLiteral("KIV_TEST_MODELO_RELATO"), relatos.back());
            if (usado)
                env.insert(QStringLiteral("KIV_TEST_MODELO_USADO"), QStringLiteral("1"));
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PgTestServer.SharedDatabaseChild")});
            filhos.push_back(std::move(p));
        }
        QStringList lidos;
        for (std::size_t i = 0; i < filhos.size(); ++i) {
            EXPECT_TRUE(filhos[i]->waitForFinished(300000));
            EXPECT_EQ(filhos[i]->exitCode(), 0) << filhos[i]->readAllStandardOutput().toStdString();
            QFile in(relatos[static_cast<int>(i)]);
            lidos << (in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QStringLiteral("sem relato"));
        }
        lidos.sort();
        return lidos;
    };
    const auto guardados = [&] {
        QStringList nomes;
        for (const QFileInfo& f : QDir(scratch.path()).entryInfoList({QStringLiteral("cluster-*-modelo_teste-*")},
                                                                     QDir::Dirs | QDir::NoDotAndDotDot))
            nomes << f.fileName().section(u'-', -1);
        return nomes;
    };
    struct Caso {
        const char* versao;
        int filhos;
        bool usado;
        QStringList relatos;
        QStringList guardados;
    };
    const Caso casos[] = {
        // Started together: one fills it, the others wait and copy.
        {"a", 3, false, {"copiou a", "copiou a", "preencheu a"}, {"a"}},
        {"a", 1, false, {"copiou a"}, {"a"}},
        // A cluster already used keeps what it holds and fills its own.
        {"a", 1, true, {"preencheu a"}, {"a"}},
        // Another version is made again and the old one goes.
        {"b", 2, false, {"copiou b", "preencheu b"}, {"b"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.versao) + (caso.usado ? " used" : "") + " x" + std::to_string(caso.filhos));
        EXPECT_EQ(roda(QString::fromLatin1(caso.versao), caso.filhos, caso.usado), caso.relatos);
        EXPECT_EQ(guardados(), caso.guardados);
    }
}
