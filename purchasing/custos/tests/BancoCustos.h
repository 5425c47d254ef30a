// A throwaway database with the shipped structure, and connections to it.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::purchasing::custos::testing {

class BancoCustos : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A further connection to the same database (a second workstation).
    [[nodiscard]] std::unique_ptr<kiv::platform::db::Connection> conecta() const;
    void sql(const QString& script);
    // First column of the first row, as text; empty when null or no row.
    [[nodiscard]] QString valor(const QString& consulta);

    QString m_banco;
    std::unique_ptr<kiv::platform::db::Connection> m_conn;
};

} // namespace kiv::purchasing::custos::testing
