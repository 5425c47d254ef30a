// The settlement and voucher windows as the program opens them: through its own registry, with
// its rights, on a test database.
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Imprimir.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"
#include "finance/liquidacao/ui/TfrmRel_Vales.h"
#include "finance/liquidacao/ValesFinanceiro.h"
#include "shell/ui/TfrmCad_Auxiliar.h"
#include "sales/tests/ProgramaVendas.h"

#include "platform/ui/Edit.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::finance::liquidacao;
using namespace kiv::finance::liquidacao::ui;
using platform::ui::DialogButton;

namespace {

// Fetches a window from the program's registry by class name. The cast gives null when the
// instance is of another type, so callers assert before using it. The registry's object is shared:
// the receipt window fetched by a test is the one the settlement window opens.
template <class T>
T* janela(sales::testing::ProgramaVendas& p, const char* classe)
{
    return dynamic_cast<T*>(p.janelas.instancia(QString::fromLatin1(classe)));
}

// Follows one title from the hand-over to the receipt dialog: open, calculate, choose a payment
// that covers the net total, and let that addition post.
TEST(JanelasLiquidacao, LiquidaPelaJanelaEGuardaOsTitulosParaORecibo)
{
    sales::testing::ProgramaVendas p;
    // One day late on 150.00 gives a fine of 2 percent, 3.00, and interest of 150 / 100 * 1 * 0.1
    // = 0.15, hence the net of 153,15 expected below.
    p.banco.sql("insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, data_vencimento, valor,"
                " status) values (10, 5, 1, 'T10', current_date - 1, 150.00, 'NORMAL');"
                "insert into despesafinanc (multa, juros) values (2, 0.1)");
    auto* w = janela<TfrmContas_Receber_Liquidacao>(p, "TfrmContas_Receber_Liquidacao");
    ASSERT_NE(w, nullptr);
    bool recarregar = false;
    // The receivables screen reloads on this signal, so the flag shows that the posting announced
    // itself.
    QObject::connect(w, &TfrmContas_Receber_Liquidacao::liquidado, [&recarregar] { recarregar = true; });
    // As the receivables screen hands its list over, by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "preparaLiquidacao", Q_ARG(QList<int>, QList<int> {10}), Q_ARG(int, 5)));
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(w->grdTitulos->rowCount(), 1);
    // A title opened alone comes already marked, so no row has to be clicked before calculating.
    EXPECT_EQ(w->grdTitulos->item(0, 0)->text(), QStringLiteral("SIM"));
    w->btnCalcularClick();
    EXPECT_EQ(w->edtMulta->text(), QStringLiteral("3,00"));
    EXPECT_EQ(w->edtJuros->text(), QStringLiteral("0,15"));
    EXPECT_EQ(w->edtTotalLiquido->text(), QStringLiteral("153,15"));
    w->btnModalidadesClick();
    w->cbbModalidade->setCurrentIndex(w->cbbModalidade->findText(QStringLiteral("DINHEIRO")));
    ASSERT_GE(w->cbbModalidade->currentIndex(), 0);
    // The field proposes what is still to be paid; with no payment listed that is the whole net
    // total.
    EXPECT_EQ(w->edtValor->text(), QStringLiteral("153,15"));

    // Reaching the net total posts at once; the receipt dialog is left with "Cancela".
    p.dialogs.answer(DialogButton::Ok);
    auto* imprimir = janela<TfrmContas_Receber_Imprimir>(p, "TfrmContas_Receber_Imprimir");
    ASSERT_NE(imprimir, nullptr);
    // Queued before the click because the receipt dialog opens inside btnAdicionarClick. The timer
    // fires once that dialog runs its event loop and closes it; without it the click would wait
    // for a user.
    QTimer::singleShot(0, imprimir, [imprimir] { imprimir->btnCancela->click(); });
    w->btnAdicionarClick();
    // The plain question, without the text about a balance, because the payment covers the whole
    // net total.
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja realmente liquidar esses títulos?"));
    // The printed mark stays "NAO": cancelling the receipt undoes nothing of the settlement, yet
    // does not count as a print.
    EXPECT_EQ(p.banco.value("select concat_ws('|', valor_pago, juros, multa, impresso) from contas_receber where id_contas_receber = 10"),
              QStringLiteral("153.15|0.15|3.00|NAO"));
    EXPECT_TRUE(recarregar);
    EXPECT_FALSE(w->isVisible());
    // "Cancela" keeps the settled titles for the next confirmed print.
    EXPECT_EQ(imprimir->liquidados(), (QList<int> {10}));
}

// A charge typed out of bounds stops "Liquidar" with its message at the window; nothing is asked or written.
TEST(JanelasLiquidacao, EncargoAbsurdoNaoLiquida)
{
    // The title is due today and so carries no charges, which makes 150,00 the highest discount
    // accepted.
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, data_vencimento, valor,"
                " status) values (10, 5, 1, 'T10', current_date, 150.00, 'NORMAL')");
    auto* w = janela<TfrmContas_Receber_Liquidacao>(p, "TfrmContas_Receber_Liquidacao");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "preparaLiquidacao", Q_ARG(QList<int>, QList<int> {10}), Q_ARG(int, 5)));
    w->show();
    QApplication::processEvents();
    w->btnModalidadesClick();
    w->cbbModalidade->setCurrentIndex(w->cbbModalidade->findText(QStringLiteral("DINHEIRO")));
    // 100 of the 150 owed keeps the addition from posting at once, so the window stays open for
    // "Liquidar".
    w->edtValor->setText(QStringLiteral("100,00"));
    w->btnAdicionarClick();
    // Each row names the field, the text typed and the alert expected. "-5" and "151,00" break the
    // two ends of the discount's range, and "1e3" is refused as text although it could be read as
    // a number.
    const struct {
        QLineEdit* campo;
        const char* texto;
        const char* alerta;
    } casos[] = {{w->edtDesconto, "-5", "O campo Desconto não pode ser negativo."},
                 {w->edtJuros, "1e3",
                  "O campo Juros: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
                 {w->edtDesconto, "151,00", "O campo Desconto não pode passar de 150,00."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // All four charges go back to zero first; otherwise the bad value of the previous row
        // would still be refused in place of this one.
        for (QLineEdit* e : {w->edtMulta, w->edtJuros, w->edtDespesa, w->edtDesconto})
            e->setText(QStringLiteral("0,00"));
        c.campo->setText(QString::fromUtf8(c.texto));
        // Dialogs recorded by the previous row are dropped, so last() can only be the answer to
        // this click.
        p.dialogs.clear();
        w->btnLiquidarClick();
        ASSERT_FALSE(p.dialogs.calls().isEmpty());
        EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.alerta));
        // A null valor_pago reads as "-", which shows that the title is still unpaid.
        EXPECT_EQ(p.banco.value("select coalesce(valor_pago::text, '-') from contas_receber where id_contas_receber = 10"),
                  QStringLiteral("-"));
    }
}

// "Número do Vale" of the vouchers report, as the program opens it, lists that voucher only.
TEST(JanelasLiquidacao, RelatorioDeValesPeloNumero)
{
    sales::testing::ProgramaVendas p;
    auto* w = janela<TfrmRel_Vales>(p, "TfrmRel_Vales");
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->filtro().numVale, 0);
    // Key presses pass through the field's input rules, whereas setText would bypass a validator.
    // Typing 5, x, 3 leaves 53.
    QTest::keyClicks(w->edtNumVale, QStringLiteral("5x3"));   // digits only
    EXPECT_EQ(w->edtNumVale->text(), QStringLiteral("53"));
    EXPECT_EQ(w->filtro().numVale, 53);
    // Showing the window again empties the number, so a filter from an earlier visit does not
    // narrow the next report.
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->edtNumVale->text().isEmpty());
}

TEST(JanelasLiquidacao, DialogoDoValeRecusaValeGastoERetirado)
{
    sales::testing::ProgramaVendas p;
    // Voucher 7 has a date of use, 8 is open and 9 is deleted; a deleted voucher is answered as if
    // it did not exist.
    p.banco.sql("insert into vale (num_vale, codigo_seguranca, valor, data, data_utilizado) values (7, '77', 10, current_date, current_date),"
                " (8, '88', 12.5, current_date, null);"
                "insert into vale (num_vale, codigo_seguranca, valor, data, deletado) values (9, '99', 5, current_date, 'SIM')");
    auto* v = janela<TfrmCaixa_Vale>(p, "TfrmCaixa_Vale");
    ASSERT_NE(v, nullptr);
    const struct {
        const char* numero;
        const char* codigo;
        const char* alerta;
    } casos[] = {{"7", "77", "Esse vale já foi utilizado"}, {"9", "99", "Vale não encontrado"}, {"8", "88", ""}};
    // One dialog object serves the three rows, and the accepted voucher comes last so that its
    // data is still held after the loop.
    for (const auto& c : casos) {
        p.dialogs.clear();
        // The amount is set before showing, and the dialog presents it as "20,00".
        v->defineValor(platform::Decimal(20));
        v->show();
        QApplication::processEvents();
        EXPECT_EQ(v->edtValor->text(), QStringLiteral("20,00"));
        v->edtNumVale->setText(QString::fromLatin1(c.numero));
        v->edtCodigo->setText(QString::fromLatin1(c.codigo));
        v->btnGravarClick();
        // An empty alert in the row means the voucher is accepted, so ok must be true exactly
        // there.
        EXPECT_EQ(v->ok, !*c.alerta) << c.numero;
        if (*c.alerta) {
            EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.alerta));
        }
        v->hide();
    }
    // The value kept is the voucher's own 12.5 from the database, not the 20 proposed when the
    // dialog was opened.
    EXPECT_EQ(v->vale.valor, platform::Decimal::parse(u"12.5"));
}

TEST(JanelasLiquidacao, CadastroDeModalidadesDeReembolso)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into modalidade_reembolco (descricao, lanca_credito, modelo_impressao, libera_master) values"
                " ('VALE TROCA', 'NAO', 'VALE', 'NAO'), ('AUTORIZACAO GERENTE', 'NAO', 'AUTORIZACAO', 'SIM')");
    // The registry gives a general TfrmCad_Auxiliar under this name, so title, fields and lists
    // are checked on the instance.
    auto* w = janela<shell::ui::TfrmCad_Auxiliar>(p, "TfrmCad_Modalidade_Reembolco");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Modalidades de Reembolso por Devolução"));
    w->show();
    QApplication::processEvents();
    // Sorted by description on showing.
    ASSERT_EQ(w->query().recordCount(), 2);
    // "AUTORIZACAO GERENTE" was inserted second, so finding it first proves the sort.
    w->query().first();
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("AUTORIZACAO GERENTE"));
    // Joining the items with "|" compares content and order of each list in one text.
    for (const auto& [campo, itens] : {std::pair {"lanca_credito", "SIM|NAO"}, std::pair {"modelo_impressao", "NENHUM|VALE|AUTORIZACAO"},
                                       std::pair {"libera_master", "SIM|NAO"}}) {
        auto* c = qobject_cast<QComboBox*>(w->editor(QString::fromLatin1(campo)));
        ASSERT_NE(c, nullptr) << campo;
        QStringList lista;
        for (int i = 0; i < c->count(); ++i)
            lista << c->itemText(i);
        EXPECT_EQ(lista.join(QLatin1Char('|')), QString::fromLatin1(itens)) << campo;
    }

    // A real click on the button, so the focus rule is exercised as well: a new record starts in
    // the description.
    QTest::mouseClick(w->btnNovo, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), w->editor(QStringLiteral("descricao")));
    w->query().fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("CREDITO LOJA"));
    w->query().fieldByName(QStringLiteral("lanca_credito")).setAsString(QStringLiteral("SIM"));
    w->query().fieldByName(QStringLiteral("modelo_impressao")).setAsString(QStringLiteral("NENHUM"));
    w->query().fieldByName(QStringLiteral("libera_master")).setAsString(QStringLiteral("NAO"));
    // The answer is queued ahead because saving asks its question inside the click.
    p.dialogs.answer(DialogButton::Yes);
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    // Read back from the table rather than from the window's query, so that a record left pending
    // in memory would not pass.
    EXPECT_EQ(p.banco.value("select concat_ws('|', lanca_credito, modelo_impressao, libera_master) from modalidade_reembolco"
                            " where descricao = 'CREDITO LOJA'"),
              QStringLiteral("SIM|NENHUM|NAO"));

    // The search shows the descriptions holding the text.
    w->edtPesquisa->setText(QStringLiteral("TROCA"));
    // The handler is run directly, since setText does not emit textEdited. Of the three
    // descriptions, "VALE TROCA" alone holds the text.
    w->edtPesquisaChange();
    EXPECT_EQ(w->query().recordCount(), 1);
}

} // namespace
