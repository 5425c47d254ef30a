// The telephone-sales and telemarketing windows as the menu opens them, offscreen, over the
// program's own registry and rights: a register opened, a caller registered by telephone, an
// order saved with change and finished; the full agenda screen with its panels and a contact.
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Query.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/telefone/ui/TfrmAtendimento_Tele.h"
#include "sales/telefone/ui/TfrmCaixa_Consulta_Pedido.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing.h"
#include "sales/telemarketing/ui/TfrmManutencao_Tele_Marketing.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing_Novo.h"
#include "sales/telemarketing/ui/TfrmTele_Marketing_simples.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/Globals.h"
#include "shell/uPermissoes.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv;
using kiv::platform::Decimal;

// The printer sits between Qt's namespace macros so that googletest finds it by argument-dependent
// lookup beside QString, even where Qt is built inside a namespace. A failed EXPECT_EQ then shows
// the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Runs `passo` on the modal dialog once it is up (and on the ones it opens, in order).
void noModal(QList<std::function<void(QWidget*)>> passos)
{
    // The end of the chain: each step passes on a list shorter by one, so after the last one no
    // timer is set again.
    if (passos.isEmpty())
        return;
    // Call this before the click that opens the dialog. The click does not return until the dialog
    // closes, so the zero timer has to fire inside the dialog's own event loop. The list is
    // captured by value because this function has returned by then, and the lambda is mutable
    // because takeFirst() shortens that copy.
    QTimer::singleShot(0, [passos]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        // With no modal up yet the whole list is queued again, untouched. Steps therefore wait for
        // as long as it takes and go to whichever modal appears next, so queue them only for a
        // click that does open one.
        if (!modal) {
            noModal(passos);
            return;
        }
        auto passo = passos.takeFirst();
        // The remaining steps are queued before this one runs. If the step opens another modal, it
        // blocks in that modal's loop, and only a timer already set can reach the new dialog.
        noModal(passos);
        passo(modal);
    });
}

// Finds a child at any depth by its objectName. The result is null when the name or the type does
// not match, and the callers use it unchecked, so the names given here must follow those set in
// the windows.
template <typename T>
T* filho(QWidget* w, const char* nome)
{
    return w->findChild<T*>(QLatin1String(nome));
}

// The steps build on one another and cannot be reordered: the register must be open before an
// order can start, the order saved before it can be finished, and the close-out comes last because
// its report covers that sale. Both the widgets and the database rows are checked along the way.
TEST(TelaTele, UmaVendaPorTelefoneNaJanela)
{
    sales::testing::ProgramaVendas p;
    // These codes come back later: 7 is the deliverer expected on the finished order, and CENTRO
    // is the freight picked by its description.
    p.banco.sql("insert into transportadoras (codigo, razao_social, ativo, taxa_minima) values (7, 'MOTO RAPIDA', 'SIM', 20);"
                "insert into frete (codigo, descricao, valor) values (1, 'CENTRO', 10);");
    {
        // The password goes in as a hash, through a parameter. It is typed in upper case for the
        // opening and in lower case for the closing, and both are expected to be accepted.
        platform::db::Query u(p.banco.admin(), QStringLiteral("update usuarios set senha = :s where idusuario = 1"));
        u.setParam(QStringLiteral("s"), platform::crypto::hashPassword(QStringLiteral("ana123")));
        u.execSql();
    }
    // The owner returned by nova() has to stay in scope for the whole test, since tela is only a
    // typed view of the same window. The cast gives null if the registry builds another class
    // under this name.
    auto janela = p.janelas.nova(QStringLiteral("TfrmAtendimento_Tele"));
    auto* tela = dynamic_cast<sales::telefone::ui::TfrmAtendimento_Tele*>(janela.get());
    ASSERT_NE(tela, nullptr);
    tela->show();
    QApplication::processEvents();
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Tele Entrega"));
    EXPECT_EQ(tela->lblCaixa->text(), QStringLiteral("Caixa fechado"));

    // No register: "&Novo" refuses.
    tela->btnNovo->click();
    // Messages to the user are recorded by p.dialogs and open no modal widget, so this click needs
    // no queued step and the text can be read right after it.
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Caixa não está aberto"));

    // "Abre": a wrong password first, then the right one with an initial change of 50; the opening
    // report reaches the program's text preview.
    QStringList relatorio;
    // Two steps for two windows: the first handles the password dialog, including the refused
    // attempt, which leaves it open, and the second handles the report preview. Capturing by
    // reference is fine because both run before the click below returns.
    noModal({[&p](QWidget* d) {
                 filho<QLineEdit>(d, "edtSenha")->setText(QStringLiteral("errada"));
                 filho<QPushButton>(d, "btnConfirma")->click();
                 // the wait the wrong one earned has passed
                 p.banco.sql(kiv::shell::testing::kPassaEsperas);
                 filho<QLineEdit>(d, "edtSenha")->setText(QStringLiteral("ANA123"));
                 filho<QLineEdit>(d, "edtTroco")->setText(QStringLiteral("50,00"));
                 filho<QPushButton>(d, "btnConfirma")->click();
             },
             [&relatorio](QWidget* preview) {
                 // The lines are copied to the test's own list before the preview is closed, so
                 // the checks afterwards do not depend on the window.
                 relatorio = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(preview)->linhas();
                 preview->close();
             }});
    tela->btnAbre->click();
    // The whole record is searched, as the refusal need not be the last message once the second
    // attempt has gone on.
    EXPECT_TRUE(std::any_of(p.dialogs.calls().cbegin(), p.dialogs.calls().cend(),
                            [](const auto& c) { return c.text == QStringLiteral("Senha inválida"); }));
    // An assertion rather than an expectation: index 5 below needs at least six lines, and a
    // shorter report must stop the test here.
    ASSERT_GE(relatorio.size(), 6);
    EXPECT_EQ(relatorio[5], QStringLiteral("TROCO DE INICIO: 50,00"));
    EXPECT_EQ(tela->lblNumCaixa->text(), QStringLiteral("1"));
    EXPECT_TRUE(tela->lblCaixa->text().startsWith(QStringLiteral("Caixa aberto em: ")));

    // A new order; the caller is registered by telephone.
    tela->btnNovo->click();
    ASSERT_TRUE(tela->editando());
    EXPECT_EQ(tela->cbbVendedor->currentText(), QStringLiteral("JOAO"));
    noModal({[](QWidget* d) {
        filho<QLineEdit>(d, "edtTelefone")->setText(QStringLiteral("11988887777"));
        // setText() does not emit returnPressed, so the signal is emitted by hand to stand for the
        // Enter key after the telephone number.
        filho<QLineEdit>(d, "edtTelefone")->returnPressed();
        filho<QLineEdit>(d, "edtNome")->setText(QStringLiteral("CARLA"));
        filho<QLineEdit>(d, "edtEndereco")->setText(QStringLiteral("RUA B"));
        filho<QLineEdit>(d, "edtNumero")->setText(QStringLiteral("5"));
        filho<QLineEdit>(d, "edtBairro")->setText(QStringLiteral("VILA"));
        filho<QLineEdit>(d, "edtCidade")->setText(QStringLiteral("SANTOS"));
        filho<QPushButton>(d, "btnConfirma")->click();
    }});
    tela->btnClientes->click();
    EXPECT_EQ(tela->cbbCliente->currentText(), QStringLiteral("CARLA"));
    tela->adicionaItem(10, 1);
    tela->adicionaItem(11, 2);
    // Changing the cell's text emits the table's change signals, as an edit by the user would.
    // Nothing here asks for a new total, so the 170,00 checked below shows that the window
    // recalculates by itself.
    tela->dbgrdd->item(0, 4)->setText(QStringLiteral("2"));
    // findText() gives -1 for a missing description, which would clear the combo box instead of
    // failing here; the total below would then show it.
    tela->cbbFrete->setCurrentIndex(tela->cbbFrete->findText(QStringLiteral("CENTRO")));
    EXPECT_EQ(tela->edtTotalLiquido->text(), QStringLiteral("170,00"));

    // Without the delivery type the save is refused; then saved with 200 received.
    tela->btnGravar->click();
    // This refusal comes before the payment dialog opens, which is why no step is queued for the
    // first save. A modal at that point would block the test.
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Tipo de entrega obrigatório"));
    tela->cbbTipoEntrega->setCurrentText(QStringLiteral("ENTREGA"));
    noModal({[](QWidget* d) {
                 auto* recebido = filho<QLineEdit>(d, "edtRecebido");
                 // The amount received starts out as the order's total, so a customer paying the
                 // exact sum needs no typing.
                 EXPECT_EQ(recebido->text(), QStringLiteral("170,00"));
                 recebido->setText(QStringLiteral("100,00"));
                 filho<QPushButton>(d, "btnGravar")->click();   // below the total: refused
                 recebido->setText(QStringLiteral("200,00"));
                 // editingFinished is emitted by hand because setText() does not do so. The change
                 // follows from it: 200,00 received less 170,00 gives 30,00.
                 recebido->editingFinished();
                 EXPECT_EQ(filho<QLineEdit>(d, "edtTroco")->text(), QStringLiteral("30,00"));
                 filho<QPushButton>(d, "btnGravar")->click();
             }});
    tela->btnGravar->click();
    EXPECT_FALSE(tela->editando());
    auto& b = p.banco;
    // Joining the columns checks them all in one comparison, and a null in any of them makes the
    // whole string null, so a missing value fails too. The database writes 170.00 with a point
    // where the screen shows a comma.
    EXPECT_EQ(b.value("select trim(situacao) || '|' || origem || '|' || tipo_entrega || '|' || total_liquido || '|' || contagem"
                      " from pedidos where num_pedido = 12"),
              QStringLiteral("NAO ATENDIDO|TELEENTREGA|ENTREGA|170.00|1"));
    EXPECT_EQ(b.value("select total_recebido || '|' || troco from caixa where num_pedido = 12"), QStringLiteral("200.00|30.00"));
    EXPECT_EQ(tela->edtNumPedido->text(), QStringLiteral("12"));
    // No order template in the working folder: the print after the commit only alerts.
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Erro ao imprimir pedido"));

    // "Fin. Venda": the deliverer takes the order; stock goes out.
    noModal({[](QWidget* d) {
        auto* entregador = filho<QComboBox>(d, "cbbEntregador");
        entregador->setCurrentIndex(entregador->findText(QStringLiteral("MOTO RAPIDA")));
        // A row has to be selected as well as a deliverer chosen. The new order is expected in the
        // first row, which the query on order 12 confirms.
        filho<QTableWidget>(d, "grdPedidos")->selectRow(0);
        filho<QPushButton>(d, "btnConfirma")->click();
    }});
    tela->btnFinVenda->click();
    EXPECT_EQ(b.value("select trim(situacao) || '|' || codigo_transportadora from pedidos where num_pedido = 12"),
              QStringLiteral("ATENDIDO|7"));
    // The aggregate is ordered by product code, so the first figure is the stock of product 10 and
    // the second that of product 11. The cast to text keeps the four decimals.
    EXPECT_EQ(b.value("select string_agg(estoque::text, ',' order by codigo) from estoque where codigo in (10, 11)"),
              QStringLiteral("48.0000,39.0000"));
    EXPECT_EQ(tela->edtStatus->text(), QStringLiteral("ATENDIDO"));

    // "Fecha": the cash register's close-out report of the telephone register, and the register stamped.
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    // Emptied so that lines left from the opening report cannot stand in for the closing one if
    // its preview never appears.
    relatorio.clear();
    noModal({[](QWidget* d) {
                 filho<QLineEdit>(d, "edtSenha")->setText(QStringLiteral("ana123"));
                 auto* tipo = filho<QComboBox>(d, "cbbTipo");
                 tipo->setCurrentIndex(tipo->findText(QStringLiteral("FECHAMENTO")));
                 filho<QPushButton>(d, "btnConfirma")->click();
             },
             [&relatorio](QWidget* preview) {
                 relatorio = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(preview)->linhas();
                 preview->close();
             }});
    tela->btnFecha->click();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("** Fechamento dos Itens **")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("** Fechamento por tipo de entrega **")));
    // Closing writes the time on the opening row itself, and exactly one such row is expected.
    EXPECT_EQ(b.value("select count(*) from caixa where tipo_registro = 'ABERTURA' and hora_fechamento is not null"), QStringLiteral("1"));
    tela->close();
}

// One customer, PADARIA SOL, is followed through the panels, the paged order list, a new contact,
// the customer register and the order searches. Rows are also added and removed directly in the
// database, so the agenda has to be moved again before its panels show them.
TEST(TelaTele, AgendaCompletaEConsultas)
{
    sales::testing::ProgramaVendas p;
    // The 7 days of dias_avanco set the date of the next contact checked further down. The order's
    // type matters to the cash-desk list at the end, and its single item fills both the item and
    // best-seller panels.
    p.banco.sql("insert into tipo_historico (id_tipo_historico, tipo, ativo, dias_avanco) values (1, 'LIGACAO', 'SIM', 7);"
                "insert into clientes (id_cliente, nome, ativo, vendedor, telefone1) values (6, 'PADARIA SOL', 'SIM', 3, '1133334444');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao, tipo_venda, total_liquido) values"
                " (1, current_date, 6, 'NAO ATENDIDO', 'INDUSTRIALIZACAO', 30);"
                "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
                " (1, 1, 10, 1, 3, 10, 30);");
    auto* tmk = dynamic_cast<sales::telemarketing::ui::TfrmTele_Marketing*>(p.janelas.instancia(QStringLiteral("TfrmTele_Marketing")));
    ASSERT_NE(tmk, nullptr);
    tmk->show();
    QApplication::processEvents();
    // Two customers: the one already in the test database and PADARIA SOL, both counted for today.
    EXPECT_EQ(tmk->stbPainel1->text(), QStringLiteral("Clientes de hoje: 2"));
    EXPECT_EQ(tmk->stbPainel2->text(), QStringLiteral("Clientes total: 2"));
    EXPECT_EQ(tmk->lblCodigoVendedor->text(), QStringLiteral("3"));
    EXPECT_EQ(tmk->grdGrade->columnCount(), sales::telemarketing::colunasAgenda().size());
    tmk->ultimo();
    EXPECT_EQ(tmk->edtNome->text(), QStringLiteral("PADARIA SOL"));
    EXPECT_EQ(tmk->grdPedidos->rowCount(), 1);
    EXPECT_EQ(tmk->grdItens->rowCount(), 1);
    EXPECT_EQ(tmk->grdMaisVendidos->rowCount(), 1);

    // A long history comes a page at a time, the newest first, the rest on demand.
    p.banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao, tipo_venda, total_liquido)"
                " select 100 + g, current_date - g, 6, 'ATENDIDO', 'VENDA', g from generate_series(1, 120) as g");
    // Moving to the last customer again reloads the panels. There are now 121 orders, 120
    // generated and the first one, so the pages grow from 50 to 100 and then to 121.
    tmk->ultimo();
    EXPECT_EQ(tmk->grdPedidos->rowCount(), 50);
    EXPECT_TRUE(tmk->btnMaisPedidos->isEnabled());
    // The generated orders are dated from yesterday backwards, so order 1, dated today, must lead
    // the list although its number is the lowest.
    EXPECT_EQ(tmk->grdPedidos->item(0, 0)->text(), QStringLiteral("1"));
    tmk->btnMaisPedidos->click();
    EXPECT_EQ(tmk->grdPedidos->rowCount(), 100);
    tmk->btnMaisPedidos->click();
    EXPECT_EQ(tmk->grdPedidos->rowCount(), 121);
    EXPECT_FALSE(tmk->btnMaisPedidos->isEnabled());
    // The contact history has its own button, which stays disabled here because no contact has
    // been recorded yet.
    EXPECT_FALSE(tmk->btnMaisHistorico->isEnabled());
    p.banco.sql("delete from pedidos where num_pedido > 100");
    tmk->ultimo();

    // "Histórico": a contact typed and confirmed; the customer stays in the loaded agenda.
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    noModal({[](QWidget* d) {
        auto* tipo = filho<QComboBox>(d, "cbbTipo");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("LIGACAO")));
        // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user,
        // so it is emitted by hand.
        tipo->activated(tipo->currentIndex());
        filho<QPlainTextEdit>(d, "mmoHistorico")->setPlainText(QStringLiteral("PEDIU CATALOGO"));
        filho<QPushButton>(d, "btnGravar")->click();
    }});
    tmk->btnHistorico->click();
    // Subtracting two dates gives whole days, so the 7 at the end is the contact type's
    // dias_avanco counted from today. The 3 is the seller whose agenda is open.
    EXPECT_EQ(p.banco.value("select historico || '|' || id_vendedor || '|' || (data_agendamento - current_date) from"
                            " clientes_telemarketing h join clientes c on c.id_cliente = h.id_cliente"),
              QStringLiteral("PEDIU CATALOGO|3|7"));
    EXPECT_EQ(tmk->grdHistorico->rowCount(), 1);
    EXPECT_EQ(tmk->stbPainel1->text(), QStringLiteral("Clientes de hoje: 2"));

    // "Clientes": the customer register opens on the agenda's customer.
    int noCadastro = 0;
    // The customer is read from the data module's shared query while the register is open. The
    // variable starts at 0, so a step that never ran would fail the comparison with 6.
    auto& clientes = p.banco.dm->dmgeral->qryClientes;
    noModal({[&noCadastro, &clientes](QWidget* d) {
        noCadastro = clientes.fieldByName(QStringLiteral("id_cliente")).asInteger();
        d->close();
    }});
    tmk->btnClientes->click();
    EXPECT_EQ(noCadastro, 6);
    // The globals outlive the window, so no search code may be left in them once the register has
    // closed.
    EXPECT_TRUE(shell::globals().codigo_localizar.isEmpty());
    tmk->close();

    // The order searches open through the registry: the 50 newest open orders, the cash-desk list by type.
    auto* consulta = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(p.janelas.instancia(QStringLiteral("TfrmConsulta_Pedidos")));
    ASSERT_NE(consulta, nullptr);
    consulta->prepara();
    EXPECT_EQ(consulta->resultado().size(), 1);
    auto* caixa = dynamic_cast<sales::telefone::ui::TfrmCaixa_Consulta_Pedido*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Consulta_Pedido")));
    ASSERT_NE(caixa, nullptr);
    caixa->prepara();
    EXPECT_TRUE(caixa->linhas().isEmpty());   // user "BALCAO": sales first
    // Order 1 was inserted as INDUSTRIALIZACAO, so it is missing from the first list and appears
    // when this type is clicked, with no further call to prepara().
    caixa->rdbTipos[2]->click();              // "INDUSTRIALIZAÇÃO"
    EXPECT_EQ(caixa->linhas().size(), 1);
}

// The data is chosen so that each filter separates something: one customer never contacted and one
// contacted yesterday, one deleted order, and one order without a seller. Customer 6 is also
// inserted by the test above, so each test needs a database of its own.
TEST(TelaTele, ConsultaListaSimplesEManutencao)
{
    sales::testing::ProgramaVendas p;
    p.banco.sql("insert into clientes (id_cliente, nome, ativo, vendedor, data_ult_historico) values"
                " (6, 'NUNCA LIGOU', 'SIM', 3, null), (7, 'LIGOU ONTEM', 'SIM', 3, current_date - 1);"
                "insert into vendedores (codigo, nome, ativo) values (4, 'LUIZA', 'SIM');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao) values"
                " (1, current_date, 6, 3, 'EXCLUIDO'), (2, current_date, 7, 3, 'NAO ATENDIDO'),"
                " (3, current_date, 7, null, 'NAO ATENDIDO');");

    // A second opening lists with the filters left from the first, then resets the boxes; the
    // seller and the status stay.
    auto* consulta = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(p.janelas.instancia(QStringLiteral("TfrmConsulta_Pedidos")));
    consulta->prepara();
    consulta->cbbSituacao->setCurrentText(QStringLiteral("EXCLUIDO"));
    consulta->edtNumero->setText(QStringLiteral("2"));
    consulta->prepara();
    EXPECT_TRUE(consulta->resultado().isEmpty());   // number 2 is not deleted
    EXPECT_TRUE(consulta->edtNumero->text().isEmpty());
    // The number box is empty again but the status is still EXCLUIDO, so this search finds order
    // 1, the only deleted one. The assertion below protects the use of selecionado(), which needs
    // a row.
    consulta->pesquisa();
    ASSERT_EQ(consulta->resultado().size(), 1);
    EXPECT_EQ(consulta->selecionado()->value(QStringLiteral("num_pedido")).toInt(), 1);
    consulta->cbbSituacao->setCurrentText(QStringLiteral("TODOS"));
    consulta->cbbVendedor->setCurrentText(QStringLiteral("JOAO"));
    consulta->prepara();
    // Order 2 is the only one that belongs to JOAO and is not deleted; order 3 has no seller.
    EXPECT_EQ(consulta->resultado().size(), 1);
    EXPECT_EQ(consulta->cbbVendedor->currentText(), QStringLiteral("JOAO"));

    // The simple screen: customers never contacted are coloured; its computed columns refuse sorting.
    auto* simples = dynamic_cast<sales::telemarketing::ui::TfrmTele_Marketing_simples*>(
        p.janelas.instancia(QStringLiteral("TfrmTele_Marketing_simples")));
    ASSERT_NE(simples, nullptr);
    simples->show();
    QApplication::processEvents();
    EXPECT_TRUE(simples->chkSemContato->isChecked());
    EXPECT_EQ(simples->grdLista->rowCount(), 2);   // the company's customer and "NUNCA LIGOU"
    EXPECT_TRUE(simples->semContato(0));
    EXPECT_EQ(simples->grdLista->item(0, 0)->background().color(), QColor(255, 99, 71));
    simples->chkSemContato->click();
    // Clearing the box brings in LIGOU ONTEM, whose last contact was yesterday, as the third row.
    EXPECT_EQ(simples->grdLista->rowCount(), 3);
    // The signal is emitted by hand in place of a click on the header. Sections count from 0, so
    // this is the fourth column.
    simples->grdLista->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(p.dialogs.calls().last().text, QStringLiteral("Essa coluna não permite ordenação"));
    simples->close();

    // The maintenance screen: the seller's customers, all marked, moved to LUIZA.
    auto* manut = dynamic_cast<sales::telemarketing::ui::TfrmManutencao_Tele_Marketing*>(
        p.janelas.instancia(QStringLiteral("TfrmManutencao_Tele_Marketing")));
    ASSERT_NE(manut, nullptr);
    manut->show();
    QApplication::processEvents();
    // click() does nothing on a disabled button, so filtering and marking must have enabled this
    // one by the time it is clicked below.
    EXPECT_FALSE(manut->btnTransferir->isEnabled());
    manut->cbbVendedor->setCurrentText(QStringLiteral("JOAO"));
    manut->btnFiltrar->click();
    // Three customers belong to JOAO, code 3: the existing customer 5 and the inserted 6 and 7.
    EXPECT_EQ(manut->lblTotal->text(), QStringLiteral("Total de cliente(s) retornado: 3"));
    manut->btnMarcar->click();
    p.dialogs.answer(platform::ui::DialogButton::Yes);
    noModal({[](QWidget* d) {
        auto* v = filho<QComboBox>(d, "cbbVendedor");
        // The refusal keeps the dialog and its combo box alive, so v can still be used for the
        // second attempt.
        filho<QPushButton>(d, "btnTransferir")->click();   // no seller chosen: refused, stays open
        v->setCurrentIndex(v->findText(QStringLiteral("LUIZA")));
        filho<QPushButton>(d, "btnTransferir")->click();
    }});
    manut->btnTransferir->click();
    // The refusal is looked for in the whole record because the transfer that follows may add
    // messages after it.
    EXPECT_TRUE(std::any_of(p.dialogs.calls().cbegin(), p.dialogs.calls().cend(), [](const auto& c) {
        return c.text == QStringLiteral("Insira o nome do vendedor em que deseja tranferir os clientes.");
    }));
    // Each pair is customer and seller: all three now belong to 4, LUIZA's code.
    EXPECT_EQ(p.banco.value("select string_agg(id_cliente || ':' || vendedor, ',' order by id_cliente) from clientes"),
              QStringLiteral("5:4,6:4,7:4"));
    // Filtered again with the same seller: nobody is left.
    EXPECT_EQ(manut->lblTotal->text(), QStringLiteral("Total de cliente(s) retornado: 0"));
    manut->close();
}

} // namespace
