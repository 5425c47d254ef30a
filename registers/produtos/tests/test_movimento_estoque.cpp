// Stock postings and hand corrections against a real database.
#include "platform/db/Transaction.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/tests/BancoProdutos.h"

#include <QElapsedTimer>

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

// A document's lines posted together leave every row as the same lines posted one by one: the
// quantities summed per row, the offer stock and its discounts as the lines in turn leave them, one
// ledger row per line in the lines' order.
TEST_F(MovimentoEstoqueTest, ADocumentsLinesTogetherLeaveWhatTheyLeaveOneByOne)
{
    struct Caso {
        const char* nome;
        const char* oferta;
        std::vector<const char*> qtdes;   // a "Q" before the number: only the quantity on hand moves
    } casos[] = {
        {"two lines use up the offer stock", "5", {"3", "3"}},
        {"the first line uses it up, the second finds it used", "2", {"3", "1"}},
        {"offer stock left", "10", {"3", "1", "2"}},
        {"no offer stock", "0", {"1", "4"}},
        {"no offer stock column value", "null", {"1", "4"}},
        {"a return among the sales", "4", {"Q-2", "3", "2"}},
        {"a negative line after the offer ran out", "1", {"2", "-5"}},
    };
    sql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao) values (11, '11', 'PORCA'),"
                       " (12, '12', 'ARRUELA')"));
    const auto linha = [](int produto, const char* texto) {
        MovimentoEstoque m = venda(texto[0] == 'Q' ? texto + 1 : texto);
        m.idProduto = produto;
        m.somenteQuantidade = texto[0] == 'Q';
        m.preco = Decimal(produto);
        return m;
    };
    const auto linhaDe = [&](int produto) {
        return valor(QStringLiteral("select concat_ws('|', estoque::float8, coalesce(estoque_oferta::float8::text, 'null'),"
                                    " desconto_varejo::float8, desconto_atacado::float8, atualizado_site is null)"
                                    " from estoque where codigo = %1")
                         .arg(produto));
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("delete from estoque; delete from estoque_movimentacao;"
                           "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, desconto_varejo,"
                           " desconto_atacado, preco_custo, atualizado_site) values"
                           " (10, 1, 10, %1, 5, 3, 7.25, current_date), (11, 1, 10, %1, 5, 3, 7.25, current_date),"
                           " (12, 1, 10, 0, 0, 0, 7.25, current_date)")
                .arg(QLatin1String(c.oferta)));
        // Product 10 one line at a time, product 11 the same lines as one document, after a line of 12.
        QList<MovimentoEstoque> documento;
        {
            Transaction tx(*m_conn);
            for (const char* q : c.qtdes) {
                (void)movimenta_estoque(*m_conn, linha(10, q));
                documento << linha(11, q);
            }
            tx.commit();
        }
        documento.insert(0, linha(12, "1"));
        QList<int> ids;
        {
            Transaction tx(*m_conn);
            ids = movimenta_estoque(*m_conn, documento);
            tx.commit();
        }
        EXPECT_EQ(linhaDe(11), linhaDe(10));
        ASSERT_EQ(ids.size(), documento.size());
        QStringList esperado, lido;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            esperado << QStringLiteral("%1:%2:%3").arg(documento[i].idProduto).arg(documento[i].qtde.toString()).arg(documento[i].idProduto);
            lido << valor(QStringLiteral("select id_produto || ':' || qtde::numeric::float8 || ':' || preco::float8"
                                         " from estoque_movimentacao where id_estoque_movimentacao = %1 and preco_custo = 7.25"
                                         " and variacao_estoque = - qtde")
                              .arg(ids[i]));
        }
        EXPECT_EQ(lido, esperado);
    }
}

// Two stations post the same three products in opposite orders at the same moment: each first
// holds its first row and is held up there (a trigger makes both wait on a lock the test holds),
// then both go on. The rows are taken in one order, so one waits for the other and both are saved.
TEST_F(MovimentoEstoqueTest, TwoStationsOnTheSameProductsInOppositeOrdersBothSave)
{
    sql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao) values (11, '11', 'PORCA'),"
                       " (12, '12', 'ARRUELA');"
                       "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_custo) values"
                       " (10, 1, 100, 0, 1), (11, 1, 100, 0, 1), (12, 1, 100, 0, 1);"
                       "create function segura_estacao() returns trigger language plpgsql as $$"
                       " begin perform pg_advisory_xact_lock_shared(4242); return new; end $$;"
                       "create trigger segura_estacao before update on estoque for each row execute function segura_estacao()"));
    const QString deadlocksAntes =
        valor(QStringLiteral("select deadlocks from pg_stat_database where datname = current_database()"));
    Connection& teste = *m_conn;
    teste.startTransaction();
    (void)teste.execSql(QStringLiteral("select pg_advisory_xact_lock(4242)"));

    struct Estacao {
        std::unique_ptr<Connection> conn;
        std::vector<int> produtos;
        QString erro;
        int pid = 0;
    };
    std::vector<Estacao> estacoes;
    estacoes.push_back({conecta(), {10, 11, 12}, {}, 0});
    estacoes.push_back({conecta(), {12, 11, 10}, {}, 0});
    std::vector<std::thread> threads;
    for (auto& e : estacoes) {
        e.pid = e.conn->backendPid();
        threads.emplace_back([&e] {
            try {
                Transaction tx(*e.conn);
                QList<MovimentoEstoque> linhas;
                for (int p : e.produtos) {
                    MovimentoEstoque m = venda("1");
                    m.idProduto = p;
                    linhas << m;
                }
                (void)movimenta_estoque(*e.conn, linhas);
                tx.commit();
            } catch (const std::exception& ex) {
                e.erro = QString::fromUtf8(ex.what());
            }
        });
    }
    // Both stations are held up, each on a lock, before the test lets them go.
    const QString ambas = QStringLiteral("select count(*) from pg_stat_activity where pid in (%1, %2) and wait_event_type = 'Lock'")
                              .arg(estacoes[0].pid)
                              .arg(estacoes[1].pid);
    QElapsedTimer prazo;
    prazo.start();
    while (teste.selectValue(ambas).toInt() < 2 && prazo.elapsed() < 20000) {
    }
    EXPECT_EQ(teste.selectValue(ambas).toInt(), 2);
    teste.rollback();
    for (auto& t : threads)
        t.join();
    for (const auto& e : estacoes)
        EXPECT_EQ(e.erro, QString());
    EXPECT_EQ(valor(QStringLiteral("select string_agg(estoque::float8::text, ',' order by codigo) from estoque")),
              QStringLiteral("98,98,98"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QStringLiteral("6"));
    EXPECT_EQ(valor(QStringLiteral("select deadlocks from pg_stat_database where datname = current_database()")),
              deadlocksAntes);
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
