// Stock postings and hand corrections against a real database.
#include "platform/db/Transaction.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/tests/BancoProdutos.h"

#include <thread>
#include <vector>

using namespace kiv::registers::produtos;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::platform::db::Transaction;

namespace {

class MovimentoEstoqueTest : public kiv::registers::produtos::testing::BancoProdutos {
protected:
    void SetUp() override
    {
        BancoProdutos::SetUp();
        sql(QStringLiteral("insert into marca (codigo, marca) values (1, 'ACME');"
                           "insert into produtos (id_produto, codigo_produto, descricao) values (10, '10', 'PARAFUSO')"));
    }
    void linha(const char* estoque, const char* oferta)
    {
        sql(QStringLiteral("delete from estoque; delete from estoque_movimentacao;"
                           "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, desconto_varejo,"
                           " desconto_atacado, preco_custo, atualizado_site)"
                           " values (10, 1, %1, %2, 5, 3, 7.25, current_date)")
                .arg(QLatin1String(estoque), QLatin1String(oferta)));
    }
    static MovimentoEstoque venda(const char* qtde)
    {
        MovimentoEstoque m;
        m.idProduto = 10;
        m.codigoMarca = 1;
        m.codigoMovimento = QStringLiteral("5102");
        m.codigoCliente = 4;
        m.preco = Decimal::parse(u"12.5");
        m.tipoDcto = QStringLiteral("PE");
        m.numDocumento = QStringLiteral("77");
        m.qtde = Decimal::parse(QString::fromLatin1(qtde));
        m.idUsuario = 3;
        return m;
    }
    QString estoque(const char* coluna)
    {
        return valor(QStringLiteral("select %1::numeric::float8::text from estoque where codigo = 10")
                         .arg(QLatin1String(coluna)));
    }
};

TEST_F(MovimentoEstoqueTest, SaleLowersStockAndOfferStock)
{
    struct Caso {
        const char* nome;
        const char* estoque;
        const char* oferta;
        const char* qtde;
        const char* estoqueDepois;
        const char* ofertaDepois;
        const char* descontoVarejo;
        const char* descontoAtacado;
    } casos[] = {
        {"stock may become negative", "2", "0", "3", "-1", "0", "5", "3"},
        {"offer stock still above 0 keeps the discounts", "10", "5", "2", "8", "3", "5", "3"},
        {"offer stock reaching 0 ends the discounts", "10", "5", "5", "5", "0", "0", "0"},
        {"offer stock going below 0 ends the discounts", "10", "2", "3", "7", "-1", "0", "0"},
        {"offer stock 0 is no limit", "10", "0", "4", "6", "0", "5", "3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        linha(c.estoque, c.oferta);
        Transaction tx(*m_conn);
        movimenta_estoque(*m_conn, venda(c.qtde));
        tx.commit();
        EXPECT_EQ(estoque("estoque"), QLatin1String(c.estoqueDepois));
        EXPECT_EQ(estoque("estoque_oferta"), QLatin1String(c.ofertaDepois));
        EXPECT_EQ(estoque("desconto_varejo"), QLatin1String(c.descontoVarejo));
        EXPECT_EQ(estoque("desconto_atacado"), QLatin1String(c.descontoAtacado));
        EXPECT_EQ(valor(QStringLiteral("select coalesce(atualizado_site::text, 'vazio') from estoque")),
                  QStringLiteral("vazio"));
    }
}

TEST_F(MovimentoEstoqueTest, LedgerRowCarriesTheArgumentsAndTheCost)
{
    linha("10", "0");
    Transaction tx(*m_conn);
    movimenta_estoque(*m_conn, venda("2"));
    tx.commit();
    EXPECT_EQ(valor(QStringLiteral(
                  "select concat_ws('|', id_produto, codigo_marca, qtde::float8, tipo_dcto, codigo_movimento_estoque,"
                  " num_documento, preco_custo::float8, preco::float8, codigo_cliente, id_usuario,"
                  " data = current_date, hora is not null) from estoque_movimentacao")),
              QStringLiteral("10|1|2|PE|5102|77|7.25|12.5|4|3|t|t"));
}

TEST_F(MovimentoEstoqueTest, PostingBelongsToTheCallersTransaction)
{
    linha("10", "0");
    EXPECT_THROW(movimenta_estoque(*m_conn, venda("1")), EstoqueError);
    {
        Transaction tx(*m_conn);
        movimenta_estoque(*m_conn, venda("1"));
        // leaving without commit: quantity and ledger row go together
    }
    EXPECT_EQ(estoque("estoque"), QStringLiteral("10"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QStringLiteral("0"));

    Transaction tx(*m_conn);
    auto semLinha = venda("1");
    semLinha.codigoMarca = 9;
    EXPECT_THROW(movimenta_estoque(*m_conn, semLinha), EstoqueError);
    tx.commit();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QStringLiteral("0"));
}

TEST_F(MovimentoEstoqueTest, TwoWorkstationsOnOneRowLoseNothing)
{
    linha("1000", "0");
    constexpr int kPorEstacao = 150;
    std::vector<std::unique_ptr<Connection>> estacoes;
    estacoes.push_back(conecta());
    estacoes.push_back(conecta());
    std::vector<std::thread> threads;
    std::atomic<int> falhas{0};
    for (auto& estacao : estacoes) {
        threads.emplace_back([&falhas, conn = estacao.get()] {
            try {
                for (int i = 0; i < kPorEstacao; ++i) {
                    Transaction tx(*conn);
                    movimenta_estoque(*conn, venda("1"));
                    tx.commit();
                }
            } catch (...) {
                ++falhas;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(estoque("estoque"), QString::number(1000 - 2 * kPorEstacao));
    EXPECT_EQ(valor(QStringLiteral("select sum(qtde)::float8 from estoque_movimentacao")),
              QString::number(2 * kPorEstacao));
}

TEST_F(MovimentoEstoqueTest, HandCorrectionWritesItsLedgerRow)
{
    struct Caso {
        const char* anterior;
        const char* novo;
        const char* ledger;  // empty: no row
    } casos[] = {
        {"10", "4", "CI|8890|6|2612271435"},
        {"4", "10", "CI|4890|6|2612271435"},
        {"-3", "-5", "CI|4890|2|2612271435"},
        {"0", "5", "CI|4890|5|2612271435"},
        {"0", "0", ""},
    };
    const QDateTime agora(QDate(2026, 12, 27), QTime(14, 35, 9));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.anterior) + " -> " + c.novo);
        linha(c.anterior, "0");
        Transaction tx(*m_conn);
        (void)acertaEstoque(*m_conn, 10, 1, Decimal::parse(QString::fromLatin1(c.novo)), 3, agora);
        tx.commit();
        EXPECT_EQ(estoque("estoque"), QLatin1String(c.novo));
        EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', tipo_dcto, codigo_movimento_estoque, qtde::float8,"
                                       " num_documento) from estoque_movimentacao")),
                  QLatin1String(c.ledger));
    }
}

TEST_F(MovimentoEstoqueTest, HandCorrectionMeasuresAgainstTheStoredQuantity)
{
    // The sheet was opened at 10; a sale of 4 was posted meanwhile; the user types 4. The ledger
    // must say 2 left, not the 6 the screen would compute from what it read.
    linha("10", "0");
    Transaction venda4(*m_conn);
    movimenta_estoque(*m_conn, venda("4"));
    venda4.commit();
    Transaction tx(*m_conn);
    const auto acerto = acertaEstoque(*m_conn, 10, 1, Decimal(4), 3, QDateTime::currentDateTime());
    tx.commit();
    ASSERT_TRUE(acerto.has_value());
    EXPECT_EQ(acerto->codigoMovimento, QStringLiteral("8890"));
    EXPECT_EQ(acerto->qtde, Decimal(2));
    EXPECT_EQ(valor(QStringLiteral("select sum(qtde)::float8 from estoque_movimentacao where tipo_dcto = 'CI'")),
              QStringLiteral("2"));
}

} // namespace
