// A save whose COMMIT's answer is lost, through a relay that cuts the session at the COMMIT: the save is asked
// about on a new session, and the user's second press saves once.
#include "DbTestSupport.h"

#include "platform/db/SaveMark.h"
#include "platform/db/Transaction.h"
#include "platform/testing/PgFaultProxy.h"

#include <gtest/gtest.h>

using namespace kiv::platform::db;
using kiv::testing::PgFaultProxy;

namespace {

// Runs saveOnce through a relay that cuts the session at COMMIT, and checks that one order is
// stored however the loss falls. Each case starts with empty tables and its own relay, connection
// and mark. The press helper turns what saveOnce returns or throws into an Outcome; the admin
// session, opened before the relay exists, then counts the rows. Both presses share one mark, and
// the order's number and the mark are written in one transaction.
enum class Outcome { Saved, NotSaved, Unsettled };

Outcome press(Connection& c, SaveMark& mark, int& runs, QString& result)
{
    try {
        result = saveOnce(c, mark, [&] {
            // Counted before any statement runs, so an attempt whose COMMIT is cut counts too.
            ++runs;
            Transaction t(c);
            const QString n = c.selectValue(QStringLiteral("insert into vendas (valor) values (10) returning id")).toString();
            // The mark must be written before the commit and in the same transaction, so the order
            // and its mark are stored together or not at all.
            mark.write(c, n);
            t.commit();
        });
        return Outcome::Saved;
    } catch (const SaveUnsettledError&) {
        return Outcome::Unsettled;
    } catch (const CommitLostError&) {
        // ADD_FAILURE does not stop the test, so an Outcome is still returned.
        ADD_FAILURE() << "a lost COMMIT reached the caller unsettled";
        return Outcome::Unsettled;
    } catch (const TransactionLostError&) {
        return Outcome::NotSaved;
    }
}

TEST(SaveMark, LostCommitAnswerIsSettledByAskingAndTheSecondPressSavesOnce)
{
    auto& server = kiv::testing::PgTestServer::instance();
    const QString db = server.createDatabase(QStringLiteral("savemark"));
    auto admin = testsupport::connectTo(db);
    admin->execSql(QStringLiteral("create table vendas (id serial primary key, valor numeric);"
                                  "create table gravacoes_unicas (id_gravacao varchar(36) primary key, resultado text,"
                                  " gravado timestamp default current_timestamp)"));
    struct Case {
        const char* name;
        PgFaultProxy::Cut cut;
        bool serverAway;     // the server cannot be asked right after the loss
        Outcome first;
        Outcome second;
        int runs;            // times the save ran over both presses
    };
    const Case cases[] = {
        {"committed, answer lost", PgFaultProxy::Cut::AfterCommit, false, Outcome::Saved, Outcome::Saved, 1},
        {"never committed", PgFaultProxy::Cut::BeforeCommit, false, Outcome::NotSaved, Outcome::Saved, 2},
        {"committed, server away when asked", PgFaultProxy::Cut::AfterCommit, true, Outcome::Unsettled, Outcome::Saved, 1},
        {"not committed, server away when asked", PgFaultProxy::Cut::BeforeCommit, true, Outcome::Unsettled, Outcome::Saved, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        admin->execSql(QStringLiteral("truncate vendas, gravacoes_unicas"));
        PgFaultProxy proxy(server.port());
        Connection c;
        c.setServer(QStringLiteral("127.0.0.1"));
        c.setPort(proxy.port());
        c.setUsername(server.user());
        c.setDatabase(db);
        c.connect();
        // Lives outside press, because the second press must carry the mark of the first.
        SaveMark mark;
        int runs = 0;
        QString result;
        proxy.cutNextCommit(k.cut);
        // Set after c has connected, or the first session would be refused as well.
        proxy.refuseConnections(k.serverAway);
        EXPECT_EQ(press(c, mark, runs, result), k.first);
        EXPECT_EQ(proxy.commitsCut(), 1);
        proxy.refuseConnections(false);
        // A case saved at the first press has no second one, so its second Outcome is not checked.
        if (k.first != Outcome::Saved)
            EXPECT_EQ(press(c, mark, runs, result), k.second);
        EXPECT_EQ(runs, k.runs);
        // One row is expected even where the save ran twice, as the first run was then never
        // committed.
        EXPECT_EQ(admin->selectValue(QStringLiteral("select count(*) from vendas")).toInt(), 1);
        EXPECT_EQ(result, admin->selectValue(QStringLiteral("select min(id)::text from vendas")).toString())
            << "the order number the committed save made";
        EXPECT_FALSE(mark.inDoubt());
    }
}

} // namespace
