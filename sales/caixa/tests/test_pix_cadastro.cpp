// The PIX accounts register reached through the program's registry, and the data module that binds
// the chosen account's provider.
#include "app/JanelasPrograma.h"
#include "payments/pix/TDMPix.h"
#include "sales/caixa/ui/TfrmCad_pix.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/uPermissoes.h"
#include "shell/ui/testing/TesteCadastro.h"
#include "payments/pix/tests/ErroPix.h"

#include <QLineEdit>

using namespace kiv;
using kiv::payments::pix::testes::erroDe;

namespace {

// Drives the PIX accounts window over a test database, from typing an account to configuring a
// provider with it. The fixture builds a secret protector and a window registry, then takes the
// window from that registry by class name, so registration is exercised too. One test saves an
// account and reads the row back with SQL. It then edits that row directly and calls the window's
// data module again to see what the provider receives. The other withdraws the access right before
// the window is shown.
class CadastroPix : public shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("cadastro_pix"));
        (void)shell::garanteProgramas(dm->dmgeral->UniConnection1);
        acesso(QStringLiteral("SIM"));
        protector = std::make_unique<platform::crypto::SecretProtector>(banco->dir.path() + QLatin1Char('/'));
        (void)protector->createSiteKey();
        auto& geral = *dm->dmgeral;
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *dm, dialogs, *protector, banco->dir.path() + QLatin1Char('/'), banco->dir.path(),
            [&geral](const QString& codigo, const QString& coluna) {
                return shell::tem_permissao(geral.qryPermissao, codigo, coluna);
            },
            {}, {}, {}, {}, {}});
        janelas = std::make_unique<shell::ui::MenuJanelas>();
        programa::registraJanelasPrograma(*janelas, *contexto);
        // The cast gives null if the registry returns nothing or another class, and the assertion
        // then keeps the test body from running. The fixture never deletes w.
        w = dynamic_cast<sales::caixa::ui::TfrmCad_pix*>(janelas->instancia(QStringLiteral("TfrmCad_pix")));
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        // Released by hand because fixture members are otherwise destroyed only after TearDown,
        // when fechaBanco has already run. Resetting is harmless if SetUp stopped early and left
        // them null.
        janelas.reset();
        contexto.reset();
        fechaBanco();
    }
    void acesso(const QString& acesso)
    {
        // Only the access column varies; the insert, change and delete rights stay SIM, so a
        // refusal comes from that column alone.
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui)"
                           " values (1, 'A4000', '%1', 'SIM', 'SIM', 'SIM')")
                .arg(acesso));
        banco->abreAcessos();
    }

    std::unique_ptr<platform::crypto::SecretProtector> protector;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::ui::MenuJanelas> janelas;
    sales::caixa::ui::TfrmCad_pix* w = nullptr;
};

} // namespace

TEST_F(CadastroPix, SavesAnAccountWithItsSecretsProtected)
{
    w->FormShow();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    w->btnNovoClick();
    auto& q = w->dmPix().qryPix;
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("CAIXA SICREDI"));
    q.fieldByName(QStringLiteral("banco")).setAsString(QStringLiteral("SICREDI"));
    q.fieldByName(QStringLiteral("ambiente")).setAsString(QStringLiteral("HOMOLOGACAO"));
    q.fieldByName(QStringLiteral("exibicao")).setAsString(QStringLiteral("TELA"));
    q.fieldByName(QStringLiteral("chavepix")).setAsString(QStringLiteral("12345678909"));
    q.fieldByName(QStringLiteral("clientid")).setAsString(QStringLiteral("cliente"));
    // The two secrets go in through the edits, not through dataset fields like the values above,
    // so saving has to carry them over and protect them.
    w->edtClientSecret->setText(QStringLiteral("segredo-do-banco"));
    w->edtSenhaCertificado->setText(QStringLiteral("senha-do-pfx"));
    // Stands in for the file choice, so the click below gets a fixed path without a user.
    w->escolheArquivo = [](QWidget*) { return QStringLiteral("/certificados/sicredi.pem"); };
    w->btnArqCertificado->click();
    dialogs.answer(platform::ui::DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // Fatal on failure, because the queries below read pix without a where clause and rely on its
    // single row.
    ASSERT_EQ(value("select count(*) from pix"), QStringLiteral("1"));

    const QString guardado = value("select clientsecret from pix");
    EXPECT_TRUE(guardado.startsWith(QLatin1String(platform::crypto::SecretProtector::kSitePrefix))) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains(u"segredo"));
    EXPECT_EQ(protector->unprotect(guardado), QStringLiteral("segredo-do-banco"));
    EXPECT_EQ(protector->unprotect(value("select senhacertificadopfx from pix")), QStringLiteral("senha-do-pfx"));
    EXPECT_EQ(value("select arqcertificadopfx from pix"), QStringLiteral("/certificados/sicredi.pem"));
    EXPECT_EQ(w->edtClientSecret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->edtClientSecret->text(), QStringLiteral("segredo-do-banco"));

    // The chosen account binds its provider; the environment is matched exactly.
    payments::pix::TDMPix& dm = w->dmPix();
    // In this test dm now names the window's PIX module and hides the fixture's member of the same
    // name.
    const int id = value("select id_pix from pix").toInt();
    dm.configura_psp_pix(id);
    EXPECT_EQ(dm.ZUDaPixCD1.PSP(), &dm.ZUDaPSPSicredi1);
    EXPECT_EQ(dm.ZUDaPSPSicredi1.ChavePIX(), QStringLiteral("12345678909"));
    EXPECT_EQ(dm.ZUDaPSPSicredi1.ArquivoCertificado(), QStringLiteral("/certificados/sicredi.pem"));
    EXPECT_EQ(dm.ZUDaPixCD1.Ambiente(), payments::pix::TZUDaPixCDAmbiente::ambTeste);
    // HOMOLOGACAO gave ambTeste above; the same word in lower case gives ambProducao.
    sql("update pix set ambiente = 'homologacao'");
    dm.configura_psp_pix(id);
    EXPECT_EQ(dm.ZUDaPixCD1.Ambiente(), payments::pix::TZUDaPixCDAmbiente::ambProducao);
    // Another bank's name leaves the provider as it was; an invalid key cannot be used.
    sql("update pix set banco = 'OUTRO', chavepix = 'x'");
    dm.configura_psp_pix(id);
    EXPECT_EQ(dm.ZUDaPixCD1.PSP(), &dm.ZUDaPSPSicredi1);
    // The key is still 'x' from the previous update. It raised nothing under an unknown bank, but
    // a recognised bank name brings it to the check.
    sql("update pix set banco = 'BANCO BRASIL', clientsecret = 'texto antigo'");
    EXPECT_EQ(erroDe([&] { dm.configura_psp_pix(id); }), QStringLiteral("Chave Inválida: x"));
    // Text that was stored unprotected comes back unchanged.
    EXPECT_EQ(dm.abre(QStringLiteral("texto antigo")), QStringLiteral("texto antigo"));

    sql("delete from empresa; insert into empresa (fantasia, cidade, uf, cep)"
        " values ('Comércio de Peças Automotivas Ltda', 'São Paulo', 'SP', '01310-100')");
    dm.configura_recebedor_pix();
    // Accents are dropped and the name is cut to 25 characters: "Comercio de Pecas " takes 18,
    // leaving 7 for "Automot".
    EXPECT_EQ(dm.ZUDaPixCD1.Recebedor.Nome(), QStringLiteral("Comercio de Pecas Automot"));
    EXPECT_EQ(dm.ZUDaPixCD1.Recebedor.Cidade(), QStringLiteral("Sao Paulo"));
    EXPECT_EQ(dm.ZUDaPixCD1.Recebedor.CEP(), QStringLiteral("01310100"));
}

TEST_F(CadastroPix, RefusedWithoutTheRight)
{
    // Replaces the SIM row from SetUp after the window exists, so the refusal shows that the right
    // is checked in FormShow.
    acesso(QStringLiteral("NAO"));
    w->FormShow();
    ASSERT_FALSE(dialogs.calls().isEmpty());
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    // The refusal must come before the accounts are read, so the query stays closed.
    EXPECT_FALSE(w->dmPix().qryPix.isActive());
}
