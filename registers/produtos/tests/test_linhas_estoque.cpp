// Stock rows of a product: deletion, deposit moves and the product copy, against a real database.
#include "registers/produtos/LinhasEstoque.h"
#include "registers/produtos/tests/BancoProdutos.h"

using namespace kiv::registers::produtos;

namespace {

class LinhasEstoqueTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    void SetUp() override
    {
        BancoProdutos::SetUp();
        sql(QStringLiteral(
            "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA'), (3, 'GAMA'), (4, 'DELTA');"
            "insert into produtos (id_produto, codigo_produto, descricao, tabela_sit_tributaria, codigo_grupo1,"
            " codigo_grupo2, ncm, aplicacao, descricao_reduzida, diametro) values"
            " (1, 'P1', 'PARAFUSO', '060', 5, 6, '73181500', 'MOTOR', 'PARAF', '10MM'), (2, 'P2', 'SEM ESTOQUE', '102',"
            " null, null, null, null, null, null);"
            "insert into estoque (codigo, codigo_marca, estoque, est_deposito, preco_custo, preco_varejo,"
            " preco_atacado, desconto_varejo, markup_varejo, disposicao, codigo_fabrica, tipo_produto, ativo)"
            " values (1, 1, 3, 0, 10, 15, 14, 5, 50, '001.002.003', 'F1', 'NORMAL', 'SIM'),"
            " (1, 2, 8, 2, 11, 16, 15, 0, 45, '004.005.006', 'F2', 'NORMAL', 'NAO'),"
            " (1, 3, 1, 0, 12, 17, 16, 0, 40, null, 'F3', 'MEDICAMENTO', 'SIM');"
            "insert into produtos_imagem (id_produto, imagem) values (1, 'um.JPG'), (1, 'dois.PNG');"
            "select setval('produtos_id_produto_seq', 100), setval('marca_codigo_seq', 100)"));
    }
    QString linha(int produto, int marca, const char* colunas)
    {
        return valor(QStringLiteral("select concat_ws('|', %1) from estoque where codigo = %2 and codigo_marca = %3")
                         .arg(QLatin1String(colunas))
                         .arg(produto)
                         .arg(marca));
    }
};

TEST_F(LinhasEstoqueTest, NewRowTaxDefault)
{
    EXPECT_EQ(situTribEspecialPadrao(QStringLiteral("102")), QStringLiteral("SIM"));
    EXPECT_EQ(situTribEspecialPadrao(QStringLiteral("000")), QStringLiteral("SIM"));
    EXPECT_EQ(situTribEspecialPadrao(QStringLiteral("060")), QStringLiteral("NAO"));
    EXPECT_EQ(situTribEspecialPadrao(QString()), QStringLiteral("NAO"));
}

TEST_F(LinhasEstoqueTest, DeletionRefusedWhileTheRowHasMovements)
{
    sql(QStringLiteral("insert into itens_pedido (num_pedido, id_produto, codigo_marca) values (1, 1, 1);"
                       "insert into estoque_movimentacao (id_produto, codigo_marca, qtde) values (1, 3, 1);"
                       "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
                       " (1, 2, '111'), (1, 1, '222');"
                       "insert into convert_itens_estoque (id_produto, id_marca, codigo_produto) values (1, 2, 'X');"
                       "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
                       " values (1, 2, 1, 'S'), (1, 1, 1, 'T')"));
    EXPECT_EQ(excluiLinhaEstoque(*m_conn, {1, 1}), ExclusaoLinha::ComMovimentacao);
    EXPECT_EQ(excluiLinhaEstoque(*m_conn, {1, 3}), ExclusaoLinha::ComMovimentacao);
    EXPECT_EQ(excluiLinhaEstoque(*m_conn, {1, 2}), ExclusaoLinha::Excluida);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_marca::text, ',' order by codigo_marca) from estoque")),
              QStringLiteral("1,3"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_barras, ',') from produtos_codigo_barras")),
              QStringLiteral("222"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from convert_itens_estoque")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(rtrim(codigo_prod_fornec), ',') from fornec_itens_estoque")),
              QStringLiteral("T"));
}

TEST_F(LinhasEstoqueTest, ProductDeletedOnlyWithoutStockRowsAndMovements)
{
    EXPECT_EQ(excluiProduto(*m_conn, 1), ExclusaoProduto::ComFichaEstoque);
    sql(QStringLiteral("insert into estoque_movimentacao (id_produto, codigo_marca, qtde) values (2, 1, 1)"));
    EXPECT_EQ(excluiProduto(*m_conn, 2), ExclusaoProduto::ComMovimentacao);
    sql(QStringLiteral("delete from estoque_movimentacao"));
    EXPECT_EQ(excluiProduto(*m_conn, 2), ExclusaoProduto::Excluido);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(id_produto::text, ',') from produtos")), QStringLiteral("1"));
}

TEST_F(LinhasEstoqueTest, QuickRegisterOfATemporaryProduct)
{
    CadastroRapido c;
    c.descricao = QStringLiteral("ITEM AVULSO DE BALCAO COM NOME LONGO");
    c.preco = kiv::platform::Decimal::parse(u"12,5");
    c.agora = QDateTime(QDate(2026, 12, 27), QTime(14, 35, 9));
    int id = 0;
    ASSERT_EQ(cadastroRapido(*m_conn, c, &id), ResultadoCadastroRapido::Gravado);
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', codigo_produto, codigo_reduzido, rtrim(descricao_reduzida),"
                                   " ncm, rtrim(tabela_sit_tributaria), rtrim(local_estoque), gera_nf) from produtos"
                                   " where id_produto = %1")
                        .arg(id)),
              QStringLiteral("TMP271226143509|TMP2712|ITEM AVULSO DE BALCA|00000000|00|LOJA|SIM"));
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', rtrim(m.marca), e.preco_varejo::float8,"
                                   " e.preco_atacado::float8, e.preco_custo::float8, e.markup_varejo::float8,"
                                   " e.markup_atacado::float8, e.estoque::float8, e.site, e.ativo)"
                                   " from estoque e join marca m on m.codigo = e.codigo_marca where e.codigo = %1")
                        .arg(id)),
              QStringLiteral("DIVERSOS.OS|12.5|12.5|6.25|50|50|0|NAO|SIM"));

    EXPECT_EQ(cadastroRapido(*m_conn, c), ResultadoCadastroRapido::DescricaoExiste);
    c.descricao = QStringLiteral("OUTRO ITEM");
    c.autonumera = true;
    c.simples = true;
    ASSERT_EQ(cadastroRapido(*m_conn, c, &id), ResultadoCadastroRapido::Gravado);
    // the source's codes have letters: the numbering starts at 1 instead of failing
    EXPECT_EQ(valor(QStringLiteral("select codigo_produto || '|' || tabela_sit_tributaria from produtos"
                                   " where id_produto = %1")
                        .arg(id)),
              QStringLiteral("1|102"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from marca where marca = 'DIVERSOS.OS'")), QStringLiteral("1"));

    CadastroRapido vazio;
    vazio.preco = 3;
    EXPECT_EQ(cadastroRapido(*m_conn, vazio), ResultadoCadastroRapido::Invalido);
    vazio.descricao = QStringLiteral("SEM PRECO");
    vazio.preco = 0;
    EXPECT_EQ(cadastroRapido(*m_conn, vazio), ResultadoCadastroRapido::Invalido);
}

TEST_F(LinhasEstoqueTest, DepositMoves)
{
    struct Caso {
        const char* nome;
        AcaoDeposito acao;
        int qtde;
        ResultadoDeposito resultado;
        const char* depois;   // estoque|est_deposito
        const char* ledger;   // tipo|codigo|qtde of the last row, empty: none
    } casos[] = {
        {"more than in the shop", AcaoDeposito::Enviar, 5, ResultadoDeposito::FaltaEstoque, "3|0", ""},
        {"send 2", AcaoDeposito::Enviar, 2, ResultadoDeposito::Movido, "1|2", "PE|5152|2"},
        {"send 0 does nothing", AcaoDeposito::Enviar, 0, ResultadoDeposito::Ignorado, "1|2", "PE|5152|2"},
        {"bring more than in the deposit", AcaoDeposito::Trazer, 3, ResultadoDeposito::FaltaDeposito, "1|2",
         "PE|5152|2"},
        {"bring 2", AcaoDeposito::Trazer, 2, ResultadoDeposito::Movido, "3|0", "DV|1152|2"},
        {"set the deposit", AcaoDeposito::Acerto, 7, ResultadoDeposito::Movido, "3|7", "DV|1152|0"},
        {"set the deposit to 0", AcaoDeposito::Acerto, 0, ResultadoDeposito::Movido, "3|0", "DV|1152|0"},
        {"negative setting does nothing", AcaoDeposito::Acerto, -1, ResultadoDeposito::Ignorado, "3|0",
         "DV|1152|0"},
    };
    const QDateTime agora(QDate(2026, 12, 27), QTime(8, 1));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(movimentaDeposito(*m_conn, {1, 1}, c.acao, Decimal(c.qtde), 9, agora), c.resultado);
        EXPECT_EQ(linha(1, 1, "estoque::float8, est_deposito::float8"), QLatin1String(c.depois));
        EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', tipo_dcto, codigo_movimento_estoque, qtde::float8)"
                                       " from estoque_movimentacao order by id_estoque_movimentacao desc limit 1")),
                  QLatin1String(c.ledger));
    }
    EXPECT_EQ(valor(QStringLiteral("select string_agg(distinct concat_ws('|', num_documento, preco_custo::float8,"
                                   " desconto::float8, id_usuario), ',') from estoque_movimentacao")),
              QStringLiteral("2612270801|10|0|9"));
}

TEST_F(LinhasEstoqueTest, CopyZeroesStockRowsAndSharesPictures)
{
    int novo = 0;
    CopiaProduto c;
    c.idOrigem = 1;
    c.codigo = QStringLiteral("p1-copia");
    c.clonaImagens = true;
    ASSERT_EQ(copiaProduto(*m_conn, c, &novo), ResultadoCopia::Copiado);
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', codigo_produto, descricao, tabela_sit_tributaria,"
                                   " codigo_grupo1, codigo_grupo2, coalesce(codigo_grupo3::text, 'vazio'), ncm,"
                                   " aplicacao, coalesce(descricao_reduzida, 'vazio'), coalesce(diametro, 'vazio'))"
                                   " from produtos where id_produto = %1")
                        .arg(novo)),
              QStringLiteral("P1-COPIA|PARAFUSO|060|5|6|vazio|73181500|MOTOR|vazio|vazio"));
    // one row per source brand, descriptive columns kept, amounts at zero, active
    for (int marca : {1, 2, 3}) {
        SCOPED_TRACE(marca);
        EXPECT_EQ(linha(novo, marca, "estoque::float8, preco_custo::float8, preco_varejo::float8,"
                                     " preco_atacado::float8, desconto_varejo::float8, markup_varejo::float8, ativo,"
                                     " atualizadov"),
                  QStringLiteral("0|0|0|0|0|0|SIM|1899-12-30"));
    }
    EXPECT_EQ(linha(novo, 3, "rtrim(codigo_fabrica), tipo_produto"), QStringLiteral("F3|MEDICAMENTO"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(imagem, ',' order by id_produto_imagem) from produtos_imagem"
                                   " where id_produto = %1")
                        .arg(novo)),
              QStringLiteral("um.JPG,dois.PNG"));

    // one brand chosen: one row in that brand, described like the selected source row; no pictures
    CopiaProduto m;
    m.idOrigem = 1;
    m.codigo = QStringLiteral("P1-B");
    m.marca = 4;
    m.marcaSelecionada = 2;
    ASSERT_EQ(copiaProduto(*m_conn, m, &novo), ResultadoCopia::Copiado);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_marca || ':' || rtrim(codigo_fabrica), ',')"
                                   " from estoque where codigo = %1")
                        .arg(novo)),
              QStringLiteral("4:F2"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos_imagem where id_produto = %1").arg(novo)),
              QStringLiteral("0"));

    // a product without stock rows, no brand chosen: no stock rows
    CopiaProduto s;
    s.idOrigem = 2;
    s.codigo = QStringLiteral("P2-C");
    ASSERT_EQ(copiaProduto(*m_conn, s, &novo), ResultadoCopia::Copiado);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque where codigo = %1").arg(novo)), QStringLiteral("0"));

    CopiaProduto r;
    r.idOrigem = 1;
    EXPECT_EQ(copiaProduto(*m_conn, r), ResultadoCopia::CodigoVazio);
    r.codigo = QStringLiteral("p1-b");
    EXPECT_EQ(copiaProduto(*m_conn, r), ResultadoCopia::CodigoExiste);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos")), QStringLiteral("5"));
}

} // namespace
