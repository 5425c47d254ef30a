#include "registers/produtos/tests/BancoProdutos.h"

#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"

#include <libpq-fe.h>

namespace kiv::registers::produtos::testing {

using kiv::platform::db::Connection;
using kiv::testing::PgTestServer;

void BancoProdutos::SetUp()
{
    auto& pg = PgTestServer::instance();
    m_banco = pg.createDatabase(QStringLiteral("produtos"));
    m_conn = conecta();
    const auto model = kiv::platform::schema::DdlParser::fromFolder(qEnvironmentVariable("KIV_SOURCE_DIR")
                                                                     + QStringLiteral("/schema"));
    const auto applied = kiv::platform::schema::SchemaApplier(m_conn->native()).apply(model);
    QStringList erros;
    for (const auto& e : applied.errors)
        erros << e.object + QStringLiteral(": ") + e.message;
    ASSERT_TRUE(applied.ok()) << erros.join(QLatin1Char('\n')).toStdString();
}

void BancoProdutos::TearDown()
{
    m_conn.reset();
    PgTestServer::instance().dropDatabase(m_banco);
}

std::unique_ptr<Connection> BancoProdutos::conecta() const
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

void BancoProdutos::sql(const QString& script)
{
    try {
        m_conn->execSql(script);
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
