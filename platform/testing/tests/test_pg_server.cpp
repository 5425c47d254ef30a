// The throwaway cluster answers on both the socket and 127.0.0.1.
#include "platform/testing/PgTestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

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
