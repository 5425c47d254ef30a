// Closing a service order against a real PostgreSQL with the shipped structure: the sale, its stock and
// titles made once, two workstations, refused input, the customer's credit, a failure half-way.
#include "platform/db/Connection.h"
#include "services/os/FechamentoOS.h"
#include "shell/testing/BancoTeste.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using kiv::platform::db::Connection;
using kiv::services::os::PedidoFechamento;
using kiv::services::os::ResultadoFechamento;
using kiv::services::os::ServicosFechamento;
using kiv::shell::testing::BancoTeste;
using Desfecho = ResultadoFechamento::Desfecho;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString. The macros open that namespace when Qt is built inside one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// GoogleTest builds a new fixture for each test, so each one starts from the data of SetUp. Within
// a test the database and the recorded questions, alerts and releases accumulate, and a test that
// calls fechaOS several times clears or restores what it compares.
class FechamentoOS : public ::testing::Test {
public:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("fechaos"));
        // The amounts the tests rely on: services 60 and parts order 40 make a sale of 100, while
        // the 10 of the consumables order is not billed. Product 90 is the company's services
        // item. Both stocked products start at 10. The order was opened yesterday, and the
        // sequence is set to 41 so that the next order created is number 42.
        b->sql("insert into empresa (razaosocial, fantasia, id_produto_os, tipo_titulo_default, limite_barra_venda,"
               " titulo_barra_venda, dias_tolerancia_liquidacao_titulo) values ('OFICINA', 'OFICINA', 90, 1, 'SIM', 'SIM', 0);"
               "insert into marca (codigo, marca) values (1, 'ACME');"
               "insert into produtos (id_produto, codigo_produto, descricao) values"
               " (10, 'P10', 'FILTRO'), (11, 'P11', 'OLEO'), (90, 'SERV', 'SERVIÇO');"
               "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_custo) values"
               " (10, 1, 10, 0, 5), (11, 1, 10, 0, 4), (90, 1, 0, 0, 0);"
               "insert into clientes (id_cliente, nome, cpf, ativo) values (5, 'MARIA', '12345678901', 'SIM');"
               "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, num_max_dias)"
               " values (5, 1000, 1, 1, 0);"
               "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
               "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
               "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
               " (3, '3X', 3, 30, 30, 'SIM', 'SIM'), (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM'), (7, '2X CARTEIRA', 2, 30, 30, 'NAO', 'SIM');"
               "insert into modalidadepag (codigo, descricao, titulos, ativo) values (2, 'BOLETO', 'SIM', 'SIM'),"
               " (6, 'DINHEIRO', 'NAO', 'SIM');"
               // The parts order: 2 filters at 15,00 and one oil at 10,00; the consumables order one oil.
               "insert into pedidos (num_pedido, codigo_cliente, situacao, tipo_venda, origem, total_bruto, total_liquido)"
               " values (40, 5, 'NAO ATENDIDO', 'ORÇAMENTO', 'OS', 40, 40), (41, 5, 'NAO ATENDIDO', 'ORÇAMENTO', 'OS', 10, 10);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
               " (40, 1, 10, 1, 2, 15, 30), (40, 2, 11, 1, 1, 10, 10), (41, 1, 11, 1, 1, 10, 10);"
               "select setval('pedidos_num_pedido_seq', 41);"
               "insert into os (id_os, id_cliente, situacao, id_os_status, data_os, liquido, liquido_geral, num_pedido_pecas,"
               " num_pedido_consumo, id_condicao_pagto, id_modalidadepag, id_vendedor)"
               " values (512, 5, 'ABERTA', 19, current_date - 1, 60, 100, 40, 41, 3, 2, 0);");
        // Today comes from the database, not from the machine running the test, because the checks
        // compare with current_date. The explicit format keeps the parsing independent of the
        // server's date style.
        hoje = QDate::fromString(v("select to_char(current_date, 'DD/MM/YYYY')"), QStringLiteral("dd/MM/yyyy"));
        // The hour is fixed because the limit on old closing dates counts hours as well as days;
        // DataDeFechamentoNosLimites changes it.
        agora = QDateTime(hoje, QTime(15, 0));
    }

    Connection& principal() { return b->dm->dmgeral->UniConnection1; }
    // The log goes through its own connection. PostgreSQL transactions belong to a connection, so
    // a rollback on principal() does not undo a row written here; that is why escrito() counts the
    // logs too.
    Connection& logs() { return b->dm->DMSeparado->ConSeparado; }
    QString v(const char* sql) { return b->value(sql); }

    // The default answers: yes to the question, and the value of libera to a supervisor release.
    // The callbacks keep a pointer to the fixture and read its members when called, so a test may
    // change agora or libera after building them. Tests that need another answer replace confirma
    // on the returned copy.
    ServicosFechamento servicos()
    {
        ServicosFechamento s;
        s.idUsuario = 1;
        s.usuario = QStringLiteral("ANA");
        s.agora = [this] { return agora; };
        s.confirma = [this](const QString&, const QString& texto) {
            perguntas << texto;
            return true;
        };
        s.alerta = [this](const QString&, const QString& texto) { alertas << texto; };
        s.liberacao = [this](const QString& codigo, const QString& coluna, const QString& motivo) {
            // Code, column and reason joined by spaces, in that order; CreditoDoCliente checks the
            // beginning of this text.
            liberacoes << codigo + QLatin1Char(' ') + coluna + QLatin1Char(' ') + motivo;
            return libera;
        };
        return s;
    }

    // Reads the order as the window would and keeps its version. The version is what fechaOS uses
    // to notice a change by another workstation, so the moment of this call matters: make it just
    // before fechaOS for a current request, or before another closing for an outdated one.
    PedidoFechamento pedido(Connection& c, int condicao = 3, int modalidade = 2)
    {
        const auto t = kiv::services::os::carregaFechamento(c, 512);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The empty version below only keeps the helper from dereferencing
        // nothing.
        EXPECT_TRUE(t.has_value());
        return {512, t ? t->versao : QString(), hoje.toString(QStringLiteral("dd/MM/yyyy")), condicao, modalidade};
    }

    // What a closing writes, as one text, to show that a refused or failed one wrote nothing.
    QString escrito()
    {
        // In SQL a null joined with || makes the whole piece null, and concat_ws then skips it. An
        // open order has no closing date, so without the coalesce its situation and status would
        // vanish from the text and a change in them would go unseen.
        return v("select concat_ws('|', (select situacao || coalesce(data_fechamento::text, '') || id_os_status || num_pedido_pecas"
                 " from os where id_os = 512),"
                 " (select string_agg(num_pedido || situacao || tipo_venda || total_liquido, ',' order by num_pedido) from pedidos),"
                 " (select count(*) from itens_pedido), (select count(*) from contas_receber),"
                 " (select count(*) from estoque_movimentacao), (select string_agg(estoque::text, ',' order by codigo) from estoque),"
                 " (select count(*) from logs))");
    }

    std::unique_ptr<BancoTeste> b;
    QDate hoje;
    QDateTime agora;
    QStringList perguntas, alertas, liberacoes;
    // The supervisor refuses unless a test says otherwise.
    bool libera = false;
};

TEST_F(FechamentoOS, FechaUmaVezComTitulosEstoqueEItemDeServico)
{
    // The loaded values are already formatted for the window: the document gets its punctuation
    // and the amount a decimal comma.
    const auto tela = kiv::services::os::carregaFechamento(principal(), 512);
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->cliente, QStringLiteral("MARIA"));
    EXPECT_EQ(tela->documento, QStringLiteral("123.456.789-01"));
    EXPECT_EQ(tela->pecas, QStringLiteral("40,00"));

    // A second workstation opened the same order before the first closed it.
    auto outra = kiv::shell::testing::conexaoTeste(b->db);
    // Taken before the first closing on purpose: its version is outdated by the time it is used
    // below.
    const PedidoFechamento daOutra = pedido(*outra);

    const auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos());
    ASSERT_EQ(r.desfecho, Desfecho::Fechada) << (r.mensagem ? r.mensagem->texto.toStdString() : "");
    // Comparing the whole list shows that this question was asked once and that no other was.
    EXPECT_EQ(perguntas, QStringList {QStringLiteral("Deseja realmente fechar essa OS?")});
    EXPECT_EQ(v("select situacao || ' ' || id_os_status || ' ' || (data_fechamento = current_date) || ' '"
                " || id_condicao_pagto || ' ' || id_modalidadepag from os where id_os = 512"),
              QStringLiteral("FECHADA 25 true 3 2"));
    // Both totals rise from 40 to 100, since the services value of 60 joins the parts order.
    EXPECT_EQ(v("select trim(situacao) || ' ' || tipo_venda || ' ' || total_bruto || ' ' || total_liquido"
                " || ' ' || (data_pedido = current_date) from pedidos where num_pedido = 40"),
              QStringLiteral("ATENDIDO VENDA 100.00 100.00 true"));
    // The services item takes the next number after items 1 and 2, with quantity 1, so its price
    // and total are the whole services value.
    EXPECT_EQ(v("select item_pedido || ':' || codigo_marca || ':' || quantidade || ':' || total from itens_pedido"
                " where num_pedido = 40 and id_produto = 90"),
              QStringLiteral("3:1:1.0000:60.00"));
    // Each parts and consumables line once, at its unit price.
    EXPECT_EQ(v("select string_agg(num_documento || ':' || id_produto || ':' || qtde || '@' || preco, ','"
                " order by num_documento, id_produto) from estoque_movimentacao where tipo_dcto = 'PE'"
                " and codigo_movimento_estoque = '5102'"),
              QStringLiteral("40:10:2.0000@15.0000,40:11:1.0000@10.0000,41:11:1.0000@10.0000"));
    // Filters: 10 less 2 gives 8. Oil: 10 less one on the parts order and one on the consumables
    // order also gives 8.
    EXPECT_EQ(v("select string_agg(estoque::text, ',' order by codigo) from estoque where codigo in (10, 11)"),
              QStringLiteral("8.0000,8.0000"));
    // 100 in three parts is 33.33 each with one cent over, which goes to the first title: 33.34 +
    // 33.33 + 33.33 = 100. The due dates follow the condition, 30 days to the first and 30 between
    // the others. The title number is the parts order padded to nine digits, then instalment and
    // count.
    EXPECT_EQ(v("select string_agg(titulo || '=' || valor || '@' || (data_vencimento - current_date) || ' os ' || id_os, ','"
                " order by titulo) from contas_receber"),
              QStringLiteral("000000040-001/003=33.34@30 os 512,000000040-002/003=33.33@60 os 512,"
                             "000000040-003/003=33.33@90 os 512"));
    EXPECT_EQ(v("select usuario || ' ' || tipo || ' ' || tabela || ' ' || descricao || ' ' || motivo from logs"),
              QStringLiteral("ANA ALERTA OS OS 512 FECHADA FECHAMENTO DE OS"));

    const QString depois = escrito();
    // The other workstation's window is older than the row: refused, it reloads.
    const auto r2 = kiv::services::os::fechaOS(*outra, logs(), daOutra, servicos());
    EXPECT_EQ(r2.desfecho, Desfecho::Recarregar);
    EXPECT_EQ(r2.mensagem->texto, QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados."));
    // Read again, the order is closed: refused as such, before any question.
    perguntas.clear();
    // This request carries the current version, so it gets past the check for changes and is
    // refused for the order's situation instead.
    const auto r3 = kiv::services::os::fechaOS(*outra, logs(), pedido(*outra), servicos());
    EXPECT_EQ(r3.desfecho, Desfecho::Recusada);
    EXPECT_EQ(r3.mensagem->texto, QStringLiteral("Essa OS já está fechada"));
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(escrito(), depois) << "nothing doubled";
}

TEST_F(FechamentoOS, DuasEstacoesAoMesmoTempoUmaSoFecha)
{
    auto outra = kiv::shell::testing::conexaoTeste(b->db);
    const PedidoFechamento a = pedido(principal());
    const PedidoFechamento c = pedido(*outra);
    // While the first workstation's question is open, the other closes the same order.
    auto s = servicos();
    // The second closing runs whole inside the first one's question, in the same thread. fechaOS
    // therefore must not hold a lock on the order while it asks: the inner call would wait for a
    // lock that cannot be released until it returns. The result Recarregar shows that the version
    // is compared again after the answer.
    s.confirma = [&](const QString&, const QString&) {
        // Uses a new servicos() and not s, whose confirma would call this lambda again.
        EXPECT_EQ(kiv::services::os::fechaOS(*outra, logs(), c, servicos()).desfecho, Desfecho::Fechada);
        return true;
    };
    const auto r = kiv::services::os::fechaOS(principal(), logs(), a, s);
    EXPECT_EQ(r.desfecho, Desfecho::Recarregar);
    // These counts are those of one closing: three titles, three stock movements, one services
    // item, one log row.
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("3"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("3"));
    EXPECT_EQ(v("select count(*) from itens_pedido where id_produto = 90"), QStringLiteral("1"));
    EXPECT_EQ(v("select total_liquido from pedidos where num_pedido = 40"), QStringLiteral("100.00"));
    EXPECT_EQ(v("select count(*) from logs"), QStringLiteral("1"));
}

// One input that must be refused, with the exact message expected.
struct Absurdo {
    const char* nome;
    // A text beginning with + or - is a number of days from today; other text is typed as it
    // stands.
    const char* data;        // the typed closing date; nullptr: today
    const char* preparo;     // a statement run first, or nullptr
    const char* mensagem;
    // By default three instalments with a modality that makes titles. The two rows with enormous
    // values use 1 and 6, the cash pair, which makes no titles.
    int condicao = 3;
    int modalidade = 2;
};

TEST_F(FechamentoOS, EntradaAbsurdaRecusadaSemGravarNada)
{
    // Each row breaks one rule and keeps clear of its neighbours. Six days back needs the opening
    // moved to ten days ago, or the date would also precede the opening; two days back is within
    // the five days but before yesterday's opening. 999999999999 has 12 digits against a limit of
    // 11. In the row after it the services have 11 and pass, but added to an order of 13 digits
    // they give 10099999999998, which has 14.
    const Absurdo casos[] = {
        {"vazia", "", nullptr, "'' não é uma data válida"},
        {"letras", "ab/cd/efgh", nullptr, "'ab/cd/efgh' não é uma data válida"},
        {"expoente", "1e3", nullptr, "'1e3' não é uma data válida"},
        {"dia impossível", "32/01/2025", nullptr, "'32/01/2025' não é uma data válida"},
        {"zeros", "00/00/0000", nullptr, "'00/00/0000' não é uma data válida"},
        {"amanhã", "+1", nullptr, "Data de fechamento superior a data atual"},
        {"seis dias atrás", "-6", "update os set data_os = current_date - 10", "Data de fechamento não pode ser mais de 5 dias atras"},
        {"antes da abertura", "-2", nullptr, "Data de fechamento anterior a data de abertura"},
        {"total negativo", nullptr, "update os set liquido = -60 where id_os = 512",
         "O campo Total Serviços não pode ser negativo."},
        {"serviços enormes", nullptr, "update os set liquido = 999999999999, liquido_geral = 999999999999 where id_os = 512",
         "O campo Total Serviços aceita no máximo 11 dígitos antes da vírgula.", 1, 6},
        {"pedido enorme", nullptr, "update os set liquido = 99999999999 where id_os = 512;"
                                   " update pedidos set total_liquido = 9999999999999 where num_pedido = 40",
         "O campo Total do pedido aceita no máximo 13 dígitos antes da vírgula.", 1, 6},
        {"parcela zero", nullptr, "update os set liquido = 0, liquido_geral = 0 where id_os = 512;"
                                  " update pedidos set total_liquido = 0 where num_pedido = 40",
         "O campo Valor da parcela precisa ser maior que zero."},
    };
    for (const Absurdo& c : casos) {
        SCOPED_TRACE(c.nome);
        b->sql("begin");
        if (c.preparo)
            b->sql(c.preparo);
        b->sql("commit");
        // Read after preparo, so the comparison covers only what fechaOS does.
        const QString antes = escrito();
        // The order is also read after preparo, so the request matches the changed row and the
        // refusal is about the input, not about an outdated version.
        PedidoFechamento p = pedido(principal(), c.condicao, c.modalidade);
        // The empty text fails this test, its first character being the terminator, and is typed
        // as it is. With nullptr neither branch runs and today's date from pedido() stays.
        if (c.data && (c.data[0] == '+' || c.data[0] == '-'))
            p.dataFechamento = hoje.addDays(QString::fromLatin1(c.data).toInt()).toString(QStringLiteral("dd/MM/yyyy"));
        else if (c.data)
            p.dataFechamento = QString::fromLatin1(c.data);
        const auto r = kiv::services::os::fechaOS(principal(), logs(), p, servicos());
        EXPECT_EQ(r.desfecho, Desfecho::Recusada);
        ASSERT_TRUE(r.mensagem);
        EXPECT_EQ(r.mensagem->texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(escrito(), antes);
        // Puts back the columns that the preparo statements change, so the next row starts from
        // the seeded amounts and opening date.
        b->sql("update os set liquido = 60, liquido_geral = 100, data_os = current_date - 1 where id_os = 512;"
               " update pedidos set total_liquido = 40 where num_pedido = 40");
    }
}

// The cash desk received 160,00 on the parts order: the closing does not bill it again on
// instalments, whether the cash desk took it before the window opened or while the user answered.
TEST_F(FechamentoOS, PedidoQueJaPassouPeloCaixaNaoEFaturadoDeNovo)
{
    const QString recusa = QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser alterado");
    // escrito() does not read the caixa table, so this text stays valid as the expected one after
    // the cash desk's rows are inserted and deleted.
    const QString antes = escrito();
    const auto caixa = [this] {
        b->sql("insert into caixa (tipo_registro, data, total, num_pedido, total_recebido, operacao)"
               " values ('VENDA', current_date, 160, 40, 160, '+')");
    };
    // Before the closing window.
    caixa();
    // Refused before the question: the user is not asked to confirm a closing that cannot happen.
    auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos());
    EXPECT_EQ(r.desfecho, Desfecho::Recusada);
    ASSERT_TRUE(r.mensagem);
    EXPECT_EQ(r.mensagem->texto, recusa);
    EXPECT_TRUE(perguntas.isEmpty());
    EXPECT_EQ(escrito(), antes);
    // While the question was on the screen: the closing's own transaction refuses it.
    b->sql("delete from caixa");
    ServicosFechamento s = servicos();
    // The row arrives after the first check has passed and before the answer is given, so only a
    // second check, made after the question, can find it.
    s.confirma = [&caixa](const QString&, const QString&) {
        caixa();
        return true;
    };
    r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), s);
    EXPECT_EQ(r.desfecho, Desfecho::Recusada);
    ASSERT_TRUE(r.mensagem);
    EXPECT_EQ(r.mensagem->texto, recusa);
    EXPECT_EQ(escrito(), antes);
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("0"));
}

TEST_F(FechamentoOS, DataDeFechamentoNosLimites)
{
    // Moves the opening well back so that it does not limit the dates below, and only the five-day
    // rule decides.
    b->sql("update os set data_os = current_date - 10 where id_os = 512");
    struct Caso {
        int dias;
        QTime hora;
        bool aceita;
    };
    // The age is measured from midnight of the typed date to the present hour. Four days back at
    // 15:00 is 4 days and 15 hours and passes; five days back at 15:00 is over five days and is
    // refused; five days back at midnight is exactly five and passes.
    for (const Caso& c : {Caso {0, QTime(15, 0), true}, Caso {-4, QTime(15, 0), true}, Caso {-5, QTime(15, 0), false},
                          Caso {-5, QTime(0, 0), true}}) {
        SCOPED_TRACE(c.dias);
        agora = QDateTime(hoje, c.hora);
        PedidoFechamento p = pedido(principal());
        p.dataFechamento = hoje.addDays(c.dias).toString(QStringLiteral("dd/MM/yyyy"));
        perguntas.clear();
        // Answering No stops after the date checks, so an accepted date is seen by the question.
        auto s = servicos();
        s.confirma = [this](const QString&, const QString& t) {
            perguntas << t;
            return false;
        };
        const auto r = kiv::services::os::fechaOS(principal(), logs(), p, s);
        // Desistiu means the date was accepted and the user then said no; a refused date does not
        // get as far as the question.
        EXPECT_EQ(r.desfecho, c.aceita ? Desfecho::Desistiu : Desfecho::Recusada);
    }
    // Answering no leaves the order open, even for the accepted dates.
    EXPECT_EQ(v("select situacao from os"), QStringLiteral("ABERTA"));
}

TEST_F(FechamentoOS, UmaFalhaNoMeioNaoDeixaNadaPelaMetade)
{
    // The database refuses the second title, as a full disk or a broken constraint would.
    b->sql("create function recusa_titulo() returns trigger language plpgsql as $$"
           " begin if new.titulo like '%-002/%' then raise exception 'disco cheio'; end if; return new; end $$;"
           "create trigger recusa_titulo before insert on contas_receber for each row execute function recusa_titulo();");
    const QString antes = escrito();
    const auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos());
    EXPECT_EQ(r.desfecho, Desfecho::Recusada);
    ASSERT_TRUE(r.mensagem);
    // The text comes from a database error, so the test asks only that there is one.
    EXPECT_FALSE(r.mensagem->texto.isEmpty());
    EXPECT_EQ(escrito(), antes);
    b->sql("drop trigger recusa_titulo on contas_receber");
    // The same order closes on the same connection once the trigger is gone, so the failed attempt
    // left neither an open transaction nor a half-closed order behind.
    EXPECT_EQ(kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos()).desfecho, Desfecho::Fechada);
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("3"));
}

TEST_F(FechamentoOS, AVistaSemTitulosEOSSemPedidoGanhaUm)
{
    // A cash condition with a modality that makes titles is refused.
    auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal(), 1, 2), servicos());
    EXPECT_EQ(r.mensagem->texto, QStringLiteral("Essa OS exige uma modalidade que tenha um número de parcelas maior que 1"));
    // The opposite mismatch: a condition of three instalments with a modality that makes no
    // titles.
    r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal(), 3, 6), servicos());
    EXPECT_EQ(r.mensagem->texto, QStringLiteral("Essa OS exige uma modalidade a prazo"));

    // No parts order: a new one of origin "OS" with the services item as its only item.
    b->sql("update os set num_pedido_pecas = null, num_pedido_consumo = null where id_os = 512");
    r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal(), 1, 6), servicos());
    ASSERT_EQ(r.desfecho, Desfecho::Fechada);
    // The sequence stood at 41. PostgreSQL sequences do not give numbers back on rollback, so 42
    // also shows that the two refusals above drew none.
    EXPECT_EQ(r.numPedidoPecas, 42);
    EXPECT_EQ(v("select num_pedido_pecas from os"), QStringLiteral("42"));
    EXPECT_EQ(v("select origem || ' ' || trim(situacao) || ' ' || tipo_venda || ' ' || total_liquido || ' ' || codigo_cliente"
                " from pedidos where num_pedido = 42"),
              QStringLiteral("OS ATENDIDO VENDA 60.00 5"));
    // The new order has no parts, so the services item gets number 1, not the 3 it gets on order
    // 40.
    EXPECT_EQ(v("select string_agg(item_pedido || ':' || id_produto, ',') from itens_pedido where num_pedido = 42"),
              QStringLiteral("1:90"));
    EXPECT_EQ(v("select count(*) from contas_receber"), QStringLiteral("0"));
}

TEST_F(FechamentoOS, CadaPedidoLigadoUmaVezEADataDigitada)
{
    // Saved in service: the consumables order was served and posted; the order has no parts order.
    b->sql("update os set num_pedido_pecas = null, data_os = current_date - 3 where id_os = 512;"
           "update pedidos set situacao = 'ATENDIDO' where num_pedido = 41;"
           "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, num_documento, codigo_movimento_estoque)"
           " values (11, 1, 1, 'PE', '41', '5102');"
           "update estoque set estoque = 9 where codigo = 11");
    PedidoFechamento p = pedido(principal(), 1, 6);
    // Two days back lies after the opening, set to three days ago above, and within the five-day
    // limit.
    p.dataFechamento = hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(kiv::services::os::fechaOS(principal(), logs(), p, servicos()).desfecho, Desfecho::Fechada);
    // The new parts order holds just the services item, which makes no stock movement, so the
    // single row is the one inserted above.
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("1")) << "the consumables are not posted twice";
    EXPECT_EQ(v("select estoque from estoque where codigo = 11"), QStringLiteral("9.0000"));
    // The date the user typed is the order's closing date and the sale's.
    EXPECT_EQ(v("select data_fechamento = current_date - 2 from os"), QStringLiteral("t"));
    // Order 41 was already served, yet it still receives the closing date; being served only
    // spares it a second posting.
    EXPECT_EQ(v("select string_agg(num_pedido || ' ' || (data_pedido = current_date - 2), ',' order by num_pedido)"
                " from pedidos where num_pedido in (41, 42)"),
              QStringLiteral("41 true,42 true")) << "the consumables order and the new parts order";
}

TEST_F(FechamentoOS, ItemDeServicoQueJaExisteLevaOValorUmaVez)
{
    // A services item left on the parts order (appended while the screen stayed open, or by an earlier
    // closing whose order was reopened): it takes the services value, the total carries it once.
    b->sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, preco_original, total)"
           " values (40, 3, 90, 1, 1, 25, 25, 25);"
           "update pedidos set total_liquido = 65, total_bruto = 65 where num_pedido = 40");
    // The parts order stands at 65, made of 40 in parts and 25 for the old services item. The
    // closing has to replace the 25 with 60 and reach 100; adding 60 to the total as it stands
    // would give 125.
    ASSERT_EQ(kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos()).desfecho, Desfecho::Fechada);
    EXPECT_EQ(v("select count(*) || ' ' || sum(total) from itens_pedido where num_pedido = 40 and id_produto = 90"),
              QStringLiteral("1 60.00"));
    EXPECT_EQ(v("select total_bruto || ' ' || total_liquido from pedidos where num_pedido = 40"), QStringLiteral("100.00 100.00"));
    // The titles are worked out from the corrected total, not from the 65 found on the order.
    EXPECT_EQ(v("select sum(valor) from contas_receber"), QStringLiteral("100.00"));
}

// The customer's credit: the company's two switches, the customer's position and the supervisor.
struct Credito {
    const char* nome;
    // SIM refuses a sale above the limit, NAO lets it through, and COM SENHA leaves it to the
    // supervisor. tituloBarra takes the same three values for a customer with overdue titles.
    const char* limiteBarra;
    const char* tituloBarra;
    const char* limite;
    bool vencido;
    // The supervisor's answer, the same for each release asked within the row.
    bool libera;
    int condicao;
    const char* mensagem;     // nullptr: closes
    // A refused release ends the closing at the first request. A granted one is asked for twice in
    // the same closing, hence 2.
    int liberacoes;           // supervisor releases asked
};

TEST_F(FechamentoOS, CreditoDoCliente)
{
    // The sale is worth 100, so a limit of 1000 leaves room and 50 does not. The last row has a
    // limit of 0 with the switch on SIM and still closes, because its condition is without
    // collection.
    const Credito casos[] = {
        {"dentro do limite", "SIM", "SIM", "1000", false, false, 3, nullptr, 0},
        {"acima do limite, SIM", "SIM", "NAO", "50", false, false, 3, "Valor do pedido ultrapassou limite de crédito", 0},
        {"acima, COM SENHA recusada", "COM SENHA", "NAO", "50", false, false, 3, "Valor do pedido ultrapassou limite de crédito", 1},
        {"acima, COM SENHA liberada", "COM SENHA", "NAO", "50", false, true, 3, nullptr, 2},
        {"acima, NAO", "NAO", "NAO", "50", false, false, 3, nullptr, 0},
        {"vencido, SIM", "NAO", "SIM", "1000", true, false, 3, "Cliente com títulos vencidos, venda não permitida", 0},
        {"vencido, COM SENHA liberada duas vezes", "NAO", "COM SENHA", "1000", true, true, 3, nullptr, 2},
        {"vencido, NAO", "NAO", "NAO", "1000", true, false, 3, nullptr, 0},
        {"carteira sem cobrança não olha o limite", "SIM", "NAO", "0", false, false, 7, nullptr, 0},
    };
    for (const Credito& c : casos) {
        SCOPED_TRACE(c.nome);
        // Reopens the order and removes what a closing in the previous row left, so that each row
        // can close again and count its own titles. The stock balances are not put back: they are
        // compared only within a row, through escrito().
        b->sql("delete from contas_receber; delete from logs; delete from estoque_movimentacao; delete from itens_pedido"
               " where id_produto = 90; update os set situacao = 'ABERTA', id_os_status = 19, data_fechamento = null;"
               " update pedidos set situacao = 'NAO ATENDIDO', total_liquido = 40, total_bruto = 40 where num_pedido = 40");
        b->sql(QStringLiteral("update empresa set limite_barra_venda = '%1', titulo_barra_venda = '%2';"
                              " update clientes_valor_credito set limite = %3")
                   .arg(QLatin1String(c.limiteBarra), QLatin1String(c.tituloBarra), QLatin1String(c.limite))
                   .toUtf8()
                   .constData());
        if (c.vencido)
            b->sql("insert into contas_receber (titulo, id_cliente, valor, data_vencimento, status, localizacao,"
                   " codigo_tipo_titulo) values ('VELHO', 5, 10, current_date - 40, 'NORMAL', 1, 1)");
        liberacoes.clear();
        libera = c.libera;
        // Read after the overdue title is inserted, so that title is part of the expected text
        // when the closing is refused.
        const QString antes = escrito();
        const auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal(), c.condicao, 2), servicos());
        EXPECT_EQ(liberacoes.size(), c.liberacoes) << liberacoes.join(QLatin1Char('\n')).toStdString();
        // std::as_const keeps the loop from detaching the Qt list, which a range-for over a
        // non-const one may do.
        for (const QString& l : std::as_const(liberacoes))
            EXPECT_TRUE(l.startsWith(QStringLiteral("B0100 master"))) << l.toStdString();
        if (c.mensagem) {
            EXPECT_EQ(r.desfecho, Desfecho::Recusada);
            ASSERT_TRUE(r.mensagem);
            EXPECT_EQ(r.mensagem->texto, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(escrito(), antes);
        } else {
            EXPECT_EQ(r.desfecho, Desfecho::Fechada) << (r.mensagem ? r.mensagem->texto.toStdString() : "");
            // The 2X condition without collection makes no titles.
            EXPECT_EQ(v("select count(*) from contas_receber where titulo <> 'VELHO'"),
                      c.condicao == 7 ? QStringLiteral("0") : QStringLiteral("3"));
        }
    }
}

TEST_F(FechamentoOS, ClienteSemCadastroDeCredito)
{
    // The limit switch is turned off here, yet a customer without a credit record is still
    // refused: the record is required apart from the switch.
    b->sql("delete from clientes_valor_credito; update empresa set limite_barra_venda = 'NAO'");
    const auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos());
    EXPECT_EQ(r.mensagem->texto, QStringLiteral("Cliente sem limite de credito"));
}

// A parts order of a hundred million units closes with its titles worked out to the cent.
TEST_F(FechamentoOS, QuantidadeGrandeFecha)
{
    // 99999999 filters at 15 make 1499999985, and the oil's 10 brings the order to 1499999995. The
    // credit limit is raised as well, because the company blocks sales above it and the seeded
    // 1000 would refuse this one.
    b->sql("update itens_pedido set quantidade = 99999999, total = 1499999985 where num_pedido = 40 and item_pedido = 1;"
           "update pedidos set total_bruto = 1499999995, total_liquido = 1499999995 where num_pedido = 40;"
           "update os set liquido_geral = 1500000065 where id_os = 512; update clientes_valor_credito set limite = 99999999999");
    const auto r = kiv::services::os::fechaOS(principal(), logs(), pedido(principal()), servicos());
    ASSERT_EQ(r.desfecho, Desfecho::Fechada) << (r.mensagem ? r.mensagem->texto.toStdString() : "");
    // The services add 60 to give 1500000055. A third of that does not come out in whole cents, so
    // the sum of the titles equals the total only if the leftover cent is billed too.
    EXPECT_EQ(v("select total_liquido || '|' || (select sum(valor) from contas_receber) from pedidos where num_pedido = 40"),
              QStringLiteral("1500000055.00|1500000055.00"));
    // 10 less 99999999 is -99999989: the closing does not refuse a sale larger than the stock, and
    // the balance goes negative.
    EXPECT_EQ(v("select estoque from estoque where codigo = 10"), QStringLiteral("-99999989.0000"));
}

} // namespace
