// The area's windows as the program registers them: the price maintenance edits, follows the
// price rules and saves; the position report hands its layout the rows.
#include "platform/report/Report.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/JanelaRelatorioEstoque.h"
#include "registers/estoque/ui/JanelasEstoque.h"
#include "registers/estoque/LevantamentoEstoque.h"
#include "registers/estoque/ui/TfrmManutencao_Precos.h"
#include "registers/estoque/ui/TfrmManutencao_Precos_Ajuste.h"
#include "registers/estoque/ui/TfrmExcluir_Produtos.h"
#include "registers/estoque/ui/TfrmHistorico_Movimentacao.h"
#include "registers/estoque/ui/TfrmLevantamento_Estoque.h"
#include "registers/estoque/ui/TfrmRel_Fisico_Financeira.h"
#include "registers/estoque/ui/TfrmRel_Movimento_Produto.h"
#include "registers/estoque/ui/TfrmRel_Estoque.h"
#include "platform/report/ReportExport.h"
#include "registers/estoque/ui/TfrmPreco_Filial.h"
#include "registers/estoque/ui/TfrmRotinas_Fiscais.h"
#include "registers/estoque/ui/TfrmZerar_Estoque_Negativo.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// Drives the stock windows through their own buttons and grid cells, then checks the database, the
// dialogs asked and the reports produced. The fixture fills a test database, logs in and collects
// the window factories, which the tests call by class name. Answers to questions are given before
// the click that asks them, and reports are caught through the mostra hook, which either counts
// pages or exports a PDF that is read back as text. PrintTo lives in Qt's namespace so that
// GoogleTest finds it by argument-dependent lookup and prints a QString as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::registers::estoque {
using namespace kiv::registers::estoque::ui;

namespace {

using kiv::platform::ui::testing::FakeDialogService;

// Every test starts from the same two stock rows, and the expected numbers below are worked out
// from them. Windows are locals of the test body, so they are destroyed before the database, the
// dialogs and the factories they refer to.
class JanelasEstoque : public ::testing::Test {
protected:
    void SetUp() override
    {
        // P1 has stock 10, cost 10 and retail 15; P2 has stock 4, cost 5 and retail 10. The prices
        // agree with their markups, such as 10 plus 50% for 15, so a recalculation changes a price
        // only when its cost or markup changes. The telas rows define the six columns of the price
        // grid, with their titles, order and masks.
        banco.sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
                  "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
                  "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
                  "insert into empresa (fantasia, mascara_qtd, mascara_valor_entrada) values ('LOJA KIV', '###,##0.000', '###,##0.00');"
                  "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, local_estoque)"
                  " values (1, 'P1', 'FILTRO DE OLEO', 1, 'LOJA'), (2, 'P2', 'VELA', 1, 'LOJA');"
                  "insert into estoque (codigo, codigo_marca, estoque, ativo, preco_custo, preco_varejo, preco_atacado,"
                  " preco_site, markup_varejo, markup_atacado, markup_site) values"
                  " (1, 1, 10, 'SIM', 10, 15, 13, 14, 50, 30, 40), (2, 1, 4, 'SIM', 5, 10, 8, 9, 100, 60, 80);"
                  "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
                  " ('MANUTENCAO_PRECOS', 'codigo_produto', 'Código', 80, 1, null),"
                  " ('MANUTENCAO_PRECOS', 'descricao', 'Descrição', 200, 2, null),"
                  " ('MANUTENCAO_PRECOS', 'preco_custo', 'Pr Custo', 80, 3, '#,##0.00'),"
                  " ('MANUTENCAO_PRECOS', 'preco_varejo', 'Pr Varejo', 80, 4, '#,##0.00'),"
                  " ('MANUTENCAO_PRECOS', 'markup_varejo', 'Mk Varejo', 80, 5, '#,##0.000'),"
                  " ('MANUTENCAO_PRECOS', 'estoque', 'Estoque', 80, 6, '#,##0.00')");
        // One right for each program code these windows are opened under; the last test removes
        // E0600 to see a window refuse.
        banco.sql("insert into acesso (usuarioid, programa, acesso) values (1, 'E0500', 'SIM'), (1, 'E0700', 'SIM'),"
                  " (1, 'E0400', 'SIM'), (1, 'E0600', 'SIM')");
        // The user and the rights are inserted above, before the login and the access list are
        // opened.
        banco.abreLogin();
        banco.abreAcessos();
        // Keeps the factories in a map instead of the program's registry, so a test can create a
        // window by name without the main window.
        registraJanelasEstoque(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, std::move(f)); },
            [this] {
                // Built anew at each call, but it refers to the fixture's own dialogs and data
                // modules, so the fixture must outlive the windows.
                return kiv::shell::ui::CadastroContext{dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado,
                                                       *banco.dm->DMExtra, {}, {}, {}};
            },
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
    }
    // Creates a registered window and hands it over as its concrete type, owned by the caller. The
    // result is null when the factory built another class. A name that was not registered gives an
    // empty function, and calling that throws std::bad_function_call.
    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        auto w = fabricas.value(QLatin1String(classe))();
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }
    // Column of a grid title.
    static int coluna(QTableWidget* g, const char* titulo)
    {
        // Compares the title shown on screen, so a test keeps working when the columns are
        // reordered but not when a title in telas changes.
        for (int c = 0; c < g->columnCount(); ++c)
            if (g->horizontalHeaderItem(c)->text() == QString::fromUtf8(titulo))
                return c;
        // No such title. Callers use the result directly as a column index, so the title has to be
        // one seeded in telas.
        return -1;
    }

    kiv::shell::testing::BancoTeste banco{QStringLiteral("estoque_janelas")};
    FakeDialogService dialogs;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
};

// Follows an edit from the cell to the tables: the changed cost moves the prices, sorting
// rearranges the rows, and saving must still write each change to its own product, with a stock
// movement and log entries.
TEST_F(JanelasEstoque, ManutencaoDePrecosEditaSegueAsRegrasEGrava)
{
    EXPECT_TRUE(fabricas.contains(QStringLiteral("TfrmRel_Fisico_Financeira")));
    auto w = abre<ui::TfrmManutencao_Precos>("TfrmManutencao_Precos");
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Manutenção de Precos"));
    // Columns from the screen settings, in their order.
    ASSERT_EQ(w->dbgrd1->columnCount(), 6);
    // The columns exist before this click; the rows are there after it.
    w->btn3->click();
    ASSERT_EQ(w->dbgrd1->rowCount(), 2);
    EXPECT_EQ(w->dbgrd1->item(0, 1)->text(), QStringLiteral("FILTRO DE OLEO"));

    // Cost 10 → 12 with markup 50 gives a retail price of 18.
    const int custo = coluna(w->dbgrd1, "Pr Custo");
    // Columns are looked up by title because the grid's layout comes from the telas rows.
    const int varejo = coluna(w->dbgrd1, "Pr Varejo");
    const int estoque = coluna(w->dbgrd1, "Estoque");
    // Setting the cell's text stands for typing; the dependent price must be recalculated at once,
    // before anything is saved.
    w->dbgrd1->item(0, custo)->setText(QStringLiteral("12,00"));
    EXPECT_EQ(w->dbgrd1->item(0, varejo)->text(), QStringLiteral("18,00"));
    // Stock goes from 4 to 7, and the saved movement below is the difference of 3.
    w->dbgrd1->item(1, estoque)->setText(QStringLiteral("7"));
    // A title sorts ascending, the same title again descending.
    const int codigo = coluna(w->dbgrd1, "Código");
    // With the edited cost of 12 against 5, ascending order puts P2 first and descending puts P1
    // first. The sort therefore works on the edited values and leaves the rows in another order in
    // between.
    w->ordenaPorColuna(custo);
    EXPECT_EQ(w->dbgrd1->item(0, codigo)->text(), QStringLiteral("P2"));
    w->ordenaPorColuna(custo);
    EXPECT_EQ(w->dbgrd1->item(0, codigo)->text(), QStringLiteral("P1"));
    w->btn2->click();
    // 12 × 1.5 = 18, now read from the table instead of the grid.
    EXPECT_EQ(banco.value("select preco_custo::numeric(9,2) || '/' || preco_varejo::numeric(9,2) from estoque where codigo = 1"),
              QStringLiteral("12.00/18.00"));
    // A raised stock is booked as an entry under 4890, with the difference as quantity: 7 − 4 = 3.
    EXPECT_EQ(banco.value("select codigo_movimento_estoque || '/' || qtde::numeric(9,1) from estoque_movimentacao"),
              QStringLiteral("4890/3.0"));
    // The cost and the three prices it moved, then the stock of the second row.
    EXPECT_EQ(banco.value("select count(*) from logs where tabela = 'MANUT. PREÇO'"), QStringLiteral("5"));
    w->close();
}

// Runs the adjustment dialog on a list in memory, without the grid or a save, so the results can
// be compared as exact decimals.
TEST_F(JanelasEstoque, AjusteDePrecosValidaECalcula)
{
    ListaPrecos lista;
    LinhaPreco l;
    // No prices are set, just the cost and three markups, so the prices checked below can only
    // come from the calculation.
    l.atual[Campo::PrecoCusto] = 10;
    l.atual[Campo::MarkupVarejo] = 50;
    l.atual[Campo::MarkupAtacado] = 30;
    l.atual[Campo::MarkupSite] = 40;
    lista.linhas.push_back(l);
    // The dialog works on the caller's list by reference. The function tells it which price lists
    // are defined; here that is the retail one alone.
    ui::TfrmManutencao_Precos_Ajuste d(lista, dialogs, [](PrecoAjuste p) { return p == PrecoAjuste::Varejo; });
    d.show();
    // Clicked before any price is chosen, so the dialog has to complain and leave the list alone.
    d.btn3->click();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Selecione um preço para alterar"));
    // "DEFINIDO" for the retail list leaves only "Markup".
    d.rg2->button(0)->click();
    EXPECT_FALSE(d.rbPrecoVenda->isEnabled());
    EXPECT_TRUE(d.rbMarkup->isEnabled());
    // Button 3 picks the cost as the price to change, and the 10 in edt1 is a percentage: 10
    // becomes 11.
    d.rg2->button(3)->click();
    d.edt1->setText(QStringLiteral("10"));
    d.btn3->click();
    // The three prices follow from the new cost and their markups: 11 × 1.5 = 16.5, 11 × 1.3 =
    // 14.3 and 11 × 1.4 = 15.4.
    EXPECT_EQ(lista.linhas[0].atual[Campo::PrecoCusto], Decimal(11));
    EXPECT_EQ(lista.linhas[0].atual[Campo::PrecoVarejo], Decimal::parse(u"16.5"));
    EXPECT_EQ(lista.linhas[0].atual[Campo::PrecoAtacado], Decimal::parse(u"14.3"));
    EXPECT_EQ(lista.linhas[0].atual[Campo::PrecoSite], Decimal::parse(u"15.4"));
    // The run showed the wait window, without a cancel, and took it down at the end.
    auto* espera = d.findChild<QDialog*>(QStringLiteral("frmAguarde"));
    // The wait window is still a child of the dialog after the run, which is why its text and
    // result can be read here.
    ASSERT_NE(espera, nullptr);
    EXPECT_EQ(espera->windowTitle(), QStringLiteral("Alerta"));
    EXPECT_EQ(espera->findChild<QLabel*>()->text(), QStringLiteral("Aguarde enquanto atualizam os preços"));
    EXPECT_TRUE(espera->findChildren<QPushButton*>().isEmpty());
    // Hidden and accepted means the run closed it itself at the end.
    EXPECT_FALSE(espera->isVisible());
    EXPECT_EQ(espera->result(), QDialog::Accepted);

    // Page "Markup" runs the same way, over every row.
    lista.linhas.push_back(l);
    // The list now holds the adjusted row and a fresh copy of l, since push_back copied l and the
    // first run did not touch the original.
    d.paginas->setCurrentIndex(1);
    d.rg3->button(0)->click();
    d.edt2->setText(QStringLiteral("20"));
    d.btn2->click();
    // The markup is replaced by the typed 20, not raised by it: 50 becomes 20 in both rows.
    for (const auto& linha : lista.linhas)
        EXPECT_EQ(linha.atual[Campo::MarkupVarejo], Decimal(20));
    // The bar ends at the number of rows, 2. The pointer is the one found after the first run, so
    // both pages share one wait window.
    EXPECT_EQ(espera->findChild<QProgressBar*>()->value(), 2);
}

// Prints the position once for each of the three choices of ComboBox3, starting with the one the
// window opens on.
TEST_F(JanelasEstoque, PosicaoFisicoFinanceiraMostraOsItens)
{
    auto w = abre<TfrmRel_Fisico_Financeira>("TfrmRel_Fisico_Financeira");
    ASSERT_TRUE(w);
    int paginas = 0;
    QString titulo;
    // Replaces the display of the finished report, so the test receives it here. The report is
    // read inside the call, and plain values are kept.
    w->mostra = [&](kiv::platform::report::Report& r) {
        paginas = r.pageCount();
        titulo = r.title();
    };
    w->show();
    QApplication::processEvents();
    w->btn3->click();
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Posição Físico Financeira do Estoque"));
    for (int tipo : {1, 2}) {
        // Reset before each print, otherwise a choice that printed nothing would pass with the
        // count of the previous one.
        paginas = 0;
        w->ComboBox3->setCurrentIndex(tipo);
        w->btn3->click();
        EXPECT_EQ(paginas, 1) << tipo;
    }
}

// Negative stock stays out of the position's totals, and the page says how much was left out.
TEST_F(JanelasEstoque, PosicaoDizOEstoqueNegativoForaDosTotais)
{
    // P2 falls to −3 at a cost of 5, which is the −15,00 named on the page. P1 alone makes the
    // totals: 10 × 10 = 100 at cost and 10 × 15 = 150 at retail.
    banco.sql("update estoque set estoque = -3 where codigo = 2");
    auto w = abre<TfrmRel_Fisico_Financeira>("TfrmRel_Fisico_Financeira");
    ASSERT_TRUE(w);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("posicao.pdf"));
    // Exports while the report is at hand, so the PDF is complete when the click below returns.
    w->mostra = [&](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, pdf); };
    w->show();
    QApplication::processEvents();
    w->btn3->click();
    QProcess p;
    // Needs the pdftotext program on the path; the last argument sends the text to standard
    // output. If the program cannot start, waitForFinished returns false and the test stops at the
    // assertion.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Folds runs of blanks and line breaks into single spaces, so the phrases match whatever gaps
    // the page layout leaves.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total a preço de custo: 100,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total a preço de varejo: 150,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("estoque negativo fora dos totais: quantidade -3,00, a preço de custo -15,00")))
        << texto.toStdString();
}

// A sale from 0 and a hand correction from -3 to -5 (booked as an entry of 2): the card's head line
// and running quantity show what the stock really was, read from the printed page.
TEST_F(JanelasEstoque, FichaDeMovimentoSegueOQueOEstoqueMudou)
{
    // The quantities 3 and 2 are both positive, while variacao_estoque holds the signed change, −3
    // and −2. Those changes lead from 0 to −3 to −5, the stock set on the first line. Adding the 2
    // as an entry would give −1 instead. The two movement codes are deleted first so that they
    // carry the descriptions searched for below.
    banco.sql("update estoque set estoque = -5 where codigo = 1;"
              "delete from movimentoestoque where codigo in ('5102', '4890');"
              "insert into movimentoestoque (codigo, descricao) values ('5102', 'VENDA'), ('4890', 'ACERTO ENTRADA');"
              "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, preco, preco_custo,"
              " data, hora, variacao_estoque) values (1, 1, 3, '5102', 20, 10, '2026-12-01', '10:00', -3),"
              " (1, 1, 2, '4890', 0, 10, '2026-12-02', '09:00', -2)");
    auto w = abre<TfrmRel_Movimento_Produto>("TfrmRel_Movimento_Produto");
    ASSERT_TRUE(w);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("ficha.pdf"));
    w->mostra = [&](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, pdf); };
    w->show();
    QApplication::processEvents();
    // Limits the card to P1, the product both movements belong to.
    w->edt1->setText(QStringLiteral("P1"));
    w->btn3->click();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Kept as separate lines here, because each check is about figures that stand on the same
    // printed line.
    const QStringList texto = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Returns the first printed line that holds the mark, with its blanks folded. Without a match
    // it returns an empty string, which then fails the check that uses it.
    const auto linha = [&](const char* marca) {
        for (const QString& l : texto)
            if (l.contains(QString::fromUtf8(marca)))
                return l.simplified();
        return QString();
    };
    // Head line: net quantity −5; each line: its own quantity, then the stock after it.
    EXPECT_TRUE(linha("FILTRO DE OLEO").contains(QRegularExpression(QStringLiteral("ACME -5,000 "))))
        << linha("FILTRO DE OLEO").toStdString();
    // Read in order: quantity 3, price 20, stock after the sale −3, cost 10.
    EXPECT_TRUE(linha("5102 VENDA").contains(QRegularExpression(QStringLiteral(" 3,000 20,00 -3,000 10,00 "))))
        << linha("5102 VENDA").toStdString();
    // The correction keeps its quantity of 2 as booked, yet the stock after it goes down: −3 − 2 =
    // −5.
    EXPECT_TRUE(linha("4890 ACERTO").contains(QRegularExpression(QStringLiteral(" 2,000 0,00 -5,000 10,00 "))))
        << linha("4890 ACERTO").toStdString();
}

// The simple stock list as printed: its title, the tax columns and the summary with its totals.
TEST_F(JanelasEstoque, EstoqueSimplesImpressoComResumoGeral)
{
    // The list's own masks: without thousands, three places for quantities and one for values.
    banco.sql("update empresa set mascara_qtd = '#####0.000', mascara_valor_entrada = '#####0.0'");
    auto w = abre<TfrmRel_Estoque>("TfrmRel_Estoque");
    ASSERT_TRUE(w);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("estoque.pdf"));
    w->mostra = [&](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, pdf); };
    w->show();
    QApplication::processEvents();
    w->btn3->click();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The lines are folded one by one, so a label and its value can be looked up together.
    QStringList linhas;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        linhas << l.simplified();
    const auto linha = [&](const char* inicio) {
        for (const QString& l : linhas)
            if (l.contains(QString::fromUtf8(inicio)))
                return l;
        return QString();
    };
    EXPECT_FALSE(linha("RELAÇÃO SIMPLES DE ESTOQUE").isEmpty()) << texto.toStdString();
    // A title counts as printed when it appears in some line, so this loop checks presence and not
    // position.
    for (const char* c : {"Código", "Descrição", "Marca", "Local", "Estoque", "Pr. Custo", "Pr. Varejo", "Pr. Atacado",
                          "NCM (SH)", "ICMS", "IPI", "PIS", "COFINS", "CST", "Aliq", "Resumo Geral:"})
        EXPECT_FALSE(linha(c).isEmpty()) << c;
    // Two active rows: quantities 10 and 4, costs 10 and 5, retail 15 and 10, wholesale 13 and 8.
    EXPECT_TRUE(linha("FILTRO DE OLEO").contains(QStringLiteral(" 10,000 10,0 15,0 13,0"))) << linha("FILTRO DE OLEO").toStdString();
    // Takes a label, a colon, the dots or blanks that lead to the value, and the value itself as
    // the second capture at the end of the line.
    const QRegularExpression total(QStringLiteral("^(.*?):[ .]*([0-9.,]+)$"));
    // The price totals add up the unit prices and do not multiply by the stock: cost is 10 + 5 =
    // 15, not 10 × 10 + 4 × 5 = 120. In the same way retail is 15 + 10 = 25 and wholesale 13 + 8 =
    // 21, while the physical total is 10 + 4 = 14.
    const struct {
        const char* rotulo;
        const char* valor;
    } totais[] = {{"Total de Produtos", "2"},
                  {"Total Físico", "14,000"},
                  {"Total a Preço de Custo", "15,0"},
                  {"Total a Preço de Varejo", "25,0"},
                  {"Total a Preço de Atacado", "21,0"}};
    for (const auto& t : totais) {
        SCOPED_TRACE(t.rotulo);
        const QString l = linha(t.rotulo);
        // Cuts the line at the label first, since the printed line may hold other text to its
        // left.
        const auto m = total.match(l.mid(l.indexOf(QString::fromUtf8(t.rotulo))));
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        EXPECT_EQ(m.captured(2), QString::fromLatin1(t.valor));
    }
}

// The same button is pressed twice, first declined and then confirmed, so the stock has to stay at
// −3 after the first click and change after the second.
TEST_F(JanelasEstoque, ZerarNegativoPerguntaAntes)
{
    banco.sql("update estoque set estoque = -3 where codigo = 2");
    auto w = abre<ui::TfrmZerar_Estoque_Negativo>("TfrmZerar_Estoque_Negativo");
    w->show();
    // The reply is set before the click, because the question is asked and answered inside it.
    dialogs.answer(kiv::platform::ui::DialogButton::Cancel);
    w->btn3->click();
    EXPECT_EQ(banco.value("select estoque::numeric(9,0) from estoque where codigo = 2"), QStringLiteral("-3"));
    dialogs.answer(kiv::platform::ui::DialogButton::Ok);
    w->btn3->click();
    EXPECT_EQ(banco.value("select estoque::numeric(9,0) from estoque where codigo = 2"), QStringLiteral("0"));
    // Clearing −3 is booked as a movement of 3 under 4880, so the history explains the jump to 0.
    EXPECT_EQ(banco.value("select codigo_movimento_estoque || '/' || qtde::numeric(9,0) from estoque_movimentacao"),
              QStringLiteral("4880/3"));
}

// Covers both ways out of a deletion: a missing code range, and a question answered with Cancel.
TEST_F(JanelasEstoque, ExclusaoCanceladaNadaMuda)
{
    auto w = abre<ui::TfrmExcluir_Produtos>("TfrmExcluir_Produtos");
    w->show();
    // Both codes are still empty, so the window asks for them.
    w->btn3->click();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Digite o código inicial e final"));
    w->edt1->setText(QStringLiteral("P1"));
    w->edt2->setText(QStringLiteral("P2"));
    dialogs.answer(kiv::platform::ui::DialogButton::Cancel);
    w->btn3->click();
    // The range P1 to P2 covers both seeded products, so a deletion despite the Cancel would show
    // in this count.
    EXPECT_EQ(banco.value("select count(*) from produtos"), QStringLiteral("2"));
}

// Takes one inventory item through the totals message, the text file, the printed report and a
// declined edit.
TEST_F(JanelasEstoque, RotinasFiscaisGravamOLivro)
{
    // These company fields appear in the heading of the book, which is checked in the text file
    // below.
    banco.sql("update empresa set razaosocial = 'LOJA KIV LTDA', inscest = '111', cnpj = '12345678000190'");
    banco.sql("insert into inventario (codigo_produto, descricao, marca, unidade, qtd, custo_medio, data_referencia,"
              " data_geracao, classificacao_fiscal) values ('P1', 'FILTRO', 'ACME', 'UN', 2, 1000.5, '2026-12-31',"
              " '2027-01-05', '84713012')");
    // A program folder of its own, since "Gravar" writes conf.ini there.
    QTemporaryDir programa;
    // QFile::copy does not create folders, so the path has to exist before the layout is copied
    // into it.
    QDir(programa.path()).mkpath(QStringLiteral("relatorios/estoque"));
    QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/estoque/frxRotinas_Fiscais.fr3"),
                programa.filePath(QStringLiteral("relatorios/estoque/frxRotinas_Fiscais.fr3")));
    // Built directly, because the registered factory would give the window the source tree's
    // resources folder as its program folder.
    auto w = std::make_unique<ui::TfrmRotinas_Fiscais>(
        kiv::shell::ui::CadastroContext{dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}},
        programa.path());
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(w->dbgrd1->rowCount(), 1);
    w->btn10->click();
    // 2 × 1000.5 = 2.001,00, shown with two decimals and a point for the thousands.
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Total do inventário: 2.001,00\nQtde. total: 2,00"));
    QTemporaryDir dir;
    // Supplies the file name that the window asks for through this hook. The name has no
    // extension; the file is then found as livro.txt.
    w->arquivoLivro = [&] { return dir.filePath(QStringLiteral("livro")); };
    w->geraSaida(QStringLiteral("ARQUIVO"));
    QFile f(dir.filePath(QStringLiteral("livro.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // The lines of the book end in CR LF, so the file has to be read as bytes, without text
    // translation.
    EXPECT_TRUE(texto.contains("FIRMA: LOJA KIV LTDA\r\n"));
    EXPECT_TRUE(texto.contains("INSC EST. 111                   ESTOQUE EXISTENTE EM: 31-12-2026"));
    int paginas = 0;
    w->mostra = [&](kiv::platform::report::Report& r) { paginas = r.pageCount(); };
    w->geraSaida(QStringLiteral("RELATORIO"));
    EXPECT_EQ(paginas, 1);

    // "Gravar" stores the resume point in conf.ini even when the save is then declined.
    w->btnModificar->click();
    // Column 4 is the quantity; it goes from 2 to 3 on screen.
    w->dbgrd1->item(0, 4)->setText(QStringLiteral("3"));
    dialogs.answer(kiv::platform::ui::DialogButton::Cancel);
    w->btnSalvar->click();
    QFile conf(programa.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("ULTIMO_PRODUTO_INVENTARIADO=P1"));
    // The Cancel kept the edit out of the table, although conf.ini was already written.
    EXPECT_EQ(banco.value("select qtd::numeric(9,0) from inventario"), QStringLiteral("2"));
}

// Follows a stock count from its creation to its posting, with two rejected saves on the way: a
// wrong exit code, then a count that is not a number.
TEST_F(JanelasEstoque, LevantamentoDigitadoEPostado)
{
    banco.sql("insert into movimentoestoque (codigo, descricao, tipodoc) values ('4102', 'ENTRADA', 'LE'), ('8102', 'SAIDA', 'LS')");
    // Creates the count, one line for each of the two stock rows, before the window is opened to
    // show it.
    ASSERT_EQ(criaLevantamento(banco.dm->dmgeral->UniConnection1, {}).linhas, 2);
    auto w = abre<ui::TfrmLevantamento_Estoque>("TfrmLevantamento_Estoque");
    w->show();
    QApplication::processEvents();
    ASSERT_EQ(w->dbgrd1->rowCount(), 2);
    int paginas = 0;
    w->mostra = [&](kiv::platform::report::Report& r) { paginas = r.pageCount(); };
    w->btnImprime->click();
    EXPECT_EQ(paginas, 1);
    // Editing is switched on before cells and fields are filled in.
    w->btnModificar->click();
    w->dbgrd1->item(0, 5)->setText(QStringLiteral("8"));   // P1: 10 counted as 8
    w->edtCodEntrada->setText(QStringLiteral("4102"));
    w->edtTipoEntrada->setText(QStringLiteral("LE"));
    // A deliberately wrong code: 5102 does not start with 8, and the save has to stop there.
    w->edtCodSaida->setText(QStringLiteral("5102"));
    w->btnSalvar->click();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Código do movimento de saída deve iniciar com 8"));
    w->edtCodSaida->setText(QStringLiteral("8102"));
    w->edtTipoSaida->setText(QStringLiteral("LS"));
    // A count that is not a number is named before the question, nothing posted.
    w->dbgrd1->item(1, 5)->setText(QStringLiteral("1e3"));
    // Empties the record, so the comparison below sees exactly what this save showed: one message
    // and no question after it.
    dialogs.clear();
    w->btnSalvar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "O campo Qtd: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto"
                                   " para os milhares.")});
    // Nothing was booked, not even the valid count of the first row.
    EXPECT_EQ(banco.value("select count(*) from estoque_movimentacao"), QStringLiteral("0"));
    // A blank count is accepted, unlike "1e3", so the save can reach its question.
    w->dbgrd1->item(1, 5)->setText(QString());
    dialogs.answer(kiv::platform::ui::DialogButton::Ok);
    w->btnSalvar->click();
    EXPECT_EQ(banco.value("select estoque::numeric(9,0) from estoque where codigo = 1"), QStringLiteral("8"));
    // Stock 10 counted as 8 is a loss of 2, so it is booked with the exit code and document type;
    // the entry code entered beside it is not used.
    EXPECT_EQ(banco.value("select codigo_movimento_estoque || '/' || tipo_dcto || '/' || qtde::numeric(9,0)"
                          " from estoque_movimentacao"),
              QStringLiteral("8102/LS/2"));
    // Once posted, the count can no longer be opened for editing, which would otherwise allow a
    // second posting.
    w->btnModificar->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Este documento já foi atualizado."));
}

// Tries to leave the first page with an empty selection and then with one product, checking the
// updater's arguments in between.
TEST_F(JanelasEstoque, PrecoFilialAvancaSoComSelecaoEMontaOsParametros)
{
    auto w = abre<ui::TfrmPreco_Filial>("TfrmPreco_Filial");
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->edtInicio->text(), QStringLiteral("1"));
    w->btn3->click();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Filtre os produtos antes de avançar"));
    // Without a branch and filters: eight quoted values, "0" for the check box and "1" for "Inicio".
    const QString conf = QDir(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources")).filePath(QStringLiteral("conf.ini"));
    // The arguments are positional, so empty ones keep their quotes; dropping one would shift
    // those after it. The second is the full path of conf.ini.
    EXPECT_EQ(w->parametrosAtualizador(), QStringLiteral("\"\" \"%1\" \"\" \"\" \"\" \"\" \"0\" \"1\"").arg(conf));
    w->edt2->setText(QStringLiteral("VELA"));
    // "VELA" matches the description of P2 alone, hence the single row, and with that row the next
    // click reaches page 1.
    w->btn1->click();
    ASSERT_EQ(w->grade->rowCount(), 1);
    w->btn3->click();
    EXPECT_EQ(w->paginas->currentIndex(), 1);
}

// Opens nine report windows with the filters they start with and expects one page from each, so a
// layout that cannot be built shows up by class name.
TEST_F(JanelasEstoque, CadaRelatorioMontaSeuModelo)
{
    // Dated today, since the test leaves the period of the windows as it is; one exit and one
    // entry give the movement reports something to list.
    banco.sql("insert into estoque_movimentacao (id_produto, codigo_marca, qtde, codigo_movimento_estoque, preco, data)"
              " values (1, 1, 2, '5102', 15, current_date), (2, 1, 1, '1102', 5, current_date)");
    QStringList erros;
    // Collects errors raised in event handlers, so they can be reported together at the end.
    kiv::platform::ui::setUnhandledErrorHandler([&](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    for (const char* classe :
         {"TfrmRel_Fisico_Financeira", "TfrmRel_Movimento_Produto", "TfrmRel_Estoque", "TfrmRel_Estoque_Negativo",
          "TfrmRel_Estoque_Minimo", "TfrmRel_Produtos_Sem_Movimento", "TfrmRel_Movimentacao_Estoque",
          "TfrmRel_Movimento_CFOP", "TfrmRel_Movimento_CST"}) {
        SCOPED_TRACE(classe);
        auto janela = fabricas.value(QLatin1String(classe))();
        ASSERT_TRUE(janela);
        janela->show();
        QApplication::processEvents();
        int paginas = 0;
        // The hook is declared in two unrelated places: a shared base class and the position
        // report's own class. A window that is neither keeps its page count at 0 and fails below.
        if (auto* rel = dynamic_cast<JanelaRelatorioEstoque*>(janela.get()))
            rel->mostra = [&](kiv::platform::report::Report& r) { paginas = r.pageCount(); };
        else if (auto* pos = dynamic_cast<TfrmRel_Fisico_Financeira*>(janela.get()))
            pos->mostra = [&](kiv::platform::report::Report& r) { paginas = r.pageCount(); };
        // The button is found by its object name, because these windows are handled here as plain
        // dialogs.
        janela->findChild<QPushButton*>(QStringLiteral("btn3"))->click();
        EXPECT_EQ(paginas, 1);
        janela->close();
    }
    // The handler is global and refers to the local list, so it is removed before the list goes
    // away.
    kiv::platform::ui::setUnhandledErrorHandler({});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// Shows one product's movements with the balance before and after each of them.
TEST_F(JanelasEstoque, HistoricoMostraSaldosEImprime)
{
    // An entry of 10 and exits of 3 and 2 take the balance from 0 to 10, 7 and 5.
    banco.sql("insert into estoque_movimentacao (id_estoque_movimentacao, id_produto, codigo_marca, qtde, codigo_movimento_estoque,"
              " preco, data) values (1, 1, 1, 10, '1102', 8, '2026-12-01'), (2, 1, 1, 3, '5102', 15, '2026-12-02'),"
              " (3, 1, 1, 2, '5405', 16, '2026-12-03')");
    auto w = abre<TfrmHistorico_Movimentacao>("TfrmHistorico_Movimentacao");
    w->show();
    QApplication::processEvents();
    // There is nothing to print until a product has been handed over.
    EXPECT_FALSE(w->btnReimprime->isEnabled());
    // The last value is the current stock, 5, which agrees with 10 − 3 − 2.
    w->atualiza({1, 1, QStringLiteral("P1"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("ACME"), Decimal(5)});
    ASSERT_EQ(w->dbgrd1->rowCount(), 3);
    // Columns 2 and 4 hold the balance before and after the movement, so the first row reads 0 to
    // 10 and the third 7 to 5.
    EXPECT_EQ(w->dbgrd1->item(0, 2)->text() + u'>' + w->dbgrd1->item(0, 4)->text(), QStringLiteral("0,00>10,00"));
    EXPECT_EQ(w->dbgrd1->item(2, 2)->text() + u'>' + w->dbgrd1->item(2, 4)->text(), QStringLiteral("7,00>5,00"));
    // The exits add up to 3 + 2 = 5, shown with three decimals unlike the balances.
    EXPECT_EQ(w->edtSaidas->text(), QStringLiteral("5,000"));
    int paginas = 0;
    w->mostra = [&](kiv::platform::report::Report& r) { paginas = r.pageCount(); };
    w->btnReimprime->click();
    EXPECT_EQ(paginas, 1);
}

// The window is created and shown as usual; without the right it has to give its message and close
// by itself.
TEST_F(JanelasEstoque, SemDireitoAJanelaFecha)
{
    banco.sql("delete from acesso where programa = 'E0600'");
    // The rights were already read in SetUp, so they are read again after the delete.
    banco.abreAcessos();
    auto w = abre<ui::TfrmRotinas_Fiscais>("TfrmRotinas_Fiscais");
    w->show();
    // Two passes, so that work queued during the first still runs before the checks.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace kiv::registers::estoque
