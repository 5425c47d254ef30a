// Register repairs, bulk deletion and the branch transfer on real databases.
#include "registers/estoque/tests/BancoEstoque.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/MySqlConnection.h"
#include "platform/testing/MariaDbTestServer.h"
#include "platform/testing/PgTestServer.h"
#include "registers/estoque/ExclusaoProdutos.h"
#include "registers/estoque/ManutencaoCadastros.h"
#include "registers/estoque/PrecoFilial.h"
#include "shell/testing/BancoTeste.h"

#include <QTemporaryDir>

namespace kiv::registers::estoque::testing {
namespace {

using kiv::platform::crypto::SecretKind;
using kiv::platform::crypto::SecretProtector;

// Adds nothing to the fixture; it gives these tests their own suite name, and each still gets a
// fresh database.
class Cadastros : public BancoEstoque {};

// Compares the two ways of changing a brand. The single-product call is expected to move the stock
// and barcode rows but leave veiculos_pecas alone, while the list call moves veiculos_pecas as
// well. Their log texts differ too: the first names the product by description, the second by
// code.
TEST_F(Cadastros, MarcaDeUmProdutoEDaLista)
{
    produto(1, "P1", "FILTRO", {{1, "1"}});
    produto(2, "P2", "VELA", {{1, "1"}});
    sql("insert into veiculos_pecas (id_produto, id_marca) values (1, 1), (2, 1);"
        "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (1, 1, '789');"
        "insert into estoque_movimentacao (id_produto, codigo_marca, qtde) values (1, 1, 1), (2, 1, 1)");
    // The record carries the product's present state, id 1 with brand 1 and their names; the 2
    // after it is the new brand.
    alteraMarcaProduto(*m_conn, {1, 1, QStringLiteral("P1"), QStringLiteral("FILTRO"), QStringLiteral("ACME")}, 2,
                       QStringLiteral("ANA"));
    EXPECT_EQ(linhas("select codigo_marca from estoque where codigo = 1"), QStringLiteral("2"));
    EXPECT_EQ(linhas("select id_marca from produtos_codigo_barras"), QStringLiteral("2"));
    // Still brand 1 on purpose: this is the table the single-product call does not touch.
    EXPECT_EQ(linhas("select id_marca from veiculos_pecas where id_produto = 1"), QStringLiteral("1"));
    EXPECT_EQ(valor("select descricao from logs"), QStringLiteral("A MARCA ACME DO PRODUTO FILTRO FOI ALTERADO PARA BOSCH"));

    // Lower-case "vela" has to find "VELA", so the search must ignore case.
    const auto lista = listaParaMarca(*m_conn, QString(), QStringLiteral("vela"), 0);
    ASSERT_EQ(lista.size(), 1u);
    alteraMarcaLista(*m_conn, lista, 2, QStringLiteral("ANA"));
    EXPECT_EQ(linhas("select id_marca from veiculos_pecas where id_produto = 2"), QStringLiteral("2"));
    // The log now has a second entry, so the newest must be asked for explicitly; valor returns
    // just the first row.
    EXPECT_EQ(valor("select descricao from logs order by id_log desc limit 1"),
              QStringLiteral("A MARCA ACME DO PRODUTO P2 FOI ALTERADO PARA BOSCH"));
    // An empty list is refused instead of passing as a change of nothing.
    EXPECT_THROW(alteraMarcaLista(*m_conn, {}, 2, QStringLiteral("ANA")), AcaoRecusada);
}

TEST_F(Cadastros, MarcaDaListaVoltaInteiraComFalha)
{
    produto(1, "P1", "FILTRO", {{1, "1"}});
    produto(2, "P2", "VELA", {{1, "1"}});
    // Set after the products exist, because the trigger also fires on insert and would reject the
    // stock row of product 2. The update of product 1 gets through, so a commit per product could
    // leave the list half changed.
    falhaEm(QStringLiteral("estoque"), QStringLiteral("new.codigo = 2"));
    EXPECT_ANY_THROW(alteraMarcaLista(*m_conn, listaParaMarca(*m_conn, {}, {}, 0), 2, QStringLiteral("ANA")));
    // Both rows back at brand 1 and an empty log show that stock and log entries share one
    // transaction.
    EXPECT_EQ(valor("select count(*) from estoque where codigo_marca = 1"), QStringLiteral("2"));
    EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("0"));
}

TEST_F(Cadastros, UnidadesCodigoBarrasELocal)
{
    // Brand 2 is inserted before brand 1, so the barcode row expected below for brand 1 shows that
    // the lowest brand is taken and not the first one inserted.
    produto(1, "P1", "FILTRO", {{2, "1"}, {1, "1"}});
    produto(2, "P2", "VELA", {{1, "1"}});
    sql("update estoque set codigo_barra = 'X'; update produtos set unidade_saida = null where id_produto = 2;"
        "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (2, 1, '789')");
    // Counts filled fields, not products: the entry unit of both, which produto leaves out, plus
    // the exit unit cleared on product 2.
    EXPECT_EQ(ajustaUnidades(*m_conn, 1), 3);
    EXPECT_EQ(valor("select count(*) from produtos where unidade_entrada = 1 and unidade_saida = 1"), QStringLiteral("2"));
    // Product 2 already has a barcode row, so product 1 alone gets one, and a second run finds
    // nothing to add.
    EXPECT_EQ(ajustaCodigoBarras(*m_conn), 1);
    EXPECT_EQ(linhas("select id_produto, id_marca, codigo_barras from produtos_codigo_barras where id_produto = 1"),
              QStringLiteral("1|1|SEM GTIN"));
    EXPECT_EQ(ajustaCodigoBarras(*m_conn), 0);
    // Brand 0 means no brand chosen, and it is refused before any product is touched.
    EXPECT_THROW(alteraLocalEstoqueMarca(*m_conn, 0, QStringLiteral("LOJA"), QStringLiteral("ANA")), AcaoRecusada);
    // Product 1 is the one with a stock row of brand 2, so the count is 1.
    EXPECT_EQ(alteraLocalEstoqueMarca(*m_conn, 2, QStringLiteral("DEPOSITO"), QStringLiteral("ANA")), 1);
    EXPECT_EQ(valor("select descricao from logs"),
              QStringLiteral("LOCAL DE ESTOQUE DOS PRODUTOS DA MARCA BOSCH FOI ALTERADO PARA DEPOSITO"));
}

TEST_F(Cadastros, ClassificacaoFiscal)
{
    // A database whose repeated NCMs keep the structure update from making the key until corrected.
    sql("drop index classificacao_fiscal_ncm_unico;"
        "insert into classificacao_fiscal (codigo, classificacao, cest) values (5, '84713012', ''), (9, '84713012', '1'),"
        " (11, '22021000', '');"
        "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_4) values (5, 'SP', 1), (5, 'RJ', 2), (9, 'SP', 3);"
        "insert into icmexterno (uforigem, ufdestino) values ('SP', 'SP'), ('SP', 'MG')");
    // The steps below build on one another, so their order matters. Both products start with NCM
    // 84713012 from produto; the update then points product 1 at code 5, which is about to be
    // removed as a duplicate, and moves product 2 to 22021000.
    produto(1, "P1", "FILTRO", {{1, "1"}});
    produto(2, "P2", "AGUA", {{1, "1"}});
    sql("update produtos set tabela_clas_fiscal = 5 where id_produto = 1;"
        "update produtos set ncm = '22021000', tabela_sit_tributaria = '60' where id_produto = 2");

    // Codes 5 and 9 share 84713012, so one of them goes; 11 has an NCM of its own.
    EXPECT_EQ(deletaNcmDuplicado(*m_conn), 1);
    // Per NCM the largest code stays; RJ moved to it, SP kept the kept row's value.
    EXPECT_EQ(linhas("select classificacao_fiscal, uf, saida_4::numeric(9,0) from classificacao_fiscal_uf order by uf"),
              QStringLiteral("9|RJ|2;9|SP|3"));
    // The product must follow to the surviving code, or it would point at a deleted row.
    EXPECT_EQ(valor("select tabela_clas_fiscal from produtos where id_produto = 1"), QStringLiteral("9"));

    // The states are the destinations in icmexterno, SP and MG. Codes 9 and 11 make four pairs
    // with them, and 9-SP is already there.
    EXPECT_EQ(criaUfParaNcms(*m_conn), 3);   // 9-MG, 11-MG, 11-SP
    EXPECT_EQ(criaUfParaNcms(*m_conn), 0);

    // A blank NCM takes in the whole table here: the SP rows of 9 and 11 make 2. An NCM that is
    // not in the table is refused.
    EXPECT_EQ(ajustaMva(*m_conn, QString(), QStringLiteral("35.5"), QStringLiteral("SP"), QStringLiteral("12")), 2);
    EXPECT_THROW(ajustaMva(*m_conn, QStringLiteral("11111111"), QStringLiteral("1"), QStringLiteral("SP"), QStringLiteral("4")),
                 AcaoRecusada);

    // Unlike in ajustaMva, a blank NCM is refused here, and so is the one-digit code "1". The
    // count after them checks that neither refusal wrote anything.
    EXPECT_THROW(alteraCst(*m_conn, QString(), QStringLiteral("102")), AcaoRecusada);
    EXPECT_THROW(alteraCst(*m_conn, QStringLiteral("8471"), QStringLiteral("1")), AcaoRecusada);
    EXPECT_EQ(valor("select count(*) from produtos where tabela_sit_tributaria = '102'"), QStringLiteral("0"));
    // "8471" works as a prefix: it fits 84713012 of product 1 but not 22021000 of product 2.
    EXPECT_EQ(alteraCst(*m_conn, QStringLiteral("8471"), QStringLiteral("102")), 1);

    // The target NCM must exist in classificacao_fiscal. 22021000 does, and product 1 is the one
    // to move.
    EXPECT_THROW(transfereNcm(*m_conn, QStringLiteral("84713012"), QStringLiteral("99999999")), AcaoRecusada);
    EXPECT_EQ(transfereNcm(*m_conn, QStringLiteral("84713012"), QStringLiteral("22021000")), 1);

    // Both products now sit on 22021000 without CEST; only the "60" one is taken.
    const auto cest = analisaCest(*m_conn, true);
    ASSERT_EQ(cest.size(), 1u);
    EXPECT_EQ(cest[0].codigoProduto, QStringLiteral("P2"));
    // analisaCest also writes: "60" has become "00". The trailing blank belongs to the value as it
    // is read back, so the comparison needs it.
    EXPECT_EQ(valor("select tabela_sit_tributaria from produtos where id_produto = 2"), QStringLiteral("00 "));
}

TEST_F(Cadastros, NcmContraListaCentral)
{
    // The central list sits on a MySQL-type server while the products are in PostgreSQL, so this
    // test needs both. Without the second server it is skipped, not failed, before anything is
    // created.
    auto& maria = kiv::testing::MariaDbTestServer::instance();
    if (!maria.available())
        GTEST_SKIP() << maria.why().toStdString();
    const QString banco = maria.createDatabase(QStringLiteral("central"));
    kiv::platform::db::MySqlConnection central;
    maria.configure(central, banco);
    central.connect();
    central.execSql(QStringLiteral("create table kiv_classificacao_fiscal (ncm varchar(8))"));
    central.execSql(QStringLiteral("insert into kiv_classificacao_fiscal values ('84713012'), ('22021000')"));
    struct Caso {
        const char* ncm;
        bool erro;
    };
    // Two codes are eight digits long and on the central list. The others cover zeros, blanks, one
    // digit too few, one too many, and a well-formed code that the list lacks.
    const Caso casos[] = {{"84713012", false}, {"00000000", true}, {"        ", true}, {"8471301", true},
                          {"847130123", true}, {"33333333", true}, {"22021000", false}};
    int id = 0;
    for (const auto& c : casos) {
        ++id;
        // The ids follow the order of casos, and the products get no stock rows, so the analysis
        // has to work from the products table alone.
        produto(id, QStringLiteral("N%1").arg(id), QStringLiteral("ITEM"), {});
        sql(QStringLiteral("update produtos set ncm = '%1' where id_produto = %2").arg(QLatin1String(c.ncm)).arg(id));
    }
    QStringList comErro;
    for (const auto& e : analisaNcm(*m_conn, central))
        comErro << e.ncm;
    QStringList esperado;
    for (const auto& c : casos)
        if (c.erro)
            esperado << QString::fromLatin1(c.ncm).left(8);
    // The comparison depends on order, so errors must come in product order. Codes are expected
    // cut to eight characters: "847130123" appears as "84713012", an error even though those eight
    // digits are on the list.
    EXPECT_EQ(comErro, esperado);

    // Unreachable: the error comes out and nothing is compared.
    kiv::platform::db::MySqlConnection fechada;
    maria.configure(fechada, banco);
    // Nothing is expected to listen on port 1, and the short timeout keeps the wait small. The
    // test does not call connect() itself, so analisaNcm has to meet the failure.
    fechada.setPort(1);
    fechada.setConnectTimeout(2);
    EXPECT_ANY_THROW({ [[maybe_unused]] auto r = analisaNcm(*m_conn, fechada); });
}

TEST_F(Cadastros, ExclusaoEmMassa)
{
    // The codes are chosen so that text order and number order differ: as text, "10", "100", "11"
    // and "1A" all lie between "10" and "2", while "3" lies after it.
    produto(1, "10", "FILTRO", {{1, "1"}, {2, "1"}});
    produto(2, "100", "VELA", {});
    produto(3, "1A", "OLEO", {{1, "1"}});
    produto(4, "3", "CORREIA", {{1, "1"}});
    produto(5, "11", "PASTILHA", {{1, "1"}});
    sql("insert into pedidos (num_pedido, mensagem) values (50, 'OBS');"
        "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade) values"
        " (50, 1, 1, 1, 1), (50, 2, 1, 1, 2), (50, 3, 1, 2, 1);"
        "insert into estoque_movimentacao (id_produto, codigo_marca, qtde) values (1, 1, 1), (1, 2, 1);"
        "insert into produtos_imagem (id_produto, imagem) values (2, 'x.jpg');"
        "insert into comissao_produto (id_produto) values (2)");
    // A range without its end is refused, and so is a filter with the first flag set and nothing
    // else filled in.
    EXPECT_THROW(excluiProdutos(*m_conn, {false, QStringLiteral("10"), QString(), {}, 0}, QStringLiteral("ANA")),
                 AcaoRecusada);
    EXPECT_THROW(excluiProdutos(*m_conn, {true, {}, {}, {}, 0}, QStringLiteral("ANA")), AcaoRecusada);
    // As text "2" comes after "10", so this range is empty. It selects nothing and raises no
    // error; compared as numbers it would have found products 10 and 3.
    EXPECT_EQ(excluiProdutos(*m_conn, {false, QStringLiteral("2"), QStringLiteral("10"), {}, 0}, QStringLiteral("ANA"))
                  .produtosSelecionados,
              0);

    // Brand 1 of the range 10..2: 10 keeps its brand-2 row; 100 (no stock row) and 11 and 1A go.
    const auto r = excluiProdutos(*m_conn, {false, QStringLiteral("10"), QStringLiteral("2"), {}, 1}, QStringLiteral("ANA"));
    // Counts the products selected, not those removed: product 10 is among the four although it
    // stays for its brand 2.
    EXPECT_EQ(r.produtosSelecionados, 4);
    EXPECT_EQ(linhas("select codigo_produto from produtos order by id_produto"), QStringLiteral("10;3"));
    EXPECT_EQ(linhas("select codigo, codigo_marca from estoque order by 1"), QStringLiteral("1|2;4|1"));
    // Items 1 and 2 were of brand 1; item 3 is of brand 2 and stays with its stock row.
    EXPECT_EQ(linhas("select item_pedido from itens_pedido"), QStringLiteral("3"));
    EXPECT_EQ(linhas("select codigo_marca from estoque_movimentacao"), QStringLiteral("2"));
    // One note per removed order item, so product 10 appears twice. The notes follow the existing
    // text, separated by a carriage return.
    EXPECT_EQ(valor("select mensagem from pedidos"),
              QStringLiteral("OBS\rProduto excluido do sistema: 10 FILTRO\rProduto excluido do sistema: 10 FILTRO"));
    // Product 2 has no stock row at all, yet its image and commission rows must go with it.
    EXPECT_EQ(valor("select count(*) from produtos_imagem"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from comissao_produto"), QStringLiteral("0"));
    // One entry per selected product, including the one that lost just a brand.
    EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("4"));
}

TEST_F(Cadastros, ExclusaoVoltaInteiraComFalha)
{
    produto(1, "A", "FILTRO", {{1, "1"}});
    produto(2, "B", "VELA", {{1, "1"}});
    // The condition uses old, so it hits the delete of product 2 and lets product 1 through. All
    // three counts below must then be as before the call, the log included.
    falhaEm(QStringLiteral("produtos"), QStringLiteral("old.id_produto = 2"));
    EXPECT_ANY_THROW(excluiProdutos(*m_conn, {false, QStringLiteral("A"), QStringLiteral("B"), {}, 0}, QStringLiteral("ANA")));
    EXPECT_EQ(valor("select count(*) from produtos"), QStringLiteral("2"));
    EXPECT_EQ(valor("select count(*) from estoque"), QStringLiteral("2"));
    EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("0"));
}

// Adds a second database that plays the branch, plus a key folder for protected passwords. The
// shop side stays in the base fixture.
class Filial : public BancoEstoque {
protected:
    void SetUp() override
    {
        BancoEstoque::SetUp();
        m_filialBanco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("filial"));
        m_filial = conecta(m_filialBanco);
        segredos = std::make_unique<SecretProtector>(m_pasta.path());
        // The tests protect a password with this key; it has to exist before protect is called.
        segredos->createSiteKey();
    }
    void TearDown() override
    {
        // The same rule as in the base: close the session, then drop its database. A test's own
        // connection to the branch is a local variable and is gone by the time this runs.
        m_filial.reset();
        kiv::testing::PgTestServer::instance().dropDatabase(m_filialBanco);
        BancoEstoque::TearDown();
    }
    // The branch is on the same server as the shop and differs by database name. The password is a
    // parameter so that a test can pass it in protected form.
    EmpresaBd empresaBd(const QString& senha) const
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        return {1, QStringLiteral("FILIAL 1"), pg.host(), pg.port(), m_filialBanco, pg.user(), senha};
    }
    // Declared before segredos, so the folder is removed after the protector that was given its
    // path.
    QTemporaryDir m_pasta;
    QString m_filialBanco;
    std::unique_ptr<kiv::platform::db::Connection> m_filial;
    std::unique_ptr<SecretProtector> segredos;
};

// Follows four products through the transfer: L1 is matched by its old code, L2 by its code, L3 is
// new, and the one with an empty code is left out.
TEST_F(Filial, TransfereProdutosPrecosEMarcas)
{
    produto(1, "L1", "FILTRO", {{1, "8"}});
    produto(2, "L2", "VELA", {{2, "5"}});
    produto(3, "L3", "OLEO", {{2, "5"}});
    produto(4, "", "SEM CODIGO", {{1, "1"}});
    // 21 differs from the 15 that produto writes and from the 1 in the branch, so a copied price
    // can be recognised.
    sql("update produtos set cod_ant = 'ANT1' where id_produto = 1;"
        "update estoque set preco_varejo = 21, preco_custo = 11");
    // Branch: product 1 by its old code under another code; product 2 by code, with no stock row;
    // brand BOSCH missing.
    sqlEm(*m_filial, QStringLiteral(
        "insert into marca (codigo, marca, ativo) values (7, 'ACME', 'SIM');"
        "insert into produtos (id_produto, codigo_produto, descricao, cod_ant) values (100, 'OUTRO', 'X', 'ANT1'),"
        " (200, 'L2', 'Y', null);"
        "insert into estoque (codigo, codigo_marca, estoque, preco_varejo) values (100, 7, 40, 1)"));

    const auto linhasSel = selecionaParaFilial(*m_conn, {});
    ASSERT_EQ(linhasSel.size(), 4u);   // "Inicio" 1 starts at the first row
    EXPECT_EQ(linhasSel[0].codigoProduto(), QStringLiteral("L1"));
    // The start counts from 1: "3" out of four rows leaves rows 3 and 4. Text that is not a number
    // is refused.
    EXPECT_EQ(selecionaParaFilial(*m_conn, {0, 0, 0, {}, {}, false, false, QStringLiteral("3")}).size(), 2u);
    EXPECT_THROW(selecionaParaFilial(*m_conn, {0, 0, 0, {}, {}, false, false, QStringLiteral("x")}), AcaoRecusada);

    // The password is kept protected in empresa_bd and opened only to connect.
    const QString protegida = segredos->protect(QStringLiteral("segredo"), SecretKind::DatabaseValue);
    EXPECT_TRUE(SecretProtector::isProtected(protegida));
    kiv::platform::db::Connection filial;
    // Uses a connection of its own, while the checks below read through m_filial and so see just
    // what the transfer has committed.
    conectaFilial(filial, empresaBd(protegida), *segredos);
    int passos = 0;
    // The clock is passed in as a function, which lets the test fix the time at 10:00.
    const auto r = transfereParaFilial(filial, linhasSel, [] { return QStringLiteral("10:00"); },
                                       [&](int) { ++passos; });
    // The progress call is made for the ignored product as well, so it comes to 4.
    EXPECT_EQ(passos, 4);
    // The four split into 1 new (L3), 2 updated (L1 and L2) and 1 ignored, which is the fourth row
    // with the empty code.
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.novos, 1);
    EXPECT_EQ(r.atualizados, 2);
    EXPECT_EQ(r.memo.first(), QStringLiteral("Total de produtos: 4"));
    EXPECT_EQ(r.memo.last(), QStringLiteral("Atualizados: 2"));
    ASSERT_EQ(r.produtos.size(), 4u);
    EXPECT_EQ(r.produtos[3].situacao, SituacaoFilial::Ignorado);

    // The same format as linhas, which reads the shop's database and cannot be used for the
    // branch.
    const auto no = [&](const char* consulta) {
        const auto res = m_filial->exec(QString::fromUtf8(consulta), {}, kiv::platform::db::Repeat::IfSafe);
        QStringList out;
        for (int i = 0; i < res.rows(); ++i) {
            QStringList c;
            for (int k = 0; k < res.columns(); ++k)
                c << (res.isNull(i, k) ? QStringLiteral("null") : res.text(i, k));
            out << c.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    };
    // Matched by old code, its code overwritten; quantity kept; price copied.
    EXPECT_EQ(no("select codigo_produto, descricao from produtos where id_produto = 100"), QStringLiteral("L1|FILTRO"));
    // The casts to numeric(9,0) drop the decimals, so the text does not depend on the scale of the
    // columns. 40 is the branch's own quantity, not the shop's 8.
    EXPECT_EQ(no("select estoque::numeric(9,0), preco_varejo::numeric(9,0) from estoque where codigo = 100"),
              QStringLiteral("40|21"));
    // BOSCH created once; L2 got a stock row at 0 today; L3 is new.
    EXPECT_EQ(no("select count(*) from marca where marca = 'BOSCH'"), QStringLiteral("1"));
    EXPECT_EQ(no("select e.estoque::numeric(9,0), e.data_cadastro = current_date from estoque e where e.codigo = 200"),
              QStringLiteral("0|t"));
    EXPECT_EQ(no("select count(*) from produtos where codigo_produto = 'L3'"), QStringLiteral("1"));
}

TEST_F(Filial, SenhaQueNaoAbreNaoConecta)
{
    // Protected with the fixture's key; semChave below looks in another folder for a key file that
    // was never created there.
    const QString protegida = segredos->protect(QStringLiteral("segredo"), SecretKind::DatabaseValue);
    QTemporaryDir outra;
    SecretProtector semChave(outra.path(), outra.filePath(QStringLiteral("nenhuma.key")));
    kiv::platform::db::Connection filial;
    // A try block instead of EXPECT_THROW, because the message is checked too: it must be the
    // general connection error.
    try {
        conectaFilial(filial, empresaBd(protegida), semChave);
        FAIL() << "conectou sem a chave";
    } catch (const AcaoRecusada& e) {
        EXPECT_STREQ(e.what(), kErroConexaoFilial);
    }
    // Here the key is right but the database does not exist. The caller gets AcaoRecusada in this
    // case as well, so it has one exception type to handle.
    auto bd = empresaBd(protegida);
    bd.banco = QStringLiteral("nao_existe");
    EXPECT_THROW(conectaFilial(filial, bd, *segredos), AcaoRecusada);
}

} // namespace
} // namespace kiv::registers::estoque::testing
