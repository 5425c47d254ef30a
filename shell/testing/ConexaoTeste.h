// A test over a throwaway database with the shipped structure and roles through the program's own connection (its
// everyday login), the database dropped afterwards; the test's own rows go in as the set-up's superuser.
#pragma once

#include "platform/db/Connection.h"
#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>
#include <memory>

namespace kiv::shell::testing {

class ConexaoTeste : public ::testing::Test {
public:
    // A fresh database named after `prefixo`, and `conn` on it.
    void criaBanco(const QString& prefixo)
    {
        db = bancoComEstrutura(prefixo);
        conn = conexaoTeste(db);
        admin = conexaoSuperusuario(db);
    }
    void TearDown() override
    {
        conn.reset();
        admin.reset();
        kiv::testing::PgTestServer::instance().dropDatabase(db);
    }

    // Another station's connection to the same database.
    std::unique_ptr<platform::db::Connection> conecta() { return conexaoTeste(db); }
    // The test's own statements (rows it starts from, what another program would have left).
    void sql(const QString& text) { (void)admin->exec(text, {}, platform::db::Repeat::Never); }
    void sql(const char* text) { sql(QString::fromUtf8(text)); }
    // The first value of a select, "" for null.
    QString v(const QString& text)
    {
        const auto r = conn->selectValue(text);
        return r.isNull() ? QString() : r.toString();
    }
    QString v(const char* text) { return v(QString::fromUtf8(text)); }

    QString db;
    std::unique_ptr<platform::db::Connection> conn;
    std::unique_ptr<platform::db::Connection> admin;
};

} // namespace kiv::shell::testing
