// Payable titles on a real database: settlement shares, grouping, reopening, the list's filters.
#include "finance/pagar/ContasPagar.h"
#include "platform/db/Connection.h"
#include "shell/DataModules.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"

#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

// Runs the payables code against a test database and checks what it returns, the texts of its
// refusals and the rows it leaves in contas_pagar and logs. The fixture seeds the rows that titles
// refer to, and titulo() inserts titles by direct SQL, so a starting state does not depend on the
// code under test. Tests then call the check, generate and write functions and read the result
// back as text joined by '|'. Refusals arrive either as returned messages or as a thrown Recusa.
// The concurrency tests open one more connection per thread, since desks must compete in separate
// sessions. PrintTo makes a failed comparison show a QString as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::finance::pagar {
namespace {

// Amounts in the tests are written with a point whatever the format typed by users, so an expected
// value does not pass through leValor or confereValor, which are themselves under test.
Decimal d(const char* t)
{
    return Decimal::parse(QString::fromLatin1(t), QLatin1Char('.'));
}

// Several tests compare absolute row counts of contas_pagar and logs, so they rely on starting
// with both tables empty. Anything added to SetUp that writes to either table would break them.
class ContasPagarBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ids are fixed because the tests name them literally: suppliers 1 and 2, branches 1
        // and 2, title type 1, bank 5. After setval to 1000 the next generated title id is 1001,
        // so titles written by the code under test do not collide with the small ids that titulo()
        // inserts.
        banco.sql("insert into fornecedores (codigo, razao_social, ativo) values (1, 'ALFA', 'SIM'), (2, 'BETA', 'SIM');"
                  "insert into filiais (id_filial, filial) values (1, 'MATRIZ'), (2, 'FILIAL');"
                  "insert into tipostitulo (codigo, descricao) values (1, 'DUPLICATA');"
                  "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA');"
                  "insert into operacaocobranca (codigo, descricao) values (1, 'SIMPLES');"
                  "insert into bancos (codigo, banco) values (5, 'CAIXA GERAL');"
                  // the fixtures pick their own ids below this
                  "select setval('contas_pagar_id_contas_pagar_seq', 1000)");
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    // The name given here is what the tests expect back in logs.usuario, so changing it also
    // changes the expected log row in the reopening test.
    Autor autor() { return {banco.dm->DMSeparado.get(), QStringLiteral("ANA")}; }
    // A title: id, supplier, value, due date, paid value ("" open).
    void titulo(int id, int fornecedor, const char* valor, const char* vencimento, const char* pago = "",
                const char* numero = nullptr, int filial = 1)
    {
        // Without an explicit number the title is called T plus its id, for example T1 for id 1.
        // Log and obs texts expected further down are built on that.
        const QString n = numero ? QString::fromUtf8(numero) : QStringLiteral("T%1").arg(id);
        // The placeholders are filled lowest first: %1 and %2 by the first two arg calls, %3 to %7
        // together by the call with five strings, %8 by the branch. A new column must keep that
        // order. A paid title gets the payment date 2026-01-10 but no data_liquidacao, so tests
        // that need a settled title set that column themselves.
        const QString sql = QStringLiteral("insert into contas_pagar (id_contas_pagar, id_fornecedor, codigo_tipo_titulo, titulo,"
                                           " valor, data_emissao, data_vencimento, valor_pago, data_pagamento, status, id_filial)"
                                           " values (%1, %2, 1, '%3', %4, '2026-01-01', '%5', %6, %7, 'NORMAL', %8)")
                                .arg(id)
                                .arg(fornecedor)
                                .arg(QString(n).replace(QLatin1Char('\''), QStringLiteral("''")), QString::fromLatin1(valor),
                                     QString::fromLatin1(vencimento),
                                     *pago ? QString::fromLatin1(pago) : QStringLiteral("null"),
                                     *pago ? QStringLiteral("'2026-01-10'") : QStringLiteral("null"))
                                .arg(filial);
        banco.sql(sql.toUtf8().constData());
    }
    QString v(const char* sql) { return banco.value(sql); }

    // Built together with the fixture object, so it exists before SetUp runs. Its db member is
    // also what the threaded tests use to open their additional connections.
    shell::testing::BancoTeste banco {QStringLiteral("contas_pagar")};
};

TEST_F(ContasPagarBanco, LiquidacaoRepartePorValorComResiduoNoUltimo)
{
    // Fine, interest and discount are shared in proportion to value among the marked titles. For
    // 300 and 100 the split is 3 to 1: the fine of 8 gives 6 and 2, the interest of 4 gives 3 and
    // 1, the discount of 2 gives 1.50 and 0.50, so the first pays 300 + 3 + 6 - 1.50 = 307.50.
    // Interest of 10 over three equal titles gives 3.33, 3.33 and the remainder 3.34. An unmarked
    // title takes no share: the marked 80.00 carries the whole 2345.67.
    const struct {
        const char* nome;
        QList<std::pair<const char*, bool>> titulos;   // value, marked
        const char *multa, *juros, *desconto;
        // per marked title: valor_pago|juros|multa|desconto
        QStringList esperado;
    } casos[] = {
        {"um título sem acréscimos", {{"150.00", true}}, "0", "0", "0", {"150.00|0.00|0.00|0.00"}},
        {"exemplo: 300 e 100 com multa, juros e desconto",
         {{"300.00", true}, {"100.00", true}},
         "8",
         "4",
         "2",
         {"307.50|3.00|6.00|1.50", "102.50|1.00|2.00|0.50"}},
        {"três de 100 com juros de 10: o último leva o resto",
         {{"100.00", true}, {"100.00", true}, {"100.00", true}},
         "0",
         "10",
         "0",
         {"103.33|3.33|0.00|0.00", "103.33|3.33|0.00|0.00", "103.34|3.34|0.00|0.00"}},
        {"parcial: só o primeiro marcado", {{"80.00", true}, {"20.00", false}}, "2345.67", "0", "0",
         {"2425.67|0.00|2345.67|0.00"}},
    };
    // Titles of earlier cases stay in the table, so the counter runs on across cases instead of
    // restarting. The first title gets id 101.
    int id = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<TituloLiquidacao> lista;
        for (const auto& [valor, marcado] : c.titulos) {
            titulo(++id, 1, valor, "2026-01-05");
            lista << TituloLiquidacao {id, 1, QStringLiteral("T%1").arg(id), QDate(2026, 1, 5), d(valor), marcado};
        }
        ValoresLiquidacao val;
        val.pagamento = QDate(2026, 1, 6);
        val.multa = d(c.multa);
        val.juros = d(c.juros);
        val.desconto = d(c.desconto);
        // In the second case the shares expected below add up to 300 + 100 + 8 + 4 - 2 = 410, the
        // same as 307.50 + 102.50.
        val.totalLiquido = liquidoEsperado(lista, val);
        val.banco = 5;
        // The current time is passed in, so a payment dated 6 January 2026 is judged against that
        // same day and not against the day the test runs. An empty text means accepted.
        EXPECT_TRUE(confereLiquidacao(lista, val, QDateTime(QDate(2026, 1, 6), QTime(9, 0))).texto.isEmpty());
        // The returned ids are compared position by position with the expected shares, so they
        // must follow the order of the list and leave out unmarked titles.
        const QList<int> ids = liquida(conn(), lista, val);
        QStringList obtido;
        // Seven columns are read but section keeps fields 0 to 3, the amounts. In PostgreSQL a
        // null operand makes the whole || expression null, so one column left unset would lose the
        // amounts too and fail the comparison.
        for (int i : ids)
            obtido << banco.value(QStringLiteral("select valor_pago || '|' || juros || '|' || multa || '|' || desconto_titulo"
                                                 " || '|' || data_pagamento || '|' || (data_liquidacao = current_date)"
                                                 " || '|' || id_banco_pagamento from contas_pagar where id_contas_pagar = %1")
                                      .arg(i)
                                      .toUtf8()
                                      .constData())
                          .section(QLatin1Char('|'), 0, 3);
        EXPECT_EQ(obtido, c.esperado);
        // The payment date is the one entered by the user, while data_liquidacao is the database's
        // own current date. The two are therefore checked differently, the second as a comparison
        // made inside the query.
        for (int i : ids) {
            EXPECT_EQ(banco.value(QStringLiteral("select data_pagamento || '|' || (data_liquidacao = current_date) || '|'"
                                                 " || id_banco_pagamento from contas_pagar where id_contas_pagar = %1")
                                      .arg(i)
                                      .toUtf8()
                                      .constData()),
                      QStringLiteral("2026-01-06|true|5"));
        }
        // A title that was listed but not marked must still be open, which shows as a null
        // valor_pago.
        for (const auto& t : lista)
            if (!t.liquida) {
                EXPECT_EQ(banco.value(QStringLiteral("select coalesce(valor_pago::text, 'aberto') from contas_pagar"
                                                     " where id_contas_pagar = %1").arg(t.id).toUtf8().constData()),
                          QStringLiteral("aberto"));
            }
    }
}

TEST_F(ContasPagarBanco, ConferenciaDaLiquidacao)
{
    // A fixed clock at 15:00 puts the date rule on its boundary: 10 March is accepted although the
    // day is not over, 11 March is refused.
    const QDateTime agora(QDate(2026, 3, 10), QTime(15, 0));
    // The title of supplier 2 is not marked, yet a fine is still refused with this list: the
    // supplier rule looks at the titles listed, not just at those being settled. The total does
    // look at the marks, since paying 100 is enough without a fine.
    const QList<TituloLiquidacao> doisFornecedores {{1, 1, QStringLiteral("A"), {}, d("100"), true},
                                                    {2, 2, QStringLiteral("B"), {}, d("50"), false}};
    const QList<TituloLiquidacao> umFornecedor {{1, 1, QStringLiteral("A"), {}, d("100"), true}};
    // Each refusal sits close to its limit: 99.99 against a debt of 100 is one cent short. With
    // two suppliers the paid 101 covers 100 plus the fine of 1, so the amount rule is satisfied
    // and the supplier rule must answer. That is also the one row that expects caixa to be true.
    const struct {
        const char* nome;
        QList<TituloLiquidacao> titulos;
        QDate pagamento;
        const char *multa, *pago;
        const char* esperado;
        bool caixa;
    } casos[] = {
        {"amanhã", umFornecedor, QDate(2026, 3, 11), "0", "100", "Data de pagamento não pode ser maior que a data atual.", false},
        {"hoje", umFornecedor, QDate(2026, 3, 10), "0", "100", "", false},
        {"nada pago", umFornecedor, QDate(2026, 3, 10), "0", "0", "Total pago precisa ser maior do que 0.", false},
        {"pago a menos", umFornecedor, QDate(2026, 3, 10), "0", "99.99",
         "Total pago precisa ser igual ou maior que valor da despesa", false},
        {"multa com dois fornecedores na lista", doisFornecedores, QDate(2026, 3, 10), "1", "101",
         "Para liquidar contas de fornecedores diferentes não pode haver juros e/ou multa", true},
        {"dois fornecedores sem acréscimos", doisFornecedores, QDate(2026, 3, 10), "0", "100", "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ValoresLiquidacao v;
        v.pagamento = c.pagamento;
        v.multa = d(c.multa);
        v.totalLiquido = d(c.pago);
        const auto r = confereLiquidacao(c.titulos, v, agora);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.esperado));
        EXPECT_EQ(r.caixa, c.caixa);
    }
    // A fine typed with its thousands separator is the same amount.
    EXPECT_EQ(leValor(QStringLiteral("2.345,67")), d("2345.67"));
    EXPECT_EQ(formataValor(d("2345.67")), QStringLiteral("2.345,67"));
}

TEST_F(ContasPagarBanco, AgrupamentoNumeraReparteEGravaNumaTransacao)
{
    // Worked examples: 500 − 20 in three gives 160 each, due every 30 days; 500 in three leaves the cent on the last.
    auto novos = geraAgrupamento(d("500"), d("20"), 3, QDate(2026, 3, 1));
    // An ASSERT and not an EXPECT, because the lines below index the list and would read past its
    // end if it were shorter.
    ASSERT_EQ(novos.size(), 3);
    EXPECT_EQ(novos[0].titulo, QStringLiteral("001/003"));
    EXPECT_EQ(novos[2].titulo, QStringLiteral("003/003"));
    // Due dates advance by 30 days from the given date, not by calendar months: 1 March plus 30,
    // 60 and 90 days gives 31 March, 30 April and 30 May. parcelasNovoTitulo steps by months
    // instead.
    EXPECT_EQ(novos[0].vencimento, QDate(2026, 3, 31));
    EXPECT_EQ(novos[1].vencimento, QDate(2026, 4, 30));
    EXPECT_EQ(novos[2].vencimento, QDate(2026, 5, 30));
    for (const auto& n : novos) {
        EXPECT_EQ(n.valor, d("160"));
    }
    const auto semDesconto = geraAgrupamento(d("500"), d("0"), 3, QDate(2026, 3, 1));
    // 500 / 3 is rounded to 166.67 for the first two, 333.34 together, and the last takes what is
    // left, 166.66. The sum must stay exactly 500, because confereAgrupamento refuses a total that
    // differs.
    EXPECT_EQ(semDesconto[0].valor, d("166.67"));
    EXPECT_EQ(semDesconto[1].valor, d("166.67"));
    EXPECT_EQ(semDesconto[2].valor, d("166.66"));
    // A single instalment takes the whole net amount, 500 - 20 = 480, and is still due 30 days
    // after the given date.
    const auto uma = geraAgrupamento(d("500"), d("20"), 1, QDate(2026, 3, 1));
    EXPECT_EQ(uma[0].valor, d("480"));
    EXPECT_EQ(uma[0].vencimento, QDate(2026, 3, 31));

    // T1 and T2 make up the 500 being grouped. T3 is there to show that an unmarked title is left
    // alone.
    titulo(1, 1, "300.00", "2026-02-01");
    titulo(2, 1, "200.00", "2026-02-02");
    titulo(3, 1, "50.00", "2026-02-03");
    // The 2 is the branch the new titles are stored under, although the old ones belong to branch
    // 1. The two amounts are the total before discount and the discount, so the new titles must
    // add up to 480.
    Agrupamento a {1, 2, 1, 1, 1, QStringLiteral("31001"), d("500"), d("20")};
    const QList<TituloAgrupado> antigos {{1, QStringLiteral("T1"), d("300"), true},
                                         {2, QStringLiteral("T2"), d("200"), true},
                                         {3, QStringLiteral("T3"), d("50"), false}};
    // Changing a value so the sum no longer matches is refused.
    auto errado = novos;
    // 161 + 160 + 160 = 481, one more than the 480 due.
    errado[0].valor = d("161");
    EXPECT_EQ(confereAgrupamento(conn(), a, errado), QStringLiteral("Valor lançado é diferente do valor apurado."));
    // A number that exists as a deleted title of the supplier and type is refused.
    banco.sql("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, status) values (1, 1, '002/003', 'EXCLUIDO')");
    EXPECT_EQ(confereAgrupamento(conn(), a, novos), QStringLiteral("Esse título já existe!"));
    // The blocking row has to go before the next check can pass, and also so that the count of 3
    // further down means just T1, T2 and T3.
    banco.sql("delete from contas_pagar where status = 'EXCLUIDO'");
    ASSERT_EQ(confereAgrupamento(conn(), a, novos), QString());

    // One old title paid meanwhile: nothing at all is written.
    banco.sql("update contas_pagar set valor_pago = 200 where id_contas_pagar = 2");
    // The check just above accepted this grouping, so the refusal must come from the write itself,
    // which looks at the old titles again. T1 is still open and comes first in the list, so the
    // counts that follow also prove that no partial work on it remains.
    EXPECT_THROW((void)gravaAgrupamento(conn(), autor(), a, antigos, novos), Recusa);
    EXPECT_EQ(v("select count(*) from contas_pagar"), QStringLiteral("3"));
    EXPECT_EQ(v("select count(*) from logs"), QStringLiteral("0"));
    // With the payment taken back, the same arguments that were refused must now succeed, which
    // ties the refusal to the payment alone.
    banco.sql("update contas_pagar set valor_pago = null where id_contas_pagar = 2");

    // Returns the numbers of the old titles that were grouped, in list order and without the
    // unmarked T3.
    EXPECT_EQ(gravaAgrupamento(conn(), autor(), a, antigos, novos), (QStringList {QStringLiteral("T1"), QStringLiteral("T2")}));
    // The query has no status filter, so the absence of T1 and T2 means their rows are really
    // removed. excluiTitulo works differently: it keeps the row and sets its status to EXCLUIDO.
    EXPECT_EQ(v("select string_agg(titulo || ':' || valor || ':' || data_vencimento || ':' || id_filial, ' ' order by titulo)"
                " from contas_pagar"),
              QStringLiteral("001/003:160.00:2026-03-31:2 002/003:160.00:2026-04-30:2 003/003:160.00:2026-05-30:2 T3:50.00:2026-02-03:1"));
    // The new titles share one note that names the old ones. Each number is followed by a space,
    // the last one too, and the comparison includes it.
    EXPECT_EQ(v("select distinct obs from contas_pagar where titulo like '00%'"),
              QStringLiteral("REFERENTE AO AGRUPAMENTO DOS SEGUINTES TITULOS: T1 T2 "));
    EXPECT_EQ(v("select string_agg(descricao, ';' order by descricao) from logs where tabela = 'CONTAS PAGAR'"),
              QStringLiteral("TITULO T1 FOI EXCLUIDO PARA AGRUPAMENTO;TITULO T2 FOI EXCLUIDO PARA AGRUPAMENTO"));
}

TEST_F(ContasPagarBanco, RecuperarPedeODireitoEDeixaLog)
{
    titulo(1, 1, "100.00", "2026-01-05", "103.00");
    // titulo() sets neither interest nor settlement date, so they are added here to make a
    // complete settlement: 100 plus 3 of interest is the 103 paid.
    banco.sql("update contas_pagar set juros = 3, data_liquidacao = '2026-01-10' where id_contas_pagar = 1");
    // The last argument says whether the user holds the right to reopen. Without it the call
    // throws before anything changes, which the next two checks confirm for both the title and the
    // log.
    EXPECT_THROW(recuperaTitulo(conn(), autor(), 1, false), Recusa);
    EXPECT_EQ(v("select valor_pago from contas_pagar"), QStringLiteral("103.00"));
    EXPECT_EQ(v("select count(*) from logs"), QStringLiteral("0"));

    recuperaTitulo(conn(), autor(), 1, true);
    // The three dashes stand for paid value, payment date and settlement date, each null again.
    // The interest of 3.00 is expected to survive the reopening.
    EXPECT_EQ(v("select coalesce(valor_pago::text, '-') || coalesce(data_pagamento::text, '-')"
                " || coalesce(data_liquidacao::text, '-') || juros from contas_pagar"),
              QStringLiteral("---3.00"));
    EXPECT_EQ(v("select tabela || '|' || tipo || '|' || usuario || '|' || descricao from logs"),
              QStringLiteral("CONTAS PAGAR|ALERTA|ANA|TITULO T1 FOI RECUPERADO (PAGAMENTO DESFEITO)"));
}

TEST_F(ContasPagarBanco, ListaFiltraTotalizaEExclui)
{
    const QDate hoje(2026, 3, 10);
    titulo(1, 1, "100.00", "2026-03-09", "100.00");   // paid, due yesterday
    titulo(2, 1, "50.00", "2026-03-11");              // open, due tomorrow
    titulo(3, 2, "30.00", "2026-03-10", "", "NF'10");  // due today, a quote in its number
    titulo(4, 2, "0.00", "2026-03-01");               // no value: listed, in no total
    titulo(5, 1, "999.00", "2026-03-01", "", nullptr, 2);   // another branch

    FiltroContasPagar f;
    f.idFilial = 1;
    // With abertos off the paid title 1 is listed as well. Title 5 belongs to branch 2, which
    // leaves four.
    f.abertos = false;
    const auto lista = carregaTitulos(conn(), consultaContasPagar(f));
    ASSERT_EQ(lista.size(), 4);
    // Totals go by due date and ignore payment: title 1, due yesterday, gives 100 overdue although
    // it is paid. Titles 2 and 3 give 50 + 30 = 80 still to come, so a title due today is not yet
    // overdue. Together that makes 180.
    const auto t = calculaTotais(lista, hoje);
    EXPECT_EQ(formataValor(t.vencidos, QStringLiteral("R$ #,##0.00")), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(formataValor(t.aVencer, QStringLiteral("R$ #,##0.00")), QStringLiteral("R$ 80,00"));
    EXPECT_EQ(formataValor(t.geral, QStringLiteral("R$ #,##0.00")), QStringLiteral("R$ 180,00"));
    for (const auto& x : lista) {
        // Unlike the overdue total, lateness needs an open title. Titles 1 and 4 are both past
        // due, but title 1 is paid, and title 3 is due today, so just title 4 is late.
        EXPECT_EQ(emAtraso(x, hoje), x.id == 4) << x.id;
    }

    // Typed text is data: the quote finds its title and breaks nothing.
    f.titulo = QStringLiteral("F'1");
    // The filter matches inside the number: F'1 is found within NF'10.
    auto achados = carregaTitulos(conn(), consultaContasPagar(f));
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados[0].titulo, QStringLiteral("NF'10"));
    // As plain text this occurs in no title number, so the list must be empty. Were it taken as
    // SQL, its condition would hold for each row.
    f.titulo = QStringLiteral("' or 1=1 --");
    EXPECT_TRUE(carregaTitulos(conn(), consultaContasPagar(f)).isEmpty());
    f.titulo.clear();
    f.fornecedor = 2;
    f.abertos = true;
    // Titles 3 and 4 both count as open. The zero value of title 4 does not remove it from the
    // list.
    EXPECT_EQ(carregaTitulos(conn(), consultaContasPagar(f)).size(), 2);

    // An empty reason is refused. Title 2 stays untouched, so it can be deleted with a reason
    // further down.
    EXPECT_THROW(excluiTitulo(conn(), autor(), 2, QString()), Recusa);
    banco.sql("update contas_pagar set data_liquidacao = '2026-01-10' where id_contas_pagar = 1");
    // A try block instead of EXPECT_THROW, because the text of the refusal matters as well as its
    // type. ADD_FAILURE is reached when nothing was thrown.
    try {
        excluiTitulo(conn(), autor(), 1, QStringLiteral("ERRO"));
        ADD_FAILURE();
    } catch (const Recusa& r) {
        EXPECT_EQ(r.texto(), QStringLiteral("Somente títulos não liquidados podem ser excluidos"));
    }
    excluiTitulo(conn(), autor(), 2, QStringLiteral("DUPLICADO"));
    // The reason is appended to obs after a space. titulo() sets no obs, which is why the expected
    // text begins with that space.
    EXPECT_EQ(v("select status || '|' || obs from contas_pagar where id_contas_pagar = 2"),
              QStringLiteral("EXCLUIDO| EXCLUIDO - DUPLICADO"));
    EXPECT_EQ(v("select descricao from logs"), QStringLiteral("TITULO T2 FOI EXCLUIDO MOTIVO DUPLICADO"));
    // Starts from a fresh filter so that the supplier and open settings used above do not narrow
    // the search for deleted titles.
    f = FiltroContasPagar {};
    f.idFilial = 1;
    f.excluidos = true;
    EXPECT_EQ(carregaTitulos(conn(), consultaContasPagar(f)).size(), 1);
}

TEST_F(ContasPagarBanco, NovosTitulosParcelasEDespesa)
{
    // Each due date is one month after the previous one, not counted from the first: 31 January
    // becomes 28 February and then 28 March, not 31 March. In the leap year 2028 it is 29 February
    // and 29 March. A long number is cut at 17 characters, so 1234567890AB-001/002 loses the
    // digits after the slash but still differs from its neighbour.
    const struct {
        const char* numero;
        int n;
        QDate vencimento;
        QStringList titulos;
        QList<QDate> datas;
    } casos[] = {
        {"NF10", 3, QDate(2027, 1, 31), {"NF10-001/003", "NF10-002/003", "NF10-003/003"},
         {QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 28)}},
        {"NF10", 3, QDate(2028, 1, 31), {"NF10-001/003", "NF10-002/003", "NF10-003/003"},
         {QDate(2028, 1, 31), QDate(2028, 2, 29), QDate(2028, 3, 29)}},
        {"4711", 1, QDate(2027, 5, 1), {"4711-001/001"}, {QDate(2027, 5, 1)}},
        {"1234567890AB", 2, QDate(2027, 5, 1), {"1234567890AB-001/", "1234567890AB-002/"}, {QDate(2027, 5, 1), QDate(2027, 6, 1)}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const auto p = parcelasNovoTitulo(QString::fromLatin1(c.numero), d("250"), c.n, c.vencimento);
        QStringList t;
        QList<QDate> dt;
        for (const auto& x : p) {
            t << x.titulo;
            dt << x.vencimento;
            // Every instalment carries the full 250. The value is repeated, not divided as
            // geraAgrupamento does.
            EXPECT_EQ(x.valor, d("250"));
        }
        EXPECT_EQ(t, c.titulos);
        EXPECT_EQ(dt, c.datas);
    }
    // Zero instalments give an empty list, not an error.
    EXPECT_TRUE(parcelasNovoTitulo(QStringLiteral("X"), d("1"), 0, QDate(2027, 1, 1)).isEmpty());

    // The 2 is the branch, seen again as id_filial in the rows read back below.
    NovoTitulo n {1, 1, 1, 1, 2, QStringLiteral("31001"), QStringLiteral("OBS"), QDate(2027, 1, 1), QDate(2027, 1, 2)};
    // The third number is taken: none of the series is written.
    banco.sql("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, status) values (1, 1, 'NF10-003/003', 'NORMAL')");
    const auto serie = parcelasNovoTitulo(QStringLiteral("NF10"), d("250"), 3, QDate(2027, 1, 31));
    EXPECT_THROW(adiciona(conn(), n, serie), Recusa);
    // The one row is the title inserted by hand. The first two numbers of the series were free, so
    // their absence shows that the series is written as a whole or not at all.
    EXPECT_EQ(v("select count(*) from contas_pagar"), QStringLiteral("1"));
    // A deleted title does not block a new series, but blocks an expense.
    banco.sql("update contas_pagar set status = 'EXCLUIDO'");
    adiciona(conn(), n, serie);
    EXPECT_EQ(v("select string_agg(titulo || ':' || data_vencimento || ':' || id_filial || ':' || impresso, ' ' order by titulo)"
                " from contas_pagar where status = 'NORMAL'"),
              QStringLiteral("NF10-001/003:2027-01-31:2:NAO NF10-002/003:2027-02-28:2:NAO NF10-003/003:2027-03-28:2:NAO"));
    Despesa desp {1, 1, 1, 1, 2, QStringLiteral("NF10-003/003"), QStringLiteral("31001"), QString(), QDate(2027, 3, 10), d("80")};
    EXPECT_THROW(gravaDespesa(conn(), desp), Recusa);
    desp.titulo = QStringLiteral("D-1");
    gravaDespesa(conn(), desp);
    // An expense is recorded as already paid: the value goes into valor_pago, and its single date
    // fills issue, due, payment and settlement.
    EXPECT_EQ(v("select valor_pago || '|' || data_emissao || data_vencimento || data_pagamento || data_liquidacao"
                " from contas_pagar where titulo = 'D-1'"),
              QStringLiteral("80.00|2027-03-102027-03-102027-03-102027-03-10"));
}

TEST_F(ContasPagarBanco, EdicaoConfereCamposEDuplicados)
{
    titulo(1, 1, "50.00", "2026-03-10", "", "NF-1");
    banco.sql("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, status) values (1, 1, 'NF-2', 'EXCLUIDO')");
    // The value is given as the user typed it, with a decimal comma, and is parsed by the edit
    // functions. The last field is the version read by the window, left empty here, so these edits
    // run without comparing versions.
    EdicaoTitulo base {1, 1, 1, 1, 1, QStringLiteral("NF-1"), QString(), QString(), QDate(2026, 3, 1), QDate(2026, 3, 10),
                       QStringLiteral("50,00"), QString()};
    const struct {
        const char* nome;
        // Each row alters one field of a copy of base, so the expected message can be traced to
        // that field.
        std::function<void(EdicaoTitulo&)> muda;
        const char* esperado;
    } casos[] = {
        {"só o vencimento: sem conferir duplicados", [](EdicaoTitulo& e) { e.vencimento = QDate(2026, 4, 10); }, ""},
        {"número de um título excluído", [](EdicaoTitulo& e) { e.titulo = QStringLiteral("NF-2"); }, "Esse título já existe!"},
        {"sem fornecedor", [](EdicaoTitulo& e) { e.idFornecedor = 0; }, "Campo fornecedor é obrigatório"},
        {"valor zero", [](EdicaoTitulo& e) { e.valorTexto = QStringLiteral("0,00"); }, "Campo valor precisa ser maior que 0"},
        {"sem operação", [](EdicaoTitulo& e) { e.operacao = 0; }, "Campo operação é obrigatório"},
        {"vencimento antes da emissão", [](EdicaoTitulo& e) { e.vencimento = QDate(2026, 2, 1); },
         "O vencimento precisa ser igual ou maior que a emissão."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EdicaoTitulo e = base;
        c.muda(e);
        // The last three arguments describe the title as it was before the edit. While they match,
        // no search for duplicates is made. Otherwise changing just the due date would find NF-1
        // itself and be refused as already existing.
        EXPECT_EQ(confereEdicao(conn(), e, 1, 1, QStringLiteral("NF-1")), QString::fromUtf8(c.esperado));
    }
    EdicaoTitulo e = base;
    e.valorTexto = QStringLiteral("1.234,56");
    gravaEdicao(conn(), e);
    EXPECT_EQ(v("select valor from contas_pagar where id_contas_pagar = 1"), QStringLiteral("1234.56"));
}

// Eight workstations add the same title number at the same moment: one title, seven refusals in
// the window's own words (seven duplicates were written before).
TEST_F(ContasPagarBanco, OitoEstacoesOMesmoNumeroUmTitulo)
{
    const NovoTitulo n {1, 1, 1, 1, 1, QStringLiteral("31001"), QString(), QDate(2027, 1, 1), QDate(2027, 1, 1)};
    const auto serie = parcelasNovoTitulo(QStringLiteral("NF77"), d("100"), 1, QDate(2027, 2, 1));
    // Guards recusas, to which several threads append.
    std::mutex guarda;
    QStringList recusas;
    std::vector<std::thread> estacoes;
    for (int i = 0; i < 8; ++i)
        estacoes.emplace_back([&] {
            // Each thread opens its own connection, so the eight attempts run in separate sessions
            // and really compete. Looking for the number and then inserting would not be enough on
            // its own, since several sessions could each find it free.
            auto c = shell::testing::conexaoTeste(banco.db);
            // Just Recusa is caught. Any other exception leaving the thread function would call
            // std::terminate and end the whole test program.
            try {
                adiciona(*c, n, serie);
            } catch (const Recusa& r) {
                std::lock_guard g(guarda);
                recusas << r.texto();
            }
        });
    // The threads hold references to locals of this test, so they must finish before those go out
    // of scope. After the joins recusas can be read without the lock.
    for (auto& e : estacoes)
        e.join();
    EXPECT_EQ(v("select count(*) from contas_pagar where titulo = 'NF77-001/001'"), QStringLiteral("1"));
    EXPECT_EQ(recusas, QStringList(7, QStringLiteral("Esse título já existe!")));
}

// Two desks: the list or the edit window read the title, the other desk pays, deletes or changes it,
// then "Excluir" or "Modificar" runs. Each row: the refusal and the title as the other desk left it.
TEST_F(ContasPagarBanco, JanelaDesatualizadaNaoGravaPorCima)
{
    const QString alterado = shell::kRegistroAlterado;
    // The updates have no where clause, because the loop keeps a single title in the table. A paid
    // title is reported as settled even when the version is also out of date, so that message
    // comes first. Payment and deletion are noticed without a version, while the rows with a
    // changed value hand one back.
    struct Caso {
        const char* nome;
        const char* outraMesa;
        bool exclui;           // "Excluir", else "Modificar"
        bool comVersao;        // the window hands back the version it read
        QString mensagem;
        const char* depois;    // status|valor|valor_pago of the title afterwards
    } casos[] = {
        {"excluir um título pago noutra mesa",
         "update contas_pagar set valor_pago = 50, data_pagamento = '2026-03-01', data_liquidacao = '2026-03-01'", true, true,
         QStringLiteral("Somente títulos não liquidados podem ser excluidos"), "NORMAL|50.00|50.00"},
        {"excluir um título excluído noutra mesa", "update contas_pagar set status = 'EXCLUIDO'", true, false, alterado,
         "EXCLUIDO|50.00|"},
        {"excluir um título alterado noutra mesa", "update contas_pagar set valor = 60", true, true, alterado, "NORMAL|60.00|"},
        {"modificar um título pago noutra mesa", "update contas_pagar set valor_pago = 50, data_pagamento = '2026-03-01'",
         false, false, QStringLiteral("Esse título não pode ser alterado."), "NORMAL|50.00|50.00"},
        {"modificar um título excluído noutra mesa", "update contas_pagar set status = 'EXCLUIDO'", false, false, alterado,
         "EXCLUIDO|50.00|"},
        {"modificar um título alterado noutra mesa", "update contas_pagar set valor = 60", false, true, alterado,
         "NORMAL|60.00|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.sql("delete from contas_pagar");
        titulo(1, 1, "50.00", "2026-03-10", "", "NF-1");
        FiltroContasPagar f;
        f.idFilial = 1;
        // value(0) returns a default object when the list is empty, so its version would be empty
        // too. The ASSERT below stops the test there, because an empty version would quietly turn
        // the version cases into cases without one.
        const QString versao = carregaTitulos(conn(), consultaContasPagar(f)).value(0).versao;   // the list's read
        ASSERT_FALSE(versao.isEmpty());
        // Must run after the version was read and before the window's own write. That order is
        // what makes the window out of date.
        shell::testing::conexaoTeste(banco.db)->execSql(QString::fromLatin1(c.outraMesa));
        try {
            if (c.exclui) {
                excluiTitulo(conn(), autor(), 1, QStringLiteral("ERRO"), c.comVersao ? versao : QString());
            } else {
                // The edit tries to store 70,00, a value that appears in no expected result, so a
                // write that got through would be visible.
                EdicaoTitulo e {1, 1, 1, 1, 1, QStringLiteral("NF-1"), QString(), QString(), QDate(2026, 3, 1),
                                QDate(2026, 3, 10), QStringLiteral("70,00"), c.comVersao ? versao : QString()};
                gravaEdicao(conn(), e);
            }
            ADD_FAILURE() << "written over";
        } catch (const Recusa& r) {
            EXPECT_EQ(r.texto(), c.mensagem);
        }
        // coalesce is needed because an open title has a null valor_pago, which would turn the
        // whole joined text into null.
        EXPECT_EQ(v("select status || '|' || valor || '|' || coalesce(valor_pago::text, '') from contas_pagar"),
                  QString::fromLatin1(c.depois));
        EXPECT_EQ(v("select count(*) from logs"), QStringLiteral("0"));
    }
}

// "Liquidar" from a window that read the title before another desk deleted, changed or paid it:
// refused, nothing paid; one read as it stands is settled. Then two and eight desks settle one title
// at the same moment: it is paid once.
TEST_F(ContasPagarBanco, LiquidacaoDeJanelaDesatualizada)
{
    const QString alterado = shell::kRegistroAlterado;
    // The change from 100 to 150 is noticed without a version, because the list hands back the
    // value it showed. The changed due date is paired with a version. In the last row the title is
    // unchanged, which proves that a current version is accepted and not just that old ones are
    // refused.
    const struct {
        const char* nome;
        const char* outraMesa;   // empty: nothing
        bool comVersao;
        QString mensagem;        // empty: settled
        const char* depois;      // status|valor|valor_pago afterwards
    } casos[] = {
        {"excluído noutra mesa", "update contas_pagar set status = 'EXCLUIDO'", false, alterado, "EXCLUIDO|100.00|"},
        {"valor mudado de 100 para 150", "update contas_pagar set valor = 150", false, alterado, "NORMAL|150.00|"},
        {"vencimento mudado", "update contas_pagar set data_vencimento = '2026-04-10'", true, alterado, "NORMAL|100.00|"},
        {"pago noutra mesa", "update contas_pagar set valor_pago = 100, data_pagamento = '2026-03-01'", false,
         QStringLiteral("Esse título já foi liquidado."), "NORMAL|100.00|100.00"},
        {"como foi lido", "", true, QString(), "NORMAL|100.00|100.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        banco.sql("delete from contas_pagar");
        titulo(1, 1, "100.00", "2026-03-10");
        FiltroContasPagar f;
        f.idFilial = 1;
        const QString versao = carregaTitulos(conn(), consultaContasPagar(f)).value(0).versao;
        const QList<TituloLiquidacao> lista {
            {1, 1, QStringLiteral("T1"), QDate(2026, 3, 10), d("100.00"), true, c.comVersao ? versao : QString()}};
        ValoresLiquidacao val;
        val.pagamento = QDate(2026, 3, 11);
        val.totalLiquido = d("100.00");
        if (*c.outraMesa)
            shell::testing::conexaoTeste(banco.db)->execSql(QString::fromLatin1(c.outraMesa));
        // Stays empty when the settlement goes through, so one comparison covers both the refused
        // and the settled rows.
        QString mensagem;
        try {
            (void)liquida(conn(), lista, val);
        } catch (const Recusa& r) {
            mensagem = r.texto();
        }
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_EQ(v("select status || '|' || valor || '|' || coalesce(valor_pago::text, '') from contas_pagar"),
                  QString::fromLatin1(c.depois));
    }
    for (const int mesas : {2, 8}) {
        SCOPED_TRACE(mesas);
        banco.sql("delete from contas_pagar");
        titulo(1, 1, "100.00", "2026-03-10");
        // No version is passed, so the desks that lose are refused because the title is paid, and
        // the message says so instead of reporting a changed record.
        const QList<TituloLiquidacao> lista {{1, 1, QStringLiteral("T1"), QDate(2026, 3, 10), d("100.00"), true}};
        ValoresLiquidacao val;
        val.pagamento = QDate(2026, 3, 11);
        val.totalLiquido = d("100.00");
        val.juros = d("0");
        std::mutex guarda;
        QStringList recusas;
        int liquidadas = 0;
        std::vector<std::thread> estacoes;
        for (int i = 0; i < mesas; ++i)
            estacoes.emplace_back([&, i] {
                auto c = shell::testing::conexaoTeste(banco.db);
                ValoresLiquidacao minha = val;
                // Desk 3, for example, charges interest of 3 and pays 103, so the stored amounts
                // reveal which desk they came from.
                minha.juros = d(QByteArray::number(i).constData());   // each desk its own interest
                minha.totalLiquido = d("100.00") + minha.juros;
                try {
                    (void)liquida(*c, lista, minha);
                    // The lock is taken after liquida returns. Holding it during the call would
                    // make the desks take turns and remove the race being tested.
                    std::lock_guard g(guarda);
                    ++liquidadas;
                } catch (const Recusa& r) {
                    std::lock_guard g(guarda);
                    recusas << r.texto();
                }
            });
        for (auto& e : estacoes)
            e.join();
        EXPECT_EQ(liquidadas, 1);
        EXPECT_EQ(recusas, QStringList(mesas - 1, QStringLiteral("Esse título já foi liquidado.")));
        // Paid value and interest must come from the same desk. A row with interest of 3 but 105
        // paid would mix two settlements and fail this condition.
        EXPECT_EQ(v("select count(*) from contas_pagar where valor_pago = 100 + juros"), QStringLiteral("1"));
    }
}

// What is typed into "Valor" and what reaches the writes: each refusal with its message, nothing written.
TEST_F(ContasPagarBanco, ValoresAbsurdosSaoRecusadosPeloNome)
{
    const QString maior = QStringLiteral("Campo valor tem que ser maior que 0");
    // A point is read by its context: in 1.234,56 it separates thousands, in 10.50 it is the
    // decimal mark. 99.999.999.999.999,00 has 14 digits before the comma, one above the limit.
    // Empty input has a message of its own, apart from the one for zero or less.
    const struct {
        const char* texto;
        const char* valor;      // nullptr: refused
        const char* mensagem;
    } digitados[] = {
        {"1.234,56", "1234.56", nullptr},
        {"10.50", "10.50", nullptr},
        {"", nullptr, "Campo valor é obrigatório"},
        {"0,00", nullptr, "Campo valor tem que ser maior que 0"},
        {"-5", nullptr, "Campo valor tem que ser maior que 0"},
        {"1e3", nullptr,
         "O campo Valor: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"abc", nullptr,
         "O campo Valor: \"abc\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"10,555", nullptr, "O campo Valor aceita no máximo 2 casas decimais."},
        {"99.999.999.999.999,00", nullptr, "O campo Valor aceita no máximo 13 dígitos antes da vírgula."},
    };
    for (const auto& c : digitados) {
        SCOPED_TRACE(c.texto);
        // The message for zero and negative amounts is supplied by the caller. The others come
        // from confereValor.
        const auto r = confereValor(QString::fromUtf8(c.texto), maior);
        if (c.valor) {
            // An ASSERT, because the next line dereferences the value.
            ASSERT_TRUE(r.valor) << r.mensagem.toStdString();
            EXPECT_EQ(*r.valor, d(c.valor));
        } else {
            EXPECT_FALSE(r.valor);
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        }
    }

    const NovoTitulo n {1, 1, 1, 1, 1, QStringLiteral("31001"), QString(), QDate(2027, 1, 1), QDate(2027, 1, 1)};
    // This single title of 50.00 is the state that must still be there after each refused write
    // below, and it is also the title that the edit row tries to change.
    titulo(1, 1, "50.00", "2026-03-10", "", "NF-1");
    // The write functions check amounts themselves and do not depend on the window having done so.
    // In the first row the instalment of 100 is valid and the one of -100 is not, so neither may
    // be stored. Negative and zero amounts get different messages here.
    const struct {
        const char* nome;
        std::function<void()> grava;
        const char* mensagem;
    } entradas[] = {
        {"an instalment edited to a negative value",
         [&] { adiciona(conn(), n, {Parcela {QStringLiteral("X-001/002"), QDate(2027, 2, 1), d("100")},
                                    Parcela {QStringLiteral("X-002/002"), QDate(2027, 3, 1), d("-100")}}); },
         "O campo Valor não pode ser negativo."},
        {"an instalment with three places",
         [&] { adiciona(conn(), n, {Parcela {QStringLiteral("X-001/001"), QDate(2027, 2, 1), d("10.555")}}); },
         "O campo Valor aceita no máximo 2 casas decimais."},
        {"an expense of zero",
         [&] {
             gravaDespesa(conn(), Despesa {1, 1, 1, 1, 1, QStringLiteral("D-1"), QStringLiteral("31001"), QString(),
                                           QDate(2027, 3, 10), Decimal()});
         },
         "O campo Valor precisa ser maior que zero."},
        {"a change to an exponent",
         [&] {
             gravaEdicao(conn(), EdicaoTitulo {1, 1, 1, 1, 1, QStringLiteral("NF-1"), QString(), QString(), QDate(2026, 3, 1),
                                               QDate(2026, 3, 10), QStringLiteral("1e3"), QString()});
         },
         "O campo Valor: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
    };
    for (const auto& c : entradas) {
        SCOPED_TRACE(c.nome);
        try {
            c.grava();
            ADD_FAILURE() << "written";
        } catch (const Recusa& r) {
            EXPECT_EQ(r.texto(), QString::fromUtf8(c.mensagem));
        }
        // Checked after each row: the count shows that no title was added, and the sum that the
        // edit did not alter the existing one.
        EXPECT_EQ(v("select count(*) || '|' || sum(valor) from contas_pagar"), QStringLiteral("1|50.00"));
    }
}

} // namespace
} // namespace kiv::finance::pagar
