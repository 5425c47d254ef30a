// The base register window driven by keys and clicks over a small register on a real PostgreSQL.
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/tests/CadastroTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::shell;
using namespace kiv::shell::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::MessageIcon;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::ui::testing::TfrmCad_Embalagens;

// Readable failures.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Values for one rights row. "SIM" grants; the tests expect "NAO", "nao" and an empty string to
// refuse alike.
struct Rights {
    const char* inclui;
    const char* altera;
    const char* exclui;
};

// Every test gets a fresh database with ANA logged in but no window. A test first prepares its
// rows, then calls open(), which grants the rights and shows the register. Actions go through real
// key and mouse events, and results are read from the window, the recorded dialogs and the
// database.
class CadModeloTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("cadmodelo"));
        // conn and dm are borrowed from banco and become invalid once it is reset.
        conn = banco->conn;
        dm = banco->dm.get();
        sql(kiv::shell::ui::testing::kEmbalagensSql);
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA')");
        // Makes ANA the logged-in user by reopening the login query on her row. The delete test
        // expects her name in the log.
        dm->dmgeral->qryLogin.close();
        dm->dmgeral->qryLogin.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where idusuario = 1"));
        dm->dmgeral->qryLogin.open();
        dm->DMExtra->qryProgramas.open();
        // These are static members and outlive a window, so what an earlier test left in them must
        // go. One test sets endereco_ajuda and also checks what happens without it.
        TfrmCad_Modelo::codigo_acesso.clear();
        TfrmCad_Modelo::filtro_pesquisa.clear();
        TfrmCad_Modelo::endereco_ajuda.clear();
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        kiv::platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        kiv::platform::ui::setUnhandledErrorHandler({});
        if (w) {
            // Leave no edit pending, so the window can go.
            if (w->tabela() && w->tabela()->isEditing())
                w->tabela()->cancel();
            // The window goes before the database, because its query uses a connection that banco
            // owns.
            w.reset();
        }
        banco.reset();
    }

    void sql(const char* text) { banco->sql(text); }
    QString value(const char* text) { return banco->value(text); }

    void grant(Rights r)
    {
        // Parameters travel as text, so no types, lengths or formats are given. The temporary
        // array lives until the end of the full expression, long enough for the call.
        PGresult* res = PQexecParams(conn,
                                     "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                                     " values (1, 'Z9000', 'SIM', $1, $2, $3, 'NAO')",
                                     3, nullptr, std::array<const char*, 3>{r.inclui, r.altera, r.exclui}.data(),
                                     nullptr, nullptr, 0);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_EQ(PQresultStatus(res), PGRES_COMMAND_OK) << PQresultErrorMessage(res);
        PQclear(res);
        // An open query keeps the rows it has already read, so it is reopened to pick up the new
        // right.
        auto& q = dm->dmgeral->qryPermissao;
        q.close();
        q.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
        q.open();
    }

    // Shows the register as its opener does and makes it the active window for key events.
    void open(Rights r = {"SIM", "SIM", "SIM"})
    {
        // The rights must be in place before show(), which is when the window checks them.
        grant(r);
        // The sixth entry receives help addresses. Here it records them in `opened`, so no browser
        // starts.
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {},
                            [this](const QUrl& url, QWidget*) { opened << url.toString(); }, {}};
        w = std::make_unique<TfrmCad_Embalagens>(std::move(ctx), dm->dmgeral->UniConnection1);
        w->show();
        // Without an active window there is no focus widget, and the key tests would send their
        // keys to the wrong place.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sends the key where a real keyboard would: to the widget with the focus, or to the
        // window itself when nothing has it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }
    // Goes through the mouse, so a disabled button ignores it. Calling a handler such as
    // btnExcluirClick() directly skips that check.
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Enabled state of the buttons, editors and grade page, one letter each (1 enabled, 0 not).
    QString enabledMap() const
    {
        // Read "11100111111 eG" as: Novo, Modificar and Excluir on, Salvar and Cancela off, the
        // four navigation buttons, help and Sair on, editors off, grid page on. While editing it
        // becomes "00011000010 Eg": of the buttons, just Salvar, Cancela and help are on.
        QString out;
        for (QToolButton* b : {w->btnNovo, w->btnModificar, w->btnExcluir, w->btnSalvar, w->btnCancela,
                               w->btnPrimeiro, w->btnAnterior, w->btnProximo, w->btnUltimo, w->speedbutton1,
                               w->btnSair})
            out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        out += QLatin1Char(' ');
        // E needs all three editors enabled, while e needs the description and type disabled.
        // Other mixes give ?, which matches no expected map, so a half-switched form fails the
        // comparison.
        out += w->edtDescricao->isEnabled() && w->cbxTipo->isEnabled() && w->dtValidade->isEnabled()
                   ? QLatin1Char('E')
                   : (!w->edtDescricao->isEnabled() && !w->cbxTipo->isEnabled() ? QLatin1Char('e') : QLatin1Char('?'));
        out += w->tsGeral->isEnabled() ? QLatin1Char('G') : QLatin1Char('g');
        return out;
    }
    QString visibleMap() const
    {
        QString out;
        for (QToolButton* b : {w->btnNovo, w->btnModificar, w->btnExcluir, w->btnSalvar, w->btnCancela})
            out += b->isVisibleTo(w.get()) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    // Keeps the questions in the order they were asked, as "title|text". Alerts are left out.
    QStringList questions() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls()) {
            if (c.kind == DialogKind::Question)
                out << c.title + QLatin1Char('|') + c.text;
        }
        return out;
    }

    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    PGconn* conn = nullptr;
    DataModules* dm = nullptr;
    FakeDialogService dialogs;
    // Declared after banco and dialogs, so it is destroyed before them even without TearDown.
    std::unique_ptr<TfrmCad_Embalagens> w;
    // Messages of exceptions the window let escape. Tests that expect none check that it is empty.
    QStringList errors;
    QStringList opened;
};

} // namespace

TEST_F(CadModeloTest, ButtonsFollowTheRightsInEveryState)
{
    struct Case {
        const char* name;
        Rights rights;
        const char* browsing;      // on show
        const char* visibleAfter;  // after the first page change
    };
    // Refusing inclui clears the first digit: "11100111111" becomes "01100111111". After a page
    // change the button is hidden too, so "11111" becomes "01111". Salvar and Cancela stay visible
    // even without rights.
    const Case cases[] = {
        {"all rights", {"SIM", "SIM", "SIM"}, "11100111111 eG", "11111"},
        {"no inclui", {"NAO", "SIM", "SIM"}, "01100111111 eG", "01111"},
        {"only exclui", {"", "nao", "SIM"}, "00100111111 eG", "00111"},
        {"no rights", {"NAO", "NAO", "NAO"}, "00000111111 eG", "00011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and open() inserts a new rights row, so the previous one
        // must go first.
        sql("delete from acesso");
        open(c.rights);
        EXPECT_EQ(enabledMap(), QString::fromLatin1(c.browsing));
        EXPECT_EQ(visibleMap(), QStringLiteral("11111"));   // visible on show, disabled where refused
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
        // Changing the page is what hides the refused buttons; until then they are just disabled.
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsGeral);
        EXPECT_EQ(visibleMap(), QString::fromLatin1(c.visibleAfter));
        EXPECT_TRUE(dialogs.calls().isEmpty());
        w->close();
        w.reset();
    }
}

TEST_F(CadModeloTest, InsertEditAndBackWithTheQuestions)
{
    // The window reads its five rows here, before the outside row is added, so seeing that row
    // later means the table was read again.
    open();
    // Rows added elsewhere show once "Novo" re-reads the table.
    sql("insert into embalagens (descricao, tipo, validade) values ('GARRAFAO 20L', 'UNIDADE', '2027-01-01')");
    click(w->btnNovo);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    EXPECT_EQ(enabledMap(), QStringLiteral("00011000010 Eg"));
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
    EXPECT_EQ(w->tabela()->recordCount(), 7);   // five, the outside row and the new one

    w->edtDescricao->setFocus();
    // Typed in lower case but expected in capitals, since the editor converts as the user types.
    QTest::keyClicks(w->edtDescricao, QStringLiteral("tambor 200l"));
    w->cbxTipo->setFocus();
    QTest::keyClick(w->cbxTipo, Qt::Key_U);
    w->dtValidade->setValue(QDate(2029, 5, 31));

    // Esc while inserting asks; No keeps the new record and its editors.
    dialogs.answer(DialogButton::No);
    // The answer is set before the key because the question is asked and answered while the key is
    // being handled.
    key(Qt::Key_Escape);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    EXPECT_EQ(w->edtDescricao->text(), QStringLiteral("TAMBOR 200L"));
    EXPECT_TRUE(w->isVisible());

    // Gravar answered No stores nothing; Yes stores and shows the stored row again.
    dialogs.answer(DialogButton::No);
    click(w->btnSalvar);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    EXPECT_EQ(value("select count(*) from embalagens where descricao = 'TAMBOR 200L'"), QStringLiteral("0"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Browse);
    // Reading the row from the database shows that the type and date reached the table, not just
    // the editors.
    EXPECT_EQ(value("select tipo || ' ' || validade from embalagens where descricao = 'TAMBOR 200L'"),
              QStringLiteral("UNIDADE 2029-05-31"));
    // The saved record is still the current one after the save, not the first row of the table.
    EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("TAMBOR 200L"));
    EXPECT_EQ(enabledMap(), QStringLiteral("11100111111 eG"));

    // Modificar: edit state on the same page; Cancelar answered Yes drops the change.
    w->tabela()->first();
    click(w->btnModificar);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Edit);
    EXPECT_EQ(enabledMap(), QStringLiteral("00011000010 Eg"));
    // This text must not survive the cancel: the field is back to CAIXA PAPELAO 40X30 below.
    QTest::keyClicks(w->edtDescricao, QStringLiteral("X"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Browse);
    EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("CAIXA PAPELAO 40X30"));
    EXPECT_EQ(enabledMap(), QStringLiteral("11100111111 eG"));

    // Esc while inserting, answered Yes: the new record disappears.
    click(w->btnNovo);
    dialogs.answer(DialogButton::Yes);
    key(Qt::Key_Escape);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Browse);
    // Five starting rows, GARRAFAO 20L and TAMBOR 200L. The cancelled record leaves no trace in
    // the count.
    EXPECT_EQ(w->tabela()->recordCount(), 7);

    const QString q = QStringLiteral("Alerta|");
    // In order: Esc answered No, Gravar answered No, Gravar answered Yes, Cancelar answered Yes,
    // Esc answered Yes. Neither Novo nor Modificar asks anything.
    EXPECT_EQ(questions(), QStringList({q + QStringLiteral("Deseja realmente cancelar?"),
                                        q + QStringLiteral("Deseja realmente salvar?"),
                                        q + QStringLiteral("Deseja realmente salvar?"),
                                        q + QStringLiteral("Deseja realmente cancelar?"),
                                        q + QStringLiteral("Deseja realmente cancelar?")}));
    for (const auto& c : dialogs.calls())
        EXPECT_EQ(c.icon, MessageIcon::Information);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A char(n) column (as the shop's auxiliary tables have) comes padded with blanks: the editor shows its text
// from the start and a person clicking after it can type more.
TEST_F(CadModeloTest, FixedWidthTextIsShownAndExtendedAsTyped)
{
    // Done before open(), so the window reads the column as fixed width. BALDE 3,6L has 10
    // characters and is stored with 30 blanks after it.
    sql("alter table embalagens alter column descricao type char(40)");
    open();
    w->tabela()->last();
    EXPECT_EQ(w->edtDescricao->text(), QStringLiteral("BALDE 3,6L"));
    EXPECT_EQ(w->edtDescricao->cursorPosition(), 0);
    click(w->btnModificar);
    // The mouse reason matters: a line edit that gets the focus by Tab selects its whole text, and
    // typing would then replace it.
    w->edtDescricao->setFocus(Qt::MouseFocusReason);
    // The end must be right after the L. Were the blanks still there, the cursor would sit at
    // position 40, the full width of the column.
    w->edtDescricao->end(false);
    QTest::keyClicks(w->edtDescricao, QStringLiteral(" azul"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // rtrim removes the padding the column adds again on storing, leaving the text as typed.
    EXPECT_EQ(value("select rtrim(descricao) from embalagens where codigo = 5"), QStringLiteral("BALDE 3,6L AZUL"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CadModeloTest, RefusedPostReachesTheErrorHandlerAndKeepsTheState)
{
    // The starting codes have at most five characters (PC500), so the database accepts the
    // constraint on existing rows. The six letters of LONGAS break it.
    sql("alter table embalagens add constraint sigla_curta check (length(sigla) <= 5)");
    open();
    click(w->btnModificar);
    w->edtSigla->setFocus();
    QTest::keyClicks(w->edtSigla, QStringLiteral("LONGAS"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // Stops here if no error arrived, because errors[0] below needs an element.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("sigla_curta"))) << errors[0].toStdString();
    // The record stays in edit state after the refusal, with Salvar and Cancela still enabled, so
    // the user can correct the value or cancel. The stored row keeps CX40.
    EXPECT_EQ(w->tabela()->state(), DatasetState::Edit);
    EXPECT_EQ(enabledMap(), QStringLiteral("00011000010 Eg"));
    EXPECT_EQ(value("select sigla from embalagens where codigo = 1"), QStringLiteral("CX40"));
}

TEST_F(CadModeloTest, RequiredEditorIsNamedAndFocused)
{
    open();
    click(w->btnNovo);
    // Three blanks must count as an empty field, which the first step checks.
    QTest::keyClicks(w->edtDescricao, QStringLiteral("   "));
    key(Qt::Key_G, Qt::ControlModifier);   // the grade page in any state; its contents stay disabled
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsGeral);
    EXPECT_FALSE(w->dbgrdDBGrd1->isEnabled());

    struct Step {
        const char* name;
        std::function<void()> fill;
        QString message;
        QWidget* focus;
    };
    // The steps build on each other: each one fills the field refused before it, so the refusal
    // moves on from description to type to date. Their order can't be changed.
    const Step steps[] = {
        {"blanks only: the first of three empty", [] {}, QStringLiteral("O campo Descrição é obrigatório"),
         w->edtDescricao},
        {"combo box empty",
         [this] {
             // Replaces the blanks typed at the start; without the selection the new text would be
             // added to them.
             w->edtDescricao->selectAll();
             QTest::keyClicks(w->edtDescricao, QStringLiteral("LATA 18L"));
         },
         QStringLiteral("O campo Tipo é obrigatório"), w->cbxTipo},
        {"date empty, its field unlabelled: the caption beside it", [this] { QTest::keyClick(w->cbxTipo, Qt::Key_U); },
         QStringLiteral("O campo Validade é obrigatório"), w->dtValidade},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        dialogs.clear();
        s.fill();
        // Leaves the form page first, so that the check below shows the refusal bringing it back.
        key(Qt::Key_G, Qt::ControlModifier);
        click(w->btnSalvar);
        // Exactly one dialog, and it is an alert: the required fields are checked before the user
        // is asked whether to save.
        ASSERT_EQ(dialogs.calls().size(), 1);
        EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Erro"));
        EXPECT_EQ(dialogs.last().text, s.message);
        EXPECT_FALSE(dialogs.last().acknowledge);
        EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
        EXPECT_EQ(QApplication::focusWidget(), s.focus);
        // only the field refused now is outlined
        for (QWidget* e : {static_cast<QWidget*>(w->edtDescricao), static_cast<QWidget*>(w->cbxTipo),
                           static_cast<QWidget*>(w->dtValidade)})
            EXPECT_EQ(e->property("kivInvalido").toBool(), e == s.focus) << e->objectName().toStdString();
        EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    }
    // Still the five starting rows, since no refused save reached the table.
    EXPECT_EQ(value("select count(*) from embalagens"), QStringLiteral("5"));
}

TEST_F(CadModeloTest, DeleteAsksThenLogsOnTheSecondConnection)
{
    open();
    // The last row is code 5, BALDE 3,6L, whose code, description and sigla make up the log text
    // expected below.
    w->tabela()->last();
    dialogs.answer(DialogButton::No);
    click(w->btnExcluir);
    EXPECT_EQ(value("select count(*) from embalagens"), QStringLiteral("5"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnExcluir);
    EXPECT_EQ(questions(), QStringList({QStringLiteral("Alerta|Deseja realmente excluir o registro?"),
                                        QStringLiteral("Alerta|Deseja realmente excluir o registro?")}));
    EXPECT_EQ(value("select count(*) from embalagens where sigla = 'BD36'"), QStringLiteral("0"));
    // The register's title in the log matches the description stored in programas for Z9000. Date
    // and time vary from run to run, so the query just asks whether both are filled.
    EXPECT_EQ(value("select tipo || '|' || usuario || '|' || tabela || '|' || descricao || '|' || motivo"
                    " || '|' || (data is not null and hora is not null) from logs"),
              QStringLiteral("ALERTA|ANA|CADASTRO DE EMBALAGENS|EXCLUIDO O REGISTRO 5 - BALDE 3,6L - BD36|EXCLUSÃO|true"));
    EXPECT_EQ(w->tabela()->recordCount(), 4);

    // A refused delete: the message, and neither the row nor a log row goes.
    sql("create function recusa() returns trigger language plpgsql as $$ begin"
        " raise exception 'em uso'; end $$;"
        "create trigger recusa before delete on embalagens for each row execute function recusa();");
    // The trigger now refuses every delete on this table, so the current row doesn't matter.
    w->tabela()->first();
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    click(w->btnExcluir);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Este registro não pode ser excluido"));
    EXPECT_EQ(value("select count(*) from embalagens"), QStringLiteral("4"));
    // The one log row belongs to the earlier, successful delete. A refused delete must not be
    // logged.
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("1"));

    // An empty table: Modificar and Excluir do nothing and show nothing.
    w->edtPesquisa->setFocus();
    // Matches no description, so the filter leaves the window with an empty table.
    QTest::keyClicks(w->edtPesquisa, QStringLiteral("NADA ASSIM"));
    EXPECT_TRUE(w->tabela()->isEmpty());
    dialogs.clear();
    // Calls the handlers directly, so they run whether or not their buttons are enabled.
    w->btnModificarClick();
    w->btnExcluirClick();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_EQ(w->tabela()->state(), DatasetState::Browse);
}

// "Excluir" of a record another workstation changed or deleted since the window read it: nothing is deleted or
// logged, the user is told, and the window shows the register as it is now.
TEST_F(CadModeloTest, StaleDeleteIsRefusedAndTheRegisterReadAgain)
{
    struct Caso {
        const char* nome;
        const char* outra;
        const char* restam;   // the descriptions left, in code order
    };
    // `outra` plays the other workstation. An empty `restam` means that row 5 is gone.
    const Caso casos[] = {
        {"changed elsewhere", "update embalagens set descricao = 'BALDE 5L' where sigla = 'BD36'", "BALDE 5L"},
        {"deleted elsewhere", "delete from embalagens where sigla = 'BD36'", ""},
    };
    open();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Brings the table back to the same five rows for each case: drops codes above 5, adds row
        // 5 if the previous case removed it, and restores its description if it was changed.
        sql("delete from embalagens where codigo > 5;"
            "insert into embalagens (codigo, descricao, sigla, tipo) select 5, 'BALDE 3,6L', 'BD36', 'UNIDADE'"
            " where not exists (select 1 from embalagens where codigo = 5);"
            "update embalagens set descricao = 'BALDE 3,6L' where codigo = 5");
        w->tabela()->refresh();
        w->tabela()->last();
        ASSERT_EQ(w->tabela()->fieldByName(QStringLiteral("sigla")).asString(), QStringLiteral("BD36"));
        // Must come after the refresh, so the window still holds the old BALDE 3,6L when Excluir
        // is clicked.
        sql(c.outra);
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        click(w->btnExcluir);
        EXPECT_EQ(dialogs.texts().last(), kRegistroAlterado);
        // string_agg gives null when no row matches; coalesce turns that into the empty text the
        // second case expects.
        EXPECT_EQ(value("select coalesce(string_agg(descricao, ','), '') from embalagens where codigo = 5"),
                  QString::fromLatin1(c.restam));
        EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("0"));
        w->tabela()->last();
        // The first character of `restam` tells the cases apart: "BALDE 5L" expects five rows, an
        // empty text four.
        EXPECT_EQ(w->tabela()->recordCount(), *c.restam ? 5 : 4) << "the window reads the register again";
        if (*c.restam)
            EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("descricao")).asString(), QString::fromLatin1(c.restam));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(CadModeloTest, NavigationFlagsAtBothEnds)
{
    open();
    // `button` points to a member of the window class, so the table names buttons without needing
    // a window. Each step starts from the record where the previous one stopped.
    struct Step {
        const char* name;
        QToolButton* TfrmCad_Modelo::*button;
        int recNo;
        const char* flags;   // Primeiro Anterior Próximo Último
    };
    // The end is noticed when a move goes past it, not on arrival. Próximo from 4 to 5 leaves
    // "1111"; another Próximo stays on 5 and gives "1100". Último and Primeiro switch off their
    // side at once, and Anterior from 5 switches everything on again.
    const Step steps[] = {
        {"Último", &TfrmCad_Modelo::btnUltimo, 5, "1100"},
        {"Primeiro", &TfrmCad_Modelo::btnPrimeiro, 1, "0011"},
        {"Próximo", &TfrmCad_Modelo::btnProximo, 2, "1111"},
        {"Próximo", &TfrmCad_Modelo::btnProximo, 3, "1111"},
        {"Próximo", &TfrmCad_Modelo::btnProximo, 4, "1111"},
        {"Próximo onto the last keeps it enabled", &TfrmCad_Modelo::btnProximo, 5, "1111"},
        {"Próximo past the last", &TfrmCad_Modelo::btnProximo, 5, "1100"},
        {"Anterior", &TfrmCad_Modelo::btnAnterior, 4, "1111"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // unique_ptr has no ->* operator, so the raw pointer is taken first.
        click(w.get()->*s.button);
        EXPECT_EQ(w->tabela()->recNo(), s.recNo);
        QString flags;
        for (QToolButton* b : {w->btnPrimeiro, w->btnAnterior, w->btnProximo, w->btnUltimo})
            flags += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(flags, QString::fromLatin1(s.flags));
    }
}

TEST_F(CadModeloTest, SearchTextIsOneLiteralAndTitlesSort)
{
    // The doubled quote is SQL for a single one, so the stored text is GALAO D'AGUA 5L.
    sql("insert into embalagens (descricao, tipo) values ('GALAO D''AGUA 5L', 'UNIDADE'), ('DESCONTO 50% CX', 'CAIXA')");
    open();
    key(Qt::Key_G, Qt::ControlModifier);
    w->edtPesquisa->setFocus();
    struct Case {
        const char* name;
        QString typed;
        QStringList rows;
    };
    // If the typed quote ended the literal, X' OR 'A'='A would match every row; it must match
    // none. In 50% the sign is a wildcard, so the search finds PACOTE 500G as well as DESCONTO 50%
    // CX.
    const Case cases[] = {
        {"lower case typed, upper case searched", QStringLiteral("fardo"), {QStringLiteral("FARDO 12 UNIDADES")}},
        {"a quote", QStringLiteral("D'AG"), {QStringLiteral("GALAO D'AGUA 5L")}},
        {"a quote trying to widen the expression", QStringLiteral("X' OR 'A'='A"), {}},
        {"a closing quote and a parenthesis", QStringLiteral("')"), {}},
        {"a typed % stays the wildcard", QStringLiteral("50%"),
         {QStringLiteral("PACOTE 500G"), QStringLiteral("DESCONTO 50% CX")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first removes the previous case's text, which the new keys would otherwise be
        // added to.
        w->edtPesquisa->clear();
        QTest::keyClicks(w->edtPesquisa, c.typed);
        QStringList rows;
        // Walks the rows the filter leaves, so the order is compared along with the contents.
        for (w->tabela()->first(); !w->tabela()->eof(); w->tabela()->next())
            rows << w->tabela()->fieldByName(QStringLiteral("descricao")).asString();
        EXPECT_EQ(rows, c.rows);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Title click: ascending by that column, first row current.
    w->edtPesquisa->clear();
    // Starts on the last row, so that record 1 below can be put down to the title click.
    w->tabela()->last();
    // The click goes to the header's viewport, the widget that receives its mouse events, five
    // pixels into section 1, the description.
    QTest::mouseClick(w->dbgrdDBGrd1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(w->dbgrdDBGrd1->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(w->tabela()->recNo(), 1);
    EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("BALDE 3,6L"));

    // F9 in the grid goes to the search box; the filter goes off when the window closes.
    w->dbgrdDBGrd1->setFocus();
    key(Qt::Key_F9);
    EXPECT_EQ(QApplication::focusWidget(), w->edtPesquisa);
    QTest::keyClicks(w->edtPesquisa, QStringLiteral("SACO"));
    EXPECT_EQ(w->tabela()->recordCount(), 1);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->tabela()->isFiltered());
    // Five starting rows and the two added above: closing the window has removed the SACO filter.
    EXPECT_EQ(w->tabela()->recordCount(), 7);
}

TEST_F(CadModeloTest, ShortcutsClosingAndHelp)
{
    // The register opens on its form page, so a shortcut that wrongly acted would show as a change
    // to the grid page.
    open();
    // Ctrl+Shift+G does nothing.
    key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);

    // No address yet; then the one a register set (kept for windows that set none).
    click(w->speedbutton1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("A ajuda não está disponível: o endereço do site de ajuda não foi informado (conf.ini, seção [SUPORTE], SITE_AJUDA)."));
    // The address is static, so it applies to the window already open, and SetUp clears it for the
    // next test.
    TfrmCad_Modelo::endereco_ajuda = QStringLiteral("https://ajuda.example/embalagens");
    click(w->speedbutton1);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://ajuda.example/embalagens")}));

    // Closing is refused while inserting; Fechar is disabled then, the close box is not.
    click(w->btnNovo);
    EXPECT_FALSE(w->btnSair->isEnabled());
    // The close box reaches the window even with btnSair disabled, so the window itself must
    // refuse while a record is being inserted.
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Grave ou cancele a operação atual"));
    dialogs.answer(DialogButton::Yes);
    // This first Esc ends the insert and leaves the window open. Closing takes a second one.
    key(Qt::Key_Escape);   // cancels
    EXPECT_TRUE(w->isVisible());
    // Nothing holds the focus now (the editors went off); the key reaches the window through its panel.
    QTest::keyClick(w->pnl1, Qt::Key_Escape);   // closes
    EXPECT_FALSE(w->isVisible());
}

// Each action answers to its Alt letter, typed as a person types it (through the window, where Qt looks for
// shortcuts): the letter presses its button, which clicks once released.
TEST_F(CadModeloTest, ActionsAnswerToTheirAltLetters)
{
    open();
    // btnSair comes last because its click closes the window, and the other buttons must be
    // enabled when their letter is typed.
    for (const auto& [tecla, botao] : {std::pair {Qt::Key_N, w->btnNovo}, std::pair {Qt::Key_X, w->btnProximo},
                                       std::pair {Qt::Key_J, w->speedbutton1}, std::pair {Qt::Key_F, w->btnSair}}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        ASSERT_TRUE(botao->isEnabled());
        QTest::keyClick(w->windowHandle(), tecla, Qt::AltModifier);
        // Checked right after the key, while the button is still held down and before its click is
        // carried out.
        EXPECT_TRUE(botao->isDown());
    }
}

TEST_F(CadModeloTest, RegisterWithoutTheRightOpensNoData)
{
    // Only a right on another code: the register's own code is refused before its rows are read.
    PGresult* res = PQexec(conn, "insert into acesso (usuarioid, programa, acesso) values (1, 'Z9001', 'SIM')");
    ASSERT_EQ(PQresultStatus(res), PGRES_COMMAND_OK) << PQresultErrorMessage(res);
    PQclear(res);
    // Reopened by hand because grant() would add the very right this test leaves out.
    auto& q = dm->dmgeral->qryPermissao;
    q.close();
    q.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
    q.open();
    // Built here and not through open(), which waits for an active window; this one closes itself.
    CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
    TfrmCad_Embalagens janela(std::move(ctx), dm->dmgeral->UniConnection1);
    janela.show();
    // Lets the refusal and the closing finish before the window is examined.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Acesso negado para seu usuário!")});
    // The register returns from FormShow before opening its query, so an inactive query means that
    // no row was read.
    EXPECT_FALSE(janela.qryEmbalagens.isActive());
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(CadModeloTest, WindowWithoutCodeOrRightCloses)
{
    // One rights row, for Z9000, serves all three cases. They differ in the code the window is
    // given.
    grant({"SIM", "SIM", "SIM"});
    struct Case {
        const char* name;
        QString codigo;
        QStringList messages;
    };
    // A missing code gives two messages, its own and the refusal. A code without a rights row
    // gives just the refusal, and a held code gives none.
    const Case cases[] = {
        {"no program code", QString(),
         {QStringLiteral("Não foi definido o codigo de acesso para essa tela"),
          QStringLiteral("Acesso negado para seu usuário!")}},
        {"a code without a rights row", QStringLiteral("Z9001"), {QStringLiteral("Acesso negado para seu usuário!")}},
        {"a code the user holds", QStringLiteral("Z9000"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // The base window is used as it is, with no register to set a code on show, so the value
        // stored here decides.
        TfrmCad_Modelo::codigo_acesso = c.codigo;
        TfrmCad_Modelo base({dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}});
        base.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), c.messages);
        // The window stays open exactly when there was nothing to report.
        EXPECT_EQ(base.isVisible(), c.messages.isEmpty());
        base.close();
    }
}
