// The dashboard and the notifications window over a throwaway database.
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/GraficoVendas.h"
#include "shell/screens/TfrmDashboard.h"
#include "shell/screens/TfrmNotificacoes.h"
#include "shell/testing/BancoTeste.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Runs the dashboard and the notifications window against a database built for the test, with user
// 1, ANA, put in as the logged-in user. A test inserts its rows, creates the window, calls
// FormShow and then the click and timer handlers directly, so no real timer has to fire. Results
// are read back from labels, chart and datasets, from the recorded dialogs, and from the tables
// through banco. The windows are locals of the test bodies, so they are gone before the fixture's
// database and dialog recorder are destroyed.
class DashboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("dash"));
        banco->sql("insert into usuarios (idusuario, nome) values (1, 'ANA'), (2, 'BETO')");
        // Takes the place of a login: the shared login dataset is closed, pointed at ANA's row and
        // reopened, so the windows find user 1 there.
        auto& login = banco->dm->dmgeral->qryLogin;
        login.close();
        login.setSql(QStringLiteral("select idusuario, nome from usuarios where idusuario = 1"));
        login.open();
    }
    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    FakeDialogService dialogs;
};

TEST_F(DashboardTest, DaySummaryAndSalesPerSeller)
{
    // The orders label is net of freight: 1000.50 + 250 + 99.5 = 1350.00, less 0.50 + 10 = 10.50,
    // gives 1.339,50. The null freight of order 3 has to count as zero, or that order would drop
    // out of the sum. Order 4 and the cash row of 9 are dated the day before and must not appear
    // in any figure.
    banco->sql("insert into vendedores (codigo, nome) values (1, 'CARLA'), (2, 'DIEGO');"
               "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, total_liquido, valor_frete) values"
               " (1, '2026-12-21', 1, 1000.50, 0.50), (2, '2026-12-21', 2, 250, 10), (3, '2026-12-21', 1, 99.5, null),"
               " (4, '2026-12-20', 2, 777, 0);"
               "insert into caixa (tipo_registro, data, total, id_contas_receber) values"
               " ('VENDA', '2026-12-21', 120.25, null), ('RECEBIMENTO', '2026-12-21', 300, 5), ('VENDA', '2026-12-20', 9, null)");
    TfrmDashboard w(*banco->dm->dmgeral, dialogs, [](const QString&, const QString&) { return true; });
    // The clock has to be replaced before FormShow, which loads the figures for the day it gives.
    w.hoje = [] { return QDate(2026, 12, 21); };
    w.FormShow();
    EXPECT_EQ(w.lblPedidos->text(), QStringLiteral("1.339,50"));
    EXPECT_EQ(w.lblCaixa->text(), QStringLiteral("120,25"));
    EXPECT_EQ(w.lblBanco->text(), QStringLiteral("300,00"));
    auto barras = w.grafico->barras();
    // The order of the bars is not part of what is tested, so they are sorted by seller name
    // before being compared by index.
    std::sort(barras.begin(), barras.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(barras.size(), 2);
    EXPECT_EQ(barras[0].first, QStringLiteral("CARLA"));
    // The bars keep the freight in, unlike the label: CARLA has 1000.50 + 99.5 = 1100.00.
    EXPECT_EQ(barras[0].second.format(u"0.00"), QStringLiteral("1100,00"));
    EXPECT_EQ(barras[1].second.format(u"0.00"), QStringLiteral("250,00"));

    // left open over midnight: still the day it was opened on
    w.hoje = [] { return QDate(2026, 12, 22); };
    // The refresh must not move on to the new day: there are no orders on the 22nd, so following
    // the clock would turn the label to 0,00.
    w.tmr1Timer();
    EXPECT_EQ(w.lblPedidos->text(), QStringLiteral("1.339,50"));
}

TEST_F(DashboardTest, EmptyDayShowsZeros)
{
    TfrmDashboard w(*banco->dm->dmgeral, dialogs, [](const QString&, const QString&) { return true; });
    w.hoje = [] { return QDate(2026, 12, 21); };
    w.FormShow();
    // A sum over no rows is null in SQL; the labels must still show a formatted zero.
    for (QLabel* l : {w.lblPedidos, w.lblCaixa, w.lblBanco})
        EXPECT_EQ(l->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(w.grafico->barras().isEmpty());
}

TEST_F(DashboardTest, OnlyTheMasterOfB0100AnswersReleasesWithHisPassword)
{
    // ANA holds master of the dashboard; the database checks her password before it writes an answer.
    {
        // The stored hash is made from the lower-case "ana"; the answers typed further down are
        // checked against it.
        kiv::platform::db::Query u(banco->admin(),
                                   QStringLiteral("update usuarios set senha = :s where idusuario = 1"));
        u.setParam(QStringLiteral("s"), kiv::platform::crypto::hashPassword(QStringLiteral("ana"),
                                                                             kiv::platform::crypto::kMinimumPasswordIterations));
        u.execSql();
    }
    banco->sql("insert into acesso (usuarioid, programa, acesso, master) values (1, 'B0100', 'SIM', 'SIM');"
               "insert into liberacao_master (id_liberacao_master, tipo, chave, msg) values"
               " (1, 'DESCONTO', '10', 'Pedido 10 desconto 15%'), (2, 'CREDITO', '11', 'Pedido 11 limite')");
    QStringList pedidos;
    bool master = false;
    // The lambda records what it is asked and reads master by reference, so the test can change
    // the window's own answer later without building a new window.
    TfrmDashboard w(*banco->dm->dmgeral, dialogs, [&](const QString& codigo, const QString& coluna) {
        pedidos << codigo + QLatin1Char('/') + coluna;
        return master;
    });
    w.FormShow();
    ASSERT_EQ(w.qryLiberacao.recordCount(), 2);
    w.Liberar1Click();
    // One entry proves that opening the window asks for no permission, and that the click asks
    // once, for the master column.
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("B0100/master")});
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(banco->value("select count(*) from liberacao_master where liberado is null"), QStringLiteral("2"));

    master = true;
    // A wrong password, and a cancelled prompt, answer nothing.
    dialogs.clear();
    // Answers for the password prompt are set before the click, because the click handler asks for
    // the password while it runs.
    dialogs.answerInput(QStringLiteral("errada"));
    w.qryLiberacao.first();
    w.Liberar1Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Senha inválida"));
    // Moves the recorded failure an hour into the past, so that the wrong password just typed no
    // longer counts as recent when the right one is given.
    banco->sql("update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'");
    dialogs.cancelInput();
    w.Liberar1Click();
    EXPECT_EQ(banco->value("select count(*) from liberacao_master where liberado is null"), QStringLiteral("2"));

    dialogs.answerInput(QStringLiteral("ana"));
    w.Liberar1Click();
    w.qryLiberacao.next();
    // The password in capitals is accepted too, although the hash was made from "ana".
    dialogs.answerInput(QStringLiteral("ANA"));
    w.Noliberar1Click();
    EXPECT_EQ(banco->value("select liberado from liberacao_master where id_liberacao_master = 1"), QStringLiteral("SIM"));
    EXPECT_EQ(banco->value("select liberado from liberacao_master where id_liberacao_master = 2"), QStringLiteral("NAO"));
    EXPECT_EQ(banco->value("select string_agg(id_liberacao_master || resposta, ',' order by id_liberacao_concedida)"
                           " from kiv_direitos.liberacoes_concedidas"),
              QStringLiteral("1SIM,2NAO"));
    // Answering writes to the database but leaves the loaded list alone; the timer handler reloads
    // it, and answered rows then drop out.
    EXPECT_EQ(w.qryLiberacao.recordCount(), 2);   // until the next refresh
    w.tmr1Timer();
    EXPECT_EQ(w.qryLiberacao.recordCount(), 0);

    // The window's own check says yes, the database's says no: nothing is answered.
    banco->sql("update acesso set master = 'NAO' where usuarioid = 1;"
               "insert into liberacao_master (id_liberacao_master, tipo, chave, msg) values (3, 'DESCONTO', '12', 'x')");
    // Loads request 3 into the list, so that the click has a current row to answer.
    w.tmr1Timer();
    dialogs.clear();
    dialogs.answerInput(QStringLiteral("ana"));
    w.Liberar1Click();
    // The lambda still returns true and the password is right, so this refusal can come from the
    // database alone.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(banco->value("select count(*) from liberacao_master where liberado is null"), QStringLiteral("1"));
}

TEST_F(DashboardTest, NotificationsOfTheUserAreMarkedRead)
{
    banco->sql("insert into notificacoes (data, remetente, mensagem, id_usuario) values"
               " ('2026-12-21', 'SISTEMA', 'para ana', 1), ('2026-12-21', 'SISTEMA', 'para beto', 2),"
               " ('2026-12-21', 'SISTEMA', 'para todos', null)");
    TfrmNotificacoes w(*banco->dm->dmgeral);
    w.FormShow();
    EXPECT_EQ(banco->dm->dmgeral->qryNotificacoes.recordCount(), 1);
    EXPECT_TRUE(w.btn1->isEnabled());
    w.btn1Click();
    EXPECT_EQ(banco->dm->dmgeral->qryNotificacoes.recordCount(), 0);
    EXPECT_FALSE(w.btn1->isEnabled());
    EXPECT_EQ(banco->value("select count(*) from notificacoes where lido = 'SIM'"), QStringLiteral("1"));
    // The row without a user is neither listed for ANA nor marked when she marks hers.
    EXPECT_EQ(banco->value("select count(*) from notificacoes where lido is null and id_usuario is null"),
              QStringLiteral("1"));
    w.FormShow();
    // Showing the window again enables the button, whatever state the last click left it in.
    EXPECT_TRUE(w.btn1->isEnabled());
}

} // namespace
