// A throwaway database with the shipped structure and a small catalogue for the stock tests.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::registers::estoque::testing {

class BancoEstoque : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] std::unique_ptr<kiv::platform::db::Connection> conecta(const QString& banco) const;
    void sql(const QString& script);
    void sqlEm(kiv::platform::db::Connection& c, const QString& script);
    // First column of the first row as text; empty when null or no row.
    [[nodiscard]] QString valor(const QString& consulta);
    // Every row, columns joined by "|", rows by ";".
    [[nodiscard]] QString linhas(const QString& consulta);
    // Makes every write to `tabela` that matches `condicao` (on NEW or OLD) fail.
    void falhaEm(const QString& tabela, const QString& condicao = QStringLiteral("true"));

    // Product `id` with code, description and one stock row per brand given (brand, quantity).
    void produto(int id, const QString& codigo, const QString& descricao,
                 std::initializer_list<std::pair<int, const char*>> estoques, int grupo1 = 0);

    QString m_banco;
    std::unique_ptr<kiv::platform::db::Connection> m_conn;    // the program's login
    std::unique_ptr<kiv::platform::db::Connection> m_admin;   // the test's own rows and failures, as the superuser
};

} // namespace kiv::registers::estoque::testing
