// The main window's first activation, its later activations, Esc, and the printer list.
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/TfrmLista_Impressoras.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kiv::shell;
using kiv::shell::ui::MenuJanelas;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::testing::BancoTeste;

namespace {

// Exercises the main window's start-up, its closing and its layout, and separately the printer
// list. The fixture gives the window a real test database and callbacks that append a word to a
// shared step list, so the order of the start-up work can be compared as a list of texts. Fixture
// fields steer the callbacks: which user logs in, which document folder is set, and whether the
// login fails. Each test builds its window through principal() and then calls its handlers
// directly.
class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(QStringLiteral("menu_principal"));
        banco->sql("insert into empresa (razaosocial, fantasia) values ('KIV LTDA', 'KIV');"
                   "insert into usuarios (nome, operador_caixa) values ('CAIXA', 'SIM'), ('caixa2', 'sim'), ('GERENTE', 'NAO')");
        // Both queries are closed so that the tests can see who opens them: the company by the
        // activation before the login, the user by the login callback.
        banco->dm->dmgeral->qryLogin.close();
        banco->dm->dmgeral->qryEmpresa.close();
        janelas.registra(QStringLiteral("TfrmPDV"), [] {
            auto d = std::make_unique<QDialog>();
            // The modal callback records the object name, so this is the text that marks the
            // point-of-sale window in the step list.
            d->setObjectName(QStringLiteral("frmPDV"));
            return d;
        });
    }

    // Several windows may be built in one test. They share the step list, the template list and
    // the database, so what one leaves behind is seen by the next.
    std::unique_ptr<TfrmPrincipal> principal()
    {
        PrincipalContexto ctx;
        ctx.dm = banco->dm.get();
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.pastaTrabalho = trabalho.path();
        // No right is granted, and still the point-of-sale window opens at start-up, so that step
        // does not depend on a right.
        ctx.tem_permissao = [](const QString&, const QString&) { return false; };
        // Answers from the fixture's own list: empty at first, filled by the next callback, so a
        // later activation finds templates and does not fill them again.
        ctx.modelosNfseVazios = [this] {
            passos << QStringLiteral("modelos?");
            return modelos.isEmpty();
        };
        ctx.preencheModelosNfse = [this](const QStringList& m) {
            passos << QStringLiteral("modelos");
            modelos = m;
        };
        ctx.carregaApi = [this] { passos << QStringLiteral("api"); };
        ctx.carregaConfiguracao = [this] { passos << QStringLiteral("configuracao"); };
        ctx.caminhoDfe = [this] {
            passos << QStringLiteral("dfe");
            return caminhoDfe;
        };
        ctx.login = [this] {
            // Records whether the company query was already open, which turns the order of two
            // database steps into part of the text.
            passos << (banco->dm->dmgeral->qryEmpresa.isActive() ? QStringLiteral("login:empresa") : QStringLiteral("login:-"));
            // Thrown after the step is recorded and before the user query is touched.
            if (falhaLogin)
                throw std::runtime_error("sem rede");
            auto& login = banco->dm->dmgeral->qryLogin;
            login.close();
            // Loads the user by name, standing in for what the login window leaves in the query;
            // the window then reads the cash operator mark from there.
            login.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where nome = :nome"));
            login.setParam(QStringLiteral("nome"), usuario);
            login.open();
            return true;
        };
        ctx.mostraModal = [this](QDialog& j) { passos << j.objectName(); };
        return std::make_unique<TfrmPrincipal>(std::move(ctx));
    }

    QTemporaryDir trabalho;
    std::unique_ptr<BancoTeste> banco;
    FakeDialogService dialogs;
    MenuJanelas janelas;
    QStringList passos;
    QStringList modelos;
    QString caminhoDfe;
    QString usuario = QStringLiteral("CAIXA");
    bool falhaLogin = false;
};

TEST_F(PrincipalTest, FirstActivationRunsInOrderAndLaterOnesOnlyTheFirstSteps)
{
    // The separator at the end matters: the document folder names are appended to this text as
    // they are.
    caminhoDfe = trabalho.filePath(QStringLiteral("dfe")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(caminhoDfe));
    auto janela = principal();
    janela->FormActivate();
    // The whole list is compared, so a missing, extra or swapped step fails.
    EXPECT_EQ(passos, (QStringList{QStringLiteral("modelos?"), QStringLiteral("modelos"), QStringLiteral("api"),
                                   QStringLiteral("configuracao"), QStringLiteral("dfe"), QStringLiteral("login:empresa"),
                                   QStringLiteral("frmPDV")}));
    EXPECT_TRUE(banco->dm->dmgeral->cdsApi.isActive());
    EXPECT_FALSE(janela->login_efetuado); // the login window sets it, not the main window
    for (const char* pasta : {"nfe", "nfce", "nfse", "downloads", "boletos", "mdfe"})
        EXPECT_TRUE(QFileInfo(caminhoDfe + QLatin1String(pasta)).isDir()) << pasta;
    EXPECT_TRUE(dialogs.calls().isEmpty());

    passos.clear();
    janela->FormActivate();
    // The templates are checked again but not refilled, and settings, folders, login and point of
    // sale are not repeated.
    EXPECT_EQ(passos, (QStringList{QStringLiteral("modelos?"), QStringLiteral("api")}));
}

TEST_F(PrincipalTest, OnlyAnExactSimGoesToThePdv)
{
    // One user has "sim" in small letters and the other "NAO"; neither equals "SIM", so both stay
    // in the main window.
    for (const char* nome : {"caixa2", "GERENTE"}) {
        SCOPED_TRACE(nome);
        // The previous round's user would otherwise still be in the query.
        banco->dm->dmgeral->qryLogin.close();
        passos.clear();
        usuario = QString::fromLatin1(nome);
        auto janela = principal();
        janela->FormActivate();
        EXPECT_FALSE(passos.contains(QStringLiteral("frmPDV")));
        // The login is the last step, so nothing else opened after it.
        EXPECT_TRUE(passos.last().startsWith(QStringLiteral("login")));
    }
}

TEST_F(PrincipalTest, DocumentFolderSetting)
{
    // Empty: the alert, no folders, start-up goes on to the login.
    auto janela = principal();
    // The folder setting is still empty here, as the fixture leaves it.
    janela->FormActivate();
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Caminho para salvar notas inválido, contate o suporte"));
    EXPECT_FALSE(dialogs.last().acknowledge);
    EXPECT_TRUE(passos.contains(QStringLiteral("login:empresa")));

    // Without a trailing separator the names go onto the last folder's name.
    EXPECT_TRUE(criaPastasDocumentos(trabalho.filePath(QStringLiteral("notas"))));
    EXPECT_TRUE(QFileInfo(trabalho.filePath(QStringLiteral("notasnfe"))).isDir());
    EXPECT_TRUE(QFileInfo(trabalho.filePath(QStringLiteral("notasmdfe"))).isDir());
    // The names were joined to "notas", giving "notasnfe", so no folder called just "notas"
    // appears.
    EXPECT_FALSE(QFileInfo(trabalho.filePath(QStringLiteral("notas"))).exists());
}

TEST_F(PrincipalTest, FailedActivationRunsAgainFromTheStart)
{
    caminhoDfe = trabalho.path() + QLatin1Char('/');
    falhaLogin = true;
    auto janela = principal();
    // The error leaves the activation instead of being swallowed there.
    EXPECT_THROW(janela->FormActivate(), std::runtime_error);
    falhaLogin = false;
    passos.clear();
    janela->FormActivate();
    // Settings are loaded in the first activation only, so seeing this step again shows that the
    // failed run did not count as done.
    EXPECT_TRUE(passos.contains(QStringLiteral("configuracao")));
    EXPECT_TRUE(passos.contains(QStringLiteral("frmPDV")));
}

TEST_F(PrincipalTest, NfseTemplateList)
{
    // Without a template folder the list still has its two fixed entries, the empty one first and
    // the standard one last.
    EXPECT_EQ(modelosImpressaoNfse(trabalho.path()), (QStringList{QString(), QStringLiteral("Padrão nacional")}));
    // The subfolder is there to show that folders are not listed as templates.
    ASSERT_TRUE(QDir(trabalho.path()).mkpath(QStringLiteral("relatorios/nfse/sub")));
    QFile f(trabalho.filePath(QStringLiteral("relatorios/nfse/DANFSE.fr3")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(modelosImpressaoNfse(trabalho.path()),
              (QStringList{QString(), QStringLiteral("DANFSE.fr3"), QStringLiteral("Padrão nacional")}));
}

TEST_F(PrincipalTest, EscAsksBeforeEnding)
{
    auto janela = principal();
    janela->show();
    // The answer is queued first because the question is asked inside the key handler.
    dialogs.answer(DialogButton::Cancel);
    EXPECT_FALSE(janela->FormKeyPress(Qt::Key_Escape));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente fechar o sistema?"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    dialogs.answer(DialogButton::Ok);
    // The handler's result tells whether the system is ending: false after Cancel with the window
    // still visible, true after Ok with it closed.
    EXPECT_TRUE(janela->FormKeyPress(Qt::Key_Escape));
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(PrincipalTest, LayoutFollowsTheScreenWidth)
{
    auto janela = principal();
    janela->ajustaLayout(1366);
    // For a width of 1366 the panel starts at 1016, the bar is 1066 wide, and the logo, 516 wide,
    // is centred at 683 - 258 = 425.
    EXPECT_EQ(janela->Panel1->x(), 1366 - 350);
    EXPECT_EQ(janela->pnl2->width(), 1366 - 300);
    EXPECT_EQ(janela->dbimglogo->x(), 1366 / 2 - 516 / 2);
    janela->ajustaLayout(300);
    // 300 - 350 gives -50: the position is not limited to zero on a narrow screen.
    EXPECT_EQ(janela->Panel1->x(), -50);
}

TEST_F(PrincipalTest, MenuEntriesAreHalfAsWideAgain)
{
    auto janela = principal();
    QMenu* arquivos = janela->menuPrincipal(0);
    // Gets the same texts and submenu arrows as the real menu, so the two widths differ by the
    // measure alone.
    QMenu comum(janela.get()); // same look, default measure
    for (QAction* a : arquivos->actions())
        comum.addAction(a->text())->setMenu(a->menu() ? new QMenu(&comum) : nullptr);
    const double razao = double(arquivos->sizeHint().width()) / comum.sizeHint().width();
    // A range around one and a half, since fonts and margins keep the ratio from being exact.
    EXPECT_GT(razao, 1.3);
    EXPECT_LT(razao, 1.6);
}

TEST(ListaImpressoras, FilledAtEveryShowingAndCancelChoosesNothing)
{
    QStringList instaladas{QStringLiteral("Termica"), QStringLiteral("Laser")};
    // The list is captured by reference, so the change made further down reaches the window at its
    // next showing.
    TfrmLista_Impressoras janela(nullptr, [&instaladas] { return instaladas; });
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Lista Impressoras"));
    janela.FormShow();
    ASSERT_EQ(janela.lst1->count(), 2);
    EXPECT_EQ(janela.lst1->item(1)->text(), QStringLiteral("Laser"));
    // Filling the list chooses nothing; a name is available after a row is selected and OK is
    // clicked.
    EXPECT_TRUE(janela.impressora().isEmpty());
    janela.lst1->setCurrentRow(1);
    janela.btnOKClick();
    EXPECT_EQ(janela.impressora(), QStringLiteral("Laser"));

    instaladas.removeFirst();
    janela.FormShow();
    EXPECT_EQ(janela.lst1->count(), 1);
    janela.lst1->setCurrentRow(0);
    janela.btnCancelaClick();
    // A row is selected and "Laser" had been accepted before, yet after Cancel neither remains as
    // the choice.
    EXPECT_TRUE(janela.impressora().isEmpty());
}

} // namespace
