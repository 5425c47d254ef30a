// The billing-range window of the service commission tables on a real PostgreSQL, driven as its
// opener drives it: the range row already appended or in edit, navigation off, editors on.
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "registers/ui/TfrmCad_Comissao_Servico.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Servicos.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::shell::ui::CadastroContext;
using kiv::shell::ui::TfrmCad_Modelo;

namespace {

class FaixaServico : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("faixa_servico"),
                  "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                  " values (1, 'A2750', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO');"
                  "insert into comissao_serv (id_comissao_serv, descricao, desconto) values (1, 'OFICINA', 10);"
                  "insert into comissao_serv_faixas (id_comissao_serv, valor1, valor2, comissao1, comissao2,"
                  " comissao3, desconto1, desconto2, desconto3) values (1, 0, 1000, 3, 2, 1, 0, 5, 10)");
        banco->abreAcessos();
        // The service commission register's program code, which the range window runs under.
        TfrmCad_Modelo::codigo_acesso = QStringLiteral("A2750");
        faixas().close();
        faixas().setSql(QStringLiteral("select * from comissao_serv_faixas where id_comissao_serv = 1 order by valor1"));
        faixas().open();
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        w = std::make_unique<TfrmCad_Faixa_Faturamento_Servicos>(std::move(ctx));
    }
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        kiv::platform::ui::setUnhandledErrorHandler({});
        if (faixas().isEditing())
            faixas().cancel();
        w->close();
        w.reset();
        TfrmCad_Modelo::codigo_acesso.clear();
        fechaBanco();
    }

    kiv::platform::db::Query& faixas() { return dm->dmgeral->qryComissao_Serv_faixas; }
    // As the service commission register opens it.
    void mostra()
    {
        w->habilita_navegacao(false);
        w->habilita(true);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void novaFaixa()
    {
        faixas().append();
        faixas().fieldByName(QStringLiteral("ID_COMISSAO_SERV")).setAsInteger(1);
        mostra();
    }

    std::unique_ptr<TfrmCad_Faixa_Faturamento_Servicos> w;
};

TEST_F(FaixaServico, ObrigatoriosNaOrdemDaChecagemEGravaEFecha)
{
    novaFaixa();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção de Tabela Auxiliar - Faixas de Faturamento"));
    EXPECT_TRUE(w->grpPesquisa->isHidden());
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    EXPECT_FALSE(w->btnSair->isEnabled());
    // Each step fills one more value; the message names, by its caption, the next field the check meets.
    struct Passo {
        const char* campo;
        const char* falta;
    };
    const Passo passos[] = {{"", "Valor 1"},         {"VALOR1", "Valor 2"},     {"VALOR2", "Comissão 1"},
                            {"COMISSAO1", "Comissão 2"}, {"COMISSAO2", "Comissão 3"}, {"COMISSAO3", "Desconto 1"},
                            {"DESCONTO1", "Desconto 2"}, {"DESCONTO2", "Desconto 3"}};
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.falta);
        if (*p.campo)
            faixas().fieldByName(QString::fromLatin1(p.campo)).setAsString(QStringLiteral("1000,01"));
        w->btnSalvarClick();
        EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
        EXPECT_EQ(ultimo(), QStringLiteral("O campo %1 é obrigatório").arg(QString::fromUtf8(p.falta)));
        EXPECT_TRUE(w->isVisible());
    }
    faixas().fieldByName(QStringLiteral("DESCONTO3")).setAsString(QStringLiteral("15"));
    faixas().fieldByName(QStringLiteral("VALOR2")).setAsString(QStringLiteral("5000"));
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(faixas().state(), DatasetState::Browse);
    EXPECT_EQ(banco->value("select valor2 || '/' || desconto3 from comissao_serv_faixas where valor1 = 1000.01"),
              QStringLiteral("5000.00/15.0000"));
}

TEST_F(FaixaServico, CancelarFechaSoQuandoConfirmado)
{
    faixas().first();
    faixas().edit();
    mostra();
    faixas().fieldByName(QStringLiteral("COMISSAO1")).setAsString(QStringLiteral("9"));
    dialogs.answer(DialogButton::No);
    w->btnCancelaClick();
    // The window tries to close anyway; the base refuses while the range is in edit.
    EXPECT_EQ(ultimo(), QStringLiteral("Grave ou cancele a operação atual"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(faixas().state(), DatasetState::Edit);

    dialogs.answer(DialogButton::Yes);
    w->btnCancelaClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(faixas().state(), DatasetState::Browse);
    EXPECT_EQ(banco->value("select comissao1 from comissao_serv_faixas"), QStringLiteral("3.0000"));
}

TEST_F(FaixaServico, OrdemDeDigitacaoESairDaComissao3Grava)
{
    faixas().first();
    faixas().edit();
    mostra();
    QWidget* valor1 = w->editor(QStringLiteral("VALOR1"));
    valor1->setFocus();
    QStringList ordem;
    for (int i = 0; i < 7; ++i) {
        w->focusNext();
        ordem << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(ordem.join(QLatin1Char(' ')),
              QStringLiteral("edtVALOR2 edtDESCONTO1 edtCOMISSAO1 edtDESCONTO2 edtCOMISSAO2 edtDESCONTO3 edtCOMISSAO3"));

    // Leaving "Comissão 3" asks to save.
    dialogs.answer(DialogButton::Yes);
    valor1->setFocus();
    EXPECT_EQ(ultimo(), QStringLiteral("Deseja realmente salvar?"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(FaixaServico, SemAcessoAoCodigoDoChamador)
{
    banco->sql("update acesso set acesso = 'NAO'");
    dm->dmgeral->qryPermissao.refresh();
    w->show();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Acesso negado para seu usuário!")));
}

// The commission register itself: tables by description, the bands of the current one, a band added
// through the band window and removed again.
class ComissaoServico : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("comissao_servico"),
                  "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                  " values (1, 'A2750', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO');"
                  "insert into comissao_serv (id_comissao_serv, descricao, data_cadastro, desconto) values"
                  " (1, 'OFICINA', '2026-01-02', 10), (2, 'BALCAO', '2026-01-02', 5);"
                  "insert into comissao_serv_faixas (id_comissao_serv, valor1, valor2, comissao1, comissao2,"
                  " comissao3, desconto1, desconto2, desconto3) values (1, 1000, 5000, 3, 2, 1, 0, 5, 10),"
                  " (1, 0, 999.99, 2, 1, 0, 0, 5, 10)");
        banco->abreAcessos();
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        w = std::make_unique<TfrmCad_Comissao_Servico>(std::move(ctx));
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        if (w->query().isEditing())
            w->query().cancel();
        w->close();
        w.reset();
        fechaBanco();
    }
    kiv::platform::db::Query& faixas() { return dm->dmgeral->qryComissao_Serv_faixas; }

    std::unique_ptr<TfrmCad_Comissao_Servico> w;
};

TEST_F(ComissaoServico, TabelasFaixasENovaFaixa)
{
    EXPECT_EQ(TfrmCad_Modelo::codigo_acesso, QStringLiteral("A2750"));
    ASSERT_EQ(w->query().recordCount(), 2);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("BALCAO"));
    EXPECT_EQ(faixas().recordCount(), 0);
    EXPECT_FALSE(w->btnExcluirFaixa->isEnabled());
    w->btnProximoClick();
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("OFICINA"));
    ASSERT_EQ(faixas().recordCount(), 2);
    EXPECT_EQ(faixas().fieldByName(QStringLiteral("valor1")).asString(), QStringLiteral("0")) << "lowest band first";

    // A band typed in the band window is stored for this table.
    w->mostraFaixa = [this](TfrmCad_Faixa_Faturamento_Servicos& janela) {
        faixas().fieldByName(QStringLiteral("valor1")).setAsString(QStringLiteral("5000,01"));
        faixas().fieldByName(QStringLiteral("valor2")).setAsString(QStringLiteral("99999"));
        for (const char* c : {"desconto1", "desconto2", "desconto3", "comissao1", "comissao2", "comissao3"})
            faixas().fieldByName(QString::fromLatin1(c)).setAsString(QStringLiteral("1"));
        dialogs.answer(DialogButton::Yes);
        janela.btnSalvarClick();
    };
    w->btnNovoFaixaClick();
    EXPECT_EQ(value("select count(*) from comissao_serv_faixas where id_comissao_serv = 1"), QStringLiteral("3"));
    EXPECT_EQ(faixas().recordCount(), 3);

    // Modificar stamps today's date; a new table starts without bands and cannot get one before it is saved.
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    ASSERT_EQ(w->query().state(), DatasetState::Edit);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("data_cadastro")).value().toDate(), QDate::currentDate());
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);
    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    ASSERT_EQ(w->query().state(), DatasetState::Insert);
    EXPECT_FALSE(faixas().isActive());
    w->btnNovoFaixaClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Sem comissão selecionada"));
    dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnCancela, Qt::LeftButton);

    // Removing every band turns the band buttons off.
    w->btnPrimeiroClick();
    w->btnProximoClick();
    for (int i = 0; i < 3; ++i) {
        dialogs.answer(DialogButton::Ok);
        w->btnExcluirFaixaClick();
    }
    EXPECT_EQ(value("select count(*) from comissao_serv_faixas"), QStringLiteral("0"));
    EXPECT_FALSE(w->btnExcluirFaixa->isEnabled());
    EXPECT_FALSE(w->btnModificarFaixa->isEnabled());
}

} // namespace
