/*
 * Gives each test a database of its own, with an ordinary connection for the code under test and a
 * superuser one for preparing rows. SetUp builds the database before connecting to it.
 */
#include "registers/produtos/tests/BancoProdutos.h"

#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <libpq-fe.h>

namespace kiv::registers::produtos::testing {

using kiv::platform::db::Connection;
using kiv::testing::PgTestServer;

void BancoProdutos::SetUp()
{
    m_banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("produtos"));
    m_conn = conecta();
    m_admin = kiv::shell::testing::conexaoSuperusuario(m_banco);
}

void BancoProdutos::TearDown()
{
    // Both connections close first, because PostgreSQL refuses to drop a database that still has
    // sessions. Connections a test took from conecta must be gone by then too.
    m_conn.reset();
    m_admin.reset();
    PgTestServer::instance().dropDatabase(m_banco);
}

std::unique_ptr<Connection> BancoProdutos::conecta() const
{
    return kiv::shell::testing::conexaoTeste(m_banco);
}

void BancoProdutos::sql(const QString& script)
{
    try {
        m_admin->execSql(script);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << script.toStdString();
    }
}

QString BancoProdutos::valor(const QString& consulta)
{
    const auto r = m_conn->exec(consulta, {}, kiv::platform::db::Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

} // namespace kiv::registers::produtos::testing
