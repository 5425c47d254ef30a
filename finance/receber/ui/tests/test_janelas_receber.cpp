// The receivables windows as the program opens them: through its registry, with user 1's rights.
#include "finance/receber/ui/TfrmCaixa_Cheque.h"
#include "finance/receber/ui/TfrmCalendario.h"
#include "finance/receber/ui/TfrmContas_Receber.h"
#include "finance/receber/ui/TfrmContas_Receber_Editar.h"
#include "finance/receber/ui/TfrmContas_Receber_Novo.h"
#include "finance/receber/ui/tests/ProgramaReceber.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Imprimir.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/receber/ui/ControlesReceber.h"
#include "shell/ChaveSite.h"
#include "platform/ui/UnhandledError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::finance::receber::ui;
using kiv::platform::ui::DialogButton;

namespace {

// Runs `acao` once on the next modal window of class W, from inside its own event loop.
template <class W>
void quandoAbrir(const std::function<void(W&)>& acao)
{
    // A modal window blocks its caller, so this has to be armed before the call that opens it. The
    // timer then fires inside the window's own event loop and keeps polling until a visible modal
    // window of class W is found.
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before acao runs, because acao may open another modal window whose event
            // loop would fire the timer again and run the action twice. The timer is inside its
            // own timeout signal here, hence deleteLater instead of delete.
            t->stop();
            t->deleteLater();
            acao(*w);
        }
    });
    t->start();
}

// Fixture for the receivables screen. GoogleTest builds a new one for each test, so the database
// and windows start fresh. The seeded titles have ids 1 to 4 and the sequence is set to 100, so a
// title stored by the program gets 101 or more and can be told apart by id. Exceptions that reach
// the unhandled-error handler are gathered in erros, which the tests that run whole flows expect
// to be empty at the end.
class JanelasReceber : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the screen is taken from the registry, so an error raised while it is
        // being built is recorded too.
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
        // Open titles: 100,00 due yesterday and 50,00 today of MARIA, one of another customer, one paid.
        p.banco.sql("insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, localizacao,"
                    " operacao_cobranca, titulo, data_emissao, data_vencimento, valor, valor_pago, status, boleto, obs) values"
                    " (1, 1, 1, 1, 1, 'T100-1', current_date - 10, current_date - 1, 100, 0, 'NORMAL', '', 'PRIMEIRA'),"
                    " (2, 1, 1, 1, 1, 'T100-2', current_date - 10, current_date, 50, 0, 'NORMAL', null, ''),"
                    " (3, 2, 1, 1, 1, 'OB''1', current_date - 10, current_date + 5, 70, 0, 'NORMAL', 'GERADO', ''),"
                    " (4, 1, 1, 1, 1, 'PAGO-1', current_date - 20, current_date - 15, 40, 40, 'NORMAL', '', '');"
                    "update contas_receber set data_pagamento = current_date - 15, data_liquidacao = current_date - 15"
                    " where id_contas_receber = 4;"
                    "insert into clientes_credito_compra (id_cliente, valor) values (1, 30);"
                    "select setval('contas_receber_id_contas_receber_seq', 100)");
        w = dynamic_cast<TfrmContas_Receber*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber")));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use w
        // without checking it again.
        ASSERT_NE(w, nullptr);
    }
    // The handler holds a pointer to this fixture, which is destroyed after the test; leaving it
    // installed would let a later error write into a dead object.
    void TearDown() override { platform::ui::setUnhandledErrorHandler({}); }

    QString valor(const char* sql) { return p.banco.value(sql); }
    // Reads the ids in the order in which the screen's dataset holds them, so comparisons check
    // sorting as well as content. It moves the current row and ends on the first one: a test that
    // needs another row has to call vaiPara afterwards.
    QList<int> ids()
    {
        QList<int> out;
        auto& q = w->qryContas_Receber;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("id_contas_receber")).asInteger();
        q.first();
        return out;
    }
    // The assertion macro needs a function returning void, and a failure leaves this helper alone:
    // it is recorded, but the calling test goes on from its next line.
    void vaiPara(int id) { ASSERT_TRUE(w->qryContas_Receber.locate(QStringLiteral("id_contas_receber"), id)); }

    finance::receber::testing::ProgramaReceber p;
    TfrmContas_Receber* w = nullptr;
    QStringList erros;
};

TEST_F(JanelasReceber, OpensOnTheUnpaidTitlesWithTheirTotals)
{
    w->FormShow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Contas a Receber"));
    // The order follows the due dates: yesterday, today, in five days. Title 4 is left out because
    // its 40,00 are fully paid.
    EXPECT_EQ(ids(), (QList<int> {1, 2, 3}));
    // Every customer's credit counts while no customer is chosen.
    EXPECT_EQ(w->edtTotalVencidos->text(), QStringLiteral("R$ 100,00"));
    // 50,00 due today plus 70,00 due in five days: a title that falls due today still counts as to
    // come, not as overdue.
    EXPECT_EQ(w->edtTotalAVencer->text(), QStringLiteral("R$ 120,00"));
    EXPECT_EQ(w->edtTotalCreditos->text(), QStringLiteral("R$ 30,00"));
    // Overdue plus to come, less the credit: 100,00 + 120,00 - 30,00 = 190,00.
    EXPECT_EQ(w->edtTotalGeral->text(), QStringLiteral("R$ 190,00"));
    EXPECT_EQ(w->mmoObs->toPlainText(), QStringLiteral("PRIMEIRA"));

    // The typed number is data: a quote finds its title, typed SQL finds none.
    w->edtTitulo->setText(QStringLiteral("OB'"));
    w->btnFiltrarClick();
    // The typed part is enough to find the title numbered OB'1, so the filter does not ask for the
    // whole number.
    EXPECT_EQ(ids(), QList<int> {3});
    w->edtTitulo->setText(QStringLiteral("' or ''='"));
    w->btnFiltrarClick();
    EXPECT_TRUE(ids().isEmpty());

    // One customer: her titles, her credit.
    w->edtTitulo->clear();
    selecionaCodigo(w->dblkcbbCliente, 1);
    w->btnFiltrarClick();
    EXPECT_EQ(ids(), (QList<int> {1, 2}));
    // Titles 1 and 2 less her credit: 100,00 + 50,00 - 30,00 = 120,00.
    EXPECT_EQ(w->edtTotalGeral->text(), QStringLiteral("R$ 120,00"));
    // "Todos os Titulos" on her row lists her paid title too.
    w->TodosOsTitulosClick();
    // Title 4 comes first because it fell due fifteen days ago, before the two open ones. The
    // customer is taken from the current row, which ids() left on the first title of the filtered
    // list.
    EXPECT_EQ(ids(), (QList<int> {4, 1, 2}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, TotalsWaitForACustomerWhenTheMasterFlagIsNao)
{
    // The other three flags stay SIM, so the empty totals below can come from the master flag
    // alone. The list itself is not affected by it.
    p.direitos("SIM", "SIM", "SIM", "NAO");
    w->FormShow();
    EXPECT_EQ(ids(), (QList<int> {1, 2, 3}));
    EXPECT_TRUE(w->edtTotalGeral->text().isEmpty());
    selecionaCodigo(w->dblkcbbCliente, 1);
    w->btnFiltrarClick();
    // With a customer chosen the same total appears as for a user with the flag: 150,00 of titles
    // less 30,00 of credit.
    EXPECT_EQ(w->edtTotalGeral->text(), QStringLiteral("R$ 120,00"));
}

TEST_F(JanelasReceber, ActionsAreRefusedWithoutTheRight)
{
    p.direitos("NAO", "NAO", "NAO", "NAO");
    w->FormShow();
    vaiPara(1);
    // A lambda cannot capture a data member by name, so the screen's pointer is copied to a local
    // for the table below.
    TfrmContas_Receber* tela = w;
    // The first six buttons share one refusal text; Recupera and Alt Status answer with another.
    // The texts are compared in full, so a change of wording in the screen has to be repeated
    // here.
    const struct {
        const char* botao;
        std::function<void()> clique;
        const char* mensagem;
    } casos[] = {
        {"&Novo", [tela] { tela->btnNovoClick(); }, "Acesso negado para seu usuário!"},
        {"&Modificar", [tela] { tela->btnModificarClick(); }, "Acesso negado para seu usuário!"},
        {"&Excluir", [tela] { tela->btnExcluirClick(); }, "Acesso negado para seu usuário!"},
        {"Obs", [tela] { tela->btnObsClick(); }, "Acesso negado para seu usuário!"},
        {"Liquidação", [tela] { tela->btnLiquidacaoClick(); }, "Acesso negado para seu usuário!"},
        {"Desmemb", [tela] { tela->btnDesmembClick(); }, "Acesso negado para seu usuário!"},
        {"Recupera", [tela] { tela->btnRecuperaClick(); }, "Sem permissão para seu usuário"},
        {"Alt Status", [tela] { tela->btnAltStatusClick(); }, "Sem permissão para seu usuário"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        // Forgets the calls of the previous button, so that the message read below belongs to this
        // one.
        p.dialogs.clear();
        c.clique();
        ASSERT_FALSE(p.dialogs.calls().isEmpty());
        EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(p.dialogs.pending());
    }
    // Compares status and value of the four seeded titles with what SetUp wrote, so a refusal that
    // came after a write would be noticed. The empty log below says the same for the record of
    // actions.
    EXPECT_EQ(valor("select string_agg(id_contas_receber || status || valor::text, ',' order by 1) from contas_receber"),
              QStringLiteral("1NORMAL100.00,2NORMAL50.00,3NORMAL70.00,4NORMAL40.00"));
    EXPECT_EQ(valor("select count(*) from logs"), QStringLiteral("0"));
}

TEST_F(JanelasReceber, DeleteAndRecoverWriteTheTitleAndTheLog)
{
    w->FormShow();
    // Title 3 carries the boleto status GERADO, which bars deletion. The refusal comes before the
    // confirmation and the request for a reason, so no answers are queued for it.
    vaiPara(3);
    w->btnExcluirClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Somente títulos com situação vazia podem ser excluidos"));
    vaiPara(1);
    // Answers are queued before the click because the click asks and consumes them on the spot: Ok
    // for the confirmation, then the typed reason. An empty reason stops the deletion and the
    // title stays NORMAL, as the query below checks.
    p.dialogs.answer(DialogButton::Ok);
    p.dialogs.answerInput(QString());
    w->btnExcluirClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Para excluir um titulo precisa haver um motivo"));
    EXPECT_EQ(valor("select status from contas_receber where id_contas_receber = 1"), QStringLiteral("NORMAL"));
    vaiPara(1);
    p.dialogs.answer(DialogButton::Ok);
    p.dialogs.answerInput(QStringLiteral("LANÇADO EM DOBRO"));
    w->btnExcluirClick();
    // Deleting keeps the row. Its status becomes EXCLUIDO and the reason is appended to the
    // existing note after a space: PRIMEIRA becomes PRIMEIRA LANÇADO EM DOBRO.
    EXPECT_EQ(valor("select status || '|' || obs from contas_receber where id_contas_receber = 1"),
              QStringLiteral("EXCLUIDO|PRIMEIRA LANÇADO EM DOBRO"));
    EXPECT_EQ(valor("select tabela || '|' || descricao || '|' || tipo || '|' || usuario from logs"),
              QStringLiteral("CONTAS RECEBER|TITULO T100-1 FOI EXCLUIDO MOTIVO LANÇADO EM DOBRO|ALERTA|ANA"));
    EXPECT_EQ(ids(), (QList<int> {2, 3}));

    // The paid title, listed with "Todos os Titulos", is recovered once.
    w->TodosOsTitulosClick();
    // Title 4 can be located now because the full list of the customer was asked for; in the list
    // of open titles it is missing and vaiPara would fail.
    vaiPara(4);
    p.dialogs.answer(DialogButton::Ok);
    w->btnRecuperaClick();
    // Each NULL is turned into a dash, so two dashes mean that both payment columns were emptied.
    // A paid value set to zero instead would show as a number and fail the comparison.
    EXPECT_EQ(valor("select coalesce(valor_pago::text, '-') || coalesce(data_pagamento::text, '-') from contas_receber"
                    " where id_contas_receber = 4"),
              QStringLiteral("--"));
    EXPECT_EQ(valor("select count(*) from logs where descricao = 'REGISTRO PAGO-1 RECUPERADO'"), QStringLiteral("1"));
    // The same button on the same title is refused now, since the payment it would undo is gone.
    // No answer is queued, because the refusal comes before the question.
    vaiPara(4);
    w->btnRecuperaClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Título não foi pago"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, NewTitleFromTheScreen)
{
    w->FormShow();
    // Queued before btnNovoClick, which returns only when the modal window is closed. The shot
    // runs in that window's event loop and does what the user would do; a failed assertion in it
    // leaves the lambda, not the test.
    QTimer::singleShot(0, [this] {
        auto* n = dynamic_cast<TfrmContas_Receber_Novo*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Novo")));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->edtParcelas->text(), QStringLiteral("1"));
        EXPECT_EQ(codigoDe(n->dblkcbbLocalizacao), 1) << "the company's default location";
        selecionaCodigo(n->dblkcbbCliente, 2);
        n->edtTitulo->setText(QStringLiteral("A100"));
        n->edtValor->setText(QStringLiteral("1.250,00"));
        n->mmoObs->setPlainText(QStringLiteral("ACORDO"));
        // One day before the issue date is the nearest due date that has to be refused. The window
        // stays open afterwards, so the same callback corrects the date and saves again.
        poeData(n->edtVencimento, dataDe(n->edtEmissao).addDays(-1));
        n->btnSalvarClick();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("O vencimento precisa ser igual ou maior que a emissão."));
        poeData(n->edtVencimento, dataDe(n->edtEmissao).addDays(30));
        // Queued after the refused attempt, because that attempt stops at its message without
        // reaching the confirmation.
        p.dialogs.answer(DialogButton::Ok);
        n->btnSalvarClick();
    });
    w->btnNovoClick();
    // Even a single instalment gets its number, so A100 is stored as A100-1. The typed 1.250,00 is
    // read with the point as thousands separator and the comma as decimal sign, giving 1250.00.
    EXPECT_EQ(valor("select titulo || '|' || valor::text || '|' || obs || '|' || (data_vencimento - data_emissao)::text"
                    " from contas_receber where id_cliente = 2 and titulo like 'A100%'"),
              QStringLiteral("A100-1|1250.00|ACORDO|30"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, InstalmentWindowShowsTheRunBeforeItIsStored)
{
    auto* n = dynamic_cast<TfrmContas_Receber_Novo*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Novo")));
    ASSERT_NE(n, nullptr);
    // Sets the form up again for each of the three runs below. FormShow is called by hand because
    // this window is not shown here, and the last line queues the Ok for the question asked on
    // saving. 31 January is chosen because the next month has no such day.
    const auto preenche = [this, n] {
        n->FormShow();
        selecionaCodigo(n->dblkcbbCliente, 1);
        n->edtTitulo->setText(QStringLiteral("X"));
        n->edtValor->setText(QStringLiteral("50,00"));
        n->mmoObs->setPlainText(QStringLiteral("CARNE"));
        poeData(n->edtEmissao, QDate(2027, 1, 31));
        poeData(n->edtVencimento, QDate(2027, 1, 31));
        n->edtParcelas->setText(QStringLiteral("3"));
        p.dialogs.answer(DialogButton::Ok);
    };
    // Looks the instalment window up among the children of n at the moment of the call, so the
    // callbacks search for it when they run inside its event loop and not when they are queued.
    const auto parcelas = [n]() { return n->findChild<TfrmContas_Receber_Novo_Titulos*>(); };

    // "&Cancela" stores nothing.
    preenche();
    // With n as context object the shot is dropped if n is destroyed before it fires. The Ok
    // queued inside is a second one, for the question of the cancel button; the one from preenche
    // was for saving.
    QTimer::singleShot(0, n, [this, parcelas] {
        ASSERT_NE(parcelas(), nullptr);
        p.dialogs.answer(DialogButton::Ok);
        parcelas()->btnCancelaClick();
    });
    n->btnSalvarClick();
    EXPECT_EQ(valor("select count(*) from contas_receber where titulo like 'X-%'"), QStringLiteral("0"));

    // A value that is no number is refused, not replaced by the generated one; "&Cancela" then stores nothing.
    preenche();
    QTimer::singleShot(0, n, [this, parcelas] {
        auto* t = parcelas();
        ASSERT_NE(t, nullptr);
        // Row 2 is the third instalment and column 2 its value; both count from zero.
        t->grdTitulos->item(2, 2)->setText(QStringLiteral("abc"));
        t->btnGravarClick();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Valor inválido para esse campo"));
        // The refusal leaves the window open with the grid as typed, so it still has to be
        // cancelled for btnSalvarClick to return.
        EXPECT_TRUE(t->isVisible());
        p.dialogs.answer(DialogButton::Ok);
        t->btnCancelaClick();
    });
    n->btnSalvarClick();
    EXPECT_EQ(valor("select count(*) from contas_receber where titulo like 'X-%'"), QStringLiteral("0"));

    // "&Gravar" stores the run as shown, with the value changed in the grid.
    preenche();
    QTimer::singleShot(0, n, [parcelas] {
        auto* t = parcelas();
        ASSERT_NE(t, nullptr);
        // Fatal on purpose: the items read next exist only if the three rows do.
        ASSERT_EQ(t->grdTitulos->rowCount(), 3);
        EXPECT_EQ(t->grdTitulos->item(1, 0)->text(), QStringLiteral("X-2"));
        EXPECT_EQ(t->grdTitulos->item(1, 1)->text(), QStringLiteral("28/02/2027"));
        EXPECT_EQ(t->grdTitulos->item(1, 2)->text(), QStringLiteral("50,00"));
        // A value unlike the other two, and with a thousands separator, shows both that the edited
        // cell is what gets stored and that it is parsed in the local format: 1.049,99 becomes
        // 1049.99.
        t->grdTitulos->item(2, 2)->setText(QStringLiteral("1.049,99"));
        t->btnGravarClick();
    });
    n->btnSalvarClick();
    // The monthly dates are counted from the first due date and cut to the month's last day:
    // 31/01, 28/02, 31/03. Adding a month to the previous instalment would have given 28/03 for
    // the third.
    EXPECT_EQ(valor("select string_agg(titulo || '=' || valor::text || '@' || to_char(data_vencimento, 'DD/MM/YYYY'), ';'"
                    " order by titulo) from contas_receber where titulo like 'X-%'"),
              QStringLiteral("X-1=50.00@31/01/2027;X-2=50.00@28/02/2027;X-3=1049.99@31/03/2027"));
    EXPECT_EQ(n->modalResult(), platform::ui::ModalResult::Ok);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, EditFromTheScreenLogsTheChange)
{
    w->FormShow();
    // A title with a payment on it is not changed.
    p.banco.sql("update contas_receber set valor_pago = 0.01 where id_contas_receber = 2");
    // Filtering again reads the titles anew, so the screen sees the payment written straight to
    // the database. With 0,01 of 50,00 paid the title is still open and listed, yet even that much
    // bars a change.
    w->btnFiltrarClick();
    vaiPara(2);
    w->btnModificarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Esse título não pode ser alterado."));

    vaiPara(1);
    // No shot was queued for title 2, because its refusal opens no window. From here on the edit
    // window opens, and this callback has to be waiting before the click.
    QTimer::singleShot(0, [this] {
        auto* e = dynamic_cast<TfrmContas_Receber_Editar*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Editar")));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edtValor->text(), QStringLiteral("100,00"));
        e->edtValor->setText(QStringLiteral("120,00"));
        p.dialogs.answer(DialogButton::Ok);
        e->btnSalvarClick();
    });
    w->btnModificarClick();
    EXPECT_EQ(valor("select valor::text from contas_receber where id_contas_receber = 1"), QStringLiteral("120.00"));
    // The log names the title and the changed value before and after, in the screen's number
    // format. There is one row, so the refused attempt on title 2 left no trace.
    EXPECT_EQ(valor("select descricao || '|' || motivo || '|' || tabela from logs"),
              QStringLiteral("ALTERADO TITULO T100-1 VALOR DE 100,00 PARA 120,00|ALTERAÇÃO|CONTAS_RECEBER"));
    EXPECT_EQ(w->idAtual(), 1) << "back on the same title";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, DateFieldsKeepTheirValueOnAWrongDate)
{
    auto* e = dynamic_cast<TfrmContas_Receber_Editar*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Editar")));
    ASSERT_NE(e, nullptr);
    // Loads title 1 without showing the window; its due date is the value the field has to fall
    // back on.
    e->abre(1);
    const QString antes = e->edtVencimento->text();
    // Covers the three outcomes: a date that does not exist is refused with a message, a blank
    // mask is accepted silently, and a real date is kept. In the first two the field returns to
    // the date loaded.
    const struct {
        const char* digitado;
        bool aceito;
        const char* fica;   // empty: the date loaded
    } casos[] = {
        {"31/02/2027", false, ""},
        {"  /  /    ", true, ""},
        {"15/03/2027", true, "15/03/2027"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        p.dialogs.clear();
        e->edtVencimento->setText(QString::fromLatin1(c.digitado));
        EXPECT_EQ(confereDataDigitada(e->edtVencimento, p.dialogs), c.aceito);
        EXPECT_EQ(e->edtVencimento->text(), *c.fica ? QString::fromLatin1(c.fica) : antes);
        // The message quotes what was typed although the field has already been put back, so the
        // check has to take the text before it restores the date.
        EXPECT_EQ(p.dialogs.texts(), c.aceito ? QStringList()
                                              : QStringList {QStringLiteral("O campo Data de Vencimento: \"%1\" não é uma data (dia/mês/ano).")
                                                                 .arg(QString::fromLatin1(c.digitado))});
        // Puts the loaded date back so that a case does not start from the date the previous one
        // left.
        poeData(e->edtVencimento, QDate::fromString(antes, QStringLiteral("dd/MM/yyyy")));
    }
}

TEST_F(JanelasReceber, BatchActionsCheckTheListFirst)
{
    w->FormShow();
    // The rows build on one another and their order matters. The third marks title 1 as PAGO, the
    // fourth deletes both titles of customer 1 to empty the list, and the fifth brings them back
    // so that the list spans two customers again. In that last list title 3 is GERADO, yet the
    // message is about the customers: that check comes first.
    const struct {
        const char* nome;
        int cliente;   // customer filter; -1 the whole list
        const char* sql;
        std::function<void(TfrmContas_Receber*)> clique;
        const char* mensagem;
    } casos[] = {
        {"e-mail without bank numbers", 1, "", [](TfrmContas_Receber* t) { t->btnEnviarClick(); }, "Nenhum boleto para ser enviado"},
        {"split over two customers", -1, "", [](TfrmContas_Receber* t) { t->btnDesmembClick(); },
         "Somente títulos de um mesmo cliente podem ser desmembrados em lote"},
        {"status of a paid boleto", 1, "update contas_receber set boleto = 'PAGO' where id_contas_receber = 1",
         [](TfrmContas_Receber* t) { t->btnAltStatusClick(); }, "Somente títulos que não foram para o banco podem ser alterados"},
        {"boleto of an empty list", 1, "update contas_receber set status = 'EXCLUIDO' where id_cliente = 1",
         [](TfrmContas_Receber* t) { t->btnBoletoClick(); }, "Nenhum título para emissão de boleto"},
        {"settlement over two customers", -1,
         "update contas_receber set boleto = '', status = 'NORMAL' where id_contas_receber in (1, 2)",
         [](TfrmContas_Receber* t) { t->btnLiquidacaoClick(); }, "Somente títulos de um mesmo cliente podem ser liquidados em lote"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty string marks a case that needs no change in the database.
        if (*c.sql)
            p.banco.sql(c.sql);
        selecionaCodigo(w->dblkcbbCliente, c.cliente);
        // Applies the customer and reads the list again, so the statement just run is seen by the
        // button.
        w->btnFiltrarClick();
        p.dialogs.clear();
        c.clique(w);
        ASSERT_FALSE(p.dialogs.calls().isEmpty());
        EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(w->qryContas_Receber.isFiltered()) << "the local filter is removed";
    }
    // The first open title at the bank: the status question, no settlement.
    selecionaCodigo(w->dblkcbbCliente, 2);
    w->btnFiltrarClick();
    p.dialogs.clear();
    // Declines the offer to change the status, so the two messages compared below are the whole
    // conversation and no further window opens.
    p.dialogs.answer(DialogButton::Cancel);
    w->btnLiquidacaoClick();
    EXPECT_EQ(p.dialogs.texts(),
              (QStringList {QStringLiteral("Somente títulos que não estejam em banco podem ser liquidados"),
                            QStringLiteral("Deseja alterar o status?")}));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, ChequeDialogRecordsTheChequeAsATitle)
{
    auto* c = dynamic_cast<TfrmCaixa_Cheque*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Cheque")));
    ASSERT_NE(c, nullptr);
    // Has to come before showModal, since it hands over what the dialog starts with. The value,
    // the holder's document and title type 2 given here come back in the stored row checked at the
    // end.
    c->preparaCaixa(platform::Decimal(300), 1, QStringLiteral("52998224725"), 1, 2, 1);
    QTimer::singleShot(0, [this, c] {
        EXPECT_EQ(c->edtValor->text(), QStringLiteral("300,00"));
        // Tried without a number first. The refusal leaves the dialog open, so the same callback
        // can fill in the number and the bank and save again.
        c->btnSalvarClick();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Digite o número do cheque"));
        c->edtNumCheque->setText(QStringLiteral("850123"));
        c->cheque.edtBanco->setText(QStringLiteral("041"));
        c->btnSalvarClick();
    });
    EXPECT_EQ(c->showModal(), platform::ui::ModalResult::Ok);
    // The cheque covers the whole 300,00, so nothing is left to receive in the label.
    EXPECT_EQ(c->lblValor->text(), QStringLiteral("0,00"));
    // The seeded titles have ids up to 4, so the condition picks the cheque's title alone. The
    // cheque number becomes the title number.
    EXPECT_EQ(valor("select titulo || '|' || valor::text || '|' || codigo_tipo_titulo || '|' || chq_banco || '|'"
                    " || chq_cpfcnpj || '|' || status from contas_receber where id_contas_receber > 4"),
              QStringLiteral("850123|300.00|2|041|52998224725|NORMAL"));
}

TEST_F(JanelasReceber, CalendarGivesTodayOrNothing)
{
    auto* cal = dynamic_cast<TfrmCalendario*>(p.janelas.instancia(QStringLiteral("TfrmCalendario")));
    ASSERT_NE(cal, nullptr);
    // The expected day comes from the database's current_date, not from the clock of the machine
    // running the test.
    const QDate hoje = QDate::fromString(valor("select current_date::text"), Qt::ISODate);
    // Confirms without picking a day, so the result is the calendar's own starting selection.
    QTimer::singleShot(0, cal, [cal] { cal->btnOk->click(); });
    EXPECT_EQ(seleciona_data(*cal), hoje);
    QTimer::singleShot(0, cal, [cal] {
        // A day is picked before cancelling, to show that the selection is dropped and a null date
        // returned. Closing the window, tried next, has the same result.
        cal->mcCalendario->setSelectedDate(QDate(2030, 1, 1));
        cal->btnCancelar->click();
    });
    EXPECT_TRUE(seleciona_data(*cal).isNull());
    QTimer::singleShot(0, cal, [cal] { cal->close(); });
    EXPECT_TRUE(seleciona_data(*cal).isNull());
}

TEST_F(JanelasReceber, SettlementTakesTwoChequesOrRecordsNothing)
{
    using finance::liquidacao::ui::TfrmContas_Receber_Imprimir;
    using finance::liquidacao::ui::TfrmContas_Receber_Liquidacao;
    // The cheque column set to SIM goes with the payment form that opens the cheque dialog. The
    // second operation is written in lower case so that the search for CARTEIRA has to ignore
    // case.
    p.banco.sql("insert into modalidadepag (codigo, descricao, ativo, cheque, caixa, tipo_modalidade) values"
                " (7, 'CHEQUE', 'SIM', 'SIM', 'NAO', 'CHEQUE');"
                "insert into operacaocobranca (codigo, descricao, ativo) values (2, 'carteira', 'SIM')");
    // Every showing of the registry's cheque dialog starts with an empty number (its opening clears it).
    struct Vista {
        QString valor;
        int cliente, tipo, localizacao, operacao;
    };
    // What the dialog showed at each opening, in order and across both settlements; its size also
    // numbers the cheques.
    QList<Vista> vistas;
    bool cancelaSegundo = true;
    // A repeating timer, unlike quandoAbrir, because the dialog opens twice in each settlement.
    QTimer cheques;
    cheques.setInterval(0);
    QObject::connect(&cheques, &QTimer::timeout, [&] {
        // Fires on every pass of the event loop, so it must tell a fresh showing from one already
        // dealt with. The empty number does that: as soon as a number is typed below, further
        // ticks leave the dialog alone.
        auto* c = dynamic_cast<TfrmCaixa_Cheque*>(QApplication::activeModalWidget());
        if (!c || !c->isVisible() || !c->edtNumCheque->text().isEmpty())
            return;
        // Taken before the number is typed and the dialog closed, so it holds what the settlement
        // passed in.
        vistas << Vista {c->lblValor->text(), codigoDe(c->dblkcbbCliente), codigoDe(c->dblkcbbTipo),
                         codigoDe(c->dblkcbbLocalizacao), codigoDe(c->dblkcbbOperacao)};
        c->edtNumCheque->setText(QStringLiteral("CH%1").arg(vistas.size()));
        // An even count is the second cheque of its settlement. CH2 is cancelled in the first run;
        // CH4 is saved because the flag has been cleared by then.
        if (vistas.size() % 2 == 0 && cancelaSegundo)
            c->btnCancelarClick();
        else
            c->btnSalvarClick();
    });
    cheques.start();
    const auto liquidaComDoisCheques = [this] {
        // Armed before the click at the end of this lambda, which blocks until the settlement
        // window closes.
        quandoAbrir<TfrmContas_Receber_Liquidacao>([this](TfrmContas_Receber_Liquidacao& l) {
            ASSERT_EQ(l.grdTitulos->rowCount(), 2);
            l.btnMarcarClick();
            l.btnModalidadesClick();
            // Searched by the beginning of the text, so the entry is found even if something
            // follows the name. The check below stops the callback if there is none, as -1 would
            // clear the selection.
            const int cheque = l.cbbModalidade->findText(QStringLiteral("CHEQUE"), Qt::MatchStartsWith);
            ASSERT_GE(cheque, 0);
            l.cbbModalidade->setCurrentIndex(cheque);
            // The two titles add up to 150,00. The first payment of 100,00 leaves 50,00 open and
            // is merely added to the list; the second completes the sum.
            l.edtValor->setText(QStringLiteral("100,00"));
            l.btnAdicionarClick();
            l.cbbModalidade->setCurrentIndex(cheque);
            l.edtValor->setText(QStringLiteral("50,00"));
            // The question of the posting, then "Deseja cancelar?" of a cancelled cheque.
            p.dialogs.answer(DialogButton::Ok);
            p.dialogs.answer(DialogButton::Ok);
            l.btnAdicionarClick();   // reaches the net total: the posting starts
            // After a cancelled cheque the settlement window stays open and would keep
            // btnLiquidacaoClick from returning; after a completed posting it has closed itself.
            if (l.isVisible())
                l.reject();
        });
        w->btnLiquidacaoClick();
    };
    w->FormShow();
    selecionaCodigo(w->dblkcbbCliente, 1);
    w->btnFiltrarClick();
    ASSERT_EQ(ids(), (QList<int> {1, 2}));

    // The second cheque cancelled: the first cheque's title goes with the rest of the posting.
    liquidaComDoisCheques();
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_EQ(p.dialogs.texts().filter(QStringLiteral("Deseja cancelar?")).size(), 1);
    // The first cheque had been saved by its dialog before the second was cancelled. No id above
    // 100 may remain, which shows that its title was written in the settlement's transaction and
    // went back with it.
    EXPECT_EQ(valor("select count(*) from contas_receber where id_contas_receber > 100"), QStringLiteral("0"));
    EXPECT_EQ(valor("select string_agg(id_contas_receber || ':' || coalesce(valor_pago, 0)::text, ',' order by 1)"
                    " from contas_receber where id_contas_receber in (1, 2)"),
              QStringLiteral("1:0.00,2:0.00"));
    EXPECT_EQ(valor("select count(*) from contas_receber_liquidacao"), QStringLiteral("0"));
    EXPECT_EQ(ids(), (QList<int> {1, 2}));

    // Both recorded: two cheque titles of the settlement's customer, the titles paid, the list read again.
    cancelaSegundo = false;
    p.dialogs.clear();
    auto* imprimir = dynamic_cast<TfrmContas_Receber_Imprimir*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Imprimir")));
    ASSERT_NE(imprimir, nullptr);
    // A completed settlement goes on to the print window, which is modal too and has to be closed
    // for the click to return. This watcher and the one armed inside the next call wait for
    // different classes, so they do not disturb each other.
    quandoAbrir<TfrmContas_Receber_Imprimir>([](TfrmContas_Receber_Imprimir& i) { i.btnCancela->click(); });
    liquidaComDoisCheques();
    cheques.stop();
    // Two showings from the cancelled settlement and two from this one; fatal because the last two
    // are read by index below.
    ASSERT_EQ(vistas.size(), 4);
    for (const Vista& v : vistas) {
        EXPECT_EQ(v.cliente, 1);
        EXPECT_EQ(v.tipo, 2);          // "CHEQUE PRE DATADO"
        EXPECT_EQ(v.localizacao, 1);   // "CARTEIRA"
        EXPECT_EQ(v.operacao, 2);      // "CARTEIRA", found whatever its case
    }
    EXPECT_EQ(vistas[2].valor, QStringLiteral("100,00"));
    EXPECT_EQ(vistas[3].valor, QStringLiteral("50,00"));
    // concat_ws leaves NULL arguments out without a trace, so an unpaid title would lose its last
    // field; coalesce makes it visible as none. The numbers are CH3 and CH4 because the count went
    // on from the first settlement.
    EXPECT_EQ(valor("select string_agg(concat_ws('|', titulo, id_cliente, valor, codigo_tipo_titulo, localizacao,"
                    " operacao_cobranca, coalesce(valor_pago::text, 'none')), ',' order by titulo) from contas_receber"
                    " where id_contas_receber > 100"),
              QStringLiteral("CH3|1|100.00|2|1|2|none,CH4|1|50.00|2|1|2|none"));
    EXPECT_EQ(valor("select string_agg(id_contas_receber || ':' || valor_pago::text, ',' order by 1)"
                    " from contas_receber where id_contas_receber in (1, 2)"),
              QStringLiteral("1:100.00,2:50.00"));
    // The two titles now listed are the cheques, open in place of the ones they paid. Their exact
    // ids are not compared: a PostgreSQL sequence does not go back on rollback, so the cancelled
    // run has used up numbers.
    EXPECT_EQ(ids().size(), 2);
    EXPECT_FALSE(ids().contains(1));
    EXPECT_FALSE(ids().contains(2));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, AChequeTheDatabaseRefusesStopsTheWholeSettlement)
{
    using finance::liquidacao::ui::TfrmContas_Receber_Liquidacao;
    // The constraint lets the seeded titles through and refuses one chosen number. The failure
    // therefore comes from the database during the insert, past the checks made by the windows.
    p.banco.sql("insert into modalidadepag (codigo, descricao, ativo, cheque, caixa, tipo_modalidade) values"
                " (7, 'CHEQUE', 'SIM', 'SIM', 'NAO', 'CHEQUE');"
                "alter table contas_receber add constraint cheque_recusado check (titulo <> 'RECUSADO')");
    w->FormShow();
    selecionaCodigo(w->dblkcbbCliente, 1);
    w->btnFiltrarClick();
    bool chequeFechou = false;
    quandoAbrir<TfrmContas_Receber_Liquidacao>([&](TfrmContas_Receber_Liquidacao& l) {
        l.btnMarcarClick();
        l.btnModalidadesClick();
        l.cbbModalidade->setCurrentIndex(l.cbbModalidade->findText(QStringLiteral("CHEQUE"), Qt::MatchStartsWith));
        // The whole 150,00 in one cheque, so a single click on add starts the posting.
        l.edtValor->setText(QStringLiteral("150,00"));
        // Cleared first, so that the last message examined below comes from this posting.
        p.dialogs.clear();
        p.dialogs.answer(DialogButton::Ok);
        // Armed from inside the settlement's callback and before its add button is clicked,
        // because that click opens the cheque dialog and blocks until it is closed.
        quandoAbrir<TfrmCaixa_Cheque>([&](TfrmCaixa_Cheque& c) {
            c.edtNumCheque->setText(QStringLiteral("RECUSADO"));
            c.btnSalvarClick();
            // Read right after the save: the dialog closes although the insert failed, and the
            // error is shown by the settlement. The variable also stays false if the dialog never
            // opened, so the check at the end covers both.
            chequeFechou = !c.isVisible();
        });
        l.btnAdicionarClick();
        // The settlement stays open with the database's message; nothing of it was kept.
        EXPECT_TRUE(l.isVisible());
        ASSERT_FALSE(p.dialogs.calls().isEmpty());
        // The constraint's name in the text proves that the message is the database's refusal of
        // this cheque and not some other stop.
        EXPECT_TRUE(p.dialogs.last().text.contains(QStringLiteral("cheque_recusado"))) << p.dialogs.last().text.toStdString();
        l.reject();
    });
    w->btnLiquidacaoClick();
    EXPECT_TRUE(chequeFechou);
    // Neither the cheque, nor a payment on the two titles, nor a settlement row may be left; the
    // three queries cover the tables that the posting writes here.
    EXPECT_EQ(valor("select count(*) from contas_receber where id_contas_receber > 100"), QStringLiteral("0"));
    EXPECT_EQ(valor("select string_agg(coalesce(valor_pago, 0)::text, ',' order by 1) from contas_receber"
                    " where id_contas_receber in (1, 2)"),
              QStringLiteral("0.00,0.00"));
    EXPECT_EQ(valor("select count(*) from contas_receber_liquidacao"), QStringLiteral("0"));
    // The connection is usable again: no transaction was left open.
    EXPECT_FALSE(p.banco.dm->dmgeral->UniConnection1.inTransaction());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceber, PerTitleDialogsGetTheListAndAnOkReloadsIt)
{
    w->FormShow();
    selecionaCodigo(w->dblkcbbCliente, 1);
    w->btnFiltrarClick();
    vaiPara(2);
    // One row for each button that opens a window for the listed titles. For Enviar title 2 gets a
    // bank number first, and the hand-over shrinks to that title because title 1 has none.
    const struct {
        const char* botao;
        const char* sql;
        std::function<void(TfrmContas_Receber*)> clique;
        const char* classe;
        QVariantList titulos;   // the hand-over of the listed (for Desmemb the open) titles
        bool ok;                // closed with OK: the list is read again
    } casos[] = {
        {"Obs", "", [](TfrmContas_Receber* t) { t->btnObsClick(); }, "TfrmContas_Receber_OBS", {1, 2}, false},
        {"Alt Status", "", [](TfrmContas_Receber* t) { t->btnAltStatusClick(); }, "TfrmAlterar_Status", {1, 2}, true},
        {"Desmemb", "", [](TfrmContas_Receber* t) { t->btnDesmembClick(); }, "TfrmContas_Receber_Desmembramento", {1, 2}, true},
        {"Boleto", "", [](TfrmContas_Receber* t) { t->btnBoletoClick(); }, "TfrmContas_Receber_boleto", {1, 2}, false},
        {"Ret Boleto", "", [](TfrmContas_Receber* t) { t->btnRetBoletoClick(); }, "TfrmBoleto_Consulta", {1, 2}, true},
        {"Enviar", "update contas_receber set numero_no_banco = '17' where id_contas_receber = 2",
         [](TfrmContas_Receber* t) { t->btnEnviarClick(); }, "TfrmContas_Receber_Envia", {2}, false},
    };
    // Ids for the extra titles are given explicitly from 201 on, clear of the seeded ones and of
    // the sequence's first numbers.
    int novo = 200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.botao);
        if (*c.sql)
            p.banco.sql(c.sql);
        w->btnFiltrarClick();
        // These defaults are what remains if no dialog opens, so the checks after the click then
        // fail instead of passing on values from the previous case.
        bool aberta = false;
        QVariantList titulos;
        int cliente = 0;
        const int id = ++novo;
        quandoAbrir<QDialog>([&, ok = c.ok](QDialog& d) {
            // className includes the namespace. Matching the separator together with the name
            // keeps a class whose name merely ends in the same letters from passing.
            aberta = QString::fromLatin1(d.metaObject()->className()).endsWith(QLatin1String("::") + QLatin1String(c.classe));
            // Read through Qt's property system, so the test needs no header of these dialogs; a
            // property that is not set gives an empty list or zero.
            titulos = d.property("titulos").toList();
            cliente = d.property("id_cliente").toInt();
            // A title added meanwhile shows only when the screen reads its list again.
            p.banco.sql(QStringLiteral("insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo,"
                                       " data_emissao, data_vencimento, valor, valor_pago, status, boleto) values"
                                       " (%1, 1, 1, 'N%1', current_date, current_date, 5, 0, 'NORMAL', '')")
                            .arg(id)
                            .toUtf8()
                            .constData());
            if (ok)
                d.accept();
            else
                d.reject();
        });
        c.clique(w);
        EXPECT_TRUE(aberta);
        EXPECT_EQ(titulos, c.titulos);
        EXPECT_EQ(cliente, 1);
        // The title added while the dialog was open is in the list exactly when the dialog was
        // accepted. After a rejection the screen still shows the rows it had.
        EXPECT_EQ(ids().contains(id), c.ok);
        EXPECT_FALSE(w->qryContas_Receber.isFiltered());
        // Removed and filtered out again, so the next case is handed titles 1 and 2 and not the
        // extra one.
        p.banco.sql(QStringLiteral("delete from contas_receber where id_contas_receber = %1").arg(id).toUtf8().constData());
        w->btnFiltrarClick();
        vaiPara(2);
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

// "Boleto" on a title whose boleto was made: its second copy, or what the account lacks to make it,
// said in the alert; nothing escapes as an unexpected error.
TEST_F(JanelasReceber, SegundaViaDoBoletoPeloBotao)
{
    // The print template is read from the program's folder, which here is the database's temporary
    // one. The subfolder has to exist before the copy, since QFile::copy does not create it.
    QDir(p.banco.dir.path()).mkpath(QStringLiteral("dfe"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/dfe/boleto.fr3"),
                            p.banco.dir.filePath(QStringLiteral("dfe/boleto.fr3"))));
    p.banco.sql("update empresa set cnpj='11222333000181', endereco='RUA A', numero='10', bairro='CENTRO', cidade='PORTO ALEGRE',"
                " cep='90000-000';"
                "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
                " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
                " (4, 'BANCO DO BRASIL', '001', '1234', '3', '56789', '0', '1234567', '999', '', 'DM', 0, 0, 0, 0, 'CNAB_400');"
                "update contas_receber set boleto='GERADO', numero_no_banco='1', id_banco=4 where id_contas_receber=2");
    // The account differs in its Carteira alone: empty, the boleto cannot be made and the last
    // message gives the reason; with 17, the question about the second copy is the last thing said
    // and the preview follows.
    const struct {
        const char* nome;
        const char* carteira;
        bool previa;
        const char* mensagem;  // the last thing said
    } casos[] = {
        {"conta sem a Carteira: o motivo na tela", "", false, "Banco do Brasil requer que a carteira seja informada antes do Nosso Número."},
        {"conta com a Carteira: a segunda via na prévia", "17", true, "Boleto ja foi gerado, deseja imprimir segunda via?"},
    };
    // Shown for real because this test uses mouse clicks, which need a grid that is laid out.
    w->show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        p.banco.sql(QStringLiteral("update bancos set carteira = '%1'").arg(QLatin1String(c.carteira)).toUtf8().constData());
        w->btnFiltrarClick();
        auto* grade = w->findChild<QAbstractItemView*>(QStringLiteral("grdContas"));
        ASSERT_NE(grade, nullptr);
        // Row index 1 is the second line, title 2, as the list is sorted by due date. The check
        // below makes sure the click moved the dataset as well as the grid's selection.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(grade->model()->index(1, 1)).center());
        ASSERT_EQ(w->qryContas_Receber.fieldByName(QStringLiteral("id_contas_receber")).asInteger(), 2);
        p.dialogs.clear();
        p.dialogs.answer(DialogButton::Ok);
        // The preview, when one opens, is looked at and closed.
        bool previa = false;
        QTimer fecha;
        fecha.setInterval(0);
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            // Any modal dialog other than the screen itself counts as the preview. The timer is
            // not stopped after the first one, so one that opened later would be closed too and
            // could not hang the test.
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != w) {
                previa = true;
                d->reject();
            }
        });
        fecha.start();
        QTest::mouseClick(w->btnBoleto, Qt::LeftButton, {}, w->btnBoleto->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(previa, c.previa);
        EXPECT_EQ(p.dialogs.last().text.toStdString(), c.mensagem);
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        // Emptied so that an error of the first case is not reported again under the second.
        erros.clear();
    }
}

} // namespace

namespace {

using finance::boleto::testing::FakeBankApi;
using platform::net::testing::RecordedRequest;
using platform::net::testing::ScriptedReply;

// Title 2 registered online at the Banco do Brasil account, and that bank's API on 127.0.0.1.
class JanelasReceberNoBanco : public JanelasReceber {
protected:
    void SetUp() override
    {
        // Comes first: it creates the titles and customers changed below and the screen in w.
        JanelasReceber::SetUp();
        (void)shell::garanteChaveSite(p.banco.dm->dmgeral->UniConnection1, p.protector);
        // The account stores its credentials protected, as the program expects to find them, while
        // the fake bank is given the plain client secret further down. A token request can match
        // only if the program unprotects the stored value correctly.
        const QString segredo = p.protector.protect(QStringLiteral("s3gr3d0"), platform::crypto::SecretKind::DatabaseValue);
        const QString chave = p.protector.protect(QStringLiteral("app-key"), platform::crypto::SecretKind::DatabaseValue);
        // The two-argument form of arg puts both values in at once, so a percent sign inside the
        // first is not taken for a placeholder.
        p.banco.sql(QStringLiteral(
                        "update empresa set cnpj='11222333000181', endereco='RUA A', numero='10', bairro='CENTRO',"
                        " cidade='PORTO ALEGRE', cep='90000-000';"
                        "update clientes set cpf='123.456.789-09', endereco='RUA B', numero='5', bairro='BAIRRO', cidade='CANOAS',"
                        " uf='RS', cep='92000-000' where id_cliente=1;"
                        "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio,"
                        " cedente, carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente,"
                        " local, api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values (1, 'Banco do Brasil',"
                        " '001', '1234', '3', '56789', '0', '1234567', '999', '17', 'DM', 2, 3, 0, 0, 'API', 'SANDBOX',"
                        " 'Pagável em qualquer banco', 'cli', '%1', '%2', '19', 'cobrancas.boletos-requisicao');"
                        "update contas_receber set boleto='ACEITO', numero_no_banco='1', id_banco=1, boleto_dcto='2',"
                        " despesa_bancaria=0 where id_contas_receber=2")
                        .arg(segredo, chave)
                        .toUtf8()
                        .constData());
        banco.rotaToken("/oauth/token");
        banco.aceitarCliente(QStringLiteral("cli"), QStringLiteral("s3gr3d0"));
        // Until a test scripts another answer, asking the bank about the title fails with status
        // 500, so the program cannot learn the boleto's state.
        banco.responder("GET", kTitulo, FakeBankApi::json(500, "{}"));
    }
    // The number in the path joins the account's convenio and the title's numero_no_banco, each
    // filled with zeros to ten digits: 1234567 gives 0001234567 and 1 gives 0000000001.
    static constexpr const char* kTitulo = "/cobrancas/v2/boletos/00012345670000000001";

    // The edit window on title 2 with a new due date typed.
    void mudaVencimento(const QDate& novo)
    {
        // Reads the list again, so a second call starts from what the first one left in the
        // database.
        w->FormShow();
        vaiPara(2);
        QTimer::singleShot(0, [this, novo] {
            auto* e = dynamic_cast<TfrmContas_Receber_Editar*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Editar")));
            ASSERT_NE(e, nullptr);
            poeData(e->edtVencimento, novo);
            p.dialogs.answer(DialogButton::Ok);
            e->btnSalvarClick();
            // When the bank refuses or its answer is lost the window stays open; cancelling it
            // lets btnModificarClick return.
            if (e->isVisible())
                e->btnCancelarClick();
        });
        w->btnModificarClick();
    }

    // The bank's side of the conversation; the test database is p.banco.
    FakeBankApi banco;
};

TEST_F(JanelasReceberNoBanco, NovoVencimentoVaiAoBancoAntesDeOTituloMudar)
{
    const QDate antes = QDate::currentDate();
    const QDate novo = antes.addDays(20);
    // The answer is lost and the bank cannot be asked: the title keeps its date, the step stays open.
    banco.responder("PATCH", kTitulo, ScriptedReply{0, {}, {}, 0, true});
    mudaVencimento(novo);
    EXPECT_TRUE(p.dialogs.last().text.contains(QStringLiteral("EM PROCESSAMENTO"))) << p.dialogs.last().text.toStdString();
    EXPECT_EQ(valor("select data_vencimento || '|' || boleto from contas_receber where id_contas_receber = 2"),
              antes.toString(Qt::ISODate) + QStringLiteral("|EM PROCESSAMENTO"));
    // The request did leave once although its answer was lost. This count is the base for the next
    // step, where it must not grow.
    ASSERT_EQ(banco.pedidos("PATCH", kTitulo).size(), 1);
    EXPECT_TRUE(banco.pedidos("PATCH", kTitulo)[0].body.contains(novo.toString(QStringLiteral("dd.MM.yyyy")).toUtf8()));

    // Asked again, the bank shows the new date: taken once, without a second change.
    banco.responder("GET", kTitulo, [novo](const RecordedRequest&) {
        return FakeBankApi::json(200, R"({"id":"00012345670000000001","codigoEstadoTituloCobranca":1,"dataVencimentoTituloCobranca":")"
                                          + novo.toString(QStringLiteral("dd.MM.yyyy")).toUtf8()
                                          + R"(","valorOriginalTituloCobranca":50})");
    });
    // The same date is typed again. The bank already reports it, so the program settles the open
    // step from the query and sends no second change.
    mudaVencimento(novo);
    EXPECT_EQ(banco.pedidos("PATCH", kTitulo).size(), 1);
    EXPECT_EQ(valor("select data_vencimento || '|' || boleto from contas_receber where id_contas_receber = 2"),
              novo.toString(Qt::ISODate) + QStringLiteral("|ACEITO"));
    // Both attempts share one row: the one opened by the lost answer ends as ALTERADO. A second
    // row would show after a comma.
    EXPECT_EQ(valor("select string_agg(operacao || '/' || situacao, ',') from boletos_envios"), QStringLiteral("ALTERA_BOLETO/ALTERADO"));

    // A plain change: the bank answers and the title takes the date.
    banco.responder("PATCH", kTitulo, [](const RecordedRequest&) { return FakeBankApi::json(200, R"({"numeroContratoCobranca":"19"})"); });
    mudaVencimento(novo.addDays(5));
    // The query still answers with the earlier date, which differs from the one wanted now by five
    // days, so this time a second change has to be sent.
    EXPECT_EQ(banco.pedidos("PATCH", kTitulo).size(), 2);
    EXPECT_EQ(valor("select data_vencimento from contas_receber where id_contas_receber = 2"), novo.addDays(5).toString(Qt::ISODate));
    // The value of a boleto at a bank that does not change it online is refused before anything goes.
    w->FormShow();
    vaiPara(2);
    QTimer::singleShot(0, [this] {
        auto* e = dynamic_cast<TfrmContas_Receber_Editar*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Editar")));
        ASSERT_NE(e, nullptr);
        e->edtValor->setText(QStringLiteral("60,00"));
        p.dialogs.answer(DialogButton::Ok);
        e->btnSalvarClick();
        // The refused save leaves the window open, and btnModificarClick waits for it to close.
        e->btnCancelarClick();
    });
    w->btnModificarClick();
    EXPECT_TRUE(p.dialogs.last().text.contains(QStringLiteral("não altera o valor"))) << p.dialogs.last().text.toStdString();
    EXPECT_EQ(valor("select valor::text from contas_receber where id_contas_receber = 2"), QStringLiteral("50.00"));
    // Still the two due-date changes: the refused value was stopped before a request was made.
    EXPECT_EQ(banco.pedidos("PATCH", kTitulo).size(), 2);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(JanelasReceberNoBanco, ExcluirCancelaOBoletoNoBancoAntes)
{
    w->FormShow();
    // The bank refuses the write-off: the title stays, with its boleto.
    banco.responder("POST", QByteArray(kTitulo) + "/baixar",
                    FakeBankApi::json(400, R"({"erros":[{"codigo":"4","mensagem":"Titulo ja liquidado"}]})"));
    vaiPara(2);
    // Confirmation and reason are asked before the bank is contacted, so both are queued even for
    // the attempt that the bank turns down.
    p.dialogs.answer(DialogButton::Ok);
    p.dialogs.answerInput(QStringLiteral("VENDA DESFEITA"));
    w->btnExcluirClick();
    EXPECT_TRUE(p.dialogs.last().text.contains(QStringLiteral("Titulo ja liquidado"))) << p.dialogs.last().text.toStdString();
    // The bank's refusal holds back the local deletion: a title marked EXCLUIDO here would leave a
    // boleto at the bank that could still be paid.
    EXPECT_EQ(valor("select status || '|' || boleto from contas_receber where id_contas_receber = 2"), QStringLiteral("NORMAL|ACEITO"));

    // Takes the place of the refusal for the same path, so the second attempt goes through.
    banco.responder("POST", QByteArray(kTitulo) + "/baixar",
                    [](const RecordedRequest&) { return FakeBankApi::json(200, R"({"numeroContratoCobranca":"19"})"); });
    vaiPara(2);
    p.dialogs.answer(DialogButton::Ok);
    p.dialogs.answerInput(QStringLiteral("VENDA DESFEITA"));
    w->btnExcluirClick();
    // Title and boleto change together once the bank has agreed.
    EXPECT_EQ(valor("select status || '|' || boleto from contas_receber where id_contas_receber = 2"), QStringLiteral("EXCLUIDO|BAIXADO"));
    EXPECT_EQ(banco.pedidos("POST", QByteArray(kTitulo) + "/baixar").size(), 2);
    // Unlike a lost answer, a refusal closes its step. The second attempt therefore opens a row of
    // its own, and the refused one stays as a record.
    EXPECT_EQ(valor("select string_agg(situacao, ',' order by id_boleto_envio) from boletos_envios"),
              QStringLiteral("REJEITADO,BAIXADO"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

} // namespace
