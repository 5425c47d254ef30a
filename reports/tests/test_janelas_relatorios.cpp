// The report windows as the program registers them: the right of each window, the kind that locks
// the order, and the run button handing the report with its title.
#include "reports/ui/JanelasAnalise.h"
#include "reports/ui/JanelasCadastros.h"
#include "reports/ui/JanelasImpostos.h"
#include "reports/ui/JanelasListasPreco.h"
#include "reports/ui/JanelasNotas.h"
#include "reports/ui/JanelasRelatorios.h"
#include "reports/ui/TfrmProdutos_Vendedor.h"
#include "reports/ui/TfrmComissao_Vendedor.h"
#include "reports/ui/TfrmMarketplace.h"
#include "reports/ui/TfrmGerenciais_Arquivos.h"
#include "reports/ui/TfrmRel_Gerenciais.h"
#include "reports/ui/TfrmRel_OS.h"
#include "reports/ui/TfrmRel_Pedidos.h"
#include "reports/ui/TfrmRel_Vendas_Marcas.h"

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
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace QString
// itself lives in. The two macros open that namespace when Qt was built inside one and expand to
// nothing otherwise. With it a failed EXPECT_EQ shows the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports::ui {
namespace {

// Gives back what a report prints, so the tests can search it for titles and rows. The report goes
// through the plain text export into a file, which is read back as UTF-8. If the file can't be
// opened the result is an empty string, and the caller's contains() check then fails.
QString texto(platform::report::Report& r)
{
    // The directory and the file in it are removed when dir is destroyed on return. f is declared
    // later and so is closed first, and the text has already been copied into the returned string.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.txt"));
    platform::report::exportText(r, arquivo);
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Stands for a register window: its list (dsTabela) is left on the row the test chose.
class CadastroFalso : public QDialog {
public:
    // chave is the name of the list's key column, "codigo" unless the test says otherwise. The
    // customers' register needs "id_cliente", the key of the clientes table in this test's data.
    explicit CadastroFalso(const char* chave = "codigo") : m_chave(QLatin1String(chave))
    {
        lista.addField(m_chave, platform::db::FieldType::Integer);
        lista.createDataset();
        // The source is a child of the dialog and carries the object name, so code that holds only
        // a QDialog pointer can reach the list by searching its children.
        auto* ds = new platform::ui::DataSource(this);
        ds->setObjectName(QStringLiteral("dsTabela"));
        ds->setDataset(&lista);
    }
    // Leaves the list on `codigo` (0: an empty list) and closes as the user did.
    void deixaEm(int codigo, int fecha)
    {
        // Emptying first means the list holds at most one row, whatever the call before it left.
        // deixaEm(2, ...) leaves a single row with key 2, and the posted row is the current one;
        // deixaEm(0, ...) leaves no row at all.
        lista.emptyDataset();
        if (codigo) {
            lista.append();
            lista.fieldByName(m_chave).setAsInteger(codigo);
            lista.post();
        }
        resultado = fecha;
    }
    // Replaces the modal loop: nothing is shown and nothing waits for a user. The result prepared
    // by deixaEm comes back at once, so a button that opens the register runs to its end inside
    // click().
    int exec() override
    {
        ++aberturas;
        return resultado;
    }
    platform::db::MemDataset lista;
    int resultado = Accepted;
    // Counts the exec() calls. It is how a test tells a button that opened the register from one
    // that did nothing.
    int aberturas = 0;

private:
    QString m_chave;
};

// Builds the report windows through the program's own registration, but against a test database,
// recorded messages and rights held in a set. GoogleTest makes a new fixture for each TEST_F, so
// rights, messages and registers put in by one test do not reach the next.
class JanelasRelatorios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each name here is one some test looks for: LOJA KIV in the report heading, INATIVO as
        // the customer a combo must leave out, VERA as the one seller. Order 7 is dated
        // current_date so that it falls within the windows' default periods that include today.
        banco.sql("insert into empresa (fantasia) values ('LOJA KIV');"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'INATIVO', 'NAO');"
                  "insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM');"
                  "insert into fornecedores (codigo, razao_social, ativo) values (1, 'ALFA', 'SIM');"
                  "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao, total_liquido) values"
                  " (7, current_date, 1, 1, 'ATENDIDO', 12.50)");
        // The registration gets three things: where to put each factory, how to obtain a context,
        // and the resources directory under KIV_SOURCE_DIR. Here the factories go into a map by
        // class name, so a test can build any window without the main program.
        registraJanelasRelatorios(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] {
                // The context refers to the fixture's dialogs and data modules rather than owning
                // them, so a window must not outlive the fixture. The tests keep their windows in
                // local variables, which are gone before the fixture is.
                shell::ui::CadastroContext c {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}};
                // Only the ACESSO column can be granted; a question about another column gets a
                // no. The set is read at the moment of the question, so a right inserted after the
                // window was built still counts.
                c.tem_permissao = [this](const QString& codigo, const QString& coluna) {
                    return coluna == QLatin1String("ACESSO") && direitos.contains(codigo);
                };
                // Returns null for a class the test did not put in janelas. The last step of the
                // register button test depends on that.
                c.janela = [this](const QString& classe) { return janelas.value(classe); };
                return c;
            },
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
    }
    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        // The class name must be one that was registered. For an unknown name value() yields an
        // empty std::function, and calling it throws std::bad_function_call, which ends the test.
        auto w = fabricas.value(QLatin1String(classe))();
        // The cast is checked, so a class registered with another window type gives null. That is
        // why callers assert the pointer before using it.
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }

    // Declared first, so it is destroyed last, after the factories and the dialog service that sit
    // beside it.
    shell::testing::BancoTeste banco {QStringLiteral("reports_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    QSet<QString> direitos;
    // Plain pointers, not owned: the registers are local variables of the test that inserts them.
    QMap<QString, QDialog*> janelas;
};

// Opens each listed window twice, first without its right and then with it. TfrmRel_Fornecedores
// is not in the table because it opens for anyone and asks for its right when the report is run;
// it has a test of its own.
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
                             {"TfrmRel_Produtos_CST_00", ""}, {"TfrmProdutos_Vendedor", ""}, {"TfrmRel_Gerenciais", ""}, {"TfrmComissao_Vendedor", ""}, {"TfrmRel_Vendas_Marcas", ""},
                             {"TfrmRel_Custo_Venda", ""}, {"TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce", ""}, {"TfrmRel_Notas_Cfop", ""},
                             {"TfrmRel_Transportadora_Fretes", ""}, {"TfrmGerenciais_Arquivos", ""},
                             {"TfrmNF_CST_Piscofins", ""}, {"TfrmRel_NF_CST_ICM", ""}, {"TfrmRel_Notas_Emitidas_NCM", ""},
                             {"TfrmRel_Fat_Produtos_Monofasicos", ""}, {"TfrmProdutos_cst_00_icm_0", ""},
                             {"TfrmRel_ProdutosCusto", ""}, {"TfrmRel_Lista_Preco", ""},
                             {"TfrmRel_Faturamento_Grupo", ""}, {"TfrmRel_Clientes_Movimento_Compra", ""},
                             {"TfrmRel_Pedidos_Abaixo_Margem_Min", ""}, {"TfrmRel_Resumo_Fisico_Vendas", ""}, {"TfrmRel_Apuracao", ""}, {"TfrmMarketplace", ""},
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
            // Messages pile up in the service, so they are cleared for each opening. Otherwise the
            // refusal from the first pass would still be there when the second expects none.
            dialogs.clear();
            ASSERT_TRUE(fabricas.contains(QLatin1String(c.classe))) << c.classe;
            auto w = fabricas.value(QLatin1String(c.classe))();
            w->show();
            // Lets events posted while showing be handled before the checks, so a window that
            // closes itself through the event loop has had its turn.
            QApplication::processEvents();
            // A refusal is due only when the window has a right and the user lacks it.
            // TfrmRel_Pedidos without R3500 gives the message and is not visible; with R3500 it
            // gives no message and stays open.
            const bool negado = !com && *c.codigo;
            EXPECT_EQ(dialogs.texts(), negado ? QStringList {QStringLiteral("Acesso negado para seu usuário!")} : QStringList {})
                << c.classe << " " << com;
            EXPECT_EQ(w->isVisible(), !negado) << c.classe << " " << com;
            w->close();
        }
    }
}

TEST_F(JanelasRelatorios, CurvaAbcHabilitaOsFiltrosDeCadaRelatorioEPedeUmNoDeClientesProdutos)
{
    // Gives order 7 one line, two pieces of P1 with the brand ACME, at the order's own total of
    // 12.50. The order is also marked VENDA, the sale type the window has chosen when it opens, so
    // the default filter should find it.
    banco.sql("insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
              "insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO');"
              "insert into estoque (codigo, codigo_marca, ativo) values (1, 1, 'SIM');"
              "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, total) values (7, 1, 1, 1, 2, 12.50);"
              "update pedidos set tipo_venda = 'VENDA'");
    auto w = abre<TfrmRel_Gerenciais>("TfrmRel_Gerenciais");
    ASSERT_TRUE(w);
    QStringList titulos;
    // mostra receives the finished report in place of a preview. Each report adds one entry, so
    // the size of the list also says how many were run.
    w->mostra = [&](platform::report::Report& r) { titulos << texto(r); };
    w->show();
    QApplication::processEvents();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(w->medt1->date(), hoje);
    // The period starts today, not on the first, and runs to the last day of the month: opened on
    // 10 April it covers 10 to 30 April.
    EXPECT_EQ(w->medt2->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    EXPECT_EQ(w->cbb1->currentIndex(), 0);
    EXPECT_EQ(w->cbbTIPO_VENDA->currentText(), QStringLiteral("VENDA"));
    struct Estado {
        int relatorio;
        bool pesquisa, marca, clienteEProduto;
    };
    // Each row is a report index with the filters it turns on. Report 3 takes the search text and
    // the brand; report 4 takes the brand, the customer and the product. The loop must end on 4,
    // because the steps after it click the run button with that report still chosen.
    for (const Estado& e : {Estado {0, false, false, false}, Estado {1, false, false, false}, Estado {2, false, true, false},
                            Estado {3, true, true, false}, Estado {4, false, true, true}}) {
        w->cbb1->setCurrentIndex(e.relatorio);
        EXPECT_EQ(w->edtPesquisa->isEnabled(), e.pesquisa) << e.relatorio;
        EXPECT_EQ(w->rbInicia->isEnabled(), e.pesquisa) << e.relatorio;
        EXPECT_EQ(w->dblkcbbMarca->isEnabled(), e.marca) << e.relatorio;
        EXPECT_EQ(w->btn5->isEnabled(), e.marca) << e.relatorio;
        EXPECT_EQ(w->dblkcbbCliente->isEnabled(), e.clienteEProduto) << e.relatorio;
        EXPECT_EQ(w->btn1->isEnabled(), e.clienteEProduto) << e.relatorio;
    }
    // Clients/products with no look-up holding a value: asked for one, nothing runs.
    w->btnVisualizar->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Você precisa escolher um filtro!")});
    EXPECT_TRUE(titulos.isEmpty());
    // A client, then a product: only the product stays.
    w->dblkcbbCliente->setCurrentIndex(w->dblkcbbCliente->findText(QStringLiteral("ANA")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // test emits it by hand to act out that choice, here and again for the product.
    Q_EMIT w->dblkcbbCliente->activated(w->dblkcbbCliente->currentIndex());
    w->dblkcbbProduto->setCurrentIndex(w->dblkcbbProduto->findText(QStringLiteral("P1")));
    Q_EMIT w->dblkcbbProduto->activated(w->dblkcbbProduto->currentIndex());
    EXPECT_TRUE(w->dblkcbbCliente->currentText().isEmpty());
    EXPECT_EQ(w->dblkcbbProduto->currentText(), QStringLiteral("P1"));
    dialogs.clear();
    w->btnVisualizar->click();
    ASSERT_EQ(titulos.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // The product is the filter, yet the customer is expected too: ANA placed order 7, the one
    // that holds P1.
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("P1 - PARAFUSO"))) << titulos.first().toStdString();
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("ANA"))) << titulos.first().toStdString();
    // Another report empties the look-ups.
    w->cbb1->setCurrentIndex(2);
    EXPECT_TRUE(w->dblkcbbProduto->currentText().isEmpty());
}

TEST_F(JanelasRelatorios, ComissaoTrocaAConsultaPeloTipoEVoltaAosVendedoresAoMostrar)
{
    banco.sql("insert into representacoes (codigo, razao_social, ativo) values (1, 'REPA', 'SIM')");
    auto w = abre<TfrmComissao_Vendedor>("TfrmComissao_Vendedor");
    ASSERT_TRUE(w);
    QStringList titulos;
    w->mostra = [&](platform::report::Report& r) { titulos << texto(r); };
    w->show();
    QApplication::processEvents();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(w->dtp1->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(w->dtp2->date(), QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    EXPECT_TRUE(w->rb1->isChecked());
    EXPECT_TRUE(w->dblkcbbNOME->isVisible());
    EXPECT_FALSE(w->dblkcbb1->isVisible());
    // Changing the kind swaps two look-ups that share one label: the sellers' combo is hidden and
    // the representatives' one shown with its rows loaded. The next checks cover both halves,
    // since one left visible would offer the wrong names.
    w->rb2->setChecked(true);
    EXPECT_EQ(w->lbl2->text(), QStringLiteral("Nome do Representante"));
    EXPECT_TRUE(w->dblkcbb1->isVisible());
    EXPECT_FALSE(w->dblkcbbNOME->isVisible());
    EXPECT_GE(w->dblkcbb1->findText(QStringLiteral("REPA")), 0);
    w->btnVisualizar->click();
    ASSERT_EQ(titulos.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("RELATÓRIO DE COMISSÃO DE REPRESENTANTES DE"))) << titulos.first().toStdString();
    w->rb4->setChecked(true);
    EXPECT_EQ(w->lbl2->text(), QStringLiteral("Nome do Vendedor"));
    // Hiding and showing the same window is what proves the reset. rb4 was checked just before, so
    // finding rb1 checked again can only come from the show, not from the state the window was
    // built in.
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->rb1->isChecked());
}

TEST_F(JanelasRelatorios, VendasPorMarcaECustoDaVenda)
{
    auto marcas = abre<TfrmRel_Vendas_Marcas>("TfrmRel_Vendas_Marcas");
    ASSERT_TRUE(marcas);
    marcas->show();
    QApplication::processEvents();
    // Only the month and year of this date are used. addMonths shortens the day where needed, so
    // 31 March gives the last day of February and the month is still right. Opened on 15 January
    // 2026, the period is 1 to 31 December 2025.
    const QDate mes = QDate::currentDate().addMonths(-1);
    EXPECT_EQ(marcas->JvDateEdit1->date(), QDate(mes.year(), mes.month(), 1));
    EXPECT_EQ(marcas->JvDateEdit2->date(), QDate(mes.year(), mes.month(), mes.daysInMonth()));
    EXPECT_EQ(marcas->cbb1->currentText(), QStringLiteral("SINTETICO"));
    EXPECT_EQ(marcas->cbb2->currentText(), QStringLiteral("Total de Venda"));
    EXPECT_TRUE(marcas->cbb2->isEnabled());
    // The choice in cbb2 matters only for the summary, so the detailed kind must disable it.
    marcas->cbb1->setCurrentText(QStringLiteral("ANALITICO"));
    EXPECT_FALSE(marcas->cbb2->isEnabled());

    auto custo = abre<TfrmRel_Custo_Venda>("TfrmRel_Custo_Venda");
    ASSERT_TRUE(custo);
    QStringList titulos;
    custo->mostra = [&](platform::report::Report& r) { titulos << texto(r); };
    custo->show();
    QApplication::processEvents();
    EXPECT_TRUE(custo->rbAmbas->isChecked());
    EXPECT_EQ(custo->dtp1->date(), QDate::currentDate());
    custo->rbSemNota->setChecked(true);
    custo->btnVisualizar->click();
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("- Sem Nota"))) << titulos.first().toStdString();
    // Any failure while it is built: only the plain message.
    banco.sql("alter table estoque_movimentacao rename to estoque_movimentacao_fora");
    // The table was renamed after the window opened, so the failure comes while the report is
    // being built and not while the window loads.
    custo->btnVisualizar->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Relatório não pode ser gerado!")});
    // Still the one report from before: a failed build must not hand anything to mostra.
    EXPECT_EQ(titulos.size(), 1);
}

TEST_F(JanelasRelatorios, NotasEFretesAbremComOPeriodoDoDia)
{
    auto notas = abre<TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce>("TfrmRel_Notas_Fiscais_Emitidas_Nfe_Nfce");
    ASSERT_TRUE(notas);
    QStringList titulos;
    notas->mostra = [&](platform::report::Report& r) { titulos << texto(r); };
    notas->show();
    QApplication::processEvents();
    EXPECT_EQ(notas->Mdt1->date(), QDate::currentDate());
    EXPECT_EQ(notas->cbb1->currentText(), QStringLiteral("NF-e"));
    EXPECT_EQ(notas->cbb2->currentText(), QStringLiteral("SIM"));
    EXPECT_TRUE(notas->rb1->isChecked());
    // The title is made from both choices: NFC-e from the combo and CANCELADAS from rb2. Changing
    // both from their defaults shows that each one reaches the report.
    notas->cbb1->setCurrentText(QStringLiteral("NFC-e"));
    notas->rb2->setChecked(true);
    notas->btnVisualizar->click();
    ASSERT_EQ(titulos.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("RELATÓRIO DE NFC-e CANCELADAS - PERÍODO DE"))) << titulos.first().toStdString();

    auto fretes = abre<TfrmRel_Transportadora_Fretes>("TfrmRel_Transportadora_Fretes");
    ASSERT_TRUE(fretes);
    fretes->show();
    QApplication::processEvents();
    const QDate hoje = QDate::currentDate();
    // The freight period starts on the first day of the month before and ends today. Opened on 15
    // March it covers 1 February to 15 March.
    const QDate antes = hoje.addMonths(-1);
    EXPECT_EQ(fretes->JvDateEdit2->date(), hoje);
    EXPECT_EQ(fretes->JvDateEdit1->date(), QDate(antes.year(), antes.month(), 1));
}

TEST_F(JanelasRelatorios, ArquivoRegistroKGeradoOuRecusadoComAMensagem)
{
    auto w = abre<TfrmGerenciais_Arquivos>("TfrmGerenciais_Arquivos");
    ASSERT_TRUE(w);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("registro.txt"));
    // Takes the place of the file picker, which would otherwise wait for a user. The path lies in
    // the temporary directory, so the generated file goes away with the test.
    w->escolheArquivo = [&](QWidget*) { return arquivo; };
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->medt1->date(), QDate::currentDate());
    EXPECT_TRUE(w->edt1->text().isEmpty());
    // Run first with no file name, which must be refused with a message. Only then does btn1 fill
    // the field from escolheArquivo, and the same button succeeds.
    w->btnVisualizar->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Informe o nome do arquivo em \"Local\".")});
    dialogs.clear();
    w->btn1->click();
    EXPECT_EQ(w->edt1->text(), arquivo);
    w->btnVisualizar->click();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Arquivo gerado com sucesso")});
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << "the keyboard is back on the window after the message";
}

TEST_F(JanelasRelatorios, JanelasDosImpostos)
{
    auto ncm = abre<TfrmRel_Notas_Emitidas_NCM>("TfrmRel_Notas_Emitidas_NCM");
    ASSERT_TRUE(ncm);
    ncm->show();
    QApplication::processEvents();
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(ncm->Mdt1->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(ncm->Mdt2->date(), hoje);
    EXPECT_TRUE(ncm->rbEmitidas->isChecked());
    // Digits and commas only, eight at most.
    for (const auto& [digitado, fica] : {std::pair {"7318a", "7318"}, std::pair {"12,34567890", "12,34567"}}) {
        // Each sample starts from an empty field; without the clear, the second would be typed
        // after the 7318 left by the first.
        ncm->edtNcm->clear();
        ncm->edtNcm->setFocus();
        // Inserted one character at a time, as typing does, so a refused character is dropped by
        // itself and the ones before it stay. In the second sample the comma counts towards the
        // eight: 12,34567 is full and the final 890 is refused.
        for (const QChar c : QString::fromLatin1(digitado))
            ncm->edtNcm->insert(QString(c));
        EXPECT_EQ(ncm->edtNcm->text(), QString::fromLatin1(fica)) << digitado;
    }
    auto mono = abre<TfrmRel_Fat_Produtos_Monofasicos>("TfrmRel_Fat_Produtos_Monofasicos");
    ASSERT_TRUE(mono);
    mono->show();
    QApplication::processEvents();
    EXPECT_EQ(mono->cbbCst->currentText(), QStringLiteral("04"));
    auto cst = abre<TfrmRel_NF_CST_ICM>("TfrmRel_NF_CST_ICM");
    ASSERT_TRUE(cst);
    cst->show();
    QApplication::processEvents();
    // Unlike the commission window, this one must keep what was typed when it is hidden and shown
    // again. A fixed date in the past is used so that it can't be mistaken for a default worked
    // out from today.
    cst->dtp1->setDate(QDate(2026, 1, 1));
    cst->hide();
    cst->show();
    QApplication::processEvents();
    EXPECT_EQ(cst->dtp1->date(), QDate(2026, 1, 1));
}

TEST_F(JanelasRelatorios, ListaDePrecosAbreComOsPadroesEAOrdemDaEmpresa)
{
    // Set before the window is built, so the company's preference is there whenever the window
    // reads it. COD INTERNO is expected to appear in the order combo as CODIGO_PRODUTO.
    banco.sql("update empresa set ordem_preferencial_impressao = 'COD INTERNO'");
    auto w = abre<TfrmRel_ProdutosCusto>("TfrmRel_ProdutosCusto");
    ASSERT_TRUE(w);
    QStringList titulos;
    w->mostra = [&](platform::report::Report& r) { titulos << texto(r); };
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->rb2->isChecked());
    EXPECT_TRUE(w->rb4->isChecked());
    EXPECT_TRUE(w->rb9->isChecked());
    EXPECT_TRUE(w->rb7->isChecked());
    EXPECT_EQ(w->medt1->value(), 0);
    EXPECT_EQ(w->cbb1->currentText(), QStringLiteral("CODIGO_PRODUTO"));
    // Choosing rb5 changes two things checked here: the value in medt1 no longer applies and is
    // disabled, and the report's title becomes the net price list.
    w->rb5->setChecked(true);
    EXPECT_FALSE(w->medt1->isEnabled());
    w->btnVisualizar->click();
    ASSERT_EQ(titulos.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titulos.first().contains(QStringLiteral("LISTA DE PREÇO LÍQUIDA"))) << titulos.first().toStdString();
}

TEST_F(JanelasRelatorios, JanelasDaAnaliseDeVendas)
{
    auto margem = abre<TfrmRel_Pedidos_Abaixo_Margem_Min>("TfrmRel_Pedidos_Abaixo_Margem_Min");
    ASSERT_TRUE(margem);
    margem->show();
    QApplication::processEvents();
    EXPECT_EQ(margem->edt1->text(), QStringLiteral("000,00"));
    // The dot is not taken as a decimal mark: it is dropped, and 15 is then written with two
    // decimals as 15,00. Since setText does not emit editingFinished, the next line emits it to
    // act out leaving the field.
    margem->edt1->setText(QStringLiteral("1.5"));
    Q_EMIT margem->edt1->editingFinished();
    EXPECT_EQ(margem->edt1->text(), QStringLiteral("15,00"));
    auto clientes = abre<TfrmRel_Clientes_Movimento_Compra>("TfrmRel_Clientes_Movimento_Compra");
    ASSERT_TRUE(clientes);
    clientes->show();
    QApplication::processEvents();
    EXPECT_EQ(clientes->edt1->text(), QStringLiteral("30"));
    EXPECT_EQ(clientes->cbb2->currentText(), QStringLiteral("CIDADE"));
    // A failing build of the service groups report is told, not thrown.
    auto grupos = abre<TfrmRel_Faturamento_Grupo>("TfrmRel_Faturamento_Grupo");
    ASSERT_TRUE(grupos);
    grupos->show();
    QApplication::processEvents();
    banco.sql("alter table os_servicos rename to os_servicos_fora");
    grupos->btnVisualizar->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Only the start of the message is compared, because the rest tells what failed and its
    // wording is not set by this test.
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("Erro ao gerar relatório:\n"))) << dialogs.texts().first().toStdString();
}

TEST_F(JanelasRelatorios, MarketplaceComOCustoDoProduto)
{
    auto w = abre<TfrmMarketplace>("TfrmMarketplace");
    ASSERT_TRUE(w);
    // The cost is handed over as a dynamic property, with a dot and four decimals, and has to be
    // set before the window is shown. The window displays it in the local form, 12,50.
    w->setProperty("preco_custo", QStringLiteral("12.5000"));
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->edit(CampoMarketplace::C)->text(), QStringLiteral("12,50"));
    w->edit(CampoMarketplace::M)->setText(QStringLiteral("100"));
    // setText alone does not count as leaving the field, so the test calls sai for it. With a cost
    // of 12,50 and 100 typed, the expected result is 25,00, twice the cost.
    w->sai(CampoMarketplace::M);
    EXPECT_EQ(w->edit(CampoMarketplace::P)->text(), QStringLiteral("25,00"));
    EXPECT_TRUE(w->edit(CampoMarketplace::Ra)->isReadOnly());
    // Two commas can't be read as a number. The message quotes the text as typed, and the result
    // worked out before, 25,00, must stay as it was.
    w->edit(CampoMarketplace::Cp)->setText(QStringLiteral("1,2,3"));
    w->sai(CampoMarketplace::Cp);
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("'1,2,3' não é um valor válido")});
    EXPECT_EQ(w->edit(CampoMarketplace::P)->text(), QStringLiteral("25,00"));
}

// This window opens without its right and asks for R2900 only when the report is run. A refusal
// gives the message, closes the window and hands over no report.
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
    // The same window is used again after the right is granted. It must now run, which shows that
    // the answer is asked for at each click and not remembered from the refusal.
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
    // The summary kind allows a single order, by customer, so the combo is moved to it and locked.
    // Going back to NORMAL unlocks the combo but keeps Cliente, and the report printed below
    // therefore says ORDEM: CLIENTE.
    w->cbbTipo->setCurrentText(QStringLiteral("SINTETICO"));
    EXPECT_EQ(w->cbbOrdem->currentText(), QStringLiteral("Cliente"));
    EXPECT_FALSE(w->cbbOrdem->isEnabled());
    w->cbbTipo->setCurrentText(QStringLiteral("NORMAL"));
    EXPECT_EQ(w->cbbOrdem->currentText(), QStringLiteral("Cliente"));
    EXPECT_TRUE(w->cbbOrdem->isEnabled());
    // Columns in this database join their words with an underscore, such as data_pedido. One found
    // in an entry would mean that the column name is shown in place of its caption.
    for (int i = 0; i < w->cbbOrdem->count(); ++i)
        EXPECT_FALSE(w->cbbOrdem->itemText(i).contains(u'_')) << "a caption, not a column: " << w->cbbOrdem->itemText(i).toStdString();
    QString impresso;
    w->mostra = [&](platform::report::Report& r) { impresso = texto(r); };
    w->btnVisualizar->click();
    EXPECT_TRUE(impresso.contains(QStringLiteral("RELAÇÃO DE PEDIDOS          ORDEM: CLIENTE"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("LOJA KIV")));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// The period's dates typed as a person types them, after a click anywhere in the box or after Tab: the eight digits
// fill day, month and year, and the report takes them.
TEST_F(JanelasRelatorios, PedidosPeriodoDigitadoNasDatas)
{
    direitos.insert(QStringLiteral("R3500"));
    auto w = abre<TfrmRel_Pedidos>("TfrmRel_Pedidos");
    ASSERT_TRUE(w);
    w->show();
    // QApplication::focusWidget() is null while no window of the program is active, and the typing
    // below is sent to it. The test therefore activates the window and stops here if that does not
    // happen.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(w->chkData, Qt::LeftButton);
    ASSERT_TRUE(w->dtp1->isEnabled());
    // A click in the middle of the start date (its month), the digits of the 5th of January 2026.
    QTest::mouseClick(w->dtp1, Qt::LeftButton, {}, w->dtp1->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05012026"));
    EXPECT_EQ(w->dtp1->date(), QDate(2026, 1, 5));
    // Tab to the end date, the 31st of January 2026.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // The digits go to whichever widget has the focus. Without this check, a wrong tab order would
    // type the end date into another field and the failure would point to the wrong place.
    ASSERT_EQ(QApplication::focusWidget(), w->dtp2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31012026"));
    EXPECT_EQ(w->dtp2->date(), QDate(2026, 1, 31));
    QString impresso;
    w->mostra = [&](platform::report::Report& r) { impresso = texto(r); };
    QTest::mouseClick(w->btnVisualizar, Qt::LeftButton);
    EXPECT_TRUE(impresso.contains(QStringLiteral("PERÍODO: 05/01/2026 À 31/01"))) << impresso.toStdString();
    // The same with its slashes, as a date is written, wherever the click fell in its text (up to its last pixel, short
    // of the calendar's arrow): the box passes each "/" it already moved over by itself.
    const int fim = w->dtp1->findChild<QLineEdit*>()->geometry().right();
    // Twelve rounds, three ways of typing by four click positions, all on the same window. Each
    // one starts from the date left by the round before, so the typed digits must replace an
    // existing date and not just fill an empty box.
    for (const char* digitado : {"15/12/2026", "15122026", "5/12/2026"})
        for (const int x : {5, 30, 60, fim}) {
            SCOPED_TRACE(std::string(digitado) + " clicked at " + std::to_string(x));
            QTest::mouseClick(w->dtp1, Qt::LeftButton, {}, QPoint(x, w->dtp1->height() / 2));
            QApplication::processEvents();
            // Makes sure the click landed on the date box before anything is typed into it.
            ASSERT_EQ(QApplication::focusWidget(), w->dtp1);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digitado));
            // The samples differ only in the day, so the first character is enough to tell them
            // apart: "5/12/2026" means the 5th and the other two mean the 15th. It also covers a
            // day typed as a single digit and ended by its slash.
            const QDate esperado(2026, 12, *digitado == '5' ? 5 : 15);
            EXPECT_EQ(w->dtp1->date(), esperado) << w->dtp1->text().toStdString();
            // The end date is still 31 January 2026, earlier than these starts in December. The
            // report is expected to print all the same, and only its start date is compared.
            QTest::mouseClick(w->btnVisualizar, Qt::LeftButton);
            EXPECT_TRUE(impresso.contains(QStringLiteral("PERÍODO: ") + esperado.toString(QStringLiteral("dd/MM/yyyy"))))
                << impresso.toStdString();
        }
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
    // A start date of tomorrow is refused with a message. The grid must still have its one row
    // afterwards, so a refused search does not empty it.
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
    // Reads the combo afresh at each call, because the window rebuilds its entries when the date
    // type changes.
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
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the list into several macro arguments at its commas.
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
        // Prepares the window before the run. An empty function means the window is run just as it
        // opened, and the loop tests for that before calling it.
        std::function<void(TfrmRel_OS&)> ajusta;
        const char* mensagem;   // "": the report shows
    };
    // Two classes appear twice, once refused and once accepted, so the message is shown to depend
    // on the input. TfrmRel_OS_Clientes asks for a customer until ANA is chosen;
    // TfrmRel_OS_Rentabilidade runs as it opens and fails with 12,5 in edt1.
    const QList<Caso> casos {
        {"TfrmRel_OS_Clientes", {}, "Escolha um cliente para gerar o relatório"},
        {"TfrmRel_OS_Placas", {}, "Escolha uma placa para gerar o relatório"},
        {"TfrmRel_OS_Servicos_por_Grupo", {}, "Escolha um grupo de serviços para gerar o relatório"},
        {"TfrmRel_OS_Rentabilidade", [](TfrmRel_OS& w) { w.edt1->setText(QStringLiteral("12,5")); }, "Relátório não pode ser gerado!"},
        {"TfrmRel_OS_Rentabilidade", {}, ""},
        {"TfrmRel_OS_Clientes", [](TfrmRel_OS& w) { w.dblkcbbCODIGO_CLIENTE->setCurrentText(QStringLiteral("ANA")); }, ""},
    };
    for (const auto& c : casos) {
        // The service order reports are registered under different names, but each one tested here
        // is a TfrmRel_OS, so one loop can drive them all through the same fields.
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
        // Message and report exclude each other: a case that expects a text must show no report,
        // and one that expects none must show it.
        EXPECT_EQ(mostrou, !*c.mensagem) << c.classe;
    }
}

TEST_F(JanelasRelatorios, BotaoDeConsultaCopiaAChaveDaLinhaDeixada)
{
    direitos.insert(QStringLiteral("R2700"));
    CadastroFalso vendedores;
    CadastroFalso clientes("id_cliente");
    // The keys are the class names the report window asks for when a look-up button is clicked.
    // The representatives' register is left out on purpose, for the last step.
    janelas.insert(QStringLiteral("TfrmCad_Vendedores"), &vendedores);
    janelas.insert(QStringLiteral("TfrmCad_Clientes"), &clientes);
    auto w = abre<TfrmRel_Clientes>("TfrmRel_Clientes");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    // Added after the window opened and filled its combos, so WALTER can be chosen only if the
    // combo is loaded again once the register closes.
    banco.sql("insert into vendedores (codigo, nome, ativo) values (2, 'WALTER', 'SIM')");
    auto* botao = w->findChild<QPushButton*>(QStringLiteral("btnVendedor"));
    ASSERT_TRUE(botao);
    struct Caso {
        const char* nome;
        int codigo;
        int fecha;
        QString esperado;
    };
    // The order of the cases matters. WALTER in the second makes the return to VERA in the third a
    // real change, although that register was closed without accepting. The fourth then expects
    // the VERA left by the third, since an empty list has no key to copy.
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
    // One opening for each of the four cases, including the rejected one and the one with the
    // empty list.
    EXPECT_EQ(vendedores.aberturas, 4);

    // The customer combo counts only for the record card, and so does its button.
    clientes.deixaEm(1, QDialog::Accepted);
    auto* cliente = w->findChild<QPushButton*>(QStringLiteral("btnCliente"));
    // The window still has its first report kind here, so the click must not open the register at
    // all. The same button works after FICHA is chosen.
    cliente->click();
    EXPECT_EQ(clientes.aberturas, 0);
    w->cbbTipo->setCurrentText(QStringLiteral("FICHA"));
    cliente->click();
    EXPECT_EQ(clientes.aberturas, 1);
    EXPECT_EQ(w->cbbCliente->currentText(), QStringLiteral("ANA"));

    // A window this version lacks is said so.
    w->findChild<QPushButton*>(QStringLiteral("btnRepresentante"))->click();
    // janelas holds no entry for this button's register, so the context returns null and the user
    // gets this message. Comparing the whole list also shows that none of the earlier clicks
    // produced one.
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Esta tela não está disponível nesta versão do sistema.")});
    w->close();
}

TEST_F(JanelasRelatorios, DataQueNaoEDataRecusadaAoSair)
{
    direitos << QStringLiteral("R3600") << QStringLiteral("R3300");
    struct Caso {
        const char* classe;
        int apagados;  // digits of the day rubbed out before leaving
        bool recusada;  // said naming the box and what it holds, as every window says a typed date that is none
    };
    const Caso casos[] = {
        {"TfrmRel_Devolucao", 2, true},
        {"TfrmRel_Devolucao", 0, false},
        {"TfrmRel_Servicos", 2, true},
        {"TfrmRel_Servicos", 0, false},
        {"TfrmRel_Pedidos", 2, false},  // no check there: the last date stays
        {"TfrmRel_OS_Tecnicos", 2, true},
        {"TfrmRel_OS_Tecnicos", 0, false},
        {"TfrmRel_Resumo_Servicos", 2, false},  // the services summary checks no date
    };
    // Every right the listed windows need is granted before the loop, so that no access message
    // mixes with the date messages being compared.
    direitos << QStringLiteral("R3500") << QStringLiteral("O0200");
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.classe) + " " + std::to_string(c.apagados));
        dialogs.clear();
        auto w = fabricas.value(QLatin1String(c.classe))();
        w->show();
        QApplication::processEvents();
        auto* d = w->findChild<QDateEdit*>(QStringLiteral("dtp1"));
        ASSERT_TRUE(d);
        // Some windows open with the period disabled, as the orders window does until its box is
        // ticked, and a disabled widget ignores keys.
        d->setEnabled(true);
        // This local name hides the function texto for the rest of the loop body; here it is the
        // line edit inside the date box.
        auto* texto = d->findChild<QLineEdit*>();
        ASSERT_TRUE(texto);
        // Position 2 is just after the two digits of the day, so two Backspaces erase the day and
        // leave the month and year. With apagados at 0 the date stays whole and no message is due.
        texto->setCursorPosition(2);
        for (int i = 0; i < c.apagados; ++i)
            QTest::keyClick(d, Qt::Key_Backspace);
        // Read before the focus leaves, because leaving may put the last good date back into the
        // box and the message has to quote what was there.
        const QString digitado = texto->text();
        // The event is sent straight to the date box, so the check on leaving runs without the
        // window having to be active or another field taking the focus.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d, &saida);
        EXPECT_EQ(dialogs.texts(), c.recusada ? QStringList {QStringLiteral("O campo Data Inicial: \"%1\" não é uma data (dia/mês/ano).")
                                                                 .arg(digitado.trimmed())}
                                              : QStringList {});
        w->close();
    }
}

} // namespace
} // namespace kiv::reports::ui
