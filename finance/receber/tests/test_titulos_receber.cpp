// The receivables list's statement and totals, and the titles typed by hand, on a real database.
#include "finance/receber/ContasReceberLista.h"
#include "finance/receber/TitulosManuais.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::finance::receber;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;

namespace {

// A fixed day stands in for today, so the expected ranges and overdue states do not depend on the
// clock.
const QDate kHoje(2026, 12, 27);

// Gives each database test a connection, the lookup rows that titles refer to and a recording log.
// Titles are not inserted here, so a test that needs the common five runs kTitulos itself.
class TitulosReceber : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is kept in a member because the two-desk test opens a second connection to the
        // same database.
        db = kiv::shell::testing::bancoComEstrutura(QStringLiteral("titulos"));
        kiv::shell::testing::conectaTeste(conn, db);
        // The second customer's name carries a quote, written doubled inside the SQL text.
        sql("insert into clientes (id_cliente, nome, ativo) values (1, 'MARIA', 'SIM'), (2, 'O''BRIEN LTDA', 'SIM');"
            "insert into tipostitulo (codigo, descricao, ativo) values (1, 'DUPLICATA', 'SIM'), (2, 'CHEQUE', 'SIM');"
            "insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM');"
            "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM')");
    }

    void sql(const char* texto) { conn.execSql(QString::fromUtf8(texto)); }
    // Reads a single value as text. A null becomes an empty QString, which compares equal to "",
    // so a query that finds nothing can be checked against an empty expected text.
    QString valor(const char* texto)
    {
        const QVariant v = conn.selectValue(QString::fromUtf8(texto));
        return v.isNull() ? QString() : v.toString();
    }
    // The ids the statement of `f` lists, in its order.
    QList<int> lista(const FiltroContasReceber& f)
    {
        const ConsultaSql c = consultaContasReceber(f);
        const auto r = conn.exec(c.sql, c.params, kiv::platform::db::Repeat::IfSafe);
        // The id column is looked up by its name in the result, so the statement may reorder its
        // columns without breaking the tests.
        int col = -1;
        for (int i = 0; i < r.columns(); ++i)
            if (QString::fromUtf8(PQfname(r.get(), i)) == QLatin1String("id_contas_receber"))
                col = i;
        QList<int> ids;
        for (int i = 0; i < r.rows(); ++i)
            ids << r.text(i, col).toInt();
        return ids;
    }

    Connection conn;
    QString db;
    QStringList logs;
    // Stands in for the real log writer: each call adds one "table|text|kind" entry to logs, so a
    // test can compare the exact wording or show that a refusal logged nothing.
    GravaLog log = [this](const QString& t, const QString& d, const QString& m) { logs << t + u'|' + d + u'|' + m; };
};

// Titles of the list fixture: open, paid, deleted, with and without boleto, over two customers.
const char* const kTitulos =
    "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, localizacao, operacao_cobranca, titulo,"
    " num_pedido, data_emissao, data_vencimento, data_pagamento, data_liquidacao, valor, valor_pago, status, boleto,"
    " numero_no_banco) values"
    " (1, 1, 1, 1, 1, 'A100-1', null, '2026-12-01', '2026-12-10', null, null, 100, 0, 'NORMAL', null, null),"
    " (2, 1, 1, 1, 1, 'A100-2', null, '2026-12-02', '2027-01-10', null, null, 100, 0, 'NORMAL', '', ''),"
    " (3, 2, 2, 1, 1, 'O''B-77', 900, '2026-11-15', '2026-11-20', '2026-11-18', '2026-11-18', 80, 80, 'NORMAL', 'GERADO',"
    "  '0000123'),"
    " (4, 2, 1, 1, 1, 'X-1', null, '2026-12-05', '2026-12-05', null, null, 60, 0, 'EXCLUIDO', null, null),"
    " (5, 2, 1, 1, 1, 'B200-1', null, '2026-12-31', '2026-12-20', null, null, 70, 0, 'NORMAL', 'ACEITO', '0000456')";

// Runs the built statement against the five fixture titles instead of comparing SQL text, so each
// case states which ids come back and in which order.
TEST_F(TitulosReceber, FiltersListTheTitlesTheyName)
{
    sql(kTitulos);
    // Title 3 carries order 900, which leads through nf_saida_pedidos to invoice 40 and its number
    // 3321. No other fixture title has an order.
    sql("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (40, 900);"
        "insert into nf_saida_envios (id_nf_saida, status, nnf) values (40, 'AUTORIZADA', 3321)");
    // The base has naoPagos off, so paid and unpaid titles both show and each case adds only the
    // filter it names.
    const auto semFiltros = [] {
        FiltroContasReceber f;
        f.naoPagos = false;
        return f;
    };
    // Title 4 is EXCLUIDO and shows up only with the deleted box. The others sort by due date as 3
    // (20 Nov), 1 (10 Dec), 5 (20 Dec) and 2 (10 Jan), while by emission title 2 comes before 5.
    const struct {
        const char* nome;
        std::function<void(FiltroContasReceber&)> muda;
        QList<int> ids;
    } casos[] = {
        {"every title not deleted, by due date", [](FiltroContasReceber&) {}, {3, 1, 5, 2}},
        {"only the unpaid", [](FiltroContasReceber& f) { f.naoPagos = true; }, {1, 5, 2}},
        {"the deleted box shows only deleted titles", [](FiltroContasReceber& f) { f.excluidos = true; }, {4}},
        {"boleto VAZIO: empty or null status", [](FiltroContasReceber& f) { f.boleto = QStringLiteral("VAZIO"); }, {1, 2}},
        {"boleto GERADO", [](FiltroContasReceber& f) { f.boleto = QStringLiteral("GERADO"); }, {3}},
        {"without bank number", [](FiltroContasReceber& f) { f.semBoleto = true; }, {1, 2}},
        {"one customer", [](FiltroContasReceber& f) { f.idCliente = 2; }, {3, 5}},
        {"title type", [](FiltroContasReceber& f) { f.tipo = 2; }, {3}},
        {"part of the title number", [](FiltroContasReceber& f) { f.titulo = QStringLiteral("100"); }, {1, 2}},
        {"a quote in the typed number is data", [](FiltroContasReceber& f) { f.titulo = QStringLiteral("O'B"); }, {3}},
        {"typed SQL matches nothing",
         [](FiltroContasReceber& f) { f.titulo = QStringLiteral("' or '1'='1"); }, {}},
        {"part of the bank number", [](FiltroContasReceber& f) { f.numeroBanco = QStringLiteral("45"); }, {5}},
        {"emission range inclusive, ordered by emission",
         [](FiltroContasReceber& f) { f.emissao = {true, QDate(2026, 12, 1), QDate(2026, 12, 31)}; }, {1, 2, 5}},
        {"due and payment boxes: ordered by due date",
         [](FiltroContasReceber& f) {
             // Only title 3 has a payment date, so this pair of ranges leaves one row and cannot
             // show the ordering; the check on the statement's ending after the loop covers that.
             f.vencimento = {true, QDate(2026, 11, 1), QDate(2027, 1, 31)};
             f.pagamento = {true, QDate(2026, 11, 1), QDate(2026, 11, 30)};
         },
         {3}},
        {"settlement range", [](FiltroContasReceber& f) { f.liquidacao = {true, QDate(2026, 11, 18), QDate(2026, 11, 18)}; },
         {3}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FiltroContasReceber f = semFiltros();
        c.muda(f);
        // The list comparison is sensitive to order, so this checks the sorting as well as the
        // filter.
        EXPECT_EQ(lista(f), c.ids);
    }

    FiltroContasReceber duas = semFiltros();
    // Only the boxes are switched on and the dates stay as the filter has them, because the
    // statement is inspected here and not run.
    duas.vencimento.ativo = duas.pagamento.ativo = true;
    EXPECT_TRUE(consultaContasReceber(duas).sql.endsWith(QLatin1String("order by cr.data_vencimento ,c.nome, cr.titulo")));

    // Days late and the invoice number, when asked for.
    FiltroContasReceber f = semFiltros();
    f.diasAtraso = true;
    f.mostraNf = true;
    // Customer 2 owns titles 3, 4 and 5; the deleted 4 drops out, which leaves title 3 in row 0
    // and title 5 in row 1.
    f.idCliente = 2;
    const ConsultaSql c = consultaContasReceber(f);
    const auto r = conn.exec(c.sql, c.params, kiv::platform::db::Repeat::IfSafe);
    ASSERT_EQ(r.rows(), 2);
    // Both columns are found by name, as the optional ones may sit anywhere in the result.
    int dias = -1, nnf = -1;
    for (int i = 0; i < r.columns(); ++i) {
        const QString n = QString::fromUtf8(PQfname(r.get(), i));
        if (n == QLatin1String("dias_atraso"))
            dias = i;
        if (n == QLatin1String("nnf"))
            nnf = i;
    }
    // Title 3 was due on 20 November and paid on the 18th. Paying early gives 0 days late, not a
    // negative number.
    EXPECT_EQ(r.text(0, dias), QStringLiteral("0")) << "paid before its due date";
    EXPECT_EQ(r.text(0, nnf), QStringLiteral("3321"));
    // Title 5 has no order and so no invoice. It must still be listed, with a null number, when
    // the invoice column is asked for.
    EXPECT_TRUE(r.isNull(1, nnf));
}

TEST(ListaReceber, OpeningResetAndOverdueFilters)
{
    // With 27 December as today, the opening filter prepares the whole month for emission and a
    // due range ending two days earlier, on the 25th. The ranges are filled in but no box is
    // active, so only naoPagos narrows the list.
    const FiltroContasReceber f = filtroInicial(kHoje);
    EXPECT_FALSE(f.emissao.ativo || f.vencimento.ativo || f.pagamento.ativo || f.liquidacao.ativo);
    EXPECT_EQ(f.emissao.de, QDate(2026, 12, 1));
    EXPECT_EQ(f.emissao.ate, QDate(2026, 12, 31));
    EXPECT_EQ(f.vencimento.de, QDate(2001, 1, 1));
    EXPECT_EQ(f.vencimento.ate, QDate(2026, 12, 25));
    EXPECT_TRUE(f.naoPagos);
    EXPECT_FALSE(f.excluidos || f.semBoleto || f.diasAtraso || f.mostraNf);

    FiltroContasReceber r = f;
    r.boleto = QStringLiteral("PAGO");
    r.diasAtraso = true;
    r.idCliente = 7;
    // Resetting is not the same as reopening: the due range now starts in 2000 instead of 2001 and
    // naoPagos goes off, while the boleto choice and the days-late option survive.
    reiniciaFiltro(r, kHoje);
    EXPECT_EQ(r.vencimento.de, QDate(2000, 1, 1));
    EXPECT_FALSE(r.naoPagos);
    EXPECT_EQ(r.boleto, QStringLiteral("PAGO"));
    EXPECT_TRUE(r.diasAtraso);

    FiltroContasReceber v = f;
    v.idCliente = 7;
    v.emissao.ativo = true;
    v.titulo = QStringLiteral("X");
    // The overdue shortcut switches the emission box off and the due box on, up to 25 December,
    // and asks for unpaid titles. It clears the typed title number but keeps the customer, so it
    // can be used for one customer's overdue titles.
    filtroVencidos(v, kHoje);
    EXPECT_FALSE(v.emissao.ativo);
    EXPECT_TRUE(v.vencimento.ativo);
    EXPECT_EQ(v.vencimento.de, QDate(2000, 1, 1));
    EXPECT_EQ(v.vencimento.ate, QDate(2026, 12, 25));
    EXPECT_TRUE(v.naoPagos);
    EXPECT_EQ(v.idCliente, 7);
    EXPECT_TRUE(v.titulo.isEmpty());
}

// Each case feeds one line to somaTotais and to emAtraso, because the sums and the painting of a
// late row follow different rules.
TEST(ListaReceber, TotalsCountOnlyUnpaidTitlesOfPositiveValue)
{
    const QDate ontem = kHoje.addDays(-1);
    // A title due today is still to come, not overdue. Any payment, even 0.01, takes the title out
    // of both sums and out of the late state. A title of value 0 due yesterday adds nothing to the
    // sums yet still counts as late.
    const struct {
        const char* nome;
        LinhaTotal linha;
        const char* vencidos;
        const char* aVencer;
        bool pintada;
    } casos[] = {
        {"100.00 due yesterday", {Decimal(100), Decimal(0), ontem}, "100", "0", true},
        {"100.00 due today", {Decimal(100), Decimal(0), kHoje}, "0", "100", false},
        {"0.01 paid, overdue", {Decimal(100), Decimal::parse(u"0.01"), ontem}, "0", "0", false},
        {"value 0", {Decimal(0), Decimal(0), ontem}, "0", "0", true},
        {"negative value", {Decimal(-5), Decimal(0), kHoje}, "0", "0", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto t = somaTotais({c.linha}, Decimal(0), kHoje);
        EXPECT_EQ(t.vencidos, Decimal::parse(QString::fromLatin1(c.vencidos)));
        EXPECT_EQ(t.aVencer, Decimal::parse(QString::fromLatin1(c.aVencer)));
        EXPECT_EQ(emAtraso(c.linha, kHoje), c.pintada);
    }
    // The second argument is taken off the grand total: 100 overdue plus 50 to come minus 30 gives
    // 120.
    const auto t = somaTotais({{Decimal(100), Decimal(0), ontem}, {Decimal(50), Decimal(0), kHoje}}, Decimal(30), kHoje);
    EXPECT_EQ(t.geral().format(u"R$ #,##0.00"), QStringLiteral("R$ 120,00"));
    // Of these three, only "NAO" together with -1 hides the totals; the same setting with 3 shows
    // them, and so does an empty setting.
    EXPECT_FALSE(mostraTotais(QStringLiteral("NAO"), -1));
    EXPECT_TRUE(mostraTotais(QStringLiteral("NAO"), 3));
    EXPECT_TRUE(mostraTotais(QString(), -1));
}

TEST_F(TitulosReceber, CustomerCreditStillAvailable)
{
    // Each customer has one usable credit. The 5.00 already has a date of use and the 9.00 is
    // marked EXCLUIDO, so neither may count.
    sql("insert into clientes_credito_compra (id_cliente, valor, data_utilizacao, exclusao) values"
        " (1, 30.00, null, null), (1, 5.00, '2026-12-01', null), (2, 7.50, null, null), (2, 9.00, null, 'EXCLUIDO')");
    EXPECT_EQ(creditoClientes(conn, 1), Decimal(30));
    // Here -1 means all customers: 30.00 plus 7.50 makes 37.50.
    EXPECT_EQ(creditoClientes(conn, -1), Decimal::parse(u"37.50"));
    // A customer without credits gets zero, so the caller has no missing value to handle.
    EXPECT_EQ(creditoClientes(conn, 9), Decimal(0));
}

// Builds a title that passes checaNovoTitulo. The tests copy it and spoil one thing at a time, so
// a refusal can only come from that change; keep it valid when a new check is added.
TituloReceber novo()
{
    TituloReceber t;
    t.idCliente = 1;
    t.tipo = 1;
    t.localizacao = 1;
    t.operacao = 1;
    t.titulo = QStringLiteral("X");
    t.emissao = QDate(2027, 1, 10);
    t.vencimento = QDate(2027, 1, 10);
    t.valor = Decimal(50);
    t.obs = QStringLiteral("ENTRADA MANUAL");
    return t;
}

// The value is checked from the typed text, not from the title: novo() always holds 50, yet an
// empty or "0,00" text is refused.
TEST(NovosTitulos, ChecksInTheirOrder)
{
    // Each change gets both the title and the typed value, so one table can spoil either of them.
    const struct {
        const char* nome;
        std::function<void(TituloReceber&, QString&)> muda;
        const char* mensagem;
    } casos[] = {
        {"no customer", [](TituloReceber& t, QString&) { t.idCliente = -1; }, "Campo cliente é obrigatório"},
        {"no number", [](TituloReceber& t, QString&) { t.titulo.clear(); }, "Campo título é obrigatório"},
        {"no value", [](TituloReceber&, QString& v) { v.clear(); }, "Campo valor é obrigatório"},
        {"value 0", [](TituloReceber&, QString& v) { v = QStringLiteral("0,00"); }, "Campo valor tem que ser maior que 0"},
        {"no remarks", [](TituloReceber& t, QString&) { t.obs = QStringLiteral("  "); }, "Campo Observação obrigatório"},
        {"cheque without bank", [](TituloReceber& t, QString&) { t.cheque = true; }, "Campo banco é obrigatório"},
        {"due before emission", [](TituloReceber& t, QString&) { t.vencimento = t.emissao.addDays(-1); },
         "O vencimento precisa ser igual ou maior que a emissão."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TituloReceber t = novo();
        QString valor = QStringLiteral("50,00");
        c.muda(t, valor);
        const auto f = checaNovoTitulo(t, valor);
        // Stops the test here when nothing was refused, because the next line reads through the
        // optional.
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->mensagem, QString::fromUtf8(c.mensagem));
    }
    // The unspoiled title passes, which shows that the refusals above come from the changes and
    // not from the base.
    EXPECT_FALSE(checaNovoTitulo(novo(), QStringLiteral("50,00")).has_value());
    // The point groups thousands and the comma starts the decimals, so "1.250,00" reads as 1250.
    // Text that is not a number gives an empty optional rather than zero.
    EXPECT_EQ(leValor(QStringLiteral("1.250,00")), Decimal(1250));
    EXPECT_FALSE(leValor(QStringLiteral("12a")).has_value());
}

TEST(NovosTitulos, InstalmentsAreMonthlyAndOfTheWholeValue)
{
    // A single instalment is numbered too: "A100" becomes "A100-1".
    const auto um = geraParcelas(QStringLiteral("A100"), Decimal(10), QDate(2027, 3, 1), 1);
    ASSERT_EQ(um.size(), 1);
    EXPECT_EQ(um.at(0).titulo, QStringLiteral("A100-1"));

    // The value is repeated, not divided: 50.00 in three instalments gives three titles of 50.00
    // each. The first falls due on the given date and the others one and two months later.
    const auto tres = geraParcelas(QStringLiteral("X"), Decimal::parse(u"50.00"), QDate(2027, 1, 10), 3);
    ASSERT_EQ(tres.size(), 3);
    const QDate vencimentos[] = {QDate(2027, 1, 10), QDate(2027, 2, 10), QDate(2027, 3, 10)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tres.at(i).titulo, QStringLiteral("X-%1").arg(i + 1));
        EXPECT_EQ(tres.at(i).vencimento, vencimentos[i]);
        EXPECT_EQ(tres.at(i).valor, Decimal::parse(u"50.00"));
    }
    // A month after 31 January falls on the last day of February 2027, the 28th.
    const auto fimDoMes = geraParcelas(QStringLiteral("F"), Decimal(1), QDate(2027, 1, 31), 2);
    EXPECT_EQ(fimDoMes.at(1).vencimento, QDate(2027, 2, 28));
    // Zero instalments give an empty list, not one title.
    EXPECT_TRUE(geraParcelas(QStringLiteral("Z"), Decimal(1), QDate(2027, 1, 31), 0).isEmpty());
}

// Follows a run of instalments from geraParcelas into the table, then tries runs that must leave
// the row count untouched.
TEST_F(TitulosReceber, InstalmentsAreStoredAllOrNone)
{
    TituloReceber t = novo();
    t.valor = leValor(QStringLiteral("1.250,33"));
    auto parcelas = geraParcelas(t.titulo, *t.valor, t.vencimento, 3);
    const GravacaoParcelas g = gravaParcelas(conn, true, t, parcelas);
    EXPECT_TRUE(g.mensagem.isEmpty()) << g.mensagem.toStdString();
    ASSERT_EQ(g.ids.size(), 3);
    // coalesce would print "null" for a null boleto, so the empty end of each entry shows that an
    // empty text is stored. Every instalment holds the full 1250.33.
    EXPECT_EQ(valor("select string_agg(titulo || '=' || valor::text || '@' || data_vencimento::text || '/' || status || '/'"
                    " || impresso || '/' || coalesce(boleto, 'null'), ';' order by id_contas_receber) from contas_receber"),
              QStringLiteral("X-1=1250.33@2027-01-10/NORMAL/NAO/;X-2=1250.33@2027-02-10/NORMAL/NAO/;"
                             "X-3=1250.33@2027-03-10/NORMAL/NAO/"));

    // A run of which one number exists already writes none of it.
    TituloReceber y = novo();
    y.titulo = QStringLiteral("X");
    // X-1 to X-3 are stored already and only X-4 is new. The count staying at 3 shows that X-4 was
    // not written on its own.
    const auto run = geraParcelas(y.titulo, Decimal(10), y.vencimento, 4);
    EXPECT_EQ(gravaParcelas(conn, true, y, run).mensagem, QStringLiteral("Esse título já existe!"));
    EXPECT_EQ(valor("select count(*) from contas_receber"), QStringLiteral("3"));
    // The same number for another type is another title; without the right nothing is written.
    y.tipo = 2;
    // The type was changed first, so the numbers are free now and the missing right is the only
    // ground left for refusing.
    EXPECT_EQ(gravaParcelas(conn, false, y, run).mensagem, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(valor("select count(*) from contas_receber"), QStringLiteral("3"));
    EXPECT_TRUE(gravaParcelas(conn, true, y, run).mensagem.isEmpty());
    // Three rows of type 1 plus four of type 2 make 7.
    EXPECT_EQ(valor("select count(*) from contas_receber"), QStringLiteral("7"));
    // Two equal numbers within one run are found from the list alone, without asking the database.
    EXPECT_EQ(tituloRepetido({{QStringLiteral("A"), {}, Decimal(1)}, {QStringLiteral("A"), {}, Decimal(1)}}), QStringLiteral("A"));
}

// gravaCheque stores a cheque as a row of contas_receber and returns what is left to cover; the
// test passes that remainder on to the next cheque.
TEST_F(TitulosReceber, ChequeIsATitleAndLowersTheAmountToCover)
{
    // A complete cheque that is accepted as it stands. The refusals below each work on a copy with
    // one field spoiled.
    ChequeCaixa c;
    c.idCliente = 1;
    c.tipo = 2;
    c.localizacao = 1;
    c.operacao = 1;
    c.numero = QStringLiteral("850123");
    c.emissao = QDate(2026, 12, 27);
    c.vencimento = QDate(2027, 1, 27);
    c.valor = *leValor(QStringLiteral("300,00"));
    c.obs = QStringLiteral("PRE");
    c.chq.banco = QStringLiteral("041");
    c.chq.agencia = QStringLiteral("0101");
    c.chq.cpfcnpj = QStringLiteral("52998224725");
    c.chq.emitente = QStringLiteral("MARIA");
    // A refusal has to hand back the amount to cover unchanged, 300 here, since the caller goes on
    // with it. The limit is exact: 300.01 against 300 is already too much.
    const struct {
        const char* nome;
        std::function<void(ChequeCaixa&)> muda;
        const char* restante;
        const char* mensagem;
    } recusas[] = {
        {"more than to cover", [](ChequeCaixa& x) { x.valor = Decimal::parse(u"300.01"); }, "300",
         "Valor do cheque maior que o valor indicado no caixa"},
        {"zero", [](ChequeCaixa& x) { x.valor = Decimal(0); }, "300", "Valor do cheque precisa ser maior que zero."},
        {"no customer", [](ChequeCaixa& x) { x.idCliente = 0; }, "300", "Escolha um cliente."},
        {"no number", [](ChequeCaixa& x) { x.numero.clear(); }, "300", "Digite o número do cheque"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        ChequeCaixa x = c;
        r.muda(x);
        const auto g = gravaCheque(conn, x, Decimal(300));
        EXPECT_EQ(g.mensagem, QString::fromUtf8(r.mensagem));
        EXPECT_EQ(g.restante, Decimal::parse(QString::fromLatin1(r.restante)));
    }
    // Counted once after the loop, so it covers all four refusals together.
    EXPECT_EQ(valor("select count(*) from contas_receber"), QStringLiteral("0"));
    // 1250 to cover minus a cheque of 300 leaves 950.
    const auto g = gravaCheque(conn, c, *leValor(QStringLiteral("1.250,00")));
    EXPECT_TRUE(g.mensagem.isEmpty());
    EXPECT_EQ(g.restante.format(u"#,##0.00"), QStringLiteral("950,00"));
    // The second cheque matches the remainder exactly, which is allowed and brings it down to
    // zero. The amount to cover is the first call's result, not a number typed again.
    const auto fim = gravaCheque(conn, [&] {
        ChequeCaixa x = c;
        x.numero = QStringLiteral("850124");
        x.valor = Decimal(950);
        return x;
    }(), g.restante);
    EXPECT_EQ(fim.restante.format(u"#,##0.00"), QStringLiteral("0,00"));
    // boleto and chq_status are joined without coalesce on purpose of the check: a null in either
    // would make the whole row's text null, and string_agg would skip it. Seeing both rows shows
    // that these fields hold empty text.
    EXPECT_EQ(valor("select string_agg(titulo || '=' || valor::text || '/' || status || '/' || boleto || '/' || chq_banco || '/'"
                    " || chq_cpfcnpj || '/' || chq_status, ';' order by id_contas_receber) from contas_receber"),
              QStringLiteral("850123=300.00/NORMAL//041/52998224725/;850124=950.00/NORMAL//041/52998224725/"));
    // The next cheque of that issuer starts from this one's data.
    const auto anterior = chequeAnterior(conn, QStringLiteral("52998224725"));
    // The search goes by the issuer's document number; one with no earlier cheque gives an empty
    // optional, not blank data.
    ASSERT_TRUE(anterior.has_value());
    EXPECT_EQ(anterior->emitente, QStringLiteral("MARIA"));
    EXPECT_FALSE(chequeAnterior(conn, QStringLiteral("11144477735")).has_value());
}

// Covers the two parts of an edit that need no database: the log wording and the checks made
// before saving.
TEST(EdicaoTitulo, LogTextNamesWhatChanged)
{
    TituloReceber antes = novo();
    antes.titulo = QStringLiteral("T-9");
    antes.valor = Decimal(100);
    antes.vencimento = QDate(2027, 1, 10);
    // Only the remarks differ here, so the log text names the title and nothing more.
    TituloReceber obs = antes;
    obs.obs = QStringLiteral("OUTRA");
    EXPECT_EQ(textoLogAlteracao(antes, obs), QStringLiteral("ALTERADO TITULO T-9"));
    // This copy collects changes: first the value, then the due date as well, so the last text
    // must hold both parts with the value first.
    TituloReceber valor = antes;
    valor.valor = Decimal(120);
    EXPECT_EQ(textoLogAlteracao(antes, valor), QStringLiteral("ALTERADO TITULO T-9 VALOR DE 100,00 PARA 120,00"));
    valor.vencimento = QDate(2027, 2, 15);
    EXPECT_EQ(textoLogAlteracao(antes, valor),
              QStringLiteral("ALTERADO TITULO T-9 VALOR DE 100,00 PARA 120,00 VENCIMENTO DE 10/01/2027 PARA 15/02/2027"));

    // Unlike checaNovoTitulo, this check gets no typed text. A missing value is an empty optional
    // and a value of 0 is a separate refusal with its own message.
    const struct {
        const char* nome;
        std::function<void(TituloReceber&)> muda;
        const char* mensagem;
    } casos[] = {
        {"no emission date", [](TituloReceber& t) { t.emissao = {}; }, "Campo vencimento é obrigatório"},
        {"no value", [](TituloReceber& t) { t.valor.reset(); }, "Campo valor é obrigatório"},
        {"value 0", [](TituloReceber& t) { t.valor = Decimal(0); }, "Campo valor precisa ser maior que 0"},
        {"no operation", [](TituloReceber& t) { t.operacao = -1; }, "Campo operação é obrigatório"},
        {"due before emission", [](TituloReceber& t) { t.vencimento = t.emissao.addDays(-1); },
         "O vencimento precisa ser igual ou maior que a emissão."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TituloReceber t = antes;
        c.muda(t);
        const auto f = checaEdicao(t);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->mensagem, QString::fromUtf8(c.mensagem));
    }
}

// The title is read, changed in a copy, and both are handed to gravaEdicao, which compares them
// for the log and checks the stored row before writing.
TEST_F(TitulosReceber, EditSavesWithItsLogUnlessTheTitleMovedOn)
{
    sql(kTitulos);
    const TituloReceber antes = leTitulo(conn, 1);
    ASSERT_EQ(antes.titulo, QStringLiteral("A100-1"));
    TituloReceber depois = antes;
    depois.valor = Decimal(120);
    depois.obs = QStringLiteral("REVISTO");

    EXPECT_EQ(gravaEdicao(conn, false, 1, antes, depois, log).mensagem, QStringLiteral("Acesso negado para seu usuário!"));
    // Title 2 already has the number A100-2 with the same type, so renaming title 1 to it is a
    // repeat.
    TituloReceber repetido = antes;
    repetido.titulo = QStringLiteral("A100-2");
    EXPECT_EQ(gravaEdicao(conn, true, 1, antes, repetido, log).mensagem, QStringLiteral("Esse título já existe!"));
    // Neither refusal may leave a trace in the log.
    EXPECT_TRUE(logs.isEmpty());

    const Desfecho d = gravaEdicao(conn, true, 1, antes, depois, log);
    EXPECT_TRUE(d.feito) << d.mensagem.toStdString();
    EXPECT_EQ(valor("select valor::text || '/' || obs from contas_receber where id_contas_receber = 1"),
              QStringLiteral("120.00/REVISTO"));
    // The remarks changed as well, but the log names only the value, as the log text test expects.
    EXPECT_EQ(logs, QStringList {QStringLiteral("CONTAS_RECEBER|ALTERADO TITULO A100-1 VALOR DE 100,00 PARA 120,00|ALTERAÇÃO")});

    // Settled or sent to the bank since it was loaded: the change is refused, nothing written.
    sql("update contas_receber set valor_pago = 10 where id_contas_receber = 1");
    // The two titles swap places here: the saved one is the state before and the old one is the
    // change, so a save that went through would bring the value back to 100.
    EXPECT_EQ(gravaEdicao(conn, true, 1, depois, antes, log).mensagem, QStringLiteral("Esse título não pode ser alterado."));
    sql("update contas_receber set valor_pago = 0, numero_no_banco = '77' where id_contas_receber = 1");
    EXPECT_EQ(gravaEdicao(conn, true, 1, depois, antes, log).mensagem,
              QStringLiteral("Esse título não pode ser alterarado pois o mesmo já se encontra cadastrado em um banco."));
    // Still 120.00, the value of the one save that succeeded.
    EXPECT_EQ(valor("select valor::text from contas_receber where id_contas_receber = 1"), QStringLiteral("120.00"));
    EXPECT_EQ(logs.size(), 1);
}

TEST_F(TitulosReceber, RecoverUndoesASettlementOnce)
{
    sql(kTitulos);
    // Title 3 is marked deleted to show that recovering leaves the status alone. It has two
    // settlement rows and title 1 has one, so the test can tell whose rows are removed.
    sql("update contas_receber set status = 'EXCLUIDO', valor_pago = 80 where id_contas_receber = 3;"
        "insert into contas_receber_liquidacao (id_contas_receber, valor) values (3, 50), (3, 30), (1, 5)");
    EXPECT_EQ(recuperaTitulo(conn, false, 3, log).mensagem, QStringLiteral("Sem permissão para seu usuário"));
    // Title 1 has a settlement row but no paid value or date. The decision rests on the title
    // itself, so it counts as not paid.
    EXPECT_EQ(recuperaTitulo(conn, true, 1, log).mensagem, QStringLiteral("Título não foi pago"));
    EXPECT_TRUE(recuperaTitulo(conn, true, 3, log).feito);
    // The three dashes are the payment date, the settlement date and the paid value, all null now.
    // The status and the boleto keep EXCLUIDO and GERADO.
    EXPECT_EQ(valor("select coalesce(data_pagamento::text, '-') || coalesce(data_liquidacao::text, '-')"
                    " || coalesce(valor_pago::text, '-') || status || boleto from contas_receber where id_contas_receber = 3"),
              QStringLiteral("---EXCLUIDOGERADO"));
    // Both rows of title 3 are gone, 50 and 30, and the one of title 1 stays.
    EXPECT_EQ(valor("select string_agg(id_contas_receber::text, ',') from contas_receber_liquidacao"), QStringLiteral("1"));
    EXPECT_EQ(logs, QStringList {QStringLiteral("CONTAS_RECEBER|REGISTRO O'B-77 RECUPERADO|RECUPERAÇÃO DE PEDIDO")});
    // A normal title recovered once is open: a second press changes nothing.
    sql("update contas_receber set status = 'NORMAL' where id_contas_receber = 3");
    // The first recovery cleared the paid value and the dates, so this call finds nothing to undo
    // and logs nothing.
    EXPECT_EQ(recuperaTitulo(conn, true, 3, log).mensagem, QStringLiteral("Título não foi pago"));
    EXPECT_EQ(logs.size(), 1);
}

// Goes through the refusals first and then deletes two titles, one without a boleto and one whose
// boleto was written off.
TEST_F(TitulosReceber, DeleteNeedsAnOpenTitleWithoutALiveBoletoAndAReason)
{
    sql(kTitulos);
    // BAIXADO differs from an empty boleto and from a live one: such a title can be deleted, but
    // only with the extra release.
    sql("update contas_receber set boleto = 'BAIXADO' where id_contas_receber = 2");
    // Each row fails on one point. A reason made of a blank counts as none, and title 5 is refused
    // because its boleto is ACEITO, while title 2 would pass if liberado were true.
    const struct {
        const char* nome;
        bool pode;
        bool liberado;
        int id;
        const char* motivo;
        const char* mensagem;
    } recusas[] = {
        {"without the right", false, false, 1, "ERRO", "Acesso negado para seu usuário!"},
        {"empty reason", true, false, 1, " ", "Para excluir um titulo precisa haver um motivo"},
        {"settled", true, false, 3, "ERRO", "Somente títulos não liquidados podem ser excluidos"},
        {"boleto at the bank", true, false, 5, "ERRO", "Somente títulos com situação vazia podem ser excluidos"},
        {"written off, no release", true, false, 2, "ERRO", "Usuário sem permissão de excluir título gerado "},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.nome);
        EXPECT_EQ(excluiTitulo(conn, r.pode, r.liberado, r.id, QString::fromUtf8(r.motivo), log).mensagem,
                  QString::fromUtf8(r.mensagem));
    }
    // The one deleted title is number 4, which the fixture inserts that way, so none of the
    // refusals deleted anything.
    EXPECT_EQ(valor("select count(*) from contas_receber where status = 'EXCLUIDO'"), QStringLiteral("1"));
    // Title 1 has no boleto, so it needs no release; title 2 below goes through only because
    // liberado is true.
    EXPECT_TRUE(excluiTitulo(conn, true, false, 1, QStringLiteral("LANÇADO EM DOBRO"), log).feito);
    EXPECT_TRUE(excluiTitulo(conn, true, true, 2, QStringLiteral("BAIXA"), log).feito);
    // The reason is written into the remarks after a blank, which is why the expected text has a
    // space behind the bar.
    EXPECT_EQ(valor("select status || '|' || obs from contas_receber where id_contas_receber = 1"),
              QStringLiteral("EXCLUIDO| LANÇADO EM DOBRO"));
    // Being the first entry, the deletion of title 1 also shows that the five refusals before it
    // logged nothing.
    EXPECT_EQ(logs.first(), QStringLiteral("CONTAS RECEBER|TITULO A100-1 FOI EXCLUIDO MOTIVO LANÇADO EM DOBRO|"));
}

} // namespace

namespace {

// Two desks: the edit window (or the list) read title 1, the other desk settles, changes, deletes or
// registers it at the bank; then "Salvar", "Excluir" or "Recupera" runs here. Each row: the refusal,
// the title as the other desk left it and no log row.
TEST_F(TitulosReceber, JanelaDesatualizadaNaoGravaPorCima)
{
    // The general answer when the stored row no longer matches the one that was read. A payment or
    // a bank number found in the row has its own message, and the cases expect that one instead.
    const QString alterado = QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados.");
    enum Acao { Salvar, Excluir, Recuperar };
    // The other desk's statements need no where clause, because the table holds a single title in
    // every case. A title marked EXCLUIDO and a row removed from the table are separate cases:
    // deleting gives each its own message, while saving answers both with the general one.
    const struct {
        const char* nome;
        const char* outraMesa;
        Acao acao;
        QString mensagem;
        const char* depois;   // status|valor|valor_pago|numero_no_banco
    } casos[] = {
        {"salvar um título alterado noutra mesa", "update contas_receber set valor = 90", Salvar, alterado, "NORMAL|90.00|0.00|"},
        {"salvar um título liquidado noutra mesa",
         "update contas_receber set valor_pago = 100, data_pagamento = '2026-12-20', data_liquidacao = '2026-12-20'", Salvar,
         QStringLiteral("Esse título não pode ser alterado."), "NORMAL|100.00|100.00|"},
        {"salvar um título excluído noutra mesa", "update contas_receber set status = 'EXCLUIDO'", Salvar, alterado,
         "EXCLUIDO|100.00|0.00|"},
        {"salvar um título registrado no banco noutra mesa", "update contas_receber set numero_no_banco = '991'", Salvar,
         QStringLiteral("Esse título não pode ser alterarado pois o mesmo já se encontra cadastrado em um banco."),
         "NORMAL|100.00|0.00|991"},
        {"salvar um título apagado noutra mesa", "delete from contas_receber", Salvar, alterado, ""},
        {"excluir um título liquidado noutra mesa",
         "update contas_receber set valor_pago = 100, data_pagamento = '2026-12-20', data_liquidacao = '2026-12-20'", Excluir,
         QStringLiteral("Somente títulos não liquidados podem ser excluidos"), "NORMAL|100.00|100.00|"},
        {"excluir um título já excluído noutra mesa", "update contas_receber set status = 'EXCLUIDO'", Excluir,
         QStringLiteral("O título A100-1 já foi excluído em outra estação."), "EXCLUIDO|100.00|0.00|"},
        {"excluir um título apagado noutra mesa", "delete from contas_receber", Excluir,
         QStringLiteral("O título foi excluído em outra estação."), ""},
        {"recuperar um título já recuperado noutra mesa", "update contas_receber set valor_pago = 0, data_pagamento = null",
         Recuperar, QStringLiteral("Título não foi pago"), "NORMAL|100.00|0.00|"},
    };
    // A second connection to the same database plays the other desk, so its change is committed
    // outside the connection under test.
    auto outra = kiv::shell::testing::conexaoTeste(db);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        logs.clear();
        // Every case starts from the same open title, inserted anew because some cases remove the
        // row and others change it.
        sql("delete from contas_receber;"
            "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, localizacao, operacao_cobranca,"
            " titulo, data_emissao, data_vencimento, valor, valor_pago, status) values"
            " (1, 1, 1, 1, 1, 'A100-1', '2026-12-01', '2026-12-10', 100, 0, 'NORMAL')");
        // Recovering needs a paid title to begin with; the other desk then takes the payment away
        // before this desk presses the button.
        if (c.acao == Recuperar)
            sql("update contas_receber set valor_pago = 100, data_pagamento = '2026-12-20'");
        // The order matters: the title must be read before the other desk writes, or the version
        // held here would already be the new one and nothing would be out of date.
        const TituloReceber antes = leTitulo(conn, 1);
        ASSERT_FALSE(antes.versao.isEmpty());
        outra->execSql(QString::fromUtf8(c.outraMesa));
        TituloReceber depois = antes;
        // 150 is neither the original 100 nor the other desk's 90, so an overwrite would show in
        // the stored value.
        depois.valor = Decimal(150);
        Desfecho d;
        if (c.acao == Salvar)
            d = gravaEdicao(conn, true, 1, antes, depois, log);
        else if (c.acao == Excluir)
            d = excluiTitulo(conn, true, false, 1, QStringLiteral("ERRO"), log);
        else
            d = recuperaTitulo(conn, true, 1, log);
        EXPECT_FALSE(d.feito);
        EXPECT_EQ(d.mensagem, c.mensagem);
        // When the other desk removed the row, the query finds nothing and valor gives an empty
        // text, which matches the empty expected state.
        EXPECT_EQ(valor("select status || '|' || valor || '|' || coalesce(valor_pago::text, '') || '|'"
                        " || coalesce(numero_no_banco, '') from contas_receber"),
                  QString::fromUtf8(c.depois));
        EXPECT_TRUE(logs.isEmpty());
        // A refusal must also end its transaction. One left open would reach into the next case,
        // where the other connection could wait on its locks.
        EXPECT_FALSE(conn.inTransaction());
    }
}

// What is typed into "Valor" of a new or changed title, and instalments edited one by one: each
// refusal with its message and nothing written.
TEST_F(TitulosReceber, ValoresAbsurdosSaoRecusadosPeloNome)
{
    // The %1 is filled in per case with the text as typed, so the message shows the user the input
    // that was not understood.
    const QString naoNumero = QStringLiteral("O campo Valor: \"%1\" não é um número: use algarismos, a vírgula para os decimais"
                                             " e o ponto para os milhares.");
    // The point has two readings: in "1.234,56" it groups thousands, in "10.50" it starts the
    // decimals. "10,555" has one decimal place too many, and the last text has 14 digits before
    // the comma where 13 are allowed.
    const struct {
        const char* texto;
        QString mensagem;   // empty: accepted
    } digitados[] = {
        {"1.234,56", {}},
        {"10.50", {}},
        {"-5", QStringLiteral("Campo valor tem que ser maior que 0")},
        {"0", QStringLiteral("Campo valor tem que ser maior que 0")},
        {"1e3", naoNumero.arg(QStringLiteral("1e3"))},
        {"abc", naoNumero.arg(QStringLiteral("abc"))},
        {"10,555", QStringLiteral("O campo Valor aceita no máximo 2 casas decimais.")},
        {"99.999.999.999.999,00", QStringLiteral("O campo Valor aceita no máximo 13 dígitos antes da vírgula.")},
    };
    // Its value stays unset: the first half passes the value as text, and in the second half each
    // Parcela brings its own. The lambdas below use this same title by reference.
    TituloReceber t;
    t.idCliente = 1;
    t.tipo = 1;
    t.localizacao = 1;
    t.operacao = 1;
    t.titulo = QStringLiteral("N-1");
    t.emissao = kHoje;
    t.vencimento = kHoje;
    t.obs = QStringLiteral("AVULSO");
    for (const auto& c : digitados) {
        SCOPED_TRACE(c.texto);
        const auto f = checaNovoTitulo(t, QString::fromUtf8(c.texto));
        // No refusal is turned into an empty text, so accepted and refused inputs share one
        // comparison.
        EXPECT_EQ(f ? f->mensagem : QString(), c.mensagem);
    }

    sql(kTitulos);
    // A picture of all ids and values before the attempts. It is compared again after each one, so
    // a new row shows up as well as a changed value.
    const QString antes = valor("select string_agg(id_contas_receber || ':' || valor, ',' order by id_contas_receber) from contas_receber");
    // These values never pass through the typed text check, so the functions that write must
    // refuse them on their own. Each entry returns just the message, which lets two different
    // calls share the loop.
    const struct {
        const char* nome;
        std::function<QString()> grava;
        const char* mensagem;
    } entradas[] = {
        {"an instalment edited to a negative value",
         [&] {
             // The first instalment is valid and only the second is negative; the unchanged table
             // shows that the valid one was not stored alone.
             return gravaParcelas(conn, true, t, {Parcela {QStringLiteral("N-1"), kHoje, Decimal(100)},
                                                  Parcela {QStringLiteral("N-2"), kHoje, Decimal(-100)}})
                 .mensagem;
         },
         "O campo Valor não pode ser negativo."},
        {"an instalment with three places",
         [&] {
             return gravaParcelas(conn, true, t, {Parcela {QStringLiteral("N-1"), kHoje, Decimal::parse(QStringLiteral("10.555"))}})
                 .mensagem;
         },
         "O campo Valor aceita no máximo 2 casas decimais."},
        {"a change to a negative value",
         [&] {
             // The title is read again right before the change, so its version is current and the
             // refusal can only be about the value.
             const TituloReceber lido = leTitulo(conn, 1);
             TituloReceber depois = lido;
             depois.valor = Decimal(-30);
             return gravaEdicao(conn, true, 1, lido, depois, log).mensagem;
         },
         "Campo valor precisa ser maior que 0"},
        {"a change past the column",
         [&] {
             const TituloReceber lido = leTitulo(conn, 1);
             TituloReceber depois = lido;
             // 14 digits, one more than the 13 allowed before the comma.
             depois.valor = Decimal::parse(QStringLiteral("12345678901234"));
             return gravaEdicao(conn, true, 1, lido, depois, log).mensagem;
         },
         "O campo Valor aceita no máximo 13 dígitos antes da vírgula."},
    };
    for (const auto& c : entradas) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.grava(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(valor("select string_agg(id_contas_receber || ':' || valor, ',' order by id_contas_receber) from contas_receber"),
                  antes);
    }
    // Only the two edits receive the log, and neither may write to it when refused.
    EXPECT_TRUE(logs.isEmpty());
}

} // namespace
