// A backend terminated by another session: the hook runs, reads are repeated, transactions fail loudly; reads sent
// without waiting are prepared again on the new session.
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/DbMessages.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace kiv::platform::db;

namespace {

class ConnectionLostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("lost"));
    }

    void SetUp() override
    {
        admin = testsupport::connectTo(s_db);
        admin->execSql(QStringLiteral("drop table if exists itens; create table itens (id serial primary key, nome text);"
                                      "insert into itens (nome) values ('A'), ('B'), ('C')"));
        conn = testsupport::connectTo(s_db);
        conn->onConnectionLost = [this](ConnectionLostInfo& info) {
            seen.push_back(info);
            info.retryMode = mode;
        };
    }

    // What the administrator's "terminate" does to the workstation's session.
    void killSession()
    {
        const QVariant ok = admin->selectValue(QStringLiteral("select pg_terminate_backend(:pid, 5000)"),
                                               Params{{"pid", conn->backendPid()}});
        ASSERT_TRUE(ok.toBool());
    }

    int count(const QString& where)
    {
        return admin->selectValue(QStringLiteral("select count(*) from itens where ") + where).toInt();
    }

    static QString s_db;
    std::unique_ptr<Connection> admin;
    std::unique_ptr<Connection> conn;
    std::vector<ConnectionLostInfo> seen;
    RetryMode mode = RetryMode::ReconnectExecute;
};

QString ConnectionLostTest::s_db;

TEST_F(ConnectionLostTest, ReadOutsideATransactionIsRepeated)
{
    Query q(*conn, QStringLiteral("select * from itens order by id"));
    q.setName(QStringLiteral("qryItens"));
    const int before = conn->backendPid();
    killSession();
    q.open();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].component, "qryItens");
    EXPECT_FALSE(seen[0].inTransaction);
    EXPECT_TRUE(seen[0].cause.contains("terminat")) << seen[0].cause.toStdString();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_NE(conn->backendPid(), before);
    // work goes on: edits post on the new session
    q.edit();
    q.fieldByName("nome").setAsString("A2");
    q.post();
    EXPECT_EQ(count(QStringLiteral("nome = 'A2'")), 1);
}

TEST_F(ConnectionLostTest, WriteOutsideATransactionIsNotRunTwice)
{
    // Cut while the write runs: whether it was done is unknown, so it is not run again.
    try {
        conn->execSql(QStringLiteral("insert into itens (nome) select 'X' from pg_terminate_backend(pg_backend_pid()), "
                                     "pg_sleep(1)"));
        ADD_FAILURE() << "no error";
    } catch (const ConnectionLostError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não foi repetido"))) << e.message().toStdString();
    }
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(count(QStringLiteral("nome = 'X'")), 0);
    EXPECT_TRUE(conn->isConnected()); // reconnected for the next statement
    conn->execSql(QStringLiteral("insert into itens (nome) values ('Y')"));
    EXPECT_EQ(count(QStringLiteral("nome = 'Y'")), 1);

    // Cut while idle: noticed before the next write is sent, which then runs once on a new session.
    killSession();
    conn->execSql(QStringLiteral("insert into itens (nome) values ('W')"));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("nome = 'W'")), 1);
}

TEST_F(ConnectionLostTest, InsideATransactionTheCallerSeesTheLoss)
{
    {
        Transaction t(*conn);
        conn->execSql(QStringLiteral("insert into itens (nome) values ('T1')"));
        killSession();
        try {
            conn->execSql(QStringLiteral("insert into itens (nome) values ('T2')"));
            ADD_FAILURE() << "no error";
        } catch (const TransactionLostError& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("A conexão com o servidor foi perdida e a transação foi desfeita.")));
        }
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].inTransaction);
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_THROW(t.commit(), TransactionLostError);
    }
    // nothing half-done: neither the first insert nor a repeat of the second
    EXPECT_EQ(count(QStringLiteral("nome in ('T1', 'T2')")), 0);
    Transaction again(*conn);
    conn->execSql(QStringLiteral("insert into itens (nome) values ('T3')"));
    again.commit();
    EXPECT_EQ(count(QStringLiteral("nome = 'T3'")), 1);
}

TEST_F(ConnectionLostTest, DatasetPostInsideALostTransaction)
{
    Query q(*conn, QStringLiteral("select * from itens order by id"));
    q.open();
    Transaction t(*conn);
    q.edit();
    q.fieldByName("nome").setAsString("Z");
    killSession();
    EXPECT_THROW(q.post(), TransactionLostError);
    EXPECT_EQ(q.state(), DatasetState::Edit); // the typed values are still there
    EXPECT_EQ(q.fieldByName("nome").asString(), "Z");
    q.cancel();
    EXPECT_EQ(count(QStringLiteral("nome = 'Z'")), 0);
}

TEST_F(ConnectionLostTest, HandlerChoosingFailOrNoHandler)
{
    mode = RetryMode::Fail;
    killSession();
    EXPECT_THROW((void)conn->selectValue(QStringLiteral("select 1")), ConnectionLostError);
    EXPECT_EQ(seen.size(), 1u);
    // the next statement opens a new session by itself
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 3")).toInt(), 3);
    EXPECT_EQ(seen.size(), 1u);

    // the second connection has no handler: a session cut while idle is simply opened again
    conn->onConnectionLost = nullptr;
    killSession();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 4")).toInt(), 4);

    // Reconnect only: the statement fails, the next one runs
    conn->onConnectionLost = [](ConnectionLostInfo& info) { info.retryMode = RetryMode::Reconnect; };
    killSession();
    EXPECT_THROW((void)conn->selectValue(QStringLiteral("select 1")), ConnectionLostError);
    EXPECT_EQ(conn->selectValue(QStringLiteral("select 2")).toInt(), 2);
}

// The server goes away and comes back while the program runs: each statement while it is down
// fails as a lost connection with the program's message (never a lasting "not connected"), with
// or without a handler, and the first statement after it is back runs on a new session.
TEST_F(ConnectionLostTest, ServerDownThenBackEveryConnectionRecovers)
{
    auto second = testsupport::connectTo(s_db); // like the log connection: no handler
    Query q(*conn, QStringLiteral("select * from itens order by id"));
    q.open();
    const int before = conn->backendPid();
    const bool restarted = kiv::testing::PgTestServer::instance().restart([&] {
        for (Connection* c : {conn.get(), second.get()}) {
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(c == conn.get() ? "main" : "second");
                try {
                    (void)c->selectValue(QStringLiteral("select 1"));
                    ADD_FAILURE() << "no error while the server is down";
                } catch (const ConnectionLostError& e) {
                    // the first one may be the cut session's; then the door stays shut. The user
                    // reads Portuguese only, the library's text is kept for the log.
                    const QString fechado = QStringLiteral("Não foi possível conectar no servidor: verifique se o "
                                                           "servidor está ligado e a rede, e tente novamente.");
                    if (i > 0)
                        EXPECT_EQ(e.message(), fechado);
                    else
                        EXPECT_TRUE(e.message() == fechado || e.message() == connectionLostMessage())
                            << e.message().toStdString();
                    EXPECT_NE(e.serverMessage(), e.message());
                }
            }
        }
    });
    if (!restarted)
        GTEST_SKIP() << "the test server is not this process's own";
    admin = testsupport::connectTo(s_db);
    EXPECT_EQ(second->selectValue(QStringLiteral("select 5")).toInt(), 5);
    q.refresh();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_NE(conn->backendPid(), before);
    q.edit();
    q.fieldByName("nome").setAsString("B2");
    q.post();
    EXPECT_EQ(count(QStringLiteral("nome = 'B2'")), 1);
}

// The program's zone (the company's state's, once the login reads it) reaches every session: one already open takes
// it before its next statement, though only after its open transaction; one made later asks for it; one reset
// after a loss, whose request is the one made before, takes it again. A text that is not a zone name is refused.
TEST_F(ConnectionLostTest, EverySessionWorksInTheProgramsZone)
{
    struct Restore {
        ~Restore() { (void)Connection::setProgramTimeZone({}); }
    } restore;
    const auto zona = [](Connection& c) { return c.selectValue(QStringLiteral("show timezone")).toString(); };
    const QString antes = zona(*conn);
    ASSERT_NE(antes, QStringLiteral("America/Rio_Branco"));

    conn->startTransaction();
    ASSERT_TRUE(Connection::setProgramTimeZone("America/Rio_Branco"));
    EXPECT_EQ(zona(*conn), antes);
    conn->rollback();
    EXPECT_EQ(zona(*conn), QStringLiteral("America/Rio_Branco"));
    EXPECT_EQ(conn->selectValue(QStringLiteral("select current_date = (now() at time zone 'America/Rio_Branco')::date"))
                  .toBool(),
              true);
    auto depois = testsupport::connectTo(s_db);
    EXPECT_EQ(zona(*depois), QStringLiteral("America/Rio_Branco"));
    const quint64 enviados = depois->statementCount();
    (void)depois->selectValue(QStringLiteral("select 1"));
    EXPECT_EQ(depois->statementCount(), enviados + 1) << "a session in the zone already is not told again";

    ASSERT_TRUE(Connection::setProgramTimeZone("America/Manaus"));
    EXPECT_EQ(zona(*conn), QStringLiteral("America/Manaus"));
    EXPECT_EQ(zona(*depois), QStringLiteral("America/Manaus"));
    const int sessao = conn->backendPid();
    killSession();
    EXPECT_EQ(zona(*conn), QStringLiteral("America/Manaus"));
    EXPECT_NE(conn->backendPid(), sessao);

    EXPECT_FALSE(Connection::setProgramTimeZone("UTC'; drop table itens; --"));
    EXPECT_EQ(Connection::programTimeZone(), QByteArrayLiteral("America/Manaus"));
    ASSERT_TRUE(Connection::setProgramTimeZone({}));
    auto estacao = testsupport::connectTo(s_db);
    EXPECT_EQ(zona(*estacao), antes) << "without the program's zone a session takes the workstation's";
}

// Under PreparedStatements a text is prepared once per session and run by name; a new session after a loss, and a
// structure change of the columns it reads, prepare it again, and each answer has its own call's values.
TEST_F(ConnectionLostTest, PreparedTextsAcrossANewSessionAndAStructureChange)
{
    PreparedStatements preparados(*conn);
    const QString le = QStringLiteral("select * from itens where id = :id");
    const auto nome = [&](int id) {
        const auto r = conn->exec(le, Params {{"id", id}}, Repeat::IfSafe);
        return r.rows() ? r.text(0, 1) : QString();
    };
    quint64 enviados = conn->statementCount();
    EXPECT_EQ(nome(1), QStringLiteral("A"));
    EXPECT_EQ(conn->statementCount(), enviados + 2) << "prepared, then run";
    enviados = conn->statementCount();
    EXPECT_EQ(nome(2), QStringLiteral("B"));
    EXPECT_EQ(conn->statementCount(), enviados + 1) << "run by name";
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from pg_prepared_statements where statement like 'select * from itens%'"))
                  .toInt(),
              1);

    killSession();
    EXPECT_EQ(nome(3), QStringLiteral("C"));
    ASSERT_EQ(seen.size(), 1u);

    // A column added: outside a transaction the read answers with it at once; inside one, the transaction is to be
    // run again (as after a serialisation failure), and the next one reads it.
    admin->execSql(QStringLiteral("alter table itens add column extra integer default 7"));
    EXPECT_EQ(conn->exec(le, Params {{"id", 1}}, Repeat::IfSafe).text(0, 2), QStringLiteral("7"));
    admin->execSql(QStringLiteral("alter table itens add column outra integer default 8"));
    {
        Transaction t(*conn);
        try {
            (void)conn->exec(le, Params {{"id", 1}}, Repeat::IfSafe);
            ADD_FAILURE() << "the old plan answered";
        } catch (const DbError& e) {
            EXPECT_TRUE(isRetryable(e)) << e.sqlState().toStdString();
        }
    }
    {
        Transaction t(*conn);
        EXPECT_EQ(conn->exec(le, Params {{"id", 2}}, Repeat::IfSafe).text(0, 3), QStringLiteral("8"));
        t.commit();
    }
}

} // namespace

// The read sent without waiting keeps its text prepared on the session: a new session after a loss
// prepares it again, and each answer has the values of its own call.
TEST(ReadSentWithoutWaiting, EachAnswerHasItsValuesAcrossANewSession)
{
    const QString db = kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("lost_async"));
    auto admin = testsupport::connectTo(db);
    auto conn = testsupport::connectTo(db);
    conn->onConnectionLost = [](ConnectionLostInfo& info) { info.retryMode = RetryMode::ReconnectExecute; };
    auto le = [&conn](int n) {
        QString valor, erro;
        Params p;
        p.add(QStringLiteral("n")).setAsInteger(n);
        conn->execAsync(QStringLiteral("select (:n * 10)::text"), p, [&](PgResult r, const QString& e) {
            erro = e;
            if (r.get() && r.rows() == 1)
                valor = r.text(0, 0);
        });
        while (conn->asyncPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return erro.isEmpty() ? valor : erro;
    };
    EXPECT_EQ(le(1), QStringLiteral("10"));
    EXPECT_EQ(le(2), QStringLiteral("20"));
    ASSERT_TRUE(admin->selectValue(QStringLiteral("select pg_terminate_backend(:pid, 5000)"),
                                   Params {{"pid", conn->backendPid()}})
                    .toBool());
    (void)conn->selectValue(QStringLiteral("select 1"));   // the next statement opens a new session
    EXPECT_EQ(le(3), QStringLiteral("30"));
}
