// The goods-return window as the program opens it: save, undo and save again through its buttons,
// a rolled-back save that neither asks for the NF-e nor prints, a spent voucher that blocks the
// delete, and the order entry's "Devolução" button that opens it.
#include "purchasing/devolucao/ui/Consultas.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Garantia_Insere.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Itens.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria.h"
#include "purchasing/devolucao/ui/TfrmDevolucao_Mercadoria_Novo.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "sales/tests/ProgramaVendas.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::purchasing::devolucao;
using namespace kiv::purchasing::devolucao::ui;
using platform::ui::DialogButton;
using platform::ui::testing::DialogKind;

namespace {

// Each test runs against the whole sales program in p, with a window taken from p.janelas rather
// than built by hand, so the wiring between windows is tested too. Dialogs that block are driven
// by a zero-delay timer queued before the click that opens them, since the click does not return
// until the dialog closes.
class JanelaDevolucao : public ::testing::Test {
protected:
    sales::testing::ProgramaVendas p;
    TfrmDevolucao_Mercadoria* w = nullptr;
    QStringList modais;   // every modal window the buttons opened, closed at once unless handled

    // The window must exist before any test body uses w: gtest skips the body when a fatal
    // assertion fails in SetUp, so the tests do not check w again.
    void SetUp() override
    {
        // Order 20 has one line, five units of product 10 at 60, which gives the total of 300. Two
        // returned units are therefore worth 2 x 60 = 120 and leave the order at 180. Modality 1
        // posts a customer credit, while modality 2 posts none and prints a voucher, so the tests
        // choose the refund path by its code.
        p.banco.sql("update empresa set gera_devolucao_caixa = 'SIM';"
                    "insert into motivodevolucao (codigo, descricao, retorna) values (1, 'DEVOLUCAO', 'SIM');"
                    "insert into modalidade_reembolco (codigo, descricao, lanca_credito, modelo_impressao, libera_master) values"
                    " (1, 'CREDITO', 'SIM', 'NENHUM', 'NAO'), (2, 'VALE', 'NAO', 'VALE', 'NAO');"
                    "insert into pedidos (num_pedido, situacao, codigo_cliente, perc_desconto, valor_frete, total_bruto,"
                    " desconto_produtos, desconto, total_liquido) values (20, 'ATENDIDO', 5, 0, 0, 300, 0, 0, 300);"
                    "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
                    " preco, preco_original, total) values (20, 1, 10, 1, 5, 0, 60, 60, 300)");
        // instancia hands back a general window pointer, so the cast also proves that the name is
        // registered to the expected class. The fixture only borrows the window and never deletes
        // it.
        w = dynamic_cast<TfrmDevolucao_Mercadoria*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Mercadoria")));
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
    }

    QString valor(const char* sql) { return p.banco.value(sql); }

    // "&Novo" on order 20, then two units picked in the item dialog, with the refund modality given.
    void novaComDuasUnidades(int modalidade)
    {
        // Queued before btnNovoClick because that call blocks in the dialog's own event loop, and
        // the timer fires inside that loop. The fatal assertion here ends only the lambda; the
        // editando check after the click is what stops the helper if no return was started.
        QTimer::singleShot(0, [] {
            auto* novo = dynamic_cast<TfrmDevolucao_Mercadoria_Novo*>(QApplication::activeModalWidget());
            ASSERT_NE(novo, nullptr);
            novo->edtPedido->setText(QStringLiteral("20"));
            novo->pesquisa();
            novo->btnOkClick();
        });
        w->btnNovoClick();
        ASSERT_TRUE(w->editando());
        QTimer::singleShot(0, [] {
            auto* itens = dynamic_cast<TfrmDevolucao_Itens*>(QApplication::activeModalWidget());
            ASSERT_NE(itens, nullptr);
            // Column 5 takes the quantity to return and column 8 holds a combo box with the
            // reason. Both are filled before btnGravarClick, the way a user would leave the row.
            itens->grdItens->item(0, 5)->setText(QStringLiteral("2"));
            auto* motivo = qobject_cast<QComboBox*>(itens->grdItens->cellWidget(0, 8));
            motivo->setCurrentIndex(motivo->findText(QStringLiteral("DEVOLUCAO")));
            itens->btnGravarClick();
        });
        w->adicionaItens();
        ASSERT_EQ(w->linhas().size(), 1);
        // The box is searched by the modality code kept as item data, not by its text. A code that
        // is not in the list would give index -1 and leave no modality chosen.
        w->cbbModalidade->setCurrentIndex(w->cbbModalidade->findData(modalidade));
    }

    // Whatever modal comes up next is named and closed.
    void fechaModais()
    {
        // One call handles one modal window at most. If none is open when the timer fires, nothing
        // is recorded, which lets a test prove that no window came up. Callers run processEvents
        // afterwards so that the timer has fired before they look at modais.
        QTimer::singleShot(0, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                modais << m->metaObject()->className();
                m->close();
            }
        });
    }

    // Sums up the effects of a return in one string: stock of product 10, total customer credit,
    // situation of the returns and net total of order 20. Comparing a single text shows at once
    // which of the four moved.
    QString estado()
    {
        // concat_ws leaves out null parts, so with no return on file the string has three parts
        // instead of four. The credit sum becomes 0 through coalesce when there are no rows, which
        // is why the tests expect "0" there and not "0.00". Several returns would appear joined by
        // commas.
        return valor("select concat_ws(' ', (select estoque::numeric(15,2) from estoque where codigo = 10),"
                     " (select coalesce(sum(valor), 0) from clientes_credito_compra),"
                     " (select string_agg(situacao, ',') from pedido_devolucao),"
                     " (select total_liquido::numeric(15,2) from pedidos where num_pedido = 20))");
    }
};

TEST_F(JanelaDevolucao, GravaDesfazPorModificarEGravaDeNovo)
{
    novaComDuasUnidades(1);
    // The reply is prepared before the click because the question is asked, and must be answered,
    // inside btnGravarClick.
    p.dialogs.answer(DialogButton::Ok);   // "Deseja realmente salvar?"
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    // Stock goes from 50 to 52 with the two units, the credit is 2 x 60 = 120, and the order falls
    // from 300 to 180.
    EXPECT_EQ(estado(), QStringLiteral("52.00 120.00 GERADA 180.00"));

    p.dialogs.answer(DialogButton::Ok);   // "Esta operação vai desfazer a devolucao"
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    // Modifying a saved return first takes back all its effects: stock is 50 again, the credit is
    // gone and the order is back at 300. The return itself stays on file as NAO GERADA and is open
    // for editing.
    EXPECT_EQ(estado(), QStringLiteral("50.00 0 NAO GERADA 300.00"));

    p.dialogs.answer(DialogButton::Ok);
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(estado(), QStringLiteral("52.00 120.00 GERADA 180.00"));
    // The second save must replace the first one's credit. A row left over from before the undo
    // would make this 2.
    EXPECT_EQ(valor("select count(*) from clientes_credito_compra"), QStringLiteral("1"));
}

TEST_F(JanelaDevolucao, GravacaoDesfeitaNaoPedeNfeNemImprime)
{
    // The sale had an NF-e and the customer has no state registration: the return would need its NF-e.
    p.banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (60, 20);"
                "insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (60, 20);"
                "insert into nf_saida_envios (id_nf_saida, status, nnf) values (60, 'AUTORIZADA', 77)");
    novaComDuasUnidades(2);
    // The stock row goes away only after the items were picked, so the failure falls in the save
    // itself and not in the item dialog.
    p.banco.sql("delete from estoque where codigo = 10");
    p.dialogs.answer(DialogButton::Ok);
    fechaModais();
    w->btnGravarClick();
    QApplication::processEvents();
    // After the failed save the window stays in edit mode, so what was entered is still there to
    // be corrected or saved again.
    EXPECT_TRUE(w->editando());
    EXPECT_TRUE(modais.isEmpty()) << modais.join(u',').toStdString();
    const auto& ultima = p.dialogs.calls().last();
    EXPECT_EQ(ultima.kind, DialogKind::Alert);
    EXPECT_EQ(ultima.title, QStringLiteral("Erro"));
    // Two counts joined as text: "00" means neither a voucher nor a return survived the rollback.
    EXPECT_EQ(valor("select count(*) from vale") + valor("select count(*) from pedido_devolucao"), QStringLiteral("00"));
}

TEST_F(JanelaDevolucao, ValeGastoImpedeExcluir)
{
    novaComDuasUnidades(2);
    p.dialogs.answer(DialogButton::Ok);
    fechaModais();   // the voucher's print preview
    w->btnGravarClick();
    QApplication::processEvents();
    ASSERT_EQ(valor("select count(*) from vale where deletado = 'NAO'"), QStringLiteral("1"));
    // Marks the voucher as used by another order, the condition that has to stop the delete.
    p.banco.sql("update vale set num_pedido_utilizado = 900, data_utilizado = current_date");
    w->btnExcluirClick();
    EXPECT_EQ(p.dialogs.calls().last().text, QString::fromUtf8("Vale dessa devolução já foi utilizado"));
    // The refused delete changes nothing: stock stays at 52 and the order at 180. The credit is 0
    // from the start because modality 2 gives a voucher instead.
    EXPECT_EQ(estado(), QStringLiteral("52.00 0 GERADA 180.00"));
}

TEST_F(JanelaDevolucao, BotaoDevolucaoDoAtendimentoAbreAJanela)
{
    // The window opened by SetUp is closed first, so the modal one recorded below can only come
    // from the button.
    w->close();
    auto* tela = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(p.janelas.instancia(QStringLiteral("TfrmTela_Atendimento")));
    ASSERT_NE(tela, nullptr);
    tela->show();
    QApplication::processEvents();
    ASSERT_TRUE(tela->btnDevolucao->isEnabled());
    fechaModais();
    tela->btnDevolucao->click();
    QApplication::processEvents();
    // className gives the name with its namespaces, so the full path is compared. The list also
    // shows that exactly one window was caught.
    EXPECT_EQ(modais, QStringList {QStringLiteral("kiv::purchasing::devolucao::ui::TfrmDevolucao_Mercadoria")});
}

TEST_F(JanelaDevolucao, TelaDeGarantiasGravaComOItemDoDialogo)
{
    w->close();
    p.banco.sql("insert into fornecedores (codigo, razao_social, ativo) values (8, 'DISTRIBUIDORA ABC', 'SIM')");
    auto* g = dynamic_cast<TfrmDevolucao_Garantia*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia")));
    ASSERT_NE(g, nullptr);
    g->show();
    QApplication::processEvents();
    // The item dialog is fetched by name and filled directly, without being shown. Its edt4Exit
    // must reach the open warranty screen, which the item count below confirms.
    auto* item = dynamic_cast<TfrmDevolucao_Garantia_Insere*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia_Insere")));
    ASSERT_NE(item, nullptr);
    g->btnNovoClick();
    ASSERT_TRUE(g->editando());
    // "Mostrar Excluídos" is refused while an order is edited.
    g->chkExcluidos->click();
    EXPECT_FALSE(g->chkExcluidos->isChecked());
    EXPECT_EQ(p.dialogs.calls().last().text, QString::fromUtf8("Saia do modo de Edição ou Inclusão para filtrar os Excluídos"));
    g->edtResponsavel->setText(QStringLiteral("ana"));
    g->cbbFornecedor->setCurrentIndex(g->cbbFornecedor->findData(8));
    g->cbbFrete->setCurrentIndex(1);
    // The item dialog's fields as the product look-up leaves them, then a warranty price that saves at once.
    item->edtId_produto->setText(QStringLiteral("10"));
    item->edtcodigo_marca->setText(QStringLiteral("1"));
    item->edt1->setText(QStringLiteral("P10"));
    item->edtProduto->setText(QStringLiteral("PARAFUSO SEXTAVADO 1/4"));
    item->edtMarca->setText(QStringLiteral("ACME"));
    item->edt3->setText(QStringLiteral("2"));
    item->edt4->setText(QStringLiteral("30"));
    // Leaving the price field is what stores the item, so product, brand and quantity have to be
    // in place before this call.
    item->edt4Exit();
    ASSERT_EQ(g->itens().size(), 1);
    // Once the order has an item its type can no longer be changed.
    EXPECT_FALSE(g->cbbTipo->isEnabled());
    p.dialogs.answer(DialogButton::Yes);   // "Deseja realmente gravar?"
    g->btnGravarClick();
    EXPECT_FALSE(g->editando());
    // The buyer typed as "ana" is stored in capitals, and the total is 2 x 30 = 60.00 with a
    // single item. The label below shows the same value with a decimal comma.
    EXPECT_EQ(valor("select comprador || ' ' || tipo || ' ' || total::numeric(15,2) || ' ' || (select count(*) from itens_garantia)"
                    " from garantias"),
              QStringLiteral("ANA GARANTIA 60.00 1"));
    EXPECT_EQ(g->lblValorTotal->text(), QStringLiteral("60,00"));
}

// Puts `codigo` under the cursor of the look-up a button opens and closes it; whether it was found.
template <class Consulta>
bool escolheNaConsulta(const std::function<void()>& abre, int codigo)
{
    // The timer holds a reference to this local. The processEvents call before the return lets a
    // timer that has not fired yet run while the variable still exists; without a look-up on
    // screen the result stays false.
    bool visto = false;
    QTimer::singleShot(0, [&visto, codigo] {
        if (auto* c = dynamic_cast<Consulta*>(QApplication::activeModalWidget())) {
            // The two look-ups name their dataset differently, so the member is picked at compile
            // time. Any type other than the supplier look-up is taken to have
            // qryConsulta_Transportadoras.
            if constexpr (std::is_same_v<Consulta, registers::consultas::ui::TfrmConsulta_fornecedor>)
                visto = c->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), codigo);
            else
                visto = c->qryConsulta_Transportadoras.locate(QStringLiteral("codigo"), codigo);
            c->close();
        }
    });
    abre();
    QApplication::processEvents();
    return visto;
}

// The help buttons of the warranty screen open the supplier and carrier look-ups and take their
// choice (while editing); the look-up of orders opens the supplier look-up and searches; "Perc.Dev%"
// drops any key but digits and the comma, saying so.
TEST_F(JanelaDevolucao, AjudasDaGarantiaEFiltroDoPercentual)
{
    using registers::consultas::ui::TfrmConsulta_fornecedor;
    using registers::consultas::ui::TfrmConsulta_Transportadoras;
    w->close();
    // Supplier 9 has the only warranty order, number 70, so a search for that supplier must end
    // with exactly one row.
    p.banco.sql("insert into fornecedores (codigo, razao_social, ativo) values (8, 'DISTRIBUIDORA ABC', 'SIM'), (9, 'BETA PECAS', 'SIM');"
                "insert into transportadoras (codigo, razao_social, ativo) values (3, 'TRANSPORTES RAPIDO', 'SIM'), (4, 'CARGAS SUL', 'SIM');"
                "insert into garantias (id_garantia, data, id_fornecedor, comprador, tipo, situacao, frete, total)"
                " values (70, current_date, 9, 'ANA', 'GARANTIA', 'GERADA', 'SEM OCORRÊNCIA DE TRANSPORTE', 0)");
    auto* g = dynamic_cast<TfrmDevolucao_Garantia*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia")));
    ASSERT_NE(g, nullptr);
    g->show();
    QApplication::processEvents();
    EXPECT_FALSE(g->btnFornecedor->isEnabled());   // browsing: only the filter's help
    EXPECT_TRUE(g->btnFiltroFornecedor->isEnabled());
    EXPECT_TRUE(escolheNaConsulta<TfrmConsulta_fornecedor>([g] { g->btnFiltroFornecedorClick(); }, 9));
    EXPECT_EQ(g->cbbFiltroFornecedor->currentText(), QStringLiteral("BETA PECAS"));

    g->btnNovoClick();
    ASSERT_TRUE(g->editando());
    EXPECT_TRUE(g->btnFornecedor->isEnabled());
    EXPECT_TRUE(escolheNaConsulta<TfrmConsulta_fornecedor>([g] { g->btnFornecedor->click(); }, 8));
    EXPECT_EQ(g->cbbFornecedor->currentData().toInt(), 8);
    EXPECT_TRUE(escolheNaConsulta<TfrmConsulta_Transportadoras>([g] { g->btnTransportadora->click(); }, 4));
    EXPECT_EQ(g->cbbTransportadora->currentData().toInt(), 4);

    auto* item = dynamic_cast<TfrmDevolucao_Garantia_Insere*>(p.janelas.instancia(QStringLiteral("TfrmDevolucao_Garantia_Insere")));
    ASSERT_NE(item, nullptr);
    // Enabled by hand because a disabled line edit ignores typed keys. The dialog log is cleared
    // as well, so that only messages from the typing below are counted.
    item->edt9->setEnabled(true);
    item->edt9->clear();
    p.dialogs.clear();
    // Of the six keys, "a" and "." are dropped with one message each, and "1", "2", "," and "5"
    // remain as "12,5".
    QTest::keyClicks(item->edt9, QStringLiteral("1a2,5."));
    EXPECT_EQ(item->edt9->text(), QStringLiteral("12,5"));
    EXPECT_EQ(p.dialogs.texts(), (QStringList {QStringLiteral("Apenas números nesse campo separados por vírgula"),
                                               QStringLiteral("Apenas números nesse campo separados por vírgula")}));
    // Editing keys must get past the filter: Backspace removes the 5 and leaves the comma
    // standing.
    QTest::keyClick(item->edt9, Qt::Key_Backspace);
    EXPECT_EQ(item->edt9->text(), QStringLiteral("12,"));

    auto* consulta = dynamic_cast<TfrmConsulta_Garantias*>(p.janelas.instancia(QStringLiteral("TfrmConsulta_Garantias")));
    ASSERT_NE(consulta, nullptr);
    consulta->show();
    QApplication::processEvents();
    EXPECT_TRUE(escolheNaConsulta<TfrmConsulta_fornecedor>([consulta] { consulta->btnAjudaFornecedor->click(); }, 9));
    EXPECT_EQ(consulta->cbbFornecedor->currentText(), QStringLiteral("BETA PECAS"));
    ASSERT_EQ(consulta->grdResultado->rowCount(), 1);   // the search ran
    consulta->close();
}

} // namespace
