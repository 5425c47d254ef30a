// The money rules of a counter order, with worked figures.
#include "sales/PedidoCalculo.h"

#include "sales/RelatorioTexto.h"

#include <gtest/gtest.h>

using namespace kiv::sales;
using kiv::platform::Decimal;

namespace {

// Reads the figure from text, so that 69.91 is exactly that and not the nearest binary fraction.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

TEST(PedidoCalculo, PrecoEDesconto)
{
    // 79.90 less 12.5 % is 69.9125, which is rounded to the cent: 69.91.
    EXPECT_EQ(precoComDesconto(d("79.90"), d("12.5")), d("69.91"));
    // The way back from a net price to its discount: (100 - 90) / 100 is 10 %, kept with four
    // decimals. The next line feeds it into precoComDesconto again and must land on the same
    // 90.00.
    EXPECT_EQ(descontoDoPreco(d("100"), d("90")), d("10.0000"));
    EXPECT_EQ(precoComDesconto(d("100"), descontoDoPreco(d("100"), d("90"))), d("90.00"));
    // A price above the list price counts as no discount; it does not turn into a negative
    // percentage.
    EXPECT_EQ(descontoDoPreco(d("100"), d("120")), d("0"));
    // A list price of 0 gives no discount instead of a division by zero.
    EXPECT_EQ(descontoDoPreco(d("0"), d("5")), d("0"));
}

TEST(PedidoCalculo, DescontoPorQuantidade)
{
    struct Caso {
        const char* qtdeDesconto;
        const char* quantidade;
        const char* tipo;
        const char* c;
        bool escreve;
    };
    // With "=" the quantity must be a multiple of the discount quantity: 20 is one of 10, 15 is
    // not; 6 is one of 3, 5 is not. With ">" 15 passes 10 and 5 passes 3, while 2 stays below 3.
    // The row with discount quantity 0 is the one where escreve is false, although the discount 5
    // still comes back in c.
    const Caso casos[] = {
        {"10", "20", "=", "5", true},  {"10", "15", "=", "0", true}, {"10", "15", ">", "5", true},
        {"0", "15", "=", "5", false},  {"3", "5", "=", "0", true},   {"3", "6", "=", "5", true},
        {"3", "5", ">", "5", true},    {"3", "2", ">", "0", true},
    };
    for (const Caso& k : casos) {
        ItemPedido i;
        i.qtde_desconto = d(k.qtdeDesconto);
        // Retail and wholesale get different percentages, 5 and 7, so a result taken from the
        // wrong field shows up in the comparison.
        i.desconto_varejo = d("5");
        i.desconto_atacado = d("7");
        const auto r = descontoPermanente(i, d(k.quantidade), QStringLiteral("VAREJO"), QString::fromLatin1(k.tipo));
        EXPECT_EQ(r.c, d(k.c)) << k.qtdeDesconto << " " << k.quantidade << " " << k.tipo;
        EXPECT_EQ(r.escreve, k.escreve) << k.qtdeDesconto << " " << k.quantidade;
    }
    // Neither "ATACADO" nor "VAREJO": the wholesale standing discount.
    ItemPedido i;
    i.desconto_varejo = d("5");
    i.desconto_atacado = d("7");
    EXPECT_EQ(descontoPermanente(i, d("1"), QStringLiteral("ESPECIAL"), QStringLiteral("=")).c, d("7"));
    // A discount quantity of 0 applies to every quantity in both modes.
    EXPECT_TRUE(quantidadeQualifica(d("5"), d("0"), QStringLiteral("=")));
    EXPECT_TRUE(quantidadeQualifica(d("5"), d("0"), QStringLiteral(">")));
}

TEST(PedidoCalculo, Totais)
{
    ItemPedido devolvido;   // 3 sold, 1 returned: counts as 2
    devolvido.quantidade = 3;
    devolvido.quantidade_devolvida = 1;
    devolvido.preco_original = d("10");
    devolvido.preco = d("9");
    devolvido.ipi = d("1.50");
    devolvido.st = d("0.50");
    ItemPedido acima;       // above its list price: the higher price, no item discount
    acima.quantidade = 1;
    acima.preco_original = d("20");
    acima.preco = d("25");
    auto t = calculaTotais({devolvido, acima}, d("0"), d("5"), false);
    // Gross is 2 × 10 for the first line and 25 for the second, which sold above its list price.
    // The first line gives up 2 × (10 - 9) = 2 as product discount. Net: 45 - 2 + 1.50 + 0.50 + 5
    // = 50.00. The IPI and ST are amounts of the whole line and are not multiplied by the
    // quantity.
    EXPECT_EQ(t.total_bruto, d("45"));
    EXPECT_EQ(t.desconto_produtos, d("2"));
    EXPECT_EQ(t.ipi, d("1.50"));
    EXPECT_EQ(t.st, d("0.50"));
    EXPECT_EQ(t.total_liquido, d("50.00"));
    // SUFRAMA: no IPI or ST in the order's totals.
    t = calculaTotais({devolvido, acima}, d("0"), d("5"), true);
    EXPECT_EQ(t.ipi, d("0"));
    // The same 45 - 2 + 5, now without the 2.00 of taxes.
    EXPECT_EQ(t.total_liquido, d("48.00"));
    // Order discount 10 % over net prices 9 (×2) and 25: 2 × 0.90 + 2.50.
    t = calculaTotais({devolvido, acima}, d("10"), d("0"), true);
    EXPECT_EQ(t.desconto, d("4.30"));
}

TEST(PedidoCalculo, Parcelas)
{
    // The first instalment is 20 % of 100 and the other 80 is split in three. Rounding 26.666… up
    // three times would come to 80.01, so the cent is taken from the second instalment: 26.66 +
    // 26.67 + 26.67 = 80.00, and the four add up to the order exactly.
    const auto p = parcelasPedido(12, d("100"), 4, d("20"), 30, 30, QDate(2026, 1, 10));
    ASSERT_EQ(p.size(), 4);
    const char* titulos[] = {"000000012-001/004", "000000012-002/004", "000000012-003/004", "000000012-004/004"};
    const char* valores[] = {"20.00", "26.66", "26.67", "26.67"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].titulo, QString::fromLatin1(titulos[i]));
        EXPECT_EQ(p[i].valor, d(valores[i])) << i;
        EXPECT_EQ(p[i].vencimento, QDate(2026, 1, 10).addDays(30 * (i + 1)));
    }
    EXPECT_EQ(tituloParcela(5678, 1, 3), QStringLiteral("000005678-001/003"));
    // A condition with no instalments, such as a cash sale, yields no titles at all, even with 100
    // % in the first one.
    EXPECT_TRUE(parcelasPedido(12, d("100"), 0, d("100"), 0, 0, QDate(2026, 1, 10)).isEmpty());
}

TEST(PedidoCalculo, FreteEMovimento)
{
    // The line's share follows its part of the order without freight: 1 × 60 out of 110 - 10 is 60
    // %, so 6.00 of the 10 of freight. The second line has 2 × 20 out of 100 and gets the other
    // 4.00.
    EXPECT_EQ(freteItem(d("1"), d("60"), d("110"), d("10"), d("10")), d("6.00"));
    EXPECT_EQ(freteItem(d("2"), d("20"), d("110"), d("10"), d("10")), d("4.00"));
    // An order with nothing besides its freight: no share instead of a division by zero.
    EXPECT_EQ(freteItem(d("1"), d("0"), d("10"), d("10"), d("10")), d("0"));

    ItemPedido i;
    i.preco = d("50");
    i.preco_custo = d("30");
    // A transfer moves at cost, 30, and ignores the order's discount; the gift moves at its price
    // less the 10 %, 50 - 5 = 45.
    EXPECT_EQ(valorMovimento(i, QStringLiteral("TRANSFERENCIA"), d("10")), d("30"));
    EXPECT_EQ(valorMovimento(i, QStringLiteral("BRINDE"), d("10")), d("45"));

    const std::pair<const char*, const char*> codigos[] = {
        {"VENDA", "5102"}, {"INDUSTRIALIZACAO", "5152"}, {"TRANSFERENCIA", "5901"}, {"GARANTIA", "5916"}, {"BRINDE", "5910"}};
    for (const auto& [tipo, codigo] : codigos)
        EXPECT_EQ(codigoMovimento(QString::fromLatin1(tipo)), QString::fromLatin1(codigo));
    // A quote has no movement code: the result is empty, in line with a quote taking nothing from
    // stock.
    EXPECT_FALSE(codigoMovimento(QStringLiteral("ORÇAMENTO")));
}

TEST(PedidoCalculo, SimulacaoDoItem)
{
    struct Caso {
        const char* quantidade;   // nullptr: the box is empty
        const char* qd;
        const char* tipo;
        const char* v;
        const char* t;
    };
    // Gross 10, discount 10 %.
    const Caso casos[] = {
        {"5", "3", "=", "10.00", "50.00"}, {"6", "3", "=", "9.00", "54.00"},   {"5", "3", ">", "9.00", "45.00"},
        {"2", "3", ">", "10.00", "20.00"}, {"5", "0", "=", "9.00", "45.00"},   {"5", "0", ">", "9.00", "45.00"},
        {nullptr, "3", "=", "10", "0"},    {"5", "2.5", "=", "9.00", "45.00"},
    };
    for (const Caso& k : casos) {
        const auto q = k.quantidade ? std::optional<Decimal>(d(k.quantidade)) : std::nullopt;
        // An unqualified quantity keeps the gross price: 5 is no multiple of 3, so 5 × 10.00,
        // while 6 × 9.00 gives 54.00. An empty quantity box shows the gross price with total 0.
        // The pair 5 and 2.5 shows that the multiple is worked out on decimals: cut to whole
        // numbers, 5 and 2 would not qualify.
        const auto s = simulaItem(d("10"), d("10"), d(k.qd), q, QString::fromLatin1(k.tipo));
        EXPECT_EQ(s.valorLiquido, d(k.v)) << (k.quantidade ? k.quantidade : "-") << " " << k.qd << " " << k.tipo;
        EXPECT_EQ(s.total, d(k.t)) << (k.quantidade ? k.quantidade : "-") << " " << k.qd << " " << k.tipo;
    }
    // The line's taxes go into the total, not into the unit price.
    const auto s = comImpostos(simulaItem(d("10"), d("0"), d("0"), d("3"), QStringLiteral("=")), d("1.50"), d("0.60"));
    EXPECT_EQ(s.valorLiquido, d("10.00"));
    // 3 × 10.00 + 1.50 + 0.60.
    EXPECT_EQ(s.total, d("32.10"));
}

TEST(PedidoCalculo, MarkupSemCusto)
{
    ItemPedido semCusto;
    semCusto.quantidade = 1;
    semCusto.preco = d("10");
    ItemPedido comCusto;
    comCusto.quantidade = 2;
    comCusto.preco = d("15");
    comCusto.preco_custo = d("10");
    // The second line costs 10 and sells at 15, a markup of 50 %. For the order, 40 against a cost
    // of 2 × 10 = 20 is 100 %. The line without cost has no markup and a percentage of 0, since
    // dividing by its cost is impossible, and it adds nothing to the total cost.
    const auto m = calculaMarkup({semCusto, comCusto}, d("0"), d("0"), d("40"));
    EXPECT_FALSE(m.linhas[0].markup);
    EXPECT_EQ(m.linhas[0].perc, d("0"));
    EXPECT_EQ(*m.linhas[1].markup, d("50"));
    EXPECT_EQ(m.custoTotal, d("20"));
    EXPECT_EQ(*m.markupPedido, d("100"));
    // Cost 0 everywhere: no markup of the order.
    EXPECT_FALSE(calculaMarkup({semCusto}, d("0"), d("0"), d("10")).markupPedido);
}

} // namespace

// Text reports: the page turns landscape past 80 columns; the PDF name and the spreadsheet rows.
TEST(RelatorioTexto, LayoutNomeEPlanilha)
{
    const QString oitenta(80, QLatin1Char('x'));
    struct Caso {
        const char* nome;
        QStringList linhas;
        bool paisagem;
        int fonte;
    };
    // The longest line decides, wherever it stands: last in the first case, first in the second.
    // 80 characters still fit upright with font 8, the 81st turns the page and brings font 9. A
    // report without lines gets the upright layout and no rows.
    const Caso casos[] = {
        {"80 colunas", {QStringLiteral("a"), oitenta}, false, 8},
        {"81 colunas", {oitenta + QLatin1Char('y'), QStringLiteral("b")}, true, 9},
        {"vazio", {}, false, 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const kiv::sales::RelatorioTexto r(c.linhas);
        EXPECT_EQ(r.layout().paisagem, c.paisagem);
        EXPECT_EQ(r.layout().fonte, c.fonte);
        EXPECT_EQ(r.linhas().rowCount(), c.linhas.size());
    }
    // The line table keeps 255 characters of a line.
    const kiv::sales::RelatorioTexto longo({QString(300, QLatin1Char('z'))});
    EXPECT_EQ(longo.linhas().value(0, 0).toString().size(), 255);
    // Nothing is asserted on the report itself; the step shows that a line cut to 255 characters
    // can still be built and prepared without an exception.
    auto report = longo.monta();
    report.prepare();

    // The extension is added once: a name that already ends in .pdf stays as it is.
    EXPECT_EQ(kiv::sales::nomeArquivoPdf(QStringLiteral("/tmp/caixa")), QStringLiteral("/tmp/caixa.pdf"));
    EXPECT_EQ(kiv::sales::nomeArquivoPdf(QStringLiteral("/tmp/caixa.pdf")), QStringLiteral("/tmp/caixa.pdf"));

    // The first two lines do not go to the spreadsheet: of five lines the last three are left, of
    // two none.
    EXPECT_TRUE(kiv::sales::linhasPlanilha({QStringLiteral("1"), QStringLiteral("2")}).isEmpty());
    EXPECT_EQ(kiv::sales::linhasPlanilha({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                          QStringLiteral("5")}),
              (QStringList {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
}

// The target-value prompt of the order discount.
TEST(DescontoPorValor, RespostasDoPrompt)
{
    struct Caso {
        const char* bruto;
        std::optional<QString> resposta;
        std::optional<const char*> desconto;
    };
    const Caso casos[] = {
        {"200", QStringLiteral("200"), "0"},        // the gross total: no discount
        {"200", QStringLiteral("100"), "50"},       // half of it
        {"200", QStringLiteral("150,50"), "24.75"},
        {"0", QStringLiteral("10"), "0"},           // nothing to divide by
        {"200", std::nullopt, std::nullopt},        // Cancel keeps the discount
        {"200", QString(), std::nullopt},
        {"200", QStringLiteral("abc"), std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta.value_or(QStringLiteral("<cancel>")).toStdString());
        // The discount is the part of the gross total given up: (200 - 150.50) / 200 is 24.75 %.
        // The figure is parsed in full here because the variable d hides the helper d() from its
        // own initialiser on.
        const auto d = kiv::sales::descontoParaValor(Decimal::parse(QString::fromLatin1(c.bruto)), c.resposta);
        // An empty result means the present discount is kept, which differs from a discount of 0.
        // The assertion also stops the test before either side is read without a value.
        ASSERT_EQ(d.has_value(), c.desconto.has_value());
        if (d) {
            EXPECT_EQ(*d, Decimal::parse(QString::fromLatin1(*c.desconto)));
        }
    }
}
