// A throwaway database with the shipped structure, and connections to it.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::registers::produtos::testing {

class BancoProdutos : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A further connection to the same database (a second workstation).
    [[nodiscard]] std::unique_ptr<kiv::platform::db::Connection> conecta() const;
    // Runs a script of statements; fails the test on an error.
    void sql(const QString& script);
    // First column of the first row, as text; empty when null or no row.
    [[nodiscard]] QString valor(const QString& consulta);

    QString m_banco;
    std::unique_ptr<kiv::platform::db::Connection> m_conn;    // the program's login
    std::unique_ptr<kiv::platform::db::Connection> m_admin;   // the test's own rows and failures, as the superuser
};

} // namespace kiv::registers::produtos::testing
