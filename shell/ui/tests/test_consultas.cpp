// The shared look-up windows and the grid layouts of `telas`, on a real PostgreSQL.
#include "platform/db/MemDataset.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ui/Telas.h"
#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"
#include "shell/ui/TfrmConsultas.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv::shell::ui;
using kiv::platform::db::FieldType;
using kiv::platform::db::MemDataset;
using kiv::platform::ui::DbGrid;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::ModalResult;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::testing::BancoTeste;

// Declared in the global namespace, where QString lives, so GoogleTest finds it by
// argument-dependent lookup and failed comparisons print readable text. It has to stand ahead of
// the tests that compare QString values.
void PrintTo(const QString& s, std::ostream* os);

namespace {

// Base of every test here: one BancoTeste for the data and one fake dialog service that records
// what a window asks and supplies the answer.
class ConsultasTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own BancoTeste
    // and inserts the rows it needs itself.
    void SetUp() override { banco = std::make_unique<BancoTeste>(QStringLiteral("consultas")); }
    // Windows declared inside a test body are gone by now, so nothing is left holding a reference
    // into the data module when it is destroyed.
    void TearDown() override { banco.reset(); }

    // The reference points into banco and must not be used before SetUp or after TearDown.
    kiv::shell::Tdmgeral& geral() { return *banco->dm->dmgeral; }

    // Titles, in grid order, of the columns shown.
    static QStringList titles(const DbGrid& grid)
    {
        // Reads the grid's model rather than the dataset, so it sees what the user sees: titles,
        // order and hidden columns as the layout left them.
        QStringList out;
        for (int i = 0; i < grid.model()->columnCount(); ++i) {
            if (!grid.isColumnHidden(i))
                out << grid.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        return out;
    }
    // The values of one column over the result set, in its order.
    static QStringList column(kiv::platform::db::Dataset& ds, const char* name)
    {
        // Walks the dataset itself and leaves the cursor past the last row. A test that reads a
        // field afterwards must first position it again, with first, last, locate or setRecNo.
        QStringList out;
        // A closed dataset gives the same empty list as an open one without rows; a test that
        // cares about the difference checks isActive as well.
        if (!ds.isActive())
            return out;
        // Values are trimmed, so blank padding in a column does not decide a comparison.
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(QString::fromLatin1(name)).asString().trimmed();
        return out;
    }

    std::unique_ptr<BancoTeste> banco;
    FakeDialogService dialogs;
};

} // namespace

TEST_F(ConsultasTest, TelasRowsLayTheGridOut)
{
    // The rows are inserted out of order, so posicao alone can explain the result. Positions 2 and
    // 3 name fields the dataset does not have, the second with SQL text in it, and both must drop
    // out without leaving a gap. 'CODIGO' differs from the field's name only in case and must
    // still match. 'ativo' gets no row.
    banco->sql("insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
               " ('TESTE_GRADE', 'preco', 'Preço', 12, 4, '#,##0.00'),"
               " ('TESTE_GRADE', 'cep', 'CEP', 10, 1, '99.999-999;0;_'),"
               " ('TESTE_GRADE', 'nao_existe', 'Fantasma', 9, 2, null),"
               " ('TESTE_GRADE', 'descricao from telas; --', 'Sujo', 9, 3, null),"
               " ('TESTE_GRADE', 'CODIGO', 'Cód.', 6, 5, '0000'),"
               " ('TESTE_GRADE', 'descricao', 'Descrição', 30, 6, '')");
    // Declared before the data source and the grid, so it is destroyed after them: the grid points
    // at the source and the source at this dataset.
    MemDataset ds;
    ds.addField(QStringLiteral("codigo"), FieldType::Integer);
    ds.addField(QStringLiteral("descricao"), FieldType::String, 40);
    ds.addField(QStringLiteral("cep"), FieldType::String, 8);
    ds.addField(QStringLiteral("preco"), FieldType::Decimal, 2);
    ds.addField(QStringLiteral("ativo"), FieldType::String, 3);
    ds.createDataset();
    ds.append();
    ds.fieldByName(QStringLiteral("codigo")).setAsInteger(42);
    ds.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("PARAFUSO"));
    ds.fieldByName(QStringLiteral("cep")).setAsString(QStringLiteral("01310100"));
    // The text uses the decimal comma; the mask '#,##0.00' later shows the same value as 1.234,50.
    ds.fieldByName(QStringLiteral("preco")).setAsString(QStringLiteral("1234,5"));
    ds.post();
    kiv::platform::ui::DataSource source;
    source.setDataset(&ds);
    DbGrid grid;
    grid.setDataSource(&source);

    // Two steps: leTelas fetches the layout rows of one key through the query, and aplicaTelas
    // puts them on the grid and on the dataset's fields.
    aplicaTelas(grid, ds, leTelas(geral().qryTelas, QStringLiteral("TESTE_GRADE")));
    EXPECT_EQ(titles(grid), QStringList({QStringLiteral("CEP"), QStringLiteral("Preço"), QStringLiteral("Cód."),
                                         QStringLiteral("Descrição")}));
    // largura counts characters, not pixels: the column gets that many average character widths
    // plus 12 pixels. With an average of 7 pixels, a largura of 10 gives 82. Taking the average
    // from the grid's own font keeps the check independent of the machine's fonts.
    const int ch = grid.fontMetrics().averageCharWidth();
    EXPECT_EQ(grid.columnWidth(0), 10 * ch + 12);
    EXPECT_EQ(grid.columnWidth(3), 30 * ch + 12);
    // The field holds eight bare digits; the dots and the dash come from the mask, at display time
    // only.
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("01.310-100"));
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("1.234,50"));
    // The mask '0000' pads on the left: 42 becomes 0042.
    EXPECT_EQ(grid.model()->index(0, 2).data().toString(), QStringLiteral("0042"));
    EXPECT_EQ(grid.model()->index(0, 3).data().toString(), QStringLiteral("PARAFUSO"));
    // The layout reaches the field as well as the grid: a field without a row in telas is made
    // invisible.
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("ativo")).isVisible());

    // A window that takes no width keeps the grid's own.
    TelaPassos semLargura;
    semLargura.largura = false;
    // Drops the columns of the first pass. Otherwise column 3 could still have its width of 30
    // characters, and the check below would not tell the two passes apart.
    grid.setColumns({});
    aplicaTelas(grid, ds, leTelas(geral().qryTelas, QStringLiteral("TESTE_GRADE")), semLargura);
    EXPECT_NE(grid.columnWidth(3), 30 * ch + 12);

    // No rows for the key: no column at all.
    aplicaTelas(grid, ds, leTelas(geral().qryTelas, QStringLiteral("OUTRA")));
    EXPECT_TRUE(titles(grid).isEmpty());
}

namespace {

// Adds a small product catalogue and an open, active search window to the base fixture.
class ProdutosTest : public ConsultasTest {
protected:
    // The order matters: the database comes first, then the rows, then the window that reads them.
    void SetUp() override
    {
        ConsultasTest::SetUp();
        // Each product covers a rule. PC20 has a null ativo in its stock row and still counts as
        // active, while PA40 has 'NAO' and stays out. AR30 has no application and carries "PS"
        // only in codigo_fabrica. The last product has no group, and its nine-digit code begins
        // with 789 as a barcode might. PS10 alone has a barcode, and it has two images.
        banco->sql(
            "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM'), (3, 'VELHA', 'NAO');"
            "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FIXACAO'), (2, 'VEDACAO');"
            "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, codigo_original, codigo_grupo1) values"
            " (1, 'PS10', 'PARAFUSO SEXTAVADO', 'ACO INOX', 'ORIG-77', 1),"
            " (2, 'PC20', 'PORCA SEXTAVADA', 'ZINCADA', null, 1),"
            " (3, 'AR30', 'ARRUELA LISA', null, null, 2),"
            " (4, 'PA40', 'PARAFUSO ALLEN', null, null, 1),"
            " (5, '789123456', 'BUCHA NYLON', null, null, null);"
            "insert into estoque (codigo, codigo_marca, ativo, preco_varejo, desconto_varejo, atualizadov, codigo_fabrica)"
            " values (1, 1, 'SIM', 20, 10, current_date - 10, null), (2, 1, null, 3, 0, null, null),"
            " (3, 2, 'SIM', 1, null, null, 'FAB-PS'), (4, 1, 'NAO', 5, 0, null, null), (5, 2, 'SIM', 2, 0, null, null);"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (1, 1, '7891234567890');"
            "insert into produtos_imagem (id_produto, imagem) values (1, 'a.jpg'), (1, 'b.jpg');"
            "insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values"
            " ('PRODUTOS_COMPRA', 'codigo_produto', 'Código', 10, 1, null),"
            " ('PRODUTOS_COMPRA', 'descricao', 'Descrição', 40, 2, null),"
            " ('PRODUTOS_COMPRA', 'marca', 'Marca', 12, 3, null),"
            " ('PRODUTOS_COMPRA', 'preco_varejo', 'Varejo', 10, 4, '#,##0.00');");
        w = std::make_unique<TfrmConsulta_Produtos_2>(dialogs, geral(), nullptr);
        w->show();
        // Focus and simulated keys depend on an active window, so the set-up waits for activation.
        // If the wait fails, ASSERT ends SetUp, GoogleTest skips the test body, and TearDown still
        // runs.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void TearDown() override
    {
        // The window was built with references to the data module and the dialogs, so it goes
        // before the base class destroys the database.
        w.reset();
        ConsultasTest::TearDown();
    }
    std::unique_ptr<TfrmConsulta_Produtos_2> w;
};

} // namespace

// Calls pesquisa directly with one filter per case, leaving out the window's fields and buttons;
// the next test covers those.
TEST_F(ProdutosTest, SearchConditions)
{
    struct Case {
        const char* name;
        FiltroProdutos filtro;
        QStringList codigos;   // codigo_produto in the result order
    };
    // Covers the text filters only; brand and group keep their defaults and are set by hand in the
    // two objects below.
    auto f = [](QString descricao, QString menos, bool inicia, QString codigo) {
        FiltroProdutos x;
        x.descricao = std::move(descricao);
        x.menos = std::move(menos);
        x.inicia = inicia;
        x.codigo = std::move(codigo);
        return x;
    };
    FiltroProdutos beta;
    beta.marca = QStringLiteral("BETA");
    FiltroProdutos grupo2;
    grupo2.grupo1 = 2;
    // Some cases need the data at hand. "S" finds AR30 although its application is null, so a null
    // there must not lose the row. "PS" contained finds PS10 by its code and AR30 by 'FAB-PS';
    // with inicia only PS10 is left, as 'FAB-PS' does not begin so. "P%" would find PS10 and PC20
    // if the percent sign worked as a wildcard. The case without any effective filter also returns
    // the product that has no group, barcode or image, so those tables must not restrict the
    // result.
    const Case cases[] = {
        {"contido: two words in any order", f(QStringLiteral("SEXTAVAD PARAFUSO"), {}, false, {}), {QStringLiteral("PS10")}},
        {"contido: the application counts", f(QStringLiteral("INOX"), {}, false, {}), {QStringLiteral("PS10")}},
        {"contido: ordered by description", f(QStringLiteral("S"), {}, false, {}),
         {QStringLiteral("AR30"), QStringLiteral("PS10"), QStringLiteral("PC20")}},
        {"inicia: the words as typed", f(QStringLiteral("PARAFUSO S"), {}, true, {}), {QStringLiteral("PS10")}},
        {"inicia: not in the middle", f(QStringLiteral("SEXTAVADO"), {}, true, {}), {}},
        {"menos removes", f(QStringLiteral("SEXTAVAD"), QStringLiteral("PORCA"), false, {}), {QStringLiteral("PS10")}},
        {"menos without descricao changes nothing", f({}, QStringLiteral("PORCA"), false, {}),
         {QStringLiteral("PS10"), QStringLiteral("PC20"), QStringLiteral("AR30"), QStringLiteral("789123456")}},
        {"code contained in any of three", f({}, {}, false, QStringLiteral("PS")), {QStringLiteral("PS10"), QStringLiteral("AR30")}},
        {"code beginning", f({}, {}, true, QStringLiteral("PS")), {QStringLiteral("PS10")}},
        {"original code", f({}, {}, false, QStringLiteral("ORIG-")), {QStringLiteral("PS10")}},
        {"a wildcard in the code is a character", f({}, {}, false, QStringLiteral("P%")), {}},
        {"barcode of ten characters or more", f({}, {}, false, QStringLiteral("7891234567890")), {QStringLiteral("PS10")}},
        {"nine characters from 789 is a code", f({}, {}, false, QStringLiteral("789123456")), {QStringLiteral("789123456")}},
        {"brand", beta, {QStringLiteral("AR30"), QStringLiteral("789123456")}},
        {"group", grupo2, {QStringLiteral("AR30")}},
        {"inactive stock rows never show", f(QStringLiteral("ALLEN"), {}, false, {}), {}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        // True means the search ran, not that it found something: cases expecting an empty list
        // pass here too.
        ASSERT_TRUE(w->pesquisa(c.filtro));
        QStringList got = column(w->cdsPesquisa_Produto, "codigo_produto");
        QStringList want = c.codigos;
        // Without a description the row order is not part of the expectation, so both lists are
        // sorted and compared as sets. Cases with a description keep the order as returned.
        if (c.filtro.descricao.isEmpty()) {   // the database's order
            got.sort();
            want.sort();
        }
        EXPECT_EQ(got, want);
    }
    // Checked after all the cases, so an ordinary search without results must stay silent. Only
    // the unknown barcode below raises an alert.
    EXPECT_TRUE(dialogs.calls().isEmpty());

    // An unknown barcode: the alert, and the last result stays.
    ASSERT_TRUE(w->pesquisa(f(QStringLiteral("INOX"), {}, false, {})));
    // Thirteen digits from 789 are taken as a barcode, and no product has this one. The false
    // result tells the caller that the result set was not replaced.
    EXPECT_FALSE(w->pesquisa(f({}, {}, false, QStringLiteral("7890000000000"))));
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Produto não encontrado"));
    EXPECT_EQ(column(w->cdsPesquisa_Produto, "codigo_produto"), QStringList({QStringLiteral("PS10")}));
}

TEST_F(ProdutosTest, ResultColumnsGridAndKeys)
{
    // The preference 'COD INTERNO' sorts by product code: PC20 comes before PS10. By description
    // PARAFUSO would precede PORCA and the order would be reversed, so the check below can tell
    // which one won.
    banco->sql("insert into empresa (razaosocial, ordem_preferencial_impressao) values ('LOJA', 'COD INTERNO')");
    // The query is closed and opened again so that it holds the row just inserted when the search
    // reads the company's preference.
    geral().qryEmpresa.close();
    geral().qryEmpresa.setSql(QStringLiteral("select * from empresa"));
    geral().qryEmpresa.open();

    w->edtDescricao->setFocus();
    QTest::keyClicks(w->edtDescricao, QStringLiteral("sextavad"));
    QTest::mouseClick(w->btnPesquisa, Qt::LeftButton);
    auto& cds = w->cdsPesquisa_Produto;
    // The company's order wins over the statement's.
    EXPECT_EQ(column(cds, "codigo_produto"), QStringList({QStringLiteral("PC20"), QStringLiteral("PS10")}));
    // Reading the column left the cursor at the end, so the row is located before its fields are
    // read.
    ASSERT_TRUE(cds.locate(QStringLiteral("codigo_produto"), QStringLiteral("PS10")));
    // A price of 20 less a discount of 10 percent gives 18.
    EXPECT_DOUBLE_EQ(cds.fieldByName(QStringLiteral("preco_liquido_varejo")).asFloat(), 18.0);
    // The price was updated ten days before the current date and the expected count is 9, one less
    // than the plain difference of the dates.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("dias_defasado_varejo")).asInteger(), 9);
    // Two image rows give a count of 2 and not two result rows; the list above holds PS10 once.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("imagens")).asInteger(), 2);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("codigo_barras")).asString(), QStringLiteral("7891234567890"));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("grupo1")).asString(), QStringLiteral("FIXACAO"));
    ASSERT_TRUE(cds.locate(QStringLiteral("codigo_produto"), QStringLiteral("PC20")));
    // PC20 has a price of 3, a discount of 0 and no update date. The net price is then 0, not 3,
    // so a zero here does not mean a free product.
    EXPECT_DOUBLE_EQ(cds.fieldByName(QStringLiteral("preco_liquido_varejo")).asFloat(), 0.0);

    EXPECT_EQ(titles(*w->dbgrdProdutos), QStringList({QStringLiteral("Código"), QStringLiteral("Descrição"),
                                                      QStringLiteral("Marca"), QStringLiteral("Varejo")}));
    // Row 0 is PC20, because of the company's order; its price of 3 is shown through the mask from
    // telas.
    EXPECT_EQ(w->dbgrdProdutos->model()->index(0, 3).data().toString(), QStringLiteral("3,00"));
    EXPECT_TRUE(w->btnPesquisa->isEnabled());
    EXPECT_TRUE(w->dbgrdProdutos->isEnabled());

    // Enter in the grid keeps the result; Esc closes the result set: nothing chosen.
    cds.first();
    QTest::keyClick(w->dbgrdProdutos, Qt::Key_Return);
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    EXPECT_FALSE(w->isVisible());
    // The choice is handed over by the cursor: the caller reads the current row of
    // cdsPesquisa_Produto, here PC20 with id 2.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("id_produto")).asInteger(), 2);
    w->show();
    // Showing keeps the last result and the fields.
    EXPECT_EQ(cds.recordCount(), 2);
    // The text was typed in lower case; the field holds it in capitals, which is how the
    // descriptions are stored.
    EXPECT_EQ(w->edtDescricao->text(), QStringLiteral("SEXTAVAD"));
    w->dbgrdProdutos->setFocus();
    QTest::keyClick(w->dbgrdProdutos, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // After Esc the closed dataset is the sign that nothing was chosen, so a caller has to check
    // isActive before reading a field.
    EXPECT_FALSE(cds.isActive());

    // Delete clears a list's choice.
    w->show();
    w->cbbMarca->setCurrentIndex(1);
    w->cbbMarca->setFocus();
    QTest::keyClick(w->cbbMarca, Qt::Key_Delete);
    // An index of -1 is the state of a list with no choice, different from index 0, which is the
    // first brand.
    EXPECT_EQ(w->cbbMarca->currentIndex(), -1);
    EXPECT_EQ(w->cbbMarca->count(), 2);   // active brands only
}

// The window shows whatever qryConsultas holds, so the test opens the query before it builds the
// window.
TEST_F(ConsultasTest, GenericResultWindow)
{
    auto& q = banco->dm->DMExtra->qryConsultas;
    banco->sql("insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA')");
    q.close();
    q.setSql(QStringLiteral("select codigo, marca from marca order by codigo"));
    q.open();
    // Set after opening, when the query has its fields. 'codigo' gets no label, and its column
    // falls back to the field's name.
    q.fieldByName(QStringLiteral("marca")).setDisplayLabel(QStringLiteral("Marca"));
    int exportados = 0;
    // The export is passed in as a function. Counting the rows it receives shows that the button
    // hands over the dataset, without writing any file. The counter is declared before the window,
    // so it outlives the function that refers to it.
    TfrmConsultas w(dialogs, *banco->dm->DMExtra, [&](const kiv::platform::db::Dataset& ds) {
        exportados += ds.recordCount();
    });
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(titles(*w.dbgrd1), QStringList({QStringLiteral("codigo"), QStringLiteral("Marca")}));

    // Esc answered Cancel keeps the window open; OK ends with Cancel.
    dialogs.answer(DialogButton::Cancel);
    // The answer is set before the key is sent because the question is asked while the key is
    // being handled, and keyClick returns only after that.
    QTest::keyClick(w.dbgrd1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja realmente sair?"));
    EXPECT_EQ(dialogs.last().buttons, kiv::platform::ui::DialogButtons(DialogButton::Ok) | DialogButton::Cancel);
    dialogs.answer(DialogButton::Ok);
    QTest::keyClick(w.dbgrd1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // The OK pressed in the question confirms leaving; the window itself still ends with Cancel,
    // so the caller does not take the current row as chosen.
    EXPECT_EQ(w.modalResult(), ModalResult::Cancel);

    w.show();
    q.last();
    QTest::keyClick(w.dbgrd1, Qt::Key_Return);
    EXPECT_EQ(w.modalResult(), ModalResult::Ok);
    // Enter leaves the cursor on the last row, code 2, and the caller reads the choice from there.
    EXPECT_EQ(q.fieldByName(QStringLiteral("codigo")).asInteger(), 2);
    QTest::mouseClick(w.btnExportar, Qt::LeftButton);
    // Two rows from a single click: the whole result counts, although the cursor stands on the
    // last row.
    EXPECT_EQ(exportados, 2);
}

TEST_F(ConsultasTest, PostalCodeSearch)
{
    // Inserted out of CEP order, so the first case can check the sorting. The street 'RUA DA
    // PRAIA' exists in both states, so the second case depends on the UF filter.
    banco->sql("insert into cep (cep, endereco, bairro, cidade, uf) values"
               " ('90.010-000', 'RUA DOS ANDRADAS', 'CENTRO', 'PORTO ALEGRE', 'RS'),"
               " ('90.000-100', 'RUA DA PRAIA', 'CENTRO', 'PORTO ALEGRE', 'RS'),"
               " ('88.010-000', 'RUA DA PRAIA', 'CENTRO', 'FLORIANOPOLIS', 'SC'),"
               " ('95.010-000', 'RUA SINIMBU', 'CENTRO', 'CAXIAS DO SUL', 'RS')");
    TfrmConsulta_CEP w(geral());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.cbbUf->currentText(), QStringLiteral("RS"));
    // The 26 states and the Federal District.
    EXPECT_EQ(w.cbbUf->count(), 27);
    struct Case {
        const char* name;
        QString uf, cidade, endereco;
        QStringList ceps;
    };
    // In the first case lower-case input must find text stored in capitals. In the third, a
    // percent sign working as a wildcard would match all three cities in RS; taken as a character,
    // it matches none.
    const Case cases[] = {
        {"city and street contained, by CEP", QStringLiteral("RS"), QStringLiteral("porto"), QStringLiteral("rua"),
         {QStringLiteral("90.000-100"), QStringLiteral("90.010-000")}},
        {"the UF", QStringLiteral("SC"), {}, QStringLiteral("PRAIA"), {QStringLiteral("88.010-000")}},
        {"a typed wildcard is a character", QStringLiteral("RS"), QStringLiteral("%"), {}, {}},
        {"a street the table does not hold", QStringLiteral("RS"), {}, QStringLiteral("AVENIDA PAULISTA"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.cbbUf->setCurrentText(c.uf);
        // keyClicks adds to the text already there, so the fields are emptied first or the
        // previous case's words would remain in the search.
        w.edtCidade->clear();
        w.edtEndereco->clear();
        QTest::keyClicks(w.edtCidade, c.cidade);
        QTest::keyClicks(w.edtEndereco, c.endereco);
        w.edtEndereco->setFocus();
        QTest::keyClick(w.edtEndereco, Qt::Key_Return);   // Enter searches
        EXPECT_EQ(column(geral().qryCep, "cep"), c.ceps);
        // Nothing found is said, not left to an empty grid.
        EXPECT_EQ(w.lblResultado->text(), c.ceps.isEmpty()
                                              ? QStringLiteral("Nenhum CEP encontrado nesta pesquisa: digite o endereço no cadastro.")
                                              : QString());
    }
    EXPECT_EQ(titles(*w.dbgrd1), QStringList({QStringLiteral("CEP"), QStringLiteral("ENDERECO"), QStringLiteral("BAIRRO"),
                                              QStringLiteral("CIDADE"), QStringLiteral("UF")}));
    QTest::keyClick(w.edtCidade, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// Drives the window through consulta, which runs it modally and returns whether a municipality was
// selected.
TEST_F(ConsultasTest, MunicipalityList)
{
    banco->sql("insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (1, 'RIO GRANDE DO SUL', 'RS', '43'),"
               " (2, 'SANTA CATARINA', 'SC', '42');"
               "insert into municipio_ibge (id_uf_ibge, municipio, codigo) values"
               " (1, 'PORTO ALEGRE', '4314902'), (1, 'CAXIAS DO SUL', '4305108'), (1, 'PELOTAS', '4314407'),"
               " (2, 'FLORIANOPOLIS', '4205407'), (2, 'PORTO BELO', '4213500')");
    // The window works on this shared query: it narrows the rows by state and moves the cursor,
    // and the caller reads the chosen row from it afterwards.
    auto& q = geral().qryMunicipio_Ibge;
    q.close();
    // The order by name is set here and decides the order expected in both lists below.
    q.setSql(QStringLiteral("select * from municipio_ibge order by municipio"));
    q.open();
    TfrmConsulta_Municipio_Ibge w(geral());

    // As the code look-up uses it: the UF chosen, the name typed, the rows of the UF; selecting ends OK.
    QTimer::singleShot(0, &w, [&] {
        // Runs inside the modal loop, since consulta does not return until the window closes. The
        // timer therefore has to be set before the call, and its function must end by closing the
        // window, or the test would hang.
        EXPECT_EQ(w.cbbUf->currentText(), QStringLiteral("RS"));
        EXPECT_EQ(w.edtCidade->text(), QStringLiteral("porto alegri"));
        EXPECT_EQ(column(q, "municipio"),
                  QStringList({QStringLiteral("CAXIAS DO SUL"), QStringLiteral("PELOTAS"), QStringLiteral("PORTO ALEGRE")}));
        // Record numbers start at 1, so this is PELOTAS. Starting in the middle of the list shows
        // that a failed search does not jump to the first or last row.
        q.setRecNo(2);
        QTest::keyClick(w.edtCidade, Qt::Key_Return);   // no name begins so: the row stays
        EXPECT_EQ(q.fieldByName(QStringLiteral("municipio")).asString(), QStringLiteral("PELOTAS"));
        w.edtCidade->setText(QStringLiteral("porto"));
        QTest::keyClick(w.edtCidade, Qt::Key_Return);
        // "porto" moves to PORTO ALEGRE, the only name in the filtered rows that begins so; PORTO
        // BELO belongs to the other state.
        EXPECT_EQ(q.fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("4314902"));
        QTest::mouseClick(w.btnSelecionar, Qt::LeftButton);
    });
    // The 1 is an id_uf_ibge, the key of RS, not the state's code 43.
    EXPECT_TRUE(w.consulta(1, QStringLiteral("porto alegri")));
    // The query stays open on the selected row after the window has closed, so the caller can read
    // the code.
    EXPECT_EQ(q.fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("4314902"));

    // Choosing another UF refilters; Cancelar closes the list.
    QTimer::singleShot(0, &w, [&] {
        w.cbbUf->setCurrentIndex(w.cbbUf->findText(QStringLiteral("SC")));
        EXPECT_EQ(column(q, "municipio"), QStringList({QStringLiteral("FLORIANOPOLIS"), QStringLiteral("PORTO BELO")}));
        QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
    });
    // A cancelled list returns false and closes the query, so no row is left that could be taken
    // for a choice.
    EXPECT_FALSE(w.consulta(1, QStringLiteral("X")));
    EXPECT_FALSE(q.isActive());
}
