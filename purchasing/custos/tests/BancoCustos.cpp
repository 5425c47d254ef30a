/*
 * Gives each test a database of its own with one open connection, and drops it at the end. sql()
 * records a failing script as a test failure and lets the test go on, while valor() turns a null
 * or a missing row into an empty string.
 */
#include "purchasing/custos/tests/BancoCustos.h"

#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"


namespace kiv::purchasing::custos::testing {

using kiv::platform::db::Connection;
using kiv::testing::PgTestServer;

void BancoCustos::SetUp()
{
    m_banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("custos"));
    m_conn = conecta();
}

void BancoCustos::TearDown()
{
    // PostgreSQL normally refuses to drop a database that still has sessions, so m_conn closes
    // first.
    m_conn.reset();
    PgTestServer::instance().dropDatabase(m_banco);
}

std::unique_ptr<Connection> BancoCustos::conecta() const
{
    auto& pg = PgTestServer::instance();
    auto c = std::make_unique<Connection>();
    c->setServer(pg.host());
    c->setPort(pg.port());
    c->setUsername(pg.user());
    c->setDatabase(m_banco);
    c->connect();
    return c;
}

void BancoCustos::sql(const QString& script)
{
    try {
        m_conn->execSql(script);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << script.toStdString();
    }
}

QString BancoCustos::valor(const QString& consulta)
{
    const auto r = m_conn->exec(consulta, {}, kiv::platform::db::Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

} // namespace kiv::purchasing::custos::testing
