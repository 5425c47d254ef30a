// Similar items and the look-up row's details against a real database.
#include "registers/produtos/Similares.h"
#include "registers/produtos/tests/BancoProdutos.h"

using namespace kiv::registers::produtos;

namespace {

// Four products with one stock row each, in two brands, give the tests known codes, prices and
// discounts. The tests compare whole link lists, so a link too many fails as surely as a missing
// one.
class SimilaresTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts need its database.
        BancoProdutos::SetUp();
        sql(QStringLiteral(
            "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA');"
            "insert into produtos (id_produto, codigo_produto, codigo_original, descricao) values"
            " (1, 'P1', 'ORIG1', 'PRINCIPAL'), (2, 'A2', 'ORIG2', 'A'), (3, 'B3', null, 'B'), (4, 'C4', null, 'C');"
            "insert into estoque (codigo, codigo_marca, estoque, preco_varejo, desconto_varejo, preco_atacado,"
            " desconto_atacado) values (1, 1, 1, 10, 0, 9, 0), (2, 1, 4, 20, 10, 18, 0), (3, 2, 2, 15, 0, 14, 0),"
            " (4, 1, 0, 30, 0, 28, 0)"));
    }
    // "a>b" links of registered items, sorted
    QStringList links()
    {
        // Codes without a registered product have a null id_produto_conversao and are left out.
        // The product 1 of brand 1 linked to product 2 of brand 1 reads "1/1>2/1".
        const auto r = m_conn->exec(QStringLiteral("select id_produto || '/' || id_marca || '>' ||"
                                                   " id_produto_conversao || '/' || id_marca_conversao"
                                                   " from convert_itens_estoque where id_produto_conversao is not null"
                                                   " order by 1"),
                                    {}, kiv::platform::db::Repeat::IfSafe);
        QStringList l;
        for (int i = 0; i < r.rows(); ++i)
            l << r.text(i, 0);
        return l;
    }
    // Product and brand pairs matching the stock rows above; b is the one in brand 2.
    const ItemEstoque p{1, 1}, a{2, 1}, b{3, 2}, c{4, 1};
};

// Three items linked to each other in both directions make 3 x 2 = 6 rows, and repeating the call
// must leave those same six.
TEST_F(SimilaresTest, MarkedItemsBecomeSimilarToEachOtherOnce)
{
    // the main item itself among the marks gets no link to itself
    criaSimilares(*m_conn, p, {p, a, b});
    const QStringList esperado{"1/1>2/1", "1/1>3/2", "2/1>1/1", "2/1>3/2", "3/2>1/1", "3/2>2/1"};
    EXPECT_EQ(links(), esperado);
    criaSimilares(*m_conn, p, {p, a, b});
    EXPECT_EQ(links(), esperado);
}

// Only p is named with c in the second call, yet a and c must end up linked too, because a was
// already similar to p.
TEST_F(SimilaresTest, ItemsAlreadySimilarJoinTheNewOnes)
{
    criaSimilares(*m_conn, p, {a});
    criaSimilares(*m_conn, p, {c});
    EXPECT_EQ(links(), (QStringList{"1/1>2/1", "1/1>4/1", "2/1>1/1", "2/1>4/1", "4/1>1/1", "4/1>2/1"}));
}

// Links are stored one row per direction, and a deletion takes just the direction it names.
TEST_F(SimilaresTest, DeletingASimilarLeavesTheReverseLink)
{
    criaSimilares(*m_conn, p, {a});
    ASSERT_EQ(adicionaSimilarNaoCadastrado(*m_conn, p, QStringLiteral("XYZ-9"), 2), InclusaoSimilar::Incluido);
    excluiSimilar(*m_conn, {1, 1, 2, 1, QString()});
    EXPECT_EQ(links(), QStringList{QStringLiteral("2/1>1/1")});
    // A code without a registered product is named by product 0, its brand and the code text. With
    // it gone, product 1 has no link rows left.
    excluiSimilar(*m_conn, {1, 1, 0, 2, QStringLiteral("XYZ-9")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from convert_itens_estoque where id_produto = 1")),
              QStringLiteral("0"));
}

TEST_F(SimilaresTest, UnregisteredCodeOnceAndRowDetails)
{
    criaSimilares(*m_conn, p, {a, b});
    EXPECT_EQ(adicionaSimilarNaoCadastrado(*m_conn, p, QStringLiteral("XYZ-9"), 2), InclusaoSimilar::Incluido);
    // The brand differs from the first call (1 instead of 2) and the code is still refused, so the
    // code alone decides.
    EXPECT_EQ(adicionaSimilarNaoCadastrado(*m_conn, p, QStringLiteral("XYZ-9"), 1), InclusaoSimilar::JaCadastrado);
    // a registered similar's own code counts as a current code too
    EXPECT_EQ(adicionaSimilarNaoCadastrado(*m_conn, p, QStringLiteral("A2"), 1), InclusaoSimilar::JaCadastrado);

    sql(QStringLiteral("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
                       " values (1, 1, 7, 'F-1');"
                       "insert into produtos_imagem (id_produto, imagem) values (1, 'primeira.JPG'), (1, 'segunda.JPG')"));
    // The details are asked by product number only, without a brand.
    const DetalheLinha d = detalheLinha(*m_conn, 1);
    ASSERT_EQ(d.similares.size(), 3);
    // by net retail price: B at 15, A at 20 less 10% = 18, then the unregistered code without a price
    EXPECT_EQ(d.similares[0].codigo, QStringLiteral("B3"));
    EXPECT_EQ(d.similares[0].marca, QStringLiteral("BETA"));
    EXPECT_EQ(d.similares[0].precoLiquidoVarejo, kiv::platform::Decimal(15));
    EXPECT_EQ(d.similares[1].codigo, QStringLiteral("A2"));
    EXPECT_EQ(d.similares[1].codigoOriginal, QStringLiteral("ORIG2"));
    EXPECT_EQ(d.similares[1].precoLiquidoVarejo, kiv::platform::Decimal(18));
    EXPECT_EQ(d.similares[1].precoLiquidoAtacado, kiv::platform::Decimal(18));
    EXPECT_EQ(d.similares[2].codigo, QStringLiteral("XYZ-9"));
    EXPECT_EQ(d.codigosFornecedor, QStringList{QStringLiteral("F-1")});
    // Two photos are stored for the product and the one inserted first is expected.
    EXPECT_EQ(d.foto, QStringLiteral("primeira.JPG"));

    // Product 4 has neither links nor photos: its details come back empty, not as an error.
    const DetalheLinha vazio = detalheLinha(*m_conn, 4);
    EXPECT_TRUE(vazio.similares.isEmpty());
    EXPECT_TRUE(vazio.foto.isEmpty());
}

} // namespace
