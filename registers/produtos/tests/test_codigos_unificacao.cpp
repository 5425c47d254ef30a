// Automatic product codes, barcodes and the product merge against a real database.
#include "platform/db/Transaction.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/PrecosEstoque.h"
#include "registers/produtos/UnificacaoProdutos.h"
#include "registers/produtos/tests/BancoProdutos.h"

#include <QSet>
#include <mutex>
#include <thread>

using namespace kiv::registers::produtos;
using kiv::platform::db::Connection;
using kiv::platform::db::Transaction;

namespace {

// Adds a harmless way of asking for the next automatic product code to the database fixture, for
// the tests on codes and barcodes below.
class CodigosTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    // Takes the number inside a transaction and rolls it back, so asking leaves nothing behind and
    // a test can ask again after adding rows. The text is copied out before the rollback.
    QString proximo()
    {
        Transaction tx(*m_conn);
        const QString c = proximoCodigoProduto(*m_conn);
        tx.rollback();
        return c;
    }
};

// The greatest code is found by number and not as text: with 7, 10 and 9 stored the next one is
// 11, while a text comparison would put 9 on top and give 10. An empty table starts at 1.
TEST_F(CodigosTest, NextCodeIsTheGreatestNumberPlusOne)
{
    EXPECT_EQ(proximo(), QStringLiteral("1"));
    sql(QStringLiteral("insert into produtos (codigo_produto) values ('7'), ('10'), ('9')"));
    EXPECT_EQ(proximo(), QStringLiteral("11"));
    // a lettered code no longer stops the numbering
    sql(QStringLiteral("insert into produtos (codigo_produto) values ('A1'), ('99X')"));
    // Codes holding a letter are left out as a whole. If 99X were read as 99, the answer here
    // would be 100.
    EXPECT_EQ(proximo(), QStringLiteral("11"));
}

// Four connections take 15 codes each at the same time, 60 in all, to show that two stations
// cannot end up with the same number.
TEST_F(CodigosTest, WorkstationsNumberingAtOnceGetDistinctCodes)
{
    constexpr int kEstacoes = 4;
    constexpr int kPorEstacao = 15;
    // A transaction belongs to its connection, so each thread needs one of its own. All are opened
    // here, before the first thread starts, and the vector keeps owning them until after the
    // joins.
    std::vector<std::unique_ptr<Connection>> estacoes;
    for (int i = 0; i < kEstacoes; ++i)
        estacoes.push_back(conecta());
    // Guards the shared list of codes; the failure count is atomic and needs no lock.
    std::mutex guarda;
    QStringList codigos;
    std::atomic<int> falhas{0};
    std::vector<std::thread> threads;
    for (auto& estacao : estacoes) {
        // The plain pointer is copied into the thread, while the list, the mutex and the counter
        // are captured by reference and so must outlive the joins.
        threads.emplace_back([&, conn = estacao.get()] {
            try {
                for (int i = 0; i < kPorEstacao; ++i) {
                    // Taking the number and storing the product share one transaction. With the
                    // number taken in an earlier transaction, another station could read the same
                    // greatest code before this insert is committed.
                    Transaction tx(*conn);
                    const QString codigo = proximoCodigoProduto(*conn);
                    conn->execSql(QStringLiteral("insert into produtos (codigo_produto) values (:c)"),
                                  {{QStringLiteral("c"), codigo}});
                    tx.commit();
                    // Locked after the commit, so the mutex covers the list alone. Held any
                    // earlier, it would make the stations take turns and hide the very race being
                    // tested.
                    std::lock_guard lock(guarda);
                    codigos << codigo;
                }
            } catch (...) {
                // An exception leaving a thread's function would end the whole program, so it is
                // counted here and reported by the main thread. The station gives up its remaining
                // rounds.
                ++falhas;
            }
        });
    }
    // The list and the counter are read after every thread has ended; destroying a thread that was
    // not joined would also end the program.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
    // A set drops duplicates, so a size of 60 means that all the codes differ.
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), kEstacoes * kPorEstacao);
    // With 60 distinct codes counted from 1, a maximum of 60 also shows that no number was
    // skipped. The cast is needed because '9' is greater than '60' as text.
    EXPECT_EQ(valor(QStringLiteral("select max(codigo_produto::int) from produtos")),
              QString::number(kEstacoes * kPorEstacao));
}

TEST_F(CodigosTest, BarcodeIsUniqueExceptThePlaceholder)
{
    // Padding to 13 places puts ten zeros before the three digits typed.
    const QString codigo = completaCodigoBarras(QStringLiteral("789"), QStringLiteral("13"));
    EXPECT_EQ(adicionaCodigoBarras(*m_conn, 1, 1, codigo), InclusaoCodigoBarras::Incluido);
    EXPECT_EQ(valor(QStringLiteral("select codigo_barras from produtos_codigo_barras")),
              QStringLiteral("0000000000789"));
    // The same barcode is refused for another product and also for the same product in another
    // brand, so uniqueness covers the whole table and not one stock row.
    EXPECT_EQ(adicionaCodigoBarras(*m_conn, 2, 1, codigo), InclusaoCodigoBarras::JaExiste);
    EXPECT_EQ(adicionaCodigoBarras(*m_conn, 1, 2, codigo), InclusaoCodigoBarras::JaExiste);
    EXPECT_EQ(adicionaCodigoBarras(*m_conn, 3, 1, kSemGtin), InclusaoCodigoBarras::Incluido);
    EXPECT_EQ(adicionaCodigoBarras(*m_conn, 4, 1, kSemGtin), InclusaoCodigoBarras::Incluido);
    // One real code and two placeholders are stored; the two refused calls wrote nothing.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos_codigo_barras")), QStringLiteral("3"));
}

TEST_F(CodigosTest, SupplierCodeOncePerSupplierAndStockRow)
{
    // Typed in small letters on purpose: the next call, in capitals, must be recognised as the
    // same code.
    EXPECT_EQ(adicionaCodigoFornecedor(*m_conn, 1, 1, 7, QStringLiteral("ab-12")), InclusaoCodigoFornecedor::Incluido);
    EXPECT_EQ(adicionaCodigoFornecedor(*m_conn, 1, 1, 7, QStringLiteral("AB-12")), InclusaoCodigoFornecedor::JaExiste);
    // Another supplier, or another brand of the same product, may use the same code, because the
    // check covers product, brand, supplier and code together.
    EXPECT_EQ(adicionaCodigoFornecedor(*m_conn, 1, 1, 8, QStringLiteral("AB-12")), InclusaoCodigoFornecedor::Incluido);
    EXPECT_EQ(adicionaCodigoFornecedor(*m_conn, 1, 2, 7, QStringLiteral("AB-12")), InclusaoCodigoFornecedor::Incluido);
    // Three rows were stored, but distinct reduces them to one value, which shows that the first
    // was stored in capitals as well.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(distinct rtrim(codigo_prod_fornec), ',') from fornec_itens_estoque")),
              QStringLiteral("AB-12"));
}

// Every table that names a product, as the merge must leave them: the merge's own list of
// tables plus those it would otherwise forget.
struct Referencia {
    const char* tabela;
    // The column differs by table: the product number is called codigo in estoque and
    // fornec_itens_estoque.
    const char* coluna;
};
// convert_itens_estoque is listed twice because both ends of a conversion name a product. The
// inventario table is absent because it holds the product's code as text, so the tests check it
// separately. A new table that refers to products needs a line here and a row in SetUp.
const Referencia kReferencias[] = {
    {"convert_itens_estoque", "id_produto"},
    {"produtos_codigo_barras", "id_produto"},
    {"itens_pedido", "id_produto"},
    {"nf_saida_itens", "id_produto"},
    {"itens_garantia", "id_produto"},
    {"itens_ordem_compra", "id_produto"},
    {"estoque_movimentacao", "id_produto"},
    {"nf_entrada_itens", "id_produto"},
    {"itens_pedido_devolucao", "id_produto"},
    {"estoque", "codigo"},
    {"convert_itens_estoque", "id_produto_conversao"},
    {"fornec_itens_estoque", "codigo"},
    {"produtos_imagem", "id_produto"},
    {"levantamento_estoque", "id_produto"},
    {"caixa_produtos", "id_produto"},
    {"produto_campo_personalizado", "id_produto"},
};

// Prepares a merge in which product 2 has exactly one row for each entry of kReferencias, while
// product 1 has just its stock row. Product 3 is the other end of both conversions, so the merge
// does not turn either into a product converted to itself.
class UnificacaoTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    // The base class goes first, since the rows below need its database.
    void SetUp() override
    {
        BancoProdutos::SetUp();
        // P = 1 in brand 1, X = 2 in brand 2, and one row of every table naming X.
        sql(QStringLiteral(
            "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'ZETA');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO'),"
            " (2, 'X2', 'PARAFUSO DUPLICADO'), (3, 'S3', 'OUTRO');"
            "insert into estoque (codigo, codigo_marca, estoque) values (1, 1, 5), (2, 2, 7), (3, 1, 1);"
            "insert into convert_itens_estoque (id_produto, id_marca, id_produto_conversao, id_marca_conversao)"
            " values (2, 2, 3, 1), (3, 1, 2, 2);"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (2, 2, '7890001');"
            "insert into itens_pedido (num_pedido, id_produto, codigo_marca, quantidade) values (5, 2, 2, 1);"
            "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) values (8, 2, 2);"
            "insert into itens_garantia (id_garantia, id_produto, codigo_marca) values (4, 2, 2);"
            "insert into itens_ordem_compra (id_ordem_compra, id_produto, codigo_marca) values (6, 2, 2);"
            "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto) values (2, 2, 7, 'CI');"
            "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca) values (9, 2, 2);"
            "insert into itens_pedido_devolucao (num_pedido, id_produto, codigo_marca) values (5, 2, 2);"
            "insert into inventario (codigo_produto, qtd) values ('X2', 7);"
            "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
            " values (2, 2, 1, 'F-22');"
            "insert into produtos_imagem (id_produto, imagem) values (2, 'foto.JPG');"
            "insert into levantamento_estoque (codigo, id_produto, id_marca) values (1, 2, 2);"
            "insert into caixa_produtos (num_caixa, id_produto, id_marca) values (1, 2, 2);"
            "insert into produto_campo_personalizado (id_campo_personalizado, id_produto, valor) values (1, 2, 'A')"));
    }
    QString contagem(const Referencia& r, int produto)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text. The
        // first arg call fills %1 and %2 together, and the second fills the remaining %3 with the
        // product number.
        return valor(QStringLiteral("select count(*) from %1 where %2 = %3")
                         .arg(QLatin1String(r.tabela), QLatin1String(r.coluna))
                         .arg(produto));
    }
};

TEST_F(UnificacaoTest, MovesEveryReferenceAndDeletesTheDuplicate)
{
    // Rows of both products are added up before the merge: estoque gives 1 + 1 = 2 and the other
    // entries 0 + 1 = 1. The list runs parallel to kReferencias.
    QStringList antes;
    for (const auto& r : kReferencias)
        antes << QString::number(contagem(r, 1).toInt() + contagem(r, 2).toInt());
    // The first number is the product that stays and the second the one that disappears.
    const auto resultado = unificaProdutos(*m_conn, 1, 2);
    for (qsizetype i = 0; i < antes.size(); ++i) {
        const auto& r = kReferencias[i];
        SCOPED_TRACE(std::string(r.tabela) + "." + r.coluna);
        EXPECT_EQ(contagem(r, 2), QStringLiteral("0"));
        // Product 1 must hold the full earlier total, so a row that was deleted instead of moved
        // is noticed.
        EXPECT_EQ(contagem(r, 1), antes[i]);
    }
    EXPECT_EQ(valor(QStringLiteral("select codigo_produto from inventario")), QStringLiteral("P1"));
    // Quantities of different brands are not added together: brand 1 keeps its 5, and the 7 of
    // brand 2 arrives as a row of its own.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(codigo_marca || '=' || estoque::float8, ',' order by"
                                   " codigo_marca) from estoque where codigo = 1")),
              QStringLiteral("1=5,2=7"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos where id_produto = 2")), QStringLiteral("0"));
    // the report names what moved
    bool viuMovimentacao = false;
    // The flag is needed because the check inside the loop would not run at all if the table were
    // missing from the report.
    for (const auto& m : resultado.movidas)
        if (m.tabela == QLatin1String("estoque_movimentacao")) {
            viuMovimentacao = true;
            EXPECT_EQ(m.linhas, 1);
        }
    EXPECT_TRUE(viuMovimentacao);
}

TEST_F(UnificacaoTest, RefusesSharedBrandAndItself)
{
    // Gives product 2 a row in brand 1, which product 1 already has, so moving it would leave two
    // stock rows for the same product and brand.
    sql(QStringLiteral("insert into estoque (codigo, codigo_marca) values (2, 1)"));
    try {
        (void)unificaProdutos(*m_conn, 1, 2);
        // Reached when nothing was thrown. A try block is used because the message is checked as
        // well as the type.
        FAIL() << "merge of products with a shared brand went through";
    } catch (const UnificacaoRecusada& e) {
        EXPECT_STREQ(e.what(), "Produtos com marcas iguais não podem se unir");
    }
    EXPECT_THROW((void)unificaProdutos(*m_conn, 1, 1), UnificacaoRecusada);
    // The ledger row is still on product 2, so neither refusal left a half-done move.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao where id_produto = 2")),
              QStringLiteral("1"));
}

TEST_F(UnificacaoTest, AnErrorOnTheWayRollsEverythingBack)
{
    // The stock rows move last; a failure there must undo every table moved before.
    sql(QStringLiteral("create function recusa() returns trigger language plpgsql as"
                       " $$ begin raise exception 'falha de teste'; end $$;"
                       "create trigger recusa before update on estoque for each row execute function recusa()"));
    // The trigger raises its exception on the first stock row updated, and the merge has to pass
    // the error on to its caller.
    EXPECT_THROW((void)unificaProdutos(*m_conn, 1, 2), std::exception);
    // The connection is used again by the queries below, so the failed merge must not leave a
    // transaction open on it.
    EXPECT_FALSE(m_conn->inTransaction());
    for (const auto& r : kReferencias) {
        SCOPED_TRACE(std::string(r.tabela) + "." + r.coluna);
        // One row per entry is what SetUp stored for product 2, so the tables handled before the
        // failure are back as they were.
        EXPECT_EQ(contagem(r, 2), QStringLiteral("1"));
    }
    EXPECT_EQ(valor(QStringLiteral("select codigo_produto from inventario")), QStringLiteral("X2"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from produtos where id_produto = 2")), QStringLiteral("1"));
}

} // namespace
