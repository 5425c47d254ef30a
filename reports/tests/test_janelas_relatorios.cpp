// The report windows as the program registers them: the right of each window, the kind that locks
// the order, and the run button handing the report with its title.
#include "reports/ui/JanelasCadastros.h"
#include "reports/ui/JanelasRelatorios.h"
#include "reports/ui/TfrmProdutos_Vendedor.h"
#include "reports/ui/TfrmRel_Pedidos.h"

#include "platform/db/MemDataset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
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

// Stands for a register window: its list (dsTabela) is left on the row the test chose.
class CadastroFalso : public QDialog {
public:
    explicit CadastroFalso(const char* chave = "codigo") : m_chave(QLatin1String(chave))
    {
        lista.addField(m_chave, platform::db::FieldType::Integer);
        lista.createDataset();
        auto* ds = new platform::ui::DataSource(this);
        ds->setObjectName(QStringLiteral("dsTabela"));
        ds->setDataset(&lista);
    }
    // Leaves the list on `codigo` (0: an empty list) and closes as the user did.
    void deixaEm(int codigo, int fecha)
    {
        lista.emptyDataset();
        if (codigo) {
            lista.append();
            lista.fieldByName(m_chave).setAsInteger(codigo);
            lista.post();
        }
        resultado = fecha;
    }
    int exec() override
    {
        ++aberturas;
        return resultado;
    }
    platform::db::MemDataset lista;
    int resultado = Accepted;
    int aberturas = 0;

private:
    QString m_chave;
};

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
                c.janela = [this](const QString& classe) { return janelas.value(classe); };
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
    QMap<QString, QDialog*> janelas;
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
                             {"TfrmRel_Produtos_CST_00", ""}, {"TfrmProdutos_Vendedor", ""}};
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

TEST_F(JanelasRelatorios, BotaoDeConsultaCopiaAChaveDaLinhaDeixada)
{
    direitos.insert(QStringLiteral("R2700"));
    CadastroFalso vendedores;
    CadastroFalso clientes("id_cliente");
    janelas.insert(QStringLiteral("TfrmCad_Vendedores"), &vendedores);
    janelas.insert(QStringLiteral("TfrmCad_Clientes"), &clientes);
    auto w = abre<TfrmRel_Clientes>("TfrmRel_Clientes");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    banco.sql("insert into vendedores (codigo, nome, ativo) values (2, 'WALTER', 'SIM')");
    auto* botao = w->findChild<QPushButton*>(QStringLiteral("btnVendedor"));
    ASSERT_TRUE(botao);
    struct Caso {
        const char* nome;
        int codigo;
        int fecha;
        QString esperado;
    };
    const Caso casos[] = {
        {"chosen", 1, QDialog::Accepted, QStringLiteral("VERA")},
        {"added in the register meanwhile", 2, QDialog::Accepted, QStringLiteral("WALTER")},
        {"closed without choosing still copies", 1, QDialog::Rejected, QStringLiteral("VERA")},
        {"an empty list leaves the combo", 0, QDialog::Accepted, QStringLiteral("VERA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        vendedores.deixaEm(c.codigo, c.fecha);
        botao->click();
        EXPECT_EQ(w->cbbVendedor->currentText(), c.esperado);
    }
    EXPECT_EQ(vendedores.aberturas, 4);

    // The customer combo counts only for the record card, and so does its button.
    clientes.deixaEm(1, QDialog::Accepted);
    auto* cliente = w->findChild<QPushButton*>(QStringLiteral("btnCliente"));
    cliente->click();
    EXPECT_EQ(clientes.aberturas, 0);
    w->cbbTipo->setCurrentText(QStringLiteral("FICHA"));
    cliente->click();
    EXPECT_EQ(clientes.aberturas, 1);
    EXPECT_EQ(w->cbbCliente->currentText(), QStringLiteral("ANA"));

    // A window this version lacks is said so.
    w->findChild<QPushButton*>(QStringLiteral("btnRepresentante"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Esta tela não está disponível nesta versão do sistema.")});
    w->close();
}

TEST_F(JanelasRelatorios, DataQueNaoEDataRecusadaAoSair)
{
    direitos << QStringLiteral("R3600") << QStringLiteral("R3300");
    struct Caso {
        const char* classe;
        int apagados;  // digits of the day rubbed out before leaving
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"TfrmRel_Devolucao", 2, {QStringLiteral("Data inválida")}},
        {"TfrmRel_Devolucao", 0, {}},
        {"TfrmRel_Servicos", 2, {QStringLiteral("Data Invalida!")}},
        {"TfrmRel_Servicos", 0, {}},
        {"TfrmRel_Pedidos", 2, {}},  // no check there: the last date stays
    };
    direitos << QStringLiteral("R3500");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.classe) + " " + std::to_string(c.apagados));
        dialogs.clear();
        auto w = fabricas.value(QLatin1String(c.classe))();
        w->show();
        QApplication::processEvents();
        auto* d = w->findChild<QDateEdit*>(QStringLiteral("dtp1"));
        ASSERT_TRUE(d);
        d->setEnabled(true);
        auto* texto = d->findChild<QLineEdit*>();
        ASSERT_TRUE(texto);
        texto->setCursorPosition(2);
        for (int i = 0; i < c.apagados; ++i)
            QTest::keyClick(d, Qt::Key_Backspace);
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d, &saida);
        EXPECT_EQ(dialogs.texts(), c.mensagens);
        w->close();
    }
}

} // namespace
} // namespace kiv::reports::ui
