#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/JanelasPedidosCompra.h"
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "purchasing/pedidos/ui/TfrmRelatoriosCompra.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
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

TEST_F(JanelasPedidos, ReceivedOrdersReportSumsLineTotals)
{
    banco.sql("insert into ordem_compra (id_ordem_compra, tipo, situacao, id_fornecedor, data) values (94, 'ORDEM COMPRA', 'ATUALIZADA', 2, '2026-10-02');"
              "insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca, quantidade, preco, total) values"
              " (94, 1, 1, 1, 3, 10, 30), (94, 2, 1, 1, 2, 5.5, 11)");
    auto* w = dynamic_cast<ui::TfrmRelatoriosCompra*>(instancia(QStringLiteral("TfrmRel_OC_Recebidas")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->btn3Click();
    EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Preencher os campos com as datas"));
    w->MEDDataInicio->setText(QStringLiteral("01/10/2026"));
    w->MEDDataFim->setText(QStringLiteral("31/10/2026"));
    w->btn3Click();
    EXPECT_TRUE(previa.contains(QStringLiteral("RELATÓRIO DE ORDENS DE COMPRAS RECEBIDAS - DATA: 01/10/2026 A 31/10/2026"))) << previa.toStdString();
    // 3 × 10.00 + 2 × 5.50, not the unit prices' 15.50
    EXPECT_TRUE(previa.contains(QRegularExpression(QStringLiteral("Total:\\s+41,00")))) << previa.toStdString();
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
