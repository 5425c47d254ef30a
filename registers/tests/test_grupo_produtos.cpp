// The product group register: buttons act on the level showing, codes proposed past 999.
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "platform/db/Connection.h"
#include "registers/GruposProdutos.h"
#include "registers/ui/TfrmCad_Grupo_Produtos.h"
#include "shell/DataModules.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

class GrupoRegistro : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("grupo_produtos"));
        banco->sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
                   " (1, 'A2800', 'SIM', 'SIM', 'SIM', 'SIM');"
                   "insert into nivel_grupo1 (codigo_grupo1, grupo1, venda_sem_estoque) values (1, 'FERRAMENTAS', 'SIM'),"
                   " (999, 'DIVERSOS', 'SIM');"
                   "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (1, 'MANUAIS', 1),"
                   " (5, 'ELETRICAS', 1), (999, 'OUTROS', 999)");
        auto& dm = *banco->dm;
        dm.dmgeral->qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid = 1"));
        dm.dmgeral->qryPermissao.open();
        kiv::platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        kiv::shell::ui::CadastroContext ctx{dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}};
        w = std::make_unique<TfrmCad_Grupo_Produtos>(std::move(ctx));
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override
    {
        kiv::platform::ui::setUnhandledErrorHandler({});
        for (auto* q : {&banco->dm->dmgeral->qryGrupo1, &banco->dm->dmgeral->qryGrupo2, &banco->dm->dmgeral->qryGrupo3})
            if (q->isEditing())
                q->cancel();
        w.reset();
        banco.reset();
    }
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int abas() const
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += w->pgcOpcoes->isTabVisible(i) ? 1 : 0;
        return n;
    }

    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    FakeDialogService dialogs;
    std::unique_ptr<TfrmCad_Grupo_Produtos> w;
    QStringList errors;
};

TEST_F(GrupoRegistro, NovoNoNivel2PropoeMaiorMaisUmSem999)
{
    auto& g2 = banco->dm->dmgeral->qryGrupo2;
    EXPECT_EQ(g2.recordCount(), 3);   // every level-2 group, whatever its parent
    EXPECT_EQ(w->codigoProposto(1), 2);
    EXPECT_EQ(w->codigoProposto(3), 1);   // an empty level starts at 1
    w->pgcOpcoes->setCurrentWidget(w->tsGrupo2);
    click(w->btnNovo);
    ASSERT_EQ(g2.state(), DatasetState::Insert);
    EXPECT_EQ(g2.fieldByName(QStringLiteral("codigo_grupo2")).asInteger(), 6);
    EXPECT_EQ(abas(), 1);
    EXPECT_FALSE(w->btnNovo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->cbxGrupo1));

    // An empty name is refused, then OK on the question stores the row.
    click(w->btnSalvar);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("O preenchimento deste campo é obrigatório"));
    g2.fieldByName(QStringLiteral("grupo2")).setAsString(QStringLiteral("MEDICAO"));
    g2.fieldByName(QStringLiteral("codigo_grupo1")).setValue(1);
    dialogs.answer(DialogButton::Cancel);
    click(w->btnSalvar);
    EXPECT_EQ(g2.state(), DatasetState::Insert);
    dialogs.answer(DialogButton::Ok);
    click(w->btnSalvar);
    EXPECT_EQ(g2.state(), DatasetState::Browse);
    EXPECT_EQ(abas(), 3);
    EXPECT_TRUE(w->btnNovo->isEnabled());
    EXPECT_EQ(banco->value("select grupo2 || '/' || codigo_grupo1 from nivel_grupo2 where codigo_grupo2 = 6"),
              QStringLiteral("MEDICAO/1"));

    // Cancelling a level-2 edit asks nothing and returns to browsing.
    dialogs.clear();
    click(w->btnModificar);
    EXPECT_EQ(g2.state(), DatasetState::Edit);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->edtGrupo2));
    click(w->btnCancela);
    EXPECT_TRUE(dialogs.calls().isEmpty());
    EXPECT_EQ(g2.state(), DatasetState::Browse);
    EXPECT_TRUE(w->btnNovo->isEnabled() && w->btnModificar->isEnabled() && w->btnSair->isEnabled());
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    EXPECT_EQ(abas(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(GrupoRegistro, CodigoDoNivel3PodeSerTrocadoEExclusaoSemLog)
{
    auto& g3 = banco->dm->dmgeral->qryGrupo3;
    w->pgcOpcoes->setCurrentWidget(w->tsGrupo3);
    click(w->btnNovo);
    EXPECT_EQ(g3.fieldByName(QStringLiteral("codigo_grupo3")).asInteger(), 1);
    g3.fieldByName(QStringLiteral("codigo_grupo3")).setValue(40);
    g3.fieldByName(QStringLiteral("codigo_grupo2")).setValue(1);
    w->edtGrupo3->setFocus();
    QTest::keyClicks(w->edtGrupo3, QStringLiteral("alicates"));
    dialogs.answer(DialogButton::Ok);
    QTest::keyClick(w->edtGrupo3, Qt::Key_Return);   // Enter in the name saves
    EXPECT_EQ(banco->value("select grupo3 from nivel_grupo3 where codigo_grupo3 = 40"), QStringLiteral("ALICATES"));

    // Level 1 keeps the base cycle; deleting asks OK/Cancel and writes no log row.
    w->pgcOpcoes->setCurrentWidget(w->tsDetalhe);
    click(w->btnNovo);
    EXPECT_EQ(banco->dm->dmgeral->qryGrupo1.fieldByName(QStringLiteral("codigo_grupo1")).asInteger(), 2);
    EXPECT_EQ(abas(), 1);
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);
    EXPECT_EQ(abas(), 3);
    w->pgcOpcoes->setCurrentWidget(w->tsGrupo3);
    dialogs.answer(DialogButton::Ok);
    click(w->btnExcluir);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente deletar?"));
    EXPECT_EQ(banco->value("select count(*) from nivel_grupo3"), QStringLiteral("0"));
    EXPECT_EQ(banco->value("select count(*) from logs"), QStringLiteral("0"));

    // The grid page searches the chosen level by name.
    w->pgcOpcoes->setCurrentWidget(w->tsGeral);
    w->cbxNivel->setCurrentIndex(1);
    w->edtPesquisa->setText(QStringLiteral("ELET"));
    EXPECT_EQ(w->qryPesquisa.recordCount(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// Two workstations asking for a new group's code at once never get the same one: the code comes
// from the level's sequence, past the codes stored (999 apart) and past one typed by hand.
TEST_F(GrupoRegistro, DuasEstacoesNuncaRecebemOMesmoCodigo)
{
    auto a = kiv::shell::testing::conexaoTeste(banco->db);
    auto b = kiv::shell::testing::conexaoTeste(banco->db);
    banco->sql("insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (998, 'ANTES', 1)");
    const struct {
        int nivel;
        int primeiro, segundo;
    } casos[] = {
        {1, 2, 3},       // 1 and 999 stored: 999 never counts
        {2, 6, 7},       // 1, 5 and 999 stored
        {3, 1000, 1001}, // 998 typed by hand: 999 is stepped over
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nivel);
        const int primeiro = proximoCodigoGrupo(*a, c.nivel);
        const int segundo = proximoCodigoGrupo(*b, c.nivel);
        EXPECT_EQ(primeiro, c.primeiro);
        EXPECT_EQ(segundo, c.segundo);
        // Both rows are stored; the sequence's own default gives the next one after them.
        for (auto* conn : {a.get(), b.get()})
            conn->execSql(QStringLiteral("insert into %1 (%2, %3) values (:codigo, 'X')")
                              .arg(QLatin1String(kTabelasGrupos[c.nivel - 1].tabela),
                                   QLatin1String(kTabelasGrupos[c.nivel - 1].chave),
                                   QLatin1String(kTabelasGrupos[c.nivel - 1].nome)),
                          {{QStringLiteral("codigo"), conn == a.get() ? primeiro : segundo}});
    }
    insereGrupo(*a, 1, QStringLiteral("NOVO"), 0);
    EXPECT_EQ(banco->value("select codigo_grupo1 from nivel_grupo1 where grupo1 = 'NOVO'"), QStringLiteral("4"));
}

} // namespace
