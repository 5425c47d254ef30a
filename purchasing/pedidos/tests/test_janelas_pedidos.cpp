/*
 * Drives the purchase-order, replenishment and invoice-conference windows as a user would, against
 * a real database. The fixture registers the window factories with replaced services: dialogs,
 * rights, product search, supervisor and print preview are answered by the test. A test seeds
 * rows, shows a window, calls its slots or sends it keys, then checks widgets, lists and stored
 * rows. A modal dialog blocks the call that opens it, so its steps are queued on a zero timer
 * beforehand and the results are checked after the call returns.
 */
#include "platform/db/Query.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/ui/JanelasPedidosCompra.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia_Aviso.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Desmembramento.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QValidator>
#include <gtest/gtest.h>
#include <map>

using namespace kiv::purchasing::pedidos;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::testing::BancoTeste;

namespace {

// Holds what the windows share: one database, one recorder of dialogs, and the fake answers that a
// test may change while a window is open.
class JanelasPedidos : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.sql("insert into empresa (razaosocial, fantasia, ordem_preferencial_impressao) values ('LOJA LTDA', 'LOJA', 'INCLUSAO');"
                  "insert into usuarios (idusuario, nome) values (1, 'ANA');"
                  "insert into fornecedores (codigo, razao_social, fantasia, ativo) values (2, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
                  "insert into marca (codigo, marca, ativo) values (1, 'BOSCH', 'SIM');"
                  "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P300', 'VELA IGNICAO');"
                  "insert into estoque (codigo, codigo_marca, estoque, est_minimo, preco_custo, ativo) values (1, 1, 2, 10, 5, 'SIM');"
                  "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status) values (10, 500, 2, '2026-12-01', 'ENTRADA');"
                  "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real) values"
                  " (101, 10, 1, 1, '789001', 2)");
        // The rights callback looks in `direitos` at each question, so a test can grant or remove
        // a right between two uses of the same window. The supervisor callback first notes what
        // was asked and then gives the answer set by the test, null by default.
        ui::ServicosPedidos s = servicosPedidos(
            *banco.dm, dialogs, [this](const QString& codigo, const QString&) { return direitos.contains(codigo); },
            banco.dir.path() + u'/', banco.dir.path(), {}, [this](const QString& classe) { return instancia(classe); }, {},
            [this](const kiv::shell::PedidoLiberacao& p) -> kiv::platform::db::Dataset* {
                pedidosLiberacao << p.codigo + u'/' + p.coluna;
                return supervisor;
            });
        // Stands in for the product search window and picks product 1 of brand 1 on every call, so
        // a second search always returns a duplicate.
        s.pesquisaProduto = [](QWidget*) -> std::optional<ui::ProdutoPesquisado> {
            return ui::ProdutoPesquisado{1, 1, QStringLiteral("P300"), QStringLiteral("VELA IGNICAO"), QStringLiteral("BOSCH")};
        };
        // Writes the report as text rather than showing it. `previa` holds the latest print and
        // `previas` all of them, for the tests that print several times.
        s.previa = [this](kiv::platform::report::ReportDocument& r, QWidget*) {
            const QString arquivo = banco.dir.filePath(QStringLiteral("previa.txt"));
            kiv::platform::report::exportText(r, arquivo, 200);
            QFile f(arquivo);
            previa = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            previas << previa;
        };
        // Collects the factories by class name without building any window; instancia builds them
        // on demand. The services are captured by copy, because `s` ends with SetUp.
        registraJanelasPedidosCompra([this](const QString& classe, auto fabrica) { fabricas[classe] = std::move(fabrica); },
                                     [s] { return s; }, {});
    }

    QDialog* instancia(const QString& classe)
    {
        // One window per class: the first request builds it and later ones return the same object,
        // so state kept across close and show can be tested. A class with no factory gives null.
        auto& w = janelas[classe];
        if (!w && fabricas.count(classe))
            w = fabricas[classe]();
        return w.get();
    }

    // Members are destroyed in reverse order, so the windows further down go before the dialogs
    // and the database they use.
    BancoTeste banco{QStringLiteral("janelas_pedidos")};
    FakeDialogService dialogs;
    QSet<QString> direitos{QStringLiteral("E1300"), QStringLiteral("E1400")};
    std::map<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    std::map<QString, std::unique_ptr<QDialog>> janelas;
    QString previa;
    QStringList previas; // every preview, in order
    // What the supervisor dialog answers: the rights of whoever it identified, or nobody.
    kiv::platform::db::Dataset* supervisor = nullptr;
    // Each release request as "code/column", for instance "E1400/master".
    QStringList pedidosLiberacao;
};

} // namespace

TEST_F(JanelasPedidos, ConferenceNeedsItsRightAndKeepsCountsWhenClosed)
{
    // Taken away before the window is shown, because the right is tested at that moment and not
    // when the window is built.
    direitos.remove(QStringLiteral("E1400"));
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.calls().isEmpty());
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(w->isVisible());

    direitos.insert(QStringLiteral("E1400"));
    // The same object is shown again. It now opens, so the refusal was not remembered.
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick();
    w->edt4->setText(QStringLiteral("789001"));
    w->btnConfirmarClick();
    ASSERT_EQ(w->itens.size(), 1);
    EXPECT_EQ(w->itens[0].qtd, kiv::platform::Decimal(1));
    w->close(); // the title bar's cross
    QApplication::processEvents();
    w->show();
    QApplication::processEvents();
    // The invoice was not opened a second time, so the item and its count of 1 survived the
    // closing and can still be saved.
    ASSERT_EQ(w->itens.size(), 1);
    EXPECT_EQ(w->itens[0].qtd, kiv::platform::Decimal(1));
    EXPECT_TRUE(w->btnSalvar->isEnabled());
}

TEST_F(JanelasPedidos, ConferredListDetailsShowTheInvoiceItems)
{
    // With two invoices in the list, the row of number 500 is searched for rather than assumed.
    banco.sql("insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status) values (11, 501, 2, '2026-11-01', 'LIBERADA')");
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnConsultarClick();
    ASSERT_EQ(w->dbgrd2->rowCount(), 2);
    int linha = -1;
    for (int r = 0; r < w->dbgrd2->rowCount(); ++r)
        if (w->dbgrd2->item(r, 1)->text() == u"500")
            linha = r;
    ASSERT_GE(linha, 0);
    w->dbgrd2->setCurrentCell(linha, 0);
    QStringList titulos, valores;
    QString titulo;
    // The button opens a modal dialog and does not return until it closes. The zero timer fires
    // inside that dialog's event loop, reads the grid and rejects it, which lets the click finish.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<ui::TfrmNf_Entrada_Conferencia_Detalhes*>(QApplication::activeModalWidget());
        if (!d)
            return;
        titulo = d->windowTitle();
        // Goes column by column, so with one row the values line up with the titles. The unit is
        // blank because the seeded product has none.
        for (int c = 0; c < d->dbgrd1->columnCount(); ++c) {
            titulos << d->dbgrd1->horizontalHeaderItem(c)->text();
            for (int r = 0; r < d->dbgrd1->rowCount(); ++r)
                valores << d->dbgrd1->item(r, c)->text();
        }
        d->reject();
    });
    w->btnRelatorio->click();
    QApplication::processEvents();
    EXPECT_EQ(titulo, QStringLiteral("NF Entrada Conferência Detalhes"));
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Cód.Produto"), QStringLiteral("Descrição"), QStringLiteral("UN"),
                                    QStringLiteral("Marca"), QStringLiteral("Cód.Barras")}));
    EXPECT_EQ(valores, (QStringList{QStringLiteral("P300"), QStringLiteral("VELA IGNICAO"), QString(), QStringLiteral("BOSCH"),
                                    QStringLiteral("789001")}));
    w->hide();
}

TEST_F(JanelasPedidos, ConferenceKeysAndColumnTitleSorting)
{
    // A100 has the later barcode and P300 the earlier one, so sorting by code and by barcode give
    // opposite orders. Invoice numbers 99, 500 and 1200 would sort as 1200, 500, 99 if taken as
    // text.
    banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (2, 'A100', 'BUCHA');"
              "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real) values"
              " (102, 10, 2, 1, '789002', 5);"
              "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status) values"
              " (12, 1200, 2, '2026-11-02', 'LIBERADA'), (13, 99, 2, '2026-11-03', 'GUARDADA')");
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // Delivers the key straight to the widget and synchronously, so its effect can be checked on
    // the next line.
    const auto tecla = [](QWidget* alvo, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(alvo, &e);
    };
    tecla(w->dbgrd3, Qt::Key_Escape); // the working list is empty: Esc closes
    EXPECT_FALSE(w->isVisible());
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick();
    ASSERT_EQ(w->itens.size(), 2);
    EXPECT_EQ(w->itens[0].codigo, QStringLiteral("A100")); // opened sorted by product code
    w->dbgrd1->setFocus();
    tecla(w->dbgrd1, Qt::Key_F9);
    // F9 in the item grid takes the user back to the code box.
    EXPECT_EQ(w->focusWidget(), w->edt4);
    tecla(w->edt4, Qt::Key_Escape); // items are being counted: Esc keeps the window
    EXPECT_TRUE(w->isVisible());
    w->dblkcbbResponsavel->setFocus();
    tecla(w->dblkcbbResponsavel, Qt::Key_Return); // Enter moves on like Tab
    EXPECT_NE(w->focusWidget(), w->dblkcbbResponsavel);
    EXPECT_NE(w->focusWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());

    const auto codigos = [](const QTableWidget* g, int coluna) {
        QStringList t;
        for (int r = 0; r < g->rowCount(); ++r)
            t << g->item(r, coluna)->text();
        return t;
    };
    // Emits the header's signal directly, which is what a click on the title would do.
    w->dbgrd1->horizontalHeader()->sectionClicked(6); // "Cód.Barras"
    EXPECT_EQ(codigos(w->dbgrd1, 2), (QStringList{QStringLiteral("P300"), QStringLiteral("A100")}));
    // The list behind the grid is reordered too. Grid rows and items must keep the same positions,
    // or an edit would hit another item.
    EXPECT_EQ(w->itens[0].codigo, QStringLiteral("P300"));
    EXPECT_EQ(w->dbgrd1->currentRow(), 0);
    w->dbgrd1->horizontalHeader()->sectionClicked(2); // "Cód.Produto"
    EXPECT_EQ(codigos(w->dbgrd1, 2), (QStringList{QStringLiteral("A100"), QStringLiteral("P300")}));

    w->btnConsultarClick();
    // Starts from the third row, so the check after the sort shows that the selection goes back to
    // the first.
    w->dbgrd2->setCurrentCell(2, 0);
    w->dbgrd2->horizontalHeader()->sectionClicked(1); // "Núm. Nota", by number rather than as text
    EXPECT_EQ(codigos(w->dbgrd2, 1), (QStringList{QStringLiteral("99"), QStringLiteral("500"), QStringLiteral("1200")}));
    EXPECT_EQ(w->dbgrd2->currentRow(), 0);
    // Given before the call, because cancelling asks for confirmation while it runs.
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();
    w->hide();
}

TEST_F(JanelasPedidos, RegisterNewSaveAndCancel)
{
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra*>(instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnNovoClick();
    // Noted to show later that a second new order receives a higher number.
    const int numero = w->ordem().id;
    // The window says how a line is added.
    EXPECT_TRUE(w->lblDicaItens->isVisible());
    EXPECT_EQ(w->lblDicaItens->text(), QStringLiteral("F9 ou Enter na coluna \"Código\": incluir produto"));
    w->dblkcbbFornecedor->setCurrentIndex(w->dblkcbbFornecedor->findData(2));
    w->edtComprador->setText(QStringLiteral("joao"));
    // The first call adds a line of product 1. The second finds the same product and brand, shows
    // the message and leaves one line.
    w->pesquisa_produto();
    w->pesquisa_produto(); // the same product again
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Produto já está na lista: aumente sua quantidade"));
    ASSERT_EQ(w->linhas().size(), 1);
    dialogs.answer(DialogButton::Ok);
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    // The buyer typed in lower case is stored in capitals, and one unit at the cost price of 5
    // gives the net total of 5.
    EXPECT_EQ(banco.value("select comprador || ' ' || total_liquido::float8 from ordem_compra where id_ordem_compra = (select max(id_ordem_compra) from ordem_compra)"),
              QStringLiteral("JOAO 5"));

    w->btnNovoClick();
    EXPECT_GT(w->ordem().id, numero);
    dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    // A new order that is cancelled is not deleted: its row stays, marked EXCLUIDA and with the
    // reason in the message field.
    EXPECT_EQ(banco.value("select situacao || ' ' || menagem from ordem_compra order by id_ordem_compra desc limit 1"),
              QStringLiteral("EXCLUIDA OC CANCELADA PELO USUÁRIO"));
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentShowsTheProductsFirstPicture)
{
    // The folder is configured with its trailing slash, and the database stores bare file names
    // such as p300.png.
    const QString fotos = banco.dir.filePath(QStringLiteral("fotos")) + u'/';
    ASSERT_TRUE(QDir().mkpath(fotos));
    {
        // The inner block closes the file before the window is created, so the setting is complete
        // when it is read.
        QFile ini(banco.dir.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[GERAL]\r\nCAMINHO_FOTOS=%1\r\n").arg(fotos).toUtf8());
    }
    QImage foto(8, 6, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(fotos + QStringLiteral("p300.png")));
    // Two pictures for one product; the one entered first is expected.
    banco.sql("insert into produtos_imagem (id_produto, imagem) values (1, 'p300.png'), (1, 'outra.png')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    // The pixmap has the file's own 8 × 6 size, so it identifies the picture and shows that it was
    // not scaled.
    EXPECT_EQ(w->img1->pixmap().size(), QSize(8, 6));
    // A file that cannot be loaded clears the picture.
    banco.sql("update produtos_imagem set imagem = 'falta.png' where imagem = 'p300.png'");
    // A new search looks the picture up again, so the changed name takes effect without reopening
    // the window.
    w->btnPesquisarClick();
    EXPECT_TRUE(w->img1->pixmap().isNull());
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentGridColumnsFollowTheScreenLayout)
{
    // The rows are entered out of order (positions 3, 1, 4, 2) and one names a field that does not
    // exist, so neither insertion order nor a blind one-to-one mapping would give the expected
    // titles.
    banco.sql("insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara) values"
              " ('OC', 'OC_GERACAO_PRODUTO', 'codigo_produto', 'Cód.', 8, 3, ''),"
              " ('OC', 'OC_GERACAO_PRODUTO', 'descricao', 'Produto', 30, 1, ''),"
              " ('OC', 'OC_GERACAO_PRODUTO', 'nao_existe', 'X', 5, 4, ''),"
              " ('OC', 'OC_GERACAO_PRODUTO', 'estoque_minimo', 'Mínimo', 10, 2, '#,##0.000')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    auto* g = w->dbgrd3;
    QStringList titulos, valores;
    for (int v = 0; v < g->columnCount(); ++v) {
        // Columns are moved in the header, not in the data. The loop walks the visible positions
        // and translates each to the logical column that item() expects.
        const int c = g->horizontalHeader()->logicalIndex(v);
        if (g->isColumnHidden(c))
            continue;
        titulos << g->horizontalHeaderItem(c)->text();
        valores << g->item(0, c)->text();
    }
    // In `posicao` order; the field the list lacks is passed over; every field not named is hidden.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Produto"), QStringLiteral("Mínimo"), QStringLiteral("Cód.")}));
    // The minimum of 10 takes the mask with three decimals and the comma as decimal sign, giving
    // 10,000.
    EXPECT_EQ(valores, (QStringList{QStringLiteral("VELA IGNICAO"), QStringLiteral("10,000"), QStringLiteral("P300")}));
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentListPrintsItsTotals)
{
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/estoque")));
    // The print reads its template from the program folder, so it must be there before the button
    // is used.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/relatorio_compra.fr3"),
                            banco.dir.filePath(QStringLiteral("relatorios/estoque/relatorio_compra.fr3"))));
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    // Short by 10 − 2 = 8 units at 5 each, hence 40,00 both on screen and in the print.
    EXPECT_EQ(w->medt1->text(), QStringLiteral("R$ 40,00"));
    w->btnImprimeClick();
    EXPECT_TRUE(previa.contains(QStringLiteral("RELAÇÃO DE PRODUTOS PARA COMPRA - Usuário:"))) << previa.toStdString();
    // The space between label and number depends on the report's layout, so any amount is
    // accepted.
    EXPECT_TRUE(previa.contains(QRegularExpression(QStringLiteral("Custo Total:\\s*40,00")))) << previa.toStdString();
    w->hide();
}

// A read code that matches no item brings up the conference's own warning, closed by Enter on its text.
TEST_F(JanelasPedidos, ConferenceUnknownCodeShowsItsWarningDialog)
{
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick();
    ASSERT_EQ(w->itens.size(), 1);
    // Compared at the end: the warning is a window of its own, so the count of shared messages
    // must not grow.
    const qsizetype chamadas = dialogs.calls().size();
    w->edt4->setText(QStringLiteral("789999"));
    QString titulo, texto;
    // These stay false unless the timer finds the warning, so a dialog that never appears makes
    // the checks fail.
    bool padrao = false, semBotoes = false, focoNoTexto = false, fechou = false;
    // btnConfirmarClick blocks on the warning, so the inspection is queued first and runs inside
    // it.
    QTimer::singleShot(0, [&] {
        auto* a = dynamic_cast<ui::TfrmNF_Entrada_Conferencia_Aviso*>(QApplication::activeModalWidget());
        if (!a)
            return;
        titulo = a->windowTitle();
        texto = a->pnlAviso->text();
        padrao = a->btnOK->isDefault();
        // Neither a close button nor a system menu, so the mouse offers no way round the OK
        // button.
        semBotoes = !(a->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
        focoNoTexto = a->focusWidget() == a->pnlAviso;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(a->pnlAviso, &enter);
        fechou = !a->isVisible() && a->result() == QDialog::Accepted;
        // If Enter did not close the warning it is rejected here, so that the test fails instead
        // of hanging.
        if (!fechou)
            a->reject();
    });
    w->btnConfirmarClick();
    QApplication::processEvents();
    EXPECT_EQ(titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(texto, QStringLiteral("Produto não encontrado !!!"));
    EXPECT_TRUE(padrao);
    EXPECT_TRUE(semBotoes);
    EXPECT_TRUE(focoNoTexto);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(dialogs.calls().size(), chamadas); // not the shared message box
    EXPECT_EQ(w->edt4->text(), QStringLiteral("789999")); // the read text stays for a second look
    // The unknown code was not credited to the one item in the list.
    EXPECT_EQ(w->itens[0].qtd, kiv::platform::Decimal(0));
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();
    w->hide();
}

// Quantities take the company's quantity mask, prices, totals and the order's values its value mask.
TEST_F(JanelasPedidos, RegisterShowsLinesAndTotalsWithTheCompanyMasks)
{
    // The two masks differ in decimals, one against three, so a cell formatted with the wrong one
    // is noticed.
    banco.sql("update empresa set mascara_qtd = '###,##0.0', mascara_valor_entrada = '#,##0.000'");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra*>(instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnNovoClick();
    w->pesquisa_produto();
    ASSERT_EQ(w->linhas().size(), 1);
    // Setting the cell's text has the effect of typing: the line is recalculated as 1234.5 × 5 =
    // 6172.5 and the cell rewritten as 1.234,5.
    w->grdItens->item(0, 5)->setText(QStringLiteral("1234,5")); // "Qtd Compra" typed
    EXPECT_EQ(w->linhas()[0].total, kiv::platform::Decimal::parse(u"6172.5"));
    const auto celula = [w](int c) { return w->grdItens->item(0, c)->text(); };
    EXPECT_EQ(celula(5), QStringLiteral("1.234,5"));
    EXPECT_EQ(celula(6), QStringLiteral("0,0"));
    EXPECT_EQ(celula(7), QStringLiteral("5,000"));
    EXPECT_EQ(celula(9), QStringLiteral("6.172,500"));
    EXPECT_EQ(w->edtTotalBruto->text(), QStringLiteral("6.172,500"));
    EXPECT_EQ(w->edtDescProdutos->text(), QStringLiteral("0,000"));
    EXPECT_EQ(w->edtTotalLiquido->text(), QStringLiteral("6.172,500"));
    // The input boxes cannot take a mask as such; they take over its number of decimals.
    EXPECT_EQ(w->edtFrete->decimals(), 3);
    EXPECT_EQ(w->edtDesconto->decimals(), 3);
    dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    w->hide();
}

// A text column's layout mask is an edit mask: it shapes the text shown in the cell.
TEST_F(JanelasPedidos, ReplenishmentTextColumnsShowTheirEditMask)
{
    // The mask adds a hyphen after the first letter, so P300 is displayed as P-300 without the
    // hyphen being part of the code.
    banco.sql("insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao, mascara) values"
              " ('OC', 'OC_GERACAO_PRODUTO', 'codigo_produto', 'Cód.', 8, 1, 'L-999;0;_'),"
              " ('OC', 'OC_GERACAO_PRODUTO', 'marca', 'Marca', 10, 2, '')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    EXPECT_EQ(w->dbgrd3->item(0, 0)->text(), QStringLiteral("P-300"));
    // item() counts logical columns, so the brand is still column 2 although the layout shows it
    // second.
    EXPECT_EQ(w->dbgrd3->item(0, 2)->text(), QStringLiteral("BOSCH"));
    EXPECT_EQ(w->produtos[0].codigo_produto, QStringLiteral("P300")); // the list keeps the stored code
    w->hide();
}

// A chosen group narrows the next level's list; Delete empties a look-up and widens the next level again.
TEST_F(JanelasPedidos, ReplenishmentGroupLookUpsNarrowTheNextLevel)
{
    // Two separate branches: MOTOR, IGNICAO, VELAS and FREIO, PASTILHA, DIANTEIRA. A list that was
    // not narrowed shows an entry of the other branch.
    banco.sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'MOTOR'), (2, 'FREIO');"
              "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (10, 'IGNICAO', 1), (20, 'PASTILHA', 2);"
              "insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (100, 'VELAS', 10), (200, 'DIANTEIRA', 20)");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    const auto itens = [](const QComboBox* c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    };
    EXPECT_EQ(itens(w->dblkcbbCODIGO_GRUPO3), (QStringList{QString(), QStringLiteral("DIANTEIRA"), QStringLiteral("VELAS")}));
    // The choice is made by key rather than by position, so it does not depend on the order of the
    // list.
    w->dblkcbbCODIGO_GRUPO1->setCurrentIndex(w->dblkcbbCODIGO_GRUPO1->findData(1));
    EXPECT_EQ(itens(w->dblkcbbCODIGO_GRUPO2), (QStringList{QString(), QStringLiteral("IGNICAO")}));
    w->dblkcbbCODIGO_GRUPO2->setCurrentIndex(w->dblkcbbCODIGO_GRUPO2->findData(10));
    EXPECT_EQ(itens(w->dblkcbbCODIGO_GRUPO3), (QStringList{QString(), QStringLiteral("VELAS")}));
    // One event object serves for both look-ups below, since sendEvent does not take ownership.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->dblkcbbCODIGO_GRUPO2, &del);
    EXPECT_EQ(w->dblkcbbCODIGO_GRUPO2->currentData().toInt(), 0);
    // MOTOR is still chosen at the first level, yet DIANTEIRA from the other branch is back: the
    // third list follows the second level alone.
    EXPECT_EQ(itens(w->dblkcbbCODIGO_GRUPO3), (QStringList{QString(), QStringLiteral("DIANTEIRA"), QStringLiteral("VELAS")}));
    w->dblkcbbMarca->setCurrentIndex(w->dblkcbbMarca->findData(1));
    QApplication::sendEvent(w->dblkcbbMarca, &del);
    EXPECT_EQ(w->filtro().marca, 0);
    w->hide();
}

// A shop's own copy of the list's template wins and keeps its title; it is read with the same rules as
// the standard one, so an element the report layer does not know stops the print with its message.
TEST_F(JanelasPedidos, ReplenishmentPrintPrefersTheShopsTemplate)
{
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/estoque")));
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/personalizados")));
    const QString padrao = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/relatorio_compra.fr3");
    ASSERT_TRUE(QFile::copy(padrao, banco.dir.filePath(QStringLiteral("relatorios/estoque/relatorio_compra.fr3"))));
    QFile f(padrao);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray modelo = f.readAll();
    // Replaces the shop's template on each call. The local QFile is closed on leaving the lambda,
    // so the print finds the complete text. A failed assertion here leaves the lambda, not the
    // test.
    const auto personaliza = [this](QByteArray texto) {
        QFile p(banco.dir.filePath(QStringLiteral("relatorios/personalizados/relatorio_compra.fr3")));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly | QIODevice::Truncate));
        p.write(texto);
    };
    // Changes the title alone; the user part that follows it in the print is expected to stay.
    personaliza(QByteArray(modelo).replace("RELAÇÃO DE PRODUTOS PARA COMPRA</text>", "COMPRAS DA LOJA</text>"));
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    w->btnImprimeClick();
    EXPECT_TRUE(previa.contains(QStringLiteral("COMPRAS DA LOJA - Usuário:"))) << previa.toStdString();

    // A print that stops never reaches the preview and would leave the previous text in place, so
    // it is emptied first.
    previa.clear();
    QByteArray comScript = modelo;
    // The last closing tag is that of the root, so the unknown element lands inside it and the
    // file stays well-formed.
    const qsizetype fim = comScript.lastIndexOf("</");
    ASSERT_GT(fim, 0);
    comScript.insert(fim, "<script>apaga()</script>\n");
    personaliza(comScript);
    // The same window picks up the new file, so the template is read at each print. No preview
    // appears, and the message names the element that was refused.
    w->btnImprimeClick();
    EXPECT_TRUE(previa.isEmpty());
    ASSERT_FALSE(dialogs.calls().isEmpty());
    EXPECT_TRUE(dialogs.calls().last().text.contains(QStringLiteral("script"))) << dialogs.calls().last().text.toStdString();
    w->hide();
}

// Delete empties the supplier box; Enter moves on like Tab, and leaving the net total, the totals
// panel's last stop, saves the order.
TEST_F(JanelasPedidos, RegisterDeleteKeyAndLeavingTheNetTotalSaves)
{
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra*>(instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    // Keyboard focus needs an active window, and the checks below depend on focus moving.
    w->activateWindow();
    QApplication::processEvents();
    w->btnNovoClick();
    w->dblkcbbFornecedor->setCurrentIndex(w->dblkcbbFornecedor->findData(2));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w->dblkcbbFornecedor, &del);
    EXPECT_EQ(w->dblkcbbFornecedor->currentData().toInt(), 0);
    // Chosen again, as Delete has just emptied the supplier and the order is to be saved.
    w->dblkcbbFornecedor->setCurrentIndex(w->dblkcbbFornecedor->findData(2));
    w->edtComprador->setText(QStringLiteral("rita"));
    w->pesquisa_produto();
    // Entering the line grid stands on "Código", where Enter runs the product search.
    w->grdItens->setCurrentCell(0, 5);
    w->grdItens->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->grdItens->currentColumn(), 1);
    QKeyEvent enterNaGrade(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->grdItens, &enterNaGrade);
    // The product is already in the list, so this message proves that Enter started the search.
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Produto já está na lista: aumente sua quantidade"));
    w->edtTotalLiquido->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->edtTotalLiquido);
    // Set before the key, because leaving the field starts the save and its question while the
    // event is being handled.
    dialogs.answer(DialogButton::Ok);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->edtTotalLiquido, &enter);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), w->edtTotalLiquido);
    // The order has left editing without any click on the save button, and the stored buyer shows
    // that it reached the database.
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(banco.value("select comprador from ordem_compra order by id_ordem_compra desc limit 1"), QStringLiteral("RITA"));
    w->hide();
}

// On a divergent invoice the rows whose count differs from the invoice are red, the others alternate
// white and grey; the partial-quantity cell takes only digits, the comma and the minus sign.
TEST_F(JanelasPedidos, ConferenceItemRowsAndPartialQuantityInput)
{
    // Against the invoice, P300 has 2 of 2, P400 has 4.99 of 5 and P500 has 1 of 1. One hundredth
    // is enough to make P400 differ.
    banco.sql("update nf_entrada set status = 'DIVERGENTE' where id_nf_entrada = 10;"
              "update nf_entrada_itens set qtde_conferida = 2 where id_nf_entrada_itens = 101;"
              "insert into produtos (id_produto, codigo_produto, descricao) values (2, 'P400', 'BUCHA'), (3, 'P500', 'CABO');"
              "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real, qtde_conferida)"
              " values (102, 10, 2, 1, '789002', 5, 4.99), (103, 10, 3, 1, '789003', 1, 1)");
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick();
    ASSERT_EQ(w->itens.size(), 3);
    const QColor vermelho(255, 99, 71), cinza(243, 242, 241);
    // P400 is the second row and would be grey by alternation, so red takes precedence. Its
    // neighbours match and stay white.
    const std::pair<const char*, QColor> esperadas[] = {{"P300", QColor(Qt::white)}, {"P400", vermelho}, {"P500", QColor(Qt::white)}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(esperadas[r].first);
        EXPECT_EQ(w->dbgrd1->item(r, 2)->text(), QString::fromLatin1(esperadas[r].first));
        EXPECT_EQ(w->dbgrd1->item(r, 3)->background().color(), esperadas[r].second);
    }
    // An invoice that is not divergent only alternates.
    dialogs.answer(DialogButton::Ok);
    // The open invoice is given up before its status changes, and hiding and showing the window
    // makes it start afresh.
    w->btnCancelaClick();
    banco.sql("update nf_entrada set status = 'ENTRADA' where id_nf_entrada = 10");
    w->hide();
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick();
    // The counts are as before, so P400 still differs, but without the divergent status its row is
    // merely grey.
    EXPECT_EQ(w->dbgrd1->item(1, 3)->background().color(), cinza);

    QStyleOptionViewItem opcao;
    // Asks the column's delegate for an editor as the grid would when editing starts. The pointer
    // owns the editor and deletes it before the window goes.
    std::unique_ptr<QWidget> editor(w->dbgrd1->itemDelegateForColumn(0)->createEditor(w->dbgrd1->viewport(), opcao,
                                                                                       w->dbgrd1->model()->index(0, 0)));
    auto* e = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_TRUE(e && e->validator());
    const std::pair<const char*, bool> textos[] = {{"12", true}, {"-1", true}, {"2,5", true}, {"2.5", false}, {"1a", false}};
    for (const auto& [texto, aceito] : textos) {
        // validate() may alter its arguments, so each text is copied into a variable.
        QString t = QString::fromLatin1(texto);
        int pos = 0;
        // "2,5" is accepted and "2.5" is not, so the comma is the one decimal sign for this cell.
        EXPECT_EQ(e->validator()->validate(t, pos) == QValidator::Acceptable, aceito) << texto;
    }
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();
    w->hide();
}

// A click on a column title of the product grid sorts the list by that column, numbers as numbers.
TEST_F(JanelasPedidos, ReplenishmentColumnTitleSortsTheList)
{
    // The three columns give three different orders: by code A100, B200, P300; by description
    // ALFA, VELA, ZETA; by stock 2, 9, 12. As text, 12 would come before 2.
    banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (2, 'A100', 'ZETA'), (3, 'B200', 'ALFA');"
              "insert into estoque (codigo, codigo_marca, estoque, est_minimo, preco_custo, ativo) values"
              " (2, 1, 12, 20, 3, 'SIM'), (3, 1, 9, 20, 4, 'SIM')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    const auto codigos = [w] {
        QStringList t;
        for (const auto& i : w->produtos)
            t << i.codigo_produto;
        return t;
    };
    ASSERT_EQ(codigos(), (QStringList{QStringLiteral("A100"), QStringLiteral("B200"), QStringLiteral("P300")}));
    w->dbgrd3->horizontalHeader()->sectionClicked(1); // "Descrição"
    // The list is sorted, and the grid's first row must show the same product.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("B200"), QStringLiteral("P300"), QStringLiteral("A100")}));
    EXPECT_EQ(w->dbgrd3->item(0, 0)->text(), QStringLiteral("B200"));
    w->dbgrd3->horizontalHeader()->sectionClicked(3); // "Estoque": 2 before 9 before 12
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("P300"), QStringLiteral("B200"), QStringLiteral("A100")}));
    // The grid's rows still edit their own product.
    w->dbgrd3->item(0, 7)->setText(QStringLiteral("3"));
    EXPECT_EQ(w->produtos[0].repor, kiv::platform::Decimal::parse(u"3"));
    EXPECT_EQ(w->produtos[0].custo_total, kiv::platform::Decimal::parse(u"15"));
    w->hide();
}

// Counting a divergent invoice again needs the "master" right of the conference, or a supervisor's
// release on the spot; refused, the counts are shown read-only and can still be saved.
TEST_F(JanelasPedidos, DivergentInvoiceNeedsTheMasterRightOrASupervisor)
{
    // The access row of user 9 gives the master right; it is what the supervisor answer will point
    // to further down.
    banco.sql("update nf_entrada set status = 'DIVERGENTE' where id_nf_entrada = 10;"
              "insert into acesso (usuarioid, programa, acesso, master) values (9, 'E1400', 'SIM', 'SIM')");
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnAbrirClick(); // nobody identified
    // One request, naming the conference and the master column.
    EXPECT_EQ(pedidosLiberacao, QStringList{QStringLiteral("E1400/master")});
    EXPECT_FALSE(w->edt4->isEnabled());
    EXPECT_FALSE(w->btnConfirmar->isEnabled());
    // Code box, confirm button and cell editing are all closed off, while saving stays possible.
    EXPECT_EQ(w->dbgrd1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();

    // A query standing on the supervisor's access row is what a successful identification returns.
    kiv::platform::db::Query liberou(banco.dm->dmgeral->UniConnection1);
    liberou.setSql(QStringLiteral("select * from acesso where usuarioid = 9"));
    liberou.open();
    supervisor = &liberou;
    w->btnAbrirClick();
    // The second opening asks again, so a release or refusal holds for one opening and is not
    // remembered.
    EXPECT_EQ(pedidosLiberacao.size(), 2);
    EXPECT_TRUE(w->edt4->isEnabled());
    EXPECT_TRUE(w->btnConfirmar->isEnabled());
    EXPECT_NE(w->dbgrd1->editTriggers(), QAbstractItemView::NoEditTriggers);
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();
    // The query is local to this test while the fixture lives on, so the pointer must not remain.
    supervisor = nullptr;
    w->hide();
}

// "Ver Itens" on a brand lists its items with the company's masks; only "Repor" is typed into, and
// the totals follow it, "Deletar Item" and "Zerar Reposição"; "Imprime" previews the standard list.
TEST_F(JanelasPedidos, BrandItemListEditsDeletesZeroesAndPrints)
{
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/estoque")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/relatorio_compra.fr3"),
                            banco.dir.filePath(QStringLiteral("relatorios/estoque/relatorio_compra.fr3"))));
    // The value mask has three decimals, while the totals of the item list appear with two, which
    // shows that they do not use it.
    banco.sql("update empresa set mascara_qtd = '###,##0.0', mascara_valor_entrada = '#,##0.000';"
              "insert into produtos (id_produto, codigo_produto, descricao, aplicacao) values (2, 'P400', 'CABO DE VELA', 'GOL 1.0');"
              "insert into estoque (codigo, codigo_marca, estoque, est_minimo, preco_custo, ativo) values (2, 1, 1, 3, 2, 'SIM')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // The second page groups by brand, and the search fills the list of the page in front.
    w->pgc1->setCurrentIndex(1);
    w->btnPesquisarClick();
    ASSERT_EQ(w->marcas.size(), 1);
    // EST MÍNIMO: (10 + 3) − (2 + 1) to buy, at 8 × 5 + 2 × 2
    EXPECT_EQ(w->dbgrd1->item(0, 1)->text(), QStringLiteral("10,0"));
    EXPECT_EQ(w->dbgrd1->item(0, 2)->text(), QStringLiteral("44,000"));
    w->dbgrd1->setCurrentCell(0, 0);

    QStringList titulos, repor, editaveis, totais;
    QString custo, aplicacao;
    // Runs inside the modal list opened by "Ver Itens". Each step notes the totals so that the
    // whole sequence can be compared at the end.
    QTimer::singleShot(0, [&] {
        auto* l = dynamic_cast<ui::TfrmOrdem_Compra_Geracao_Produtos*>(QApplication::activeModalWidget());
        if (!l)
            return;
        auto* g = l->grdItens;
        for (int c = 0; c < g->columnCount(); ++c) {
            titulos << g->horizontalHeaderItem(c)->text();
            if (g->item(0, c)->flags() & Qt::ItemIsEditable)
                editaveis << g->horizontalHeaderItem(c)->text();
        }
        for (int r = 0; r < g->rowCount(); ++r)
            repor << g->item(r, 7)->text();
        custo = g->item(0, 10)->text();
        totais << l->medt1->text() + u' ' + l->medt2->text();
        // The application text follows the current row, so P400 has to be selected before it is
        // read.
        g->setCurrentCell(1, 0);
        aplicacao = l->mmoAplicacao->toPlainText();
        g->item(0, 7)->setText(QStringLiteral("4")); // P300: 4 × 5
        totais << l->medt1->text() + u' ' + l->medt2->text();
        g->setCurrentCell(0, 0);
        // Set before deleting, which asks for confirmation.
        dialogs.answer(DialogButton::Ok);
        l->btnDeletarClick();
        totais << l->medt1->text() + u' ' + l->medt2->text();
        // Printed after the deletion and before the zeroing, so the preview lacks P300 but still
        // has a quantity for P400.
        l->btnImprimeClick();
        l->btnZerarClick();
        totais << l->medt1->text() + u' ' + l->medt2->text();
        repor << g->item(0, 7)->text();
        l->reject();
    });
    w->btnVerItensClick();
    QApplication::processEvents();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("Local"),
                                    QStringLiteral("Un"), QStringLiteral("Estoque"), QStringLiteral("Est. Min."), QStringLiteral("Repor"),
                                    QStringLiteral("Sugerida"), QStringLiteral("Qtde Apur NN dias"), QStringLiteral("Pr. Custo"), QString(),
                                    QStringLiteral("Dt Últ Compra"), QStringLiteral("Qtde Últ Compra"), QStringLiteral("Fornec Últ Compra"),
                                    QStringLiteral("Em Compra")}));
    EXPECT_EQ(editaveis, QStringList{QStringLiteral("Repor")});
    EXPECT_EQ(repor, (QStringList{QStringLiteral("8,0"), QStringLiteral("2,0"), QStringLiteral("0,0")}));
    EXPECT_EQ(custo, QStringLiteral("5,000"));
    EXPECT_EQ(aplicacao, QStringLiteral("GOL 1.0"));
    // In order: 8 × 5 + 2 × 2 = 44 for 10 units, 4 × 5 + 4 = 24 for 6, then 4 for 2 once P300 is
    // gone. After zeroing both boxes are blank rather than 0, leaving just the separating space.
    EXPECT_EQ(totais, (QStringList{QStringLiteral("R$ 44,00 10,00"), QStringLiteral("R$ 24,00 6,00"), QStringLiteral("R$ 4,00 2,00"),
                                   QStringLiteral(" ")}));
    EXPECT_TRUE(previa.contains(QStringLiteral("RELAÇÃO DE PRODUTOS PARA COMPRA - Usuário:"))) << previa.toStdString();
    EXPECT_TRUE(previa.contains(QStringLiteral("CABO DE VELA"))) << previa.toStdString();
    EXPECT_FALSE(previa.contains(QStringLiteral("VELA IGNICAO"))) << previa.toStdString(); // the deleted row
    w->hide();
}

// Saving a quotation opens the quotation-supplier dialog: "+" fills the blank last row, the blank row
// itself is not removed, and "Imprimir" previews the quotation once per recipient and records them.
TEST_F(JanelasPedidos, SavedQuotationIsPrintedForEachRecipient)
{
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/estoque")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/ordem_compra.fr3"),
                            banco.dir.filePath(QStringLiteral("relatorios/estoque/ordem_compra.fr3"))));
    // A second recipient besides BETA, so that one quotation has to be printed twice.
    banco.sql("insert into fornecedores (codigo, razao_social, fantasia, email, ativo) values (3, 'GAMA PECAS', 'GAMA', 'gama@gama.test', 'SIM')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra*>(instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btnNovoClick();
    w->cbbTipo->setCurrentText(QStringLiteral("COTAÇÃO"));
    w->dblkcbbFornecedor->setCurrentIndex(w->dblkcbbFornecedor->findData(2));
    w->edtComprador->setText(QStringLiteral("ana"));
    w->pesquisa_produto();
    int linhas = -1;
    // Saving a quotation opens the dialog from within btnGravarClick, so its steps are queued
    // first. Nothing here closes the dialog after "Imprimir"; the print has to do so, or the save
    // would not return.
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<ui::TfrmOrdem_Compra_Fornecedores*>(QApplication::activeModalWidget());
        if (!d)
            return;
        for (int f : {2, 3}) {
            // An entry's data is a list whose first element is the supplier code; the match is
            // made on that, not on the name shown.
            for (int i = 0; i < d->dblkcbbDestinatario->count(); ++i)
                if (d->dblkcbbDestinatario->itemData(i).toStringList().value(0) == QString::number(f))
                    d->dblkcbbDestinatario->setCurrentIndex(i);
            d->btnAdicionaClick();
        }
        // Two recipients and the blank row make three rows, and deleting the blank one leaves all
        // three.
        d->grdDestinatarios->setCurrentCell(2, 0); // the blank last row
        d->btnExcluirClick();
        linhas = d->grdDestinatarios->rowCount();
        d->btnImprimirClick();
    });
    dialogs.answer(DialogButton::Ok); // "Deseja realmente salvar?"
    w->btnGravarClick();
    QApplication::processEvents();
    EXPECT_EQ(linhas, 3);
    ASSERT_EQ(previas.size(), 2);
    for (const QString& p : previas)
        EXPECT_TRUE(p.contains(QStringLiteral("COTAÇÃO DE PREÇOS"))) << p.toStdString();
    // Each preview carries its own recipient's name, in the order in which they were added.
    EXPECT_TRUE(previas[0].contains(QStringLiteral("BETA DISTRIBUIDORA"))) << previas[0].toStdString();
    EXPECT_TRUE(previas[1].contains(QStringLiteral("GAMA PECAS"))) << previas[1].toStdString();
    EXPECT_EQ(banco.value("select string_agg(id_fornecedor::text, ',' order by id_fornecedor) from ordem_compra_fornecedor"),
              QStringLiteral("2,3"));
    // After the dialog the window lists the recipients by their short names.
    QStringList lista;
    for (int i = 0; i < w->lstFornecedoresCotacao->count(); ++i)
        lista << w->lstFornecedoresCotacao->item(i)->text();
    EXPECT_EQ(lista, (QStringList{QStringLiteral("BETA"), QStringLiteral("GAMA")}));
    w->hide();
}

// Removing a line from the split keeps the suppliers chosen and the quantities typed in the other lines,
// and those are what the new orders get.
TEST_F(JanelasPedidos, SplitLineRemovalKeepsTheOtherLinesChoices)
{
    // Three lines with different quantities (2, 3, 5), so a choice that slipped to another row
    // would be seen.
    banco.sql("insert into fornecedores (codigo, razao_social, fantasia, ativo) values (3, 'GAMA PECAS', 'GAMA', 'SIM');"
              "insert into produtos (id_produto, codigo_produto, descricao) values (2, 'P400', 'BUCHA'), (3, 'P500', 'CABO');"
              "insert into ordem_compra (id_ordem_compra, tipo, situacao, id_fornecedor, comprador, data) values"
              " (95, 'COTAÇÃO', 'NAO ATUALIZADA', 2, 'ANA', '2026-12-01');"
              "insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca, quantidade, preco, total) values"
              " (95, 1, 1, 1, 2, 10, 20), (95, 2, 2, 1, 3, 4, 12), (95, 3, 3, 1, 5, 1, 5)");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra*>(instancia(QStringLiteral("TfrmOrdem_Compra")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // The window opens on the one stored order, which the split then works on.
    ASSERT_EQ(w->ordem().id, 95);
    QStringList restantes;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<ui::TfrmOrdem_Compra_Desmembramento*>(QApplication::activeModalWidget());
        if (!d)
            return;
        auto* g = d->grdItens;
        // Column 4 holds a combo box in each row, which the cast relies on; the supplier is chosen
        // by its code.
        const auto fornecedor = [g](int r, int codigo) {
            auto* c = static_cast<QComboBox*>(g->cellWidget(r, 4));
            c->setCurrentIndex(c->findData(codigo));
        };
        fornecedor(1, 2);
        fornecedor(2, 3);
        g->item(2, 2)->setText(QStringLiteral("7"));
        // Removing the first row moves the other two up by one, and their supplier and quantity
        // have to move with them.
        g->setCurrentCell(0, 0);
        dialogs.answer(DialogButton::Ok); // "Deseja realmente excluir este item?"
        d->btnExcluirItemClick();
        for (int r = 0; r < g->rowCount(); ++r)
            restantes << g->item(r, 0)->text() + u' ' + g->item(r, 2)->text() + u' '
                             + static_cast<QComboBox*>(g->cellWidget(r, 4))->currentText();
        // Answers no to deleting the quotation, so it must remain beside the new orders.
        dialogs.answer(DialogButton::Cancel); // "Deseja deletar a cotação?"
        d->btnGravarClick();
        if (d->isVisible()) // refused: the test fails below instead of waiting
            d->reject();
    });
    w->btnDesmembrarClick();
    QApplication::processEvents();
    EXPECT_EQ(restantes, (QStringList{QStringLiteral("BUCHA 3 BETA"), QStringLiteral("CABO 7 GAMA")}));
    // Reads as supplier:product x quantity. BUCHA goes to supplier 2 with its original 3, CABO to
    // supplier 3 with the typed 7, and the removed product 1 to nobody.
    EXPECT_EQ(banco.value("select string_agg(o.id_fornecedor || ':' || i.id_produto || 'x' || i.quantidade::int, ',' order by o.id_fornecedor)"
                          " from ordem_compra o join itens_ordem_compra i on i.id_ordem_compra = o.id_ordem_compra"
                          " where o.tipo = 'ORDEM COMPRA'"),
              QStringLiteral("2:2x3,3:3x7"));
    // The quotation keeps its three lines: the removal applied to the split alone.
    EXPECT_EQ(banco.value("select count(*) from itens_ordem_compra where id_ordem_compra = 95"), QStringLiteral("3"));
    w->hide();
}
