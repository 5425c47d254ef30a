/*
 * Runs LiquidacaoReceber on a test PostgreSQL database and checks the rows a settlement leaves
 * behind or, when refused, does not touch. The order of calls is that of the window: abre loads
 * the titles, alterna marks them, calcula finds the charges, adiciona lists payments, and liquida
 * asks its questions and then writes. Callbacks of the shared fixture record those questions, and
 * a text snapshot of the tables is compared before and after a refusal. Later tests set a second
 * writer on the same title: another settlement, the bank's write-off, another connection or a lost
 * COMMIT.
 */
#include "finance/cobranca/BoletosTitulo.h"
#include "finance/liquidacao/tests/BaseLiquidacao.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "platform/testing/PgFaultProxy.h"
#include "platform/testing/PgTestServer.h"
#include "shell/Gravacao.h"

using namespace kiv::finance::liquidacao;
using namespace kiv::finance::liquidacao::testing;

namespace {

// Holds what the callbacks record. The lists and counters grow over all settlements of one test,
// so a test that settles more than once clears them or counts on the sum.
class Liquidacao : public BaseLiquidacao {
protected:
    // Everything a posting writes, to tell that nothing was written.
    QString rastro()
    {
        // Tables that only gain rows are counted; titles and vouchers are also spelled out by
        // valor_pago or data_utilizado plus obs. The coalesce is needed because a null would turn
        // the joined text into null and string_agg would drop the row. The order by keeps the text
        // stable between two calls. A change to another column, such as a title's value, does not
        // show here and has to be checked apart.
        return valor("select concat_ws('/', (select count(*) from contas_receber), (select count(*) from caixa),"
                     " (select count(*) from caixa_modalidades), (select count(*) from contas_receber_liquidacao),"
                     " (select count(*) from contas_receber_agrupador), (select count(*) from clientes_credito_compra),"
                     " (select string_agg(coalesce(valor_pago::text, '-') || coalesce(obs, ''), ',' order by id_contas_receber)"
                     "  from contas_receber), (select string_agg(coalesce(data_utilizado::text, '-') || coalesce(obs, ''), ','"
                     "  order by num_vale) from vale))");
    }

    // The callbacks capture the fixture, so the returned object may be used only inside the test
    // that made it.
    InteracaoLiquidacao interacao()
    {
        InteracaoLiquidacao ui;
        // Every dialog is answered with no transaction open (no lock held while the user types).
        ui.alerta = [this](const QString& t) {
            EXPECT_FALSE(conn().inTransaction()) << t.toStdString();
            alertas << t;
        };
        // Records the question and always agrees; what a test learns from it is whether and with
        // which words it was asked.
        ui.confirma = [this](const QString& p) {
            EXPECT_FALSE(conn().inTransaction());
            perguntas << p;
            return true;
        };
        // The cheque is recorded before the refusal is tested, so the count is 1 for the first
        // one. With recusaCheque at 2 the first is accepted and the second cancelled by returning
        // an empty function.
        ui.cheque = [this](const ChequeLiquidacao& c) -> GravaChequeLiquidacao {
            EXPECT_FALSE(conn().inTransaction());
            cheques.append(c);
            if (recusaCheque == static_cast<int>(cheques.size()))
                return {};
            // The cheque dialog hands back the write of the cheque as a title of its own.
            return [c, n = cheques.size()](kiv::platform::db::Connection& conexao) {
                // Runs later, on the connection the settlement passes in, so the cheque's title is
                // kept or rolled back with the rest. The cheque and its number were copied into
                // the function, because the callback's parameter is only a reference.
                conexao.execSql(
                    QStringLiteral("insert into contas_receber (id_cliente, titulo, valor, localizacao, codigo_tipo_titulo,"
                                   " operacao_cobranca, status, chq_numero) values (:c, :t, :v, :l, :tt, :o, 'NORMAL', '1')"),
                    {{QStringLiteral("c"), c.idCliente}, {QStringLiteral("t"), QStringLiteral("CHQ%1").arg(n)},
                     {QStringLiteral("v"), QVariant::fromValue(c.valor)}, {QStringLiteral("l"), c.localizacao},
                     {QStringLiteral("tt"), c.tipoTitulo}, {QStringLiteral("o"), c.operacaoCobranca}});
            };
        };
        // A fixed date far from today, so a balance title that shows it can only have got it from
        // this answer.
        ui.dataVencimento = [this] {
            EXPECT_FALSE(conn().inTransaction());
            ++datasPedidas;
            return QDate(2031, 3, 15);
        };
        return ui;
    }

    // Kept in the order they were raised, which lets a test look at the first or last one.
    QStringList alertas, perguntas;
    QList<ChequeLiquidacao> cheques;
    // Number of the cheque to cancel, counted from 1; at 0 none is cancelled, since the count is
    // at least 1 when compared.
    int recusaCheque = 0;
    // Not reset by a settlement: it counts the due dates asked since the test began or last set it
    // to 0.
    int datasPedidas = 0;
};

// The marks decide the totals, not the charges: one title opens marked, several open unmarked, and
// calcula works out fines and interest for each of them either way.
TEST_F(Liquidacao, AberturaMarcaUmTituloSozinhoEDeixaVariosDesmarcados)
{
    auto l = nova();
    EXPECT_TRUE(l.abre({10}, 5).carregado);
    ASSERT_EQ(l.titulos().size(), 1);
    EXPECT_TRUE(l.titulos().first().liquida);
    EXPECT_EQ(l.totalTitulos(), d("100"));
    EXPECT_EQ(l.caixas().size(), 1);
    // The seed gives the customer no credit rows, and the sum over none is zero.
    EXPECT_EQ(l.creditoAberto(), d("0"));

    EXPECT_TRUE(l.abre({10, 11, 12}, 5).carregado);
    EXPECT_EQ(l.titulos().size(), 3);
    for (const auto& t : l.titulos()) {
        EXPECT_FALSE(t.liquida) << t.titulo.toStdString();
    }
    EXPECT_EQ(l.totalTitulos(), d("0"));

    // Marking two and calculating totals those two only, while every title gets its charges.
    l.alterna(0);
    l.alterna(1);
    l.calcula(QDate::currentDate());
    // A fine of 2 percent on 100.00 gives 2.00, once and regardless of the days late; on the
    // 300.00 of T11 it gives 6.00.
    EXPECT_EQ(l.titulos().at(0).multa, d("2.00"));
    EXPECT_EQ(l.titulos().at(0).juros, d("0.50"));   // 100 / 100 * (10 * 0,05)
    EXPECT_EQ(l.titulos().at(1).multa, d("6.00"));
    EXPECT_EQ(l.titulos().at(1).juros, d("0.75"));   // 300 / 100 * (5 * 0,05)
    EXPECT_EQ(l.titulos().at(2).juros, d("0"));      // not yet due
    EXPECT_EQ(l.totalTitulos(), d("400"));
    EXPECT_EQ(l.totalMulta(), d("8.00"));
    EXPECT_EQ(l.totalJuros(), d("1.25"));
    // The marks of T10 and T11 go off and that of T12 goes on, so the total falls from 400 to the
    // 100 of T12.
    l.inverteTodos();
    EXPECT_FALSE(l.titulos().at(0).liquida);
    EXPECT_TRUE(l.titulos().at(2).liquida);
    EXPECT_EQ(l.totalTitulos(), d("100"));

    // Removes both preconditions at once: an open register and a modality described as "DINHEIRO".
    // Both alerts come back together, and the failed opening leaves no titles from the earlier one
    // in the object.
    banco.sql("update modalidadepag set descricao = 'ESPECIE' where codigo = 1; delete from caixa");
    const auto a = l.abre({10}, 5);
    EXPECT_FALSE(a.carregado);
    EXPECT_EQ(a.alertas, (QStringList {s("É necessário abrir o caixa antes."),
                                       s("Modalidade dinheiro não localizada, ajuste isso antes de liquidar")}));
    EXPECT_TRUE(l.titulos().isEmpty());
}

// Checks the charges on T10 alone with the rates and days late of each row.
TEST_F(Liquidacao, CalculoDeMultaEJurosComArredondamentoAoPar)
{
    // Interest is value / 100 * days * rate: 140.00 over 7 days at 0.033 gives 0.3234, kept as
    // 0.32. A half percent of 125.00 is 0.625 and becomes 0.62, where rounding halves up would
    // give 0.63. A title due today or later has no charge at all.
    const struct {
        const char* valor;
        int atraso;
        const char* multaPerc;
        const char* jurosPerc;
        const char* multa;
        const char* juros;
    } casos[] = {
        {"250.00", 10, "2", "0.05", "5.00", "1.25"},
        {"140.00", 7, "0", "0.033", "0", "0.32"},   // 0,3234
        {"100.00", 0, "2", "0.05", "0", "0"},       // due today
        {"50.00", -3, "2", "0.05", "0", "0"},
        {"125.00", 1, "0.5", "0", "0.62", "0"},     // 0,625: ties to the even cent
    };
    for (const auto& c : casos) {
        // The rates row of SetUp goes away first, so the row inserted next is the one in force.
        banco.sql("delete from despesafinanc");
        conn().execSql(s("insert into despesafinanc (multa, juros) values (:m, :j)"),
                       {{s("m"), QVariant::fromValue(d(c.multaPerc))}, {s("j"), QVariant::fromValue(d(c.jurosPerc))}});
        // Old charges of 9 are put in on purpose: calcula has to replace them, also where the new
        // charge is zero. A negative delay moves the due date ahead of today.
        conn().execSql(s("update contas_receber set valor = :v, multa = 9, juros = 9, data_vencimento = current_date - :a"
                         " where id_contas_receber = 10"),
                       {{s("v"), QVariant::fromValue(d(c.valor))}, {s("a"), c.atraso}});
        auto l = nova();
        ASSERT_TRUE(l.abre({10}, 5).carregado);
        l.calcula(QDate::currentDate());
        EXPECT_EQ(l.titulos().first().multa, d(c.multa)) << c.valor;
        EXPECT_EQ(l.titulos().first().juros, d(c.juros)) << c.valor;
        EXPECT_EQ(l.totalJuros(), d(c.juros));
    }
}

TEST_F(Liquidacao, AdicaoRecusaSegundoCreditoECreditoMaiorQueOAberto)
{
    // The 90 already has a date of use and does not count, so the open credit is 20 + 50 = 70.
    banco.sql("insert into clientes_credito_compra (id_cliente, data, valor) values (5, current_date, 20), (5, current_date, 50);"
              "insert into clientes_credito_compra (id_cliente, data, valor, data_utilizacao) values (5, current_date, 90, current_date)");
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    EXPECT_EQ(l.creditoAberto(), d("70"));
    // confereAdicao only judges and adds nothing, so the same object can be asked again with the
    // exact limit: 70.01 is refused and 70.00 passes.
    EXPECT_EQ(l.confereAdicao(4, d("70.01")), s("Valor maior que o crédito do cliente."));
    EXPECT_EQ(l.confereAdicao(4, d("70.00")), QString());
    // From here on a second credit payment is refused for being the second; 30 + 10 would still
    // fit within the 70. Other modalities are not affected.
    l.adiciona(pagamento(4, "30"));
    EXPECT_EQ(l.confereAdicao(4, d("10")), s("Selecione apenas uma modalidade de crédito"));
    EXPECT_EQ(l.confereAdicao(1, d("10")), QString());
    EXPECT_EQ(l.confereAdicao(1, d("0")), s("Campo valor obrigatório"));
    EXPECT_EQ(l.confereAdicao(0, d("10")), s("Campo modalidade obrigatório"));
}

// One row per scenario: the titles marked, the charges typed, the payments, and what the posting
// must leave in the titles, the balance title, the customer's credit and the cash register.
TEST_F(Liquidacao, CenariosDeLiquidacao)
{
    // Mirrors the arguments of pagamento, so rows without a voucher leave out number and code.
    struct Pag {
        int modalidade;
        const char* valor;
        int vale = 0;
        const char* codigo = "";
    };
    // In the partial row 100 + 300 + 8 = 408 is owed and 204 paid. Interest is shared by value, 2
    // and 6, each title is paid half of its 102 or 306, and 204 goes to the balance title. In the
    // last row 310 over three equal titles gives 103.33 twice and 103.34 for the last, which takes
    // the odd cent; the interest of 10 splits the same way.
    const struct Caso {
        const char* nome;
        QList<int> titulos;
        const char* juros;
        QList<Pag> pagamentos;
        const char* pagos;        // valor_pago of the marked titles, in order
        const char* jurosTitulos; // juros of the marked titles
        const char* saldo;        // value of the balance title, "" for none
        // Starts as rows of 20 and 50. A surplus of 20 raises the first to 40; using 30 of the 70
        // leaves one open row of 40.
        const char* creditoAberto; // open credit of the customer afterwards
        // Counts receipt rows in the register. Vouchers and credit make none, so mixed payments
        // still give one entry.
        int caixa;                // cash entries made
        // The due date is asked only where several titles leave a balance, the second row.
        int datasPedidas;
    } casos[] = {
        {"inteira em dinheiro", {10}, "0", {{1, "100"}}, "100.00", "0.00", "", "20.00,50.00", 1, 0},
        {"parcial de dois titulos", {10, 11}, "8", {{1, "204"}}, "51.00,153.00", "2.00,6.00", "204.00", "20.00,50.00", 1, 1},
        {"sobra com cheque", {10}, "0", {{2, "120"}}, "100.00", "0.00", "", "40.00,50.00", 1, 0},
        {"vale e dinheiro", {10}, "0", {{3, "30", 50, "4455"}, {1, "70"}}, "100.00", "0.00", "", "20.00,50.00", 1, 0},
        {"credito e dinheiro", {10}, "0", {{4, "30"}, {1, "70"}}, "100.00", "0.00", "", "40.00", 1, 0},
        {"tres titulos com juros que nao se dividem", {10, 11, 12}, "10", {{1, "310"}}, "103.33,103.33,103.34",
         "3.33,3.33,3.34", "", "20.00,50.00", 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the shop back as it was, since the rows share one database. Titles above id 12 are
        // those made by earlier settlements: balance titles and cheques. The credits are deleted
        // and inserted again because a settlement closes or changes them.
        banco.sql("delete from caixa where tipo_registro = 'RECEBIMENTO'; delete from caixa_modalidades;"
                  "delete from contas_receber where id_contas_receber > 12; delete from contas_receber_liquidacao;"
                  "delete from clientes_credito_compra;"
                  "update contas_receber set valor_pago = null, data_pagamento = null, data_liquidacao = null, juros = null,"
                  " multa = null, obs = null, impresso = null, id_contas_receber_agrupador = null;"
                  "update contas_receber set valor = 300 where id_contas_receber = 11;"
                  "update vale set data_utilizado = null, obs = 'DEVOLUCAO' where num_vale = 50;"
                  "insert into clientes_credito_compra (id_cliente, data, valor) values (5, current_date, 20), (5, current_date, 50)");
        // The uneven division needs three titles of the same value, so T11 drops from 300 to 100;
        // the reset above restores it each round.
        if (QString::fromUtf8(c.nome) == s("tres titulos com juros que nao se dividem"))
            banco.sql("update contas_receber set valor = 100 where id_contas_receber = 11");
        alertas.clear();
        cheques.clear();
        datasPedidas = 0;
        auto l = nova();
        QList<int> todos = c.titulos;
        ASSERT_TRUE(l.abre(todos, 5).carregado);
        // A single title is already marked, and toggling it would take the mark off.
        if (todos.size() > 1)
            for (int i = 0; i < todos.size(); ++i)
                l.alterna(i);
        for (const Pag& p : c.pagamentos)
            l.adiciona(pagamento(p.modalidade, p.valor, p.vale, p.codigo));
        // The qualified name is required: the local variable is already in scope in its own
        // initializer and hides the fixture's method.
        auto campos = BaseLiquidacao::campos(l, "0", c.juros);
        const auto r = l.liquida(campos, interacao());
        ASSERT_TRUE(r.liquidado) << r.erro.toStdString();
        EXPECT_EQ(r.liquidados, c.titulos);
        QStringList pagos, juros;
        for (const int id : c.titulos) {
            // One query per id keeps the list in the order of the scenario, whatever order the
            // table would return.
            pagos << banco.value(QStringLiteral("select valor_pago from contas_receber where id_contas_receber = %1").arg(id).toUtf8());
            juros << banco.value(QStringLiteral("select juros from contas_receber where id_contas_receber = %1").arg(id).toUtf8());
        }
        EXPECT_EQ(pagos.join(QLatin1Char(',')), QString::fromUtf8(c.pagos));
        EXPECT_EQ(juros.join(QLatin1Char(',')), QString::fromUtf8(c.jurosTitulos));
        // Joining the distinct group ids and finding no comma shows that the settled titles do not
        // fall into more than one group.
        EXPECT_EQ(valor("select string_agg(distinct id_contas_receber_agrupador::text, ',') from contas_receber"
                        " where data_liquidacao = current_date").count(QLatin1Char(',')), 0);
        // Settlement rows of each title add up to what it paid; no payment counted twice.
        EXPECT_EQ(conta("select count(*) from contas_receber cr where data_liquidacao is not null and valor_pago <>"
                        " (select sum(valor) from contas_receber_liquidacao l where l.id_contas_receber = cr.id_contas_receber)"),
                  0);
        if (*c.saldo) {
            // The balance title is known by its notes, which start with "REF SALDO"; its id must
            // be the one the settlement returned, and 0 stands for no balance.
            EXPECT_EQ(valor("select valor from contas_receber where id_contas_receber = (select max(id_contas_receber)"
                            " from contas_receber where obs like 'REF SALDO%')"),
                      QString::fromUtf8(c.saldo));
            EXPECT_EQ(r.idSaldo, valor("select max(id_contas_receber) from contas_receber where obs like 'REF SALDO%'").toInt());
        } else {
            EXPECT_EQ(r.idSaldo, 0);
        }
        EXPECT_EQ(datasPedidas, c.datasPedidas);
        EXPECT_EQ(conta("select count(*) from caixa where tipo_registro = 'RECEBIMENTO'"), c.caixa);
        // As many modality rows as cash entries, because no scenario has two payments that enter
        // the register.
        EXPECT_EQ(conta("select count(*) from caixa_modalidades"), c.caixa);
        const QString aberto = valor("select string_agg(valor::text, ',' order by id_cliente_credito_compra)"
                                     " from clientes_credito_compra where data_utilizacao is null");
        EXPECT_EQ(aberto, QString::fromUtf8(c.creditoAberto));
    }
}

TEST_F(Liquidacao, DetalhesDosCenarios)
{
    // Partial: the balance title of the worked example, with its text and the last title's data.
    auto l = nova();
    // The order of the list matters: T11 comes last and has no invoice, while T12 has invoice 77.
    // The empty invoice in the balance title therefore shows that its data comes from the last
    // title.
    ASSERT_TRUE(l.abre({12, 11}, 5).carregado);
    l.alterna(0);
    l.alterna(1);
    l.adiciona(pagamento(1, "204"));
    auto r = l.liquida(campos(l, "0", "8"), interacao());
    ASSERT_TRUE(r.liquidado) << r.erro.toStdString();
    // A partial payment changes the question, so the user learns of the new title before agreeing.
    EXPECT_EQ(perguntas.last(), s("Liquidação parcial vai gerar um novo título com saldo devedor, Deseja realmente liquidar esses títulos?"));
    const QString hoje = QDate::currentDate().toString(s("dd/MM/yyyy"));
    // concat_ws skips nulls, so the invoice needs the coalesce to keep its empty place between the
    // bars. The due date is the one given by the callback. Of the generated title number just the
    // length is compared.
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', id_cliente, codigo_tipo_titulo, data_emissao = current_date, data_vencimento,"
                                   " localizacao, operacao_cobranca, coalesce(id_nf_saida::text, ''), status, impresso, obs, length(titulo))"
                                   " from contas_receber where id_contas_receber = %1").arg(r.idSaldo).toUtf8()),
              s("5|1|t|2031-03-15|1|1||NORMAL|NAO|REF SALDO PGTO POR CONTA DE ACERTO EM ") + hoje
                  + s(" VALOR RECEBIDO: 204,00 dos títulos: T12 T11 |14"));
    EXPECT_TRUE(alertas.first().endsWith(s(" referente a um saldo, escolha a data de vencimento a seguir")));
    // The entry's notes name the titles in the order they were opened, and total and received both
    // carry the 204 paid, not the 408 owed.
    EXPECT_EQ(valor("select concat_ws('|', obs, num_caixa, id_cliente, total, total_recebido, id_usuario)"
                    " from caixa where tipo_registro = 'RECEBIMENTO'"),
              s("Liq CR  | T12 | T11|1|5|204.00|204.00|1"));

    // One title partially paid: the balance takes its due date without asking.
    alertas.clear();
    // Paying 60 of the 100 of T10 leaves a balance title of 40. With a single title its own due
    // date is known, so there is nothing to ask.
    auto um = nova();
    ASSERT_TRUE(um.abre({10}, 5).carregado);
    um.adiciona(pagamento(1, "60"));
    r = um.liquida(campos(um), interacao());
    ASSERT_TRUE(r.liquidado) << r.erro.toStdString();
    EXPECT_EQ(valor(QStringLiteral("select concat_ws('|', valor, data_vencimento = current_date - 10) from contas_receber"
                                   " where id_contas_receber = %1").arg(r.idSaldo).toUtf8()),
              s("40.00|t"));
    EXPECT_TRUE(alertas.first().endsWith(s(" referente a um saldo, com a data de vencimento do titulo anterior")));
    // Still the one request of the first settlement; the second added none.
    EXPECT_EQ(datasPedidas, 1);
}

// Voucher 30, credit 30 and cheque 55 make 115 against the 100 owed, so this settlement uses
// credit and creates it in the same posting.
TEST_F(Liquidacao, ValeCreditoECheque)
{
    banco.sql("insert into clientes_credito_compra (id_cliente, data, valor, descricao) values (5, current_date, 20, 'A'),"
              " (5, current_date, 50, 'B')");
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(3, "30", 50, "4455"));
    l.adiciona(pagamento(4, "30"));
    l.adiciona(pagamento(2, "55"));
    const auto r = l.liquida(campos(l), interacao());
    ASSERT_TRUE(r.liquidado) << r.erro.toStdString();
    // The note is appended to the voucher's own text and names the title it paid.
    EXPECT_EQ(valor("select concat_ws('|', data_utilizado = current_date, obs) from vale where num_vale = 50"),
              s("t|DEVOLUCAO UTILIZADO PARA LIQUIDAR O TITULO T10 "));
    EXPECT_EQ(valor("select obs from contas_receber where id_contas_receber = 10"), s(" LIQUIDADO COM O(S) VALE(S) 50"));
    // Both old credits are closed with their values untouched, and what remains is a new row: 70 -
    // 30 = 40, plus the surplus of 15, gives 55. Its date of use is null and concat_ws leaves it
    // out, so the third item has one part less.
    EXPECT_EQ(valor("select string_agg(concat_ws('|', valor, data_utilizacao = current_date, descricao), ';'"
                    " order by id_cliente_credito_compra) from clientes_credito_compra"),
              s("20.00|t|A - Crédito utilizado em uma liquidação do contas a receber;"
                "50.00|t|B - Crédito utilizado em uma liquidação do contas a receber;"
                "55.00|Crédito referente a liquidação de contas a receber"));
    // 40 of open credit left, then the surplus of 15 added to it.
    EXPECT_EQ(alertas, (QStringList {s("Foi gerado um crédito no valor de 55")}));
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(cheques.first().valor, d("55"));
    // The ids are those of the seed rows described as "Carteira", "CHEQUE PRE DATADO" and
    // "CARTEIRA"; the cheque becomes a title with these, not with those of the title it pays.
    EXPECT_EQ(cheques.first().localizacao, 2);
    EXPECT_EQ(cheques.first().tipoTitulo, 7);
    EXPECT_EQ(cheques.first().operacaoCobranca, 3);
    EXPECT_EQ(cheques.first().idCliente, 5);
    // Only the cheque enters the register: the voucher and credit modalities do not.
    EXPECT_EQ(valor("select string_agg(m.id_modalidade_pagamento || '=' || m.valor, ',') from caixa c"
                    " join caixa_modalidades m on m.id_caixa = c.id_caixa where c.tipo_registro = 'RECEBIMENTO'"),
              s("2=55.00"));
}

// Cancelling any cheque must cancel the settlement as a whole, including what was accepted before
// it.
TEST_F(Liquidacao, SegundoChequeCanceladoNaoDeixaRastro)
{
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    // The first cheque and the voucher stand before the cancelled cheque, so a posting that wrote
    // as it went would already have left rows.
    l.adiciona(pagamento(2, "40"));
    l.adiciona(pagamento(3, "30", 50, "4455"));
    l.adiciona(pagamento(2, "30"));
    const QString antes = rastro();
    recusaCheque = 2;
    const auto r = l.liquida(campos(l), interacao());
    EXPECT_FALSE(r.liquidado);
    // No error text: the user cancelled, so the window has nothing to report.
    EXPECT_EQ(r.erro, QString());
    // Both cheques were asked for, which shows that the refusal came at the second and not
    // earlier.
    EXPECT_EQ(cheques.size(), 2);
    EXPECT_EQ(rastro(), antes);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(Liquidacao, ValeGastoOuRetiradoNaoPagaDuasVezes)
{
    // The redemption dialog refuses every spent or withdrawn voucher, whichever path spent it.
    const struct {
        // The voucher number is text as typed, which is why an empty one and "5x" can be tried. A
        // wrong code gets the same answer as an unknown voucher, and a code of one blank counts as
        // not filled in.
        const char* numero;
        const char* codigo;
        const char* erro;
    } resgates[] = {
        {"50", "4455", ""},
        {"50", "9999", "Vale não encontrado"},
        {"51", "5566", "Vale não encontrado"},          // withdrawn
        {"52", "6677", "Esse vale já foi utilizado"},   // order and date
        {"53", "7788", "Esse vale já foi utilizado"},   // cash desk: order only
        {"54", "8899", "Esse vale já foi utilizado"},   // settlement: date only
        {"", "4455", "Digite o número do vale"},
        {"50", " ", "Digite o código de segurança"},
        {"5x", "4455", "Vale não encontrado"},
    };
    for (const auto& c : resgates) {
        const auto r = confereResgate(conn(), QString::fromUtf8(c.numero), QString::fromUtf8(c.codigo));
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.numero;
    }
    // The check hands back the voucher's value from the database for the payment to use.
    EXPECT_EQ(confereResgate(conn(), s("50"), s("4455")).vale.valor, d("30"));

    // Spent once in a settlement, the voucher is refused on the next, even past the dialog.
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(3, "30", 50, "4455"));
    l.adiciona(pagamento(1, "70"));
    ASSERT_TRUE(l.liquida(campos(l), interacao()).liquidado);
    EXPECT_EQ(confereResgate(conn(), s("50"), s("4455")).erro, s("Esse vale já foi utilizado"));

    // These vouchers go straight into the payment list, so the refusal has to come from the
    // settlement itself, with the same words as the dialog.
    const struct {
        int vale;
        const char* codigo;
        const char* erro;
    } postagens[] = {
        {50, "4455", "Esse vale já foi utilizado"},
        {51, "5566", "Vale não encontrado"},
        {53, "7788", "Esse vale já foi utilizado"},
    };
    for (const auto& c : postagens) {
        auto outra = nova();
        ASSERT_TRUE(outra.abre({11}, 5).carregado);
        // 30 by voucher and 270 in cash cover T11 exactly, so the voucher is what stops the
        // posting, not the sum.
        outra.adiciona(pagamento(3, "30", c.vale, c.codigo));
        outra.adiciona(pagamento(1, "270"));
        // Taken anew for each row, just before the attempt it is compared with.
        const QString antes = rastro();
        const auto r = outra.liquida(campos(outra), interacao());
        EXPECT_FALSE(r.liquidado) << c.vale;
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.vale;
        EXPECT_EQ(rastro(), antes) << c.vale;
    }
}

TEST_F(Liquidacao, SegundoLiquidarNaoPostaNada)
{
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(1, "100"));
    ASSERT_TRUE(l.liquida(campos(l), interacao()).liquidado);
    const QString depois = rastro();
    // The same object with its payment still listed, as when the button is pressed twice.
    const auto segunda = l.liquida(campos(l), interacao());
    EXPECT_FALSE(segunda.liquidado);
    EXPECT_EQ(rastro(), depois);

    // The same titles from another window (or workstation) are refused by the database's state.
    auto outra = nova();
    // A settled title still opens; the refusal comes at liquida, which looks at the title as the
    // database has it then.
    ASSERT_TRUE(outra.abre({10}, 5).carregado);
    outra.adiciona(pagamento(1, "100"));
    const auto r = outra.liquida(campos(outra), interacao());
    EXPECT_FALSE(r.liquidado);
    EXPECT_EQ(r.erro, s("O título T10 já foi liquidado."));
    EXPECT_EQ(rastro(), depois);
}

// The answer to the settlement's COMMIT lost: "Liquidar" again asks the server before anything is asked or written,
// so the title is settled once, with one cash entry, and the window reads what was settled.
struct CasoCorte {
    // Names the generated test, so it has to be unique and made of letters, digits or underscores.
    const char* nome;
    // Whether the link drops before the server commits or after it, when only the answer is lost.
    kiv::testing::PgFaultProxy::Cut corte;
    // New connections are refused during the first attempt, so it cannot ask the server what
    // became of its COMMIT.
    bool servidorFora;
    // True where the first call finds out by itself that the settlement stands and reports
    // success.
    bool liquidaNaPrimeira;
};

class LiquidacaoCorte : public Liquidacao, public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(LiquidacaoCorte, SegundoLiquidarLiquidaUmaVez)
{
    const CasoCorte& k = GetParam();
    auto& dm = *banco.dm->dmgeral;
    // The proxy stands between one connection and the server. The fixture's own connection does
    // not pass through it, so the checks at the end read the database undisturbed.
    kiv::testing::PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
    auto estacao = kiv::shell::testing::conexaoTestePela(banco.db, proxy.port());
    // Built by hand rather than by nova(), which would take the fixture's direct connection.
    LiquidacaoReceber l(
        *estacao, 1, [&dm](const QString& codigo, const QString& coluna) { return kiv::shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        caixa);
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(1, "100"));
    // Armed after the titles are loaded and the payment added, so the next COMMIT is that of the
    // settlement.
    proxy.cutNextCommit(k.corte);
    proxy.refuseConnections(k.servidorFora);
    auto r = l.liquida(campos(l), interacao());
    // The server is reachable again before the second attempt, which is when the doubt of the
    // first can be resolved.
    proxy.refuseConnections(false);
    // Without a cut the rest would pass as an ordinary settlement and prove nothing.
    EXPECT_EQ(proxy.commitsCut(), 1);
    // Drops the question of the first attempt, so what the list holds later was asked by the
    // second.
    perguntas.clear();
    if (!k.liquidaNaPrimeira) {
        EXPECT_FALSE(r.liquidado);
        EXPECT_NE(r.erro, QString());
        r = l.liquida(campos(l), interacao());
        // Two rows get here. If the COMMIT never took effect, the user is asked again and the
        // title is settled now. If it took effect but the server was out of reach, the second call
        // finds the settlement and asks nothing.
        EXPECT_EQ(perguntas.isEmpty(), k.servidorFora) << "a settlement that stands is not asked for again";
    }
    EXPECT_TRUE(r.liquidado) << r.erro.toStdString();
    EXPECT_EQ(r.liquidados, QList<int> {10});
    EXPECT_EQ(valor("select valor_pago from contas_receber where id_contas_receber = 10"), s("100.00"));
    // One payment on one title makes one settlement row, so a second posting would show as 2 here
    // or in the register.
    EXPECT_EQ(conta("select count(*) from contas_receber_liquidacao"), 1);
    EXPECT_EQ(conta("select count(*) from caixa where tipo_registro <> 'ABERTURA'"), 1);
}

// The three outcomes of a lost answer: recorded and confirmed at once, not recorded, and recorded
// but not confirmable until the server is back.
INSTANTIATE_TEST_SUITE_P(
    Cortes, LiquidacaoCorte,
    ::testing::Values(CasoCorte {"GravadaRespostaPerdida", kiv::testing::PgFaultProxy::Cut::AfterCommit, false, true},
                      CasoCorte {"NaoGravada", kiv::testing::PgFaultProxy::Cut::BeforeCommit, false, false},
                      CasoCorte {"GravadaServidorForaAoPerguntar", kiv::testing::PgFaultProxy::Cut::AfterCommit, true, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The bank's write-off (boleto query) and the counter's settlement never both settle one title.
TEST_F(Liquidacao, BaixaDoBancoEBalcaoNaoLiquidamOMesmoTitulo)
{
    // Builds a boleto as the query grid would hold it, with the status "OK" that makes it a
    // candidate for the write-off.
    const auto baixado = [](int id, const char* pago) {
        kiv::finance::cobranca::BoletoConsultado b;
        b.id_contas_receber = id;
        b.valorPago = d(pago);
        b.dataMovimento = QDate::currentDate();
        b.status = s("OK");
        return b;
    };
    // The counter first: a grid queried before still says "OK", its "Liquidar" posts nothing.
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(1, "100"));
    ASSERT_TRUE(l.liquida(campos(l), interacao()).liquidado);
    const QString depois = rastro();
    // The bank reports 101 where the counter took 100, so a second write would change valor_pago
    // and be seen. The result counts the titles written off, here none.
    EXPECT_EQ(kiv::finance::cobranca::liquidaBoletosConsultados(conn(), {baixado(10, "101")}), 0);
    EXPECT_EQ(rastro(), depois);
    EXPECT_EQ(valor("select valor_pago::text from contas_receber where id_contas_receber = 10"), s("100.00"));

    // The bank first: the counter refuses the title and writes nothing.
    EXPECT_EQ(kiv::finance::cobranca::liquidaBoletosConsultados(conn(), {baixado(11, "300")}), 1);
    // Taken after the bank's write-off, so it is the state the counter's refused attempt must
    // leave as it is.
    const QString baixa = rastro();
    auto outra = nova();
    ASSERT_TRUE(outra.abre({11}, 5).carregado);
    outra.adiciona(pagamento(1, "300"));
    const auto r = outra.liquida(campos(outra), interacao());
    EXPECT_FALSE(r.liquidado);
    EXPECT_EQ(r.erro, s("O título T11 já foi liquidado."));
    EXPECT_EQ(rastro(), baixa);
}

TEST_F(Liquidacao, ConferenciasEDireitoAntesDeGravar)
{
    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    l.adiciona(pagamento(1, "100"));
    const QString antes = rastro();
    // Each row spoils one field of an otherwise valid settlement, so the message can be traced to
    // that field. The tolerance is 5 days, and 6 days back is the first day outside it.
    // "31/02/2026" has the right form but no such day exists.
    const struct {
        const char* nome;
        std::function<void(CamposLiquidacao&)> muda;
        const char* erro;
    } casos[] = {
        {"liquido zero", [](CamposLiquidacao& c) { c.liquido = d("0"); }, "Valor dos débitos inferior aos créditos."},
        {"fora da tolerancia",
         [](CamposLiquidacao& c) { c.dataPagamento = QDate::currentDate().addDays(-6).toString(QStringLiteral("dd/MM/yyyy")); },
         "Data de pagamento fora do intervalo permitido."},
        {"data invalida", [](CamposLiquidacao& c) { c.dataPagamento = QStringLiteral("31/02/2026"); }, "Valor inválido para esse campo"},
        {"sem caixa", [](CamposLiquidacao& c) { c.numCaixa = 0; }, "É necessário escolher um caixa ."},
    };
    for (const auto& c : casos) {
        auto campos = BaseLiquidacao::campos(l);
        c.muda(campos);
        const auto r = l.liquida(campos, interacao());
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.nome;
        EXPECT_FALSE(r.liquidado);
    }
    auto tolerada = campos(l);
    // Five days ahead lies on the edge and still passes. confere only checks, so the payment list
    // and the title stay ready for the steps below.
    tolerada.dataPagamento = QDate::currentDate().addDays(5).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(l.confere(tolerada), QString());
    // With its one payment removed the settlement has nothing to post; the payment is added again
    // so that the next refusal can come only from the missing right.
    l.remove(0);
    EXPECT_EQ(l.liquida(campos(l), interacao()).erro, s("Selecione pelo menos uma modalidade."));
    l.adiciona(pagamento(1, "100"));

    // Without the change right the posting is refused before anything is written or asked.
    banco.sql("update acesso set altera = 'NAO' where programa = 'F0100'");
    // The changed right takes effect only after the permission query is opened again.
    banco.abreAcessos();
    perguntas.clear();
    const auto r = l.liquida(campos(l), interacao());
    EXPECT_EQ(r.erro, s("Acesso negado para seu usuário!"));
    // The right is tested before the user is asked, so nobody confirms a settlement that will then
    // be denied.
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(rastro(), antes);
}

TEST_F(Liquidacao, PagamentoPeloVencimentoOuPelaData)
{
    auto l = nova();
    ASSERT_TRUE(l.abre({10, 11}, 5).carregado);
    l.alterna(0);
    l.alterna(1);
    l.adiciona(pagamento(1, "400"));
    auto c = campos(l);
    // With this off, both titles take the typed date as payment date, two days back and within the
    // tolerance, while the settlement date stays today.
    c.peloVencimento = false;
    c.dataPagamento = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(l.liquida(c, interacao()).liquidado);
    EXPECT_EQ(valor("select count(*) from contas_receber where data_pagamento = current_date - 2 and data_liquidacao = current_date"),
              s("2"));

    auto v = nova();
    ASSERT_TRUE(v.abre({12}, 5).carregado);
    v.adiciona(pagamento(1, "100"));
    ASSERT_TRUE(v.liquida(campos(v), interacao()).liquidado);
    // campos leaves the due date option on, so T12 gets its own due date as payment date although
    // that is 20 days ahead.
    EXPECT_EQ(valor("select data_pagamento = data_vencimento from contas_receber where id_contas_receber = 12"), s("t"));

    // With cash entries off, no register row is made and none needs choosing.
    banco.sql("update empresa set liquidacao_gera_caixa = 'NAO'; delete from caixa where tipo_registro = 'RECEBIMENTO'");
    // Clearing amount and payment date is enough for T12 to be settled again; its settlement date
    // from before stays in place.
    banco.sql("update contas_receber set valor_pago = null, data_pagamento = null where id_contas_receber = 12");
    auto semCaixa = nova();
    ASSERT_TRUE(semCaixa.abre({12}, 5).carregado);
    semCaixa.adiciona(pagamento(1, "100"));
    auto cc = campos(semCaixa);
    // Register 0 is refused while cash entries are on; here it must pass.
    cc.numCaixa = 0;
    ASSERT_TRUE(semCaixa.liquida(cc, interacao()).liquidado);
    EXPECT_EQ(conta("select count(*) from caixa where tipo_registro = 'RECEBIMENTO'"), 0);
}

} // namespace

namespace {

// Two desks: this window opened T10, the other desk settles, changes or deletes it, then "Liquidar"
// runs here. Each row: the refusal, nothing written, the title as the other desk left it.
TEST_F(Liquidacao, JanelaDesatualizadaNaoLiquida)
{
    // Shared text for a record changed elsewhere; changed, excluded and deleted titles all get it,
    // while a settled one is named in a message of its own.
    const QString alterado = kiv::shell::kRegistroAlterado;
    const struct {
        const char* nome;
        const char* outraMesa;
        QString erro;
        const char* depois;   // valor|vencimento|valor_pago|status of T10
    } casos[] = {
        {"liquidado noutra mesa",
         "update contas_receber set valor_pago = 100, data_pagamento = current_date, data_liquidacao = current_date"
         " where id_contas_receber = 10",
         s("O título T10 já foi liquidado."), "100.00|2031-01-01|100.00|NORMAL"},
        {"valor alterado noutra mesa", "update contas_receber set valor = 150 where id_contas_receber = 10", alterado,
         "150.00|2031-01-01||NORMAL"},
        {"vencimento alterado noutra mesa", "update contas_receber set data_vencimento = '2031-02-01' where id_contas_receber = 10",
         alterado, "100.00|2031-02-01||NORMAL"},
        {"excluído noutra mesa", "update contas_receber set status = 'EXCLUIDO' where id_contas_receber = 10", alterado,
         "100.00|2031-01-01||EXCLUIDO"},
        {"apagado noutra mesa", "delete from contas_receber where id_contas_receber = 10", alterado, ""},
    };
    // A connection of its own plays the other desk, so its change reaches this window only through
    // the database.
    auto outra = kiv::shell::testing::conexaoTeste(banco.db);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The title is made anew for each row because one of them deletes it. The fixed due date
        // lets the expected text be written out.
        banco.sql("delete from contas_receber where id_contas_receber = 10;"
                  "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, data_emissao,"
                  " data_vencimento, valor, localizacao, operacao_cobranca, status) values"
                  " (10, 5, 1, 'T10', current_date, '2031-01-01', 100.00, 1, 1, 'NORMAL')");
        auto l = nova();
        ASSERT_TRUE(l.abre({10}, 5).carregado);
        // The cheque is there to show the order of things: its dialog comes first, and the state
        // of the title is checked after it, when the cheque's own title has to be given up too.
        l.adiciona(pagamento(2, "40"));
        l.adiciona(pagamento(1, "60"));
        // Falls between abre and liquida, so the settlement still holds the old value, due date
        // and status.
        outra->execSql(QString::fromUtf8(c.outraMesa));
        // Taken after the other desk's change, so that change is not mistaken for something this
        // window wrote.
        const QString antes = rastro();
        cheques.clear();
        const auto r = l.liquida(campos(l), interacao());
        EXPECT_FALSE(r.liquidado);
        EXPECT_EQ(r.erro, c.erro);
        EXPECT_EQ(rastro(), antes);
        EXPECT_EQ(cheques.size(), 1);   // the cheque was asked, and its title is not written
        // Value, due date and status are missing from the snapshot, so they are compared here. An
        // unpaid title keeps an empty place for valor_pago, and a deleted one gives an empty text.
        EXPECT_EQ(valor("select concat_ws('|', valor, data_vencimento, coalesce(valor_pago::text, ''), status)"
                        " from contas_receber where id_contas_receber = 10"),
                  QString::fromUtf8(c.depois));
        EXPECT_FALSE(conn().inTransaction());
    }
}

// The charge fields as typed and the payments: each absurd value refused by name, nothing written.
TEST_F(Liquidacao, ValoresAbsurdosNaoLiquidam)
{
    // Template of the refusal: %1 is the name of the field and %2 the text exactly as typed.
    const QString naoNumero = s("O campo %1: \"%2\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os"
                                " milhares.");
    const struct {
        // Texts in the order fine, interest, bank expense, discount. The first row reads
        // "1.234,50" as 1234.50, an empty field without complaint, and "10.50" as 10.50: a point
        // before two digits is taken as decimal.
        TextosLiquidacao textos;
        QString erro;   // empty: read
    } digitados[] = {
        {{s("2,00"), s("1.234,50"), s(""), s("10.50")}, {}},
        {{s("-5"), s("0"), s("0"), s("0")}, s("O campo Multa não pode ser negativo.")},
        {{s("0"), s("1e3"), s("0"), s("0")}, naoNumero.arg(s("Juros"), s("1e3"))},
        {{s("0"), s("0"), s("abc"), s("0")}, naoNumero.arg(s("D. Bancária"), s("abc"))},
        {{s("0"), s("0"), s("0"), s("-1")}, s("O campo Desconto não pode ser negativo.")},
        {{s("0"), s("0,005"), s("0"), s("0")}, s("O campo Juros aceita no máximo 2 casas decimais.")},
        {{s("0"), s("99.999.999.999.999"), s("0"), s("0")}, s("O campo Juros aceita no máximo 13 dígitos antes da vírgula.")},
        // a discount of more than titles and charges together (100 + 2)
        {{s("2"), s("0"), s("0"), s("102,01")}, s("O campo Desconto não pode passar de 102,00.")},
    };
    for (const auto& c : digitados) {
        SCOPED_TRACE(c.textos.multa.toStdString() + "/" + c.textos.juros.toStdString() + "/" + c.textos.despesa.toStdString()
                     + "/" + c.textos.desconto.toStdString());
        CamposLiquidacao campos;
        // The second argument is the total of the titles. It sets the limit of the discount
        // together with the charges just read, so 102,01 fails by one cent.
        EXPECT_EQ(leEncargos(c.textos, d("100"), campos), c.erro);
        if (c.erro.isEmpty()) {
            EXPECT_EQ(campos.juros, d("1234.50"));
            EXPECT_EQ(campos.desconto, d("10.50"));
        }
    }

    auto l = nova();
    ASSERT_TRUE(l.abre({10}, 5).carregado);
    // Payments follow the same limits as the charges: not negative and at most two decimals.
    EXPECT_EQ(l.confereAdicao(1, d("-5")), s("O campo Valor não pode ser negativo."));
    EXPECT_EQ(l.confereAdicao(1, d("5.555")), s("O campo Valor aceita no máximo 2 casas decimais."));
    l.adiciona(pagamento(1, "100"));
    const QString antes = rastro();
    // These values are put directly into the fields and skip the reading of texts, so liquida has
    // to refuse them by its own check.
    const struct {
        const char* nome;
        std::function<void(CamposLiquidacao&)> muda;
        const char* erro;
    } postagens[] = {
        {"juros negativos", [](CamposLiquidacao& c) { c.juros = d("-10"); }, "O campo Juros não pode ser negativo."},
        {"desconto maior que o devido", [](CamposLiquidacao& c) { c.desconto = d("150"); },
         "O campo Desconto não pode passar de 100,00."},
        {"despesa de três casas", [](CamposLiquidacao& c) { c.despesa = d("0.125"); },
         "O campo D. Bancária aceita no máximo 2 casas decimais."},
    };
    for (const auto& c : postagens) {
        SCOPED_TRACE(c.nome);
        // Built afresh for each row, so one spoiled field does not carry over into the next; the
        // qualified name is needed because the local variable hides the method.
        auto campos = BaseLiquidacao::campos(l);
        c.muda(campos);
        const auto r = l.liquida(campos, interacao());
        EXPECT_FALSE(r.liquidado);
        EXPECT_EQ(r.erro, s(c.erro));
        EXPECT_EQ(rastro(), antes);
    }
    // A payment that reached the list negative is refused at "Liquidar" too.
    l.remove(0);
    // adiciona takes the payment without judging it, which is how a negative amount can get into
    // the list at all.
    l.adiciona(pagamento(1, "-100"));
    EXPECT_EQ(l.liquida(campos(l), interacao()).erro, s("O campo Valor não pode ser negativo."));
    EXPECT_EQ(rastro(), antes);
}

} // namespace
