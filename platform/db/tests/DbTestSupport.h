// Connections to a fresh database of the test cluster.
#pragma once

#include "platform/db/Connection.h"
#include "platform/testing/PgTestServer.h"

#include <memory>

namespace kiv::platform::db::testsupport {

inline std::unique_ptr<Connection> connectTo(const QString& database, bool tcp = false)
{
    auto& server = kiv::testing::PgTestServer::instance();
    auto c = std::make_unique<Connection>();
    c->setServer(tcp ? QStringLiteral("127.0.0.1") : server.host());
    c->setPort(server.port());
    c->setUsername(server.user());
    c->setDatabase(database);
    c->connect();
    return c;
}

} // namespace kiv::platform::db::testsupport
