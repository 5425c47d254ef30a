// A test over a throwaway database with the shipped structure: the test's own session and the
// data modules opened from a conf.ini, the messages they show kept in `messages`.
#pragma once

#include "platform/testing/PgTestServer.h"
#include "shell/DataModules.h"
#include "shell/testing/BancoTeste.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

namespace kiv::shell::testing {

// Gives each test its own database and opens the data modules on it through a conf.ini, beside a
// separate libpq session, `conn`, for the test's statements. SetUp's order matters: conf.ini names
// the database just made, and the modules open from that file. The hooks turn messages and alerts
// into entries of `messages`, which also explain a failed connection.
class ModulosTeste : public ::testing::Test {
protected:
    explicit ModulosTeste(QString prefixo) : m_prefixo(std::move(prefixo)) {}

    void SetUp() override
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        db = bancoComEstrutura(m_prefixo);
        conn = PQconnectdb(pg.conninfo(db).toUtf8().constData());
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK);
        escreveConfIni(dir.path(), db);
        ShellHooks hooks;
        hooks.showMessage = [this](const QString& m) { messages << m; };
        hooks.exibe_alerta = [this](const QString&, const QString& m) { messages << m; };
        // A request to end the program does nothing here, so the test process goes on.
        hooks.terminate = [] {};
        dm = std::make_unique<DataModules>(hooks, dir.path());
        ASSERT_TRUE(dm->dmgeral->UniConnection1.isConnected()) << messages.join(QLatin1Char('\n')).toStdString();
    }
    void TearDown() override { PQfinish(conn); }

    void sql(const char* text)
    {
        PGresult* r = PQexec(conn, text);
        ASSERT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << PQresultErrorMessage(r);
        PQclear(r);
    }
    QString value(const char* text)
    {
        PGresult* r = PQexec(conn, text);
        // No row, a null and a failed statement all read as an empty string.
        QString v = PQntuples(r) ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        PQclear(r);
        return v;
    }

    QTemporaryDir dir;
    QString db;
    PGconn* conn = nullptr;
    QStringList messages;
    // Declared after `messages` and `dir`, so it is destroyed before them; the hooks it was given
    // write to `messages`.
    std::unique_ptr<DataModules> dm;

private:
    QString m_prefixo;
};

} // namespace kiv::shell::testing
