// The structure-update window against a central MariaDB and a local PostgreSQL, and the FTP
// export register against the shipped structure and a real FTP server, all on 127.0.0.1.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/testing/FtpTestServer.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/PapelPrograma.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmAtualizacao.h"
#include "shell/screens/TfrmAtualizacao_FTP.h"
#include "shell/tests/OutsideFixture.h"
#include "shell/ui/TfrmConsultas.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

using namespace kiv::shell;
using kiv::platform::crypto::SecretKind;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::MessageIcon;
using kiv::platform::ui::ModalResult;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// --- TfrmAtualizacao ---------------------------------------------------------------------------

class JanelaAtualizacao : public kiv::shell::testing::OutsideFixture {
protected:
    // Builds the window with a function that lists the sessions belonging to this test. Only the
    // local connection is listed, so a second connection to the same database counts as another
    // workstation.
    std::unique_ptr<TfrmAtualizacao> janela()
    {
        return std::make_unique<TfrmAtualizacao>(local, central, dialogs,
                                                 [this] { return QList<int> {local.backendPid()}; });
    }
    // Shows the window without a modal loop and lets its posted work run.
    static void mostra(TfrmAtualizacao& w)
    {
        w.show();
        QApplication::processEvents();
    }
    // An empty log gives a list with one empty string, not an empty list, so tests for an empty
    // log look at the plain text instead.
    QStringList memo(const TfrmAtualizacao& w) const { return w.mmo1->toPlainText().split(u'\n'); }

    FakeDialogService dialogs;
};

// Declares two tables and expects the modal call to come back by itself: the update runs once the
// window is shown, and full success closes it with Ok. If anything failed, the window would stay
// open and showModal would go on waiting.
TEST_F(JanelaAtualizacao, UpdateRunsWhenTheWindowComesUpAndClosesItWhenEverythingWasApplied)
{
    estrutura(QStringLiteral("clientes"), QStringLiteral("id_cliente"), QStringLiteral("serial"), true);
    estrutura(QStringLiteral("clientes"), QStringLiteral("nome"), QStringLiteral("character varying(40)"));
    estrutura(QStringLiteral("marca"), QStringLiteral("codigo"), QStringLiteral("integer"), true);
    auto w = janela();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Atualização"));
    EXPECT_EQ(w->showModal(), ModalResult::Ok);
    EXPECT_TRUE(w->resultado().ok);
    const QStringList linhas = memo(*w);
    EXPECT_EQ(linhas.first(), QStringLiteral("Atualização iniciada..."));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Atualização tabelas realizada com sucesso")));
    EXPECT_EQ(linhas.last(), QStringLiteral("Atualização das colunas realizada com sucesso"));
    // The bar counts tables, not columns: three columns are declared, but they belong to clientes
    // and marca.
    EXPECT_EQ(w->pb1->maximum(), 2);
    EXPECT_EQ(w->pb1->value(), 2);
    EXPECT_EQ(colunas(QStringLiteral("clientes")).value(QStringLiteral("nome")), QStringLiteral("character varying(40)"));
    EXPECT_TRUE(dialogs.calls().isEmpty());
}

// One bad column type among good ones must hold back the whole update, not just its own table. The
// window is shown without a modal loop, since it is expected to stay open.
TEST_F(JanelaAtualizacao, ErrorsKeepTheWindowOpenWithItsLog)
{
    estrutura(QStringLiteral("clientes"), QStringLiteral("nome"), QStringLiteral("character varying(40)"));
    // The text in the type's place carries a second statement. It must be counted as one error and
    // never reach the database as SQL.
    estrutura(QStringLiteral("marca"), QStringLiteral("codigo"), QStringLiteral("tipo; drop table clientes"));
    auto w = janela();
    mostra(*w);
    EXPECT_TRUE(w->isVisible()) << "the window stays open with the log";
    EXPECT_FALSE(w->resultado().ok);
    EXPECT_EQ(w->resultado().erros, 1);
    EXPECT_EQ(memo(*w).last(), QStringLiteral("Ocorreram 1 erros(s) na atualização das tabelas"));
    EXPECT_EQ(memo(*w).first(), QStringLiteral("Atualização iniciada..."));
    // The line after the opening one names table, column and reason, so the log shows which
    // declaration to correct.
    EXPECT_TRUE(memo(*w).at(1).startsWith(QStringLiteral("marca - codigo - "))) << memo(*w).join(u'\n').toStdString();
    EXPECT_FALSE(existe(QStringLiteral("clientes"))) << "nothing was applied";
    w->close();
}

// On the set-up's roles the window, on the everyday login, asks the database administrator's login and runs the
// update on that session, as the owner role; a prompt given up changes nothing and says why.
TEST_F(JanelaAtualizacao, OnTheSetUpsRolesTheWindowAsksTheDatabaseAdministratorsLogin)
{
    PapelPrograma papel;
    papel.senha = QStringLiteral("senha-do-programa");
    papel.senhaExportacao = QStringLiteral("senha-da-exportacao");
    preparaPapelPrograma(local, papel);
    kiv::platform::db::Connection programa;
    configureLocal(programa);
    // Same server and database as the local connection, but logged in as the program's own role,
    // which does not own the structure.
    programa.setUsername(papel.papel);
    programa.connect();
    estrutura(QStringLiteral("marca"), QStringLiteral("codigo"), QStringLiteral("integer"), true);
    // Both the program's session and the test's own administrator session are listed; otherwise
    // the second would count as another workstation and bring up a box this test does not answer.
    const auto janelaDoPrograma = [&] {
        return std::make_unique<TfrmAtualizacao>(programa, central, dialogs,
                                                 [&] { return QList<int> {programa.backendPid(), local.backendPid()}; });
    };
    {
        auto w = janelaDoPrograma();
        dialogs.cancelInput();
        mostra(*w);
        EXPECT_FALSE(w->resultado().ok);
        EXPECT_EQ(w->mmo1->toPlainText(), QString::fromUtf8(kEstruturaSoDoDono));
        EXPECT_FALSE(existe(QStringLiteral("marca")));
        w->close();
    }
    // Forgets the cancelled prompt, so the count of two below covers the second window alone.
    dialogs.clear();
    auto w = janelaDoPrograma();
    // Two boxes are answered in order: the administrator's name, then the password, which is left
    // empty for the test server's user.
    dialogs.answerInput(kiv::testing::PgTestServer::instance().user());
    dialogs.answerInput(QString());
    EXPECT_EQ(w->showModal(), ModalResult::Ok) << w->mmo1->toPlainText().toStdString();
    ASSERT_EQ(dialogs.calls().size(), 2);
    EXPECT_EQ(dialogs.calls().at(0).title, QStringLiteral("Administrador do banco de dados"));
    EXPECT_EQ(dialogs.calls().at(0).answerText, kiv::testing::PgTestServer::instance().user());
    EXPECT_EQ(dialogs.calls().at(1).kind, DialogKind::Password) << "the password is typed masked";
    // The new table must belong to kiv_dono, neither to the administrator who logged in nor to the
    // program's role.
    EXPECT_EQ(local.selectValue(QStringLiteral("select pg_get_userbyid(relowner)::text from pg_class where relname = 'marca'"))
                  .toString(),
              QStringLiteral("kiv_dono"));
    // Owning nothing, the program's login must still be able to write to the new table; 1 is the
    // number of rows inserted.
    EXPECT_EQ(programa.execSql(QStringLiteral("insert into marca (codigo) values (1)")), 1);
}

TEST_F(JanelaAtualizacao, OtherWorkstationsAskRetryOrCancelAndCancelLeavesTheWindowEmpty)
{
    estrutura(QStringLiteral("clientes"), QStringLiteral("nome"), QStringLiteral("text"));
    // One other session of the program: the box counts no whole computer, as the count of
    // three connections does.
    kiv::platform::db::Connection outra;
    configureLocal(outra);
    outra.connect();
    auto w = janela();
    // While the other session stays connected, Retry only counts again and brings the same box
    // back, so the second queued answer, Cancel, is needed to end the questions.
    dialogs.answer(DialogButton::Retry);
    dialogs.answer(DialogButton::Cancel);
    mostra(*w);
    ASSERT_EQ(dialogs.calls().size(), 2);
    for (const auto& c : dialogs.calls()) {
        EXPECT_EQ(c.title, QStringLiteral("Alerta"));
        EXPECT_EQ(c.icon, MessageIcon::Warning);
        EXPECT_EQ(c.buttons, kiv::platform::ui::DialogButtons(DialogButton::Retry) | DialogButton::Cancel);
        EXPECT_EQ(c.text, QStringLiteral("Existe(m) 0 computadores com o KIV aberto"));
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->resultado().cancelado);
    EXPECT_TRUE(w->mmo1->toPlainText().isEmpty());
    EXPECT_FALSE(existe(QStringLiteral("clientes")));
    w->close();

    // Once the other program has closed, showing the window again does the update. The server
    // lists a closed session for a moment after the client has gone, so wait until it is gone.
    const int pidOutra = outra.backendPid();
    outra.disconnect();
    QElapsedTimer espera;
    espera.start();
    // Asks the server until that session is gone from its list. The ASSERT inside gives up after
    // ten seconds, so a session that lingers fails the test instead of hanging it.
    while (local.selectValue(QStringLiteral("select count(*) from pg_stat_activity where pid = :pid"),
                             {{QStringLiteral("pid"), pidOutra}})
               .toInt()
           > 0)
        ASSERT_LT(espera.elapsed(), 10000) << "the other session stayed on the server";
    // The same window is used again: a cancelled run must not stop a later showing from doing the
    // update.
    EXPECT_EQ(w->showModal(), ModalResult::Ok);
    EXPECT_TRUE(existe(QStringLiteral("clientes")));
}

// Runs the version check three times against the same databases: refused, accepted, and already up
// to date. The version may be recorded only once the structure window has succeeded.
TEST_F(JanelaAtualizacao, TheCheckAsksInAWarningBoxAndRecordsTheVersionOnlyAfterTheWindowSucceeded)
{
    central.execSql(QStringLiteral("insert into atualizacoes (projeto, versao, data) values ('KIV', '2.0.1', '2026-12-01')"));
    local.execSql(QStringLiteral("create table liberacao (versao varchar(40))"));
    estrutura(QStringLiteral("liberacao"), QStringLiteral("versao"), QStringLiteral("character varying(40)"));
    estrutura(QStringLiteral("marca"), QStringLiteral("codigo"), QStringLiteral("integer"));
    auto w = janela();
    int iniciado = 0;
    // The last hook stands for starting the updater. It counts its calls and reports failure,
    // which is why the accepted run below ends in AtualizadorFalhou.
    const VerificaAtualizacaoHooks h = ganchosVerificacao(dialogs, *w, [&] {
        ++iniciado;
        return false;
    });

    // Cancel: nothing changes, so the question comes back at the next login.
    dialogs.answer(DialogButton::Cancel);
    QString versao;
    EXPECT_EQ(verifica_atualizacao(local, central, h, &versao), ResultadoVerificacao::Recusada);
    EXPECT_EQ(versao, QStringLiteral("2.0.1"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Existe uma atualização para o sistema"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.last().buttons, kiv::platform::ui::DialogButtons(DialogButton::Ok) | DialogButton::Cancel);
    // Empty means that no version has been recorded, so the refusal left the next check with the
    // same question to ask.
    EXPECT_EQ(leVersaoInstalada(local), QString());

    dialogs.answer(DialogButton::Ok);
    // By the time the updater fails to start, the structure has been applied and the version
    // written; both must stay.
    EXPECT_EQ(verifica_atualizacao(local, central, h, &versao), ResultadoVerificacao::AtualizadorFalhou);
    EXPECT_TRUE(existe(QStringLiteral("marca")));
    EXPECT_EQ(leVersaoInstalada(local), QStringLiteral("2.0.1"));
    EXPECT_EQ(iniciado, 1);
    // The recorded 2.0.1 now equals the central version, so the check ends without a question and
    // no answer is queued for it.
    EXPECT_EQ(verifica_atualizacao(local, central, h, &versao), ResultadoVerificacao::Atualizado);
}

// --- TfrmAtualizacao_FTP -----------------------------------------------------------------------

class RegistroFtp : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("registro_ftp"));
        // The test server listens on a high port, longer than the column's four characters.
        banco->sql("alter table atualizacao_ftp alter column porta type varchar(5)");
        protector = std::make_unique<SecretProtector>(pasta.path());
        (void)protector->createSiteKey();
        // The fixed time decides the names of the exported files: 20 December 2026 at 9:05 gives
        // the ending 2012202695, with hour and minute not padded.
        servicos.agora = [] { return QDateTime(QDate(2026, 12, 20), QTime(9, 5)); };
        // Keeps each switch of the busy overlay, so a test can require that it was turned on and
        // then off again.
        servicos.ocupado = [this](bool on) { overlay.append(on); };
        servicos.pasta = pasta.path();
        servicos.consultas = [this] { return &consultas(); };
    }
    // Created on first use and then kept, so a test that asks for it gets the very window the
    // export worked with.
    kiv::shell::ui::TfrmConsultas& consultas()
    {
        if (!m_consultas)
            m_consultas = std::make_unique<kiv::shell::ui::TfrmConsultas>(dialogs, *banco->dm->DMExtra, nullptr);
        return *m_consultas;
    }
    // At this workstation, or at another one on the same database with its own keys (`estacao`).
    std::unique_ptr<TfrmAtualizacao_FTP> janela(const SecretProtector* estacao = nullptr,
                                                std::function<bool(const QString&, const QString&)> direito = {})
    {
        if (!direito)
            direito = [](const QString&, const QString&) { return true; };
        kiv::shell::ui::CadastroContext ctx {dialogs, *banco->dm->dmgeral, *banco->dm->DMSeparado, *banco->dm->DMExtra,
                                             direito, {}, {}};
        auto w = std::make_unique<TfrmAtualizacao_FTP>(std::move(ctx), estacao ? *estacao : *protector, servicos);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Saves and answers the confirmation with Yes. If another question is due first, the test must
    // queue its answer before calling this. The ASSERT ends only this helper, not the test that
    // called it.
    void grava(TfrmAtualizacao_FTP& w)
    {
        dialogs.answer(DialogButton::Yes);
        w.btnSalvarClick();
        ASSERT_FALSE(w.tabela()->isEditing()) << dialogs.texts().join(u'|').toStdString();
    }
    // Cancels an open edit first, so the window never closes over an unsaved row.
    void fecha(TfrmAtualizacao_FTP& w)
    {
        if (w.tabela()->isEditing())
            w.tabela()->cancel();
        w.close();
    }
    // Reads the stored form, not the opened password, and is meant for tests that keep a single
    // job.
    QString senhaNaTabela() { return banco->value("select senha from atualizacao_ftp"); }
    // Inserts a job straight into the table, past the window, so the password is stored exactly as
    // given, protected or plain.
    void trabalho(const QString& senha, const QString& comando = QStringLiteral("select 'a' as x, 'b' as y"))
    {
        kiv::platform::db::Query q(banco->dm->dmgeral->UniConnection1,
                                   QStringLiteral("insert into atualizacao_ftp (data_criacao, arquivo, servidor, porta, "
                                                  "usuario, senha, passive, preview, comando, ativo) values "
                                                  "(current_date, 'vendas', 'ftp://127.0.0.1', :porta, :usuario, :senha, true, "
                                                  "'NAO', :comando, 'SIM')"));
        // Read at the moment of the insert, so a test that really connects must start the server
        // before adding its job.
        q.setParam(QStringLiteral("porta"), QString::number(ftp.port()));
        q.setParam(QStringLiteral("usuario"), ftp.user());
        q.setParam(QStringLiteral("senha"), senha);
        q.setParam(QStringLiteral("comando"), comando);
        q.execSql();
    }

    // Declared before the protector that works on its path, so the folder is removed only after
    // the protector is gone.
    QTemporaryDir pasta;
    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    std::unique_ptr<SecretProtector> protector;
    FakeDialogService dialogs;
    ServicosFtp servicos;
    QList<bool> overlay;
    kiv::testing::FtpTestServer ftp;
    // Declared last and so destroyed first, while the dialogs and the database it was built on
    // still exist.
    std::unique_ptr<kiv::shell::ui::TfrmConsultas> m_consultas;
};

// The export jobs' window asks for its own code: the brand register's right opens nothing here.
TEST_F(RegistroFtp, OnlyTheExportWindowsOwnCodeOpensIt)
{
    trabalho(QStringLiteral("x"));
    // A1170 must be refused with the alert and show no job; Y0500 must open the list without the
    // alert.
    for (const char* codigo : {"A1170", "Y0500"}) {
        SCOPED_TRACE(codigo);
        dialogs.clear();
        auto w = janela(nullptr, [codigo](const QString& c, const QString&) { return c == QLatin1String(codigo); });
        const bool propria = QLatin1String(codigo) == QLatin1String("Y0500");
        EXPECT_EQ(dialogs.texts().contains(QStringLiteral("Acesso negado para seu usuário!")), !propria);
        // The count is read only when the table is open, since a refused window leaves it closed.
        EXPECT_EQ(w->tabela()->isActive() && w->tabela()->recordCount() == 1, propria);
        fecha(*w);
    }
}

TEST_F(RegistroFtp, ShowingOpensEveryJobUnderItsCodeAndThePasswordIsNowhereInTheGrid)
{
    trabalho(QStringLiteral("x"));
    trabalho(QStringLiteral("y"));
    auto w = janela();
    EXPECT_EQ(kiv::shell::ui::TfrmCad_Modelo::codigo_acesso, QStringLiteral("Y0500"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Atualização via FTP"));
    EXPECT_EQ(w->tabela()->recordCount(), 2);
    // Compared in lower case, so a column named SENHA would be caught as well.
    for (const auto& c : w->dbgrdDBGrd1->columns())
        EXPECT_NE(c.fieldName.toLower(), QStringLiteral("senha"));
    EXPECT_EQ(w->edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->edtSenha->text().isEmpty()) << "nothing is shown while browsing";
    EXPECT_FALSE(w->edtSenha->isEnabled());
    EXPECT_TRUE(w->btnExecutar->isVisible());
    fecha(*w);
}

// Follows a password from typing to storage, then through an edit of another field, which must
// leave it alone, and through an edit that replaces it.
TEST_F(RegistroFtp, NewJobGetsTodayAndItsPasswordIsStoredProtected)
{
    auto w = janela();
    w->btnNovoClick();
    ASSERT_TRUE(w->tabela()->isEditing());
    EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("data_criacao")).asDate(), QDate(2026, 12, 20));
    EXPECT_TRUE(w->edtSenha->isEnabled());
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("vendas"));
    // Typed as key events, as the user would; setText would change the box without Qt's textEdited
    // signal.
    QTest::keyClicks(w->edtSenha, QStringLiteral("segredo"));
    grava(*w);
    const QString guardada = senhaNaTabela();
    EXPECT_TRUE(guardada.startsWith(QLatin1String(SecretProtector::kSitePrefix))) << guardada.toStdString();
    EXPECT_EQ(protector->unprotect(guardada), QStringLiteral("segredo"));
    EXPECT_TRUE(w->edtSenha->text().isEmpty());

    // Changing another field leaves the password as it was; typing a new one replaces it.
    w->btnModificarClick();
    EXPECT_EQ(w->edtSenha->text(), QStringLiteral("segredo")) << "opened, masked, for editing";
    w->tabela()->fieldByName(QStringLiteral("servidor")).setAsString(QStringLiteral("ftp.local"));
    grava(*w);
    // The stored text itself is compared, not the opened password, so this shows that an unchanged
    // password is not protected afresh on saving.
    EXPECT_EQ(senhaNaTabela(), guardada);
    w->btnModificarClick();
    // The box already holds the opened password, so without selecting it the typing would be added
    // to it.
    w->edtSenha->selectAll();
    QTest::keyClicks(w->edtSenha, QStringLiteral("nova"));
    grava(*w);
    EXPECT_EQ(protector->unprotect(senhaNaTabela()), QStringLiteral("nova"));
    fecha(*w);
}

TEST_F(RegistroFtp, AJobMadePlainFTPIsConfirmedOnceAndMarkedInTheList)
{
    auto w = janela();
    w->btnNovoClick();
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("vendas"));
    // The scheme is in capitals on purpose: it must count as plain FTP all the same.
    w->tabela()->fieldByName(QStringLiteral("servidor")).setAsString(QStringLiteral("FTP://loja.local"));
    dialogs.answer(DialogButton::No);
    w->btnSalvarClick();
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("sem criptografia"))) << dialogs.last().text.toStdString();
    EXPECT_TRUE(w->tabela()->isEditing()) << "a no leaves it unsaved";
    EXPECT_EQ(banco->value("select count(*) from atualizacao_ftp"), QStringLiteral("0"));
    // Two questions are due for this save, the unencrypted transfer and the save itself; grava
    // queues the answer to the second.
    dialogs.answer(DialogButton::Yes);
    grava(*w);
    EXPECT_EQ(banco->value("select servidor from atualizacao_ftp"), QStringLiteral("FTP://loja.local"));
    // saving it again for another field asks nothing more; making a TLS job plain asks again
    w->btnModificarClick();
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("estoque"));
    dialogs.clear();
    grava(*w);
    EXPECT_TRUE(dialogs.texts().filter(QStringLiteral("sem criptografia")).isEmpty());
    w->btnModificarClick();
    w->tabela()->fieldByName(QStringLiteral("servidor")).setAsString(QStringLiteral("loja.local"));
    grava(*w);
    w->btnModificarClick();
    w->tabela()->fieldByName(QStringLiteral("servidor")).setAsString(QStringLiteral("ftp://loja.local"));
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    grava(*w);
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("sem criptografia")).size(), 1);

    struct Caso {
        const char* servidor;
        bool marcado;
    } casos[] = {{"ftp://loja.local", true}, {" Ftp://10.0.0.1", true}, {"loja.local", false}, {"ftps.loja", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.servidor);
        kiv::platform::ui::DbGrid::DrawCell cell;
        cell.field = w->tabela()->findField(QStringLiteral("servidor"));
        cell.text = QString::fromLatin1(c.servidor);
        // Calls the drawing hook directly on a made-up cell; the mark is added to the text shown,
        // not to the stored address.
        w->dbgrdDBGrd1->onDrawCell(cell);
        EXPECT_EQ(cell.text.endsWith(QStringLiteral("(sem criptografia)")), c.marcado) << cell.text.toStdString();
    }
    kiv::platform::ui::DbGrid::DrawCell outra;
    outra.field = w->tabela()->findField(QStringLiteral("arquivo"));
    outra.text = QStringLiteral("ftp://x");
    w->dbgrdDBGrd1->onDrawCell(outra);
    EXPECT_EQ(outra.text, QStringLiteral("ftp://x")) << "only the server column";
    fecha(*w);
}

TEST_F(RegistroFtp, PasswordThatThisInstallationCannotOpenIsKeptUnlessReplaced)
{
    // Protected by keys of another folder, which is a temporary removed at the end of this
    // statement, so the fixture's protector cannot open the value.
    const QString deOutra = SecretProtector(QTemporaryDir().path()).protect(QStringLiteral("x"), SecretKind::LocalSetting);
    banco->sql("insert into atualizacao_ftp (arquivo) values ('a')");
    kiv::platform::db::Query q(banco->dm->dmgeral->UniConnection1, QStringLiteral("update atualizacao_ftp set senha = :s"));
    q.setParam(QStringLiteral("s"), deOutra);
    q.execSql();
    auto w = janela();
    w->btnModificarClick();
    // The box stays empty rather than showing the protected text, which a later save could
    // otherwise store as the password.
    EXPECT_TRUE(w->edtSenha->text().isEmpty());
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("b"));
    grava(*w);
    // An empty box that nobody typed in must not count as a new, empty password.
    EXPECT_EQ(senhaNaTabela(), deOutra);
    fecha(*w);
}

// Another workstation: its own installation key, and the site key copied beside its program.
TEST_F(RegistroFtp, AJobSavedAtOneWorkstationOpensAtAnotherWithTheSiteKey)
{
    QTemporaryDir outraPasta;
    const SecretProtector outra(outraPasta.path());
    // Only the site key travels; the second folder never receives the first one's installation
    // key. Opening the password there therefore proves that it was stored under the site key.
    ASSERT_TRUE(QFile::copy(protector->siteKeyFilePath(), outra.siteKeyFilePath()));
    auto w = janela();
    w->btnNovoClick();
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("vendas"));
    QTest::keyClicks(w->edtSenha, QStringLiteral("segredo"));
    grava(*w);
    fecha(*w);

    auto w2 = janela(&outra);
    w2->btnModificarClick();
    EXPECT_EQ(w2->edtSenha->text(), QStringLiteral("segredo"));
    EXPECT_TRUE(dialogs.texts().filter(QStringLiteral("Chave do site")).isEmpty());
    // Typed without selecting first, so the 2 goes after the opened password: segredo becomes
    // segredo2, and the first workstation must be able to open the result.
    QTest::keyClicks(w2->edtSenha, QStringLiteral("2"));
    grava(*w2);
    fecha(*w2);
    EXPECT_EQ(protector->unprotect(senhaNaTabela()), QStringLiteral("segredo2"));
}

// Goes through the three places where the missing key matters: opening a job for editing, saving a
// new password and running the export. Each must give the warning once, and the stored password
// must survive.
TEST_F(RegistroFtp, WithoutTheSiteKeyTheWorkstationSaysWhereToPutItAndOverwritesNothing)
{
    trabalho(protector->protect(QStringLiteral("segredo"), SecretKind::DatabaseValue));
    const QString guardada = senhaNaTabela();
    QTemporaryDir semChave;
    const SecretProtector outra(semChave.path());
    auto w = janela(&outra);
    // Filters the dialogs afresh at each call, so after dialogs.clear it counts only what came
    // later.
    const auto avisos = [&] { return dialogs.texts().filter(QStringLiteral("Chave do site não encontrada")); };

    w->btnModificarClick();
    ASSERT_EQ(avisos().size(), 1) << dialogs.texts().join(u'|').toStdString();
    // The warning must name the full path where this workstation looks for the key, since that is
    // what the user needs in order to put it there.
    EXPECT_TRUE(avisos().first().contains(outra.siteKeyFilePath()));
    EXPECT_TRUE(w->edtSenha->placeholderText().startsWith(QStringLiteral("Chave do site não encontrada")));
    // Typing a new one is refused rather than saved in a form the others cannot open.
    QTest::keyClicks(w->edtSenha, QStringLiteral("nova"));
    dialogs.clear();
    // Pressed directly instead of through grava, which asserts that the edit has ended; here the
    // row must remain in edit.
    w->btnSalvarClick();
    EXPECT_EQ(avisos().size(), 1);
    EXPECT_TRUE(w->tabela()->isEditing());
    w->tabela()->cancel();
    // Changing another field keeps the stored one.
    w->btnModificarClick();
    w->tabela()->fieldByName(QStringLiteral("arquivo")).setAsString(QStringLiteral("outro"));
    grava(*w);
    EXPECT_EQ(senhaNaTabela(), guardada);

    // A run says so before it exports anything.
    dialogs.clear();
    // The password cannot be opened, so the run ends as a connection error.
    EXPECT_EQ(w->btnExecutarClick(), ResultadoFtp::ErroConexao);
    EXPECT_EQ(avisos().size(), 1) << dialogs.texts().join(u'|').toStdString();
    // An export file would start with the job's name, outro, in this folder; its absence shows
    // that the run stopped before the export.
    EXPECT_TRUE(QDir(pasta.path()).entryList({QStringLiteral("outro_*")}).isEmpty());
    fecha(*w);
}

// The job starts with a password only this workstation can open. Saving a different field is
// enough to store it under the site key, unlike one already under that key, which a save leaves as
// it was.
TEST_F(RegistroFtp, APasswordSavedBeforeTheSiteKeyMovesToItOnTheNextSave)
{
    trabalho(protector->protect(QStringLiteral("antiga"), SecretKind::LocalSetting));
    auto w = janela();
    w->btnModificarClick();
    EXPECT_EQ(w->edtSenha->text(), QStringLiteral("antiga"));
    w->tabela()->fieldByName(QStringLiteral("servidor")).setAsString(QStringLiteral("ftp.local"));
    grava(*w);
    fecha(*w);
    const QString guardada = senhaNaTabela();
    // The stored text carries the id of the key that protects it, so the move can be checked
    // without opening the password.
    EXPECT_EQ(SecretProtector::siteKeyIdOf(guardada), protector->siteKeyId());
    QTemporaryDir outraPasta;
    const SecretProtector outra(outraPasta.path());
    ASSERT_TRUE(QFile::copy(protector->siteKeyFilePath(), outra.siteKeyFilePath()));
    EXPECT_EQ(outra.unprotect(guardada), QStringLiteral("antiga"));
}

// Presses the connection test for a protected, a plain and a wrong password against a real server.
// A password written into the table by hand must work as it stands.
TEST_F(RegistroFtp, ConnectionTestOpensTheStoredPasswordProtectedOrPlain)
{
    if (!ftp.start())
        GTEST_SKIP() << ftp.why().toStdString();
    const struct {
        const char* nome;
        QString senha;
        const char* mensagem;
    } casos[] = {
        {"protected", protector->protect(ftp.password(), SecretKind::DatabaseValue), "Conectado ao ftp"},
        {"plain, stored by hand", ftp.password(), "Conectado ao ftp"},
        {"wrong", protector->protect(QStringLiteral("errada"), SecretKind::DatabaseValue), "Erro ao conectar no ftp "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Leaves one job per round, so the window's current row is the case being tested.
        banco->sql("delete from atualizacao_ftp");
        trabalho(c.senha);
        auto w = janela();
        // Cleared after the window is up, so the single box and the two overlay changes counted
        // below come from the button alone.
        dialogs.clear();
        overlay.clear();
        (void)w->btnTestarClick();
        ASSERT_EQ(dialogs.calls().size(), 1);
        EXPECT_TRUE(dialogs.last().text.startsWith(QString::fromUtf8(c.mensagem))) << dialogs.last().text.toStdString();
        // Expected in the failing case too: an error must not leave the window covered.
        EXPECT_EQ(overlay, (QList<bool> {true, false}));
        fecha(*w);
    }
}

TEST_F(RegistroFtp, TypedPasswordIsUsedBeforeItIsSaved)
{
    if (!ftp.start())
        GTEST_SKIP() << ftp.why().toStdString();
    // The stored password is wrong for this server, so only the one typed below can make the
    // connection succeed.
    trabalho(protector->protect(QStringLiteral("velha"), SecretKind::DatabaseValue));
    auto w = janela();
    w->btnModificarClick();
    w->edtSenha->selectAll();
    QTest::keyClicks(w->edtSenha, ftp.password());
    (void)w->btnTestarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Conectado ao ftp"));
    fecha(*w);
}

// Runs a job twice, first without the preview and then with it. The first sends the file and
// removes the local copy; in the second, cancelling the preview keeps the local file and sends
// nothing.
TEST_F(RegistroFtp, RunSendsTheRowsAndPreviewCancelledKeepsTheFile)
{
    if (!ftp.start())
        GTEST_SKIP() << ftp.why().toStdString();
    trabalho(protector->protect(ftp.password(), SecretKind::DatabaseValue));
    auto w = janela();
    EXPECT_EQ(w->btnExecutarClick(), ResultadoFtp::Enviado) << dialogs.texts().join(u'|').toStdString();
    QFile enviado(ftp.root() + QStringLiteral("/vendas_2012202695.txt"));
    ASSERT_TRUE(enviado.open(QIODevice::ReadOnly));
    // Each value is followed by a comma and each row ends in a semicolon and a line break, so the
    // row a, b of the job's query becomes "a,b,;".
    EXPECT_EQ(enviado.readAll(), QByteArray("a,b,;\r\n"));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("vendas_2012202695.txt")))) << "the local file is deleted";
    EXPECT_EQ(overlay, (QList<bool> {true, false}));
    EXPECT_EQ(consultas().windowTitle(), QStringLiteral("Transmissão de arquivo via FTP"));
    fecha(*w);

    // With the preview, the rows are shown in the query window; cancelling it sends nothing.
    banco->sql("update atualizacao_ftp set preview = 'SIM', arquivo = 'previa'");
    auto w2 = janela();
    // Stays at -1 if the timer never ran or the query window had no dataset, so neither can pass
    // for a row count.
    int linhas = -1;
    // The run waits for the preview, so the timer must be set beforehand: it fires while the query
    // window is open, counts its rows and presses cancel.
    QTimer::singleShot(0, [&] {
        linhas = consultas().dsConsultas->dataset() ? consultas().dsConsultas->dataset()->recordCount() : -1;
        consultas().btnCancelaClick();
    });
    EXPECT_EQ(w2->btnExecutarClick(), ResultadoFtp::PreviewCancelado);
    EXPECT_EQ(linhas, 1);
    // For the preview the window shows the job's rows; afterwards it must be back on its usual
    // query, or the next search would work on the wrong dataset.
    EXPECT_EQ(consultas().dsConsultas->dataset(), &banco->dm->DMExtra->qryConsultas) << "the query window is given back";
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("previa_2012202695.txt"))));
    EXPECT_FALSE(QFile::exists(ftp.root() + QStringLiteral("/previa_2012202695.txt")));
    fecha(*w2);
}

} // namespace
