#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/JanelasPedidosCompra.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace kiv::purchasing::pedidos;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::testing::BancoTeste;

namespace {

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
        ui::ServicosPedidos s = servicosPedidos(
            *banco.dm, dialogs, [this](const QString& codigo, const QString&) { return direitos.contains(codigo); },
            banco.dir.path() + u'/', banco.dir.path(), {}, [this](const QString& classe) { return instancia(classe); });
        s.pesquisaProduto = [](QWidget*) -> std::optional<ui::ProdutoPesquisado> {
            return ui::ProdutoPesquisado{1, 1, QStringLiteral("P300"), QStringLiteral("VELA IGNICAO"), QStringLiteral("BOSCH")};
        };
        s.previa = [this](kiv::platform::report::ReportDocument& r, QWidget*) {
            const QString arquivo = banco.dir.filePath(QStringLiteral("previa.txt"));
            kiv::platform::report::exportText(r, arquivo, 200);
            QFile f(arquivo);
            previa = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        registraJanelasPedidosCompra([this](const QString& classe, auto fabrica) { fabricas[classe] = std::move(fabrica); },
                                     [s] { return s; }, {});
    }

    QDialog* instancia(const QString& classe)
    {
        auto& w = janelas[classe];
        if (!w && fabricas.count(classe))
            w = fabricas[classe]();
        return w.get();
    }

    BancoTeste banco{QStringLiteral("janelas_pedidos")};
    FakeDialogService dialogs;
    QSet<QString> direitos{QStringLiteral("E1300"), QStringLiteral("E1400")};
    std::map<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    std::map<QString, std::unique_ptr<QDialog>> janelas;
    QString previa;
};

} // namespace

TEST_F(JanelasPedidos, ConferenceNeedsItsRightAndKeepsCountsWhenClosed)
{
    direitos.remove(QStringLiteral("E1400"));
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.calls().isEmpty());
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(w->isVisible());

    direitos.insert(QStringLiteral("E1400"));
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
    ASSERT_EQ(w->itens.size(), 1);
    EXPECT_EQ(w->itens[0].qtd, kiv::platform::Decimal(1));
    EXPECT_TRUE(w->btnSalvar->isEnabled());
}

TEST_F(JanelasPedidos, ConferredListDetailsShowTheInvoiceItems)
{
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
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<ui::TfrmNf_Entrada_Conferencia_Detalhes*>(QApplication::activeModalWidget());
        if (!d)
            return;
        titulo = d->windowTitle();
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
    banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (2, 'A100', 'BUCHA');"
              "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, ceantrib, qtde_real) values"
              " (102, 10, 2, 1, '789002', 5);"
              "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status) values"
              " (12, 1200, 2, '2026-11-02', 'LIBERADA'), (13, 99, 2, '2026-11-03', 'GUARDADA')");
    auto* w = dynamic_cast<ui::TfrmNF_Entrada_Conferencia*>(instancia(QStringLiteral("TfrmNF_Entrada_Conferencia")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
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
    w->dbgrd1->horizontalHeader()->sectionClicked(6); // "Cód.Barras"
    EXPECT_EQ(codigos(w->dbgrd1, 2), (QStringList{QStringLiteral("P300"), QStringLiteral("A100")}));
    EXPECT_EQ(w->itens[0].codigo, QStringLiteral("P300"));
    EXPECT_EQ(w->dbgrd1->currentRow(), 0);
    w->dbgrd1->horizontalHeader()->sectionClicked(2); // "Cód.Produto"
    EXPECT_EQ(codigos(w->dbgrd1, 2), (QStringList{QStringLiteral("A100"), QStringLiteral("P300")}));

    w->btnConsultarClick();
    w->dbgrd2->setCurrentCell(2, 0);
    w->dbgrd2->horizontalHeader()->sectionClicked(1); // "Núm. Nota", by number rather than as text
    EXPECT_EQ(codigos(w->dbgrd2, 1), (QStringList{QStringLiteral("99"), QStringLiteral("500"), QStringLiteral("1200")}));
    EXPECT_EQ(w->dbgrd2->currentRow(), 0);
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
    const int numero = w->ordem().id;
    w->dblkcbbFornecedor->setCurrentIndex(w->dblkcbbFornecedor->findData(2));
    w->edtComprador->setText(QStringLiteral("joao"));
    w->pesquisa_produto();
    w->pesquisa_produto(); // the same product again
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Produto ja está na lista aumenta sua quantidade"));
    ASSERT_EQ(w->linhas().size(), 1);
    dialogs.answer(DialogButton::Ok);
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(banco.value("select comprador || ' ' || total_liquido from ordem_compra where id_ordem_compra = (select max(id_ordem_compra) from ordem_compra)"),
              QStringLiteral("JOAO 5"));

    w->btnNovoClick();
    EXPECT_GT(w->ordem().id, numero);
    dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    EXPECT_EQ(banco.value("select situacao || ' ' || menagem from ordem_compra order by id_ordem_compra desc limit 1"),
              QStringLiteral("EXCLUIDA OC CANCELADA PELO USUÁRIO"));
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentShowsTheProductsFirstPicture)
{
    const QString fotos = banco.dir.filePath(QStringLiteral("fotos")) + u'/';
    ASSERT_TRUE(QDir().mkpath(fotos));
    {
        QFile ini(banco.dir.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[GERAL]\r\nCAMINHO_FOTOS=%1\r\n").arg(fotos).toUtf8());
    }
    QImage foto(8, 6, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(fotos + QStringLiteral("p300.png")));
    banco.sql("insert into produtos_imagem (id_produto, imagem) values (1, 'p300.png'), (1, 'outra.png')");
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    EXPECT_EQ(w->img1->pixmap().size(), QSize(8, 6));
    // A file that cannot be loaded clears the picture.
    banco.sql("update produtos_imagem set imagem = 'falta.png' where imagem = 'p300.png'");
    w->btnPesquisarClick();
    EXPECT_TRUE(w->img1->pixmap().isNull());
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentGridColumnsFollowTheScreenLayout)
{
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
        const int c = g->horizontalHeader()->logicalIndex(v);
        if (g->isColumnHidden(c))
            continue;
        titulos << g->horizontalHeaderItem(c)->text();
        valores << g->item(0, c)->text();
    }
    // In `posicao` order; the field the list lacks is passed over; every field not named is hidden.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Produto"), QStringLiteral("Mínimo"), QStringLiteral("Cód.")}));
    EXPECT_EQ(valores, (QStringList{QStringLiteral("VELA IGNICAO"), QStringLiteral("10,000"), QStringLiteral("P300")}));
    w->hide();
}

TEST_F(JanelasPedidos, ReplenishmentListPrintsItsTotals)
{
    ASSERT_TRUE(QDir(banco.dir.path()).mkpath(QStringLiteral("relatorios/estoque")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/relatorio_compra.fr3"),
                            banco.dir.filePath(QStringLiteral("relatorios/estoque/relatorio_compra.fr3"))));
    auto* w = dynamic_cast<ui::TfrmOrdem_Compra_Geracao2*>(instancia(QStringLiteral("TfrmOrdem_Compra_Geracao2")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->cbbcomprar->setCurrentText(QStringLiteral("TODOS"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->produtos.size(), 1);
    EXPECT_EQ(w->medt1->text(), QStringLiteral("R$ 40,00"));
    w->btnImprimeClick();
    EXPECT_TRUE(previa.contains(QStringLiteral("RELAÇÃO DE PRODUTOS PARA COMPRA - Usuário:"))) << previa.toStdString();
    EXPECT_TRUE(previa.contains(QRegularExpression(QStringLiteral("Custo Total:\\s*40,00")))) << previa.toStdString();
    w->hide();
}
