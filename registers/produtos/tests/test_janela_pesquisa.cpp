// The product look-up reached through the program's registry, on a seeded catalogue: filters to
// rows, order, keys, the opener's layouts, the order context, the quote, the row colours, and
// what one move of the current row costs the database.
#include "platform/schema/ReferenceData.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "registers/produtos/ui/TfrmEm_compra.h"
#include "registers/produtos/tests/JanelasProdutosTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <libpq-fe.h>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::platform::Decimal;
using kiv::platform::ui::ModalResult;

namespace {

// Each case is a stock, a minimum and a status, and the expected colours show which rule prevails.
// Stock at or below the minimum gives yellow (5 of 5), stock at or below zero gives red even where
// the yellow rule also holds (0 of 0), and the statuses DIVERGENTE and ENTRADA turn either into
// green. FECHADA does not, so -1 of 5 stays red.
TEST(CorLinhaPesquisa, LaterRulesWin)
{
    struct Caso {
        int estoque, minimo;
        const char* status;
        CorLinha cor;
    };
    const Caso casos[] = {
        {3, 5, "", CorLinha::Amarelo},
        {3, 5, "DIVERGENTE", CorLinha::Verde},
        {0, 0, "", CorLinha::Vermelho},
        {0, 0, "ENTRADA", CorLinha::Verde},
        {-1, 5, "FECHADA", CorLinha::Vermelho},
        {6, 5, "", CorLinha::Normal},
        {5, 5, "", CorLinha::Amarelo},
    };
    for (const Caso& c : casos) {
        // The cases share one expectation line, so the trace with the three inputs is what tells a
        // failing case from the others.
        SCOPED_TRACE(std::to_string(c.estoque) + "/" + std::to_string(c.minimo) + "/" + c.status);
        EXPECT_EQ(corLinhaPesquisa(Decimal(c.estoque), Decimal(c.minimo), QString::fromLatin1(c.status)), c.cor);
    }
}

// The fixture of nearly all the window's tests: a small catalogue in which every product has its
// own reason to be there, the window opened on it through the registry, and helpers that read the
// list as text so that an expectation fits on one line.
class PesquisaJanela : public kiv::registers::produtos::testing::JanelasProdutosTeste {
protected:
    void SetUp() override
    {
        abreJanelas(QStringLiteral("pesquisa_janela"));
        // The tests lean on these details: P100 is stocked in two brands and has P200 as its
        // similar item, while P200 has none. P200's NCM has seven digits where the others have
        // eight, X300 has no CST and carries PARAFUSO in its application but not in its
        // description, and P400's one stock row is inactive. Changing a row here shifts
        // expectations in several tests.
        sql("insert into empresa (razaosocial, uf, ordem_preferencial_impressao) values ('LOJA', 'SP', 'DESCRICAO');"
            "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM');"
            "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (10, 'FIXACAO');"
            "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, tabela_sit_tributaria, ncm,"
            " codigo_grupo1) values"
            " (1, 'P100', 'PARAFUSO SEXTAVADO 10MM', 'MOTOR', '060', '73181500', 10),"
            " (2, 'P200', 'SEXTAVADO CHAVE PARAFUSO', null, '060', '7318150', 10),"
            " (3, 'X300', 'PORCA SEXTAVADA', 'PARAFUSO M10', null, '73181600', null),"
            " (4, 'P400', 'ARRUELA', null, '060', '73182200', 10);"
            "insert into estoque (codigo, codigo_marca, ativo, estoque, est_minimo, preco_custo, preco_varejo,"
            " preco_atacado, desconto_varejo, desconto_atacado) values"
            " (1, 1, 'SIM', 3, 5, 60, 100, 90, 0, 0), (1, 2, 'SIM', 0, 0, 30, 50, 45, 0, 0),"
            " (2, 1, 'SIM', 1, 0, 10, 20, 18, 0, 0), (3, 2, 'SIM', 1, 0, 10, 20, 18, 0, 0),"
            " (4, 1, 'NAO', 0, 0, 10, 20, 18, 0, 0);"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (3, 2, '7891000');"
            "insert into convert_itens_estoque (id_produto, id_marca, id_produto_conversao, id_marca_conversao)"
            " values (1, 1, 2, 1);"
            "insert into telas (tabela, campo, campo_exibicao, largura, posicao) values"
            " ('PRODUTOS_VENDA', 'codigo_produto', 'Código', 8, 0), ('PRODUTOS_VENDA', 'descricao', 'Descrição', 30, 1),"
            " ('PRODUTOS_VENDA', 'marca', 'Marca', 10, 2), ('PRODUTOS_VENDA', 'estoque', 'Estoque', 8, 3),"
            " ('PRODUTOS', 'codigo_produto', 'Cód', 8, 0), ('PRODUTOS', 'preco_custo', 'Custo', 8, 1)");
        // The company row has to be inserted before this call, which makes the program take it up.
        // Tests that update the sort order in the table call it again for the same reason.
        abreEmpresa();
        w = janela<TfrmConsulta_Produtos>("TfrmConsulta_Produtos");
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointer without checking it.
        ASSERT_NE(w, nullptr);
        // Calls the show handler directly, without putting the window on screen. Tests that send
        // keys or need focus show it themselves.
        w->FormShow();
    }
    void TearDown() override { fechaJanelas(); }

    // The result rows as "code/brand", in the list's order.
    QString linhas()
    {
        // Reads by row index instead of stepping through the dataset: moving the current row would
        // load the detail panel, and so disturb both the statement counts and the panel checks. A
        // closed dataset gives "(closed)", which keeps "no search ran" apart from the empty string
        // of a search that found nothing.
        auto& c = w->cdsPesquisa_Produto;
        if (!c.isActive())
            return QStringLiteral("(closed)");
        QStringList out;
        for (int i = 0; i < c.recordCount(); ++i)
            out << c.valueAt(i, c.fieldByName(QStringLiteral("codigo_produto")).index()).toString().trimmed() + u'/'
                    + c.valueAt(i, c.fieldByName(QStringLiteral("marca")).index()).toString().trimmed();
        return out.join(u' ');
    }
    // Makes the row of this code and brand current, as a user's click would, which sets off the
    // window's reading of the details. If no row matches, the failure is recorded, the current row
    // stays where it was and the test goes on.
    void vaiPara(const char* codigo, const char* marca)
    {
        auto& c = w->cdsPesquisa_Produto;
        const int cod = c.fieldByName(QStringLiteral("codigo_produto")).index();
        const int mar = c.fieldByName(QStringLiteral("marca")).index();
        for (int i = 0; i < c.recordCount(); ++i)
            if (c.valueAt(i, cod).toString().trimmed() == QLatin1String(codigo)
                && c.valueAt(i, mar).toString().trimmed() == QLatin1String(marca)) {
                // Record numbers start at 1 while valueAt counts from 0, hence the added one.
                c.setRecNo(i + 1);
                return;
            }
        ADD_FAILURE() << "no row " << codigo << "/" << marca;
    }
    // The column titles in grid order, which is how the tests recognise the layout in force.
    QStringList titulos() const
    {
        QStringList out;
        for (const auto& c : w->dbgrdProdutos->columns())
            out << c.title;
        return out;
    }

    TfrmConsulta_Produtos* w = nullptr;
};

TEST_F(PesquisaJanela, FiltersGiveTheirRows)
{
    struct Caso {
        const char* nome;
        std::function<void()> filtro;
        const char* linhas;
    };
    // For "PARAFUSO M10" the two words may come from the application: X300 has both there, while
    // P100 has PARAFUSO but "10MM" does not contain "M10". With the application left out nothing
    // is left to match, so the same text finds no row.
    const Caso casos[] = {
        {"two words in any order", [this] { w->edtPesquisa->setText(QStringLiteral("SEXTAVADO PARAFUSO")); },
         "P100/ACME P100/BETA P200/ACME"},
        {"words also in the application",
         [this] { w->edtPesquisa->setText(QStringLiteral("PARAFUSO M10")); }, "X300/BETA"},
        {"application left out",
         [this] {
             w->chkAplicacao->setChecked(false);
             w->edtPesquisa->setText(QStringLiteral("PARAFUSO M10"));
         },
         ""},
        {"starting with the whole text",
         [this] {
             // Now the text must open the field as one piece. P200 has both words but starts with
             // SEXTAVADO, and X300's application goes on with M, so the two P100 rows remain.
             w->rb1->setChecked(true);
             w->edtPesquisa->setText(QStringLiteral("PARAFUSO S"));
         },
         "P100/ACME P100/BETA"},
        {"words left out with Menos",
         [this] {
             // PARAFUSO alone finds P100, P200 and X300, the last through its application. CHAVE
             // then removes P200.
             w->edtPesquisa->setText(QStringLiteral("PARAFUSO"));
             w->edtMenos->setText(QStringLiteral("CHAVE"));
         },
         "P100/ACME P100/BETA X300/BETA"},
        {"part of a barcode", [this] { w->edtCod_Barras->setText(QStringLiteral("7891")); }, "X300/BETA"},
        {"a barcode found nowhere",
         [this] {
             // The filters add up: a description that would find rows does not make up for a
             // barcode that matches none.
             w->edtPesquisa->setText(QStringLiteral("PARAFUSO"));
             w->edtCod_Barras->setText(QStringLiteral("999"));
         },
         ""},
        {"a brand", [this] { w->dblkcbbMarca->setCurrentIndex(w->dblkcbbMarca->findData(2)); }, "P100/BETA X300/BETA"},
        {"inactive only", [this] { w->chk4->setChecked(true); }, "P400/ACME"},
        {"product code contained", [this] { w->edtproduto->setText(QStringLiteral("300")); }, "X300/BETA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one window, so each starts from the same state: fields cleared, active
        // items, application included, words in any order. Clearing the recorded dialogs keeps an
        // earlier case's alert out of this one's count.
        w->limpaFiltros();
        w->chk4->setChecked(false);
        w->chkAplicacao->setChecked(true);
        w->rb2->setChecked(true);
        dialogs.clear();
        c.filtro();
        w->btnPesquisaClick();
        EXPECT_EQ(linhas(), QString::fromLatin1(c.linhas));
        // The first character of the expected rows decides: an empty string expects exactly the
        // "nothing found" alert, anything else expects no dialog.
        EXPECT_EQ(avisos(), *c.linhas ? QStringList() : QStringList{QStringLiteral("Alerta|Pesquisa não encontrou nenhum produto")});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PesquisaJanela, NothingToSearchDoesNothing)
{
    w->btnPesquisaClick();
    // With every filter empty the search is not run at all: the dataset stays closed and no alert
    // appears, unlike a search that finds nothing.
    EXPECT_EQ(linhas(), QStringLiteral("(closed)"));
    EXPECT_TRUE(dialogs.calls().isEmpty());
    // "Menos" without a description leaves nothing out: every active row.
    w->edtMenos->setText(QStringLiteral("CHAVE"));
    w->btnPesquisaClick();
    // The order is by description: PARAFUSO, PORCA, SEXTAVADO. P400 is missing because its stock
    // row is inactive.
    EXPECT_EQ(linhas(), QStringLiteral("P100/ACME P100/BETA X300/BETA P200/ACME"));
}

TEST_F(PesquisaJanela, TheCompanysOrderSortsTheList)
{
    sql("update empresa set ordem_preferencial_impressao = 'COD INTERNO'");
    abreEmpresa();
    // One letter is enough to bring in the three active products, whose descriptions all contain
    // an S, so that what differs between the searches below is the order.
    w->edtPesquisa->setText(QStringLiteral("S"));
    w->btnPesquisaClick();
    EXPECT_EQ(linhas(), QStringLiteral("P100/ACME P100/BETA P200/ACME X300/BETA"));
    sql("update empresa set ordem_preferencial_impressao = 'MARCA'");
    abreEmpresa();
    w->btnPesquisaClick();
    // Brand comes first, so P100 is split: its ACME row leads the first group and its BETA row the
    // second.
    EXPECT_EQ(linhas(), QStringLiteral("P100/ACME P200/ACME P100/BETA X300/BETA"));
    sql("update empresa set ordem_preferencial_impressao = 'DESCRICAO'");
    abreEmpresa();
    w->btnPesquisaClick();
    EXPECT_EQ(linhas(), QStringLiteral("P100/ACME P100/BETA X300/BETA P200/ACME"));
}

// Moving to another product's row shows its similar items, supplier codes and photo from one
// statement; moving between brands of one product reads nothing.
TEST_F(PesquisaJanela, ARowChangeCostsOneStatement)
{
    w->edtPesquisa->setText(QStringLiteral("SEXTAVADO PARAFUSO"));
    w->btnPesquisaClick();
    vaiPara("P100", "ACME");
    // The similar item comes from the conversion row that leads from product 1 to product 2. It is
    // found in that direction alone, as P200 shows no similar items further down.
    ASSERT_EQ(w->cdsSimilares.recordCount(), 1);
    EXPECT_EQ(w->cdsSimilares.fieldByName(QStringLiteral("codigo")).asString().trimmed(), QStringLiteral("P200"));
    EXPECT_EQ(w->mmoAplicacao->toPlainText(), QStringLiteral("MOTOR"));

    // Counts the statements a step sends by tracing the program's own connection with libpq. The
    // step must therefore do its database work before it returns.
    const auto comandos = [this](const std::function<void()>& passo) {
        QTemporaryFile arquivo;
        // A lambda that returns a number cannot use the ASSERT macros, which return without a
        // value, so failures here are recorded and the count goes on.
        EXPECT_TRUE(arquivo.open());
        FILE* f = std::fopen(arquivo.fileName().toLocal8Bit().constData(), "w");
        PGconn* conn = dm->dmgeral->UniConnection1.native();
        PQtrace(conn, f);
        // The flags have to follow PQtrace, which resets them. Without timestamps each line begins
        // with the direction, and the parsing below relies on that.
        PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
        passo();
        // Tracing stops before the file is closed, since libpq would otherwise go on writing to a
        // closed stream. Closing also flushes the buffer, so the reading below sees the whole
        // trace.
        PQuntrace(conn);
        std::fclose(f);
        int n = 0;
        QFile leitura(arquivo.fileName());
        EXPECT_TRUE(leitura.open(QIODevice::ReadOnly));
        for (const QByteArray& linha : leitura.readAll().split('\n')) {
            const QList<QByteArray> partes = linha.split('\t');
            // The tab-separated parts are direction, length and message type. F marks what the
            // client sends. A prepared statement goes out as several messages but has one Execute,
            // and a simple one has one Query, so each statement counts once.
            if (partes.size() > 2 && partes.at(0) == "F" && (partes.at(2) == "Execute" || partes.at(2) == "Query"))
                ++n;
        }
        return n;
    };
    EXPECT_EQ(comandos([this] { vaiPara("P200", "ACME"); }), 1);
    EXPECT_EQ(w->cdsSimilares.recordCount(), 0);
    // Going back to a product seen before costs a statement again. The next move stays on product
    // 1 and changes the brand, so it costs none and the similar item remains, although the
    // conversion row names the ACME brand.
    EXPECT_EQ(comandos([this] { vaiPara("P100", "ACME"); }), 1);
    EXPECT_EQ(comandos([this] { vaiPara("P100", "BETA"); }), 0);
    EXPECT_EQ(w->cdsSimilares.recordCount(), 1);
}

// As the description is typed, each key reads the first screen of rows with the grid's columns, without
// waiting: a newer key cancels the read in flight, the list shows the rows of the text as it stands, in the
// search's order, and a row gets the rest of its columns once it is used or the window closes on it.
TEST_F(PesquisaJanela, TypingShowsTheFirstRowsOfTheTextAsItStands)
{
    w->show();
    QApplication::processEvents();
    auto& conn = dm->dmgeral->UniConnection1;
    // The answer arrives through the event loop, so the wait has to process events. It sleeps
    // between them and ends when no read is pending.
    const auto espera = [&conn] {
        while (conn.asyncPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    QTest::keyClicks(w->edtPesquisa, QStringLiteral("SEXTAVADO C"));
    espera();
    EXPECT_EQ(linhas(), QStringLiteral("P200/ACME"));

    w->edtPesquisa->clear();
    QTest::keyClicks(w->edtPesquisa, QStringLiteral("SEXT"));
    espera();
    // Kept to be compared at the end with the rows the full search gives for the same text.
    const QString digitado = linhas();
    auto& c = w->cdsPesquisa_Produto;
    const int custo = c.fieldByName(QStringLiteral("preco_custo")).index();
    // The seed has a cost of 60 for this row, so a null here means the column has not been read
    // yet, not that the product lacks a cost.
    EXPECT_TRUE(c.valueAt(0, custo).isNull()) << "a row holds the grid's columns only until it is used";
    EXPECT_EQ(c.valueAt(0, c.fieldByName(QStringLiteral("imagens")).index()).toString(), QStringLiteral("0"));
    EXPECT_EQ(w->mmoAplicacao->toPlainText(), QStringLiteral("MOTOR"));
    // The quote uses the current row, which makes the window fetch its remaining columns. The cost
    // then reads 60.
    w->btnCotacaoClick();
    EXPECT_EQ(Decimal::parse(c.valueAt(0, custo).toString(), QLatin1Char('.')), Decimal(60)) << "the row used is completed";
    // Being the current row does not count as use: the application is there already, but the cost
    // stays null until the window closes on the row and completes it with 10.
    vaiPara("X300", "BETA");
    EXPECT_EQ(c.fieldByName(QStringLiteral("aplicacao")).asString(), QStringLiteral("PARAFUSO M10"));
    EXPECT_TRUE(c.fieldByName(QStringLiteral("preco_custo")).isNull());
    w->btnFecharClick();
    EXPECT_EQ(c.fieldByName(QStringLiteral("preco_custo")).asDecimal(), Decimal(10)) << "the row the window closes on";
    // Row 1 is P100/BETA, which was not made current at any point, so neither the quote nor the
    // closing completed it.
    EXPECT_TRUE(c.valueAt(1, custo).isNull()) << "a row never used keeps the grid's columns only";
    w->show();
    QApplication::processEvents();
    // the same rows, in the same order, as the search on Enter
    w->btnPesquisaClick();
    EXPECT_EQ(digitado, linhas());
    EXPECT_EQ(digitado, QStringLiteral("P100/ACME P100/BETA X300/BETA P200/ACME"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// A key shows the list only: the panel of similar items waits until typing pauses (the window's timer), so it
// is never another product's meanwhile; moving to a row, the search on Enter and what uses the panel read it
// at once.
TEST_F(PesquisaJanela, ThePanelWaitsForTypingToPause)
{
    w->show();
    QApplication::processEvents();
    auto& conn = dm->dmgeral->UniConnection1;
    // Replaces the text key by key and waits for the list. It leaves the panel's timer alone, so
    // the state between the keys and the pause can be examined.
    const auto digita = [&](const char* texto) {
        w->edtPesquisa->clear();
        QTest::keyClicks(w->edtPesquisa, QString::fromLatin1(texto));
        while (conn.asyncPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // An empty panel gives an empty string, so no field is read from a dataset without rows.
    const auto similar = [this] {
        return w->cdsSimilares.isEmpty() ? QString()
                                         : w->cdsSimilares.fieldByName(QStringLiteral("codigo")).asString().trimmed();
    };
    struct Caso {
        const char* nome;
        std::function<void()> passo;
        const char* antes;    // the panel once the keys are in
        const char* depois;   // after the step
    };
    // Each step must fill the panel with P200, the similar item of the first row, P100/ACME. The
    // move goes to P200 and back because P100/ACME is already current after typing, and choosing
    // it again would not be a change of row.
    const Caso casos[] = {
        {"the pause", [this] { w->tmrDetalhe.trigger(); }, "", "P200"},
        {"a move to a row", [this] { vaiPara("P200", "ACME"); vaiPara("P100", "ACME"); }, "", "P200"},
        {"the search on Enter", [this] { w->btnPesquisaClick(); }, "", "P200"},
        {"the quote", [this] { w->btnCotacaoClick(); }, "", "P200"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        digita("SEXTAVADO C");   // another product first: its panel is gone with the next keys
        // Fires the timer by hand, so the test depends on no real delay.
        w->tmrDetalhe.trigger();
        digita("SEXT");
        EXPECT_EQ(linhas(), QStringLiteral("P100/ACME P100/BETA X300/BETA P200/ACME"));
        EXPECT_EQ(similar(), QLatin1String(c.antes));
        EXPECT_TRUE(w->tmrDetalhe.isEnabled());
        c.passo();
        EXPECT_EQ(similar(), QLatin1String(c.depois));
        // The step has read the panel, so the pending timer must be off, or the same panel would
        // be read a second time when it ran out.
        EXPECT_FALSE(w->tmrDetalhe.isEnabled()) << "read once";
    }
    // the same product's panel stays while its keys come in
    digita("SEXTA");
    // The first row is still P100, so its panel is still right and is not emptied, unlike after
    // the change from P200 above.
    EXPECT_EQ(similar(), QStringLiteral("P200"));
    w->btnFecharClick();
    EXPECT_FALSE(w->tmrDetalhe.isEnabled()) << "nothing read after the window closed";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PesquisaJanela, KeysSearchChooseClearAndClose)
{
    // Qt reports a focus widget only within the active window, so the window is shown and
    // activated before the focus is set. It is called again once a row has been chosen, as that
    // ends the window.
    const auto ativa = [this] {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    };
    ativa();
    w->edtproduto->setText(QStringLiteral("P200"));
    w->edtproduto->setFocus();
    QTest::keyClick(w->edtproduto, Qt::Key_Return);
    EXPECT_EQ(linhas(), QStringLiteral("P200/ACME"));
    QTest::keyClick(w->dbgrdProdutos, Qt::Key_Return);
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    // The current row is optional, and the next line reads through it, so an empty one must stop
    // the test here.
    ASSERT_TRUE(w->linhaAtual());
    EXPECT_EQ(w->linhaAtual()->idProduto, 2);

    ativa();
    w->edtPesquisa->setFocus();
    w->edtPesquisa->setText(QStringLiteral("X"));
    w->edtCod_Barras->setText(QStringLiteral("7"));
    // F9 is pressed in one field, yet both must end up empty: it clears the filters as a whole.
    QTest::keyClick(w->edtPesquisa, Qt::Key_F9);
    EXPECT_TRUE(w->edtPesquisa->text().isEmpty());
    EXPECT_TRUE(w->edtCod_Barras->text().isEmpty());
    // Enter in an empty "Cód. Produto" moves to "Descrição" without searching.
    w->cdsPesquisa_Produto.close();
    w->edtproduto->setFocus();
    QTest::keyClick(w->edtproduto, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->edtPesquisa);
    EXPECT_EQ(linhas(), QStringLiteral("(closed)"));
    QTest::keyClick(w->edtproduto, Qt::Key_Escape);
    EXPECT_EQ(w->modalResult(), ModalResult::Close);
}

TEST_F(PesquisaJanela, TheOpenerChoosesARowAndItsLayout)
{
    // The call to escolhe below does not return until the window ends, so the user's actions are
    // queued first and run inside its event loop. Queued after the call, they would never run.
    QTimer::singleShot(0, w, [this] {
        EXPECT_EQ(titulos(), (QStringList{}));   // emptied on show
        w->edtPesquisa->setText(QStringLiteral("PORCA"));
        w->btnPesquisaClick();
        EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Cód"), QStringLiteral("Custo")}));
        w->btnSelecionarClick();
    });
    const auto escolhido = w->escolhe(QStringLiteral("PRODUTOS"));
    ASSERT_TRUE(escolhido);
    // The result identifies the stock row by product and brand together, here 3 and 2 for
    // X300/BETA, since a product can be stocked in several brands.
    EXPECT_EQ(escolhido->idProduto, 3);
    EXPECT_EQ(escolhido->codigoMarca, 2);
    EXPECT_EQ(escolhido->codigoProduto, QStringLiteral("X300"));
    EXPECT_EQ(escolhido->marca, QStringLiteral("BETA"));

    // Cancel gives nothing back; an opener that sets no layout gets the last one.
    QTimer::singleShot(0, w, [this] {
        w->edtPesquisa->setText(QStringLiteral("PORCA"));
        w->btnPesquisaClick();
        EXPECT_EQ(titulos().size(), 2);
        w->btnCancelarClick();
    });
    EXPECT_FALSE(w->escolhe());
    EXPECT_EQ(w->tela_origem, QStringLiteral("PRODUTOS"));

    // The layout name must be set before FormShow. The four titles then come in the order of their
    // positions in the telas table, 0 to 3.
    w->tela_origem = QStringLiteral("PRODUTOS_VENDA");
    w->FormShow();
    w->edtPesquisa->setText(QStringLiteral("PORCA"));
    w->btnPesquisaClick();
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                                      QStringLiteral("Estoque")}));
    // The cost of the similar items is not shown to a seller.
    bool custoVisivel = true;
    // The flag starts as true, so the test also fails if the cost column is missing from the grid
    // instead of hidden.
    for (const auto& c : w->dbgrdSimilares->columns())
        if (c.fieldName == QLatin1String("preco_custo"))
            custoVisivel = c.visible;
    EXPECT_FALSE(custoVisivel);
}

TEST_F(PesquisaJanela, InAnOrderARowNeedsCstAndNcmBeforeTheSimulation)
{
    int simulacoes = 0;
    // Cut before its last letter, the word matches both SEXTAVADO and SEXTAVADA and so brings in
    // the three products the cases need.
    w->edtPesquisa->setText(QStringLiteral("SEXTAVAD"));
    w->btnPesquisaClick();
    // Outside an order the row is simply returned.
    vaiPara("P200", "ACME");
    w->btnSelecionarClick();
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);

    // From here on the window believes it serves an order, and this is what turns on the checks.
    // P200 passed just above with the same short NCM.
    w->emPedido = [] { return true; };
    w->simulacao = [&simulacoes](kiv::platform::db::Dataset&) { ++simulacoes; };
    struct Caso {
        const char* codigo;
        const char* marca;
        const char* aviso;
    };
    // X300 has a null CST, and P200 has a CST but a seven-digit NCM, which counts as none. P100
    // has both and goes through without a notice.
    const Caso casos[] = {
        {"X300", "BETA", "Alerta|Produto sem CST não pode ser vendido"},
        {"P200", "ACME", "Alerta|Produto sem NCM não pode ser vendido"},
        {"P100", "ACME", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        dialogs.clear();
        vaiPara(c.codigo, c.marca);
        w->btnSelecionarClick();
        // The notices contain accented letters, so they are decoded as UTF-8. The plain ASCII
        // texts of other tests can do with Latin-1.
        EXPECT_EQ(avisos(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    }
    // Of the three rows one reaches the simulation: a refused row must stop before it.
    EXPECT_EQ(simulacoes, 1);
}

TEST_F(PesquisaJanela, QuoteEndsWithTheDashedLineOnlyWithoutSimilarItems)
{
    // This test builds its own window instead of using the fixture's, so that it can pass in a
    // copy service that keeps the text in a variable where it can be compared.
    ServicosConsultaProdutos s;
    QString copiado;
    s.copia = [&copiado](const QString& t) { copiado = t; };
    kiv::shell::ui::CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
    TfrmConsulta_Produtos consulta(ctx, s);
    consulta.FormShow();
    consulta.edtPesquisa->setText(QStringLiteral("SEXTAVADO PARAFUSO"));
    consulta.btnPesquisaClick();
    // P100 has two rows and the search by code stops at the first, ACME, which is why its quote
    // below names that brand and the price of 100.
    ASSERT_TRUE(consulta.cdsPesquisa_Produto.locate(QStringLiteral("codigo_produto"), QStringLiteral("P200")));
    consulta.btnCotacaoClick();
    EXPECT_EQ(copiado, QStringLiteral("--- Cotação ---\r\nDescrição: SEXTAVADO CHAVE PARAFUSO\r\nCódigo: P200\r\n"
                                      "Marca: ACME\r\nPreço: R$20,00\r\n--------------\r\n"));
    ASSERT_TRUE(consulta.cdsPesquisa_Produto.locate(QStringLiteral("codigo_produto"), QStringLiteral("P100")));
    consulta.btnCotacaoClick();
    EXPECT_EQ(copiado, QStringLiteral("--- Cotação ---\r\nDescrição: PARAFUSO SEXTAVADO 10MM\r\nCódigo: P100\r\n"
                                      "Marca: ACME\r\nPreço: R$100,00\r\n"));
}

TEST_F(PesquisaJanela, ProductRegisterButtonsNeedTheRegistersAccess)
{
    w->edtPesquisa->setText(QStringLiteral("PORCA"));
    w->btnPesquisaClick();
    direitos(true, true, false);
    dialogs.clear();
    w->btnSimilaresClick();
    w->btnCadastroClick();
    w->btnEm_CompraClick();   // says nothing
    // Three clicks give two notices, because the purchase button is refused silently. The empty
    // part before the bar means a notice without a title.
    EXPECT_EQ(avisos(), (QStringList{QStringLiteral("|Acesso negado para seu usuário!"),
                                     QStringLiteral("|Acesso negado para seu usuário!")}));

    direitos(true, true, true);
    dialogs.clear();
    w->btnEm_CompraClick();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|Nenhuma ordem de compra para esse produto")});
    // Only open orders not yet entered, and items nothing of which was received.
    sql("insert into ordem_compra (id_ordem_compra, data, situacao) values (1, '2026-05-01', 'NAO ATUALIZADA'),"
        " (2, '2026-05-02', 'ATUALIZADA'), (3, '2026-05-03', 'NAO ATUALIZADA');"
        "insert into itens_ordem_compra (id_ordem_compra, id_produto, codigo_marca, quantidade, quantidade_recebida)"
        " values (1, 3, 2, 5, 0), (2, 3, 2, 5, 0), (3, 3, 2, 5, 1), (1, 3, 1, 5, 0)");
    auto* emCompra = janela<TfrmEm_compra>("TfrmEm_compra");
    ASSERT_NE(emCompra, nullptr);
    // One of the four items counts: the one of order 1 for brand 2. Order 2 is already entered,
    // order 3 has received 1 of its 5, and the last item is for brand 1.
    EXPECT_EQ(emCompra->abre(3, 2), 1);
}

} // namespace

namespace {

// Enter on a similar item with a price searches for it by its code.
TEST_F(PesquisaJanela, EnterOnASimilarItemSearchesForIt)
{
    w->edtPesquisa->setText(QStringLiteral("SEXTAVADO PARAFUSO"));
    w->btnPesquisaClick();
    vaiPara("P100", "ACME");
    ASSERT_EQ(w->cdsSimilares.recordCount(), 1);
    // The key event is built by hand and given to the handler directly, so the grid needs no
    // focus. A true result means the key was dealt with.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(w->dbgrdSimilaresKeyDown(enter));
    EXPECT_EQ(w->edtproduto->text(), QStringLiteral("P200"));
    // The old description is emptied, so the new search goes by the product code alone.
    EXPECT_TRUE(w->edtPesquisa->text().isEmpty());
    EXPECT_EQ(linhas(), QStringLiteral("P200/ACME"));
}

} // namespace

// A new database, as the structure tool leaves it: the grid columns shipped with the reference
// data, not the test's own. Without them the look-up lists the rows found but shows no column.
class PesquisaBancoNovo : public kiv::registers::produtos::testing::JanelasProdutosTeste {
protected:
    void SetUp() override
    {
        abreJanelas(QStringLiteral("pesquisa_banco_novo"));
        // Removes the grid columns present so far, so that those found later can come from the
        // reference data alone.
        sql("delete from telas");
        // The files are looked up below the directory in KIV_SOURCE_DIR, which must be set when
        // the test runs. Unset, it leaves the path at /schema/data.
        const auto dados = kiv::platform::schema::loadReferenceData(
            banco->conn, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data"));
        ASSERT_TRUE(dados.ok()) << dados.error.toStdString();
        // The product is inserted by a select on the unit UN, so that unit must already be in the
        // table. Without it the select yields no row and the look-up would have no product to
        // find.
        sql("insert into empresa (razaosocial, uf) values ('LOJA', 'SP');"
            "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
            "insert into produtos (id_produto, codigo_produto, descricao, tabela_sit_tributaria, ncm, unidade_saida)"
            " select 1, 'CH10', 'CHAVE FIXA 10MM', '102', '82041100', codigo from unidadeprod where abreviatura = 'UN';"
            "insert into estoque (codigo, codigo_marca, ativo, estoque, preco_custo, preco_varejo, preco_atacado)"
            " values (1, 1, 'SIM', 50, 10, 25.90, 22)");
        abreEmpresa();
        w = janela<TfrmConsulta_Produtos>("TfrmConsulta_Produtos");
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { fechaJanelas(); }

    TfrmConsulta_Produtos* w = nullptr;
};

TEST_F(PesquisaBancoNovo, TheLookUpShowsTheShippedColumns)
{
    // The order entry's layout and the product register's.
    for (const char* tela : {"PRODUTOS_VENDA", "PRODUTOS"}) {
        SCOPED_TRACE(tela);
        // The fixture leaves FormShow to the test, because the layout has to be chosen before the
        // window is shown. Both layouts run on the same window, one after the other.
        w->tela_origem = QString::fromLatin1(tela);
        w->FormShow();
        w->edtPesquisa->setText(QStringLiteral("CHAVE"));
        w->btnPesquisaClick();
        ASSERT_EQ(w->cdsPesquisa_Produto.recordCount(), 1);
        QStringList campos;
        for (const auto& c : w->dbgrdProdutos->columns()) {
            EXPECT_FALSE(c.title.isEmpty()) << c.fieldName.toStdString();
            // every column is on a field of the result, or it would stay empty
            EXPECT_NE(w->cdsPesquisa_Produto.findField(c.fieldName), nullptr) << c.fieldName.toStdString();
            campos << c.fieldName;
        }
        // These five columns are the minimum for either layout. Others may be present, provided
        // they pass the title and field checks above.
        for (const char* campo : {"codigo_produto", "descricao", "marca", "estoque", "preco_varejo"})
            EXPECT_TRUE(campos.contains(QLatin1String(campo))) << campo;
    }
}
