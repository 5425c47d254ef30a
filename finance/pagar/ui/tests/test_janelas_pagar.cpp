// The payables screen as the program registers it: totals, rights, settlement through its window,
// the print of the titles just settled, and the grouping window.
#include "finance/pagar/ui/JanelasPagar.h"
#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/TfrmEscolhe_Filial.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Desmembramento.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Liquidacao.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Nova_despesa.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Novo.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Novo_Titulos.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <map>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in QString's own
// namespace. That is the global one unless Qt was built with a namespace, and the macros cover
// both cases. With it a failed comparison prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::finance::pagar::ui {
namespace {

using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::FakeDialogService;

// Turns a report into text the tests can search: exports it as r.pdf in `pasta`, overwriting the
// one before, and has pdftotext write to standard output, with -layout keeping columns side by
// side. Returns an empty string when the tool cannot be started, runs longer than 60 seconds or
// fails.
QString pdfTexto(platform::report::Report& r, const QString& pasta)
{
    const QString pdf = pasta + QStringLiteral("/r.pdf");
    platform::report::exportPdf(r, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test a freshly seeded database, the registered window factories and a payables screen
// in `tela`. Tests replace `mostraModal` to play the user inside a modal window, put answers to
// questions in `dialogs`, and read the last printed report from `impresso`.
class JanelasPagar : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString hoje = QDate::currentDate().toString(Qt::ISODate);
        const QString ontem = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        const QString amanha = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // The user has each right except "exclui", which the refused reopening relies on; "master"
        // is taken away later by the test that needs it gone.
        banco.sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
                  "insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into filiais (id_filial, filial) values (1, 'MATRIZ');"
                  "insert into fornecedores (codigo, razao_social, ativo) values (1, 'ALFA PECAS', 'SIM'), (2, 'BETA', 'SIM');"
                  "insert into tipostitulo (codigo, descricao, ativo) values (1, 'DUPLICATA', 'SIM');"
                  "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                  " values (1, 'F0200', 'SIM', 'SIM', 'SIM', 'NAO', 'SIM')");
        // PAGO was due and paid yesterday, NF-30 is due today and NF-50 tomorrow. The ids are
        // written by hand so that tests can name them, which leaves the sequence untouched; setval
        // moves it to 100, so the next title inserted without an id gets 101 instead of colliding
        // with 1.
        banco.sql(QStringLiteral("insert into contas_pagar (id_contas_pagar, id_fornecedor, codigo_tipo_titulo, titulo, valor,"
                                 " valor_pago, data_pagamento, data_emissao, data_vencimento, status, id_filial) values"
                                 " (1, 1, 1, 'PAGO', 100, 100, '%1', '%1', '%1', 'NORMAL', 1),"
                                 " (2, 1, 1, 'NF-50', 50, null, null, '%2', '%3', 'NORMAL', 1),"
                                 " (3, 1, 1, 'NF-30', 30, null, null, '%2', '%2', 'NORMAL', 1);"
                                 "select setval('contas_pagar_id_contas_pagar_seq', 100)")
                      .arg(ontem, hoje, amanha)
                      .toUtf8()
                      .constData());
        banco.abreLogin();
        banco.abreAcessos();
        // The screen works on the current row of this query as its branch, so it is opened before
        // any window is built.
        auto& filiais = banco.dm->dmgeral->qryFiliais;
        filiais.close();
        filiais.setSql(QStringLiteral("select * from filiais"));
        filiais.open();
        registraJanelasPagar(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] {
                // The last member finds a window by class: it is created on first request, kept in
                // `instancias` and handed out as a borrowed pointer. An unregistered class gives
                // null.
                return kiv::shell::ui::CadastroContext {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {},
                                                        {}, [this](const QString& classe) -> QDialog* {
                                                            auto& w = instancias[classe];
                                                            if (!w && fabricas.contains(classe))
                                                                w = fabricas.value(classe)();
                                                            return w.get();
                                                        }};
            },
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        auto w = fabricas.value(QStringLiteral("TfrmContas_Pagar"))();
        // The factory returns a QDialog; ownership is released and taken again under the real type
        // so tests can reach the screen's own members.
        tela.reset(dynamic_cast<TfrmContas_Pagar*>(w.release()));
        // Prints are captured as text instead of being shown, so `impresso` holds the latest
        // report alone.
        tela->mostraRelatorio = [this](platform::report::Report& r) { impresso = pdfTexto(r, dir.path()); };
    }

    // Members are destroyed in reverse order, so `tela` and the windows in `instancias` go while
    // the dialogs and the database they refer to still exist.
    shell::testing::BancoTeste banco {QStringLiteral("pagar_janelas")};
    FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // A std::map because QMap needs copyable values and a unique_ptr is not.
    std::map<QString, std::unique_ptr<QDialog>> instancias;
    std::unique_ptr<TfrmContas_Pagar> tela;
    QTemporaryDir dir;
    QString impresso;
};

// One pass through the screen: list and totals, a refused reopening, an empty print, a settlement
// with interest, the print of it, and the supervisor right. The steps build on each other, since
// the settlement empties the open list and fills the one that is printed.
TEST_F(JanelasPagar, TotaisDireitosLiquidacaoEImpressao)
{
    ASSERT_TRUE(fabricas.contains(QStringLiteral("TfrmEscolhe_Filial")));
    tela->FormShow();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Contas a Pagar"));
    // The screen opens on open titles, so PAGO is left out.
    EXPECT_EQ(tela->dbgrd1->rowCount(), 2);
    // Every title, paid ones too: the paid one due yesterday is overdue but not painted.
    tela->chkAbertos->setChecked(false);
    tela->btnFiltrarClick();
    ASSERT_EQ(tela->dbgrd1->rowCount(), 3);
    // Overdue is PAGO's 100 from yesterday. NF-30, due today, still counts as to come: 30 + 50 =
    // 80, and 180 in all.
    EXPECT_EQ(tela->edtTotalVencidos->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(tela->edtTotalAVencer->text(), QStringLiteral("R$ 80,00"));
    EXPECT_EQ(tela->edtTotalGeral->text(), QStringLiteral("R$ 180,00"));
    EXPECT_NE(tela->dbgrd1->item(0, 0)->background().color(), QColor(255, 99, 71));

    // Reopening needs "exclui": refused, nothing asked, nothing changed.
    tela->dbgrd1->setCurrentCell(0, 0);
    tela->btnAltStatusClick();
    ASSERT_FALSE(dialogs.calls().isEmpty());
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(banco.value("select valor_pago from contas_pagar where id_contas_pagar = 1"), QStringLiteral("100.00"));

    // Printing right after opening lists nothing.
    tela->btnImprimirClick();
    // The heading is checked first: it shows the report text was really read, so that the missing
    // title below means something.
    EXPECT_TRUE(impresso.contains(QStringLiteral("RELAÇÃO DE LIQUIDAÇÕES - DATA:"))) << impresso.toStdString();
    EXPECT_FALSE(impresso.contains(QStringLiteral("NF-50")));

    // Settlement of the two open titles with 8,00 of interest, through its window.
    tela->chkAbertos->setChecked(true);
    tela->btnFiltrarClick();
    // Runs where the modal exec would. An ASSERT that fails in here leaves this lambda, not the
    // test.
    tela->mostraModal = [this](QDialog& d) {
        auto* l = dynamic_cast<TfrmContas_Pagar_Liquidacao*>(&d);
        ASSERT_TRUE(l);
        l->FormShow();
        EXPECT_EQ(l->edtTotalTitulos->text(), QStringLiteral("80,00"));
        // The exit handler both reformats the typed "8" to "8,00" and recomputes the net total, 80
        // + 8 = 88. Setting the text alone does not stand for leaving the field, so the handler is
        // called by hand.
        l->edtJuros->setText(QStringLiteral("8"));
        l->edtJurosExit();
        EXPECT_EQ(l->edtJuros->text(), QStringLiteral("8,00"));
        EXPECT_EQ(l->edtTotalLiquido->text(), QStringLiteral("88,00"));
        // Given before the click, because the confirmation is asked while the click is being
        // handled.
        dialogs.answer(DialogButton::Ok);
        l->btnLiquidarClick();
    };
    tela->btnLiquidacaoClick();
    // The interest is shared in proportion to the amounts: 8 x 30/80 = 3 and 8 x 50/80 = 5, so 33
    // and 55 are paid, 88 together.
    EXPECT_EQ(banco.value("select string_agg(titulo || ':' || valor_pago || ':' || juros, ' ' order by titulo)"
                          " from contas_pagar where id_contas_pagar in (2, 3)"),
              QStringLiteral("NF-30:33.00:3.00 NF-50:55.00:5.00"));
    // The list was read again after the settlement without a click on the filter button.
    EXPECT_EQ(tela->dbgrd1->rowCount(), 0);
    tela->btnImprimirClick();
    EXPECT_TRUE(impresso.contains(QStringLiteral("NF-50")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("88,00"))) << impresso.toStdString();
    // Once: the list is emptied by the print.
    tela->btnImprimirClick();
    EXPECT_FALSE(impresso.contains(QStringLiteral("NF-50")));

    // The discount needs the supervisor right; without it and without a release, the alert.
    banco.sql("update acesso set master = 'NAO' where programa = 'F0200'");
    // The rights are loaded again, so the update above counts for the check that follows.
    banco.abreAcessos();
    EXPECT_FALSE(tela->liquidacao().liberaMaster());
    EXPECT_EQ(dialogs.calls().last().title, QStringLiteral("Aviso de permissão"));
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Usuário sem permissão"));
}

// Groups the two open titles of one supplier into three new instalments, checks what was stored
// and printed, then checks that a list with two suppliers is refused.
TEST_F(JanelasPagar, DesmembramentoDeUmFornecedor)
{
    tela->FormShow();
    // The grouping window requires a choice in each of these look-ups, so each table gets one row
    // for index 0 to select.
    banco.sql("insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA');"
              "insert into operacaocobranca (codigo, descricao) values (1, 'SIMPLES');"
              "insert into planocontadespesa (codigo, descricao) values ('31001', 'ALUGUEL')");
    tela->mostraModal = [this](QDialog& d) {
        auto* j = dynamic_cast<TfrmContas_Pagar_Desmembramento*>(&d);
        ASSERT_TRUE(j);
        j->FormShow();
        // NF-30 and NF-50 together; the paid title takes no part.
        EXPECT_EQ(j->edtTotal->text(), QStringLiteral("80,00"));
        EXPECT_EQ(j->edtEmissao->date(), QDate::currentDate()) << "not the date box's own default";
        for (auto* c : {j->dblkcbbTipo, j->dblkcbbLocalizacao, j->dblkcbbOperacao, j->dblkcbbPlano})
            c->setCurrentIndex(0);
        // 80 / 3 does not divide evenly: the first two instalments are rounded to 26.67 and the
        // last takes what remains, 80 - 2 x 26.67 = 26.66, so the sum still matches the grouped
        // titles.
        j->edtParcelas->setText(QStringLiteral("3"));
        j->edtEmissao->setDate(QDate(2026, 3, 1));
        j->btnGerarClick();
        ASSERT_EQ(j->dbgrdNovos->rowCount(), 3);
        EXPECT_EQ(j->dbgrdNovos->item(0, 0)->text(), QStringLiteral("001/003"));
        EXPECT_EQ(j->dbgrdNovos->item(2, 3)->text(), QStringLiteral("26,66"));
        j->btnGravarClick();
    };
    tela->btnDesmembClick();
    // The new instalments replace NF-30 and NF-50 in the table, while PAGO stays as it was.
    EXPECT_EQ(banco.value("select string_agg(titulo || ':' || valor, ' ' order by titulo) from contas_pagar"),
              QStringLiteral("001/003:26.67 002/003:26.67 003/003:26.66 PAGO:100.00"));
    // Nothing here clicks the print button: grouping prints its own report, naming the supplier
    // and the titles that were replaced.
    EXPECT_TRUE(impresso.contains(QStringLiteral("RELAÇÃO DE TÍTULOS GERADOS")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("ALFA PECAS"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("NF-30, NF-50,"))) << impresso.toStdString();

    // Titles of two suppliers cannot be grouped.
    banco.sql("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, valor, status, id_filial, data_vencimento)"
              " values (2, 1, 'B-1', 10, 'NORMAL', 1, current_date)");
    // Filtering again brings B-1 into the list next to the instalments of supplier 1, which makes
    // the selection mixed.
    tela->btnFiltrarClick();
    tela->btnDesmembClick();
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Somente títulos de um mesmo fornecedor podem ser desmembrados em lote"));
    EXPECT_TRUE(tela->restrita().isEmpty());
}

// Changes the branch through its window, then leaves that window in two ways that count as a
// cancel. The shared branch query carries the outcome: its current row is the branch, and a closed
// query means none was chosen.
TEST_F(JanelasPagar, FilialEscolhidaOuCancelada)
{
    banco.sql("insert into filiais (id_filial, filial) values (2, 'LOJA 2');"
              "insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, valor, data_vencimento, status, id_filial)"
              " values (2, 1, 'DA-LOJA-2', 15, current_date, 'NORMAL', 2)");
    auto& filiais = banco.dm->dmgeral->qryFiliais;
    // The query holds the rows it read when it was opened, so the branch just inserted appears
    // after reopening.
    filiais.close();
    filiais.open();
    tela->FormShow();
    EXPECT_EQ(tela->lblFilial->text(), QStringLiteral("MATRIZ"));
    // DA-LOJA-2 is open too but belongs to the other branch, so the count stays at two.
    EXPECT_EQ(tela->dbgrd1->rowCount(), 2);
    tela->mostraModal = [](QDialog& d) {
        auto* e = dynamic_cast<TfrmEscolhe_Filial*>(&d);
        ASSERT_TRUE(e);
        e->FormShow();
        // The window starts on the branch in use, which is why closing it must not be taken for a
        // choice.
        EXPECT_EQ(e->dblkcbbFilial->currentText(), QStringLiteral("MATRIZ"));
        escolhe(e->dblkcbbFilial, QStringLiteral("2"));
        e->btnOKClick();
    };
    tela->btnAlterarClick();
    EXPECT_EQ(tela->lblFilial->text(), QStringLiteral("LOJA 2"));
    ASSERT_EQ(tela->dbgrd1->rowCount(), 1);
    EXPECT_EQ(tela->dbgrd1->item(0, 2)->text(), QStringLiteral("DA-LOJA-2"));
    // Cancelling the choice closes the branch list: no branch, so the screen closes.
    tela->mostraModal = [](QDialog& d) { dynamic_cast<TfrmEscolhe_Filial&>(d).btnCancelaClick(); };
    tela->btnAlterarClick();
    EXPECT_FALSE(filiais.isActive());
    // The close box of the title bar is a cancel too, not the preset branch.
    filiais.open();
    tela->mostraModal = [](QDialog& d) {
        // The dialog is shown first because QDialog turns a close into a reject just when it is
        // visible.
        d.show();
        d.close();
    };
    tela->btnAlterarClick();
    EXPECT_FALSE(filiais.isActive());
}

// Enters a title in three instalments, tries bad values in the instalment window, repeats the
// entry but cancels it, and finally saves an expense that is paid at once. One hook plays the user
// in all three windows and tells them apart by type.
TEST_F(JanelasPagar, NovoTituloEmParcelasENovaDespesa)
{
    // Supplier 1 gets a default account and the company gets default type, location and operation,
    // so the presets of the new-title window can be checked. Account 31000 is there as a heading
    // that must not be offered.
    banco.sql("insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM');"
              "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM');"
              "insert into tipostitulo (codigo, descricao, ativo) values (2, 'Despesas gerais', 'SIM');"
              "insert into planocontadespesa (codigo, descricao) values ('31001', 'ALUGUEL'), ('31000', 'GRUPO');"
              "update fornecedores set plano_de_contas = '31001' where codigo = 1;"
              "update empresa set cp_tipo_titulo = 1, cp_localizacao = 1, cp_operacao_cobranca = 1");
    tela->FormShow();
    QStringList mostradas;
    tela->mostraModal = [&mostradas, this](QDialog& d) {
        // Records the order in which the windows come up, which is compared once the entry is
        // done.
        mostradas << d.objectName();
        if (auto* n = dynamic_cast<TfrmContas_Pagar_Novo*>(&d)) {
            n->FormShow();
            // The presets of the company; accounts whose code reads "000" from its third character are headings.
            EXPECT_EQ(n->dblkcbbTipo->currentText(), QStringLiteral("DUPLICATA"));
            // Of the two accounts, 31000 reads "000" from its third character and is left out;
            // 31001 reads "001" and stays.
            EXPECT_EQ(n->dblkcbbPlano->count(), 1);
            escolhe(n->dblkcbbFornecedor, QStringLiteral("1"));
            // Leaving the supplier field is what brings in that supplier's own account, so the
            // handler is called after the choice.
            n->fornecedorExit();
            EXPECT_EQ(n->dblkcbbPlano->currentText(), QStringLiteral("ALUGUEL"));
            n->edtTitulo->setText(QStringLiteral("NF10"));
            n->edtEmissao->setDate(QDate(2027, 1, 10));
            // The last day of January makes the month steps visible: the second instalment falls
            // on 28/02/2027, and the third on 28/03/2027 rather than the 31st, since it follows
            // from the second.
            n->edtVencimento->setDate(QDate(2027, 1, 31));
            // This is the amount of each instalment, not a total to be divided: three of 250,00
            // are proposed.
            n->edtValor->setText(QStringLiteral("250,00"));
            n->edtParcelas->setText(QStringLiteral("3"));
            dialogs.answer(DialogButton::Ok);
            n->btnSalvarClick();
        } else if (auto* p = dynamic_cast<TfrmContas_Pagar_Novo_Titulos*>(&d)) {
            ASSERT_EQ(p->dbgrd1->rowCount(), 3);
            EXPECT_EQ(p->dbgrd1->item(1, 0)->text(), QStringLiteral("NF10-002/003"));
            EXPECT_EQ(p->dbgrd1->item(1, 1)->text(), QStringLiteral("28/02/2027"));
            // Typed-over cells that do not read are refused, not saved as 0,00 or without a due date.
            const struct {
                int coluna;
                const char* texto;
                const char* mensagem;
            } recusas[] = {{2, "abc", "Valor inválido para esse campo"}, {1, "31/02/2027", "O campo Vencimento: \"31/02/2027\" não é uma data (dia/mês/ano)."}};
            for (const auto& r : recusas) {
                // The good text is put back after each refusal, so the next round fails for its
                // own cell and the final save is not held up.
                const QString antes = p->dbgrd1->item(2, r.coluna)->text();
                p->dbgrd1->item(2, r.coluna)->setText(QString::fromUtf8(r.texto));
                p->btnGravarClick();
                EXPECT_EQ(dialogs.last().text, QString::fromUtf8(r.mensagem)) << r.texto;
                // The refusal also moves the grid to the offending cell.
                EXPECT_EQ(p->dbgrd1->currentColumn(), r.coluna) << r.texto;
                p->dbgrd1->item(2, r.coluna)->setText(antes);
            }
            // An instalment changed by hand is saved as typed; the other two keep 250,00.
            p->dbgrd1->item(2, 2)->setText(QStringLiteral("260,00"));
            p->btnGravarClick();
        } else if (auto* e = dynamic_cast<TfrmContas_Pagar_Nova_despesa*>(&d)) {
            e->FormShow();
            // The expense window has its own preset type, although the company's default for
            // titles is DUPLICATA.
            EXPECT_EQ(e->dblkcbbTipo->currentText(), QStringLiteral("Despesas gerais"));
            escolhe(e->dblkcbbFornecedor, QStringLiteral("2"));
            escolhe(e->dblkcbbPlano, QStringLiteral("31001"));
            e->edtTitulo->setText(QStringLiteral("77"));
            e->edtValor->setText(QStringLiteral("80,00"));
            dialogs.answer(DialogButton::Ok);
            e->btnSalvarClick();
        }
    };
    tela->btnNovoClick();
    EXPECT_EQ(mostradas, (QStringList {QStringLiteral("frmContas_Pagar_Novo"), QStringLiteral("frmContas_Pagar_Novo_Titulos")}));
    EXPECT_EQ(banco.value("select string_agg(titulo || ':' || data_vencimento || ':' || valor || ':' || planocontadespesa, ' '"
                          " order by titulo) from contas_pagar where titulo like 'NF10%'"),
              QStringLiteral("NF10-001/003:2027-01-31:250.00:31001 NF10-002/003:2027-02-28:250.00:31001"
                             " NF10-003/003:2027-03-28:260.00:31001"));
    // The same series again, cancelled in the instalment window: nothing is saved.
    const QString antes = banco.value("select count(*) from contas_pagar");
    // The earlier hook is copied into the capture before being replaced, so the other windows
    // still go through it. A reference to tela->mostraModal would make this lambda call itself.
    tela->mostraModal = [this, anterior = tela->mostraModal](QDialog& d) {
        if (auto* p = dynamic_cast<TfrmContas_Pagar_Novo_Titulos*>(&d)) {
            // A changed title makes sure a row saved by mistake would not be taken for one of the
            // first series.
            p->dbgrd1->item(0, 0)->setText(QStringLiteral("OUTRO-1"));
            p->btnCancelaClick();
        } else {
            anterior(d);
        }
    };
    tela->btnNovoClick();
    // The first window was confirmed and saved, yet the count is unchanged: the titles are written
    // from the instalment window.
    EXPECT_EQ(banco.value("select count(*) from contas_pagar"), antes);
    tela->btnNovaDespesaClick();
    // The expense is stored as already paid: full amount, today's date, and type 2, "Despesas
    // gerais".
    EXPECT_EQ(banco.value("select valor_pago || '|' || (data_pagamento = current_date) || '|' || codigo_tipo_titulo"
                          " from contas_pagar where titulo = '77'"),
              QStringLiteral("80.00|true|2"));
    // Saved paid: not among the open titles.
    EXPECT_EQ(tela->dbgrd1->rowCount(), 5);
}

} // namespace
} // namespace kiv::finance::pagar::ui
