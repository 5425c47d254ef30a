// The unit cost of an incoming item and the markup over a cost.
#include "purchasing/CustoUnitario.h"

#include <gtest/gtest.h>

using namespace kiv::purchasing;
using kiv::platform::Decimal;

namespace {

// Checks the cost of one own unit of an incoming item, and the markup of a price over that cost.
// Each cost case pairs an item's amounts with the company's tax rules and expects an exact
// decimal. The line's freight, insurance, other costs, taxes and discount are divided by quantity
// times multiple before they join the unit value. Both calculations return either a value or a
// reason in `erro`, so `ok()` has to be asked before the value is read.
Decimal d(const char* texto) { return Decimal::parse(QString::fromLatin1(texto), QLatin1Char('.')); }

// SIM counts a tax into the cost, NAO treats it as a credit. The PIS and COFINS rates default to
// 0, so a NAO for them without rates credits nothing.
RegrasCusto regras(const char* icms, const char* ipi, const char* st, const char* pisCofins, const char* pis = "0",
                   const char* cofins = "0")
{
    return RegrasCusto::daEmpresa(QString::fromLatin1(icms), QString::fromLatin1(ipi), QString::fromLatin1(st),
                                  QString::fromLatin1(pisCofins), d(pis), d(cofins));
}

} // namespace

TEST(CustoUnitario, CostPerOwnUnit)
{
    // A box of 12 at 24.00 (valor_real 2.00 per unit), ten boxes.
    ItemCusto caixa{.qcom = 10, .multiplo = 12, .valorReal = d("2.00"), .vfrete = d("12.00"), .vseg = 0,
                    .voutro = 0, .vdesc = d("6.00"), .difal = 0, .vicms = 0, .vprod = d("240.00"),
                    .vipi = d("24.00"), .vicmsst = 0};
    // Ten units at 10 each.
    ItemCusto unidade{.qcom = 10, .multiplo = 1, .valorReal = 10, .vfrete = 5, .vseg = 0, .voutro = 0,
                      .vdesc = 2, .difal = 0, .vicms = 0, .vprod = 100, .vipi = 0, .vicmsst = 0};
    // ICMS is already inside the unit value, so crediting it takes 18 / 10 = 1.80 off: 10.30
    // becomes 8.50. Counting it changes nothing.
    ItemCusto comIcms = unidade;
    comIcms.vicms = 18;
    // Without freight and discount the cost starts at exactly 10, so 10 − 0.14 − 0.62 = 9.24 shows
    // that each credit is rounded on its own. Counted ICMS still leaves the base of PIS and
    // COFINS.
    ItemCusto creditos = unidade;
    creditos.vfrete = 0;
    creditos.vdesc = 0;
    creditos.vicms = 18;
    // The 5 of DIFAL over ten units adds 0.50 to the 10.30. It follows the ICMS rule and has no
    // switch of its own.
    ItemCusto difal = unidade;
    difal.difal = 5;
    // One unit makes the division vanish: 100 + 4 + 6 + 10 + 15.72 = 135.72, and crediting IPI and
    // ST leaves 110.
    ItemCusto st{.qcom = 1, .multiplo = 1, .valorReal = 100, .vfrete = 0, .vseg = 4, .voutro = 6, .vdesc = 0,
                 .difal = 0, .vicms = 12, .vprod = 100, .vipi = 10, .vicmsst = d("15.72")};

    // The first case works out as 2.00 + 12/120 − 6/120 + 24/120 = 2.25, and a plain unit as 10 +
    // 5/10 − 2/10 = 10.30.
    struct Caso {
        const char* nome;
        ItemCusto item;
        RegrasCusto regras;
        const char* custo;
    } casos[] = {
        {"freight and discount per unit, IPI counted", caixa, regras("SIM", "SIM", "SIM", "SIM"), "2.25"},
        // Credits per own unit: 1.65 % and 7.6 % of 240.00 over 120 units are 0.03 and 0.15.
        {"PIS and COFINS credited per own unit", caixa, regras("SIM", "SIM", "SIM", "NAO", "1.65", "7.6"), "2.07"},
        {"every tax credited, no rates", unidade, regras("NAO", "NAO", "NAO", "NAO"), "10.3"},
        {"credited ICMS lowers the cost", comIcms, regras("NAO", "NAO", "NAO", "NAO"), "8.5"},
        {"counted ICMS stays in the cost", comIcms, regras("SIM", "NAO", "NAO", "NAO"), "10.3"},
        // (100 − 18) × 1.65 % / 10 = 0.1353 → 0.14; × 7.6 % / 10 = 0.6232 → 0.62.
        {"PIS and COFINS credits rounded to cents", creditos, regras("SIM", "SIM", "SIM", "NAO", "1.65", "7.6"),
         "9.24"},
        {"DIFAL counts while ICMS does", difal, regras("SIM", "SIM", "SIM", "SIM"), "10.8"},
        {"DIFAL leaves with credited ICMS", difal, regras("NAO", "SIM", "SIM", "SIM"), "10.3"},
        {"insurance, other costs, IPI and ST counted", st, regras("SIM", "SIM", "SIM", "SIM"), "135.72"},
        {"IPI and ST credited", st, regras("SIM", "NAO", "NAO", "SIM"), "110"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = custoUnitario(c.item, c.regras);
        // Reading the value of a failed result would be undefined, so the test stops here and
        // prints the reason.
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.isEmpty());
        EXPECT_EQ(*r.valor, d(c.custo)) << r.valor->toString().toStdString();
    }
}

TEST(CustoUnitario, DivisionByZeroGivesItsReason)
{
    ItemCusto item{.qcom = 10, .multiplo = 1, .valorReal = 2, .vfrete = 1, .vseg = 0, .voutro = 0, .vdesc = 0,
                   .difal = 0, .vicms = 0, .vprod = 20, .vipi = 0, .vicmsst = 0};
    // Quantity and multiple both sit in the divisor, so a zero in either makes the cost
    // impossible. Each has its own message, which tells the user which field to correct.
    ItemCusto semQuantidade = item;
    semQuantidade.qcom = 0;
    ItemCusto semMultiplo = item;
    semMultiplo.multiplo = 0;
    const auto todas = regras("SIM", "SIM", "SIM", "SIM");

    const auto q = custoUnitario(semQuantidade, todas);
    EXPECT_FALSE(q.ok());
    EXPECT_EQ(q.erro, QStringLiteral("Quantidade do item é zero: não é possível calcular o custo unitário"));
    const auto m = custoUnitario(semMultiplo, todas);
    EXPECT_FALSE(m.ok());
    EXPECT_EQ(m.erro, QStringLiteral("Múltiplo do item é zero: não é possível calcular o custo unitário"));
}

TEST(CustoUnitario, MarkupOverCost)
{
    // Markup is the gain over the cost in percent: (27 − 20) / 20 = 35. A price below cost gives a
    // negative markup, (15 − 20) / 20 = −25, and not an error.
    struct Caso {
        const char* nome;
        const char* preco;
        const char* custo;
        const char* markup;
    } casos[] = {
        {"suggested 30 over cost 20", "30", "20", "50"},
        {"after a discount of 10: 27 over 20", "27", "20", "35"},
        {"price under cost", "15", "20", "-25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = markupSobreCusto(d(c.preco), d(c.custo));
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r.valor, d(c.markup));
    }
    // A default Decimal is zero, and a zero cost leaves nothing to divide by.
    const auto zero = markupSobreCusto(d("30"), Decimal());
    EXPECT_FALSE(zero.ok());
    EXPECT_EQ(zero.erro, QStringLiteral("Custo do item é zero: não é possível calcular o markup"));
}
