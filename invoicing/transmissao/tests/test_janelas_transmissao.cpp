// The transmission windows as the program's registry opens them: the voiding window's defaults and refusals,
// the NFC-e error dialog's choices and the sandbox status chooser.
#include "app/JanelasPrograma.h"
#include "invoicing/transmissao/TransmissaoNFCe.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/testing/BancoTeste.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::invoicing::transmissao;

namespace {

struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("janelas_transmissao")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), {}, {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
    }
};

TEST(JanelasTransmissao, VoidingWindowDefaultsAndTheFirstMissingField)
{
    Programa p;
    auto* w = dynamic_cast<TfrmInutilizacao_Num*>(p.janelas.instancia(QStringLiteral("TfrmInutilizacao_Num")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inutilização de Numeração"));
    EXPECT_EQ(w->edtModelo->text(), QStringLiteral("55"));
    EXPECT_EQ(w->edtSerie->text(), QStringLiteral("001"));
    w->edtAno->setText(QStringLiteral("26"));
    w->edtSerie->clear();
    w->edtNumIni->setText(QStringLiteral("10"));
    w->edtNumFim->setText(QStringLiteral("12"));
    w->btnEnviarClick();
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Campo série obrigatório"));
    // The window is kept: what was typed stays for the next showing.
    EXPECT_EQ(p.janelas.instancia(QStringLiteral("TfrmInutilizacao_Num")), w);
    EXPECT_EQ(w->edtAno->text(), QStringLiteral("26"));
}

TEST(JanelasTransmissao, EventWindowsRefuseWithoutADocument)
{
    Programa p;
    for (const char* classe : {"TfrmNF_Cancelamento", "TfrmCarta_Correcao"}) {
        SCOPED_TRACE(classe);
        p.dialogs.clear();
        QDialog* w = p.janelas.instancia(QString::fromLatin1(classe));
        ASSERT_TRUE(w);
        auto* enviar = w->findChild<QPushButton*>(QStringLiteral("btnEnviar"));
        ASSERT_TRUE(enviar);
        w->findChild<QPlainTextEdit*>(QStringLiteral("mmoMotivo"))->setPlainText(QStringLiteral("Erro na digitacao do pedido"));
        enviar->click();
        ASSERT_EQ(p.dialogs.calls().size(), 1);
        EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("Selecione uma nota antes"));
    }
    EXPECT_TRUE(p.janelas.registrada(QStringLiteral("TfrmGera_NFe")));
}

TEST(JanelasTransmissao, TransmissionWindowShowsInHomologationAndNeedsADocument)
{
    Programa p;
    shell::ComponentesPrograma componentes;
    p.contexto->componentes = &componentes;
    componentes.ZUDaNFe1->Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taProducao;
    auto* w = dynamic_cast<TfrmGera_NFe*>(p.janelas.instancia(QStringLiteral("TfrmGera_NFe")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gera NFe"));
    w->FormShow();
    EXPECT_EQ(componentes.ZUDaNFe1->Configuracoes().WebServices().Ambiente, fiscal::TZUDaTipoAmbiente::taHomologacao)
        << "showing the window sets homologation; only Transmitir sets it from the setting";
    EXPECT_TRUE(w->btnTransmitir->isEnabled());
    w->btnTransmitirClick();
    ASSERT_EQ(p.dialogs.calls().size(), 1);
    EXPECT_EQ(p.dialogs.calls().first().text, QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    EXPECT_EQ(w->ultimoDesfecho, std::optional<DesfechoNFe>(DesfechoNFe::NaoEnviada));
    EXPECT_TRUE(w->btnTransmitir->isEnabled());
}

TEST(JanelasTransmissao, NfceErrorDialogCarriesTheChoice)
{
    struct Caso {
        const char* nome;
        const char* botao;  // empty: closed with the close box
        const char* escolha;
    };
    const Caso casos[] = {
        {"retry", "btn1", kTentarNovamente},
        {"ticket", "btn2", kImprimirTicket},
        {"close box", "", ""},
    };
    TfrmNfce_Erro w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Erro"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTimer::singleShot(0, &w, [&] {
            EXPECT_EQ(w.mmo1->toPlainText(), QStringLiteral("Falha na conexão com a sefaz verifique sua internet."));
            if (c.botao[0])
                w.findChild<QPushButton*>(QString::fromLatin1(c.botao))->click();
            else
                w.close();
        });
        EXPECT_EQ(w.escolha(QStringLiteral("Falha na conexão com a sefaz verifique sua internet.")),
                  QString::fromLatin1(c.escolha));
    }

    TfrmNf_Status st;
    EXPECT_EQ(st.cbb1->currentText(), QStringLiteral("AUTORIZADA"));
    QTimer::singleShot(0, &st, [&] {
        st.cbb1->setCurrentIndex(1);
        st.btnOK->click();
    });
    EXPECT_EQ(st.escolha(), std::optional<QString>(QStringLiteral("DENEGADA")));
    QTimer::singleShot(0, &st, [&] { st.btnCancelar->click(); });
    EXPECT_EQ(st.escolha(), std::nullopt);
}

} // namespace
