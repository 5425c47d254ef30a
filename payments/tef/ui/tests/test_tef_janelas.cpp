// The TEF operator windows opened from the program's registry: the menu's shortcut digits, the
// field entry's money, mask and length rules, and the message window's countdown.
#include "app/JanelasPrograma.h"
#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include "platform/crypto/SecretProtector.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/uPermissoes.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kiv;
using namespace kiv::payments::tef::ui;

namespace {

// Fixture that fills a window registry the way the program does, so each test gets its windows by
// class name and not through their constructors.
class JanelasTEF : public shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // The database comes first: the context below is built from its folder and from the data
        // module.
        abreBanco(QStringLiteral("janelas_tef"));
        protector = std::make_unique<platform::crypto::SecretProtector>(banco->dir.path() + QLatin1Char('/'));
        auto& geral = *dm->dmgeral;
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *dm, dialogs, *protector, banco->dir.path() + QLatin1Char('/'), banco->dir.path(),
            [&geral](const QString& codigo, const QString& coluna) {
                // The lambda holds `geral` by reference, so it may be called only while the data
                // module exists.
                return shell::tem_permissao(geral.qryPermissao, codigo, coluna);
            },
            {}, {}, {}, {}, {}});
        janelas = std::make_unique<shell::ui::MenuJanelas>();
        programa::registraJanelasPrograma(*janelas, *contexto);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the registry was filled from the context, and the context refers
        // to the data module, so the database closes last.
        janelas.reset();
        contexto.reset();
        fechaBanco();
    }
    // Makes the window registered under `classe` and hands it over as its concrete type. An
    // unregistered name or another type is reported and gives null, which is why callers assert
    // the pointer before using it.
    template <class T>
    std::unique_ptr<T> nova(const char* classe)
    {
        EXPECT_TRUE(janelas->registrada(QString::fromLatin1(classe))) << classe;
        std::unique_ptr<QDialog> d = janelas->nova(QString::fromLatin1(classe));
        auto* t = dynamic_cast<T*>(d.get());
        EXPECT_NE(t, nullptr) << classe;
        // Ownership leaves `d` only when the cast worked; a window of another type is still
        // deleted by `d`, and a good one is not deleted twice.
        if (t)
            (void)d.release();
        return std::unique_ptr<T>(t);
    }
    std::unique_ptr<platform::crypto::SecretProtector> protector;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::ui::MenuJanelas> janelas;
};

} // namespace

TEST_F(JanelasTEF, MenuShortcutDigitPicksAndConfirms)
{
    struct Caso {
        const char* nome;
        bool atalho;
        bool fecha;
    };
    for (const Caso& c : {Caso{"with shortcut keys", true, true}, Caso{"without them", false, false}}) {
        SCOPED_TRACE(c.nome);
        auto m = nova<TfrmMenutef>("TfrmMenutef");
        ASSERT_TRUE(m);
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Menu TEF"));
        m->setTitulo(QStringLiteral("ESCOLHA A FORMA"));
        m->setOpcoes({QStringLiteral("1 - CREDITO"), QStringLiteral("2 - DEBITO"), QStringLiteral("3 - VOUCHER")});
        // Chosen before show() so that the check for 0 below proves that showing resets the
        // selection.
        m->setItemSelecionado(2);
        m->UsaTeclasDeAtalho = c.atalho;
        m->show();
        EXPECT_EQ(m->ItemSelecionado(), 0) << "the first option is selected on show";
        // The key goes to the list, which has the focus role here, and not to the dialog. Digit 2
        // means index 1. Without shortcut keys the list's own keyboard search still moves to the
        // entry starting with "2", so only the closing differs between the cases.
        QTest::keyClick(m->lstOpcoes, Qt::Key_2);
        EXPECT_EQ(m->ItemSelecionado(), 1);
        EXPECT_EQ(m->isVisible(), !c.fecha);
        // result() is 0 both for a dialog still open and for a rejected one; the visibility check
        // above tells them apart.
        EXPECT_EQ(m->result(), c.fecha ? QDialog::Accepted : 0);
    }
}

TEST_F(JanelasTEF, FieldEntryMoneyMaskAndLengths)
{
    auto dinheiro = nova<TFormObtemCampo>("TFormObtemCampo");
    ASSERT_TRUE(dinheiro);
    EXPECT_EQ(dinheiro->windowTitle(), QStringLiteral("Entre com a Informação"));
    dinheiro->TipoCampo = TTipoCampo::tcoCurrency;
    dinheiro->TamanhoMaximo = 6;
    dinheiro->show();
    EXPECT_EQ(dinheiro->edtResposta->text(), QStringLiteral("R$ 0,00"));
    // Seven digits against a maximum of six: the final 1 is refused and 567890 stays. The last two
    // digits are cents, so the field shows 5.678,90 while the answer uses a plain decimal point
    // and no thousands separator.
    QTest::keyClicks(dinheiro->edtResposta, QStringLiteral("5678901"));
    EXPECT_EQ(dinheiro->edtResposta->text(), QStringLiteral("R$ 5.678,90"));
    EXPECT_EQ(dinheiro->Resposta(), QStringLiteral("5678.90"));

    auto mascara = nova<TFormObtemCampo>("TFormObtemCampo");
    ASSERT_TRUE(mascara);
    mascara->setMascara(QStringLiteral("@@/@@"));
    EXPECT_EQ(mascara->Mascara(), QStringLiteral("**/**"));
    mascara->TipoCampo = TTipoCampo::tcoNumeric;
    mascara->show();
    // Both lengths come out as the four places of the mask; the slash is not counted.
    EXPECT_EQ(mascara->TamanhoMinimo, 4);
    EXPECT_EQ(mascara->TamanhoMaximo, 4);
    // The letter is refused in a numeric field, leaving 5678. The slash appears in the text but
    // not in the answer.
    QTest::keyClicks(mascara->edtResposta, QStringLiteral("5a678"));
    EXPECT_EQ(mascara->edtResposta->text(), QStringLiteral("56/78"));
    EXPECT_EQ(mascara->Resposta(), QStringLiteral("5678"));

    // Letters are upper-cased; OK refuses an answer below the minimum and keeps the window open.
    auto texto = nova<TFormObtemCampo>("TFormObtemCampo");
    ASSERT_TRUE(texto);
    texto->TipoCampo = TTipoCampo::tcoAlfa;
    texto->TamanhoMinimo = 3;
    texto->show();
    // The digit is refused in a letters field, so two letters remain, one short of the minimum.
    QTest::keyClicks(texto->edtResposta, QStringLiteral("a1b"));
    EXPECT_EQ(texto->Resposta(), QStringLiteral("AB"));
    texto->btOk->click();
    EXPECT_TRUE(texto->isVisible());
    EXPECT_EQ(ultimo(), QStringLiteral("O Tamanho Mínimo para este campo e: 3"));
    // Typed onto the text kept after the refusal: "ABC" has exactly three letters, and the minimum
    // itself is accepted.
    QTest::keyClicks(texto->edtResposta, QStringLiteral("c"));
    texto->btOk->click();
    EXPECT_EQ(texto->result(), QDialog::Accepted);
}

TEST_F(JanelasTEF, MessageCountdown)
{
    auto m = nova<TFormExibeMensagem>("TFormExibeMensagem");
    ASSERT_TRUE(m);
    m->setMensagem(QStringLiteral("APROVADA"));
    m->TempoEspera = 5000;
    m->show();
    ASSERT_TRUE(m->FinalEspera().isValid());
    // The handler takes the current time as an argument, so the test names a moment instead of
    // sleeping. With 4500 ms left the label counts whole seconds, 4.
    m->tEsperaTimer(m->FinalEspera().addMSecs(-4500));
    EXPECT_EQ(m->btOk->text(), QStringLiteral("OK (4)"));
    EXPECT_TRUE(m->isVisible());
    // With 900 ms left no whole second remains, and the window closes as if OK had been pressed.
    m->tEsperaTimer(m->FinalEspera().addMSecs(-900));
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->result(), QDialog::Accepted);

    // Touched during the countdown it waits for OK; without a time it waits from the start.
    auto tocada = nova<TFormExibeMensagem>("TFormExibeMensagem");
    ASSERT_TRUE(tocada);
    tocada->TempoEspera = 5000;
    tocada->show();
    tocada->tEsperaTimer(tocada->FinalEspera().addMSecs(-3000));
    QTest::mouseClick(tocada->lMensagem, Qt::LeftButton);
    EXPECT_EQ(tocada->btOk->text(), QStringLiteral("OK"));
    EXPECT_FALSE(tocada->tEspera.isActive());
    // A tick long after the five-second deadline, delivered by hand because the timer is stopped,
    // must not close a window the operator has touched.
    tocada->tEsperaTimer(QDateTime::currentDateTime().addSecs(60));
    EXPECT_TRUE(tocada->isVisible());

    auto semTempo = nova<TFormExibeMensagem>("TFormExibeMensagem");
    ASSERT_TRUE(semTempo);
    semTempo->show();
    EXPECT_FALSE(semTempo->tEspera.isActive());
    EXPECT_FALSE(semTempo->FinalEspera().isValid());
}
