// The supervisor release dialog behind verifica_permissao_liberacao: password, fingerprint,
// refusal, cancel, and what it leaves behind.
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmLiberacao_Master.h"
#include "shell/screens/tests/test_login_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace kiv::shell;
using namespace kiv::shell::screens;
using namespace kiv::shell::screens::testing;
using kiv::platform::ui::DbLookupComboBox;
using kiv::platform::ui::Edit;

namespace {

class LiberacaoTest : public BaseLoginTest {
protected:
    void SetUp() override
    {
        BaseLoginTest::SetUp();
        // The logged-in user ANA has no master anywhere.
        dm().qryPermissao.close();
        dm().qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
        dm().qryPermissao.setParam(QStringLiteral("id"), 1);
        dm().qryPermissao.open();
        LiberacaoContext ctx {dialogs, dm(), login_efetuado};
        ctx.tipo_login = [this] { return tipo; };
        ctx.muda_tipo_login = [this](const QString& t) { tipo = t; };
        ctx.leitor = &leitor;
        solicita = TfrmLiberacao_Master::solicitante(ctx);
    }
    void TearDown() override
    {
        solicita = nullptr;
        BaseLoginTest::TearDown();
    }

    // What the user does once the dialog is up (several steps run one after another).
    void quando(QList<std::function<void(TfrmLiberacao_Master&)>> acoes)
    {
        for (int i = 0; i < acoes.size(); ++i) {
            QTimer::singleShot(10 * (i + 1), [acao = acoes[i], this] {
                auto* frm = qobject_cast<TfrmLiberacao_Master*>(QApplication::activeModalWidget());
                if (!frm) {
                    ADD_FAILURE() << "the dialog is not up";
                    return;
                }
                ultima = frm;
                acao(*frm);
            });
        }
    }
    static std::function<void(TfrmLiberacao_Master&)> senha(int id, const char* texto, bool enter = false)
    {
        return [id, texto, enter](TfrmLiberacao_Master& frm) {
            frm.findChild<DbLookupComboBox*>(QStringLiteral("cbbUsuario"))->setKeyValue(id);
            auto* edt = frm.findChild<Edit*>(QStringLiteral("edtSenha"));
            edt->setText(QString::fromUtf8(texto));
            if (enter) {
                edt->setFocus();
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(edt, &key);
            } else {
                frm.btnOkClick();
            }
        };
    }
    static void cancela(TfrmLiberacao_Master& frm) { frm.findChild<QPushButton*>(QStringLiteral("btnCancela"))->click(); }

    bool verifica(const QString& coluna = QStringLiteral("master"))
    {
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] {
            if (auto* frm = qobject_cast<TfrmLiberacao_Master*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog did not close";
                frm->btnCancelaClick();
            }
        });
        guarda.start(5000);
        return verifica_permissao_liberacao(dm(), *banco->dm->DMExtra, solicita,
                                            [this](const QString& t, const QString& m) { dialogs.alert(t, m); },
                                            QStringLiteral("B0100"), coluna, QStringLiteral("Desconto de 30%"));
    }

    SolicitaLiberacao solicita;
    QPointer<TfrmLiberacao_Master> ultima;
};

TEST_F(LiberacaoTest, PasswordOfASupervisorWhoHoldsTheRight)
{
    struct Caso {
        const char* nome;
        int id;
        const char* senha;
        bool enter;
    };
    const Caso casos[] = {{"Ok", 4, "CHEFE", false}, {"lower case, Enter in the password box", 4, "chefe", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        login_efetuado = false;
        dialogs.clear();
        quando({senha(c.id, c.senha, c.enter)});
        EXPECT_TRUE(verifica());
        EXPECT_TRUE(dialogs.calls().isEmpty());
        EXPECT_TRUE(login_efetuado);
        ASSERT_TRUE(ultima);
        EXPECT_EQ(ultima->windowTitle(), QStringLiteral("Liberacao de Permissão Especial"));
        const auto* titulo = ultima->findChild<QLabel*>(QStringLiteral("lblTitulo"));
        EXPECT_EQ(titulo->text(), QStringLiteral("Liberação de master ao programa PEDIDOS"));
        EXPECT_EQ(titulo->width(), 273);
        EXPECT_EQ(ultima->findChild<QPlainTextEdit*>(QStringLiteral("mmoMotivo"))->toPlainText(),
                  QStringLiteral("Desconto de 30%"));
    }
    // The release counted for that call only: the logged-in user is still ANA without master.
    EXPECT_FALSE(tem_permissao(dm().qryPermissao, QStringLiteral("B0100"), QStringLiteral("master")));
}

TEST_F(LiberacaoTest, SupervisorWithoutTheRightIsRefusedAndLogsNobodyIn)
{
    quando({senha(5, "BETO")});
    EXPECT_FALSE(verifica());
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Sem permissão master no programa PEDIDOS")});
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_FALSE(login_efetuado);
}

TEST_F(LiberacaoTest, WrongPasswordKeepsTheDialogAndCancelReturnsNothing)
{
    // A good release first: the next showing must not carry it over.
    quando({senha(4, "CHEFE")});
    ASSERT_TRUE(verifica());
    login_efetuado = false;

    quando({senha(4, "ERRADA"), [](TfrmLiberacao_Master& frm) {
                EXPECT_TRUE(frm.isVisible());
                EXPECT_TRUE(frm.resultado().isEmpty());
                cancela(frm);
            }});
    EXPECT_FALSE(verifica());
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Usuário ou senha invalida")});
    EXPECT_FALSE(login_efetuado);

    // Esc closes it the same way.
    dialogs.clear();
    quando({[](TfrmLiberacao_Master& frm) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(frm.findChild<Edit*>(QStringLiteral("edtSenha")), &esc);
    }});
    EXPECT_FALSE(verifica());
    EXPECT_TRUE(dialogs.calls().isEmpty());
}

TEST_F(LiberacaoTest, InactiveUsersAreNotOffered)
{
    quando({[](TfrmLiberacao_Master& frm) {
        auto* cbb = frm.findChild<DbLookupComboBox*>(QStringLiteral("cbbUsuario"));
        QStringList nomes;
        for (int i = 0; i < cbb->count(); ++i)
            nomes << cbb->itemText(i);
        EXPECT_FALSE(nomes.contains(QStringLiteral("BIA")));
        EXPECT_EQ(nomes.size(), 4);
        cancela(frm);
    }});
    EXPECT_FALSE(verifica());
}

TEST_F(LiberacaoTest, SupervisorFingerprint)
{
    tipo = QStringLiteral("DIGITAL");
    reiniciaLeitor("T:CHEFE#3");
    EXPECT_TRUE(verifica());
    EXPECT_TRUE(login_efetuado);
    EXPECT_EQ(tipo, QStringLiteral("DIGITAL"));
    EXPECT_TRUE(dialogs.calls().isEmpty());
}

TEST_F(LiberacaoTest, InactiveFingerThreeTimesFallsBackToThePassword)
{
    tipo = QStringLiteral("DIGITAL");
    reiniciaLeitor("T:BIA#2;T:BIA#3;T:BIA#4");
    // The reader's loop lets timers run while it paints: wait for it to give up first.
    std::function<void()> depoisDoLeitor = [&] {
        auto* frm = qobject_cast<TfrmLiberacao_Master*>(QApplication::activeModalWidget());
        if (!frm || tipo != QLatin1String("SENHA")) {
            QTimer::singleShot(10, depoisDoLeitor);
            return;
        }
        EXPECT_TRUE(frm->findChild<QLabel*>(QStringLiteral("lblDigital"))->isHidden());
        senha(4, "CHEFE")(*frm);
    };
    QTimer::singleShot(10, depoisDoLeitor);
    EXPECT_TRUE(verifica());
    EXPECT_EQ(tipo, QStringLiteral("SENHA"));
    EXPECT_TRUE(login_efetuado);

    // The running program stays on passwords: the next showing does not touch the reader.
    const int inits = estadoLeitor().inits;
    quando({senha(4, "CHEFE")});
    EXPECT_TRUE(verifica());
    EXPECT_EQ(estadoLeitor().inits, inits);
}

} // namespace
