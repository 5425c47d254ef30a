// A new product written without the register window: its defaults, the register's refusals and the
// automatic code against a second workstation.
#include "registers/produtos/NovoProduto.h"
#include "registers/produtos/tests/BancoProdutos.h"

using namespace kiv::registers::produtos;

namespace {

class NovoProdutoTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    void SetUp() override
    {
        BancoProdutos::SetUp();
        sql(QStringLiteral("insert into empresa (razaosocial, autonumera) values ('LOJA', 'SIM');"
                           "insert into icminterno (descricao, aliquota) values ('DEZOITO', 18), ('ISENTO', 0);"
                           "insert into unidadeprod (descricao, abreviatura) values ('CAIXA', 'CX'), ('UNIDADE', 'UN')"));
    }
    [[nodiscard]] QString contagem() { return valor(QStringLiteral("select count(*) from produtos")); }
};

Produto agua()
{
    return {QString(), QStringLiteral("Agua mineral 500ml"), QStringLiteral("22021000"), QStringLiteral("102")};
}

TEST_F(NovoProdutoTest, WrittenWithTheRegistersDefaults)
{
    const auto r = criaProduto(*m_conn, agua(), {{QStringLiteral("codigo_original"), QStringLiteral("AG-500")}});
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(r.codigoProduto, QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', codigo_produto, codigo_reduzido, descricao, ncm,"
                                   " btrim(tabela_sit_tributaria), gera_nf, paga_comissao, btrim(local_estoque),"
                                   " peso_liquido::int, peso_bruto::int, multiplo_entrada::int, btrim(codigo_original))"
                                   " from produtos where id_produto = %1")
                        .arg(r.idProduto)),
              QStringLiteral("1|1|AGUA MINERAL 500ML|22021000|102|SIM|SIM|LOJA|1|1|1|AG-500"));
    // the rate-0 ICMS table and the unit "UN", not the first rows of those tables
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', i.aliquota::int, e.abreviatura, s.abreviatura) from produtos p"
                                   " join icminterno i on i.codigo = p.tabela_icm"
                                   " join unidadeprod e on e.codigo = p.unidade_entrada"
                                   " join unidadeprod s on s.codigo = p.unidade_saida")),
              QStringLiteral("0|UN|UN"));
}

TEST_F(NovoProdutoTest, RefusedProductWritesNothingAndNamesTheField)
{
    const struct {
        const char* caso;
        Produto produto;
        QVariantMap demais;
        bool autonumera;
        QString erro;
        QString campo;
    } casos[] = {
        {"no description", {QString(), QStringLiteral("  "), QStringLiteral("22021000"), QStringLiteral("102")}, {}, true,
         QStringLiteral("O campo Descrição é obrigatório"), QStringLiteral("produtos.descricao")},
        {"no NCM", {QString(), QStringLiteral("AGUA"), QString(), QStringLiteral("102")}, {}, true,
         QStringLiteral("O campo Código NCM/SH é obrigatório"), QStringLiteral("produtos.ncm")},
        {"no CST", {QString(), QStringLiteral("AGUA"), QStringLiteral("22021000"), QString()}, {}, true,
         QStringLiteral("O campo CST do ICMS é obrigatório"), QStringLiteral("produtos.tabela_sit_tributaria")},
        {"no code without automatic numbering", agua(), {}, false, QStringLiteral("O campo Código é obrigatório"),
         QStringLiteral("produtos.codigo_produto")},
        {"description over the column", {QString(), QString(151, u'A'), QStringLiteral("22021000"), QStringLiteral("102")},
         {}, true, QStringLiteral("O campo Descrição aceita no máximo 150 caracteres."), QStringLiteral("produtos.descricao")},
        {"unit cleared by the window", agua(), {{QStringLiteral("unidade_saida"), QString()}}, true,
         QStringLiteral("O campo Unid. Saída é obrigatório"), QStringLiteral("produtos.unidade_saida")},
        {"unknown column", agua(), {{QStringLiteral("preco; drop table produtos"), 1}}, true,
         QStringLiteral("Campo desconhecido: preco; drop table produtos"), QStringLiteral("produtos.preco; drop table produtos")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("update empresa set autonumera = '%1'").arg(c.autonumera ? "SIM" : "NAO"));
        const auto r = criaProduto(*m_conn, c.produto, c.demais);
        EXPECT_EQ(r.erro, c.erro);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(r.idProduto, 0);
        EXPECT_EQ(contagem(), QStringLiteral("0"));
    }
}

TEST_F(NovoProdutoTest, CodeTakenMeanwhileByAnotherWorkstation)
{
    // the window proposed "1" on "Novo"; another workstation saved a product with it meanwhile
    auto outra = conecta();
    Produto proposto = agua();
    proposto.codigoProduto = QStringLiteral("1");
    ASSERT_EQ(criaProduto(*outra, proposto).erro, QString());
    const auto r = criaProduto(*m_conn, proposto);
    ASSERT_EQ(r.erro, QString());
    EXPECT_EQ(r.codigoProduto, QStringLiteral("2"));
    // without automatic numbering the same code in the same groups is refused
    sql(QStringLiteral("update empresa set autonumera = 'NAO'"));
    const auto repetido = criaProduto(*m_conn, proposto);
    EXPECT_EQ(repetido.erro, QStringLiteral("Este produto já deu entrada"));
    EXPECT_EQ(contagem(), QStringLiteral("2"));
}

} // namespace
