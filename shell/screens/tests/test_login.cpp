// The login window: password, fingerprint, branch switch, old orders and closing.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/testing/PgTestServer.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmLogin.h"
#include "shell/screens/tests/test_login_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <libpq-fe.h>
#include <stdexcept>

using namespace kiv::shell;
using namespace kiv::shell::screens;
using namespace kiv::shell::screens::testing;
using kiv::platform::ui::DbLookupComboBox;
using kiv::platform::ui::Edit;
using kiv::platform::ui::ModalResult;

namespace {

// Drives the login window without a user: each test sets up rows and flags, calls the window's
// handlers directly and reads the outcome from login_efetuado, the dialogs shown and the login
// query. The context given to the window replaces the shell's callbacks with lambdas that append
// to passos, so a test can check both which steps ran and in what order. The window comes from
// SetUp, but tests that need other callbacks build a second one over the same database. FormShow
// has to come before a login, since it reads the users, the branches and the company row.
class LoginTest : public BaseLoginTest {
protected:
    // The base goes first because it creates banco, which dm() and the context dereference. The
    // lambdas capture this and read tipo, libera and atualizacao_falha when called, so a test may
    // change them after the window exists.
    void SetUp() override
    {
        BaseLoginTest::SetUp();
        LoginContext ctx {dialogs, dm(), *banco->dm->DMExtra, login_efetuado};
        ctx.tipo_login = [this] { return tipo; };
        ctx.muda_tipo_login = [this](const QString& t) { tipo = t; };
        ctx.leitor = &leitor;
        // Joins program, column and reason into one step, for example
        // "liberacao:L0100/master/Recuperação do pedido", then answers with whatever libera holds
        // at that moment.
        ctx.verifica_permissao_liberacao = [this](const QString& c, const QString& col, const QString& m) {
            passos << QStringLiteral("liberacao:%1/%2/%3").arg(c, col, m);
            return libera;
        };
        ctx.mostra_usuario = [this](const QString& t) { passos << t; };
        // The step is noted before the throw, so a failed check still shows up in passos.
        ctx.verifica_atualizacao = [this] {
            passos << QStringLiteral("atualizacao");
            if (atualizacao_falha)
                throw std::runtime_error("central fora do ar");
        };
        ctx.configura_componentes = [this] { passos << QStringLiteral("componentes"); };
        ctx.conectaCentral = [this] { passos << QStringLiteral("central"); };
        // Notes the stored text exactly as it was handed over, which lets the branch test see
        // which row's password was asked for.
        ctx.senha_filial = [this](const QString& s) {
            passos << QStringLiteral("senha:") + s;
            return QString();
        };
        // A fixed clock makes the age of an order constant: one dated 2026-03-06 is four days old
        // on every run.
        ctx.agora = [] { return QDateTime(QDate(2026, 3, 10), QTime(9, 30)); };
        frm = std::make_unique<TfrmLogin>(ctx);
        // The controls are looked up by object name, so renaming one in the window gives a null
        // pointer here. The assertion below then fails in SetUp, and gtest skips the test body.
        usuario = frm->findChild<DbLookupComboBox*>(QStringLiteral("cbbUsuario"));
        senha = frm->findChild<Edit*>(QStringLiteral("edtSenha"));
        filial = frm->findChild<QComboBox*>(QStringLiteral("cbb1"));
        ASSERT_TRUE(usuario && senha && filial);
    }
    void TearDown() override
    {
        // The window goes before the base stops the timer and compares the reader's counters, so
        // whatever its destruction does is included in that check.
        frm.reset();
        BaseLoginTest::TearDown();
    }
    // Picks the user by id, not by list position, and calls the button's handler directly.
    // Selecting an id works in the tests even for a user the list leaves out, such as the inactive
    // BIA.
    void entra(int id, const QString& texto)
    {
        usuario->setKeyValue(id);
        senha->setText(texto);
        frm->btnBtnEntrarClick();
    }
    // Takes the name from the login query and gives an empty string when it has no row, which is
    // how a refused login is recognised.
    [[nodiscard]] QString logado() const
    {
        return dm().qryLogin.isEmpty() ? QString() : dm().qryLogin.fieldByName(QStringLiteral("NOME")).asString();
    }
    // Hides the base's non-const dm() so that logado() can stay const; the data module it returns
    // is still modifiable.
    Tdmgeral& dm() const { return *banco->dm->dmgeral; }

    std::unique_ptr<TfrmLogin> frm;
    // These three belong to the window and dangle once frm is reset.
    DbLookupComboBox* usuario = nullptr;
    Edit* senha = nullptr;
    QComboBox* filial = nullptr;
    // The callbacks that ran, in order. Tests that log in several times clear it before each try.
    QStringList passos;
    bool libera = false;
    bool atualizacao_falha = false;
};

TEST_F(LoginTest, PasswordDecidesWhoGetsIn)
{
    struct Caso {
        const char* nome;
        int id;
        const char* senha;
        const char* entra;   // user logged in, "" for none
    };
    // The fixture hashes "segredo" in lower case, so the first two rows together show that letter
    // case does not matter. For BIA the password is right apart from case, which leaves her
    // inactive state as the reason for the refusal.
    const Caso casos[] = {
        {"right password", 1, "SEGREDO", "ANA"},
        {"typed in lower case", 1, "segredo", "ANA"},
        {"wrong password", 1, "SEGREDA", ""},
        {"another user's password", 3, "SEGREDO", ""},
        {"empty password", 3, "", ""},
        {"inactive user", 2, "BIA", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        login_efetuado = false;
        passos.clear();
        dialogs.clear();
        // Rows that fail leave a wait behind, which would make the next row fail for the wrong
        // reason. Ageing the recorded failures by an hour clears it.
        passaTempo();
        frm->FormShow();
        entra(c.id, QString::fromUtf8(c.senha));
        const QString esperado = QString::fromUtf8(c.entra);
        // The same window serves all rows, so "wrong password" coming after two good logins also
        // shows that the previous user does not linger in the query.
        EXPECT_EQ(logado(), esperado);
        EXPECT_EQ(login_efetuado, !esperado.isEmpty());
        if (esperado.isEmpty()) {
            // A wrong password, an empty one and an inactive user all get the same text, so the
            // message does not tell which of them it was.
            EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Senha inválida")});
            EXPECT_TRUE(senha->text().isEmpty());
            // A refusal comes before the version check, so none of the callbacks may have run.
            EXPECT_TRUE(passos.isEmpty());
        } else {
            EXPECT_TRUE(dialogs.calls().isEmpty());
            EXPECT_EQ(passos, (QStringList {QStringLiteral("atualizacao"), QStringLiteral("Usuário: ") + esperado,
                                            QStringLiteral("componentes"), QStringLiteral("central")}));
            // A good login leaves this timer running; the base TearDown stops it.
            EXPECT_TRUE(dm().tmr1.isActive());
        }
    }
    // Tried again before the wait a failure earned has passed: refused at once, even the right password, and
    // the window says how long to wait instead of sleeping.
    dialogs.clear();
    frm->FormShow();
    // Only here to earn a wait. Its message is dropped, and the next call brings the correct
    // password inside that wait.
    entra(1, QStringLiteral("SEGREDA"));
    dialogs.clear();
    entra(1, QStringLiteral("SEGREDO"));
    EXPECT_EQ(logado(), QString());
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Only the beginning is compared because the rest of the text carries the time left; it is
    // printed if the check fails.
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("Aguarde "))) << dialogs.texts().first().toStdString();
    passaTempo();
    dialogs.clear();
    entra(1, QStringLiteral("SEGREDO"));
    EXPECT_EQ(logado(), QStringLiteral("ANA"));
}

// A workstation whose clock is hours off the server's is told at login, which still goes on; a few seconds off is not.
TEST_F(LoginTest, AWorkstationClockFarOffTheServersIsToldAtLogin)
{
    const struct {
        const char* caso;
        qint64 segundos;   // the workstation's clock minus the server's
        const char* aviso; // part of the message, "" for none
    } casos[] = {
        {"two hours ahead", 2 * 3600, "120 minutos adiantado"},
        {"two hours behind", -2 * 3600, "120 minutos atrasado"},
        {"half a minute off", 30, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Only the clock callback is set in this context. The login must succeed with the others
        // left empty.
        LoginContext ctx {dialogs, dm(), *banco->dm->DMExtra, login_efetuado};
        // Shifts the real current time by the row's offset: 2 * 3600 seconds should be reported as
        // 120 minutes. The captured row outlives the window, which is local to the loop body.
        ctx.relogio_estacao = [&c] { return QDateTime::currentDateTimeUtc().addSecs(c.segundos); };
        TfrmLogin janela(ctx);
        login_efetuado = false;
        dialogs.clear();
        passaTempo();
        janela.FormShow();
        janela.findChild<DbLookupComboBox*>(QStringLiteral("cbbUsuario"))->setKeyValue(1);
        janela.findChild<Edit*>(QStringLiteral("edtSenha"))->setText(QStringLiteral("SEGREDO"));
        janela.btnBtnEntrarClick();
        EXPECT_TRUE(login_efetuado);
        // An empty text in the row means that no dialog at all is expected, not merely a different
        // one.
        if (*c.aviso) {
            ASSERT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(dialogs.texts().first().contains(QString::fromUtf8(c.aviso))) << dialogs.texts().first().toStdString();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList());
        }
    }
}

// The company's state, read as the window shows, gives the program's sessions their zone, the one already open
// included: the shop's day whatever the workstation's zone. A row without a state keeps the zone there was.
TEST_F(LoginTest, TheCompanysStateGivesTheSessionsTheirZone)
{
    // The program's zone is static and would leak into later tests in the same process. A
    // destructor puts it back even when a failed assertion or an exception leaves the test early.
    struct Restaura {
        ~Restaura() { (void)kiv::platform::db::Connection::setProgramTimeZone({}); }
    } restaura;
    // The order matters: the last row has no state and expects São Paulo only because the row
    // before it set that zone. "mt" shows that lower case is accepted.
    const struct {
        const char* uf;
        const char* zona;
    } casos[] = {
        {"AC", "America/Rio_Branco"}, {"mt", "America/Cuiaba"}, {"SP", "America/Sao_Paulo"}, {"", "America/Sao_Paulo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        // nullif turns the empty text of the last row into NULL, so that row stands for a company
        // with no state recorded.
        banco->sql(QStringLiteral("update empresa set uf = nullif('%1', '')").arg(QLatin1String(c.uf)).toUtf8().constData());
        frm->FormShow();
        EXPECT_EQ(kiv::platform::db::Connection::programTimeZone(), QByteArray(c.zona));
        // Asks the server through the connection that was open before FormShow, so a zone applied
        // only to new sessions would fail here.
        EXPECT_EQ(dm().UniConnection1.selectValue(QStringLiteral("show timezone")).toString(), QLatin1String(c.zona));
    }
}

TEST_F(LoginTest, GoodLoginLoadsTheUsersRightsAndPrograms)
{
    frm->FormShow();
    entra(1, QStringLiteral("SEGREDO"));
    ASSERT_TRUE(login_efetuado);
    // The fixture gives ANA one access row, A0100, while CHEFE and BETO have others; a count of 1
    // shows the query is limited to the user who logged in.
    EXPECT_EQ(dm().qryPermissao.recordCount(), 1);
    EXPECT_EQ(dm().qryPermissao.fieldByName(QStringLiteral("programa")).asString(), QStringLiteral("A0100"));
    // Both rows of programas are loaded although ANA has no access row for either, so this list is
    // not narrowed by her rights.
    EXPECT_EQ(banco->dm->DMExtra->qryProgramas.recordCount(), 2);
    EXPECT_EQ(dm().qryLogin.fieldByName(QStringLiteral("OPERADOR_CAIXA")).asString(), QStringLiteral("NAO"));
}

TEST_F(LoginTest, FailedVersionCheckDoesNotStopTheLogin)
{
    atualizacao_falha = true;
    frm->FormShow();
    entra(1, QStringLiteral("SEGREDO"));
    EXPECT_TRUE(login_efetuado);
    // The check is listed because it ran and threw, and the three steps after it must still follow
    // in the usual order.
    EXPECT_EQ(passos, (QStringList {QStringLiteral("atualizacao"), QStringLiteral("Usuário: ANA"),
                                    QStringLiteral("componentes"), QStringLiteral("central")}));
}

TEST_F(LoginTest, WindowControls)
{
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("KIV Login"));
    const auto* entrar = frm->findChild<QPushButton*>(QStringLiteral("btnBtnEntrar"));
    const auto* sair = frm->findChild<QPushButton*>(QStringLiteral("btnBtnSair"));
    ASSERT_TRUE(entrar && sair);
    EXPECT_EQ(entrar->text(), QStringLiteral("&Entrar"));
    EXPECT_EQ(entrar->toolTip(), QStringLiteral("Entrar no sistema"));
    EXPECT_EQ(sair->text(), QStringLiteral("&Sair"));
    EXPECT_EQ(sair->toolTip(), QStringLiteral("Siar do sistema"));
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    // The window has not been shown, so its style may not have been applied yet; the hint below
    // would then come from an unpolished widget.
    senha->ensurePolished();
    EXPECT_EQ(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, senha), int('*'));
    // What the box draws: the line edit takes its mask character when its style changes, not
    // when the hint is asked for.
    senha->setText(QStringLiteral("AB1"));
    EXPECT_EQ(senha->displayText(), QStringLiteral("***"));
    senha->clear();
}

TEST_F(LoginTest, InactiveUsersAreNotListed)
{
    frm->FormShow();
    QStringList nomes;
    for (int i = 0; i < usuario->count(); ++i)
        nomes << usuario->itemText(i);
    // BIA is left out, and the rest come by name, not by id: in id order BETO, who is 5, would be
    // last.
    EXPECT_EQ(nomes, (QStringList {QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("CAIO"), QStringLiteral("CHEFE")}));
}

TEST_F(LoginTest, WindowClosesOnlyByLoggingInOrLeaving)
{
    // Shown without a modal loop first, so that the refused close and the leave button can be
    // checked in turn.
    frm->show();
    frm->close();   // Alt+F4 or the close box
    EXPECT_TRUE(frm->isVisible());
    frm->btnBtnSairClick();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(frm->modalResult(), ModalResult::Cancel);
    EXPECT_FALSE(login_efetuado);

    // Modal: Enter in the password box presses "&Entrar" and the window closes with Ok.
    QTimer::singleShot(0, frm.get(), [this] {
        usuario->setKeyValue(1);
        senha->setFocus();
        senha->setText(QStringLiteral("SEGREDO"));
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(senha, &enter);
    });
    // Keeps a login that fails to close the window from hanging the run: after five seconds it
    // records a failure and leaves through the exit button. With frm as context object, the timer
    // dies with the window.
    QTimer::singleShot(5000, frm.get(), [this] {
        if (frm->isVisible()) {
            ADD_FAILURE() << "the login did not close";
            frm->btnBtnSairClick();
        }
    });
    EXPECT_EQ(frm->showModal(), ModalResult::Ok);
    EXPECT_TRUE(login_efetuado);
    EXPECT_EQ(logado(), QStringLiteral("ANA"));
}

TEST_F(LoginTest, OldOrdersWithoutCashEntryDemandARelease)
{
    // Seller 9 is tied to user 1, ANA, and seller 8 to user 3. The limit of three days is what the
    // ages in the table are measured against.
    banco->sql("insert into vendedores (codigo, nome, nome_de_usuario) values (9, 'ANA VENDAS', 1), (8, 'OUTRO', 3);"
               "update empresa set dias_pedido_caixa=3");
    struct Caso {
        const char* nome;
        const char* pedido;   // inserted before logging in
        bool pede;
    };
    // Against the fixed date of 2026-03-10 the first order is four days old and over the limit,
    // the second two days and within it. The last two are nine days old, so only their status or
    // their seller can excuse them.
    const Caso casos[] = {
        {"four days old", "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-06', 9, 'ATENDIDO')", true},
        {"two days old", "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-08', 9, 'ATENDIDO')", false},
        {"passed the cash register", "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-06', 9, 'ATENDIDO');"
                                     "insert into caixa (num_pedido) values (1)", false},
        {"not attended", "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-01', 9, 'ABERTO')", false},
        {"another seller's", "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-01', 8, 'ATENDIDO')", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // caixa and pedidos are emptied for each row because the orders all use number 1.
        banco->sql("delete from caixa; delete from pedidos");
        banco->sql(c.pedido);
        // Each order is tried with the release denied and then granted. Where no release is
        // needed, both passes must log in without a dialog.
        for (const bool liberado : {false, true}) {
            login_efetuado = false;
            libera = liberado;
            passos.clear();
            dialogs.clear();
            frm->FormShow();
            entra(1, QStringLiteral("SEGREDO"));
            if (!c.pede) {
                EXPECT_TRUE(login_efetuado);
                EXPECT_TRUE(dialogs.calls().isEmpty());
                continue;
            }
            EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Existem pedido(s) que nao passaram pelo caixa")});
            ASSERT_FALSE(passos.isEmpty());
            // The release has to be the first step, before the user is shown or anything is set
            // up.
            EXPECT_EQ(passos[0], QStringLiteral("liberacao:L0100/master/Recuperação do pedido"));
            EXPECT_EQ(login_efetuado, liberado);
            // Released: in, without the version check and the central connection.
            const QStringList resto = passos.mid(1);
            EXPECT_EQ(resto, liberado ? (QStringList {QStringLiteral("Usuário: ANA"), QStringLiteral("componentes")})
                                      : QStringList {});
        }
    }

    // With no limit set the orders are never counted.
    banco->sql("update empresa set dias_pedido_caixa=0");
    login_efetuado = false;
    passos.clear();
    dialogs.clear();
    frm->FormShow();
    entra(1, QStringLiteral("SEGREDO"));
    EXPECT_TRUE(login_efetuado);
    EXPECT_TRUE(dialogs.calls().isEmpty());
}

TEST_F(LoginTest, OrderRecoveryReleaseGoesThroughTheRightsCheck)
{
    banco->sql("insert into vendedores (codigo, nome, nome_de_usuario) values (9, 'ANA VENDAS', 1);"
               "insert into pedidos (num_pedido, data_pedido, codigo_vendedor, situacao) values (1, '2026-03-01', 9, 'ATENDIDO');"
               "update empresa set dias_pedido_caixa=3");
    // Declared before the window because the supervisor callback hands out a pointer to it, and
    // the window must not outlive what it points to.
    kiv::platform::db::Query direitos;
    int supervisor = 0;
    QList<PedidoLiberacao> pedidos;
    // Leaves verifica_permissao_liberacao unset and supplies only a supervisor, so the window's
    // own check of the rights rows is what decides.
    LoginContext ctx {dialogs, dm(), *banco->dm->DMExtra, login_efetuado};
    // Stands in for the supervisor's window: it keeps the request for the checks below and returns
    // the access rows of whichever user id supervisor holds. The query is closed first because the
    // same object is reopened on the second call.
    ctx.supervisor = [&](const PedidoLiberacao& p) -> kiv::platform::db::Dataset* {
        pedidos << p;
        direitos.close();
        direitos.setConnection(dm().UniConnection1);
        direitos.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
        direitos.setParam(QStringLiteral("id"), supervisor);
        direitos.open();
        return &direitos;
    };
    TfrmLogin comSupervisor(ctx);
    auto* cbb = comSupervisor.findChild<DbLookupComboBox*>(QStringLiteral("cbbUsuario"));
    auto* edt = comSupervisor.findChild<Edit*>(QStringLiteral("edtSenha"));

    // BETO lacks master on L0100: refused, and the window still will not close.
    supervisor = 5;
    comSupervisor.FormShow();
    cbb->setKeyValue(1);
    edt->setText(QStringLiteral("SEGREDO"));
    comSupervisor.btnBtnEntrarClick();
    ASSERT_EQ(pedidos.size(), 1);
    // The title is made from the column asked for and the program's description: L0100 is stored
    // as "LOGIN" in programas.
    EXPECT_EQ(pedidos[0].titulo, QStringLiteral("Liberação de master ao programa LOGIN"));
    EXPECT_EQ(pedidos[0].motivo, QStringLiteral("Recuperação do pedido"));
    EXPECT_EQ(dialogs.texts(), (QStringList {QStringLiteral("Existem pedido(s) que nao passaram pelo caixa"),
                                             QStringLiteral("Sem permissão master no programa LOGIN")}));
    EXPECT_FALSE(login_efetuado);
    comSupervisor.show();
    comSupervisor.close();
    EXPECT_TRUE(comSupervisor.isVisible());

    // CHEFE has master on L0100, so the same order now passes. No wait has to be cleared in
    // between: a denied release does not count as a wrong password.
    supervisor = 4;
    edt->setText(QStringLiteral("SEGREDO"));
    comSupervisor.btnBtnEntrarClick();
    EXPECT_TRUE(login_efetuado);
    EXPECT_EQ(logado(), QStringLiteral("ANA"));
    comSupervisor.hide();
}

TEST_F(LoginTest, BranchSwitchMovesTheMainConnection)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    // A second database whose only user is ZECA, so the user list shows which database the window
    // is reading.
    kiv::shell::testing::BancoTeste sul(QStringLiteral("filial"));
    sul.sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ZECA', 'SIM')");
    // Each arg call fills the lowest markers still left, so the values go in the order user, main
    // database, port, second database. The third branch points at port 1, where no connection is
    // expected to succeed.
    const QString filiais = QStringLiteral("insert into empresa_bd (filial, ip, usuario, senha, banco, porta) values"
                                           " ('MATRIZ', '127.0.0.1', '%1', 'cifrada-matriz', '%2', %3),"
                                           " ('FILIAL SUL', '127.0.0.1', '%1', 'cifrada-sul', '%4', %3),"
                                           " ('FILIAL FORA', '127.0.0.1', '%1', '', 'nada', 1)")
                                .arg(pg.user(), banco->db)
                                .arg(pg.port())
                                .arg(sul.db);
    // Both databases get the same branches, so the list is there whichever one the main connection
    // is on.
    banco->sql(filiais.toUtf8().constData());
    sul.sql(filiais.toUtf8().constData());
    // Remembered so that the switch can be shown to leave this separate connection where it was.
    const QString separado = banco->dm->DMSeparado->ConSeparado.database();

    frm->FormShow();
    ASSERT_EQ(filial->count(), 3);
    EXPECT_EQ(filial->currentText(), QStringLiteral("MATRIZ"));
    EXPECT_EQ(dm().UniConnection1.database(), banco->db);   // showing the first entry switches nothing

    filial->setCurrentIndex(1);
    // Called by hand after the index is set. The single password step checked below shows that the
    // switch ran once.
    frm->cbb1Change();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_EQ(passos, QStringList {QStringLiteral("senha:cifrada-sul")});
    EXPECT_EQ(dm().UniConnection1.database(), sul.db);
    EXPECT_EQ(banco->dm->DMSeparado->ConSeparado.database(), separado);
    // After a switch the box is back on its first entry, so its text does not tell which branch is
    // connected.
    EXPECT_EQ(filial->currentText(), QStringLiteral("MATRIZ"));
    ASSERT_EQ(usuario->count(), 1);
    EXPECT_EQ(usuario->itemText(0), QStringLiteral("ZECA"));

    filial->setCurrentIndex(2);
    frm->cbb1Change();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Sem conexão com o servidor")});
    // A failed switch does not fall back to the previous branch. Until another one is chosen there
    // is no connection, and a login attempt throws instead of being refused as a wrong password.
    EXPECT_FALSE(dm().UniConnection1.isConnected());
    EXPECT_ANY_THROW(entra(1, QStringLiteral("SEGREDO")));
    EXPECT_FALSE(login_efetuado);

    // The branch list must survive the lost connection, or there would be no way back to the first
    // entry.
    filial->setCurrentIndex(0);
    frm->cbb1Change();
    EXPECT_TRUE(dm().UniConnection1.isConnected());
    EXPECT_EQ(dm().UniConnection1.database(), banco->db);
    entra(1, QStringLiteral("SEGREDO"));
    EXPECT_TRUE(login_efetuado);
}

TEST_F(LoginTest, BranchPasswordIsOpenedWithTheSiteKeyOrThisInstallationsOlderKey)
{
    using kiv::platform::crypto::SecretKind;
    using kiv::platform::crypto::SecretProtector;
    auto& pg = kiv::testing::PgTestServer::instance();
    QTemporaryDir outra;
    // Works on the test installation's own folder, so the keys it creates there are the ones the
    // window will look for.
    const SecretProtector nosso(banco->dir.path());
    (void)nosso.createSiteKey();
    // The plain text is the same in all three rows; only the key differs: the site's, this
    // installation's, and that of an unrelated folder.
    const std::pair<QString, QString> filiais[] = {
        {QStringLiteral("SITE"), nosso.protect(QStringLiteral("x"), SecretKind::DatabaseValue)},
        {QStringLiteral("NOSSA"), nosso.protect(QStringLiteral("x"), SecretKind::LocalSetting)},
        {QStringLiteral("ALHEIA"), SecretProtector(outra.path()).protect(QStringLiteral("x"), SecretKind::LocalSetting)},
    };
    kiv::platform::db::Query ins(dm().UniConnection1,
                                 QStringLiteral("insert into empresa_bd (filial, ip, usuario, senha, banco, porta)"
                                                " values (:f, '127.0.0.1', :u, :s, :b, :p)"));
    for (const auto& [nome, senhaGuardada] : filiais) {
        ins.setParam(QStringLiteral("f"), nome);
        ins.setParam(QStringLiteral("u"), pg.user());
        ins.setParam(QStringLiteral("s"), senhaGuardada);
        ins.setParam(QStringLiteral("b"), banco->db);
        ins.setParam(QStringLiteral("p"), pg.port());
        ins.execSql();
    }
    // No senha_filial callback here, so the window opens the stored passwords by its own default
    // way.
    LoginContext ctx {dialogs, dm(), *banco->dm->DMExtra, login_efetuado};
    TfrmLogin padrao(ctx);
    padrao.FormShow();
    auto* cbb = padrao.findChild<QComboBox*>(QStringLiteral("cbb1"));
    // Chooses by name, so the test does not depend on the order of the list, and drops earlier
    // dialogs so that each choice is judged alone.
    const auto escolhe = [&](const QString& nome) {
        dialogs.clear();
        cbb->setCurrentIndex(cbb->findText(nome));
        padrao.cbb1Change();
    };
    for (const char* lida : {"SITE", "NOSSA"}) {
        SCOPED_TRACE(lida);
        escolhe(QString::fromLatin1(lida));
        EXPECT_TRUE(dialogs.calls().isEmpty());
        EXPECT_TRUE(dm().UniConnection1.isConnected());
    }
    // A password that this installation's keys cannot open ends like an unreachable server: the
    // same message and no connection.
    escolhe(QStringLiteral("ALHEIA"));
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Sem conexão com o servidor")});
    EXPECT_FALSE(dm().UniConnection1.isConnected());

    // A workstation without the site key is told where to put it.
    ASSERT_TRUE(QFile::remove(nosso.siteKeyFilePath()));
    escolhe(QStringLiteral("SITE"));
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("Chave do site não encontrada")));
    EXPECT_TRUE(dialogs.texts().first().contains(nosso.siteKeyFilePath()));
    EXPECT_FALSE(dm().UniConnection1.isConnected());
}

// ---- fingerprint

TEST_F(LoginTest, FingerprintLogsInTheMatchingActiveUser)
{
    // Set before FormShow, because the window asks for the mode through the callback while it
    // runs.
    tipo = QStringLiteral("DIGITAL");
    // The script holds one capture. ANA#7 differs from the stored ANA#1 but counts as the same
    // finger, as the fake goes by the part before the "#".
    reiniciaLeitor("T:ANA#7");
    frm->FormShow();
    frm->FormActivate();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_TRUE(login_efetuado);
    EXPECT_EQ(logado(), QStringLiteral("ANA"));
    EXPECT_EQ(tipo, QStringLiteral("DIGITAL"));
    // The box holds the template just captured, not the one stored for the user.
    EXPECT_EQ(frm->findChild<QLineEdit*>(QStringLiteral("edtDigital"))->text(), QStringLiteral("ANA#7"));
}

TEST_F(LoginTest, ThreeFailedFingersFallBackToThePasswordForTheRun)
{
    struct Caso {
        const char* nome;
        const char* roteiro;
        const char* init;
        int avisos;   // "Erro no leitor: " boxes
        const char* aviso;
    };
    // In the script "T:" yields a template and "E:" an error code. The first row uses up three
    // tries but warns once, as only the time-out is a reader error; in the second the reader fails
    // to open on each try, hence three warnings.
    const Caso casos[] = {
        {"inactive and unknown fingers, then a time-out", "T:BIA#2;T:XX#1;E:-2", nullptr, 1, "Erro no leitor: tempo esgotado"},
        {"no reader attached", "T:ANA#2", "-1", 3, "Erro no leitor: leitor não conectado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        tipo = QStringLiteral("DIGITAL");
        login_efetuado = false;
        dialogs.clear();
        passos.clear();
        reiniciaLeitor(c.roteiro, c.init);
        frm->FormShow();
        frm->FormActivate();
        EXPECT_FALSE(login_efetuado);
        EXPECT_EQ(tipo, QStringLiteral("SENHA"));
        const auto* hint = frm->findChild<QLabel*>(QStringLiteral("lblDigital"));
        EXPECT_EQ(hint->text(), QStringLiteral("Excedeu o limite de tentativas, faça login manualmente"));
        // The text stays on the label, but the label itself is hidden once the window has gone
        // over to the password.
        EXPECT_TRUE(hint->isHidden());
        ASSERT_EQ(dialogs.calls().size(), c.avisos);
        for (const auto& call : dialogs.calls()) {
            EXPECT_EQ(call.title, QStringLiteral("Atenção"));
            EXPECT_EQ(call.icon, kiv::platform::ui::MessageIcon::Warning);
            EXPECT_EQ(call.text, QString::fromUtf8(c.aviso));
        }
        // The password now, and the next showing does not try the reader again.
        entra(1, QStringLiteral("SEGREDO"));
        EXPECT_TRUE(login_efetuado);
        // The counter is read after the login and compared after another showing; one more Init
        // would mean that the reader was tried again.
        const EstadoLeitor antes = estadoLeitor();
        frm->FormShow();
        frm->FormActivate();
        EXPECT_EQ(estadoLeitor().inits, antes.inits);
    }
}

TEST_F(LoginTest, MissingReaderLibraryCountsAsFailedTries)
{
    // Declared before the window, which is given a plain pointer to it.
    CIDBio ausente(QStringLiteral("/nao/existe/libcidbio"));
    LoginContext ctx {dialogs, dm(), *banco->dm->DMExtra, login_efetuado};
    ctx.tipo_login = [this] { return tipo; };
    ctx.muda_tipo_login = [this](const QString& t) { tipo = t; };
    ctx.leitor = &ausente;
    TfrmLogin semLeitor(ctx);
    tipo = QStringLiteral("DIGITAL");
    semLeitor.FormShow();
    semLeitor.FormActivate();
    ASSERT_EQ(dialogs.calls().size(), 3);
    EXPECT_TRUE(dialogs.calls()[0].text.startsWith(QStringLiteral("Erro no leitor: ")));
    // The prefix "Erro no leitor: " is 16 characters long, so a longer text means that some reason
    // follows it.
    EXPECT_GT(dialogs.calls()[0].text.size(), 16);
    EXPECT_EQ(tipo, QStringLiteral("SENHA"));
    EXPECT_FALSE(login_efetuado);
}

TEST_F(LoginTest, FingerprintModeNeverLetsAnUnmatchedUserIn)
{
    tipo = QStringLiteral("DIGITAL");
    // Before the reader has matched anybody, "&Entrar" finds no user.
    frm->FormShow();
    // FormActivate is left out on purpose: it starts the capture, and without it no finger has
    // been read and no user chosen.
    frm->btnBtnEntrarClick();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Senha inválida")});
    EXPECT_FALSE(login_efetuado);
}

} // namespace
