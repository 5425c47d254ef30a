/*
 * Tests the counting of a purchase invoice, from reading barcodes to posting stock, and the
 * invoice look-up, against a real database. A test loads the items, changes their counts in memory
 * and passes the list to grava, which stores the counts and, when asked to finish, compares them
 * with the invoice. A match releases the invoice and posts stock, a difference marks it divergent,
 * and guarda then puts a released invoice away. The version read at opening is handed back at the
 * save, so that changes made by another desk are noticed.
 */
#include "purchasing/pedidos/ConferenciaNf.h"
#include "purchasing/pedidos/ConsultaNfEntrada.h"
#include "purchasing/pedidos/tests/BasePedidos.h"
#include "shell/testing/BancoTeste.h"

using namespace kiv::purchasing::pedidos;
using kiv::platform::Decimal;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

// Adds to the shared data two users and invoice 10 with two items: 2 of product 1 and 1.5 of
// product 2.
class Conferencia : public BasePedidos {
protected:
    void SetUp() override
    {
        // The base opens the connection that the inserts below use, so it must run first.
        BasePedidos::SetUp();
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA'), (2, 'BRUNO');"
            "insert into movimentoestoque (codigo, descricao, estoque, informapreco) values ('1102', 'COMPRA', 'SIM', 'NAO');"
            "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, data_saida, status) values"
            " (10, 500, 1, '2026-12-01', '2026-12-02', 'ENTRADA');"
            "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real, cfop)"
            " values (101, 10, 1, 1, '789001', 2, '1102'), (102, 10, 2, 2, '789002', 1.5, '1102')");
    }

    // Builds a fresh object on the shared connection. The log callback keeps just the description
    // of each entry, which is what the tests compare.
    ConferenciaNf conferencia() { return ConferenciaNf(conn, [this](const RegistroLog& l) { logs << l.descricao; }); }
    // Going through double drops trailing zeros of the numeric column, so the expected texts can
    // be "2" or "1.5". A missing row would read as "0".
    QString estoque(int produto) { return QString::number(valor(QByteArray("select estoque from estoque where codigo = ").append(QByteArray::number(produto)).constData()).toDouble()); }
    QString status() { return valor("select status from nf_entrada where id_nf_entrada = 10"); }

    QStringList logs;
};

} // namespace

TEST_F(Conferencia, CountingByBarcodeAndTypedQuantity)
{
    ConferenciaNf c = conferencia();
    QList<ItemConferencia> itens = c.itens(10);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].codigo, QStringLiteral("P100")); // by product code
    // Two reads of the same barcode add one unit each, which gives the 2 checked below; the
    // shortened code matches nothing, so a prefix is not enough.
    EXPECT_TRUE(ConferenciaNf::leCodigo(itens, QStringLiteral("789001")));
    EXPECT_TRUE(ConferenciaNf::leCodigo(itens, QStringLiteral("789001")));
    EXPECT_FALSE(ConferenciaNf::leCodigo(itens, QStringLiteral("78900")));
    EXPECT_EQ(itens[1].qtd, Decimal(2));
    // A message means refused, and an empty result means the quantity was added. The refused −1
    // leaves the count at 0, then 1,5 is added, so the total is 1.5 + 2 = 3.5.
    EXPECT_EQ(ConferenciaNf::somaParcial(itens[0], Decimal(-1)), QStringLiteral("Quantidade inválida"));
    EXPECT_FALSE(ConferenciaNf::somaParcial(itens[0], Decimal::parse(u"1,5", QLatin1Char(','))));
    EXPECT_EQ(ConferenciaNf::total(itens), Decimal::parse(u"3.5"));

    // saved without finishing: counts kept, still pending, nothing posted
    EXPECT_FALSE(c.grava(10, itens, false, 2, QStringLiteral("BRUNO"), 1).liberada);
    EXPECT_EQ(status(), QStringLiteral("ENTRADA"));
    // Read again from the database, so the check covers what was stored rather than the list in
    // memory.
    const QList<ItemConferencia> lidos = c.itens(10);
    EXPECT_EQ(lidos[0].qtd, Decimal::parse(u"1.5"));
    EXPECT_EQ(lidos[1].qtd, Decimal(2));
    EXPECT_EQ(estoque(1), QStringLiteral("2"));
    EXPECT_TRUE(logs.isEmpty());
}

// Walks invoice 10 through ENTRADA, DIVERGENTE, LIBERADA and GUARDADA, checking stock and log on
// the way.
TEST_F(Conferencia, StateTransitions)
{
    ConferenciaNf c = conferencia();
    QList<ItemConferencia> itens = c.itens(10);
    itens[0].qtd = Decimal::parse(u"1.4999"); // invoice 1.5, compared exactly
    itens[1].qtd = Decimal(2);
    // Finishing with a difference is recorded with the user who counted and is logged, but posts
    // no stock.
    const auto d = c.grava(10, itens, true, 2, QStringLiteral("BRUNO"), 1);
    EXPECT_TRUE(d.divergente);
    EXPECT_EQ(d.mensagem, QStringLiteral("Conferência com divergência, informa o responsável"));
    EXPECT_EQ(status(), QStringLiteral("DIVERGENTE"));
    EXPECT_EQ(estoque(2), QStringLiteral("0"));
    EXPECT_EQ(logs, QStringList{QStringLiteral("NOTA DE ENTRADA 500 CONFERIDA POR BRUNO")});
    EXPECT_EQ(valor("select id_conferencia from nf_entrada where id_nf_entrada = 10"), QStringLiteral("2"));
    // Putting away is refused while the invoice is divergent, so the release cannot be skipped.
    EXPECT_EQ(c.guarda(10, 2, QStringLiteral("BRUNO")), QStringLiteral("Somente notas liberadas podem ser guardadas"));

    // A divergent invoice may be counted again. With 1.5 and 2 both items match, and stock goes
    // from 2 to 4 for product 1 and from 0 to 1.5 for product 2.
    itens[0].qtd = Decimal::parse(u"1.5");
    const auto l = c.grava(10, itens, true, 2, QStringLiteral("BRUNO"), 1);
    EXPECT_TRUE(l.liberada) << l.mensagem.toStdString();
    EXPECT_EQ(l.mensagem, QStringLiteral("Conferência correta, nota liberada"));
    EXPECT_EQ(status(), QStringLiteral("LIBERADA"));
    EXPECT_EQ(estoque(1), QStringLiteral("4"));
    EXPECT_EQ(estoque(2), QStringLiteral("1.5"));

    // a second save of the same count does not post again
    const auto de_novo = c.grava(10, itens, true, 2, QStringLiteral("BRUNO"), 1);
    EXPECT_FALSE(de_novo.liberada);
    EXPECT_TRUE(de_novo.falhou);
    EXPECT_EQ(estoque(1), QStringLiteral("4"));
    // One movement for each of the two items, all from the first release; the repeated save added
    // none.
    EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("2"));

    // Earlier saves have filled the log, so it is emptied to compare the entry of guarda alone.
    logs.clear();
    EXPECT_EQ(c.guarda(10, 1, QStringLiteral("ANA")), QString());
    EXPECT_EQ(status(), QStringLiteral("GUARDADA"));
    EXPECT_EQ(valor("select id_guardador from nf_entrada where id_nf_entrada = 10"), QStringLiteral("1"));
    EXPECT_EQ(logs, QStringList{QStringLiteral("NOTA DE ENTRADA 500 GUARDADA POR ANA")});
}

TEST_F(Conferencia, FailingPostingRollsBack)
{
    // Sent straight to the connection because the function body holds semicolons, at which sql()
    // would cut it.
    conn.execSql(QStringLiteral("create function recusa() returns trigger language plpgsql as $$ begin"
                                " raise exception 'livro de estoque fechado'; end $$"));
    // Makes the first stock movement fail, and so interrupts the save after it has begun to post.
    conn.execSql(QStringLiteral("create trigger recusa before insert on estoque_movimentacao for each row execute function recusa()"));
    ConferenciaNf c = conferencia();
    QList<ItemConferencia> itens = c.itens(10);
    itens[0].qtd = Decimal::parse(u"1.5");
    itens[1].qtd = Decimal(2);
    const auto r = c.grava(10, itens, true, 2, QStringLiteral("BRUNO"), 1);
    EXPECT_TRUE(r.falhou);
    // The text raised by the database reaches the user's message.
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("livro de estoque fechado"))) << r.mensagem.toStdString();
    EXPECT_EQ(status(), QStringLiteral("ENTRADA"));
    EXPECT_EQ(estoque(1), QStringLiteral("2"));
    EXPECT_EQ(estoque(2), QStringLiteral("0"));
    // The counts outlive the rollback that restored status and stock, so a failed posting does not
    // cost the user the counting.
    EXPECT_EQ(c.itens(10)[1].qtd, Decimal(2)); // the counts stay stored
}

// Two desks: this window opened invoice 10 for counting; the other desk releases, puts away, changes
// or deletes it, then "Gravar" runs here. Each row: the message, the counts, status, stock and log as
// the other desk left them.
TEST_F(Conferencia, AStaleWindowRewritesNothing)
{
    const QString alterado = QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.");
    const QString liberada = QStringLiteral("A nota não está pendente de conferência (situação LIBERADA); o estoque não foi lançado de novo.");
    // Each case changes the invoice from outside between opening and saving. `depois` is the state
    // expected afterwards, which is exactly what the other desk left.
    const struct {
        const char* nome;
        const char* outraMesa;
        bool finaliza;
        QString mensagem;
        const char* depois;   // status|counts|stock of product 1
    } casos[] = {
        {"released elsewhere, counts saved here", "update nf_entrada set status = 'LIBERADA'", false, liberada, "LIBERADA|1,1|2"},
        {"released elsewhere, finished here", "update nf_entrada set status = 'LIBERADA'", true, liberada, "LIBERADA|1,1|2"},
        {"put away elsewhere", "update nf_entrada set status = 'GUARDADA'", true,
         QStringLiteral("A nota não está pendente de conferência (situação GUARDADA); o estoque não foi lançado de novo."),
         "GUARDADA|1,1|2"},
        {"finished divergent elsewhere", "update nf_entrada set status = 'DIVERGENTE', id_conferencia = 1", true, alterado,
         "DIVERGENTE|1,1|2"},
        {"deleted elsewhere", "delete from nf_entrada_itens; delete from nf_entrada", true, alterado, "2"},
    };
    // A second connection to the same database plays the other desk; its statements are committed
    // independently of conn.
    auto outra = kiv::shell::testing::conexaoTeste(db);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        logs.clear();
        // Every case starts from a new invoice 10 with a stored count of 1 on both items.
        sql("delete from nf_entrada_itens; delete from nf_entrada;"
            "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, data_saida, status) values"
            " (10, 500, 1, '2026-12-01', '2026-12-02', 'ENTRADA');"
            "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real, cfop,"
            " qtde_conferida) values (101, 10, 1, 1, '789001', 2, '1102', 1), (102, 10, 2, 2, '789002', 1.5, '1102', 1)");
        ConferenciaNf conf = conferencia();
        QList<ItemConferencia> itens = conf.itens(10);
        // Taken before the other desk acts, as a window does when it opens the invoice.
        const QString versao = conf.versao(10);
        ASSERT_FALSE(versao.isEmpty());
        outra->execSql(QString::fromUtf8(c.outraMesa));
        // Neither 2 nor 1.5 equals the stored 1, so any write by the stale save would show up in
        // the counts below.
        itens[0].qtd = Decimal(2);
        itens[1].qtd = Decimal::parse(u"1.5");
        const auto r = conf.grava(10, itens, c.finaliza, 2, QStringLiteral("BRUNO"), 1, versao);
        EXPECT_TRUE(r.falhou);
        EXPECT_FALSE(r.liberada);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_TRUE(r.versao.isEmpty());   // the window reloads
        // concat_ws skips nulls. With the invoice deleted, status and counts are null and just the
        // stock remains, hence the expected "2".
        EXPECT_EQ(valor("select concat_ws('|', (select status from nf_entrada), (select string_agg(trim_scale(qtde_conferida)::text,"
                        " ',' order by id_nf_entrada_itens) from nf_entrada_itens), (select trim_scale(estoque) from estoque"
                        " where codigo = 1))"),
                  QString::fromLatin1(c.depois));
        EXPECT_EQ(valor("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
        EXPECT_TRUE(logs.isEmpty());
        // A refusal must also end its transaction; one left open would affect the next case on the
        // same connection.
        EXPECT_FALSE(conn.inTransaction());
    }
}

// Counts that reach the save out of bounds: each refused by name, nothing written, the window keeps counting.
TEST_F(Conferencia, AbsurdCountsAreRefusedByName)
{
    // The values pass the limits one at a time: below zero, a fifth decimal place, and twelve
    // digits before the comma where eleven are allowed.
    const struct {
        const char* nome;
        const char* qtd;
        const char* mensagem;
    } casos[] = {
        {"negative", "-1", "O campo Quantidade não pode ser negativo."},
        {"five places", "1.00001", "O campo Quantidade aceita no máximo 4 casas decimais."},
        {"past the column", "123456789012", "O campo Quantidade aceita no máximo 11 dígitos antes da vírgula."},
    };
    ConferenciaNf conf = conferencia();
    const QString versao = conf.versao(10);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Loaded anew in each round, so the bad value of the previous case is gone.
        QList<ItemConferencia> itens = conf.itens(10);
        itens[0].qtd = Decimal::parse(QString::fromLatin1(c.qtd));
        itens[1].qtd = Decimal::parse(u"1.5");
        const auto r = conf.grava(10, itens, true, 2, QStringLiteral("BRUNO"), 1, versao);
        EXPECT_TRUE(r.falhou);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        // The same version comes back, unlike after a stale save, so the window can correct the
        // count and save again without reloading.
        EXPECT_EQ(r.versao, versao);
        // count() passes over nulls, so the final 0 means that not even the valid 1.5 of the
        // second item was stored. The dash stands for a null id_conferencia.
        EXPECT_EQ(valor("select concat_ws('|', status, coalesce(id_conferencia::text, '-'), (select count(qtde_conferida)"
                        " from nf_entrada_itens)) from nf_entrada"),
                  QStringLiteral("ENTRADA|-|0"));
        EXPECT_TRUE(logs.isEmpty());
    }
    // Zero counted is a count.
    QList<ItemConferencia> itens = conf.itens(10);
    const auto r = conf.grava(10, itens, false, 2, QStringLiteral("BRUNO"), 1, versao);
    EXPECT_FALSE(r.falhou) << r.mensagem.toStdString();
    EXPECT_EQ(r.versao, versao);   // counts only: the invoice row is as the window read it
}

TEST_F(Conferencia, InvoiceLookUp)
{
    // Invoice 12 repeats the number 500 for another supplier and has no items; invoice 11 holds
    // product 1 under two brands.
    sql("insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, status) values (11, 501, 2, 'LIBERADA'), (12, 500, 2, 'ENTRADA');"
        "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, qtde_real) values"
        " (103, 11, 1, 1, 1), (104, 11, 1, 2, 1)");
    const auto numeros = [](const QList<LinhaNf>& ls) {
        QStringList r;
        for (const LinhaNf& l : ls)
            r << l.value(QStringLiteral("id_nf_entrada"));
        return r.join(u' ');
    };
    // An empty number and supplier 0 mean no filter. Number 500 alone would match 10 and 12, and
    // supplier 2 leaves 12.
    EXPECT_EQ(numeros(pesquisaNfEntrada(conn, QString(), 0)), QStringLiteral("11 12 10"));
    EXPECT_EQ(numeros(pesquisaNfEntrada(conn, QStringLiteral("500"), 2)), QStringLiteral("12"));
    // an invoice holding the product in two items is listed twice
    EXPECT_EQ(numeros(pesquisaNfEntrada(conn, QString(), 0, 1)), QStringLiteral("11 11 10"));
    // The look-up starts with P300, the first item entered, whereas the counting list starts with
    // P100.
    EXPECT_EQ(itensNfEntrada(conn, 10).first().value(QStringLiteral("codigo_produto")), QStringLiteral("P300"));
}
