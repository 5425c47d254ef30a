// Stock maintenance on a real PostgreSQL: history balances, counts, zeroing, price saves and
// the repairs, each bulk write rolling back whole on an injected error.
#include "registers/estoque/tests/BancoEstoque.h"

#include "platform/db/Transaction.h"
#include "registers/estoque/ExclusaoProdutos.h"
#include "registers/estoque/HistoricoMovimentacao.h"
#include "registers/estoque/InventarioFiscal.h"
#include "registers/estoque/LevantamentoEstoque.h"
#include "registers/estoque/ManutencaoCadastros.h"
#include "registers/estoque/ManutencaoPrecos.h"
#include "registers/estoque/ZeraEstoque.h"
#include "registers/produtos/LinhasEstoque.h"
#include "shell/Gravacao.h"

#include <functional>

namespace kiv::registers::estoque::testing {
namespace {

// Fractions are written as text, so expected values such as 7.75 or 13.5 reach Decimal without
// passing through a double.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }
// A fixed clock makes stamped values predictable: the zeroing test expects document number
// 2612271030, which is this moment as yyMMddHHmm, and the price test expects the date 2026-12-27.
const QDateTime kAgora(QDate(2026, 12, 27), QTime(10, 30));

// Adds nothing to BancoEstoque; it only gives the tests their suite name. The inherited helpers
// shape the expected strings below: linhas joins columns with '|' and rows with ';', and prints a
// null as "null".
class Estoque : public BancoEstoque {};

// The last argument of carregaHistorico is the quantity on hand now. With 5 on hand and movements
// of +10, -3 and -2, the opening balance has to come out as 5 - 5 = 0.
TEST_F(Estoque, HistoricoSaldosCorridos)
{
    produto(1, "P1", "FILTRO", {{1, "5"}});
    // The entry's num_documento '77' equals the id_nf_entrada of the invoice item, and that link
    // is how the history finds the invoice price 9.5. The rows name no variacao_estoque, so here
    // the direction has to follow from the movement code: 1102 comes in, 5102 and 5405 go out.
    sql("insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, vuncom) values (77, 1, 1, 9.5);"
        "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, tipo_dcto,"
        " num_documento, preco, desconto, ipi, frete, data) values"
        " (1, 1, 10, '1102', 'NF', '77', 8, 1, 0.5, 0.25, '2026-12-01'),"
        " (1, 1, 3, '5102', 'PE', '12', 15, 0, 0, 0, '2026-12-02'),"
        " (1, 1, 2, '5405', 'PE', '13', 16, 0, 0, 0, '2026-12-03')");
    const auto h = carregaHistorico(*m_conn, 1, 1, 5);
    ASSERT_EQ(h.linhas.size(), 3u);
    EXPECT_EQ(h.saldoAnterior, Decimal(0));
    EXPECT_EQ(h.entradas, Decimal(10));
    EXPECT_EQ(h.saidas, Decimal(5));
    EXPECT_EQ(h.saldoFinal, Decimal(5));
    // Pairs of balance before and after each row; the second number of one row is the first of the
    // next.
    const int esperado[3][2] = {{0, 10}, {10, 7}, {7, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.linhas[i].saldoAnterior, Decimal(esperado[i][0])) << i;
        EXPECT_EQ(h.linhas[i].saldoFinal, Decimal(esperado[i][1])) << i;
    }
    // The entry has cost and the invoice price, no sale price; the exits the reverse.
    EXPECT_EQ(h.linhas[0].custo, std::optional<Decimal>(Decimal(8)));
    // Real cost is the price less discount plus IPI and freight: 8 - 1 + 0.5 + 0.25 = 7.75.
    EXPECT_EQ(h.linhas[0].custoReal, std::optional<Decimal>(d("7.75")));
    EXPECT_EQ(h.linhas[0].precoReal, std::optional<Decimal>(d("9.5")));
    EXPECT_FALSE(h.linhas[0].preco);
    EXPECT_EQ(h.linhas[1].preco, std::optional<Decimal>(Decimal(15)));
    EXPECT_FALSE(h.linhas[1].custo);
    // The field carries a label for the movement, not the stored code 5102.
    EXPECT_EQ(h.linhas[1].cfop, QStringLiteral("VENDA"));

    // Brand 2 has no movements, so the quantity passed in comes straight back as the opening
    // balance instead of 0.
    const auto vazio = carregaHistorico(*m_conn, 1, 2, 4);
    EXPECT_TRUE(vazio.linhas.empty());
    EXPECT_EQ(vazio.saldoAnterior, Decimal(4));
}

// A hand correction from -3 to -5 is booked as an entry of 2 and stays so; the history shows what
// the stock really was before and after it.
TEST_F(Estoque, HistoricoSegueOQueOAcertoMudou)
{
    // Starting at 2, the corrections go to -3, -5 and 1. Each one names the new quantity, not the
    // difference, and the ledger row holds the size of the change: 5, 2 and 6.
    produto(1, "P1", "FILTRO", {{1, "2"}});
    const struct {
        const char* novo;
        const char* livro;   // the ledger row written
    } acertos[] = {{"-3", "8890|5.0"}, {"-5", "4890|2.0"}, {"1", "4890|6.0"}};
    for (const auto& a : acertos) {
        SCOPED_TRACE(a.novo);
        // acertaEstoque works inside a transaction its caller opens and commits. One per round
        // keeps each correction a separate, finished write.
        kiv::platform::db::Transaction tx(*m_conn);
        ASSERT_TRUE(produtos::acertaEstoque(*m_conn, 1, 1, d(a.novo), 1, kAgora));
        tx.commit();
        // The three corrections share the same kAgora, so the highest id is what identifies the
        // row just written.
        EXPECT_EQ(valor("select codigo_movimento_estoque || '|' || qtde::numeric(9,1) from estoque_movimentacao"
                        " order by id_estoque_movimentacao desc limit 1"),
                  QString::fromLatin1(a.livro));
    }
    // Walking back from 1 must give -5, -3 and 2. Reading the direction from the codes alone would
    // count the 4890 row of 2 as an entry and give an opening balance of 1 - 6 - 2 + 5 = -2
    // instead of 2.
    const auto h = carregaHistorico(*m_conn, 1, 1, Decimal(1));
    ASSERT_EQ(h.linhas.size(), 3u);
    EXPECT_EQ(h.saldoAnterior, Decimal(2));
    const char* const saldos[3][2] = {{"2", "-3"}, {"-3", "-5"}, {"-5", "1"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(h.linhas[i].saldoAnterior, d(saldos[i][0])) << i;
        EXPECT_EQ(h.linhas[i].saldoFinal, d(saldos[i][1])) << i;
    }
    // Totals follow the real change too. Only the step from -5 to 1 is an entry (6), while the
    // exits are 5 + 2 = 7, although the 2 was booked under an entry code.
    EXPECT_EQ(h.entradas, Decimal(6));
    EXPECT_EQ(h.saidas, Decimal(7));
    EXPECT_EQ(h.saldoFinal, Decimal(1));
}

// Every road that changes a stock row's quantity writes one ledger row that says by how much; a
// failing ledger write leaves the quantity as it was.
TEST_F(Estoque, CadaEscritorDeixaEstoqueELivroDeAcordo)
{
    using produtos::AcaoDeposito;
    using Escrita = std::function<void(kiv::platform::db::Connection&)>;
    // Wraps the writers that expect the caller to own the transaction. If the writer throws, the
    // commit is skipped. The deposit, count, zeroing and price roads are called without this
    // wrapper, so they have to undo their own work on failure.
    const auto naTransacao = [](Escrita e) {
        return [e](kiv::platform::db::Connection& c) {
            kiv::platform::db::Transaction tx(c);
            e(c);
            tx.commit();
        };
    };
    // A positive quantity leaves the stock (10 becomes 7 for "3") and a negative one returns to it
    // (10 becomes 12 for "-2"). Document PE 55 must stay the same as the one the order recovery
    // case asks recuperaMovimentos to undo.
    const auto venda = [](const char* qtde, bool somenteQuantidade) {
        return [=](kiv::platform::db::Connection& c) {
            produtos::MovimentoEstoque m;
            m.idProduto = 1;
            m.codigoMarca = 1;
            m.codigoMovimento = QStringLiteral("5102");
            m.tipoDcto = QStringLiteral("PE");
            m.numDocumento = QStringLiteral("55");
            m.qtde = d(qtde);
            m.somenteQuantidade = somenteQuantidade;
            (void)produtos::movimenta_estoque(c, m);
        };
    };
    // ASSERT_EQ needs a function returning void, which this inner lambda is. A failed assertion
    // leaves only the lambda, and the checks in the loop still run.
    const auto deposito = [](AcaoDeposito acao, const char* qtde) {
        return [=](kiv::platform::db::Connection& c) {
            ASSERT_EQ(produtos::movimentaDeposito(c, {1, 1}, acao, d(qtde), 1, kAgora),
                      produtos::ResultadoDeposito::Movido);
        };
    };
    // soma is what gets added to the stock, separate from the qtde of 5 on the ledger row. With
    // nullopt the row is still written but the stock stays at 10, so its recorded variation has to
    // be 0.
    const auto notaEntrada = [](std::optional<Decimal> soma) {
        return [=](kiv::platform::db::Connection& c) {
            (void)produtos::insereMovimentoNfEntrada(
                c,
                {{QStringLiteral("id_produto"), 1}, {QStringLiteral("codigo_marca"), 1},
                 {QStringLiteral("tipo_dcto"), QStringLiteral("NF")}, {QStringLiteral("codigo_movimento_estoque"), QStringLiteral("1102")},
                 {QStringLiteral("num_documento"), QStringLiteral("900")}, {QStringLiteral("qtde"), QVariant::fromValue(Decimal(5))},
                 {QStringLiteral("id_nf_entrada"), 9}},
                soma);
        };
    };
    // Runs a whole count on the given connection: create it, find its one line, then post 13.5
    // against a stock of 10, which makes an entry of 3.5.
    const auto contagem = [](kiv::platform::db::Connection& c) {
        const auto n = criaLevantamento(c, {});
        const QString id = c.selectValue(QStringLiteral("select min(id_levantamento_estoque) from levantamento_estoque"
                                                        " where codigo = :c"),
                                         {{QStringLiteral("c"), n.codigo}})
                               .toString();
        (void)atualizaLevantamento(c, n.codigo, {{id.toInt(), std::optional<Decimal>(d("13.5"))}},
                                   {QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")}, 1);
    };
    // Goes the way of the price window: load the list, change the current value of its single row,
    // save. The save itself must notice that 10 became 6 and write the ledger row.
    const auto precos = [](kiv::platform::db::Connection& c) {
        auto lista = carregaListaPrecos(c, {});
        lista.linhas.at(0).atual[Campo::Estoque] = 6;
        gravaListaPrecos(c, lista, {1, QStringLiteral("ANA")}, kAgora);
    };
    // inicio is the stock before prepara, and depois the stock after everything. linhasLivro
    // counts the rows left in the ledger at the end, including those prepara wrote: order recovery
    // takes its sale back and ends with 0.
    struct Caso {
        const char* nome;
        const char* inicio;
        Escrita prepara;   // committed before the road runs
        Escrita escrita;
        const char* depois;
        int linhasLivro;   // ledger rows after the road
    };
    // A new way of changing the stock quantity belongs in this table. Setting the deposit and the
    // invoice that moves no stock leave the quantity at 10 but still owe one ledger row, with a
    // variation of 0.
    const Caso casos[] = {
        {"hand correction", "10", {}, naTransacao([](auto& c) { (void)produtos::acertaEstoque(c, 1, 1, d("7.25"), 1, kAgora); }),
         "7.25", 1},
        {"hand correction from a negative quantity", "-3", {},
         naTransacao([](auto& c) { (void)produtos::acertaEstoque(c, 1, 1, d("-5"), 1, kAgora); }), "-5", 1},
        {"sale", "10", {}, naTransacao(venda("3", false)), "7", 1},
        {"customer return", "10", {}, naTransacao(venda("-2", true)), "12", 1},
        {"order recovery", "10", naTransacao(venda("3", false)),
         naTransacao([](auto& c) { (void)produtos::recuperaMovimentos(c, QStringLiteral("PE"), QStringLiteral("55")); }), "10", 0},
        {"sent to the deposit", "10", {}, deposito(AcaoDeposito::Enviar, "4"), "6", 1},
        {"brought from the deposit", "10", {}, deposito(AcaoDeposito::Trazer, "2"), "12", 1},
        {"deposit set", "10", {}, deposito(AcaoDeposito::Acerto, "1"), "10", 1},
        {"count", "10", {}, contagem, "13.5", 1},
        {"zeroing", "-4", {}, [](auto& c) { (void)zeraEstoque(c, ModoZeragem::Negativo, {}, 1, kAgora); }, "0", 1},
        {"price maintenance", "10", {}, precos, "6", 1},
        {"incoming invoice", "10", {}, naTransacao(notaEntrada(Decimal(5))), "15", 1},
        {"invoice that moves no stock", "10", {}, naTransacao(notaEntrada(std::nullopt)), "10", 1},
    };
    // The whole table runs twice, first normally and then with the ledger table set to fail. Order
    // recovery must throw in the second pass as well, although it removes a ledger row and adds
    // none.
    for (const bool falha : {false, true})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + (falha ? ", ledger fails" : ""));
            // The cases share one database. The trigger from the previous failing case has to go
            // first, or it could break the clean-up of the ledger and the setup that follows.
            sql("drop trigger if exists falha on estoque_movimentacao; drop function if exists falha_injetada();"
                "delete from estoque_movimentacao; delete from levantamento_estoque; delete from estoque;"
                " delete from produtos; delete from logs");
            produto(1, "P1", "FILTRO", {{1, c.inicio}});
            // A deposit quantity of 3 gives the road that brings 2 back something to take, and
            // gives the failure branch a known value to compare with.
            sql("update estoque set est_deposito = 3, atualizado_site = current_date");
            // Runs before the fault is installed; otherwise the preparing sale would fail and the
            // road under test would never be reached.
            if (c.prepara)
                c.prepara(*m_conn);
            // Read after prepara, since that is the state a failure must preserve: for order
            // recovery it is 7, not the initial 10.
            const QString antes = valor("select estoque from estoque");
            // The ids are compared and not just their number, so a row deleted and written again
            // would also show up.
            const QString livroAntes = linhas("select id_estoque_movimentacao from estoque_movimentacao");
            if (falha) {
                falhaEm(QStringLiteral("estoque_movimentacao"));
                EXPECT_ANY_THROW(c.escrita(*m_conn));
                EXPECT_EQ(valor("select estoque from estoque"), antes);
                EXPECT_EQ(linhas("select id_estoque_movimentacao from estoque_movimentacao"), livroAntes);
                // The deposit roads change two quantities, and a rollback of the stock alone would
                // leave this one off from 3.
                EXPECT_EQ(d(qPrintable(valor("select est_deposito from estoque"))), Decimal(3));
                continue;
            }
            c.escrita(*m_conn);
            EXPECT_EQ(d(qPrintable(valor("select estoque from estoque"))), d(c.depois));
            EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QString::number(c.linhasLivro));
            // The net change of the stock must equal the sum of the recorded variations, for
            // example 13.5 - 10 = 3.5 for the count. The coalesce covers order recovery, whose
            // ledger ends empty: 10 - 10 = 0. PostgreSQL does the comparison, so the number of
            // decimals in the text doesn't matter.
            EXPECT_EQ(valor(QStringLiteral("select (e.estoque - %1 = coalesce((select sum(variacao_estoque)"
                                           " from estoque_movimentacao), 0))::text from estoque e")
                                .arg(QLatin1String(c.inicio))),
                      QStringLiteral("true"));
            // sum() skips nulls, so a row that moves nothing and lacks its variation would slip
            // through the check above.
            EXPECT_EQ(valor("select count(*) from estoque_movimentacao where variacao_estoque is null"), QStringLiteral("0"));
        }
}

// Four products, all at 10, cover the outcomes of a count: below the stock, above it, equal to it,
// and counted after the stock had moved.
TEST_F(Estoque, LevantamentoPostaDiferencasContraOEstoqueAtual)
{
    produto(1, "A1", "FILTRO", {{1, "10"}});
    produto(2, "A2", "OLEO", {{1, "10"}});
    produto(3, "A3", "VELA", {{1, "10"}});
    produto(4, "A4", "CORREIA", {{1, "10"}});
    // An empty filter takes in each stock row, here one per product, and the first document gets
    // number 1.
    const auto n = criaLevantamento(*m_conn, {});
    EXPECT_EQ(n.codigo, 1);
    EXPECT_EQ(n.linhas, 4);
    EXPECT_EQ(criaLevantamento(*m_conn, {{}, 2, 0}).codigo, 2);   // brand 2 has nothing: an empty document

    // Maps the id of a count line, not the product code, to the counted quantity; the id helper
    // below finds it for document 1.
    QHash<int, std::optional<Decimal>> qtd;
    const auto id = [&](const char* codigo) {
        return valor(QStringLiteral("select id_levantamento_estoque from levantamento_estoque where codigo = 1"
                                    " and codigo_produto = '%1'").arg(QLatin1String(codigo))).toInt();
    };
    qtd[id("A1")] = Decimal(7);
    qtd[id("A2")] = Decimal(12);
    qtd[id("A3")] = Decimal(10);
    // A sale of A4 after the document was made: the count is compared with 9.
    sql("update estoque set estoque = 9 where codigo = 4");
    qtd[id("A4")] = Decimal(10);

    // The order is entry code, entry document type, exit code, exit document type. The posting
    // picks one pair or the other by the sign of the difference.
    const CodigosLevantamento codigos{QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")};
    const auto r = atualizaLevantamento(*m_conn, 1, qtd, codigos, 1);
    // A3 was counted at 10 and has 10, so it gets no ledger row and only three of the four lines
    // are posted.
    EXPECT_EQ(r.lancamentos, 3);
    // The differences are A1 7 - 10 = -3, A2 12 - 10 = 2 and A4 10 - 9 = 1. The quantity is stored
    // without sign and the code tells the direction. Had A4 been compared with the 10 it held when
    // the document was made, it would have no row. The last column is the number of the count.
    EXPECT_EQ(linhas("select id_produto, codigo_movimento_estoque, tipo_dcto, qtde::numeric(9,1), num_documento"
                     " from estoque_movimentacao order by id_produto"),
              QStringLiteral("1|8102|LS|3.0|1;2|4102|LE|2.0|1;4|4102|LE|1.0|1"));
    EXPECT_EQ(linhas("select codigo, estoque::numeric(9,1) from estoque order by codigo"),
              QStringLiteral("1|7.0;2|12.0;3|10.0;4|10.0"));
    // A3 is marked too, although nothing was posted for it: the flag closes the whole document.
    EXPECT_EQ(valor("select count(*) from levantamento_estoque where codigo = 1 and atualizado = 'SIM'"), QStringLiteral("4"));

    // A posted document is final. Posting it again is refused even with no quantities, and so is
    // deleting it, since its ledger rows remain.
    EXPECT_THROW(atualizaLevantamento(*m_conn, 1, {}, codigos, 1), AcaoRecusada);
    EXPECT_THROW(excluiLevantamento(*m_conn, 1), AcaoRecusada);
}

// validaCodigos returns the message to show, or an empty string when the codes are accepted. Entry
// codes must start with 4 and exit codes with 8. The document types are left empty here and do not
// cause a refusal.
TEST_F(Estoque, LevantamentoCodigosRecusados)
{
    struct Caso {
        const char* entrada;
        const char* saida;
        const char* msg;
    };
    const Caso casos[] = {
        {"", "8102", "Código do movimento de entrada obrigatório"},
        {"5102", "8102", "Código do movimento de entrada deve iniciar com 4"},
        {"4102", "", "Código do movimento de saída obrigatório"},
        {"4102", "1102", "Código do movimento de saída deve iniciar com 8"},
        {"4102", "8102", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(validaCodigos({QString::fromLatin1(c.entrada), {}, QString::fromLatin1(c.saida), {}}),
                  QString::fromUtf8(c.msg));
}

// What is typed in "Qtd": refused with the field's message, and a refused count posts nothing.
TEST_F(Estoque, LevantamentoRecusaQuantidadesAbsurdas)
{
    // The text follows Brazilian notation, so "1.234,5" is 1234.5. An empty cell and a refused one
    // both give no value; only the error text tells them apart, which is why both are checked.
    const struct {
        const char* digitado;
        const char* lido;       // empty: nothing (an empty cell) or refused
        const char* mensagem;   // empty: accepted
    } casos[] = {
        {"", "", ""},
        {"0", "0", ""},
        {"12,5", "12.5", ""},
        {"1.234,5", "1234.5", ""},
        {"-1", "", "O campo Qtd não pode ser negativo."},
        {"1e3", "", "O campo Qtd: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"abc", "", "O campo Qtd: \"abc\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"123456789012", "", "O campo Qtd aceita no máximo 11 dígitos antes da vírgula."},
        {"1,23456", "", "O campo Qtd aceita no máximo 4 casas decimais."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        QString erro;
        const auto q = leQtdContada(QString::fromLatin1(c.digitado), &erro);
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(q.has_value(), *c.lido != 0);
        if (q && *c.lido)
            EXPECT_EQ(*q, d(c.lido));
    }

    // From here the quantities go straight to atualizaLevantamento without passing through
    // leQtdContada, so the posting has to apply the same limits on its own.
    produto(1, "A1", "FILTRO", {{1, "10"}});
    produto(2, "A2", "OLEO", {{1, "10"}});
    (void)criaLevantamento(*m_conn, {});
    const CodigosLevantamento codigos{QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")};
    // One id per product. The first gets a valid 4 and the second the bad quantity, so that a
    // partial post would be visible.
    const QStringList ids = linhas("select id_levantamento_estoque from levantamento_estoque order by 1").split(QLatin1Char(';'));
    const struct {
        const char* qtd;
        const char* mensagem;
    } recusadas[] = {{"-3", "O campo Qtd não pode ser negativo."},
                     {"1000000000000", "O campo Qtd aceita no máximo 11 dígitos antes da vírgula."},
                     {"0.00001", "O campo Qtd aceita no máximo 4 casas decimais."}};
    for (const auto& r : recusadas) {
        SCOPED_TRACE(r.qtd);
        try {
            (void)atualizaLevantamento(*m_conn, 1, {{ids[0].toInt(), Decimal(4)}, {ids[1].toInt(), d(r.qtd)}}, codigos, 1);
            ADD_FAILURE() << "posted";
        } catch (const AcaoRecusada& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(r.mensagem));
        }
        // The valid line must leave no trace either: no ledger row, both stocks still at 10, and
        // not even its 4 saved on the count.
        EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
        EXPECT_EQ(valor("select count(*) from estoque where estoque = 10"), QStringLiteral("2"));
        EXPECT_EQ(valor("select count(*) from levantamento_estoque where qtd is null and atualizado = 'NAO'"), QStringLiteral("2"));
    }
}

// Two workstations on one count: what the other did first is what stands.
TEST_F(Estoque, LevantamentoEmDuasEstacoes)
{
    // The two stations act one after the other. The first finishes its work on its own connection,
    // and then this one posts with the line id it had read before that.
    const CodigosLevantamento codigos{QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")};
    const struct {
        const char* nome;
        std::function<void(kiv::platform::db::Connection&, int)> outra;
        const char* mensagem;   // empty: this one posts
        const char* estoque;    // after both
        int lancamentos;
    } casos[] = {
        {"the other posted it", [&](auto& c, int id) { (void)atualizaLevantamento(c, 1, {{id, Decimal(8)}}, codigos, 1); },
         "Este documento já foi atualizado.", "8", 1},
        {"the other sold in between", [](auto& c, int) {
             kiv::platform::db::Transaction tx(c);
             produtos::MovimentoEstoque m;
             m.idProduto = 1;
             m.codigoMarca = 1;
             m.codigoMovimento = QStringLiteral("5102");
             m.tipoDcto = QStringLiteral("PE");
             m.numDocumento = QStringLiteral("1");
             m.qtde = Decimal(3);
             (void)produtos::movimenta_estoque(c, m);
             tx.commit();
         },
         "", "6", 2},
    };
    // The second posting compares with the stock as it is by then. After the sale 10 has become 7,
    // so a count of 6 writes an exit of 1 and the ledger ends with two rows.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptying levantamento_estoque matters: both rounds post to document 1, so the numbering
        // has to start over.
        sql("delete from estoque_movimentacao; delete from levantamento_estoque; delete from estoque; delete from produtos");
        produto(1, "A1", "FILTRO", {{1, "10"}});
        (void)criaLevantamento(*m_conn, {});
        const int id = valor("select id_levantamento_estoque from levantamento_estoque").toInt();
        // Must point to the same database as m_conn but be a separate connection, to stand in for
        // the other workstation.
        auto outra = conecta(m_banco);
        c.outra(*outra, id);
        QString mensagem;
        try {
            (void)atualizaLevantamento(*m_conn, 1, {{id, Decimal(6)}}, codigos, 1);
        } catch (const AcaoRecusada& e) {
            mensagem = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(d(qPrintable(valor("select estoque from estoque"))), d(c.estoque));
        EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QString::number(c.lancamentos));
        // Across both stations the ledger must still explain the stock: in the sale case -3 - 1 =
        // -4, which is 6 - 10.
        EXPECT_EQ(valor("select (estoque - 10 = (select sum(variacao_estoque) from estoque_movimentacao))::text from estoque"),
                  QStringLiteral("true"));
    }
}

// Both lines are counted at 4, so either product would show a change if its part of the posting
// survived.
TEST_F(Estoque, LevantamentoVoltaInteiroComFalha)
{
    produto(1, "A1", "FILTRO", {{1, "10"}});
    produto(2, "A2", "OLEO", {{1, "10"}});
    (void)criaLevantamento(*m_conn, {});
    QHash<int, std::optional<Decimal>> qtd;
    for (const auto& s : linhas("select id_levantamento_estoque from levantamento_estoque").split(QLatin1Char(';')))
        qtd[s.toInt()] = Decimal(4);
    // The second argument is a condition on the new row. Only the stock update of product 2 fails,
    // so writes already made for the other line have to be undone.
    falhaEm(QStringLiteral("estoque"), QStringLiteral("new.codigo = 2"));
    EXPECT_ANY_THROW(atualizaLevantamento(*m_conn, 1, qtd,
                                          {QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")},
                                          1));
    EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from estoque where estoque = 10"), QStringLiteral("2"));
    // The typed quantities belong to the same transaction as the stock, so the count stays open
    // and unfilled.
    EXPECT_EQ(valor("select count(*) from levantamento_estoque where atualizado = 'NAO' and qtd is null"), QStringLiteral("2"));
}

// Both modes are run on the same data and must differ only in the movement code. N1 is the one row
// that is negative and in group 1: the 3 of N2 stays in group mode too, and the -2 of N3 lies
// outside the group.
TEST_F(Estoque, ZeragemEscreveQuantidadePositivaQueLevaAZero)
{
    struct Caso {
        ModoZeragem modo;
        const char* codigo;
    };
    for (const Caso c : {Caso{ModoZeragem::Negativo, "4880"}, Caso{ModoZeragem::Grupo, "4890"}}) {
        SCOPED_TRACE(c.codigo);
        sql("delete from estoque_movimentacao; delete from estoque; delete from produtos");
        produto(1, "N1", "NEGATIVO", {{1, "-5"}}, 1);
        produto(2, "N2", "POSITIVO", {{1, "3"}, {2, "0"}}, 1);
        produto(3, "N3", "OUTRO GRUPO", {{1, "-2"}}, 2);
        EXPECT_EQ(zeraEstoque(*m_conn, c.modo, {1, 0, 0}, 1, kAgora), 1);
        // The movement is an entry of 5, the quantity that takes -5 to 0. The document number is
        // kAgora written as yyMMddHHmm.
        EXPECT_EQ(linhas("select id_produto, codigo_movimento_estoque, qtde::numeric(9,1), tipo_dcto, num_documento"
                         " from estoque_movimentacao"),
                  QStringLiteral("1|%1|5.0|CI|2612271030").arg(QLatin1String(c.codigo)));
        EXPECT_EQ(linhas("select codigo, codigo_marca, estoque::numeric(9,1) from estoque order by 1, 2"),
                  QStringLiteral("1|1|0.0;2|1|3.0;2|2|0.0;3|1|-2.0"));
        // The history reads −5 → 0.
        const auto h = carregaHistorico(*m_conn, 1, 1, 0);
        ASSERT_EQ(h.linhas.size(), 1u);
        EXPECT_EQ(h.linhas[0].saldoAnterior, Decimal(-5));
        EXPECT_EQ(h.linhas[0].saldoFinal, Decimal(0));
    }
    // Group mode insists on a group and refuses an empty filter. The data of the last round is
    // still in place, so the only negative row left for the next call is N3 at -2.
    EXPECT_THROW(zeraEstoque(*m_conn, ModoZeragem::Grupo, {}, 1, kAgora), AcaoRecusada);
    // Without a group the negative window zeroes every negative row.
    EXPECT_EQ(zeraEstoque(*m_conn, ModoZeragem::Negativo, {}, 1, kAgora), 1);
}

// Only the update of product 2 fails, so the test shows that zeroing product 1 from -5 does not
// survive on its own.
TEST_F(Estoque, ZeragemVoltaInteiraComFalha)
{
    produto(1, "N1", "A", {{1, "-5"}});
    produto(2, "N2", "B", {{1, "-1"}});
    falhaEm(QStringLiteral("estoque"), QStringLiteral("new.codigo = 2"));
    EXPECT_ANY_THROW(zeraEstoque(*m_conn, ModoZeragem::Negativo, {}, 1, kAgora));
    EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(valor("select estoque::numeric(9,1) from estoque where codigo = 1"), QStringLiteral("-5.0"));
}

// Product 1 changes only its stock, product 2 its stock and a price, and product 3 nothing, to
// show which writes each kind of change causes.
TEST_F(Estoque, ManutencaoPrecosGrava)
{
    produto(1, "P1", "FILTRO DE OLEO", {{1, "10"}});
    produto(2, "P2", "VELA", {{1, "7"}});
    produto(3, "P3", "CORREIA", {{1, "4"}});
    auto lista = carregaListaPrecos(*m_conn, {});
    ASSERT_EQ(lista.linhas.size(), 3u);
    // Ordered by description.
    EXPECT_EQ(lista.linhas[0].atual.codigoProduto, QStringLiteral("P3"));
    for (auto& l : lista.linhas) {
        if (l.idProduto == 1)
            l.atual[Campo::Estoque] = 7;
        if (l.idProduto == 2) {
            l.atual[Campo::Estoque] = 10;
            // atribui also recalculates the prices that depend on the cost, whereas writing to
            // atual directly changes just that field. Retail keeps its ratio to cost: 15 / 10 =
            // 1.5, so a cost of 12 gives 18.
            lista.atribui(l, Campo::PrecoCusto, 12);
        }
    }
    gravaListaPrecos(*m_conn, lista, {1, QStringLiteral("ANA")}, kAgora);
    // 10 to 7 is an exit of 3 and 7 to 10 an entry of 3. Product 3 was not changed and must not
    // get a ledger row.
    EXPECT_EQ(linhas("select id_produto, codigo_movimento_estoque, qtde::numeric(9,1), tipo_dcto from estoque_movimentacao"
                     " order by id_produto"),
              QStringLiteral("1|8890|3.0|CI;2|4890|3.0|CI"));
    EXPECT_EQ(valor("select descricao || '#' || motivo from logs where descricao like '%ESTOQUE%' and descricao like '%FILTRO%'"),
              QStringLiteral("PRODUTO FILTRO DE OLEO ALTERADO O ESTOQUE DE 10 PARA 7#ALTERAÇÃO DE ESTOQUE"));
    // atualizadoc is stamped only where a price changed, so a change of stock alone leaves it
    // null. atualizado_site is cleared for each row of the list, even the unchanged product 3.
    EXPECT_EQ(linhas("select codigo, preco_custo::numeric(9,2), preco_varejo::numeric(9,2), atualizadoc,"
                     " (atualizado_site is null) from estoque order by codigo"),
              QStringLiteral("1|10.00|15.00|null|t;2|12.00|18.00|2026-12-27|t;3|10.00|15.00|null|t"));
    // Stock, then the wholesale, retail, site and cost prices (the site price moved from 0 to 12).
    EXPECT_EQ(linhas("select motivo from logs where descricao like 'PRODUTO VELA%' order by id_log"),
              QStringLiteral("ALTERAÇÃO DE ESTOQUE;ALTERAÇÃO DE PRECO;ALTERAÇÃO DE PRECO;ALTERAÇÃO DE PRECO;ALTERAÇÃO DE PRECO"));
}

// The failure on product 2 must take back four kinds of write at once: stock, ledger, log and the
// clearing of atualizado_site.
TEST_F(Estoque, ManutencaoPrecosVoltaInteiraComFalha)
{
    produto(1, "P1", "A", {{1, "10"}});
    produto(2, "P2", "B", {{1, "10"}});
    auto lista = carregaListaPrecos(*m_conn, {});
    for (auto& l : lista.linhas)
        l.atual[Campo::Estoque] = 3;
    falhaEm(QStringLiteral("estoque"), QStringLiteral("new.codigo = 2"));
    EXPECT_ANY_THROW(gravaListaPrecos(*m_conn, lista, {1, QStringLiteral("ANA")}, kAgora));
    EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from estoque where estoque = 10 and atualizado_site is not null"), QStringLiteral("2"));
}

// A value out of bounds refuses the whole save by the field's name, nothing written; a signed
// field (the stock level, a markup) takes a negative value.
TEST_F(Estoque, ManutencaoPrecosRecusaValoresAbsurdos)
{
    produto(1, "P1", "FILTRO", {{1, "10"}});
    // The refused values come first and must stay there: a successful save writes log rows and
    // clears atualizado_site, and the checks after a refusal expect neither to have happened yet.
    const struct {
        Campo campo;
        const char* valor;
        const char* mensagem;   // "" when saved
    } casos[] = {
        {Campo::PrecoVarejo, "-1", "Produto P1: O campo Preço Varejo não pode ser negativo."},
        {Campo::PrecoCusto, "0.00001", "Produto P1: O campo Preço Custo aceita no máximo 4 casas decimais."},
        {Campo::PrecoAtacado, "100000000000", "Produto P1: O campo Preço Atacado aceita no máximo 11 dígitos antes da vírgula."},
        {Campo::DescontoVarejo, "100.5", "Produto P1: O campo Desconto Varejo não pode passar de 100%."},
        {Campo::DescontoAtacado, "-2", "Produto P1: O campo Desconto Atacado não pode ser negativo."},
        {Campo::EstMinimo, "-1", "Produto P1: O campo Estoque Mínimo não pode ser negativo."},
        {Campo::PesoBruto, "-0.5", "Produto P1: O campo Peso Bruto não pode ser negativo."},
        {Campo::MarkupVarejo, "100000", "Produto P1: O campo Markup Varejo aceita no máximo 5 dígitos antes da vírgula."},
        {Campo::Estoque, "-3", ""},
        {Campo::MarkupSite, "-20", ""},
        {Campo::DescontoSite, "0", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        auto lista = carregaListaPrecos(*m_conn, {});
        ASSERT_EQ(lista.linhas.size(), 1u);
        // Written straight into atual, bypassing atribui, so the refusal has to come from the save
        // itself.
        lista.linhas[0].atual[c.campo] = d(c.valor);
        QString mensagem;
        try {
            gravaListaPrecos(*m_conn, lista, {1, QStringLiteral("ANA")}, kAgora);
        } catch (const shell::GravacaoRecusada& e) {
            mensagem = e.mensagem();
        }
        EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem));
        if (*c.mensagem) {
            EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("0"));
            EXPECT_EQ(valor("select count(*) from estoque where atualizado_site is not null"), QStringLiteral("1"));
        }
    }
    // Only the stock case moved a quantity: 10 to -3 is an exit of 13, and the two later saves add
    // no ledger row.
    EXPECT_EQ(valor("select estoque::numeric(9,1) from estoque"), QStringLiteral("-3.0"));
    EXPECT_EQ(linhas("select codigo_movimento_estoque, qtde::numeric(9,1) from estoque_movimentacao"),
              QStringLiteral("8890|13.0"));
}

// One row comes back per product and brand, ordered by description, which is why P2 with its two
// brands can appear twice.
TEST_F(Estoque, ManutencaoPrecosFiltros)
{
    produto(1, "P1", "FILTRO DE OLEO", {{1, "1"}});
    produto(2, "P2", "OLEO FILTRADO", {{1, "1"}, {2, "1"}});
    produto(3, "P3", "VELA", {{1, "1"}});
    // The filter below asks for "Z9", so the supplier code is matched anywhere inside "XZ9" and
    // not only from its start.
    sql("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values (3, 1, 1, 'XZ9')");
    struct Caso {
        const char* nome;
        FiltroPrecos f;
        const char* esperado;
    };
    // With inicia the first word must begin the description and the others may be anywhere in it.
    // P2 contains both words but starts with OLEO, so only P1 fits.
    FiltroPrecos inicia;
    inicia.argumento = QStringLiteral("FILTRO OLEO");
    inicia.inicia = true;
    FiltroPrecos contido;
    contido.argumento = QStringLiteral("FILTR OLEO");
    FiltroPrecos duplo;
    // Two blanks produce an empty word between the others. It matches anything, so the result is
    // the same as with one blank.
    duplo.argumento = QStringLiteral("FILTR  OLEO");
    duplo.inicia = true;
    FiltroPrecos fornecedor;
    fornecedor.codFornecedor = QStringLiteral("Z9");
    FiltroPrecos nenhum;
    nenhum.codFornecedor = QStringLiteral("NADA");
    FiltroPrecos marca;
    marca.marca = 2;
    FiltroPrecos menos;
    // Lower case on purpose: the exclusion ignores case and removes both P1 and P2.
    menos.menos = QStringLiteral("oleo");
    const Caso casos[] = {
        {"Inicia: comeca com a primeira e contem a segunda", inicia, "P1"},
        {"Contido: contem as duas", contido, "P1,P2,P2"},
        {"dois brancos: palavra vazia casa tudo", duplo, "P1"},
        {"codigo de fornecedor", fornecedor, "P3"},
        {"codigo de fornecedor que nao existe", nenhum, ""},
        {"marca", marca, "P2"},
        {"menos", menos, "P3"},
    };
    for (const auto& c : casos) {
        QStringList codigos;
        for (const auto& l : carregaListaPrecos(*m_conn, c.f).linhas)
            codigos << l.atual.codigoProduto;
        EXPECT_EQ(codigos.join(QLatin1Char(',')), QLatin1String(c.esperado)) << c.nome;
    }
}

// The last argument decides whether rows without positive stock go in. Of the quantities 3, 0 and
// -1, false keeps one and true keeps three.
TEST_F(Estoque, InventarioInstantaneo)
{
    produto(1, "P1", "FILTRO", {{1, "3"}});
    produto(2, "P2", "VELA", {{1, "0"}, {2, "-1"}});
    // Different values for the two costs, so that the test can tell which one the snapshot took.
    sql("update estoque set preco_custo = 4, custo_medio = 5");
    EXPECT_EQ(criaInventario(*m_conn, QDate(2026, 12, 31), PrecoInventario::PrecoCusto, false), 1);
    EXPECT_EQ(criaInventario(*m_conn, QDate(2025, 12, 31), PrecoInventario::CustoMedio, true), 3);
    // The latest reference goes by the reference date, not by the order of creation: the 2025
    // snapshot was made last.
    EXPECT_EQ(ultimaReferencia(*m_conn), QDate(2026, 12, 31));
    const auto itens = carregaInventario(*m_conn, QDate(2026, 12, 31));
    ASSERT_EQ(itens.size(), 1u);
    // custoMedio holds whichever price basis was chosen when the snapshot was made, here the cost
    // price 4 and not the average cost 5.
    EXPECT_EQ(itens[0].custoMedio, Decimal(4));
    EXPECT_EQ(itens[0].unidade, QStringLiteral("UN"));
    // The generation date is the database's current day, not the reference date, so the expected
    // value is read from the server.
    EXPECT_EQ(itens[0].dataGeracao, QDate::fromString(valor("select current_date"), Qt::ISODate));
    EXPECT_EQ(carregaInventario(*m_conn, QDate(2025, 12, 31))[0].custoMedio, Decimal(5));
    EXPECT_THROW(criaInventario(*m_conn, QDate(), PrecoInventario::CustoMedio, false), AcaoRecusada);
}

// A count of a hundred million fits the stock column: the count posts it.
TEST_F(Estoque, LevantamentoDeQuantidadeGrande)
{
    // Starting from 10, the posting also has to write a difference of 99999999 - 10 = 99999989 to
    // the ledger, so its columns must be wide enough as well.
    produto(1, "A1", "FILTRO", {{1, "10"}});
    (void)criaLevantamento(*m_conn, {});
    QHash<int, std::optional<Decimal>> qtd;
    qtd[valor(QStringLiteral("select id_levantamento_estoque from levantamento_estoque where codigo = 1")).toInt()] =
        Decimal(99999999);
    const CodigosLevantamento codigos{QStringLiteral("4102"), QStringLiteral("LE"), QStringLiteral("8102"), QStringLiteral("LS")};
    EXPECT_EQ(atualizaLevantamento(*m_conn, 1, qtd, codigos, 1).lancamentos, 1);
    EXPECT_EQ(linhas("select codigo, estoque from estoque"), QStringLiteral("1|99999999.0000"));
}

} // namespace
} // namespace kiv::registers::estoque::testing
