/*
 * Exercises the replenishment calculations against a seeded database, apart from the period
 * helpers, which are checked as plain functions. The fixture adds sales, movements and open orders
 * on top of the base rows, and each database test adjusts a shared filter before asking Reposicao
 * for product or brand suggestions. Those suggestions then feed the order tests, one of which only
 * prepares an order while the other stores it and reads it back. Expected quantities depend on the
 * seed as a whole, so a changed row can shift results in several tests.
 */
#include "purchasing/pedidos/Reposicao.h"
#include "purchasing/pedidos/tests/BasePedidos.h"

using namespace kiv::purchasing::pedidos;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

class ReposicaoTeste : public BasePedidos {
protected:
    void SetUp() override
    {
        // An override replaces the inherited SetUp, so the base one is called explicitly, and
        // first, because the inserts build on its database setup.
        BasePedidos::SetUp();
        // product 1: 4 + 2 on the period's first and last days; the rest falls outside or is not a sale
        sql("insert into estoque_movimentacao (id_produto, codigo_marca, data, qtde, codigo_movimento_estoque) values"
            " (1, 1, '2026-10-01', 4, '5102'), (1, 1, '2026-12-01', 2, '5152'), (1, 1, '2026-09-30', 100, '5102'),"
            " (1, 1, '2026-12-02', 100, '5102'), (1, 1, '2026-11-10', 100, '1102'), (4, 1, '2026-11-10', 60, '5901'),"
            " (3, 3, '2026-11-10', 3, '5916');"
            "insert into ordem_compra (id_ordem_compra, tipo, situacao) values (90, 'ORDEM COMPRA', 'NAO ATUALIZADA'),"
            " (91, 'ORDEM COMPRA', 'NAO ATUALIZADA'), (92, 'COTAÇÃO', 'NAO ATUALIZADA'), (93, 'ORDEM COMPRA', 'EXCLUIDA'),"
            " (94, 'ORDEM COMPRA', 'ATUALIZADA');"
            "insert into itens_ordem_compra (id_ordem_compra, id_produto, codigo_marca, quantidade, quantidade_recebida) values"
            " (90, 1, 1, 10, 4), (91, 1, 1, 3, null), (91, 1, 1, 5, 5), (92, 1, 1, 100, 0), (93, 1, 1, 50, 0),"
            " (94, 1, 1, 7, 0), (90, 1, 2, 9, 0)");
        // Both bounds are inclusive: product 1 sums 4 + 2 = 6, and the rows one day outside would
        // add 100 each. The period spans 61 days, which counts as 2 months for the average.
        f.de = QDate(2026, 10, 1);
        f.ate = QDate(2026, 12, 1);
        f.codigos = codigosMovimento(true, true, true, true, true);
        f.comprar = QStringLiteral("TODOS");
    }

    // Lists the visible rows as "id:repor" in result order, so one string comparison checks
    // visibility, quantity and sorting together. Normalizing keeps the decimal scale from
    // affecting the text.
    static QString visiveis(const QList<ItemReposicao>& itens)
    {
        QStringList r;
        for (const ItemReposicao& i : itens)
            if (i.visivel)
                r << QStringLiteral("%1:%2").arg(i.id_produto).arg(i.repor.normalized().toString());
        return r.join(u' ');
    }

    FiltroReposicao f;
};

} // namespace

TEST(RegraMedia, WholeMonthsOfThePeriod)
{
    const QDate inicio(2026, 1, 1);
    // Months are complete blocks of 30 days between the two dates, rounded down: 29 days give 0,
    // 30 and 59 give 1, 60 give 2.
    EXPECT_EQ(mesesMedia(inicio, inicio.addDays(29)), 0);
    EXPECT_EQ(mesesMedia(inicio, inicio.addDays(30)), 1);
    EXPECT_EQ(mesesMedia(inicio, inicio.addDays(59)), 1);
    EXPECT_EQ(mesesMedia(inicio, inicio.addDays(60)), 2);
    // two calendar months back over a 28-day February: 59 days, divided by 1
    EXPECT_EQ(mesesMedia(QDate(2027, 4, 28).addMonths(-2), QDate(2027, 4, 28)), 1);
    EXPECT_EQ(validaPeriodo(QDate(2026, 5, 2), QDate(2026, 5, 1)), QStringLiteral("Data inicial maior que final"));
    // A missing start date is rejected as well, while a period that starts and ends on the same
    // day passes.
    EXPECT_TRUE(validaPeriodo(QDate(), QDate(2026, 5, 1)));
    EXPECT_FALSE(validaPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 1)));
}

TEST_F(ReposicaoTeste, RulesByShowAndItemsOnOrder)
{
    struct Caso {
        const char* regra;
        const char* mostrar;
        bool considerar;
        bool caixas;
        const char* esperado;
    };
    const Caso casos[] = {
        {"EST MÍNIMO", "TODOS", true, true, "2:4 3:0 1:8 4:0"},
        {"EST MÍNIMO", "COM MOVIMENTAÇÃO", true, true, "2:4 1:8"},
        {"EST MÍNIMO", "ESTOQUE MÍNIMO", true, true, "2:4 1:8"},
        {"EST MÍNIMO", "ESTOQUE ZERADO", true, true, "2:4"},
        {"EST MÍNIMO", "TODOS", false, true, "2:4 3:0 4:0"},
        {"SOMA", "TODOS", true, true, "2:0 3:3 1:6 4:60"},
        {"SOMA", "COM MOVIMENTAÇÃO", true, true, "3:3 1:6 4:60"},
        {"SOMA", "ESTOQUE MÍNIMO", true, true, "3:3 1:6"},
        {"SOMA", "COM MOVIMENTAÇÃO", false, true, "3:3 4:60"},
        {"MÉDIA", "COM MOVIMENTAÇÃO", true, true, "3:1.5 1:3 4:30"},
        {"SOMA", "TODOS", true, false, "2:0 3:0 1:0 4:0"},
        {"MÉDIA", "COM MOVIMENTAÇÃO", true, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.regra) + " / " + c.mostrar + (c.considerar ? " / SIM" : " / NAO") + (c.caixas ? "" : " / no box"));
        f.regra = QString::fromUtf8(c.regra);
        f.mostrar = QString::fromUtf8(c.mostrar);
        f.considerarEmCompra = c.considerar;
        // An empty code list means no movement counts, not that all of it does, so the sums fall
        // to zero.
        f.codigos = c.caixas ? codigosMovimento(true, true, true, true, true) : QStringList();
        EXPECT_EQ(visiveis(Reposicao(conn).produtos(f)), QString::fromUtf8(c.esperado));
    }
}

TEST_F(ReposicaoTeste, QuantityOnOrderIsTheRemainderOfOpenOrderLines)
{
    Reposicao r(conn);
    // order 90: 10 − 4; order 91: 3 − 0 and a received line; quotation, deleted and received orders ignored
    EXPECT_EQ(r.emCompra(1, 1), kiv::platform::Decimal(9));
    // Quantities on order are kept per product and brand, so the 9 units of product 1 under brand
    // 2 add nothing to brand 1 or to product 2.
    EXPECT_EQ(r.emCompra(1, 2), kiv::platform::Decimal(9));
    EXPECT_EQ(r.emCompra(2, 2), kiv::platform::Decimal(0));
    const QList<ItemReposicao> itens = r.produtos(f);
    ASSERT_EQ(itens.size(), 4); // hidden rows stay in the list
    EXPECT_EQ(itens[2].id_produto, 1);
    EXPECT_EQ(itens[2].em_compra, kiv::platform::Decimal::parse(u"9"));
    EXPECT_EQ(itens[2].preco_venda, kiv::platform::Decimal::parse(u"9"));
    // Suggested quantity times unit cost: 8 × 5 = 40.
    EXPECT_EQ(itens[2].custo_total, kiv::platform::Decimal::parse(u"40"));
    EXPECT_EQ(r.totalMovimento(1, 1, f), kiv::platform::Decimal(6));
}

TEST_F(ReposicaoTeste, FiltersAreBoundTextsAndNullBrandKeepsTheRow)
{
    // Product 5 points to brand 99 to get a row without a brand name. Its stock of 0 against a
    // minimum of 1 gives the suggestion 5:1 below.
    sql("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values (2, 2, 1, 'AB-77');"
        "insert into produtos (id_produto, codigo_produto, descricao) values (5, 'P500', 'VELA  ESPECIAL');"
        "insert into estoque (codigo, codigo_marca, estoque, est_minimo, ativo) values (5, 99, 0, 1, 'SIM')");
    f.mostrar = QStringLiteral("TODOS");
    Reposicao r(conn);
    // The supplier's product code matches on any part of the text: B-7 is found inside AB-77.
    f.codFornecedor = QStringLiteral("B-7");
    EXPECT_EQ(visiveis(r.produtos(f)), QStringLiteral("2:4"));
    // The quotes must reach the query as ordinary characters of the search text, which no code
    // contains.
    f.codFornecedor = QStringLiteral("' or '1'='1");
    EXPECT_EQ(visiveis(r.produtos(f)), QString());
    f.codFornecedor.clear();
    f.descricao = QStringLiteral("VELA  ");
    EXPECT_EQ(visiveis(r.produtos(f)), QStringLiteral("1:8 5:1"));
    // The words may come in any order, so this finds VELA  ESPECIAL but not product 1, which lacks
    // the second word.
    f.descricao = QStringLiteral("ESPECIAL VELA");
    const QList<ItemReposicao> l = r.produtos(f);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().marca, QString());
    f.descricao.clear();
    f.fornecedor = 1;
    EXPECT_EQ(visiveis(r.produtos(f)), QStringLiteral("2:4"));
}

TEST_F(ReposicaoTeste, BrandView)
{
    Reposicao r(conn);
    // Captures by reference and through this, so each call sees the rule set in f just before it.
    auto texto = [&r, this] {
        QStringList s;
        for (const MarcaReposicao& m : r.marcas(f))
            s << QStringLiteral("%1:%2:%3").arg(m.marca, m.qtde.normalized().toString(), m.total.normalized().toString());
        return s.join(u' ');
    };
    f.regra = QStringLiteral("EST MÍNIMO");
    EXPECT_EQ(texto(), QStringLiteral("ACME:4:80 BOSCH:8:40"));
    f.regra = QStringLiteral("SOMA");
    // BOSCH adds products 1 and 4: 6 + 60 = 66 units, costing 6 × 5 + 60 × 100 = 6030.
    EXPECT_EQ(texto(), QStringLiteral("BOSCH:66:6030 ZETA:3:45"));
    f.regra = QStringLiteral("MÉDIA");
    // Only the quantity is averaged, 66 / 2 = 33; the total stays that of the whole period's
    // movement.
    EXPECT_EQ(texto(), QStringLiteral("BOSCH:33:6030 ZETA:1.5:45"));
    // the brand item list subtracts the stock under every rule
    f.regra = QStringLiteral("SOMA");
    f.mostrar = QStringLiteral("ESTOQUE ZERADO");
    // Sum less stock: 6 − 2 = 4 and 60 − 50 = 10. The show choice does not narrow this list, since
    // both products have stock and still appear.
    EXPECT_EQ(visiveis(r.itensDaMarca(f, 1)), QStringLiteral("1:4 4:10"));
}

TEST_F(ReposicaoTeste, GeneratingAnOrderStoresChangedMinimumsOnly)
{
    // Makes the order lines sort by description, which the sequence checks below rely on.
    conn.execSql(QStringLiteral("update empresa set ordem_preferencial_impressao = 'DESCRICAO'"));
    f.mostrar = QStringLiteral("TODOS");
    Reposicao r(conn);
    QList<ItemReposicao> itens = r.produtos(f);
    ASSERT_EQ(itens.size(), 4);
    itens[3].estoque_minimo = 70; // product 4, repor 0
    for (ItemReposicao& i : itens)
        i.repor = 0;
    // With nothing to order the call stops before writing, so the edited minimum of product 4 is
    // still 5 in the database.
    EXPECT_EQ(r.preparaOrdem(itens, 2).mensagem, QStringLiteral("Nenhum item para repor"));
    EXPECT_EQ(valor("select est_minimo::float8 from estoque where codigo = 4"), QStringLiteral("5"));
    QList<ItemReposicao> escondidos = itens;
    for (ItemReposicao& i : escondidos)
        i.visivel = false;
    // Having no visible row is a separate outcome from having only zero quantities, and it is
    // flagged as information.
    const auto nenhum = r.preparaOrdem(escondidos, 2);
    EXPECT_EQ(nenhum.mensagem, QStringLiteral("Nenhum produto para gerar OC"));
    EXPECT_TRUE(nenhum.informacao);

    // listed by code: products 2, 3, 1, 4
    itens[0].repor = 8;
    // Product 3 has a quantity but is hidden, and product 4 is visible with zero, so only products
    // 2 and 1 become order lines.
    itens[1].repor = 4;
    itens[1].visivel = false;
    itens[2].repor = 2;
    const auto g = r.preparaOrdem(itens, 2);
    ASSERT_TRUE(g.mensagem.isEmpty()) << g.mensagem.toStdString();
    // The new minimum is stored even though product 4 gets no line in the order.
    EXPECT_EQ(valor("select est_minimo::float8 from estoque where codigo = 4"), QStringLiteral("70"));
    ASSERT_EQ(g.linhas.size(), 2);
    EXPECT_EQ(g.linhas[0].id_produto, 2); // FILTRO before VELA
    EXPECT_EQ(g.linhas[0].sequencia, 1);
    EXPECT_EQ(g.linhas[1].sequencia, 2);
    // 8 × 20 for product 2 plus 2 × 5 for product 1.
    EXPECT_EQ(g.ordem.total_liquido, kiv::platform::Decimal::parse(u"170"));
    EXPECT_EQ(g.ordem.id_fornecedor, 2);
    EXPECT_TRUE(g.ordem.nova);
    // The prepared order already carries an id, but no header row exists under it yet. The
    // temporary QByteArray lives until the end of the full expression, so the pointer stays valid
    // during the call.
    EXPECT_EQ(valor(QByteArray("select count(*) from ordem_compra where id_ordem_compra = ").append(QByteArray::number(g.ordem.id)).constData()), QStringLiteral("0"));
}

TEST_F(ReposicaoTeste, BrandItemListStoresItsOrderWithLines)
{
    f.regra = QStringLiteral("SOMA");
    f.mostrar = QStringLiteral("TODOS");
    Reposicao r(conn);
    // Unlike preparaOrdem, this call writes the order itself, which is why it can be loaded back
    // through the repository.
    const auto g = r.gravaOrdemDaMarca(r.itensDaMarca(f, 1), 0);
    ASSERT_TRUE(g.mensagem.isEmpty());
    RepositorioOrdens repo(conn);
    const auto o = repo.carrega(g.ordem.id);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->condicao, QStringLiteral("A COMBINAR"));
    const QList<LinhaOrdem> ls = repo.linhas(g.ordem.id);
    ASSERT_EQ(ls.size(), 2);
    EXPECT_EQ(ls[1].sequencia, 2);
    // Product 4: 10 units at 100. With product 1 at 4 × 5 = 20, the order total comes to 1020.
    EXPECT_EQ(ls[1].total, kiv::platform::Decimal::parse(u"1000"));
    EXPECT_EQ(o->total_liquido, kiv::platform::Decimal::parse(u"1020"));
    // An empty item list is refused with a message instead of storing an order without lines.
    EXPECT_EQ(r.gravaOrdemDaMarca({}, 0).mensagem, QStringLiteral("O campo Marca não pode ser vazio"));
}
