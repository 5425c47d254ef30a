// The tool's windows over a throwaway database: the login, the menu's rights and administrator password,
// users and rights, the company settings' secrets and boxes, the clean-up, the standard tables, the
// structure update and the INI editor.
#include "conf-tool/importa/testing/LeitorDeTeste.h"
#include "conf-tool/tests/BancoConf.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/JanelasConf.h"
#include "conf-tool/ui/TfrmAdmin.h"
#include "conf-tool/ui/TfrmAltera_Permissao.h"
#include "conf-tool/ui/TfrmArquivo_Ini.h"
#include "conf-tool/ui/TfrmAtualiza.h"
#include "conf-tool/ui/TfrmCad_Usuarios.h"
#include "conf-tool/ui/TfrmConf_Empresa.h"
#include "conf-tool/ui/TfrmImportar.h"
#include "conf-tool/ui/TfrmImportar_Kiv.h"
#include "conf-tool/importa/testing/EscritorDbf.h"
#include "conf-tool/ui/TfrmLimpa_Tabela.h"
#include "conf-tool/ui/TfrmLogin.h"
#include "conf-tool/ui/TfrmPrincipal.h"
#include "conf-tool/ui/TfrmRaizes_Icp.h"
#include "conf-tool/ui/TfrmTabelas_Padrao.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/CentralDb.h"
#include "shell/MenuConfigurador.h"
#include "shell/MenuPrincipal.h"
#include "shell/uPermissoes.h"
#include "shell/ui/ShellDialogService.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDate>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QGuiApplication>
#include <QApplication>
#include <gtest/gtest.h>

using namespace kiv::conf_tool;
using namespace kiv::conf_tool::ui;
using kiv::conf_tool::testing::BancoConf;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Gives each test its own database, fake dialogs and context. The tests call the windows' click
// handlers directly, queue the dialog answers before the call that asks for them, and then check
// the recorded dialogs and the rows left in the database.
class JanelasConfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three users cover the three states of the right Y0050: ADMIN holds it with the
        // master flag, ANA has a row that says "NAO", and BETO has no row at all. Several tests
        // depend on these ids and passwords, so a change here reaches the login, the clean-up and
        // both import tests.
        b.usuario(1, QStringLiteral("ADMIN"), QStringLiteral("SEGREDO"));
        b.usuario(2, QStringLiteral("ANA"), QStringLiteral("ana123"));
        b.usuario(3, QStringLiteral("BETO"), QStringLiteral("x"));
        b.acesso(1, QStringLiteral("Y0050"), QStringLiteral("SIM"), QStringLiteral("SIM"));
        b.acesso(2, QStringLiteral("Y0050"), QStringLiteral("NAO"));
        // This is the administrator password the menu asks for, apart from any user's own
        // password; the tests answer the password box with "root".
        b.senhaAdministrador(QStringLiteral("root"));
    }
    BancoConf b {QStringLiteral("conf_janelas")};
    FakeDialogService dialogs;
    // Declared last because members are initialised in the order of their declaration, and the
    // context is built from the database's data module and the fake dialogs.
    ContextoConf ctx {*b.dm, dialogs};
};

TEST_F(JanelasConfTest, EveryEntryOpensAWindowOfTheTool)
{
    JanelasConf janelas(ctx);
    // Walks the menu's own table, so an entry added there without a window behind it fails here,
    // with the class name in the trace.
    for (const kiv::shell::ItemConfigurador& item : kiv::shell::itensConfigurador()) {
        SCOPED_TRACE(item.janela.toString().toStdString());
        EXPECT_NE(janelas.janela(item.janela.toString()), nullptr);
    }
    // These classes are asked for by name on top of the menu's list, and must be known to the same
    // factory.
    for (const char* classe : {"TfrmAltera_Permissao", "TfrmConsulta_usuario", "TfrmTabelas_Padrao_filtro", "TfrmCons_CEP",
                               "TfrmCons_Municipio_IBGE", "TfrmCons_Clientes", "TfrmCons_Tipo_Titulo", "TfrmCons_Produtos"})
        EXPECT_TRUE(janelas.janela(QString::fromLatin1(classe))) << classe;
    // Two requests for one class must give the same pointer, so a window keeps its state between
    // openings and a caller must not delete it.
    EXPECT_EQ(janelas.janela(QStringLiteral("TfrmConf_Empresa")), janelas.janela(QStringLiteral("TfrmConf_Empresa")))
        << "made once and kept";
}

// Runs each case through a fresh login window whose callback captures the greeting and the date.
// The password is checked first and the right Y0050 second: ANA and BETO give correct passwords
// and get the message about permission, not the one about the password.
TEST_F(JanelasConfTest, LoginChecksThePasswordAsTheMainProgramAndTheToolsOwnRight)
{
    struct Caso {
        const char* nome;
        int usuario;
        const char* senha;
        const char* mensagem;   // empty: logged in
    };
    // Letter case does not count in a password: "ANA123" passes for the stored "ana123", and
    // "segredo" for "SEGREDO". A row with "NAO" and no row at all are refused with the same
    // message.
    const Caso casos[] = {
        {"senha errada", 1, "ERRADA", "Usuário ou senha invalidos"},
        {"sem usuário escolhido", 0, "SEGREDO", "Usuário ou senha invalidos"},
        {"Y0050 sem acesso", 2, "ANA123", "Sem permissão de acesso ao configurador"},
        {"sem linha de Y0050", 3, "X", "Sem permissão de acesso ao configurador"},
        {"senha em minúsculas", 1, "segredo", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        QString saudacao, data;
        TfrmLogin w(ctx, [&](const QString& s, const QString& d) {
            saudacao = s;
            data = d;
        });
        w.FormShow();
        // User 0 in the table stands for no choice, which the lookup box holds as a null value and
        // not as the number 0.
        w.dblkcbb1->setKeyValue(c.usuario ? QVariant(c.usuario) : QVariant());
        w.Edit2->setText(QString::fromLatin1(c.senha));
        w.btnEntrarClick();
        if (*c.mensagem) {
            EXPECT_FALSE(w.logado());
            ASSERT_EQ(dialogs.calls().size(), 1);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(saudacao.isEmpty());
            // A refusal may leave the login query closed or open without rows; both mean no user.
            // This matters most for ANA and BETO, whose password was right before the right was
            // refused.
            EXPECT_TRUE(!b.dm->qryLogin.isActive() || b.dm->qryLogin.isEmpty()) << "nobody is left logged in";
        } else {
            EXPECT_TRUE(w.logado());
            EXPECT_TRUE(dialogs.calls().isEmpty());
            EXPECT_EQ(saudacao, QStringLiteral("Bem vindo ADMIN"));
            EXPECT_EQ(data, QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        }
    }
}

TEST_F(JanelasConfTest, EveryMenuEntryChecksItsCodeAndTheAdministratorEntriesTheStoredPassword)
{
    QStringList pedidas;
    // The hook stands in for the window factory. It notes the class asked for and returns no
    // window, so nothing is shown and pedidas alone tells whether the menu let the entry through.
    ctx.janela = [&](const QString& classe) -> QDialog* {
        pedidas << classe;
        return nullptr;
    };
    TfrmPrincipal w(ctx, [] { return true; });
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KIV Configurador"));
    b.loga(1);
    // ADMIN holds only Y0050 at this point, so every entry must be refused. That also proves that
    // no entry reuses the code of the login right.
    for (const kiv::shell::ItemConfigurador& item : kiv::shell::itensConfigurador()) {
        SCOPED_TRACE(item.item.toString().toStdString());
        dialogs.clear();
        pedidas.clear();
        EXPECT_FALSE(item.codigo.isEmpty());
        EXPECT_FALSE(w.click(item.nome));
        EXPECT_TRUE(pedidas.isEmpty());
        EXPECT_EQ(dialogs.last().text, kiv::shell::kAcessoNegado.toString());
    }

    b.acesso(1, QStringLiteral("Y5120"), QStringLiteral("SIM"));
    b.acesso(1, QStringLiteral("Y5110"), QStringLiteral("SIM"));
    b.acesso(1, QStringLiteral("Y5010"), QStringLiteral("SIM"));
    // The log-in is repeated after the new rights are inserted, the same order the other tests
    // keep: first the rows in acesso, then loga.
    b.loga(1);
    struct Caso {
        const char* nome;
        const char* item;
        std::optional<const char*> senha;   // none: the box is cancelled
        bool abre;
    };
    // The right is granted for each of these entries, so only the password decides. For "Gerais1"
    // the empty password means that no box appears, while for "SQL1" it means that the box is
    // cancelled.
    const Caso casos[] = {
        {"senha errada", "SQL1", "errada", false},
        {"senha cancelada", "SQL1", std::nullopt, false},
        {"a senha do dia não existe mais", "SQL1", "2026", false},
        {"senha certa", "SQL1", "root", true},
        {"tabelas padrão pedem a senha", "TabelasPadro1", "root", true},
        {"parâmetros sem senha", "Gerais1", std::nullopt, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        pedidas.clear();
        b.passaTempo();  // the wait a wrong password earned
        const kiv::shell::ItemConfigurador* item = kiv::shell::itemConfigurador(QString::fromLatin1(c.item));
        // An answer is queued only for an entry that asks for the password, and before the click,
        // since the box is answered while the click is running. Whether it asks comes from the
        // menu's table, not from the case.
        if (item->senha) {
            if (c.senha)
                dialogs.answerInput(QString::fromLatin1(*c.senha));
            else
                dialogs.cancelInput();
        }
        (void)w.click(item->nome);
        // Opening is judged by the class requested and not by the result of click, because the
        // hook returns no window even when the entry is allowed.
        EXPECT_EQ(!pedidas.isEmpty(), c.abre);
        if (item->senha) {
            EXPECT_EQ(dialogs.calls().first().kind, DialogKind::Password) << "the password is never echoed";
            EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Digite a senha root"));
        }
        if (!c.abre) {
            // The one recorded call is the password box itself, so a wrong or cancelled password
            // brings no second message.
            EXPECT_EQ(dialogs.calls().size(), 1) << "a refused password says nothing";
        }
    }
}

// Follows a new user from "Novo" to both programs' password check: a mismatch of the two password
// boxes, the corrected save, the rights rows made for the user, and finally the refusal to delete
// the administrator.
TEST_F(JanelasConfTest, ANewUserGetsNoRightAndLogsInToBothProgramsWithThePasswordTyped)
{
    // Two programs are enough to show that saving a new user makes one rights row for each row of
    // programas.
    b.sql(QStringLiteral("insert into programas (codigo, descricao) values ('A0100', 'CLIENTES'), ('Y0050', 'CONF')"));
    b.acesso(1, QStringLiteral("Y5040"), QStringLiteral("SIM"));
    ASSERT_TRUE(b.entra(1, QStringLiteral("SEGREDO")));
    JanelasConf janelas(ctx);
    TfrmCad_Usuarios w(ctx);
    w.FormShow();
    w.btnNovoClick();
    w.dbedtNOME->setFocus();
    // Setting the text from code is not the same as typing: a Qt line edit does not emit
    // textEdited for it. The next line therefore sets the field as well, so the save does not
    // depend on the box passing its text on.
    w.dbedtNOME->setText(QStringLiteral("CAIO"));
    b.dm->qryUsuarios.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("CAIO"));
    w.edtSenha->setText(QStringLiteral("TESTE1"));
    w.edtRepita->setText(QStringLiteral("TESTE2"));
    w.btnGravarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("As senhas não conferem!"));
    // The record is still being edited after the mismatch, so the name and the first password
    // stand and only the repeated password has to be corrected.
    EXPECT_TRUE(b.dm->qryUsuarios.isEditing());

    w.edtRepita->setText(QStringLiteral("TESTE1"));
    dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_FALSE(b.dm->qryUsuarios.isEditing());
    const QString id = b.value(QStringLiteral("select idusuario from usuarios where nome = 'CAIO'"));
    ASSERT_FALSE(id.isEmpty());
    // Typed as "TESTE1" and verified as "teste1": the stored value is a hash made without regard
    // to letter case, and it is checked with verifyPassword, not compared as text.
    EXPECT_TRUE(kiv::platform::crypto::verifyPassword(QStringLiteral("teste1"),
                                                      b.value(QStringLiteral("select senha from usuarios where nome = 'CAIO'"))));
    // Each row is the program code followed by its five flags, so A0100 with all five denied reads
    // "A0100" and five times "NAO". A flag left null would make the whole concatenation null and
    // drop that row from the list.
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(programa || acesso || inclui || exclui || altera || master, ',' "
                                     "order by programa) from acesso where usuarioid = ") + id),
              QStringLiteral("A0100NAONAONAONAONAO,Y0050NAONAONAONAONAO"));
    // the main program's own check takes the same password
    kiv::platform::db::Query login(*b.conn);
    EXPECT_TRUE(kiv::shell::carregaUsuarioSenha(login, id.toInt(), QStringLiteral("teste1")));

    // the administrator is never deleted
    (void)b.dm->qryUsuarios.locate(QStringLiteral("NOME"), QStringLiteral("ADMIN"));
    dialogs.clear();
    // The dialogs were cleared and no answer was queued, so the message is the refusal itself; the
    // count below shows that the row is still there.
    w.btnExcluirClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Impossível deletar o usuário Admin"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from usuarios where nome = 'ADMIN'")), QStringLiteral("1"));
}

// Two administrators edit one user: the later "Gravar" finds it saved at the other station, says so, keeps what was
// typed and writes nothing over it; "Cancelar" reads the user again.
TEST_F(JanelasConfTest, AUserSavedAtAnotherStationIsNotOverwritten)
{
    JanelasConf janelas(ctx);
    TfrmCad_Usuarios w(ctx);
    w.FormShow();
    ASSERT_TRUE(b.dm->qryUsuarios.locate(QStringLiteral("NOME"), QStringLiteral("ANA")));
    // Editing must begin before the update below: the window then holds the row as "ANA", and the
    // database moves on without it.
    w.btnModificarClick();
    b.dm->qryUsuarios.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ANA PAULA"));
    // Plain SQL plays the other station. It changes the very column being edited, so a save
    // without a check would replace "ANA MARIA" with "ANA PAULA".
    b.sql(QStringLiteral("update usuarios set nome = 'ANA MARIA' where idusuario = 2"));
    dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O registro foi alterado em outra estação. Os dados serão recarregados."));
    // The refused save leaves three things to check: the edit is still open, the field holds what
    // was typed, and the database holds the other station's name.
    EXPECT_TRUE(b.dm->qryUsuarios.isEditing());
    EXPECT_EQ(b.dm->qryUsuarios.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ANA PAULA"));
    EXPECT_EQ(b.value(QStringLiteral("select nome from usuarios where idusuario = 2")), QStringLiteral("ANA MARIA"));

    dialogs.answer(DialogButton::Ok);
    w.btnCancelarClick();
    EXPECT_FALSE(b.dm->qryUsuarios.isEditing());
    // Cancelling must show "ANA MARIA", the value now stored, and not "ANA", which was read when
    // the window opened. The text is trimmed so that trailing blanks do not count.
    EXPECT_EQ(b.dm->qryUsuarios.fieldByName(QStringLiteral("NOME")).asString().trimmed(), QStringLiteral("ANA MARIA"));
}

// ADMIN edits BETO's right on A0100 twice, first without and then with the master flag on that
// same program. The window must both disable the box and keep the flag out of the save, since the
// field can change without the box.
TEST_F(JanelasConfTest, TheMasterFlagIsGivenOnlyByWhoHoldsIt)
{
    b.acesso(3, QStringLiteral("A0100"), QStringLiteral("NAO"));
    b.acesso(1, QStringLiteral("A0100"), QStringLiteral("SIM"), QStringLiteral("NAO"));
    b.acesso(1, QStringLiteral("Y5040"), QStringLiteral("SIM"));
    b.loga(1);
    ASSERT_TRUE(b.entra(1, QStringLiteral("SEGREDO")));
    TfrmAltera_Permissao w(ctx);
    auto& q = b.dm->qryAcessos;
    q.close();
    // Narrows the shared query to BETO's single row, so "Modificar" has no other row to act on.
    q.setSql(QStringLiteral("select * from acesso where programa = 'A0100' and usuarioid = 3"));
    q.open();
    w.btnModificarClick();
    EXPECT_TRUE(w.dbcbbAcesso->isEnabled());
    EXPECT_FALSE(w.dbcbbMaster->isEnabled());
    // even a flag changed behind the box is not stored
    q.fieldByName(QStringLiteral("master")).setAsString(QStringLiteral("SIM"));
    // The access flag changes in the same save, so the save has something it may store. The result
    // "SIMNAO" shows acesso written and master left as it was.
    q.fieldByName(QStringLiteral("acesso")).setAsString(QStringLiteral("SIM"));
    dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_EQ(b.value(QStringLiteral("select acesso || master from acesso where usuarioid = 3")), QStringLiteral("SIMNAO"));

    b.sql(QStringLiteral("update acesso set master = 'SIM' where usuarioid = 1 and programa = 'A0100'"));
    // ADMIN is logged in again after the flag is granted, and the query is reopened to read BETO's
    // row as the first save left it. The same steps must now store the master flag.
    b.loga(1);
    q.close();
    q.open();
    w.btnModificarClick();
    EXPECT_TRUE(w.dbcbbMaster->isEnabled());
    q.fieldByName(QStringLiteral("master")).setAsString(QStringLiteral("SIM"));
    dialogs.answer(DialogButton::Ok);
    w.btnGravarClick();
    EXPECT_EQ(b.value(QStringLiteral("select master from acesso where usuarioid = 3")), QStringLiteral("SIM"));
}

// Takes one e-mail password through the whole cycle of typing, protecting, masking and saving
// again untouched. The site key is created first because the password is stored under it. The
// attachments folder and the printer codes are checked along the way in the same window.
TEST_F(JanelasConfTest, CompanyPasswordsAreKeptUnderTheSiteKeyAndNeverShown)
{
    (void)b.dm->segredos().createSiteKey();
    // The company row below names payment method 1 and payment condition 1 as its defaults, so
    // both rows are inserted first.
    b.sql(QStringLiteral("insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM');"
                         "insert into condicaopag (codigo, descricao, ativo) values (1, 'A VISTA', 'SIM')"));
    JanelasConf janelas(ctx);
    TfrmConf_Empresa w(ctx);
    w.FormShow();
    w.btnModificarClick();   // a new database: its first company row
    auto& q = b.dm->qryEmpresa;
    ASSERT_TRUE(q.isEditing());
    q.fieldByName(QStringLiteral("razaosocial")).setAsString(QStringLiteral("LOJA"));
    q.fieldByName(QStringLiteral("modalidade_pagamento_default")).setAsInteger(1);
    q.fieldByName(QStringLiteral("condicao_pagamento_default")).setAsInteger(1);
    auto* smtp = dynamic_cast<kiv::platform::ui::Edit*>(w.editor(QStringLiteral("smtp_senha")));
    ASSERT_TRUE(smtp);
    EXPECT_EQ(smtp->echoMode(), QLineEdit::Password);
    // With everything selected, the inserted text replaces whatever the box held instead of being
    // added to it.
    smtp->setFocus();
    smtp->selectAll();
    smtp->insert(QStringLiteral("correio!"));   // typed, as the user does
    // the attachments folder: a cancelled dialog keeps the value, a chosen one ends in the separator
    w.escolhePasta = [](const QString&) { return QString(); };
    // The replaced folder chooser returns an empty text, which stands for a cancelled dialog; the
    // field must stay null and not become an empty path.
    w.botaoAcao(QStringLiteral("caminho_anexo"))->click();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("caminho_anexo")).isNull());
    w.escolhePasta = [](const QString&) { return QStringLiteral("/srv/anexos"); };
    w.botaoAcao(QStringLiteral("caminho_anexo"))->click();
    dialogs.answer(DialogButton::Ok);
    w.btnSalvarClick();
    // If the save is refused the window stays in edit mode, and the texts of the dialogs are
    // printed to tell why.
    ASSERT_FALSE(w.editando()) << dialogs.texts().join(u'\n').toStdString();

    // The stored text is kept for the second save below. It must start with the site key's prefix
    // and open again to the password typed.
    const QString guardada = b.value(QStringLiteral("select smtp_senha from empresa"));
    EXPECT_TRUE(guardada.startsWith(QLatin1String(kiv::platform::crypto::SecretProtector::kSitePrefix))) << guardada.toStdString();
    EXPECT_EQ(b.dm->segredos().unprotect(guardada), QStringLiteral("correio!"));
    EXPECT_EQ(b.value(QStringLiteral("select caminho_anexo from empresa")), QStringLiteral("/srv/anexos/"));
    EXPECT_EQ(smtp->text(), QStringLiteral("********")) << "the box shows that one is kept, not which";

    // saving again without touching it keeps it
    w.btnModificarClick();
    // Only another field changes, so the save really writes the row while the password box still
    // shows the mask. The stored text must stay identical, which also shows that the eight
    // asterisks are not saved as a password.
    q.fieldByName(QStringLiteral("fantasia")).setAsString(QStringLiteral("KIV"));
    dialogs.answer(DialogButton::Ok);
    w.btnSalvarClick();
    EXPECT_EQ(b.value(QStringLiteral("select smtp_senha from empresa")), guardada);

    // printer codes go to their own columns
    w.btnModificarClick();
    w.edtCodigoImpressora->setText(QStringLiteral("C1"));
    w.edtNumeroSerie->setText(QStringLiteral("S1"));
    w.edtModelo->setText(QStringLiteral("M1"));
    w.btnAdicionarImpressoraClick();
    // The columns are joined in a fixed order, so values put in each other's columns would show:
    // code and serial number swapped would give "S1C1M1".
    EXPECT_EQ(b.value(QStringLiteral("select codigo || numero_serie || modelo from impressoras_codigo")),
              QStringLiteral("C1S1M1"));
    EXPECT_TRUE(w.edtCodigoImpressora->text().isEmpty());
}

// A number refused on leaving its box, with the program's own alert: the keys pressed while the alert is up go to
// the alert (Enter closes it), and what is typed once it is gone lands in the refused box, its text selected to be
// typed over; nothing goes to the next box.
TEST_F(JanelasConfTest, WhileARefusalIsSaidTheKeysGoToTheAlertAndThenBackToTheBox)
{
    b.sql(QStringLiteral("insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM');"
                         "insert into condicaopag (codigo, descricao, ativo) values (1, 'A VISTA', 'SIM')"));
    // Typed as a person types: to the window that has the keyboard, which a window a modal one blocks does not read.
    const auto digita = [](const char* texto) {
        // The window with the keyboard is looked up again for each character, so keys follow the
        // focus if it moves between two of them.
        for (const char* c = texto; *c; ++c)
            QTest::keyClick(QGuiApplication::focusWindow(), *c);
    };
    // This test needs the real dialogs: the fake ones open no window, and here the alert must take
    // the keyboard.
    kiv::shell::ui::ShellDialogService alertas;
    // As the tool's start has it: what a box refuses on leaving is shown in the program's error window.
    kiv::platform::ui::setUnhandledErrorHandler(
        [&alertas](QObject*, const std::exception& e) { alertas.showError(QString::fromUtf8(e.what()), QString()); });
    ContextoConf contexto {*b.dm, alertas};
    JanelasConf janelas(contexto);
    TfrmConf_Empresa w(contexto);
    w.FormShow();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.btnModificarClick();
    auto* aliquota = dynamic_cast<QLineEdit*>(w.editor(QStringLiteral("aliqicms")));
    ASSERT_TRUE(aliquota);
    // Brings forward each tab page that contains the box, at every level if tabs are nested. On a
    // hidden page the box would not be visible and could not take the keyboard.
    for (QTabWidget* t : w.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->widget(i)->isAncestorOf(aliquota))
                t->setCurrentIndex(i);
    ASSERT_TRUE(aliquota->isVisible());
    aliquota->setFocus();
    aliquota->selectAll();
    // The box accepts "1,2,3" while it is typed, although two commas make no number; the refusal
    // comes only when the box is left.
    digita("1,2,3");
    ASSERT_EQ(aliquota->text(), QStringLiteral("1,2,3"));
    QWidget* seguinte = nullptr;
    QString dito;
    bool alertaComTeclado = false;
    // Queued before the Tab key is pressed, because that key press does not return while the
    // alert's modal loop runs. The timer fires inside that loop, which is the one moment when the
    // alert can be examined and closed.
    QTimer::singleShot(0, [&] {
        QWidget* alerta = QApplication::activeModalWidget();
        // A failed assertion here leaves only the lambda. The variable seguinte then stays null,
        // and the check after the Tab key stops the test.
        ASSERT_TRUE(alerta);
        // The window system's own pace: the keyboard is handed over once its events are read.
        (void)QTest::qWaitFor([alerta] { return QGuiApplication::focusWindow() == alerta->windowHandle(); });
        for (const QLabel* l : alerta->findChildren<QLabel*>())
            dito += l->text();
        // The window remembers its own focus widget while the alert is active; this is the box
        // that stray keys would reach.
        seguinte = w.focusWidget();
        // Typed while the alert is up: the alert's, not the next box's.
        alertaComTeclado = QGuiApplication::focusWindow() == alerta->windowHandle();
        digita("77");
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    });
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(alertaComTeclado);
    EXPECT_TRUE(dito.contains(QLatin1String("Aliquota de ICMS"))) << dito.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Enter closed the alert";
    ASSERT_NE(seguinte, nullptr);
    // The focus may already be back on the refused box, or on something that is not a line edit;
    // only a different line edit can show keys that went astray.
    if (auto* e = dynamic_cast<QLineEdit*>(seguinte); e && e != aliquota)
        EXPECT_FALSE(e->text().contains(QLatin1String("77"))) << "nothing typed into the next box";
    // Typed now, it lands in the refused box over its text.
    EXPECT_EQ(QGuiApplication::focusWindow(), w.windowHandle());
    // The refused text has to be selected at this point: typed at its end, the digits would give
    // "1,2,318" instead of "18".
    digita("18");
    EXPECT_EQ(aliquota->text(), QStringLiteral("18"));
    w.close();
    // The handler keeps a reference to the local dialog service, so it is taken out before that
    // service is destroyed.
    kiv::platform::ui::setUnhandledErrorHandler({});
}

// A company on a municipal NFS-e provider: after "Gravar" the tool says what the town's set-up beside the programs
// lacks (its provider's file), naming the town, the provider and the file; with the file there it says nothing.
TEST_F(JanelasConfTest, CompanyOnAMunicipalNfseProviderToldWhatTheTownsSetupLacks)
{
    b.sql(QStringLiteral("insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM');"
                         "insert into condicaopag (codigo, descricao, ativo) values (1, 'A VISTA', 'SIM')"));
    // The data module's program folder already ends in a separator, so the name is simply
    // appended.
    const QString arqIni = b.dm->pastaPrograma() + QStringLiteral("ArqINI");
    ASSERT_TRUE(QDir().mkpath(arqIni));
    // The town list is copied from the source tree, so KIV_SOURCE_DIR must be set. QFile::copy
    // does not overwrite, which suits a folder that was just made.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/ArqINI/Cidades.ini"),
                            arqIni + QStringLiteral("/Cidades.ini")));
    TfrmConf_Empresa w(ctx);
    w.FormShow();
    // One full edit and save with the given provider, returning the texts of all the dialogs it
    // raised. The dialogs are cleared first, so each call reports only its own save.
    const auto grava = [&](const char* provedor) {
        w.btnModificarClick();
        auto& q = b.dm->qryEmpresa;
        q.fieldByName(QStringLiteral("razaosocial")).setAsString(QStringLiteral("LOJA"));
        q.fieldByName(QStringLiteral("modalidade_pagamento_default")).setAsInteger(1);
        q.fieldByName(QStringLiteral("condicao_pagamento_default")).setAsInteger(1);
        // This is the town the message below must name as Manaus (AM).
        q.fieldByName(QStringLiteral("id_municipio_ibge")).setAsInteger(1302603);
        q.fieldByName(QStringLiteral("provedor_nfse")).setAsString(QLatin1String(provedor));
        dialogs.clear();
        dialogs.answer(DialogButton::Ok);
        w.btnSalvarClick();
        // The advice does not block the save: the company is stored even when the provider's file
        // is not there.
        EXPECT_FALSE(w.editando()) << dialogs.texts().join(u'\n').toStdString();
        return dialogs.texts().join(u'\n');
    };
    const QString dito = grava("PROABACO");
    EXPECT_TRUE(dito.contains(QStringLiteral("A prefeitura de Manaus (AM) atende a NFS-e pelo provedor Abaco"))) << dito.toStdString();
    EXPECT_TRUE(dito.contains(QDir::toNativeSeparators(arqIni + QStringLiteral("/Abaco.ini")))) << dito.toStdString();

    // Creating the file the message named is the only change before the next save with the same
    // provider, so its name must disappear from the texts.
    QFile f(arqIni + QStringLiteral("/Abaco.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Geral]\nVersaoSoap=1.1\n");
    f.close();
    EXPECT_FALSE(grava("PROABACO").contains(QLatin1String("Abaco.ini")));
    // With the national provider there is no town set-up to complete, so the municipal message
    // must not appear at all.
    EXPECT_FALSE(grava("PROPADRAONACIONAL").contains(QLatin1String("NFS-e municipal")));
}

// The branch grid has no password box of its own, so the field does the work: text written to it
// is protected, and text read from it is the mask.
TEST_F(JanelasConfTest, BranchPasswordsAreKeptUnderTheSiteKeyAndShownMasked)
{
    (void)b.dm->segredos().createSiteKey();
    TfrmAdmin w(ctx);
    w.FormShow();
    w.btnNovoClick();
    auto& q = b.dm->qryEmpresa_bd;
    q.fieldByName(QStringLiteral("filial")).setAsString(QStringLiteral("FILIAL 2"));
    q.fieldByName(QStringLiteral("senha")).setText(QStringLiteral("filial123"));   // typed in the grid's cell
    w.btnGravarClick();
    const QString guardada = b.value(QStringLiteral("select senha from empresa_bd"));
    EXPECT_TRUE(guardada.startsWith(QLatin1String(kiv::platform::crypto::SecretProtector::kSitePrefix)));
    EXPECT_EQ(b.dm->segredos().unprotect(guardada), QStringLiteral("filial123"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("senha")).displayText(), QStringLiteral("********"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("senha")).text(), QStringLiteral("********")) << "not even to the cell editor";
    // the mask written back leaves the password as it was
    q.edit();
    // A cell editor opened and closed without typing writes back the mask it was given. The field
    // must take the eight asterisks as "unchanged" and keep the stored text exactly.
    q.fieldByName(QStringLiteral("senha")).setText(QStringLiteral("********"));
    w.btnGravarClick();
    EXPECT_EQ(b.value(QStringLiteral("select senha from empresa_bd")), guardada);
}

// Covers three guards of the clean-up window: the supervisor right when it is shown, the
// confirmation before tables are emptied, and the check of a new order number.
TEST_F(JanelasConfTest, CleanUpAsksTheSupervisorRightAndConfirmsBeforeEmptying)
{
    JanelasConf janelas(ctx);
    TfrmLimpa_Tabela w(ctx);
    for (int usuario : {2, 3}) {   // master "NAO", and no row at all
        SCOPED_TRACE(usuario);
        dialogs.clear();
        b.loga(usuario);
        w.FormShow();
        EXPECT_EQ(dialogs.last().text, kiv::shell::kAcessoNegado.toString());
    }
    // ADMIN is the user whose row carries the master flag. Having access alone is not what this
    // window asks for.
    b.loga(1);
    dialogs.clear();
    w.FormShow();
    EXPECT_TRUE(dialogs.calls().isEmpty());

    w.chk10->setChecked(true);
    // The handler is called by hand because setChecked does not emit the clicked signal in Qt.
    w.chk10Click();
    EXPECT_TRUE(w.caixa(QStringLiteral("chkMarcas"))->isChecked());
    EXPECT_FALSE(w.caixa(QStringLiteral("chkUnidadeProduto"))->isChecked()) << "a disabled box is never ticked";
    EXPECT_FALSE(w.caixa(QStringLiteral("chkCst"))->isChecked());
    // Unticks everything again, so that the run below empties just the one table ticked by name.
    // Without this step the clean-up would cover every box that "mark all" had ticked.
    w.chk10->setChecked(false);
    w.chk10Click();

    b.sql(QStringLiteral("insert into marca (marca) values ('X')"));
    w.caixa(QStringLiteral("chkMarcas"))->setChecked(true);
    dialogs.answer(DialogButton::No);
    w.btn1Click();
    // The question must name the table about to be emptied, so the user knows what the yes applies
    // to.
    EXPECT_TRUE(dialogs.calls().last().text.contains(QStringLiteral("marca")));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from marca")), QStringLiteral("1")) << "nothing without a yes";
    dialogs.answer(DialogButton::Yes);
    w.btn1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tarefa concluída com Sucesso!"));
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from marca")), QStringLiteral("0"));

    w.edt1->setText(QStringLiteral("quinhentos"));
    w.btn2Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Número inválido"));
    b.sql(QStringLiteral("insert into pedidos (num_pedido) values (40)"));
    w.edt1->setText(QStringLiteral("40"));
    w.btn2Click();
    // The new number must be strictly greater than the last order's: with order 40 stored, 40 is
    // refused. The text that is no number was refused earlier, before any comparison.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O novo número deve ser maior que o do último pedido (40)."));
}

TEST_F(JanelasConfTest, StandardTablesMarkAllFollowsTheCustomersBoxAndAnEmptyRunOnlySaysSo)
{
    JanelasConf janelas(ctx);
    auto* w = dynamic_cast<TfrmTabelas_Padrao*>(janelas.janela(QStringLiteral("TfrmTabelas_Padrao")));
    ASSERT_TRUE(w);
    // The order of this list is the order of the copy, so the count guards against a table dropped
    // from it or added by accident.
    ASSERT_EQ(w->caixas.size(), 31);
    w->btn1Click();
    EXPECT_TRUE(w->caixa(QStringLiteral("chkNCM"))->isChecked());
    EXPECT_EQ(w->btn1->text(), QStringLiteral("Desmarcar Todos"));
    // The same button ticks and unticks, and its caption names the next action; a second click
    // must undo the first one.
    w->btn1Click();
    EXPECT_FALSE(w->caixa(QStringLiteral("chkNCM"))->isChecked());
    EXPECT_EQ(w->btn1->text(), QStringLiteral("Marcar Todos"));
    // Nothing is ticked any more, so the run succeeds although no central database is configured.
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tarefa concluída com Sucesso!"));

    // no central database named: the update says so and changes nothing
    TfrmAtualiza a(ctx);
    a.btnVerificarClick();
    EXPECT_EQ(dialogs.last().text, QString::fromUtf8(kiv::shell::kCentralNaoConfigurado));
}

// Adds a clear password to the settings file and follows it through the editor: masked on the
// screen, absent from the file after saving, and still good for connecting.
TEST_F(JanelasConfTest, TheIniEditorShowsNoSecretAndWritesWhatItShows)
{
    const QString caminho = b.dir.filePath(QStringLiteral("conf.ini"));
    QFile f(caminho);
    // Opened to append, so the settings already in the file stay and the password line is added
    // after them.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("SENHA=senhaemclaro\r\n");
    f.close();
    TfrmArquivo_Ini w(ctx);
    w.FormShow();
    EXPECT_TRUE(w.mmo1->isReadOnly());
    EXPECT_FALSE(w.mmo1->toPlainText().contains(QStringLiteral("senhaemclaro")));
    EXPECT_TRUE(w.mmo1->toPlainText().contains(QStringLiteral("SENHA=********")));
    w.btnModificarClick();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Edição do Arquivo Habilitada"));
    // What is saved is the text with the mask in it, so the save has to tell an untouched mask
    // from a password. Writing the asterisks as they stand would lose the connection checked at
    // the end.
    w.btnGravarClick();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Alterações Salvas"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray escrito = f.readAll();
    EXPECT_FALSE(escrito.contains("senhaemclaro")) << "the database password is kept protected";
    // the tool still connects with what it wrote
    b.dm->LeArqIni();
    // Reading the file again and connecting shows that the save kept a usable password, which the
    // check for clear text alone would not prove.
    EXPECT_TRUE(b.dm->con1_config.isConnected());
}

} // namespace

// Goes from the menu's password to a finished run and then to a stopped one. The status panels
// tell them apart: panel 0 holds the state, panel 1 the start and panel 2 the end.
TEST_F(JanelasConfTest, TheOldSystemsImportRunsFromItsMenuEntryAsksFirstAndReportsTheRun)
{
    namespace fx = kiv::conf_tool::importa::testing;
    JanelasConf janelas(ctx);
    b.acesso(1, QStringLiteral("Y5090"), QStringLiteral("SIM"));
    b.loga(1);
    TfrmPrincipal menu(ctx, [] { return true; });
    dialogs.answerInput(QStringLiteral("root"));
    // The window is taken from the factory before ctx.janela is replaced below; the hook returns
    // nothing, so the menu click does not block in a modal window.
    auto* w = dynamic_cast<TfrmImportar_Kiv*>(janelas.janela(QStringLiteral("TfrmImportar_Kiv")));
    ASSERT_TRUE(w);
    ctx.janela = [&](const QString& classe) -> QDialog* {
        EXPECT_EQ(classe, QStringLiteral("TfrmImportar_Kiv"));
        return nullptr; // opened below without a modal loop
    };
    (void)menu.click(u"ImportarKIV1");
    EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Digite a senha root"));

    w->FormShow();
    dialogs.clear();
    w->btn3Click();
    // A run without a connection is refused but still fills in both the start and the end time,
    // unlike the run stopped by an error at the end of this test.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Conecte antes"));
    EXPECT_TRUE(w->stat1.at(1)->text().startsWith(QStringLiteral("Inicio: ")));
    EXPECT_TRUE(w->stat1.at(2)->text().startsWith(QStringLiteral("Fim: ")));

    w->chk5->setChecked(true);
    w->chk5Click();
    EXPECT_TRUE(w->caixa(QStringLiteral("Banco"))->isChecked());
    // Marking the whole group must leave out these three boxes, since a ticked box is a routine to
    // run.
    for (const char* desabilitada : {"Despesas Financeiras", "Mensagem fechamento", "Mensagem servicos"})
        EXPECT_FALSE(w->caixa(QString::fromUtf8(desabilitada))->isChecked()) << desabilitada;
    w->chk5->setChecked(false);
    w->chk5Click();
    w->chk7->setChecked(true);
    w->chk7Click();
    EXPECT_TRUE(w->caixa(QStringLiteral("Técnicos"))->isChecked());
    // Both group boxes are emptied again, so the run below contains only the two routines ticked
    // by name.
    w->chk7->setChecked(false);
    w->chk7Click();

    QTemporaryDir pasta;
    // Writes a table with two character columns, 3 and 20 wide, and a single row. Its code "01" is
    // what the imported row must later carry in cod_ant.
    fx::EscritorDbf(QStringLiteral("dkiv176"), {{QStringLiteral("FCODIG"), 'C', 3}, {QStringLiteral("FDESCR"), 'C', 20}})
        .linha({QStringLiteral("01"), QStringLiteral("OFICINAS")})
        .grava(pasta.path());
    w->escolhePasta = [&] { return pasta.path(); };
    w->btn2Click();
    ASSERT_TRUE(w->conectado());
    w->caixa(QStringLiteral("Segmento Mercado"))->setChecked(true);
    // Customers are ticked together with a routine that does not wait for other tables, to show
    // that declining the one does not hold back the other.
    w->caixa(QStringLiteral("Clientes"))->setChecked(true);
    dialogs.clear();
    dialogs.answer(DialogButton::Cancel);  // the customers wait for their tables
    w->btn3Click();
    EXPECT_EQ(dialogs.calls().first().text,
              QStringLiteral("Esta importação depende das seguintes tabelas: condição pagamento, localização, operaçao representante, vendedor"));
    // Answering Cancel skips only the customers: the run still ends normally, and the market
    // segment is imported.
    EXPECT_EQ(w->stat1.at(0)->text(), QStringLiteral("Importação finalizada"));
    EXPECT_EQ(b.value(QStringLiteral("select trim(descricao) from segmercado where cod_ant = '01'")), QStringLiteral("OFICINAS"));
    EXPECT_TRUE(w->mmo1->toPlainText().contains(QStringLiteral("segmento:\nTotal: 1\nTotal importado: ")));

    // A checked routine whose table is not in the folder stops the run and says so.
    w->caixa(QStringLiteral("Clientes"))->setChecked(false);
    // The folder holds only the segment table, so the bank routine has nothing to read.
    w->caixa(QStringLiteral("Banco"))->setChecked(true);
    dialogs.clear();
    w->btn3Click();
    EXPECT_EQ(dialogs.last().kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("Banco"))) << dialogs.last().text.toStdString();
    EXPECT_NE(w->stat1.at(0)->text(), QStringLiteral("Importação finalizada"));
    EXPECT_TRUE(w->stat1.at(2)->text().isEmpty()) << "no end time for a run that stopped";
}

// Imports products and then tax rates from spreadsheets, by way of the window's grids. Each import
// button works on what its grid holds, so the test can alter cells between runs and can run again
// without choosing a file.
TEST_F(JanelasConfTest, TheSpreadsheetImportOpensFromItsMenuEntryAndImportsWhatItsGridsHold)
{
    JanelasConf janelas(ctx);
    b.acesso(2, QStringLiteral("Y5100"), QStringLiteral("SIM"));
    b.loga(2);
    // Loads ANA into the login query, from which the import takes the user: the stock movements
    // checked below must carry id 2.
    ASSERT_TRUE(kiv::shell::carregaUsuarioSenha(b.dm->qryLogin, 2, QStringLiteral("ana123")));
    TfrmPrincipal menu(ctx, [] { return true; });
    auto* w = dynamic_cast<TfrmImportar*>(janelas.janela(QStringLiteral("TfrmImportar")));
    ASSERT_TRUE(w);
    ctx.janela = [&](const QString& classe) -> QDialog* {
        EXPECT_EQ(classe, QStringLiteral("TfrmImportar"));
        return nullptr; // opened below without a modal loop
    };
    dialogs.answerInput(QStringLiteral("root"));
    (void)menu.click(u"Importar1");
    EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Digite a senha root"));

    w->FormShow();
    EXPECT_EQ(w->pgc1->currentWidget(), w->ts1) << "first shown on \"ncm\"";
    EXPECT_EQ(w->StringGrid2->rowCount(), 5);
    EXPECT_EQ(w->StringGrid2->columnCount(), 5);
    const QDir dados(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/conf-tool/importa/tests/dados"));
    b.sql(QStringLiteral("delete from unidadeprod"));
    // This becomes the only unit of measure, so every product imported with "UN" must end up with
    // unit code 41.
    b.sql(QStringLiteral("insert into unidadeprod (codigo, descricao, abreviatura) values (41, 'UNIDADE', 'UN')"));

    // A file that is no spreadsheet says so and leaves the grid as it was.
    QTemporaryDir pasta;
    QFile ruim(pasta.filePath(QStringLiteral("ruim.xlsx")));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    // The name ends in .xlsx but the content is plain text, so the refusal has to come from
    // reading the file and not from its extension.
    ruim.write("texto");
    ruim.close();
    dialogs.clear();
    w->escolheArquivo = [&] { return ruim.fileName(); };
    w->btn3Click();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Não foi possível ler a planilha ruim.xlsx"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(w->StringGrid2->rowCount(), 5);

    w->escolheArquivo = [&] { return dados.filePath(QStringLiteral("produtos.xlsx")); };
    w->btn3Click();
    // The grid grows from 5 to 7 rows to fit the sheet. Row 0 is kept for the titles and stays
    // empty, so the data begins at row 1 and a grid row has the same position as its line in the
    // sheet.
    ASSERT_EQ(w->StringGrid2->rowCount(), 7);
    EXPECT_EQ(w->StringGrid2->columnCount(), 11);
    EXPECT_EQ(w->StringGrid2->item(0, 0), nullptr) << "the titles row is not copied";
    EXPECT_EQ(w->StringGrid2->item(1, 0)->text(), QStringLiteral("P001"));
    // The quantity is held as text with a decimal comma, as the user would type it.
    EXPECT_EQ(w->StringGrid2->item(1, 3)->text(), QStringLiteral("1,5"));
    dialogs.clear();
    w->btn2Click();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(codigo_produto || ':' || unidade_saida, ',' order by id_produto) from produtos")),
              QStringLiteral("P001:41,P002:41,EXISTE:41,P003:41"));
    EXPECT_EQ(b.value(QStringLiteral("select string_agg(distinct id_usuario::text, ',') from estoque_movimentacao")), QStringLiteral("2"))
        << "the quantities are corrections by the user logged in";

    // A value refused names its line and writes nothing.
    w->StringGrid2->item(2, 3)->setText(QStringLiteral("-1"));
    // Row 1 gets a valid new code while row 2 holds the bad quantity. The good row comes first, so
    // the count of zero below shows that a failure further down leaves nothing of the rows before
    // it.
    w->StringGrid2->item(1, 0)->setText(QStringLiteral("P010"));
    w->btn2Click();
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Linha 3: "))) << dialogs.last().text.toStdString();
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from produtos where codigo_produto = 'P010'")), QStringLiteral("0"));

    // The tax code is inserted before the import, so the sheet's rates have classification 901 to
    // attach to.
    b.sql(QStringLiteral("insert into classificacao_fiscal (codigo, classificacao) values (901, '73181500')"));
    w->escolheArquivo = [&] { return dados.filePath(QStringLiteral("ncm.xls")); };
    dialogs.clear();
    w->btn1Click();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_EQ(b.value(QStringLiteral("select saida_original from classificacao_fiscal_uf where classificacao_fiscal = 901 and uf = 'RS'")),
              QStringLiteral("12.5000"));
    // Cancelling the dialog imports the grid loaded before again.
    b.sql(QStringLiteral("update classificacao_fiscal_uf set saida_original = 0"));
    // The rate was set to 0 just above and this code is now blanked, so finding both values again
    // proves that the import really ran a second time.
    b.sql(QStringLiteral("update classificacao_fiscal set cest = null"));
    // An empty file name stands for a cancelled dialog.
    w->escolheArquivo = [] { return QString(); };
    w->btn1Click();
    EXPECT_EQ(b.value(QStringLiteral("select saida_original from classificacao_fiscal_uf where classificacao_fiscal = 901 and uf = 'RS'")),
              QStringLiteral("12.5000"));
    EXPECT_EQ(b.value(QStringLiteral("select cest from classificacao_fiscal where codigo = 901")), QStringLiteral("0100100"));
}

namespace {

// Installs certificates from a folder of three files, of which only one is an authority. Only that
// one may reach the program's folder, and the report must name each refused file.
TEST_F(JanelasConfTest, TheIcpBrasilChainsInstallFromTheAdminMenuAndOnlyAuthoritiesGoIn)
{
    JanelasConf janelas(ctx);
    b.acesso(2, QStringLiteral("Y5150"), QStringLiteral("SIM"));
    b.loga(2);
    ASSERT_TRUE(kiv::shell::carregaUsuarioSenha(b.dm->qryLogin, 2, QStringLiteral("ana123")));
    TfrmPrincipal menu(ctx, [] { return true; });
    auto* w = dynamic_cast<TfrmRaizes_Icp*>(janelas.janela(QStringLiteral("TfrmRaizes_Icp")));
    ASSERT_TRUE(w);
    ctx.janela = [&](const QString& classe) -> QDialog* {
        EXPECT_EQ(classe, QStringLiteral("TfrmRaizes_Icp"));
        return nullptr;
    };
    dialogs.answerInput(QStringLiteral("root"));
    (void)menu.click(u"CertificadosICPBrasil1");
    EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Digite a senha root"));

    // The bundle: an authority, a company's certificate and a file that is no certificate.
    kiv::platform::crypto::testing::TestCa raiz(QStringLiteral("Autoridade Certificadora Raiz Brasileira v5"));
    kiv::platform::crypto::testing::CertificateProfile pj;
    pj.subject = {{QStringLiteral("CN"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}};
    pj.keyBits = 1024;
    QTemporaryDir pacote;
    // Writes one file into the bundle folder. The assertion inside ends only this helper, not the
    // test.
    const auto grava = [&](const char* nome, const QByteArray& dados) {
        QFile f(pacote.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    // The authority is written in binary DER form and the company's certificate as PEM text, so
    // both encodings are read.
    grava("ICP-Brasilv5.crt", raiz.certificate().der());
    // This certificate is issued by the very authority being installed; having a valid issuer does
    // not make it an authority, so it is still refused.
    grava("empresa.cer", raiz.issue(pj).certificate.pem());
    grava("lixo.crt", "nada");

    w->escolhePasta = [&] { return pacote.path(); };
    w->btnPasta->click();
    EXPECT_EQ(w->edtOrigem->text(), pacote.path());
    dialogs.clear();
    w->btnInstalar->click();
    const QString destino = b.dm->pastaPrograma() + QStringLiteral("icp-brasil");
    EXPECT_EQ(w->destino(), QDir::cleanPath(destino));
    // The exact list shows two things: the refused files were not copied, and the accepted one,
    // given as binary .crt, is stored under the .pem extension.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList {QStringLiteral("ICP-Brasilv5.pem")});
    const QString relatorio = w->mmoRelatorio->toPlainText();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Recusado: empresa.cer"))) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("Recusado: lixo.crt (não é um certificado"))) << relatorio.toStdString();
    ASSERT_FALSE(dialogs.calls().isEmpty());
    // The count covers the certificates installed, 1 of the 3 files offered.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("1 certificado(s) de autoridade instalado(s) em %1").arg(w->destino()));

    // Nothing chosen: told so, nothing done.
    w->edtOrigem->clear();
    // The folder chosen before must not be remembered: once the box is empty, the button asks for
    // a source again.
    w->btnInstalar->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Escolha o arquivo .zip ou a pasta dos certificados"));
}

} // namespace
