#include "reports/personalizados/PonteBanco.h"

#include "platform/testing/PgTestServer.h"
#include "reports/personalizados/tests/LoginsDaPonte.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QEventLoop>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace {

using kiv::reports::personalizados::DestinoBanco;
using kiv::reports::personalizados::PonteBanco;
using kiv::reports::personalizados::testing::loginDaPonte;
using kiv::reports::personalizados::testing::valorNoServidor;

// What a client got through the bridge: who it became, or the reason it was refused.
struct Entrada {
    bool conectou = false;
    QString quem;       // "current_user current_database"
    QString erro;
};

// libpq blocks, and the bridge lives on this thread's events: the client runs on a thread of its own.
Entrada conectaPelaPonte(const QString& pasta, const QString& pedido)
{
    QEventLoop laco;
    Entrada e;
    std::thread cliente([&] {
        const QByteArray conninfo = QStringLiteral("host=%1 port=5432 connect_timeout=20 %2").arg(pasta, pedido).toUtf8();
        PGconn* c = PQconnectdb(conninfo.constData());
        if (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = PQexec(c, "select current_user || ' ' || current_database()");
            e.conectou = PQresultStatus(r) == PGRES_TUPLES_OK;
            e.quem = e.conectou ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        } else {
            e.erro = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        }
        PQfinish(c);
        QMetaObject::invokeMethod(&laco, [&laco] { laco.quit(); }, Qt::QueuedConnection);
    });
    laco.exec();
    cliente.join();
    return e;
}

class Ponte : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = pg.createDatabase(QStringLiteral("ponte"));
        pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then "
                                    "create role kiv login; end if; end $$"));
        ASSERT_TRUE(pasta.isValid());
    }
    // A bridge to this cluster as `login`, on its socket or over TCP.
    std::unique_ptr<PonteBanco> ponte(const char* metodo, bool tcp = false, const QString& senha = QStringLiteral("*"))
    {
        const auto& l = loginDaPonte(metodo);
        auto p = std::make_unique<PonteBanco>(DestinoBanco {tcp ? QStringLiteral("127.0.0.1") : pg.host(), pg.port(), QString(),
                                                            banco, l.papel, senha == u"*" ? l.senha : senha});
        QString erro;
        EXPECT_TRUE(p->escuta(pasta.path(), false, erro)) << erro.toStdString();
        return p;
    }
    kiv::testing::PgTestServer& pg = kiv::testing::PgTestServer::instance();
    QString banco;
    QTemporaryDir pasta;
};

// The bridge logs in by whatever the server asks, with the password it holds; the client gives none.
TEST_F(Ponte, LogsInAsTheScriptsLoginByEachOfTheServersMethods)
{
    struct Caso {
        const char* metodo;
        bool tcp;
        QString senha;     // "*": the login's own
        const char* erro;  // empty: it logs in
    };
    const Caso casos[] = {
        {"scram-sha-256", false, QStringLiteral("*"), ""},
        {"scram-sha-256", true, QStringLiteral("*"), ""},
        {"md5", false, QStringLiteral("*"), ""},
        {"md5", true, QStringLiteral("*"), ""},
        {"password", false, QStringLiteral("*"), ""},
        {"trust", false, QString(), ""},
        // a changed password is the server's refusal, as the script would have had it
        {"scram-sha-256", false, QStringLiteral("outra"), "password authentication failed for user \"kiv_ponte_scram\""},
        {"md5", false, QStringLiteral("outra"), "password authentication failed for user \"kiv_ponte_md5\""},
        {"password", false, QStringLiteral("outra"), "password authentication failed for user \"kiv_ponte_texto\""},
        {"scram-sha-256", false, QString(), "O servidor do banco pediu a senha do acesso dos scripts, que não foi preparada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.metodo) + (c.tcp ? " tcp " : " socket ") + c.senha.toStdString());
        const auto p = ponte(c.metodo, c.tcp, c.senha);
        const QString papel = loginDaPonte(c.metodo).papel;
        const Entrada e = conectaPelaPonte(pasta.path(), QStringLiteral("user=%1 dbname=%2").arg(papel, banco));
        if (*c.erro == 0) {
            EXPECT_TRUE(e.conectou) << e.erro.toStdString();
            EXPECT_EQ(e.quem, papel + u' ' + banco);
        } else {
            EXPECT_FALSE(e.conectou);
            EXPECT_TRUE(e.erro.contains(QString::fromUtf8(c.erro))) << e.erro.toStdString();
        }
    }
}

// A script that opens session after session holds only its share: past the bridge's bound each further one gets the
// bridge's refusal, which the script's driver shows, and the server's other slots stay the stations'.
TEST_F(Ponte, AScriptThatOpensSessionAfterSessionHoldsOnlyItsShare)
{
    const QString papel = loginDaPonte("scram-sha-256").papel;
    const auto p = ponte("scram-sha-256");
    QEventLoop laco;
    int abertas = 0;
    QStringList recusas;
    QString sessoes, estacao;
    std::thread cliente([&] {
        const QByteArray conninfo = QStringLiteral("host=%1 port=5432 connect_timeout=20 user=%2 dbname=%3")
                                        .arg(pasta.path(), papel, banco)
                                        .toUtf8();
        std::vector<PGconn*> todas;
        for (int i = 0; i < 150; ++i) {
            PGconn* c = PQconnectdb(conninfo.constData());
            if (PQstatus(c) == CONNECTION_OK)
                ++abertas;
            else
                recusas << QString::fromUtf8(PQerrorMessage(c)).trimmed();
            todas.push_back(c);
        }
        // while the script holds them all
        sessoes = valorNoServidor(QStringLiteral("select count(*) from pg_stat_activity where usename = '%1'").arg(papel));
        PGconn* k = PQconnectdb((pg.conninfo(banco) + QStringLiteral(" user=kiv")).toUtf8().constData());
        if (PQstatus(k) == CONNECTION_OK) {
            PGresult* r = PQexec(k, "select current_user");
            estacao = QString::fromUtf8(PQgetvalue(r, 0, 0));
            PQclear(r);
        } else {
            estacao = QString::fromUtf8(PQerrorMessage(k));
        }
        PQfinish(k);
        for (PGconn* c : todas)
            PQfinish(c);
        QMetaObject::invokeMethod(&laco, [&laco] { laco.quit(); }, Qt::QueuedConnection);
    });
    laco.exec();
    cliente.join();
    EXPECT_EQ(abertas, 5);
    ASSERT_EQ(recusas.size(), 145);
    EXPECT_TRUE(recusas.first().contains(QStringLiteral(
        "O script já tem 5 conexões abertas com o banco, o máximo que a ponte dos scripts permite: feche uma antes de abrir outra.")))
        << recusas.first().toStdString();
    EXPECT_EQ(recusas.filter(QStringLiteral("conexões abertas")).size(), 145);
    EXPECT_EQ(sessoes, QStringLiteral("5"));
    EXPECT_EQ(estacao, QStringLiteral("kiv"));
}

// On a server that would let any of these in without a password, the script still gets only its own login and
// database, and nothing in its start-up packet makes the session something else.
TEST_F(Ponte, WhateverTheScriptAsksForItIsTheScriptsLoginOrNothing)
{
    const QString papel = loginDaPonte("trust").papel;
    const QString seu = QStringLiteral("user=%1 dbname=%2 ").arg(papel, banco);
    struct Caso {
        QString pedido;
        QString erro;   // empty: it logs in as itself
    };
    const Caso casos[] = {
        {seu, {}},
        {seu + QStringLiteral("application_name=relatorio"), {}},
        {QStringLiteral("user=kiv dbname=%1").arg(banco), QStringLiteral("Os scripts entram no banco só como %1, e este pediu \"kiv\".").arg(papel)},
        {QStringLiteral("user=postgres dbname=%1").arg(banco), QStringLiteral("Os scripts entram no banco só como %1, e este pediu \"postgres\".").arg(papel)},
        {QStringLiteral("user=%1 dbname=%2").arg(pg.user(), banco),
         QStringLiteral("Os scripts entram no banco só como %1, e este pediu \"%2\".").arg(papel, pg.user())},
        {QStringLiteral("user=%1 dbname=postgres").arg(papel), QStringLiteral("Os scripts entram só no banco %1, e este pediu \"postgres\".").arg(banco)},
        {QStringLiteral("user=%1 dbname=template1").arg(papel), QStringLiteral("Os scripts entram só no banco %1, e este pediu \"template1\".").arg(banco)},
        {seu + QStringLiteral("options='-c role=%1'").arg(pg.user()), QStringLiteral("A ponte dos scripts não aceita o parâmetro de conexão \"options\".")},
        {seu + QStringLiteral("replication=database"), QStringLiteral("A ponte dos scripts não aceita o parâmetro de conexão \"replication\".")},
    };
    const auto p = ponte("trust");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido.toStdString());
        const Entrada e = conectaPelaPonte(pasta.path(), c.pedido);
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(e.conectou) << e.erro.toStdString();
            EXPECT_EQ(e.quem, papel + u' ' + banco);
        } else {
            EXPECT_FALSE(e.conectou);
            EXPECT_TRUE(e.erro.contains(c.erro)) << e.erro.toStdString();
        }
    }
}

// A client that asks for TLS first is told no and goes on in the clear inside the sandbox; one that asks for a
// newer protocol or options of one is told, as a 3.0 server tells it, that it gets 3.0 without them.
TEST_F(Ponte, TLSRequestsAndNewerProtocolsAreAnsweredAsAServerOf30Would)
{
    const QString papel = loginDaPonte("trust").papel;
    const auto p = ponte("trust");
    QLocalSocket s;
    s.connectToServer(QDir(pasta.path()).filePath(QStringLiteral(".s.PGSQL.5432")));
    ASSERT_TRUE(s.waitForConnected(5000));
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    const auto le = [&](qint64 n) {
        QByteArray r;
        QDeadlineTimer prazo(10000);
        while (r.size() < n && !prazo.hasExpired()) {
            if (!s.bytesAvailable())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            r += s.read(n - r.size());
        }
        return r;
    };
    s.write(be32(8) + be32(80877103));
    EXPECT_EQ(le(1), QByteArray("N"));
    QByteArray parametros;
    for (const QByteArray& t : {QByteArray("user"), papel.toUtf8(), QByteArray("database"), banco.toUtf8(),
                                QByteArray("_pq_.teste"), QByteArray("sim"), QByteArray()})
        parametros += t + '\0';
    s.write(be32(quint32(8 + parametros.size())) + be32((3u << 16) | 2) + parametros);
    const QByteArray negocia = "v" + be32(4 + 4 + 4 + 11) + be32(0) + be32(1) + QByteArray("_pq_.teste\0", 11);
    EXPECT_EQ(le(negocia.size()), negocia);
    EXPECT_EQ(le(9), "R" + be32(8) + be32(0)) << "logged in";
}

// A script that asks for a big result and does not read it holds the server back, not this program's memory.
TEST_F(Ponte, AClientThatDoesNotReadHoldsTheServerBack)
{
    const QString papel = loginDaPonte("trust").papel;
    // the rows the server has made so far, seen from another session
    PGconn* admin = PQconnectdb(pg.conninfo(banco).toUtf8().constData());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK);
    PQclear(PQexec(admin, QStringLiteral("create sequence linhas; grant usage on linhas to %1").arg(papel).toUtf8().constData()));
    PQfinish(admin);
    const auto p = ponte("trust");
    std::promise<void> enviou;
    std::promise<void> podeLer;
    QEventLoop laco;
    int linhas = -1;
    std::thread cliente([&] {
        const QByteArray conninfo =
            QStringLiteral("host=%1 port=5432 user=%2 dbname=%3 application_name=lento").arg(pasta.path(), papel, banco).toUtf8();
        PGconn* c = PQconnectdb(conninfo.constData());
        const bool ok = PQstatus(c) == CONNECTION_OK
            && PQsendQuery(c, "select repeat('x', 1048576) || nextval('linhas') from generate_series(1, 256)");
        enviou.set_value();
        if (ok) {
            podeLer.get_future().wait();
            linhas = 0;
            while (PGresult* r = PQgetResult(c)) {
                if (PQresultStatus(r) == PGRES_TUPLES_OK)
                    linhas += PQntuples(r);
                PQclear(r);
            }
        }
        PQfinish(c);
        QMetaObject::invokeMethod(&laco, [&laco] { laco.quit(); }, Qt::QueuedConnection);
    });
    auto sinal = enviou.get_future();
    auto* eventos = QAbstractEventDispatcher::instance();
    while (sinal.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        eventos->processEvents(QEventLoop::AllEvents);
    // Held back: the server's session waits to write to the bridge, and the bridge has nothing it would read.
    QDeadlineTimer prazo(30000);
    bool retido = false;
    QString feitas;
    while (!retido && feitas != u"256" && !prazo.hasExpired()) {
        while (eventos->processEvents(QEventLoop::AllEvents)) {
        }
        const QString espera = valorNoServidor(
            QStringLiteral("select coalesce(max(wait_event), '') from pg_stat_activity where application_name = 'lento'"));
        feitas = valorNoServidor(QStringLiteral("select last_value::text from linhas"), banco);
        retido = espera == u"ClientWrite" && !eventos->processEvents(QEventLoop::AllEvents);
    }
    EXPECT_TRUE(retido);
    EXPECT_LT(feitas.toInt(), 16) << "MB of the 256 the server sent while nobody read";
    podeLer.set_value();
    laco.exec();
    cliente.join();
    EXPECT_EQ(linhas, 256) << "all of it once read";
}

} // namespace
