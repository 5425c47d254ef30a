/*
 * Checks the purchase reports against a small fixed set of orders: pending products, orders
 * pending or received, warranty orders and purchases by supplier. SetUp stores the orders shared
 * by these tests, and the warranty and invoice tests add their own rows. Product reports are
 * flattened to text, so row order, blank repeated cells and subtotal rows are compared together.
 * Expected figures come straight from the inserted rows, so a new row there can shift several
 * tests.
 */
#include "purchasing/pedidos/RelatoriosCompra.h"
#include "purchasing/pedidos/tests/BasePedidos.h"

using namespace kiv::purchasing::pedidos;
using kiv::platform::Decimal;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

class Relatorios : public BasePedidos {
protected:
    void SetUp() override
    {
        // The base setup must run first, since the rows below need the open database. Orders 90
        // and 91 are the pending ones. 92 is a quotation, 93 is deleted and 94 is already
        // received; their lines carry quantities that would show up in the pending totals if a
        // filter let them in. 95 is pending but has no lines.
        BasePedidos::SetUp();
        sql("insert into produtos (id_produto, codigo_produto, descricao) values (6, null, 'SEM CODIGO');"
            "insert into transportadoras (codigo, razao_social, ativo) values (1, 'TRANS SUL', 'SIM');"
            "insert into ordem_compra (id_ordem_compra, tipo, situacao, id_fornecedor, data, previsao, comprador, condicao,"
            " id_transportadora) values (90, 'ORDEM COMPRA', 'NAO ATUALIZADA', 2, '2026-11-05', '2026-11-15', 'ANA', 'A COMBINAR', 1),"
            " (91, 'ORDEM COMPRA', 'NAO ATUALIZADA', 1, '2026-11-20', '2026-11-30', 'RUI', '30 DIAS', null),"
            " (92, 'COTAÇÃO', 'NAO ATUALIZADA', 1, '2026-11-21', null, 'RUI', '', null),"
            " (93, 'ORDEM COMPRA', 'EXCLUIDA', 1, '2026-11-21', null, 'RUI', '', null),"
            " (94, 'ORDEM COMPRA', 'ATUALIZADA', 1, '2026-10-02', null, 'RUI', '', null),"
            " (95, 'ORDEM COMPRA', 'NAO ATUALIZADA', 1, '2026-11-22', null, 'RUI', '', null);"
            "insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca, quantidade, preco, total) values"
            " (90, 1, 1, 1, 3, 5, 15), (90, 2, 2, 2, 2, 20, 36), (91, 1, 1, 2, 5, 5, 25), (91, 2, 3, 3, 0, 15, 0),"
            " (91, 3, 6, null, 1, 2.5, 2.5), (92, 1, 1, 1, 100, 0, 0), (93, 1, 1, 1, 50, 5, 250),"
            " (94, 1, 1, 1, 3, 10, 30), (94, 2, 2, 2, 2, 5.5, 11)");
    }

    static QString texto(const QList<LinhaProdutoPendente>& ls)
    {
        QStringList r;
        // Passing the quantity through a double drops trailing zeros, so the expected text does
        // not depend on the decimal scale.
        for (const auto& l : ls)
            r << QStringLiteral("%1|%2|%3|%4|%5").arg(l.codigo, l.marca, QString::number(l.qtde.toString().toDouble()), l.oc, l.fornecedor);
        return r.join(u'\n');
    }
};

} // namespace

TEST(PeriodoDigitado, CheckedBeforeTheQuery)
{
    Periodo p;
    EXPECT_EQ(lePeriodo(QStringLiteral("  /  /    "), QStringLiteral("01/03/2026"), p), QStringLiteral("Preencher os campos com as datas"));
    EXPECT_EQ(lePeriodo(QStringLiteral("31/02/2026"), QStringLiteral("01/03/2026"), p), QStringLiteral("Data Inválida"));
    EXPECT_EQ(lePeriodo(QStringLiteral("12/0 /2026"), QStringLiteral("01/03/2026"), p), QStringLiteral("Data Inválida"));
    EXPECT_FALSE(lePeriodo(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), p));
    EXPECT_EQ(p.de, QDate(2026, 3, 1));
    EXPECT_EQ(p.ate, QDate(2026, 3, 31));
}

// Rows are grouped by product code, and the code and brand are printed on the first row of a group
// only. P300 adds 3 from order 90 and 5 from order 91 to reach 8. A line with quantity zero keeps
// its row, and the product without a code forms its own group at the end.
TEST_F(Relatorios, ProductsPendingGroupedWithSubtotals)
{
    EXPECT_EQ(texto(produtosPendentes(conn, {})),
              QStringLiteral("P100|ACME|2|90|BETA\n"
                             "|         Total:|2||\n"
                             "P200|ZETA|0|91|ALFA\n"
                             "|         Total:|0||\n"
                             "P300|BOSCH|3|90|BETA\n"
                             "||5|91|ALFA\n"
                             "|         Total:|8||\n"
                             "||1|91|ALFA\n"
                             "|         Total:|1||"));
    FiltroProdutosPendentes f;
    f.marca = 2;
    // With the brand filter, order 91's line becomes the first of its group, so its code and brand
    // are now printed.
    EXPECT_EQ(texto(produtosPendentes(conn, f)), QStringLiteral("P100|ACME|2|90|BETA\n|         Total:|2||\nP300|ACME|5|91|ALFA\n|         Total:|5||"));
    f = {};
    f.fornecedor = 99;
    // Even with no matching line, the report ends in a total row of zero.
    EXPECT_EQ(texto(produtosPendentes(conn, f)), QStringLiteral("|         Total:|0||"));
}

TEST_F(Relatorios, OrdersPendingAndReceivedSumLineTotals)
{
    const QList<OrdemRelatorio> pendentes = ordensCompra(conn, false, std::nullopt, 0);
    ASSERT_EQ(pendentes.size(), 2); // the quotation and the order without lines are left out
    EXPECT_EQ(pendentes[0].oc, 91);  // ALFA before BETA
    // 25 + 0 + 2.5, the stored line totals.
    EXPECT_EQ(pendentes[0].total, Decimal::parse(u"27.5"));
    EXPECT_EQ(pendentes[0].linhas[2].marca, QString());
    EXPECT_EQ(pendentes[1].oc, 90);
    EXPECT_EQ(pendentes[1].transportadora, QStringLiteral("TRANS SUL"));
    // 15 + 36. The second line's stored total is used, not 2 × 20, which would give 55.
    EXPECT_EQ(pendentes[1].total, Decimal::parse(u"51"));

    // The period is compared with the order date and includes its last day: order 90 is dated 5
    // November, while its forecast of 15 November lies outside.
    Periodo p{QDate(2026, 11, 1), QDate(2026, 11, 5)};
    const QList<OrdemRelatorio> noDia = ordensCompra(conn, false, p, 0);
    ASSERT_EQ(noDia.size(), 1);
    EXPECT_EQ(noDia[0].oc, 90);
    // The last argument is a supplier number, and 0 means no supplier filter.
    EXPECT_TRUE(ordensCompra(conn, false, std::nullopt, 1).size() == 1);

    const QList<OrdemRelatorio> recebidas = ordensCompra(conn, true, Periodo{QDate(2026, 10, 1), QDate(2026, 10, 31)}, 0);
    ASSERT_EQ(recebidas.size(), 1);
    // 3 × 10.00 and 2 × 5.50, not the unit prices' 15.50
    EXPECT_EQ(recebidas[0].total, Decimal::parse(u"41"));
    // A reversed period is not an error here; it simply matches nothing.
    EXPECT_TRUE(ordensCompra(conn, true, Periodo{QDate(2026, 10, 3), QDate(2026, 10, 2)}, 0).isEmpty());
}

TEST_F(Relatorios, WarrantyOrdersAndProductsPending)
{
    // Warranty 1 is pending, and so is 2, whose status is null. 3 is deleted, 4 is of another type
    // and 5 has been received.
    sql("insert into garantias (id_garantia, id_fornecedor, situacao, tipo, data, previsao_recebimento, data_recebimento, comprador)"
        " values (1, 1, 'GERADA', 'GARANTIA', '2026-11-02', '2026-11-20', null, 'ANA'),"
        " (2, 1, null, 'GARANTIA', '2026-11-03', null, null, 'ANA'), (3, 1, 'EXCLUÍDA', 'GARANTIA', '2026-11-03', null, null, ''),"
        " (4, 1, 'ABERTA', 'DEVOLUCAO', '2026-11-03', null, null, ''),"
        " (5, 2, 'ATUALIZADA', 'GARANTIA', '2026-10-01', null, '2026-10-20', 'RUI');"
        "insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca, quantidade, preco, qtde_recebida) values"
        " (1, 1, 1, 1, 2.5, 10, 0), (1, 2, 1, 1, 3.5, 10, 0), (2, 1, 1, null, 1, 4, 0), (2, 2, 2, 2, 0.5, 3, 0),"
        " (3, 1, 1, 1, 9, 1, 0), (4, 1, 1, 1, 9, 1, 0), (5, 1, 2, 2, 4, 7.25, 3)");
    QStringList r;
    for (const LinhaProdutoGarantia& l : produtosPendentesGarantia(conn, {}))
        r << QStringLiteral("%1|%2|%3|%4").arg(l.codigo, l.marca, QString::number(l.qtde.toString().toDouble()), l.og);
    // 2.5 and 0.5 round down to even, 3.5 up; the null brand keeps its row and its own total
    EXPECT_EQ(r.join(u' '), QStringLiteral("P100|ACME|0|2 |Total --->|0| P300|BOSCH|2|1 ||4|1 |Total --->|6| P300||1|2 |Total --->|1|"));
    FiltroProdutosGarantia f;
    f.codigoProduto = QStringLiteral("P999");
    // Unlike the pending products report, this one returns no total row when nothing matches.
    EXPECT_TRUE(produtosPendentesGarantia(conn, f).isEmpty());

    const QList<OrdemGarantia> pendentes = ordensGarantia(conn, false, std::nullopt, 1);
    ASSERT_EQ(pendentes.size(), 2);
    // Amounts use the unrounded quantities: 2.5 × 10 + 3.5 × 10 = 60, and for warranty 2, 1 × 4 +
    // 0.5 × 3 = 5.5.
    EXPECT_EQ(pendentes[0].total, Decimal::parse(u"60"));
    EXPECT_EQ(pendentes[1].id_garantia, 2);
    EXPECT_EQ(pendentes[1].total, Decimal::parse(u"5.5"));
    // Received warranties are selected by receipt date, not by their own date of 1 October, and a
    // period of one day includes that day.
    const QList<OrdemGarantia> recebidas = ordensGarantia(conn, true, Periodo{QDate(2026, 10, 20), QDate(2026, 10, 20)}, 0);
    ASSERT_EQ(recebidas.size(), 1);
    // The value counts what was received, 3 × 7.25, not the 4 units ordered.
    EXPECT_EQ(recebidas[0].total, Decimal::parse(u"21.75"));
    EXPECT_EQ(recebidas[0].quantidade, Decimal::parse(u"3"));
}

TEST_F(Relatorios, PurchasesBySupplierAndPeriod)
{
    // Invoice 3 names supplier 77, which has no name to show, and invoice 4 falls in December,
    // outside the period used below.
    sql("insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status, vnf, vprod, id_ordem_compra) values"
        " (1, 100, 2, '2026-11-01', 'ENTRADA', 100.10, 90, 90), (2, 101, 1, '2026-11-03', 'LIBERADA', 50, 50, null),"
        " (3, 102, 77, '2026-11-02', 'GUARDADA', 20, 20, null), (4, 103, 1, '2026-12-01', 'DIVERGENTE', 5, 5, null)");
    Periodo p;
    EXPECT_EQ(validaPeriodoCompras(QStringLiteral("  /  /    "), QStringLiteral("01/11/2026"), p), QStringLiteral("Datas não podem ser vazias."));
    // Here a reversed period is refused with a message, whereas ordensCompra accepts one and
    // returns an empty list.
    EXPECT_EQ(validaPeriodoCompras(QStringLiteral("10/05/2024"), QStringLiteral("09/05/2024"), p),
              QStringLiteral("Data inicial não pode ser maior que a data final"));
    // Later queries use the p filled in here, so the test stops if this call fails.
    ASSERT_FALSE(validaPeriodoCompras(QStringLiteral("01/11/2026"), QStringLiteral("30/11/2026"), p));
    const auto ids = [](const QList<Compra>& cs) {
        QStringList r;
        for (const Compra& c : cs)
            r << QString::number(c.id_nf_entrada);
        return r.join(u' ');
    };
    // Without grouping, invoices run from newest to oldest whatever their status.
    EXPECT_EQ(ids(compras(conn, std::nullopt, 0, false)), QStringLiteral("4 2 3 1"));
    EXPECT_EQ(ids(compras(conn, p, 0, false)), QStringLiteral("2 3 1"));
    // by supplier name, newest first within each; the unknown supplier last
    EXPECT_EQ(ids(compras(conn, p, 0, true)), QStringLiteral("2 1 3"));
    const QList<Compra> alfa = compras(conn, std::nullopt, 1, true);
    ASSERT_EQ(alfa.size(), 2);
    EXPECT_EQ(alfa[0].vnf + alfa[1].vnf, Decimal::parse(u"55"));
    EXPECT_EQ(compras(conn, p, 0, true)[1].id_ordem_compra, 90);
    // An invoice with an unknown supplier is still listed, with an empty name.
    EXPECT_EQ(compras(conn, p, 0, true)[2].fornecedor, QString());
}
