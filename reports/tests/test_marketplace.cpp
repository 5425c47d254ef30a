// The marketplace calculator as the edits are left: the worked example, zero cost and price, a price
// below the cost, the rounding that keeps cost and profit shares at 100, and refused text.
#include "reports/Marketplace.h"

#include <gtest/gtest.h>
#include <stdexcept>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

using C = CampoMarketplace;

CalculoMarketplace digita(std::initializer_list<std::pair<C, const char*>> passos, const char* custo = "50")
{
    CalculoMarketplace m;
    m[C::C] = QString::fromLatin1(custo);
    m.sai(C::C);
    for (const auto& [c, t] : passos) {
        m[c] = QString::fromLatin1(t);
        m.sai(c);
    }
    return m;
}

TEST(Marketplace, ExemploDoCalculo)
{
    const auto m = digita({{C::M, "100"}, {C::Cp, "16"}, {C::Ta, "5"}, {C::Fp, "10"}, {C::Ip, "6"}, {C::Aa, "3"}});
    struct Caso {
        C campo;
        const char* texto;
    };
    for (const Caso& c : {Caso {C::C, "50,00"}, Caso {C::M, "100,00%"}, Caso {C::P, "100,00"}, Caso {C::Ca, "16,00"}, Caso {C::Tp, "5,00%"},
                          Caso {C::Fa, "10,00"}, Caso {C::Ia, "6,00"}, Caso {C::Ap, "3,00%"}, Caso {C::Sp, "31,00%"}, Caso {C::Sa, "31,00"},
                          Caso {C::Ra, "90,00"}, Caso {C::Rp, "90,00%"}, Caso {C::Lp, "10,00%"}, Caso {C::La, "10,00"}})
        EXPECT_EQ(m[c.campo], QString::fromLatin1(c.texto)) << static_cast<int>(c.campo);
}

TEST(Marketplace, ZerosPrecoAbaixoDoCustoEArredondamento)
{
    // Cost 0: the margin gives no price, the price no margin.
    auto m = digita({{C::M, "30"}}, "0");
    EXPECT_EQ(m[C::C], QStringLiteral("0,00"));
    EXPECT_EQ(m[C::P], QStringLiteral("0,00"));
    m[C::P] = QStringLiteral("80");
    m.sai(C::P);
    EXPECT_EQ(m[C::M], QStringLiteral("0,00%"));
    // A price below the cost: a negative margin.
    EXPECT_EQ(digita({{C::P, "40"}})[C::M], QStringLiteral("-20,00%"));
    // A zero price: no share of it, and later conversions give 0.
    m = digita({{C::P, "0,00"}, {C::Cp, "10"}});
    EXPECT_EQ(m[C::M], QStringLiteral("0,00%"));
    EXPECT_EQ(m[C::Ca], QStringLiteral("0,00"));
    EXPECT_EQ(m[C::Rp], QStringLiteral("0,00%"));
    // A margin of -100 % makes the price exactly zero: nothing divides by it.
    m = digita({{C::P, "0,001"}});
    EXPECT_EQ(m[C::M], QStringLiteral("-100,00%"));
    EXPECT_NO_THROW(m.sai(C::M));
    EXPECT_EQ(m[C::P], QStringLiteral("0,00"));
    EXPECT_EQ(m[C::Rp], QStringLiteral("0,00%"));
    // The real-cost share is rounded before the profit share: they add up to 100.
    m = digita({{C::P, "30"}}, "10");
    EXPECT_EQ(m[C::Rp], QStringLiteral("33,33%"));
    EXPECT_EQ(m[C::Lp], QStringLiteral("66,67%"));
}

TEST(Marketplace, TextoQueNaoENumeroNaoMudaNada)
{
    auto m = digita({{C::M, "100"}});
    const auto antes = m;
    m[C::Cp] = QStringLiteral("1,2,3");
    EXPECT_THROW(m.sai(C::Cp), std::invalid_argument);
    EXPECT_EQ(m[C::P], antes[C::P]);
    EXPECT_EQ(m[C::Ca], antes[C::Ca]);
    // Thousands points are dropped before reading.
    m[C::Cp] = QString();
    m[C::P] = QStringLiteral("1.000,00");
    m.sai(C::P);
    EXPECT_EQ(m[C::M], QStringLiteral("1.900,00%"));
}

} // namespace
} // namespace kiv::reports
