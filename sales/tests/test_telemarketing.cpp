// The telemarketing agenda against a real PostgreSQL, on a fixed clock: the due rule at its day
// boundaries, the computed columns, the credit boxes, contacts recorded, the simple screen's
// 30-day rule, the maintenance selection and transfer, the ranking and the offers.
#include "platform/db/Connection.h"
#include "sales/telemarketing/Agenda.h"
#include "sales/telemarketing/RelatoriosTeleMarketing.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::sales;
using namespace kiv::sales::telemarketing;
using kiv::platform::Decimal;
using kiv::shell::testing::BancoTeste;

// Googletest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace of QString, which these macros open when Qt is built inside one. With it a failed
// comparison prints the quoted text instead of googletest's generic output.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Thursday 5 March 2026 anchors the expected results: thirty days earlier is 3 February, because
// February 2026 has 28 days. Changing it means recalculating the seeded dates and the expected
// values.
const QDate kHoje(2026, 3, 5);

// Googletest builds a new fixture for each test, so each one starts with its own BancoTeste, the
// sellers and contact types seeded below and the clock back at 09:30. Tests add their own
// customers and orders on top.
class TelemarketingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("tmk"));
        // Seller codes differ on purpose from the user numbers (user 1 is seller 3), so mixing up
        // the two shows. VELHO is an inactive seller, VENDA has no days ahead and VISITA is an
        // inactive type; later tests depend on each of these.
        b->sql("insert into vendedores (codigo, nome, ativo, nome_de_usuario) values (3, 'JOAO', 'SIM', 1),"
               " (4, 'LUIZA', 'SIM', 2), (5, 'VELHO', 'NAO', 9);"
               "insert into tipo_historico (id_tipo_historico, tipo, ativo, dias_avanco) values (1, 'LIGACAO', 'SIM', 7),"
               " (2, 'VENDA', 'SIM', null), (3, 'VISITA', 'NAO', 3);");
        // The lambda reads the member at each call, so a test moves the time just by assigning
        // agora. The server date is a separate source and stays on kHoje even then.
        relogio.agora = [this] { return agora; };
        relogio.dataServidor = [] { return kHoje; };
    }
    Connection& conn() { return b->dm->dmgeral->UniConnection1; }
    // Joins the customer ids in listing order, so one string comparison checks both which
    // customers were selected and how they were sorted.
    static QString ids(const QList<Linha>& l)
    {
        QStringList s;
        for (const Linha& x : l)
            s << QString::number(inteiro(x, QStringLiteral("id_cliente")));
        return s.join(QLatin1Char(','));
    }
    std::unique_ptr<BancoTeste> b;
    // Contacts recorded with this value are stamped 09:30, which the edit check in
    // LancamentoDeContato expects to find again.
    QDateTime agora {kHoje, QTime(9, 30)};
    Relogio relogio;
};

TEST_F(TelemarketingTest, AgendaDoDia)
{
    // Customer 3 carries most of the edge cases: inactive, due today without an hour, last contact
    // dated after today, and two contacts on the same day whose later one has no type. Customer 1
    // has a login and password, customer 2 falls due tomorrow and customer 7 belongs to the other
    // seller.
    b->sql("insert into clientes (id_cliente, nome, vendedor, ativo, data_agendamento, hora_agendamento,"
           " data_ult_historico, data_ult_pedido, login, senha) values"
           " (1, 'SEM DATA', 3, 'SIM', null, null, null, null, 'loja', 'segredo'),"
           " (2, 'AMANHA', 3, 'SIM', '2026-03-06', null, null, null, null, null),"
           " (3, 'HOJE SEM HORA', 3, 'NAO', '2026-03-05', null, '2026-03-10', '2026-02-05', null, null),"
           " (4, 'HOJE 15H', 3, 'SIM', '2026-03-05', '15:00', null, null, null, null),"
           " (5, 'HOJE 10H', 3, 'SIM', '2026-03-05', '10:00', null, null, null, null),"
           " (6, 'ONTEM', 3, 'SIM', '2026-03-04', '08:00', null, null, null, null),"
           " (7, 'OUTRO VENDEDOR', 4, 'SIM', '2026-03-01', null, null, null, null, null);"
           "insert into clientes_telemarketing (id_cliente, data, hora, id_tipo_historico) values"
           " (3, '2026-03-01', '10:00', 1), (3, '2026-03-01', '11:00', null), (3, '2026-02-01', '18:00', 2),"
           " (4, '2026-03-02', '09:00', 2);");
    const Visao joao {false, vendedorDoUsuario(conn(), 1).codigo};
    EXPECT_EQ(joao.vendedor, 3);
    // A user tied to no seller gives code 0 rather than an error.
    EXPECT_EQ(vendedorDoUsuario(conn(), 77).codigo, 0);

    // Dated first by date, then the hourless, then the latest hour; the undated last; tomorrow not yet.
    auto agenda = agendaDevida(conn(), relogio, joao);
    // Only the date decides whether a customer is due: at 09:30 the customers set for 15:00 and
    // 10:00 are both listed already. Customer 2 waits for tomorrow and 7 is outside this seller's
    // view.
    EXPECT_EQ(ids(agenda), QStringLiteral("6,3,4,5,1"));
    // With the first flag true the seller code no longer restricts the list, so customer 7, dated
    // 1 March, comes first.
    EXPECT_EQ(ids(agendaDevida(conn(), relogio, {true, 0})), QStringLiteral("7,6,3,4,5,1"));
    EXPECT_EQ(ids(agendaDevida(conn(), relogio, joao, true)), QStringLiteral("6,4,5,1"));   // the inactive 3 left out
    // Just before midnight the next day's customer still waits; just after it he is due.
    agora = QDateTime(kHoje, QTime(23, 59, 59));
    EXPECT_FALSE(ids(agendaDevida(conn(), relogio, joao)).contains(QLatin1Char('2')));
    agora = QDateTime(kHoje.addDays(1), QTime(0, 0));
    // Customer 2 now comes after the customers dated 5 March but still ahead of the undated
    // customer 1. The result is not stored in agenda, which keeps the rows read at 09:30 for the
    // checks below.
    EXPECT_EQ(ids(agendaDevida(conn(), relogio, joao)), QStringLiteral("6,3,4,5,2,1"));

    // Computed columns: days either way from the server date; the latest row's type, empty untyped.
    const Linha& c3 = agenda[1];
    // The last contact is dated 10 March, five days after the server date, and still gives a
    // positive 5. The last order, on 5 February, gives 28.
    EXPECT_EQ(inteiro(c3, QStringLiteral("dias")), 5);
    EXPECT_EQ(inteiro(c3, QStringLiteral("total")), 28);
    // The latest contact is the one of 1 March at 11:00, which has no type. The column stays empty
    // instead of falling back to the LIGACAO of 10:00 the same day.
    EXPECT_EQ(texto(c3, QStringLiteral("tp")), QString());
    EXPECT_EQ(texto(agenda[2], QStringLiteral("tp")), QStringLiteral("VENDA"));
    // Customer 1 has neither a contact nor an order date, so both day counts are null and cannot
    // be mistaken for zero days.
    EXPECT_TRUE(agenda[4].value(QStringLiteral("dias")).isNull());
    EXPECT_TRUE(agenda[4].value(QStringLiteral("total")).isNull());
    // The columns, in order, and never the store login or password.
    EXPECT_EQ(QStringList(agenda[0].keys()).size(), colunasAgenda().size());
    for (const QString& c : colunasAgenda())
        EXPECT_TRUE(agenda[0].contains(c)) << c.toStdString();
    EXPECT_FALSE(agenda[0].contains(QStringLiteral("login")));
    EXPECT_FALSE(agenda[0].contains(QStringLiteral("senha")));
    EXPECT_EQ(colunasAgenda().first(), QStringLiteral("id_cliente"));
    EXPECT_EQ(colunasAgenda().last(), QStringLiteral("tp"));

    // The first number is the count passed in. The second is counted in the database for the view:
    // customers 1 to 6, including the inactive 3 and the not yet due 2.
    EXPECT_EQ(contadores(conn(), 5, joao), (QStringList {QStringLiteral("Clientes de hoje: 5"), QStringLiteral("Clientes total: 6")}));
    // The lookup by customer takes no view, so it finds a customer of another seller too; id 0
    // gives an empty list.
    EXPECT_EQ(ids(agendaDoCliente(conn(), relogio, 7)), QStringLiteral("7"));
    EXPECT_TRUE(agendaDoCliente(conn(), relogio, 0).isEmpty());
}

TEST_F(TelemarketingTest, CaixasDeCredito)
{
    // For customer 1 the total is the limit of 1000 plus the unused credit of 200; the 999 already
    // has a use date and is left out. Of the receivables only the open 300 reduces the rest to
    // 900: the 50 is fully paid, the 70 is cancelled, and the 80 has neither a paid value nor a
    // location.
    b->sql("insert into clientes (id_cliente, nome) values (1, 'A'), (2, 'B');"
           "insert into clientes_valor_credito (id_cliente, limite) values (1, 1000), (2, 0);"
           "insert into clientes_credito_compra (id_cliente, valor, data_utilizacao) values (1, 200, null),"
           " (1, 999, '2026-01-01'), (2, 150, null);"
           "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA');"
           "insert into contas_receber (id_cliente, valor, status, valor_pago, localizacao) values"
           " (1, 300, 'NORMAL', 0, 1), (1, 50, 'NORMAL', 50, 1), (1, 70, 'CANCELADO', null, 1), (1, 80, 'NORMAL', null, null);");
    const auto a = creditoCliente(conn(), 1);
    EXPECT_EQ(a.textoTotal(), QStringLiteral("R$ 1.200,00"));
    EXPECT_EQ(a.textoRestante(), QStringLiteral("R$ 900,00"));
    const auto bb = creditoCliente(conn(), 2);
    // With a zero limit the total is just the unused credit of 150, and the text comes without the
    // "R$ " prefix. Customer 9 has no rows at all and shows 0,00 in the same way.
    EXPECT_EQ(bb.textoTotal(), QStringLiteral("150,00"));
    EXPECT_EQ(bb.textoRestante(), QStringLiteral("150,00"));
    EXPECT_EQ(creditoCliente(conn(), 9).textoRestante(), QStringLiteral("0,00"));
}

TEST_F(TelemarketingTest, LancamentoDeContato)
{
    // The test keeps a single customer because the later queries on clientes have no where clause
    // and expect one row.
    b->sql("insert into clientes (id_cliente, nome, vendedor, hora_agendamento) values (1, 'A', 3, '14:00')");
    NovoContato c {1, 1, QStringLiteral("LIGOU"), kHoje, std::nullopt, 3};
    struct Caso {
        QDate data;
        std::optional<QString> recusa;
    };
    // Both ends of the allowed range are inclusive: today and the same day six months ahead, 5
    // September, pass, while yesterday and 5 October are refused. An empty optional means the
    // contact is accepted.
    for (const Caso& k : {Caso {kHoje, std::nullopt}, Caso {kHoje.addDays(-1), QStringLiteral("Data de agendamento tem que ser maior ou igual que hoje")},
                          Caso {kHoje.addMonths(6), std::nullopt},
                          Caso {kHoje.addMonths(7), QStringLiteral("Data de agendamento tem que ser inferior a 6 meses")}}) {
        SCOPED_TRACE(k.data.toString().toStdString());
        c.agendamento = k.data;
        EXPECT_EQ(recusaContato(c, agora), k.recusa);
    }
    // The scheduling date is still the refused one from the last case, seven months ahead, so this
    // also shows that a blank field is reported before a bad date.
    c.historico.clear();
    EXPECT_EQ(recusaContato(c, agora), QStringLiteral("Preencha todos os campos"));

    // The proposal follows the type's days ahead; an empty one proposes today.
    const auto tipos = tiposAtivos(conn());
    // Of the three seeded types the inactive VISITA is left out. The assertion stops the test
    // before the two indexed reads below could run past the end.
    ASSERT_EQ(tipos.size(), 2);
    EXPECT_EQ(propostaAgendamento(agora, tipos[0].diasAvanco), kHoje.addDays(7));
    EXPECT_EQ(propostaAgendamento(agora, tipos[1].diasAvanco), kHoje);

    // Without "Hora": one row, the earlier hour stays.
    gravaContato(conn(), {1, 1, QStringLiteral("LIGOU"), kHoje.addDays(7), std::nullopt, 3}, agora);
    // In PostgreSQL, joining with a null gives null, so this one string also proves that all three
    // columns are filled. The last contact date comes from agora, not from the scheduled date.
    EXPECT_EQ(b->value("select data_agendamento || '|' || hora_agendamento || '|' || data_ult_historico from clientes"),
              QStringLiteral("2026-03-12|14:00:00|2026-03-05"));
    // With "Hora": the contact and the scheduling row, both agenda columns.
    gravaContato(conn(), {1, 1, QStringLiteral("RETORNAR"), kHoje.addDays(2), QTime(16, 45), 3}, agora);
    // One row from the first call plus two from the second.
    EXPECT_EQ(b->value("select count(*) from clientes_telemarketing"), QStringLiteral("3"));
    // The scheduling row has no type id, and without the coalesce that null would turn the whole
    // joined value into null.
    EXPECT_EQ(b->value("select historico || '|' || tipo || '|' || coalesce(id_tipo_historico::text, '-') from"
                       " clientes_telemarketing where tipo = 'AGENDAMENTO'"),
              QStringLiteral("Agedamento para dia 07/03/2026 e hora 16:45|AGENDAMENTO|-"));
    EXPECT_EQ(b->value("select data_agendamento || '|' || hora_agendamento from clientes"), QStringLiteral("2026-03-07|16:45:00"));
    const auto hist = historicoCliente(conn(), 1);
    ASSERT_EQ(hist.size(), 3);
    EXPECT_EQ(texto(hist.last(), QStringLiteral("vendedor")), QStringLiteral("JOAO"));

    // The edit writes the picked date, and the time only with "Hora".
    EdicaoHistorico e {inteiro(hist.last(), QStringLiteral("id_clientes_telemarketing")), 1, 1, QStringLiteral("CORRIGIDO"),
                       kHoje.addDays(-3), std::nullopt, 4};
    // A date three days back is accepted here, whereas recusaContato refuses even yesterday: the
    // edit changes the date of the contact itself, not the scheduled one.
    ASSERT_FALSE(recusaEdicao(e));
    gravaEdicao(conn(), e);
    // The hour remains the 09:30 stamped when the contact was recorded, since the edit carries no
    // time, while text, date and seller are replaced.
    EXPECT_EQ(b->value("select historico || '|' || data || '|' || hora || '|' || id_vendedor from clientes_telemarketing"
                       " where historico = 'CORRIGIDO'"),
              QStringLiteral("CORRIGIDO|2026-03-02|09:30:00|4"));
}

TEST_F(TelemarketingTest, ListaSimplesERegraDosTrintaDias)
{
    // Customers 1 and 2 sit on either side of the limit, 30 and 31 days since the last contact.
    // Customer 4 has an old contact but an order four days ago, 5 is inactive and 6 belongs to the
    // other seller.
    b->sql("insert into clientes (id_cliente, nome, vendedor, ativo, data_ult_historico, data_ult_pedido, cidade) values"
           " (1, 'TRINTA', 3, 'SIM', '2026-02-03', null, 'CAMPINAS'),"
           " (2, 'TRINTA E UM', 3, 'SIM', '2026-02-02', null, 'SANTOS'),"
           " (3, 'NUNCA', 3, 'SIM', null, null, 'CAMPINAS'),"
           " (4, 'COMPROU', 3, 'SIM', '2026-01-01', '2026-03-01', 'CAMPINAS'),"
           " (5, 'INATIVO', 3, 'NAO', null, null, 'CAMPINAS'),"
           " (6, 'DA LUIZA', 4, 'SIM', null, null, 'CAMPINAS');");
    const Visao joao {false, 3};
    FiltroSimples f;
    // The default filter lists those without contact for more than 30 days: 31 days counts,
    // exactly 30 does not, and a customer with no contact at all is included. The recent order
    // keeps customer 4 out.
    EXPECT_EQ(ids(listaClientes(conn(), relogio, joao, f).linhas), QStringLiteral("2,3"));
    f.semContato = false;
    // Without the 30-day rule the oldest contact comes first and the customer with no contact
    // last; the inactive 5 stays out.
    EXPECT_EQ(ids(listaClientes(conn(), relogio, joao, f).linhas), QStringLiteral("4,2,1,3"));
    // A filtered listing by city reaches every seller's customers.
    f.filtrado = true;
    f.semContato = false;
    f.cidade = QStringLiteral("CAMP");
    // Part of the city name is enough. Customers 6 and 3 both have no contact date, and DA LUIZA
    // comes before NUNCA.
    EXPECT_EQ(ids(listaClientes(conn(), relogio, joao, f).linhas), QStringLiteral("4,1,6,3"));
    // A date range with one date only sets nothing.
    f.tipoData = QStringLiteral("ÚLTIMA LIGAÇÃO");
    f.de = QDate(2026, 1, 1);
    EXPECT_FALSE(listaClientes(conn(), relogio, joao, f).periodo);
    f.ate = QDate(2026, 2, 3);
    const auto periodo = listaClientes(conn(), relogio, joao, f);
    // Both ends of the period count: customer 1 was contacted on its last day and customer 4 on
    // its first. Customer 2 falls inside the dates too, but the city filter set above still
    // applies and he is in SANTOS.
    EXPECT_EQ(ids(periodo.linhas), QStringLiteral("1,4"));
    EXPECT_EQ(periodo.periodo, QStringLiteral("DATA DO ÚLTIMO CONTATO: 01/01/2026 A 03/02/2026"));
    // Row 1 is customer 4: his contact of 1 January is older than the limit, but the order of 1
    // March is enough to make the answer false.
    EXPECT_TRUE(semContatoDesde(periodo.linhas[1], kHoje.addDays(-30)) == false);
    EXPECT_EQ(ids(pesquisaClientes(conn(), QStringLiteral("tri"), false)), QStringLiteral("1,2"));
    EXPECT_EQ(ids(pesquisaClientes(conn(), QStringLiteral("um"), true)), QStringLiteral("2"));
}

TEST_F(TelemarketingTest, ManutencaoETransferencia)
{
    // The latest contacts lie 44, 30, 29 and 60 days back for customers 1 to 4, placing two
    // exactly on the ends of the 30 to 60 range and one just outside; customer 5 has none.
    b->sql("insert into clientes (id_cliente, nome, vendedor, ativo, data_ult_pedido) values"
           " (1, 'CLIENTE COM UM NOME BEM COMPRIDO', 3, 'SIM', '2026-01-01'), (2, 'B', 3, 'SIM', null),"
           " (3, 'C', 3, 'SIM', '2026-03-01'), (4, 'D', 3, 'SIM', null), (5, 'E', 3, 'SIM', null), (6, 'F', 4, 'SIM', null);"
           "insert into clientes_telemarketing (id_cliente, data, hora, id_tipo_historico) values"
           " (1, '2026-01-20', '10:00', 1), (2, '2026-02-03', '10:00', 1), (3, '2026-02-04', '10:00', 1),"
           " (4, '2026-01-04', '10:00', 1);");
    FiltroManutencao f;
    f.vendedor = 3;
    auto linhas = filtraManutencao(conn(), f, agora);
    ASSERT_EQ(linhas.size(), 5);
    // By seller, then customer: B, C, CLIENTE…, D, E.
    EXPECT_EQ(linhas[2].cliente, QStringLiteral("CLIENTE COM UM NOME "));
    // From 20 January to 5 March is 11 + 28 + 5 = 44 days, and from the order of 1 January 30 + 28
    // + 5 = 63.
    EXPECT_EQ(linhas[2].diasSemContato, QStringLiteral("44"));
    EXPECT_EQ(linhas[2].diasSemVenda, 63);
    // Customer E was not contacted, so the day count is an empty text and the date is invalid;
    // code reading these fields has to allow for both.
    EXPECT_TRUE(linhas[4].diasSemContato.isEmpty());
    EXPECT_FALSE(linhas[4].dataContato.isValid());

    struct Caso {
        const char* de;
        const char* ate;
        int esperados;
    };
    // "Por dias" 30 to 60: latest contact between 60 and 30 days ago; reversed selects nobody.
    for (const Caso& k : {Caso {"30", "60", 3}, Caso {"60", "30", 0}, Caso {"30", "", 5}}) {
        FiltroManutencao g = f;
        g.contato = QStringLiteral("Por dias");
        g.diasDe = QString::fromLatin1(k.de);
        g.diasAte = QString::fromLatin1(k.ate);
        EXPECT_EQ(filtraManutencao(conn(), g, agora).size(), k.esperados) << k.de << "-" << k.ate;
    }
    FiltroManutencao semCompra = f;
    semCompra.diasSemCompra = QStringLiteral("30");
    // Only the order of 1 January is old enough. Customers without any order date are not
    // selected, however long they have gone without buying.
    EXPECT_EQ(filtraManutencao(conn(), semCompra, agora).size(), 1);

    // Two of five marked, then all flipped: the other three are marked.
    linhas[0].ok = linhas[1].ok = true;
    inverteMarcas(linhas);
    EXPECT_EQ(transfereClientes(conn(), linhas, 4), 3);
    EXPECT_EQ(b->value("select string_agg(id_cliente || ':' || vendedor, ',' order by id_cliente) from clientes"),
              QStringLiteral("1:4,2:3,3:3,4:4,5:4,6:4"));
    EXPECT_EQ(filtraManutencao(conn(), f, agora).size(), 2);
}

TEST_F(TelemarketingTest, RankingPorProdutoEOfertas)
{
    // Order 3 has two lines of the same product and the status EXCLUIDO, order 5 is dated after
    // the period and order 4 belongs to the other seller's customer.
    b->sql("insert into clientes (id_cliente, nome, vendedor) values (1, 'ANA', 3), (2, 'BIA', 3), (3, 'CAIO', 4);"
           "insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao) values"
           " (1, '2026-01-10', 1, 'ATENDIDO'), (2, '2026-02-10', 2, 'ATENDIDO'), (3, '2026-02-11', 2, 'EXCLUIDO'),"
           " (4, '2026-02-12', 3, 'ATENDIDO'), (5, '2026-04-01', 1, 'ATENDIDO');"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco) values"
           " (1, 1, 10, 1, 2.5, 1), (2, 1, 10, 1, 1.5, 1), (3, 1, 10, 1, 2, 1), (3, 2, 10, 1, 1, 1),"
           " (4, 1, 10, 1, 9, 1), (5, 1, 10, 1, 1, 1);");
    // 2.5 and 3.5 units: 2 + 4 = 6; the latest order may lie outside the period.
    const Ranking r = rankingPorProduto(conn(), 10, QDate(2026, 1, 1), QDate(2026, 3, 1), {false, 3});
    ASSERT_EQ(r.linhas.size(), 2);
    EXPECT_EQ(r.linhas[0].cliente, QStringLiteral("BIA"));
    // 1.5 from order 2 plus 2 and 1 from order 3, whose EXCLUIDO status does not keep it out of
    // the sum.
    EXPECT_EQ(r.linhas[0].qtd, Decimal::parse(u"4.5"));
    // ANA ranks by the 2.5 units bought inside the period, yet the order number and date shown are
    // those of her latest purchase, order 5 of 1 April.
    EXPECT_EQ(r.linhas[1].pedido, 5);
    EXPECT_EQ(r.linhas[1].ultimaCompra, QDate(2026, 4, 1));
    // Lowers BIA to 1.5 + 1 + 1 = 3.5 units, so that both sellers' rows end in a half: rounding
    // each half upwards would give 3 + 4 = 7 instead of the expected 6.
    b->sql("update itens_pedido set quantidade = 1 where num_pedido = 3 and item_pedido = 1");
    EXPECT_EQ(rankingPorProduto(conn(), 10, QDate(2026, 1, 1), QDate(2026, 3, 1), {false, 3}).qtdTotal, Decimal(6));
    EXPECT_EQ(rankingPorProduto(conn(), 10, QDate(2026, 1, 1), QDate(2026, 3, 1), {true, 0}).linhas.size(), 3);

    // Offers: active rows with a standing discount; buyers of the seller, one row per date.
    b->sql("insert into marca (codigo, marca) values (1, 'ACME');"
           "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, 'P11', 'PORCA');"
           "insert into estoque (codigo, codigo_marca, ativo, desconto_varejo, desconto_atacado) values"
           " (10, 1, 'SIM', 5, 0), (11, 1, 'NAO', 5, 5);");
    const auto o = ofertas(conn());
    ASSERT_EQ(o.size(), 1);
    // The discount is stored as a percentage already, so 5 prints as 5,00% and is not multiplied
    // by 100.
    EXPECT_EQ(decimal(o[0], QStringLiteral("desconto_varejo")).format(u"#0.00%"), QStringLiteral("5,00%"));
    EXPECT_EQ(decimal(o[0], QStringLiteral("desconto_atacado")).format(u"#0.00%"), QStringLiteral("0,00%"));
    const auto c = compradores(conn(), 10, 3);
    // ANA on 1 April and 10 January, BIA on 11 and 10 February, newest first. No period applies
    // here, and the two lines of order 3 form one row with a count of 2.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(data(c[0], QStringLiteral("data_pedido")), QDate(2026, 4, 1));
    EXPECT_EQ(inteiro(c[1], QStringLiteral("contagem")), 2);
    EXPECT_TRUE(ofertas(conn()).size() == 1 && compradores(conn(), 10, 99).isEmpty());
}

TEST_F(TelemarketingTest, RelatoriosDeTelemarketing)
{
    // The orders separate the rules: order 2 is an ORÇAMENTO, which must not count as a sale, and
    // order 3 belongs to the inactive seller 5.
    b->sql("insert into clientes (id_cliente, nome) values (1, 'ANA');"
           "insert into clientes_telemarketing (id_cliente, data, hora, id_tipo_historico, id_vendedor) values"
           " (1, '2026-03-01', '10:00', 1, 3), (1, '2026-03-02', '10:00', 2, 3), (1, '2026-03-03', '10:00', null, 3),"
           " (1, '2026-03-02', '11:00', 1, 4);"
           "insert into pedidos (num_pedido, data_pedido, hora_pedido, codigo_cliente, codigo_vendedor, tipo_venda, situacao,"
           " total_liquido) values (1, '2026-03-02', '12:00', 1, 3, 'VENDA', 'ATENDIDO', 100),"
           " (2, '2026-03-02', '12:00', 1, 3, 'ORÇAMENTO', 'ATENDIDO', 50), (3, '2026-03-02', '13:00', 1, 5, 'VENDA', 'ATENDIDO', 7);");
    FiltroRelatorio f {0, 0, 0, true, QDate(2026, 3, 1), QDate(2026, 3, 31)};
    const auto ult = ultimasLigacoes(conn(), f);
    ASSERT_EQ(ult.size(), 4);
    EXPECT_EQ(texto(ult[1], QStringLiteral("tipo")), QString());   // "VENDA" shown empty
    // Productivity: sellers with sales only; "VENDA" and untyped rows not counted; inactive left out.
    const auto prod = produtividade(conn(), f, false);
    // LUIZA has a call but no sale, and VELHO has a sale but is inactive, which leaves JOAO with
    // one order, as the ORÇAMENTO is not counted.
    ASSERT_EQ(prod.size(), 1);
    EXPECT_EQ(prod[0].nome, QStringLiteral("JOAO"));
    EXPECT_EQ(prod[0].totalPedidos, 1);
    EXPECT_EQ(prod[0].contagens, (QList<QPair<QString, int>> {{QStringLiteral("LIGACAO"), 1}}));
    // Sales and calls: every seller, "VENDA" and untyped rows together under "".
    const auto todos = produtividade(conn(), f, true);
    ASSERT_EQ(todos.size(), 3);
    EXPECT_EQ(todos[0].contagens, (QList<QPair<QString, int>> {{QString(), 2}, {QStringLiteral("LIGACAO"), 1}}));
    EXPECT_EQ(tituloRelatorio(1, f), QStringLiteral("RELATÓRIO DE PRODUTIVIDADE TELEVENDAS 01/03/2026 até 31/03/2026"));
    f.porData = false;
    // Without the period the title has a different wording; it is not the dated one with its dates
    // removed.
    EXPECT_EQ(tituloRelatorio(1, f), QStringLiteral("RELATÓRIO DE PRODUTIVIDADE DO TELEMARKETING"));
    EXPECT_EQ(tituloRelatorio(0, f), QStringLiteral("RELATÓRIO DE ÚLTIMAS LIGAÇÕES"));
    const QStringList vl = textoRelatorio(conn(), 2, f, QStringLiteral("LOJA"));
    // 100 from JOAO plus 7 from the inactive VELHO; the ORÇAMENTO of 50 is left out.
    EXPECT_TRUE(vl.contains(QStringLiteral("TOTAL EM VENDAS GERAL: R$ 107,00")));

    // The printed layouts: title, company, the lines and the totals on the first page.
    const auto textos = [](RelatorioTeleMarketing& r) {
        QStringList t;
        for (const auto& i : r.report().renderPage(0).items)
            t << i.text;
        return t;
    };
    // The title checks above switched the period off; it must be on again for the printed title to
    // carry the dates.
    f.porData = true;
    RelatorioTeleMarketing ultimas(conn(), 0, f, QStringLiteral("LOJA"));
    EXPECT_EQ(ultimas.linhas().rowCount(), 4);
    const QStringList u = textos(ultimas);
    EXPECT_TRUE(u.contains(QStringLiteral("RELATÓRIO DE ÚLTIMAS LIGAÇÕES  01/03/2026 até 31/03/2026"))) << u.join(u'|').toStdString();
    EXPECT_TRUE(u.contains(QStringLiteral("Empresa: LOJA")));
    EXPECT_TRUE(u.contains(QStringLiteral("ANA")));
    RelatorioTeleMarketing produtiv(conn(), 1, f, QStringLiteral("LOJA"));
    const QStringList pr = textos(produtiv);
    EXPECT_TRUE(pr.contains(QStringLiteral("Qtd de vendas: 1"))) << pr.join(u'|').toStdString();
    EXPECT_TRUE(pr.contains(QStringLiteral("Total: 1")));
    // The productivity layout totals 100,00 where the sales and calls report gives 107,00, because
    // the inactive seller's sale of 7 is not part of it.
    EXPECT_TRUE(pr.contains(QStringLiteral("TOTAL EM VENDAS GERAL: R$ 100,00")));
    RelatorioTeleMarketing vendas(conn(), 2, f, QStringLiteral("LOJA"));
    EXPECT_EQ(vendas.linhas().rowCount(), 5);   // three contacts of JOAO, one of LUIZA, one sale of JOAO
}

} // namespace
