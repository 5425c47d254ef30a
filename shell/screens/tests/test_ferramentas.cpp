// The administrator's tools: the SQL window's guard, record adjustments with their audit rows,
// and the log viewer's filters.
#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/Gravacao.h"
#include "shell/screens/TfrmAjustes.h"
#include "shell/screens/TfrmLogs.h"
#include "shell/screens/TfrmSQL.h"
#include "shell/testing/BancoTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

using namespace kiv::shell;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Gives each test its own database holding one user, ANA, and a one-row table, alvo, that
// statements can safely aim at. Windows are built on that database with a fake dialog service, so
// a test queues the answers first and afterwards reads back which boxes came up.
class FerramentasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("ferr"));
        banco->sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
                   "create table alvo (id integer primary key, nome varchar(10));"
                   "insert into alvo values (1, 'A')");
        // No login window runs here, so the login query is pointed at the seeded user by hand. The
        // adjustment test depends on it: the audit row it reads back must carry ANA as its user.
        auto& login = banco->dm->dmgeral->qryLogin;
        login.close();
        login.setSql(QStringLiteral("select idusuario, nome from usuarios where idusuario = 1"));
        login.open();
    }
    // Builds the access checks a window is given. The right is answered by the flag, and each
    // question is appended to direitos as code/column, which lets a test check what was asked.
    // Only "certa" passes as the administrator password. The first check keeps a pointer to the
    // fixture, so the result must not outlive the test.
    AcessoAdministrador acesso(bool direito)
    {
        AcessoAdministrador a;
        a.tem_permissao = [this, direito](const QString& codigo, const QString& coluna) {
            direitos << codigo + QLatin1Char('/') + coluna;
            return direito;
        };
        a.confere_senha_root = [](const QString& senha) { return senha == QLatin1String("certa"); };
        return a;
    }
    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    FakeDialogService dialogs;
    QStringList direitos;
};

// Walks the two gates in order: the right first, then the password. Three cases fail at one of
// them and the fourth passes both. In each case a window that was not let in is then told to run
// an update, which must leave alvo as it was.
TEST_F(FerramentasTest, SqlWindowRunsOnlyAfterTheRightAndThePassword)
{
    struct Caso {
        const char* nome;
        bool direito;
        std::optional<const char*> senha;   // none: the box is cancelled
        bool liberado;
    };
    // "sem direito" and "senha cancelada" both carry no password, but only the second cancels a
    // box. Without the right the password box is not expected at all.
    const Caso casos[] = {
        {"sem direito", false, std::nullopt, false},
        {"senha errada", true, "errada", false},
        {"senha cancelada", true, std::nullopt, false},
        {"direito e senha", true, "certa", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        direitos.clear();
        TfrmSQL w(*banco->dm->dmgeral, dialogs, acesso(c.direito));
        // An answer is queued only where the password box should come up; without the right it
        // would go unused.
        if (c.direito) {
            if (c.senha)
                dialogs.answerInput(QString::fromLatin1(*c.senha));
            else
                dialogs.cancelInput();
        }
        // The passing case calls libera on a separate access object, because abre would go on to
        // show the window modally and wait. So w itself is let in by none of the four cases, and
        // the update further down must do nothing in this one too.
        if (c.liberado)
            EXPECT_TRUE(AcessoAdministrador(acesso(c.direito)).libera(dialogs));
        else
            EXPECT_FALSE(w.abre());   // refused: the window is not shown
        // value(0) gives an empty string when nothing was asked, so a missing question fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(direitos.value(0), QStringLiteral("Y0400/master"));
        if (!c.direito)
            EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
        else {
            EXPECT_EQ(dialogs.last().title, QStringLiteral("Senha"));
            EXPECT_EQ(dialogs.last().kind, DialogKind::Password) << "the password is typed masked";
        }

        // a window nobody let in runs nothing
        w.mmo1->setPlainText(QStringLiteral("update alvo set nome = 'X'"));
        // Calls the handler directly, as if the button had been pressed on a window that never
        // passed abre.
        w.btn1Click();
        EXPECT_EQ(banco->value("select nome from alvo"), QStringLiteral("A"));
    }
}

// Opens the same window twice. The first opening only proves that closing takes the permission
// away; the second runs an update and then a query while the permission holds.
TEST_F(FerramentasTest, SqlWindowRunsCommandsAndQueries)
{
    TfrmSQL w(*banco->dm->dmgeral, dialogs, acesso(true));
    dialogs.answerInput(QStringLiteral("certa"));
    // shown modally by the menu; here the checks alone, then the handlers
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    // abre blocks in the window's modal loop. The zero-delay timer queued just before it fires
    // inside that loop and closes the window; without it the call would not return.
    ASSERT_TRUE(w.abre());
    EXPECT_FALSE(w.liberado());   // closing ends the permission
    // The password is queued again because the permission ended with the first closing and the
    // second abre asks anew.
    dialogs.answerInput(QStringLiteral("certa"));
    // Both statements have to run inside the modal loop, between the password and the closing. The
    // query comes last, so its one row is what qry1 still holds when it is counted after abre has
    // returned.
    QTimer::singleShot(0, &w, [&w] {
        w.mmo1->setPlainText(QStringLiteral("update alvo set nome = 'B' where id = 1"));
        w.btn1Click();
        w.mmo1->setPlainText(QStringLiteral("select * from alvo"));
        w.btn1Click();
        w.close();
    });
    ASSERT_TRUE(w.abre());
    EXPECT_EQ(banco->value("select nome from alvo"), QStringLiteral("B"));
    EXPECT_EQ(w.qry1.recordCount(), 1);
    EXPECT_FALSE(w.Chk1->isChecked());
}

// The SQL window runs on the program's login: an authorised NFC-e's transmission, order link and
// invoice rows stay as the authority left them, whatever it types.
TEST_F(FerramentasTest, SqlWindowCannotRewriteAnAuthorisedInvoice)
{
    registraRotulosBanco();
    banco->sql("insert into nf_saida (id_nf_saida, modelo) values (1, '65');"
               "insert into nf_saida_envios (id_nf_saida, status, nnf) values (1, 'AUTORIZADA', 5);"
               "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 9)");
    // Condenses the three tables into one text, here "AUTORIZADA|1|1": the statuses, the number of
    // order links and the number of invoices. A changed status or a deleted row alters it. With no
    // transmission rows left, string_agg gives null and the whole concatenation becomes null with
    // it.
    const auto retrato = [this] {
        return banco->value("select (select string_agg(status, ',') from nf_saida_envios) || '|'"
                            " || (select count(*) from nf_saida_pedidos) || '|' || (select count(*) from nf_saida)");
    };
    const QString antes = retrato();
    TfrmSQL w(*banco->dm->dmgeral, dialogs, acesso(true));
    dialogs.answerInput(QStringLiteral("certa"));
    QStringList mensagens;
    QTimer::singleShot(0, &w, [&] {
        // Each statement has its own try, so one refusal does not hide the next and no DbError
        // escapes into Qt's event loop. A statement that gets through adds a "ran:" line, which
        // makes the comparison below fail and names the culprit.
        for (const char* sql : {"update nf_saida_envios set status = 'ERRO'", "delete from nf_saida_envios",
                                "delete from nf_saida_pedidos", "delete from nf_saida"}) {
            w.mmo1->setPlainText(QString::fromLatin1(sql));
            try {
                w.btn1Click();
                mensagens << QStringLiteral("ran: ") + QString::fromLatin1(sql);
            } catch (const kiv::platform::db::DbError& e) {
                mensagens << e.message();
            }
        }
        w.close();
    });
    ASSERT_TRUE(w.abre());
    // One identical message per statement: the update, the delete of the transmission, the delete
    // of the order link and the delete of the invoice itself are all refused for the same reason.
    EXPECT_EQ(mensagens, QStringList(4, QStringLiteral("Documento fiscal autorizado: só o cancelamento, a carta de "
                                                       "correção e o encerramento o alteram. Nada foi gravado.")));
    EXPECT_EQ(retrato(), antes);
}

// The SQL window runs on the everyday login, which changes rows and never the structure: what the server refuses
// for want of a right is said in the user's words, and nothing changes.
TEST_F(FerramentasTest, SqlWindowSaysWhyTheEverydayLoginMayNotRunAStatement)
{
    // This text and the next are shared by several cases: one for changes of structure, the other
    // for data and server files outside the login's reach. The remaining cases carry a message of
    // their own.
    const QString estrutura = QStringLiteral("O login do programa não altera a estrutura do banco de dados (tabelas, "
                                             "colunas, índices, gatilhos, regras, funções e permissões): só a instalação e "
                                             "a atualização da estrutura, feitas pelo administrador do banco, a alteram. "
                                             "Nada foi alterado.");
    const QString direito = QStringLiteral("O login do programa não tem permissão para esse comando: usuários, direitos, "
                                           "liberações e a senha do administrador só se alteram pelas telas e funções que "
                                           "os guardam, e os arquivos e programas do servidor ficam fora do seu alcance. "
                                           "Nada foi alterado.");
    struct Caso {
        const char* sql;
        QString mensagem;
    };
    // Pairs each statement with the exact text the user must read. The create function case starts
    // with two spaces, so the message may not depend on the statement beginning at the first
    // character. The two updates of usuarios differ only in the column, yet get different texts.
    const Caso casos[] = {
        {"alter table nf_saida_envios alter column status type varchar(100) using ('ERRO')", estrutura},
        {"alter table produtos drop column descricao", estrutura},
        {"drop trigger kiv_guarda_fiscal on nf_saida_envios", estrutura},
        {"alter table nf_saida_envios disable trigger all", estrutura},
        {"create rule nada as on delete to produtos do instead nothing", estrutura},
        {"create table minha (x integer)", estrutura},
        {"  create function public.f() returns integer language sql as 'select 1'", estrutura},
        {"comment on table produtos is 'outra'", estrutura},
        {"truncate alvo", QStringLiteral("O login do programa não esvazia tabelas com TRUNCATE: apague as linhas com "
                                         "DELETE. Nada foi alterado.")},
        {"set role kiv_dono", QStringLiteral("O login do programa não troca de papel nem de autorização no banco de dados. "
                                             "Nada foi alterado.")},
        {"update kiv_direitos.senha_administrador set senha = 'x'", direito},
        {"select pg_read_file('/etc/hostname')", direito},
        {"update usuarios set senha = 'x'", direito},   // the hash column is the owner's functions' alone
        {"update usuarios set nome = 'x'", QStringLiteral("Usuários, direitos e programas só se alteram pelo configurador, "
                                                          "com o direito de quem entrou. Nada foi alterado.")},
    };
    // The column count stands for the structure: the new table minha would raise it by one, and
    // dropping produtos.descricao would lower it by one.
    const QString antes = banco->value("select count(*) from information_schema.columns");
    TfrmSQL w(*banco->dm->dmgeral, dialogs, acesso(true));
    dialogs.answerInput(QStringLiteral("certa"));
    QStringList mensagens;
    QTimer::singleShot(0, &w, [&] {
        for (const Caso& c : casos) {
            w.mmo1->setPlainText(QString::fromUtf8(c.sql));
            try {
                w.btn1Click();
                mensagens << QStringLiteral("ran: ") + QString::fromUtf8(c.sql);
            } catch (const kiv::platform::db::DbError& e) {
                mensagens << e.message();
            }
        }
        w.close();
    });
    ASSERT_TRUE(w.abre());
    // Must be an ASSERT, since the loop below uses the message's position to index casos; a list
    // longer than the table would read past its end.
    ASSERT_EQ(mensagens.size(), int(std::size(casos)));
    for (int i = 0; i < mensagens.size(); ++i) {
        SCOPED_TRACE(casos[i].sql);
        EXPECT_EQ(mensagens[i], casos[i].mensagem);
    }
    EXPECT_EQ(banco->value("select count(*) from information_schema.columns"), antes);
    // Covers the truncate case as well: an emptied alvo would no longer give A.
    EXPECT_EQ(banco->value("select nome from alvo"), QStringLiteral("A"));
}

// Edits one cash row and its detail inside the modal loop, then reads the database after the
// window has closed. Of three saves, the one with an empty reason must leave neither a change nor
// an audit row, and the other two must leave one audit row each.
TEST_F(FerramentasTest, AdjustmentsAskForAReasonAndLogEverySave)
{
    banco->sql("insert into caixa (id_caixa, tipo_registro, data, total) values (7, 'VENDA', '2026-12-21', 10);"
               "insert into caixa_modalidades (id_caixa_modalidades, id_caixa) values (70, 7)");
    TfrmAjustes w(*banco->dm->dmgeral, *banco->dm->DMSeparado, dialogs, acesso(true));
    // Fixes today to the date of the seeded cash row, so that the date the window fills in finds
    // exactly that row.
    w.hoje = [] { return QDate(2026, 12, 21); };
    dialogs.answerInput(QStringLiteral("certa"));
    // The try turns an exception into a test failure on the spot, so it does not travel through
    // the event loop and close is still reached. Without the close, abre would keep waiting.
    QTimer::singleShot(0, &w, [&] {
        try {
            EXPECT_EQ(w.edtCaixa->text(), QStringLiteral("21/12/2026"));
            // isVisibleTo asks whether the grid would show along with its window, so the answer
            // does not depend on the window being on screen at that moment.
            EXPECT_FALSE(w.dbgrd3->isVisibleTo(&w));
            w.btnCaixaClick();
            EXPECT_EQ(w.qry1.recordCount(), 1);
            EXPECT_EQ(w.qry2.recordCount(), 1);

            // an empty reason: nothing saved, nothing logged
            w.qry1.edit();
            w.qry1.fieldByName(QStringLiteral("total")).setAsString(QStringLiteral("99"));
            dialogs.answerInput(QString());
            EXPECT_THROW(w.qry1.post(), kiv::platform::db::Aborted);
            // Drops the 99 of the refused save, so the next edit starts again from the stored row.
            w.qry1.cancel();

            w.qry1.edit();
            w.qry1.fieldByName(QStringLiteral("total")).setAsString(QStringLiteral("12"));
            dialogs.answerInput(QStringLiteral("ESTORNO"));
            w.qry1.post();
            // the detail right after it: the main row's id, no reason
            w.qry2.edit();
            // Writes the value the detail already points to, so the row goes through a save and
            // still belongs to cash row 7. No answer is queued, because this save must not ask for
            // a reason.
            w.qry2.fieldByName(QStringLiteral("id_caixa")).setAsInteger(7);
            w.qry2.post();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        w.close();
    });
    ASSERT_TRUE(w.abre());
    EXPECT_EQ(banco->value("select total from caixa where id_caixa = 7"), QStringLiteral("12.00"));
    // The saves with 12 and of the detail make the two rows. The refused save with 99 made none.
    EXPECT_EQ(banco->value("select count(*) from logs"), QStringLiteral("2"));
    EXPECT_EQ(banco->value("select descricao from logs order by id_log limit 1"),
              QStringLiteral("CAIXA ALTERADO NA TELA AJUSTE ID_CAIXA 7 ESTORNO"));
    // The newest row is the detail's. Its description names the main row's id, 7, and ends in a
    // space, because the place where ESTORNO stood in the first row is empty here.
    EXPECT_EQ(banco->value("select descricao || '|' || tabela || '|' || tipo || '|' || usuario from logs order by id_log desc limit 1"),
              QStringLiteral("CAIXA ALTERADO NA TELA AJUSTE ID_CAIXA 7 |CAIXA|ALERTA|ANA"));
}

// Follows the button through its gates: the right, the administrator password, a new password that
// is not blank, and the same text again. Only the case that passes all of them may reach
// gravaSenhaEspecial.
TEST_F(FerramentasTest, TheSpecialPasswordNeedsTheRightTheAdministratorPasswordAndTheSameTextTwice)
{
    struct Caso {
        const char* nome;
        bool direito;
        QStringList digitados;   // the administrator password, the new password, the new password again
        QString mensagem;        // shown after the boxes (empty: none)
        const char* gravada;     // what is kept (nullptr: nothing)
    };
    // digitados holds only the answers up to the point where a case stops. For "the first box
    // cancelled" that is the administrator password alone, so the box for the new password finds
    // no answer waiting.
    const Caso casos[] = {
        {"without the right", false, {}, QStringLiteral("Acesso negado para seu usuário!"), nullptr},
        {"a wrong administrator password", true, {QStringLiteral("errada")}, {}, nullptr},
        {"the first box cancelled", true, {QStringLiteral("certa")}, {}, nullptr},
        {"blank", true, {QStringLiteral("certa"), QStringLiteral("  ")}, QStringLiteral("A senha especial não pode ficar vazia."), nullptr},
        {"two texts", true, {QStringLiteral("certa"), QStringLiteral("Nova-1"), QStringLiteral("Nova-2")},
         QStringLiteral("As senhas digitadas não conferem; nada foi gravado."), nullptr},
        {"kept", true, {QStringLiteral("certa"), QStringLiteral("Nova-1"), QStringLiteral("Nova-1")},
         QStringLiteral("Senha especial gravada."), "Nova-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        TfrmAjustes w(*banco->dm->dmgeral, *banco->dm->DMSeparado, dialogs, acesso(c.direito));
        // Starts empty in each case and is filled only by the hook below, so "nothing was saved"
        // stays distinct from "an empty text was saved".
        std::optional<QString> gravada;
        w.gravaSenhaEspecial = [&gravada](const QString& s) { gravada = s; };
        w.FormShow();
        EXPECT_TRUE(w.btnSenhaEspecial->isVisibleTo(&w));
        for (const QString& d : c.digitados)
            dialogs.answerInput(d);
        w.btnSenhaEspecial->click();
        const QString ultima = dialogs.calls().isEmpty() ? QString() : dialogs.calls().last().text;
        // When a case ends in an input box there was no message after it, so that box's own text
        // is treated as empty. With a wrong administrator password, for example, the last call is
        // the password box, and the case expects no message.
        EXPECT_EQ(dialogs.calls().isEmpty() || dialogs.calls().last().kind == DialogKind::Password
                          || dialogs.calls().last().kind == DialogKind::Query
                      ? QString()
                      : ultima,
                  c.mensagem);
        EXPECT_EQ(gravada, c.gravada ? std::optional<QString>(QString::fromLatin1(c.gravada)) : std::nullopt);
    }
    // The log says that the special password changed and does not contain the password.
    EXPECT_EQ(banco->value("select descricao from logs"), QStringLiteral("SENHA ESPECIAL ALTERADA NA TELA AJUSTE"));
    // Not wired: no button.
    TfrmAjustes sem(*banco->dm->dmgeral, *banco->dm->DMSeparado, dialogs, acesso(true));
    sem.FormShow();
    EXPECT_FALSE(sem.btnSenhaEspecial->isVisibleTo(&sem));
}

// First shows that the viewer stays shut without the right, then narrows four log rows step by
// step, so each expected count follows from the filters set so far.
TEST_F(FerramentasTest, LogViewerFilters)
{
    // BETO is inactive: he must be missing from the user list, while the log row he wrote must
    // still be found.
    banco->sql("insert into usuarios (idusuario, nome, ativo) values (2, 'BETO', 'NAO');"
               "insert into logs (data, hora, usuario, tabela, descricao, tipo) values"
               " ('2026-12-20', '10:00', 'ANA', 'PEDIDOS', 'pedido 1 gravado', 'ALERTA'),"
               " ('2026-12-21', '09:00', 'ANA', 'ESTOQUE', 'erro de estoque', 'ERRO'),"
               " ('2026-12-21', '11:00', 'BETO', 'PEDIDOS', 'erro no pedido 2', 'ERRO'),"
               " ('2026-12-20', '08:00', 'ANA', 'PEDIDOS', 'outro erro', 'ERRO')");
    // Captured by reference, so changing it between the two FormShow calls grants the right to the
    // same window.
    bool direito = false;
    TfrmLogs w(*banco->dm->dmgeral, dialogs, [&](const QString& codigo, const QString& coluna) {
        EXPECT_EQ(codigo + coluna, QStringLiteral("Y0300ACESSO"));
        return direito;
    });
    w.hoje = [] { return QDate(2026, 12, 21); };
    w.FormShow();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));

    direito = true;
    w.FormShow();
    EXPECT_EQ(w.dblkcbb1->count(), 2);   // no user, and the active one
    w.btn1Click();
    ASSERT_EQ(w.qry1.recordCount(), 4);
    // The first row must be the newest: of the two rows dated 21 December, the one at 11:00 comes
    // before the one at 09:00.
    w.qry1.first();
    EXPECT_EQ(w.qry1.fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("erro no pedido 2"));

    // Three of the four rows are of type ERRO. The check box leaves the two dated 2026-12-21, the
    // day hoje gives.
    w.cbb2->setCurrentText(QStringLiteral("ERRO"));
    w.chk1->setChecked(true);
    w.btn1Click();
    EXPECT_EQ(w.qry1.recordCount(), 2);

    w.chk1->setChecked(false);
    // The text is looked for in the description, in any letter case, and not in the table name.
    // ANA's remaining error on PEDIDOS reads "outro erro", so with her chosen nothing matches;
    // without a user, "erro no pedido 2" does.
    w.edt1->setText(QStringLiteral("PEDIDO"));
    w.dblkcbb1->setCurrentIndex(1);   // ANA
    w.btn1Click();
    EXPECT_EQ(w.qry1.recordCount(), 0);
    w.dblkcbb1->setCurrentIndex(0);
    w.btn1Click();
    EXPECT_EQ(w.qry1.recordCount(), 1);
}

} // namespace
