/*
 * Checks how typed period limits become dates, and which message comes back when they cannot.
 */
#include "purchasing/pedidos/PeriodoRelatorio.h"

#include <gtest/gtest.h>

using namespace kiv::purchasing::pedidos;

TEST(PeriodoDigitado, CheckedBeforeTheQuery)
{
    // A mask with no digits counts as empty and gets its own message, while an impossible or
    // partly typed day is reported with its text. Success returns no message and fills p.
    Periodo p;
    EXPECT_EQ(lePeriodo(QStringLiteral("  /  /    "), QStringLiteral("01/03/2026"), p), QStringLiteral("Preencher os campos com as datas"));
    EXPECT_EQ(lePeriodo(QStringLiteral("31/02/2026"), QStringLiteral("01/03/2026"), p), QStringLiteral("O campo Data Inicial: \"31/02/2026\" não é uma data (dia/mês/ano)."));
    EXPECT_EQ(lePeriodo(QStringLiteral("12/0 /2026"), QStringLiteral("01/03/2026"), p), QStringLiteral("O campo Data Inicial: \"12/0 /2026\" não é uma data (dia/mês/ano)."));
    EXPECT_FALSE(lePeriodo(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), p));
    EXPECT_EQ(p.de, QDate(2026, 3, 1));
    EXPECT_EQ(p.ate, QDate(2026, 3, 31));
}
