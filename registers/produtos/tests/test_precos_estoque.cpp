// Price, markup, discount and correction rules of the stock sheet, as tables of cases.
#include "registers/produtos/PrecosEstoque.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument, so it has to be declared where
// QString lives. The macros open that namespace when Qt is built with one and are empty otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv::registers::produtos;
using kiv::platform::Decimal;

namespace {

// Values are written as text so that ties such as 8.00004 are exact; a double could fall on either
// side. The separator is given explicitly because the cases use a point.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s), QLatin1Char('.')); }

TEST(PrecosEstoque, MarkupFromTypedPriceRoundsHalfEven)
{
    // The markup is (price / cost - 1) * 100. For a tie, 20.03 over 20 gives 0.15, which at one
    // place goes to the even 0.2, while 20.01 gives 0.05 and goes to 0.0. A cost of 0, or a price
    // of 0 or less, gives 0 instead of a division or a markup of -100; a price below cost does
    // give a negative markup.
    struct Caso {
        const char* nome;
        const char* preco;
        const char* custo;
        int casas;
        const char* markup;
    } casos[] = {
        {"price 15 over cost 10", "15", "10", 3, "50"},
        {"variable mode, one place", "15", "10", 1, "50.0"},
        {"three places", "13.3333", "10", 3, "33.333"},
        {"tie at 3 places goes to even, down", "8.00004", "8", 3, "0.000"},
        {"tie at 3 places goes to even, up", "8.00012", "8", 3, "0.002"},
        {"tie at 1 place goes to even, down", "20.01", "20", 1, "0.0"},
        {"tie at 1 place goes to even, up", "20.03", "20", 1, "0.2"},
        {"price below cost", "9", "10", 3, "-10"},
        {"cost 0", "15", "0", 3, "0"},
        {"price 0", "0", "10", 3, "0"},
        {"negative price", "-1", "10", 3, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(markupPorPreco(d(c.preco), d(c.custo), c.casas), d(c.markup));
    }
}

TEST(PrecosEstoque, PriceFromMarkupIsUnrounded)
{
    // The price is cost * (1 + markup / 100) with every place kept: 3 * 1.333333 = 3.999999. A
    // markup of 0 or less means "no price" and gives 0, not the cost.
    struct Caso {
        const char* nome;
        const char* custo;
        const char* markup;
        const char* preco;
    } casos[] = {
        {"cost 10, markup 50", "10", "50", "15"},
        {"cost 10, markup 20", "10", "20", "12"},
        {"markup 0 gives price 0", "10", "0", "0"},
        {"negative markup gives price 0", "10", "-5", "0"},
        {"no rounding of the result", "3", "33.3333", "3.999999"},
        {"many places kept", "0.333", "12.345", "0.37410885"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(precoPorMarkup(d(c.custo), d(c.markup)), d(c.preco));
    }
}

TEST(PrecosEstoque, CostRuleInBothModes)
{
    // The starting markups of 40, 20 and 5 deliberately disagree with the prices, so a
    // recalculated value can be told from an untouched one.
    PrecosMarkups base;
    base.custo = 10;
    base.precoVarejo = 15;
    base.precoAtacado = 13;
    base.precoSite = 11;
    base.markupVarejo = 40;
    base.markupAtacado = 20;
    base.markupSite = 5;

    // variable mode: markups follow the prices, one place
    const auto v = regraCusto(base, true);
    EXPECT_EQ(v.markupVarejo, d("50.0"));
    EXPECT_EQ(v.markupAtacado, d("30.0"));
    EXPECT_EQ(v.markupSite, d("10.0"));
    EXPECT_EQ(v.precoVarejo, d("15"));
    // with any markup at 0 nothing changes
    auto zero = base;
    // One markup at 0 stops the rule for all three, so retail stays at 40 instead of becoming 50.
    zero.markupSite = 0;
    const auto vz = regraCusto(zero, true);
    EXPECT_EQ(vz.markupVarejo, d("40"));
    EXPECT_EQ(vz.markupAtacado, d("20"));

    // fixed mode: cost 10, retail 50, wholesale 0, store 20 → 15, 0, 12
    auto fixo = base;
    // In fixed mode the prices follow the markups. Only the retail markup guards the rule:
    // wholesale at 0 does not stop it and sets its own price to 0.
    fixo.markupVarejo = 50;
    fixo.markupAtacado = 0;
    fixo.markupSite = 20;
    const auto f = regraCusto(fixo, false);
    EXPECT_EQ(f.precoVarejo, d("15"));
    EXPECT_EQ(f.precoAtacado, d("0"));
    EXPECT_EQ(f.precoSite, d("12"));
    // retail markup 0: nothing happens
    auto semVarejo = fixo;
    // The store price stays at 11, though its markup of 20 would give 12, which shows that the
    // whole rule was skipped.
    semVarejo.markupVarejo = 0;
    EXPECT_EQ(regraCusto(semVarejo, false).precoSite, d("11"));
    // cost 0: nothing happens in either mode
    auto semCusto = fixo;
    semCusto.custo = 0;
    EXPECT_EQ(regraCusto(semCusto, false).precoVarejo, d("15"));
    EXPECT_EQ(regraCusto(semCusto, true).markupVarejo, d("50"));
}

TEST(PrecosEstoque, DiscountFromTypedNetPrice)
{
    // The discount is (price - net) / price * 100 at four places, half-even: 0.000012 off 8 is
    // 0.00015 and becomes 0.0002.
    struct Caso {
        const char* nome;
        const char* preco;
        const char* liquido;
        const char* desconto;  // nullptr: the discount stays
    } casos[] = {
        {"net 90 of 100", "100", "90", "10.0000"},
        {"four places", "3", "2", "33.3333"},
        {"tie at 4 places goes to even, down", "8", "7.999996", "0.0000"},
        {"tie at 4 places goes to even, up", "8", "7.999988", "0.0002"},
        {"net 0", "100", "0", "0"},
        {"negative net", "100", "-1", "0"},
        {"price 0", "0", "5", "0"},
        {"net equal to price", "100", "100", nullptr},
        {"net above price", "100", "120", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = descontoPorLiquido(d(c.preco), d(c.liquido));
        // No value and 0 are different answers: 0 replaces the discount, while no value, for a net
        // at or above the price, leaves it as it is.
        if (c.desconto == nullptr) {
            EXPECT_FALSE(r.has_value());
        } else {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(*r, d(c.desconto));
        }
    }
}

TEST(PrecosEstoque, NetDisplay)
{
    // The markup comes from the net already rounded: 10.05 less 50% is 5.025, shown as 5,02, and
    // 5.02 over 4 gives 25,500%; the unrounded net would give 25,625%. The two roundings differ:
    // 16.01 over 16 is 0.0625%, shown as 0,063% by half up, where half-even would give 0,062%.
    // Texts are compared, so the comma and the percent sign count.
    struct Caso {
        const char* nome;
        const char* preco;
        const char* desconto;
        const char* custo;
        const char* liquido;
        const char* markup;
    } casos[] = {
        {"100 less 10% over cost 60", "100", "10", "60", "90,00", "50,000%"},
        {"net tie rounds half-even", "10.05", "50", "4", "5,02", "25,500%"},
        {"net tie rounds half-even, up", "10.07", "50", "4", "5,04", "26,000%"},
        {"shown markup rounds half up", "32.02", "50", "16", "16,01", "0,063%"},
        {"no cost", "100", "10", "0", "90,00", "-"},
        {"no discount", "100", "0", "60", "0,00", "0,000"},
        {"negative discount", "100", "-3", "60", "0,00", "0,000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = calcula_liquido(d(c.preco), d(c.desconto), d(c.custo));
        EXPECT_EQ(r.liquido, QString::fromUtf8(c.liquido));
        EXPECT_EQ(r.markup, QString::fromUtf8(c.markup));
    }
}

TEST(PrecosEstoque, ValuesComputedOnReading)
{
    EXPECT_EQ(precoLiquido(100, 10), d("90"));
    // Without a discount this gives the full price, whereas calcula_liquido shows 0,00 for the
    // same input. The offer markup is 0 when discount or cost is 0.
    EXPECT_EQ(precoLiquido(100, 0), d("100"));
    EXPECT_EQ(markupOferta(100, 10, 60), d("50"));
    EXPECT_EQ(markupOferta(100, 10, 0), d("0"));
    EXPECT_EQ(markupOferta(100, 0, 60), d("0"));
}

TEST(PrecosEstoque, DeactivationByRoundedQuantity)
{
    // The quantity is rounded half-even to a whole number and must then be 0 or less: 0.5 becomes
    // 0 and passes, 0.6 becomes 1 and 2.5 becomes 2, and both are refused. Negative stock does not
    // prevent deactivation.
    struct Caso {
        const char* estoque;
        bool pode;
    } casos[] = {
        {"0", true}, {"0.4", true}, {"0.5", true}, {"0.6", false}, {"-2", true},
        {"1.5", false}, {"2.5", false}, {"-0.6", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estoque);
        EXPECT_EQ(podeInativar(d(c.estoque)), c.pode);
    }
}

TEST(PrecosEstoque, HandCorrectionLedgerRow)
{
    // The quantity is always the positive difference; the code carries the direction. It cannot be
    // taken from the sign of the change alone: 1 to -1 gives 8890, but -3 to -5 also falls and
    // gives 4890. Equality is numeric, so 2.5 and 2.50 need no row.
    struct Caso {
        const char* anterior;
        const char* novo;
        const char* codigo;  // nullptr: no ledger row
        const char* qtde;
    } casos[] = {
        {"10", "4", "8890", "6"},
        {"4", "10", "4890", "6"},
        {"-3", "-5", "4890", "2"},
        {"0", "5", "4890", "5"},
        {"0", "0", nullptr, nullptr},
        {"2.5", "2.50", nullptr, nullptr},
        {"1", "-1", "8890", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.anterior) + " -> " + c.novo);
        const auto a = acertoEstoque(d(c.anterior), d(c.novo));
        if (c.codigo == nullptr) {
            EXPECT_FALSE(a.has_value());
        } else {
            // Stops the case before the optional is read, as reading an empty one is undefined.
            ASSERT_TRUE(a.has_value());
            EXPECT_EQ(a->codigoMovimento, QString::fromLatin1(c.codigo));
            EXPECT_EQ(a->qtde, d(c.qtde));
        }
    }
}

TEST(PrecosEstoque, BarcodePadding)
{
    // The length arrives as text. Zeros are added on the left, ten of them to bring 789 to 13
    // digits; without a length the code stays as typed, and one longer than the length is not cut.
    EXPECT_EQ(completaCodigoBarras(QStringLiteral("789"), QStringLiteral("13")), QStringLiteral("0000000000789"));
    EXPECT_EQ(completaCodigoBarras(QStringLiteral("789"), QString()), QStringLiteral("789"));
    EXPECT_EQ(completaCodigoBarras(QStringLiteral("7891234567895"), QStringLiteral("8")),
              QStringLiteral("7891234567895"));
}

} // namespace
