// The report windows as the program registers them: the right of each window, the kind that locks
// the order, and the run button handing the report with its title.
#include "reports/ui/JanelasCadastros.h"
#include "reports/ui/JanelasRelatorios.h"
#include "reports/ui/TfrmProdutos_Vendedor.h"
#include "reports/ui/TfrmRel_OS.h"
#include "reports/ui/TfrmRel_Pedidos.h"

#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports::ui {
namespace {

QString texto(platform::report::Report& r)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.txt"));
    platform::report::exportText(r, arquivo);
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class JanelasRelatorios : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'INATIVO', 'NAO');"
                  "insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM');"
                  "insert into fornecedores (codigo, razao_social, ativo) values (1, 'ALFA', 'SIM');"
                  "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao, total_liquido) values"
                  " (7, current_date, 1, 1, 'ATENDIDO', 12.50)");
        registraJanelasRelatorios(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] {
                shell::ui::CadastroContext c {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}};
                c.tem_permissao = [this](const QString& codigo, const QString& coluna) {
                    return coluna == QLatin1String("ACESSO") && direitos.contains(codigo);
                };
                return c;
            },
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
    }
    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        auto w = fabricas.value(QLatin1String(classe))();
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }

    shell::testing::BancoTeste banco {QStringLiteral("reports_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    QSet<QString> direitos;
};

TEST_F(JanelasRelatorios, DireitoDeCadaJanela)
{
    struct Caso {
        const char* classe;
        const char* codigo;   // "": none
    };
    const QList<Caso> casos {{"TfrmRel_Pedidos", "R3500"}, {"TfrmRel_Devolucao", "R3600"}, {"TfrmRel_Clientes", "R2700"},
                             {"TfrmRel_Aniversariantes", "R3700"}, {"TfrmRel_Produtos", "R3100"},
                             {"TfrmRel_Representantes", "R2800"}, {"TfrmRel_Vendedores", "R3000"},
                             {"TfrmRel_Transportadoras", "R3200"}, {"TfrmRel_Servicos", "R3300"}, {"TfrmRel_Tecnicos", "R3400"},
                             {"TfrmRel_Produtos_CST_00", ""}, {"TfrmProdutos_Vendedor", ""},
                             {"TfrmRel_OS", "O0200"}, {"TfrmRel_OS_Abertas", "O0200"}, {"TfrmRel_OS_Fechadas", "O0200"},
                             {"TfrmRel_os_horas", "O0200"}, {"TfrmRel_OS_Total_Horas_Dia", "O0200"}, {"TfrmRel_OS_Clientes", "O0200"},
                             {"TfrmRel_OS_Placas", "O0200"}, {"TfrmRel_Resumo_Servicos", "O0200"}, {"TfrmRel_OS_Tecnicos", "O0200"},
                             {"TfrmRel_OS_Nao_Faturadas", "O0200"}, {"TfrmRel_OS_Previsao_Entrega", "O0200"},
                             {"TfrmRel_OS_Compras_por_OS", "O0200"}, {"TfrmRel_OS_Rentabilidade", "O0200"},
                             {"TfrmRel_OS_Servicos_por_Grupo", "O0200"}};
    for (const auto& c : casos) {
        for (const bool com : {false, true}) {
            direitos.clear();
            if (com)
                direitos.insert(QLatin1String(c.codigo));
            dialogs.clear();
            ASSERT_TRUE(fabricas.contains(QLatin1String(c.classe))) << c.classe;
            auto w = fabricas.value(QLatin1String(c.classe))();
            w->show();
            QApplication::processEvents();
            const bool negado = !com && *c.codigo;
            EXPECT_EQ(dialogs.texts(), negado ? QStringList {QStringLiteral("Acesso negado para seu usuário!")} : QStringList {})
                << c.classe << " " << com;
            EXPECT_EQ(w->isVisible(), !negado) << c.classe << " " << com;
            w->close();
        }
    }
}

TEST_F(JanelasRelatorios, FornecedoresConfereODireitoAoRodar)
{
    auto w = abre<TfrmRel_Cadastro>("TfrmRel_Fornecedores");
    ASSERT_TRUE(w);
    bool mostrou = false;
    w->mostra = [&](platform::report::Report&) { mostrou = true; };
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    w->btnVisualizar->click();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Acesso negado para seu usuário!")});
    EXPECT_FALSE(mostrou);
    EXPECT_FALSE(w->isVisible());
    dialogs.clear();
    direitos.insert(QStringLiteral("R2900"));
    w->show();
    w->btnVisualizar->click();
    EXPECT_TRUE(mostrou);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelasRelatorios, PedidosSinteticoTravaAOrdemEVisualiza)
{
    direitos.insert(QStringLiteral("R3500"));
    auto w = abre<TfrmRel_Pedidos>("TfrmRel_Pedidos");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(w->dtp1->isEnabled());
    EXPECT_EQ(w->cbbOrigem->currentText(), QStringLiteral("TODOS"));
    // Only active customers can be chosen.
    EXPECT_EQ(w->cbbCliente->findText(QStringLiteral("INATIVO")), -1);
    EXPECT_GE(w->cbbCliente->findText(QStringLiteral("ANA")), 0);
    w->cbbTipo->setCurrentText(QStringLiteral("SINTETICO"));
    EXPECT_EQ(w->cbbOrdem->currentText(), QStringLiteral("CLIENTE"));
    EXPECT_FALSE(w->cbbOrdem->isEnabled());
    w->cbbTipo->setCurrentText(QStringLiteral("NORMAL"));
    EXPECT_EQ(w->cbbOrdem->currentText(), QStringLiteral("CLIENTE"));
    EXPECT_TRUE(w->cbbOrdem->isEnabled());
    QString impresso;
    w->mostra = [&](platform::report::Report& r) { impresso = texto(r); };
    w->btnVisualizar->click();
    EXPECT_TRUE(impresso.contains(QStringLiteral("RELAÇÃO DE PEDIDOS          ORDEM: CLIENTE"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("LOJA KIV")));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelasRelatorios, ProdutosVendedorPesquisaEDataInvalida)
{
    auto w = abre<TfrmProdutos_Vendedor>("TfrmProdutos_Vendedor");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    w->btnPesquisar->click();
    ASSERT_EQ(w->grdPesquisa->rowCount(), 1);
    EXPECT_EQ(w->grdPesquisa->item(0, 0)->text(), QStringLiteral("VERA"));
    w->dtp1->setDate(QDate::currentDate().addDays(1));
    w->btnPesquisar->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Data Inválida")});
    EXPECT_EQ(w->grdPesquisa->rowCount(), 1);
}

TEST_F(JanelasRelatorios, OsListaDeStatusPeloTipoDeData)
{
    direitos.insert(QStringLiteral("O0200"));
    auto w = abre<TfrmRel_OS>("TfrmRel_OS");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    auto itens = [&] {
        QStringList out;
        for (int i = 0; i < w->cbb4->count(); ++i)
            out << w->cbb4->itemText(i);
        return out;
    };
    EXPECT_TRUE(w->rb1->isChecked());
    EXPECT_EQ(itens().size(), 11);
    EXPECT_EQ(w->dtp1->date(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    w->cbb4->setCurrentText(QStringLiteral("GARANTIA"));
    w->rb2->click();
    EXPECT_EQ(itens(), (QStringList {"TODOS", "ENTREGUE", "AG RETIRADA"}));
    EXPECT_EQ(w->cbb4->currentText(), QStringLiteral("TODOS"));
    w->cbb4->setCurrentText(QStringLiteral("ENTREGUE"));
    w->rb1->click();
    EXPECT_EQ(itens().size(), 11);
    EXPECT_EQ(w->cbb4->currentText(), QStringLiteral("TODOS"));
    // Only active customers; the window opens with none chosen.
    EXPECT_EQ(w->dblkcbbCODIGO_CLIENTE->findText(QStringLiteral("INATIVO")), -1);
    EXPECT_EQ(w->dblkcbbCODIGO_CLIENTE->currentIndex(), -1);
    w->cbb1->setCurrentText(QStringLiteral("RESUMO"));
    QString impresso;
    w->mostra = [&](platform::report::Report& r) { impresso = texto(r); };
    w->btnVisualizar->click();
    EXPECT_TRUE(impresso.contains(QStringLiteral("Relação de OS Geradas     Periodo: "))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("LOJA KIV")));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelasRelatorios, OsMensagensDaJanela)
{
    direitos.insert(QStringLiteral("O0200"));
    struct Caso {
        const char* classe;
        std::function<void(TfrmRel_OS&)> ajusta;
        const char* mensagem;   // "": the report shows
    };
    const QList<Caso> casos {
        {"TfrmRel_OS_Clientes", {}, "Escolha um cliente para gerar o relatório"},
        {"TfrmRel_OS_Placas", {}, "Escolha uma placa para gerar o relatório"},
        {"TfrmRel_OS_Servicos_por_Grupo", {}, "Escolha um grupo de serviços para gerar o relatório"},
        {"TfrmRel_OS_Rentabilidade", [](TfrmRel_OS& w) { w.edt1->setText(QStringLiteral("12,5")); }, "Relátório não pode ser gerado!"},
        {"TfrmRel_OS_Rentabilidade", {}, ""},
        {"TfrmRel_OS_Clientes", [](TfrmRel_OS& w) { w.dblkcbbCODIGO_CLIENTE->setCurrentText(QStringLiteral("ANA")); }, ""},
    };
    for (const auto& c : casos) {
        auto w = abre<TfrmRel_OS>(c.classe);
        ASSERT_TRUE(w) << c.classe;
        w->show();
        QApplication::processEvents();
        if (c.ajusta)
            c.ajusta(*w);
        bool mostrou = false;
        w->mostra = [&](platform::report::Report&) { mostrou = true; };
        dialogs.clear();
        w->btnVisualizar->click();
        EXPECT_EQ(dialogs.texts(), *c.mensagem ? QStringList {QString::fromUtf8(c.mensagem)} : QStringList {}) << c.classe;
        EXPECT_EQ(mostrou, !*c.mensagem) << c.classe;
    }
}

} // namespace
} // namespace kiv::reports::ui
