// Report engine: expressions, template errors, layout, totals, named objects, exports.
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportBook.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PrintLayout.h"
#include "platform/report/TemplateLocator.h"
#include "ReportTestSupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;

namespace {

// No dataset: literals and variables only.
class NoData : public ExpressionContext {
public:
    QVariant fieldValue(int, int) const override { return {}; }
    // value() gives an empty QVariant for an index past the list, where at() would not allow it.
    QVariant variableValue(int i) const override { return vars.value(i); }
    QVariant systemValue(SystemValue) const override { return {}; }
    QVariant aggregateValue(int) const override { return {}; }
    QVariantList vars;
};

// The binding half of the pair: it turns names into the indexes NoData answers later. Index 0 for
// "nome" therefore has to match the first entry of NoData::vars, and -1 says the name is unknown.
// Fields are refused by throwing, so a name looked up as a field ends in a ReportError instead of
// an empty value.
class VarsOnly : public ExpressionResolver {
public:
    FieldRef field(const QString&, const QString& name) override
    {
        throw ReportError(QStringLiteral("campo %1").arg(name));
    }
    bool hasDefaultField(const QString&) override { return false; }
    int variable(const QString& name) override { return name.compare(u"nome", Qt::CaseInsensitive) == 0 ? 0 : -1; }
    int aggregate(AggregateKind, const ReportExpression&, const QString&) override { return -1; }
};

// Takes a text through the three stages in their required order: parse, bind names to indexes,
// evaluate against the values. A bad text may throw in any of them, which lets the refusal test
// use this one helper. The result is compared as display text, so decimals carry a comma and a
// true comparison reads "SIM".
QString eval(const QString& text)
{
    ReportExpression e = ReportExpression::parse(text);
    VarsOnly r;
    e.bind(r);
    NoData ctx;
    ctx.vars = {QStringLiteral("O'BRIEN")};
    return value::toText(e.evaluate(ctx));
}

} // namespace

TEST(ReportExpression, EvaluatesWithoutScript)
{
    // The cases fix rules that are easy to break. div binds tighter than minus: 25 - 10 div 2 is
    // 25 - 5 = 20, and 25 - 60 div 2 is 25 - 30 = -5. Copy counts from 1, so Copy('12345', 3, 2)
    // is "34". PadLeft fills up to the width but doesn't cut a longer text. A negative count of
    // spaces and a division by zero give empty text instead of an error.
    struct Case {
        const char* name;
        const char* expr;
        const char* expected;
    } cases[] = {
        {"decimal sum exact", "0.1 + 0.2", "0,3"},
        {"precedence", "2 + 3 * 4", "14"},
        {"integer division", "25 - 10 div 2", "20"},
        {"negative stays negative", "25 - 60 div 2", "-5"},
        {"text concatenation", "'A' + 'B' + 1", "AB1"},
        {"variable", "nome + '!'", "O'BRIEN!"},
        {"quote inside text", "'d''agua'", "d'agua"},
        {"spaces", "'[' + Spaces(3) + ']'", "[   ]"},
        {"spaces of a negative count", "'[' + Spaces(-2) + ']'", "[]"},
        {"pad left short", "PadLeft('1,5', 4)", " 1,5"},
        {"pad left long", "PadLeft('12345', 4)", "12345"},
        {"left cuts", "Left('ABCDEFGHIJ', 4)", "ABCD"},
        {"copy", "Copy('12345', 3, 2)", "34"},
        {"iif", "IIF(2 > 1, 'sim', 'nao')", "sim"},
        {"comparison of numbers", "10 > 9", "SIM"},
        {"and or not", "not (1 = 1 and 2 = 3)", "SIM"},
        {"format", "Format(1234.5, '#,##0.00')", "1.234,50"},
        {"division by zero is empty", "1 / 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected));
    }
}

TEST(ReportExpression, RefusesBadText)
{
    // A missing operand, an unclosed call, an unclosed quote and two function names the language
    // doesn't have. Each must raise ReportError rather than give an empty result.
    for (const char* bad : {"1 +", "Left('a'", "'open", "Unknown(1)", "system('rm')"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)eval(QString::fromUtf8(bad)), ReportError);
    }
}

namespace {

// A 100 mm page: 80 mm between the margins, header 10, footer 10, rows 10 -> 6 rows a page.
const char* kListTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Lista">
  <page size="A4" width="100" height="100" margins="10 10 10 10"/>
  <variable name="titulo" value="LISTA DE TESTE"/>
  <pageHeader name="PageHeader1" height="10">
    <text name="memo12" x="0" y="0" w="80" h="5">[titulo]</text>
    <text name="memPagina" x="0" y="5" w="80" h="5">Página [Page] de [TotalPages]</text>
  </pageHeader>
  <masterData name="MasterData1" dataset="dados" height="10" stripe="#EBEBEB">
    <group condition="uf">
      <groupHeader name="GroupHeader1" height="10">
        <text name="memUF" x="0" y="0" w="80" h="10">Estado [uf]</text>
      </groupHeader>
      <groupFooter name="GroupFooter1" height="10">
        <text name="memTotalUF" x="0" y="0" w="80" h="10">Total [uf]: [SUM(valor)|#,##0.00]</text>
      </groupFooter>
    </group>
    <text name="memNome" x="0" y="0" w="50" h="10">[nome]</text>
    <text name="memValor" x="50" y="0" w="30" h="10" align="right" format="#,##0.00">[valor]</text>
  </masterData>
  <summary name="Summary1" height="10">
    <text name="memTotal" x="0" y="0" w="80" h="10">Geral: [SUM(valor)|#,##0.00] em [COUNT()] linhas</text>
  </summary>
  <pageFooter name="PageFooter1" height="10">
    <text name="memSecreto" x="0" y="0" w="40" h="10">CONFIDENCIAL</text>
    <text name="memSubtotal" x="40" y="0" w="40" h="10">Subtotal [SUM(valor)|#,##0.00]</text>
  </pageFooter>
</report>
)";

// Rows come sorted by state, which the grouping needs: a group starts when the condition changes
// from one row to the next. Each row is worth 1000.25, so n rows per state give n * 1000.25 per
// group and twice that overall; for n = 2 that is 2.000,50 and 4.001,00.
MemoryDataSource listData(int rowsPerState)
{
    MemoryDataSource d({QStringLiteral("uf"), QStringLiteral("nome"), QStringLiteral("valor")});
    for (const char* uf : {"RS", "SC"}) {
        for (int i = 1; i <= rowsPerState; ++i)
            d.addRow({QString::fromLatin1(uf), QStringLiteral("Cliente %1 %2").arg(QString::fromLatin1(uf)).arg(i),
                      dec("1000.25")});
    }
    return d;
}

// Gives each test a temporary folder of its own, removed with the fixture, so tests can reuse
// short file names without meeting one another's output.
class ReportFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// Each text stands after the one before it.
void expectInReadingOrder(const QString& text, const QStringList& order)
{
    // Starting at -1 lets the first text stand at position 0. A text that isn't found also gives
    // -1, which can't be greater than `at`, so the one comparison catches both a missing and a
    // misplaced text.
    qsizetype at = -1;
    for (const QString& s : order) {
        SCOPED_TRACE(s.toStdString());
        // The search starts from the beginning of the text each time, so what is compared is the
        // first occurrence of each entry. Choose entries that don't also appear earlier on the
        // page.
        const qsizetype next = text.indexOf(s);
        ASSERT_GT(next, at);
        at = next;
    }
}

} // namespace

TEST_F(ReportFiles, ListWithGroupsPagesAndTotals)
{
    MemoryDataSource data = listData(2);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    // Hidden by name before the export; the page footer around it still prints, as the subtotal
    // checks below show.
    report.setVisible(QStringLiteral("memSecreto"), false);
    // header 10 + [RS header, 2 rows, RS footer, SC header, 2 rows] on page 1 would be 70 > 60:
    // page 1 takes header + 6 bands, page 2 the rest with the summary.
    exportPdf(report, path(QStringLiteral("lista.pdf")));
    // The 80 mm between the margins lose 10 to the page header and 10 to the page footer, leaving
    // six bands of 10. Page 1 holds the RS header, two rows, the RS footer, the SC header and one
    // row; the last row, the SC footer and the summary go to page 2.
    EXPECT_EQ(pdfPages(path(QStringLiteral("lista.pdf"))), 2);
    const QString text = pdfText(path(QStringLiteral("lista.pdf")));
    EXPECT_TRUE(text.contains(u"Página 1 de 2"));
    EXPECT_TRUE(text.contains(u"Página 2 de 2"));
    EXPECT_TRUE(text.contains(u"Total RS: 2.000,50"));
    EXPECT_TRUE(text.contains(u"Total SC: 2.000,50"));
    // The summary adds up the whole report, 4 * 1000.25, whichever page the rows were printed on.
    EXPECT_TRUE(text.contains(u"Geral: 4.001,00 em 4 linhas"));
    EXPECT_FALSE(text.contains(u"CONFIDENCIAL"));
    // page totals: RS 1, RS 2 and SC 1 on the first page, SC 2 on the second
    const qsizetype page2 = text.indexOf(u"Página 2 de 2");
    // A SUM in the page footer covers only the rows of its own page: 3 * 1000.25 = 3.000,75 on the
    // first and 1.000,25 on the second. The header text of page 2 serves as the dividing line
    // between the two pages in the extracted text.
    EXPECT_GT(text.indexOf(u"Subtotal 3.000,75"), 0);
    EXPECT_LT(text.indexOf(u"Subtotal 3.000,75"), page2);
    EXPECT_GT(text.indexOf(u"Subtotal 1.000,25"), page2);
    // reading order
    const QStringList order = {QStringLiteral("Estado RS"), QStringLiteral("Cliente RS 1"), QStringLiteral("Cliente RS 2"),
                               QStringLiteral("Total RS"), QStringLiteral("Estado SC"), QStringLiteral("Cliente SC 2"),
                               QStringLiteral("Total SC"), QStringLiteral("Geral")};
    // SC 2 is looked for rather than SC 1 because it is the row that crosses to page 2, so the
    // order is checked over the page break as well.
    expectInReadingOrder(text, order);
}

TEST(ReportLayout, GroupFooterAtTheTopOfAPageKeepsItsTotal)
{
    // header 10 + RS header 10 + five rows fill page 1 exactly; the RS footer opens page 2
    MemoryDataSource data = listData(5);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    // renderPage(1) below needs a second page, so the test stops here if there is none.
    ASSERT_GE(report.pageCount(), 2);
    QStringList page2;
    for (const RenderedItem& it : report.renderPage(1).items)
        page2.append(it.text);
    // Items 0 and 1 are the two texts of the page header, so item 2 is the first text of the body.
    // The total must still count the five rows left on page 1: 5 * 1000.25 = 5.001,25. value()
    // gives an empty text when the page holds fewer items, which fails the comparison without a
    // crash.
    EXPECT_EQ(page2.value(2), QStringLiteral("Total RS: 5.001,25")) << page2.join(u'|').toStdString();
}

TEST_F(ReportFiles, PageCountFollowsBandHeights)
{
    // no groups: 6 rows a page; 13 rows -> 3 pages (the summary fits beside the 13th row)
    const QString tpl = QString::fromUtf8(kListTemplate)
                            .replace(QRegularExpression(QStringLiteral("<group .*</group>"),
                                                        QRegularExpression::DotMatchesEverythingOption),
                                     QString());
    // With no groups in the template only the number of rows matters, so they share one state and
    // carry plain integers.
    MemoryDataSource data({QStringLiteral("uf"), QStringLiteral("nome"), QStringLiteral("valor")});
    for (int i = 0; i < 13; ++i)
        data.addRow({QStringLiteral("RS"), QStringLiteral("N%1").arg(i), i});
    Report report(ReportTemplate::parse(tpl));
    report.setDataSource(QStringLiteral("dados"), &data);
    // The count is asked for before anything is exported, and the PDF must then agree with it.
    // Thirteen rows split as 6, 6 and 1, which leaves room for the summary on the third page.
    EXPECT_EQ(report.pageCount(), 3);
    exportPdf(report, path(QStringLiteral("p.pdf")));
    EXPECT_EQ(pdfPages(path(QStringLiteral("p.pdf"))), 3);
    EXPECT_TRUE(pdfText(path(QStringLiteral("p.pdf"))).contains(u"Página 3 de 3"));
}

TEST(ReportErrors, UnknownFieldOrDatasetIsAClearError)
{
    // Each case spoils the same good template by replacing a piece of its text. An empty
    // replaceFrom leaves the template as it is, and the fault is then the dataset that was not
    // given.
    struct Case {
        const char* name;
        QString replaceFrom;
        QString replaceTo;
        bool giveData;
        const char* mustMention;
    } cases[] = {
        {"unknown field", QStringLiteral("[nome]"), QStringLiteral("[nomee]"), true, "nomee"},
        {"unknown qualified field", QStringLiteral("[nome]"), QStringLiteral("[dados.cidade]"), true, "cidade"},
        {"dataset not given", QString(), QString(), false, "dados"},
        {"unknown band in a total", QStringLiteral("SUM(valor)|"), QStringLiteral("SUM(valor, Outra)|"), true, "Outra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString tpl = QString::fromUtf8(kListTemplate);
        if (!c.replaceFrom.isEmpty())
            tpl.replace(c.replaceFrom, c.replaceTo);
        // The source has just uf, nome and valor, so "nomee" and "dados.cidade" can't be resolved.
        MemoryDataSource data = listData(1);
        Report report(ReportTemplate::parse(tpl, QStringLiteral("lista.fr3")));
        if (c.giveData)
            report.setDataSource(QStringLiteral("dados"), &data);
        try {
            // Parsing and handing over the data happen outside the try block, so these faults must
            // not show up there: names are checked against the data only when the report is
            // prepared.
            report.prepare();
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            // The message has to carry the wrong name itself, so that whoever edits the template
            // can search for it.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustMention))) << e.what();
        }
    }
}

TEST(ReportErrors, TemplateFaultsNameTheLine)
{
    // The faults range from text that isn't well-formed XML, through elements and numbers the
    // format doesn't know, to combinations it refuses: a data band without a dataset, 2.5 columns,
    // or a child band under rows laid side by side.
    struct Case {
        const char* name;
        const char* xml;
    } cases[] = {
        {"not xml", "<report><page></report>"},
        {"entity declarations", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"x\">]><report/>"},
        {"unknown element", "<report>\n<script>x</script></report>"},
        {"data band without dataset", "<report><masterData height=\"5\"/></report>"},
        {"bad number", "<report><pageHeader height=\"abc\"/></report>"},
        {"unclosed bracket", "<report><pageHeader height=\"5\"><text>[nome</text></pageHeader></report>"},
        {"columns not a count", "<report><masterData dataset=\"d\" columns=\"2.5\"/></report>"},
        {"columns with a child", "<report><masterData dataset=\"d\" columns=\"3\"><child height=\"2\"/></masterData></report>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Parsing and preparing share one try block, since a case passes whichever of the two
            // steps refuses it.
            Report r(ReportTemplate::parse(QString::fromUtf8(c.xml), QStringLiteral("x.fr3")));
            r.prepare();
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            // "x.fr3" is the origin handed to parse, so a message that contains it points back to
            // the template. A message quoting the open bracket is accepted as well.
            EXPECT_TRUE(e.message().contains(u"x.fr3") || e.message().contains(u"\"[\"")) << e.what();
        }
    }
}

// A template comes from a file or a database column anyone may have changed: size and the
// attributes of one element are bounded before the parser sees it.
TEST(ReportErrors, OversizedTemplatesAreRefusedBeforeParsing)
{
    // The names a0 to a199999 are distinct, so the element isn't refused for a repeated attribute.
    // The text comes to about 2.3 million characters, below kMaxBytes, which leaves the number of
    // attributes as the reason for refusal.
    QString attributes;
    for (int i = 0; i < 200000; ++i)
        attributes += QStringLiteral(" a%1=\"1\"").arg(i);
    const QString manyAttributes = QStringLiteral("<report><pageHeader height=\"5\"") + attributes
                                 + QStringLiteral("/></report>");
    // Blanks inside an element are valid XML, so only the length can be at fault here: the two
    // tags put the text 17 characters over the limit.
    const QString huge = QStringLiteral("<report>") + QString(ReportTemplate::kMaxBytes, u' ')
                       + QStringLiteral("</report>");
    for (const QString& xml : {manyAttributes, huge}) {
        try {
            (void)ReportTemplate::parse(xml, QStringLiteral("x.fr3"));
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(u"x.fr3")) << e.what();
        }
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.fr3"));
    {
        // The inner block closes the file, so its contents and size are settled before load()
        // opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report>");
        // One byte over the limit is the smallest size that must be refused. Growing the file with
        // resize avoids writing four megabytes.
        ASSERT_TRUE(f.resize(ReportTemplate::kMaxBytes + 1)); // sparse
    }
    // load() has a limit to keep on the file itself, separate from the one parse() was tested for
    // above.
    EXPECT_THROW((void)ReportTemplate::load(path), ReportError);
}

TEST(ReportObjects, NamedObjectsAreFilledHiddenAndAskedBeforePrint)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    // The template spells it "memo12"; object names are matched without regard to case.
    report.setText(QStringLiteral("MEMO12"), QStringLiteral("RELAÇÃO DE MARCAS"));
    int asked = 0;
    // The hook sees the text after its expressions were worked out, so it can decide row by row:
    // here it hides just "Cliente SC 1".
    report.onBeforePrint(QStringLiteral("memNome"), [&](PrintedObject& o) {
        ++asked;
        if (o.text.endsWith(u'1') && o.text.contains(u"SC"))
            o.visible = false;
    });
    // A band's name works as well as an object's. Hiding the band takes its texts with it, which
    // is why "Estado RS" must be missing below.
    report.onBeforePrint(QStringLiteral("GroupHeader1"), [](PrintedObject& o) { o.visible = false; });
    // A wrong name is reported by the call itself, not later when the report is printed.
    EXPECT_THROW(report.setText(QStringLiteral("memo99"), QString()), ReportError);
    QStringList texts;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const RenderedItem& it : report.renderPage(p).items)
            texts.append(it.text);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("RELAÇÃO DE MARCAS")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Cliente RS 1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cliente SC 1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Estado RS")));
    // One call for each of the two rows. Asking for the page count and rendering the pages must
    // not run the hook again, or a hook that counts or adds up would give wrong results.
    EXPECT_EQ(asked, 2);
}

TEST(ReportObjects, AutoWidthTitleAndMarginsSetByCode)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    const QString title = QStringLiteral("RELAÇÃO DE CLIENTES POR CIDADE E ESTADO COM LIMITE DE CRÉDITO");
    report.setText(QStringLiteral("memo12"), title);
    report.setAutoWidth(QStringLiteral("memo12"), true);
    report.setMargins(QMarginsF(5, 0, 0, 0)); // 0 keeps the template's margin
    // Returns a copy, because the rendered page is a temporary. When no item has that name the
    // result is an empty item, whose text then fails the first check.
    const auto find = [&](const QString& name) {
        for (const RenderedItem& it : report.renderPage(0).items) {
            if (it.objectName == name)
                return it;
        }
        return RenderedItem();
    };
    // The text object sits at 0,0 in the page header, so its corner is the corner of the printable
    // area: 5 mm from the left, as set by code, and 10 mm from the top, where the template's
    // margin stays in force.
    const RenderedItem t = find(QStringLiteral("memo12"));
    EXPECT_EQ(t.text, title);
    EXPECT_GT(t.rect.width(), 80); // wider than the object: the title is printed whole
    EXPECT_DOUBLE_EQ(t.rect.left(), 5);
    EXPECT_DOUBLE_EQ(t.rect.top(), 10);
}

TEST_F(ReportFiles, PicturesFedByCodeDecode)
{
    const char* xml = R"(<report><reportTitle height="60">
        <picture name="ImgLogo" x="0" y="0" w="30" h="15"/>
        <picture name="ImgQrCode1" x="0" y="20" w="35" h="35" keepAspect="true"/>
      </reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // The two pictures take the two available ways in: this one is set once before printing, the
    // QR code below is supplied by a hook at the moment its object prints.
    report.setPicture(QStringLiteral("ImgLogo"), logo);
    const QString qr = QStringLiteral("http://www.fazenda.pr.gov.br/nfce/qrcode?p=41250112345678000195650010000000011000000019|2|1|1|HASH");
    report.onBeforePrint(QStringLiteral("ImgQrCode1"), [&](PrintedObject& o) { o.picture = qrCodeImage(qr); });
    const RenderedPage page = report.renderPage(0);
    // Item 1 is read next, so the test stops if either picture is missing from the page.
    ASSERT_EQ(page.items.size(), 2);
    // A QR code is square; an image with unequal sides would be distorted before it reaches its
    // box.
    EXPECT_EQ(page.items.at(1).image.width(), page.items.at(1).image.height());
    exportPdf(report, path(QStringLiteral("q.pdf")));
    // Reads the code from a picture of the PDF page, so drawing, scaling and placing are checked
    // together and not just the image passed in.
    EXPECT_TRUE(decodeSymbols(path(QStringLiteral("q.pdf")), dir.path()).contains(QStringLiteral("QR-Code:") + qr));
}

TEST(ReportObjects, VariablesSetByCode)
{
    const char* xml = R"(<report><variable name="PossuiNFe" value="N"/>
      <reportTitle height="10"><text name="t" x="0" y="0" w="50" h="5">[IIF(PossuiNFe = 'S', 'COM NOTA', 'SEM NOTA')]</text></reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    // value(0) gives an empty item on an empty page, so a missing text fails the comparison
    // instead of crashing.
    EXPECT_EQ(report.renderPage(0).items.value(0).text, QStringLiteral("SEM NOTA"));
    // The report has already been rendered once here. Setting a variable must make the next
    // rendering work out the texts again, or the old "SEM NOTA" would come back.
    report.setVariable(QStringLiteral("PossuiNFe"), QStringLiteral("S"));
    EXPECT_EQ(report.renderPage(0).items.value(0).text, QStringLiteral("COM NOTA"));
}

TEST_F(ReportFiles, MasterDetailFollowsTheLinkField)
{
    MemoryDataSource g1({QStringLiteral("codigo_grupo1"), QStringLiteral("grupo1")});
    g1.addRow({1, QStringLiteral("FERRAGENS")});
    g1.addRow({2, QStringLiteral("TINTAS")});
    // PREGOS belongs to group 1 but stands after the row of group 2, so it prints under FERRAGENS
    // only if rows are picked by the link field and not by their position.
    MemoryDataSource g2({QStringLiteral("codigo_grupo2"), QStringLiteral("grupo2"), QStringLiteral("codigo_grupo1")});
    g2.addRow({10, QStringLiteral("PARAFUSOS"), 1});
    g2.addRow({20, QStringLiteral("ESMALTES"), 2});
    g2.addRow({11, QStringLiteral("PREGOS"), 1});
    MemoryDataSource g3({QStringLiteral("codigo_grupo3"), QStringLiteral("grupo3"), QStringLiteral("codigo_grupo2")});
    g3.addRow({100, QStringLiteral("SEXTAVADOS"), 10});
    TemplateLocator locator(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources"));
    // The link fields come from the template, since nothing here calls setDetailLink. find() gives
    // an empty path when the template isn't there, unlike choose(), which throws.
    Report report = Report::fromFile(locator.find(QStringLiteral("relatorios\\tabelas\\grupos.fr3")));
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &g1);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas2"), &g2);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas3"), &g3);
    exportPdf(report, path(QStringLiteral("g.pdf")));
    const QString text = pdfText(path(QStringLiteral("g.pdf")));
    // Depth first: each group is followed by its subgroups, and each of those by its own children,
    // before the next one starts. SEXTAVADOS therefore stands between PARAFUSOS and PREGOS.
    const QStringList order = {QStringLiteral("FERRAGENS"), QStringLiteral("PARAFUSOS"), QStringLiteral("SEXTAVADOS"),
                               QStringLiteral("PREGOS"), QStringLiteral("TINTAS"), QStringLiteral("ESMALTES")};
    expectInReadingOrder(text, order);
}

TEST(ReportObjects, DetailLinkSetByCode)
{
    const char* xml = R"(<report><masterData dataset="m" height="5"><text x="0" y="0" w="50" h="5">[nome]</text>
        <detailData name="DetailData1" dataset="d" height="5"><text x="5" y="0" w="50" h="5">[item]</text></detailData>
      </masterData></report>)";
    MemoryDataSource m({QStringLiteral("id"), QStringLiteral("nome")});
    m.addRow({1, QStringLiteral("A")});
    m.addRow({2, QStringLiteral("B")});
    MemoryDataSource d({QStringLiteral("id_master"), QStringLiteral("item")});
    // The detail rows stand in the opposite order to the masters, so the two results below can't
    // be mistaken for each other.
    d.addRow({2, QStringLiteral("b1")});
    d.addRow({1, QStringLiteral("a1")});
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    report.setDataSource(QStringLiteral("m"), &m);
    report.setDataSource(QStringLiteral("d"), &d);
    // Renders the page anew on each call, so it shows the effect of a link set in between.
    const auto texts = [&] {
        QStringList out;
        for (const RenderedItem& it : report.renderPage(0).items)
            out.append(it.text);
        return out.join(u',');
    };
    EXPECT_EQ(texts(), QStringLiteral("A,b1,a1,B,b1,a1")); // no link: every detail row
    report.setDetailLink(QStringLiteral("DetailData1"), QStringLiteral("id"), QStringLiteral("id_master"));
    // With id equal to id_master, A (1) keeps only a1 and B (2) only b1.
    EXPECT_EQ(texts(), QStringLiteral("A,a1,B,b1"));
    // An unknown band name is refused at once, like an unknown object name in setText.
    EXPECT_THROW(report.setDetailLink(QStringLiteral("Nada"), QStringLiteral("id"), QStringLiteral("id")), ReportError);
}

TEST_F(ReportFiles, TemplateLocatorPrefersTheCustomisedCopy)
{
    QDir base(dir.path());
    ASSERT_TRUE(base.mkpath(QStringLiteral("relatorios/Tabelas")));
    ASSERT_TRUE(base.mkpath(QStringLiteral("relatorios/personalizados")));
    // Each template prints a single word, so the text of the PDF tells which of the two files was
    // used.
    const auto write = [&](const QString& rel, const QString& word) {
        QFile f(base.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<report><reportTitle height=\"10\"><text x=\"0\" y=\"0\" w=\"80\" h=\"6\">%1</text>"
                               "</reportTitle></report>").arg(word).toUtf8());
    };
    write(QStringLiteral("relatorios/Tabelas/status_cliente.fr3"), QStringLiteral("PADRAO"));
    TemplateLocator locator(dir.path());
    const QString custom = QStringLiteral("relatorios\\personalizados\\status_cliente.fr3");
    const QString standard = QStringLiteral("relatorios\\TABELAS\\status_cliente.fr3");
    // The custom folder exists but is still empty, so the standard file is chosen. It was asked
    // for as "TABELAS" and comes back as "Tabelas", the spelling on disk.
    EXPECT_TRUE(locator.choose(custom, standard).endsWith(u"relatorios/Tabelas/status_cliente.fr3"));
    // the program folder ends with a separator and the name starts with one: both are accepted
    EXPECT_FALSE(locator.find(dir.path() + QStringLiteral("//relatorios/TABELAS/status_cliente.fr3")).isEmpty());
    write(QStringLiteral("relatorios/personalizados/status_cliente.fr3"), QStringLiteral("PERSONALIZADO"));
    // The same two paths as before now give the other file: the choice is made afresh on each
    // call, so a copy added while the program runs is found.
    const QString chosen = locator.choose(custom, standard);
    Report report = Report::fromFile(chosen);
    exportPdf(report, path(QStringLiteral("s.pdf")));
    EXPECT_TRUE(pdfText(path(QStringLiteral("s.pdf"))).contains(u"PERSONALIZADO"));
    // The area plays no part once a customised copy exists, because that path is built from the
    // name alone.
    EXPECT_TRUE(locator.chooseByName(QStringLiteral("tabelas"), QStringLiteral("status_cliente")).contains(u"personalizados"));
    // An empty custom path means there is none, so the standard path is the only candidate, and
    // the error must name it.
    try {
        (void)locator.choose(QString(), QStringLiteral("relatorios\\tabelas\\nao_existe.fr3"));
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(u"nao_existe.fr3"));
    }
}

TEST_F(ReportFiles, BarcodesAndQrCodesDecodeBack)
{
    const char* xml = R"(<report><page size="A4"/>
      <reportTitle height="120">
        <barcode name="bcChave" x="0" y="0" w="120" h="15" type="code128">[chave]</barcode>
        <barcode name="bcBoleto" x="0" y="30" w="130" h="15" type="i2of5">[linha]</barcode>
        <qrcode name="ImgQrCode" x="0" y="60" w="40" h="40">[url]</qrcode>
      </reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    const QString key = QStringLiteral("43250112345678000195550010000012341000012345");
    const QString boleto = QStringLiteral("23793381286000782713695000063305975520000370000");
    const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=4325011234|2|1|1|ABCDEF");
    report.setVariable(QStringLiteral("chave"), key);
    // Interleaved 2 of 5 codes digits in pairs and needs an even count. The number has 47 digits,
    // so its first 44 are used.
    report.setVariable(QStringLiteral("linha"), boleto.left(44));
    report.setVariable(QStringLiteral("url"), url);
    exportPdf(report, path(QStringLiteral("b.pdf")));
    // The three symbols share one page and are read in one pass. zbarimg puts the kind of symbol
    // before its content, so the checks cover the kind as well as the digits.
    const QStringList symbols = decodeSymbols(path(QStringLiteral("b.pdf")), dir.path());
    EXPECT_TRUE(symbols.contains(QStringLiteral("CODE-128:") + key)) << symbols.join(u',').toStdString();
    EXPECT_TRUE(symbols.contains(QStringLiteral("I2/5:") + boleto.left(44))) << symbols.join(u',').toStdString();
    EXPECT_TRUE(symbols.contains(QStringLiteral("QR-Code:") + url)) << symbols.join(u',').toStdString();
    // bars are vectors: no image inside the PDF
    EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path(QStringLiteral("b.pdf"))})
                    .split(u'\n', Qt::SkipEmptyParts).size() <= 2);
    // a letter cannot go into an interleaved 2 of 5
    // and a failed export leaves the earlier file as it was
    report.setVariable(QStringLiteral("linha"), QStringLiteral("12AB"));
    for (const QString& name : {QStringLiteral("bad.pdf"), QStringLiteral("bad.xlsx"), QStringLiteral("bad.csv")}) {
        SCOPED_TRACE(name.toStdString());
        // Puts a known file in the way of the export and closes it, so "OLD" is on disk before the
        // exporter starts.
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
        old.close();
        if (name.endsWith(u"pdf"))
            EXPECT_THROW(exportPdf(report, path(name)), ReportError);
        else if (name.endsWith(u"xlsx"))
            EXPECT_THROW(exportXlsx(report, path(name)), ReportError);
        else
            EXPECT_THROW(exportCsv(report, path(name)), ReportError);
        // The target may be touched only once the new content is complete. An exporter that opened
        // it for writing first would leave it empty or half written here.
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("OLD"));
    }
}

TEST_F(ReportFiles, PdfCarriesItsMetadataAndEmbedsFonts)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    PdfOptions o;
    o.title = QStringLiteral("Nota Fiscal Eletrônica");
    o.author = QStringLiteral("KIV Sistemas");
    o.subject = QStringLiteral("Nota Fiscal Eletrônica");
    o.keywords = QStringLiteral("Nota Fiscal Eletrônica");
    o.creator = QStringLiteral("KIV Sistemas");
    // Neither folder exists yet, so the export has to create both.
    const QString pdf = path(QStringLiteral("sub/dir/m.pdf"));
    exportPdf(report, pdf, o);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(u"Nota Fiscal Eletrônica")) << info.toStdString();
    EXPECT_TRUE(info.contains(u"KIV Sistemas"));
    // The author must also stand in the XMP metadata, where it is an entry of a list, and not only
    // in the classic document information.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}).contains(u"<rdf:li>KIV Sistemas</rdf:li>"));
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints two heading lines before the fonts. Without this check a PDF that lists no
    // font would skip the loop and pass.
    ASSERT_GT(lines.size(), 2);
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE(lines.at(i).contains(u" yes ")) << lines.at(i).toStdString(); // emb column
}

TEST_F(ReportFiles, PdfWithPasswordAsksForItAndAllowsPrintingOnly)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    PdfOptions o;
    o.userPassword = QStringLiteral("segredo");
    const QString pdf = path(QStringLiteral("senha.pdf"));
    exportPdf(report, pdf, o);
    // pdftotext is given no password, fails, and run() turns that failure into an empty text.
    EXPECT_TRUE(pdfText(pdf).isEmpty()) << "no text without the password";
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-upw"), QStringLiteral("segredo"), pdf});
    // Only the user password was set; the restrictions to printing alone must come with it.
    EXPECT_TRUE(info.contains(u"print:yes")) << info.toStdString();
    EXPECT_TRUE(info.contains(u"copy:no"));
    EXPECT_TRUE(info.contains(u"change:no"));
    // With the password the content is readable, which shows that the empty text above came from
    // the lock and not from an empty page.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {QStringLiteral("-upw"), QStringLiteral("segredo"), pdf, QStringLiteral("-")})
                    .contains(u"Geral"));
    // The owner password is not the user's: the user's opens the file but gives no owner rights.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {QStringLiteral("-opw"), QStringLiteral("segredo"), pdf}).isEmpty());
}

TEST_F(ReportFiles, TableExportsKeepRowsAndNumbers)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    exportCsv(report, path(QStringLiteral("l.csv")));
    QFile csv(path(QStringLiteral("l.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(csv.readAll());
    // CSV takes the display form: a semicolon between cells, since the comma is the decimal sign,
    // and CRLF at the end of each line.
    EXPECT_TRUE(content.contains(u"Cliente RS 1;1.000,25\r\n")) << content.toStdString();
    EXPECT_TRUE(content.contains(u"Geral: 2.000,50 em 2 linhas"));

    exportXlsx(report, path(QStringLiteral("l.xlsx")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("l.xlsx")),
                                                         QStringLiteral("xl/worksheets/sheet1.xml")});
    // The sheet must hold the number behind the text, with a point and without the thousands
    // separator, so that a spreadsheet can calculate with it.
    EXPECT_TRUE(sheet.contains(u"<v>1000.25</v>")) << sheet.toStdString();

    // grid export: labels in row 1, rows from row 2 in field order
    MemoryDataSource grid({QStringLiteral("codigo"), QStringLiteral("descricao")},
                          {QStringLiteral("Código"), QStringLiteral("Descrição")});
    for (int i = 1; i <= 3; ++i)
        grid.addRow({i, QStringLiteral("ITEM %1").arg(i)});
    // Goes straight from a data source to a sheet, with no template involved.
    exportDataSourceXlsx(grid, path(QStringLiteral("g.xlsx")));
    const QString g = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("g.xlsx")),
                                                     QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("g.xlsx")),
                                                           QStringLiteral("xl/sharedStrings.xml")});
    // One row of labels and three of data end at row 4, so a row 5 would mean an extra or a
    // repeated line.
    EXPECT_TRUE(g.contains(u"<row r=\"1\"") && g.contains(u"<row r=\"4\"") && !g.contains(u"<row r=\"5\""));
    // A2 is the first data row and first field; it must be stored as a number, without a type mark
    // for text.
    EXPECT_TRUE(g.contains(u"<c r=\"A2\"><v>1</v></c>")) << g.toStdString();
    // Texts are looked for in the shared string table, because the sheet itself holds only
    // references to them.
    EXPECT_TRUE(strings.contains(u"Descrição") && strings.contains(u"ITEM 3"));
    EXPECT_TRUE(g.contains(u"<cols>"));
}

TEST_F(ReportFiles, PngPageLooksLikePaper)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    const QImage img = renderImage(report, 0, 100);
    // 100 / 25.4 * 100 = 393.7, rounded to 394.
    EXPECT_EQ(img.width(), 394); // 100 mm at 100 dpi
    exportPng(report, 0, path(QStringLiteral("p.png")));
    EXPECT_FALSE(QImage(path(QStringLiteral("p.png"))).isNull());
}

TEST_F(ReportFiles, ABookPrintsSeveralReportsOneAfterTheOther)
{
    MemoryDataSource first = listData(2);  // two pages
    // One row per state makes two headers, two rows and two footers. These six bands fill the
    // first page exactly, which pushes the summary to the second.
    MemoryDataSource second = listData(1); // two pages as well: the summary goes over
    ReportBook book;
    for (MemoryDataSource* data : {&first, &second}) {
        Report r(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
        r.setDataSource(QStringLiteral("dados"), data);
        // The reports move into the book while their data sources stay with the test, declared
        // before the book so that they outlive it.
        book.append(std::move(r));
    }
    EXPECT_EQ(book.pageCount(), 4);
    exportPdf(book, path(QStringLiteral("book.pdf")));
    EXPECT_EQ(pdfPages(path(QStringLiteral("book.pdf"))), 4);
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 2).contains(u"Geral: 4.001,00 em 4 linhas"));
    // Page 3 of the book is page 1 of 2 of the second report: page numbers and totals belong to
    // each report and don't run on through the book.
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 3).contains(u"Página 1 de 2"));
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 4).contains(u"Geral: 2.000,50 em 2 linhas"));
    // Pages count from 0, so 4 is the first index past the end.
    EXPECT_THROW((void)book.renderPage(4), ReportError);
}

namespace {

// A red box on a shaded line, a text and a 2000-pixel picture in a 20 mm box.
const char* kOptionsTemplate = R"(<report title="Opções">
  <page width="100" height="100" margins="10"/>
  <masterData name="MasterData1" dataset="d" height="30" stripe="#00FF00">
    <rect x="0" y="0" w="20" h="20" width="0.2" fill="#FF0000"/>
    <text name="memTexto" x="25" y="0" w="55" h="8" size="12">TEXTO DO PDF</text>
    <picture name="ImgFoto" x="25" y="8" w="20" h="20"/>
  </masterData>
</report>)";

// Page 1 of a PDF at 72 dpi.
QImage pdfImage(const QString& pdf, const QString& workDir)
{
    const QString prefix = workDir + QStringLiteral("/px");
    // Removes the picture of the case before, so that a failed pdftoppm gives a null image and not
    // an old page that happens to pass.
    QFile::remove(prefix + QStringLiteral(".png"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Cuts off the fraction: 20 mm is 56.69 pixels and becomes 56.
int mmToPx72(double mm) { return static_cast<int>(mm / 25.4 * 72); }

// Dark pixels inside a box given in millimetres.
int darkPixels(const QImage& img, const QRectF& mm)
{
    int n = 0;
    // The far edges are left out, so neighbouring boxes don't share pixels. The box must lie
    // inside the page image.
    for (int y = mmToPx72(mm.top()); y < mmToPx72(mm.bottom()); ++y) {
        for (int x = mmToPx72(mm.left()); x < mmToPx72(mm.right()); ++x)
            n += img.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    }
    return n;
}

// Width in pixels of the first picture of a PDF, from "pdfimages -list".
int pdfImageWidth(const QString& pdf)
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines come first, so fewer than three lines means there is no picture, reported
    // as -1. In the line of the first picture, index 3 is the width, after page, number and type.
    if (lines.size() < 3)
        return -1;
    const QStringList cols = lines.at(2).split(u' ', Qt::SkipEmptyParts);
    return cols.size() > 3 ? cols.at(3).toInt() : -1;
}

} // namespace

TEST_F(ReportFiles, PdfOptionsDecideFontsFillsAndPictures)
{
    // The first case has the three options on, and each of the others turns off one of them, so a
    // difference can be traced to a single option.
    struct Case {
        const char* name;
        bool embedFonts, background, printOptimized;
        bool fontsInFile;   // pdffonts lists embedded fonts; without them the text is outlines
        bool textFound;     // pdftotext reads the text
        bool redBox;        // the box's fill (and the shading of the second line) is on the page
        bool fullPicture;   // the picture keeps its 2000 pixels
    } cases[] = {
        {"as created", true, true, true, true, true, true, true},
        {"fonts not embedded", false, true, true, false, false, true, true},
        {"no background", true, false, true, true, true, false, true},
        {"not optimised for printing", true, true, false, true, true, true, false},
    };
    MemoryDataSource data({QStringLiteral("n")});
    data.addRow({1});
    data.addRow({2}); // the second line is shaded
    Report report(ReportTemplate::parse(QString::fromUtf8(kOptionsTemplate)));
    report.setDataSource(QStringLiteral("d"), &data);
    // 2000 pixels in a box of 20 mm is far more than a screen needs, which makes it plain whether
    // the export scaled the picture down.
    QImage photo(2000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    report.setPicture(QStringLiteral("ImgFoto"), photo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfOptions o;
        o.embedFonts = c.embedFonts;
        o.background = c.background;
        o.printOptimized = c.printOptimized;
        const QString pdf = path(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        exportPdf(report, pdf, o);
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts);
        // Without embedding, the file must list no fonts at all; the dark pixels counted below
        // then show that the text is still drawn.
        EXPECT_EQ(fonts.size() > 2, c.fontsInFile) << fonts.join(u'\n').toStdString();
        for (int i = 2; i < fonts.size(); ++i)
            EXPECT_TRUE(fonts.at(i).contains(u" yes ")) << fonts.at(i).toStdString();
        EXPECT_EQ(pdfText(pdf).contains(u"TEXTO DO PDF"), c.textFound);
        const QImage page = pdfImage(pdf, dir.path());
        ASSERT_FALSE(page.isNull());
        // With margins of 10 mm the box covers 10 to 30 mm in both directions, so this point lies
        // well away from its border line.
        const QColor box = page.pixelColor(mmToPx72(20), mmToPx72(20)); // inside the box
        EXPECT_GT(darkPixels(page, QRectF(35, 10, 55, 8)), 20); // the text is on the page, as glyphs or outlines
        EXPECT_EQ(box == QColor(255, 0, 0), c.redBox) << box.name().toStdString();
        // The second line runs from 40 to 70 mm down the page. At 60 mm the point is below its
        // text, which ends at 48, and to the right of the picture, so only the shading can colour
        // it.
        const QColor stripe = page.pixelColor(mmToPx72(85), mmToPx72(60)); // second line, beside its objects
        EXPECT_EQ(stripe == QColor(0, 255, 0), c.redBox) << stripe.name().toStdString();
        const int width = pdfImageWidth(pdf);
        if (c.fullPicture) {
            EXPECT_EQ(width, 2000);
        } else {
            // 20 / 25.4 * 96 = 75.6, so 76 pixels is the most a picture reduced to that resolution
            // may have.
            EXPECT_TRUE(width > 0 && width <= 76) << width; // 20 mm at 96 dpi
        }
    }
}

namespace {

// A document with page sizes and no content. Placing pages on sheets depends on sizes alone, so
// the cases below need neither templates nor data.
class SizedPages : public ReportDocument {
public:
    explicit SizedPages(QList<QSizeF> sizes) : m_sizes(std::move(sizes)) {}
    int pageCount() override { return static_cast<int>(m_sizes.size()); }
    QSizeF pageSize(int page) override { return m_sizes.at(page); }
    RenderedPage renderPage(int page) override { return RenderedPage{m_sizes.at(page), {}, {}, 0, 0, 0}; }
    QString title() override { return {}; }

private:
    QList<QSizeF> m_sizes;
};

// Turns the placements into one line of text, so that a failing case shows the whole layout at
// once. The scale is fixed to four decimals, while offsets keep the default six significant
// digits, as in 0.342857.
QString describe(const QList<PrintSheet>& sheets)
{
    // "148x210: p0@0,0*1 | ..." one sheet after the other
    QStringList out;
    for (const PrintSheet& s : sheets) {
        QStringList pages;
        for (const SheetPlacement& p : s.pages)
            pages.append(QStringLiteral("p%1@%2,%3*%4").arg(p.page).arg(p.offset.x()).arg(p.offset.y()).arg(p.scale, 0, 'f', 4));
        out.append(QStringLiteral("%1x%2: %3").arg(s.size.width()).arg(s.size.height()).arg(pages.join(u' ')));
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

TEST(PrintSheets, PagesGoOntoSheetsByMode)
{
    const QSizeF a4(210, 297), a5(148, 210), roll(80, 100);
    // Splitting A4 over A5 takes two sheets across and two down; the negative offsets shift the
    // page so that its next part falls on the sheet. Joining fits two rolls across (160 of 210 mm)
    // and two down (200 of 297), so the fifth starts a new sheet. Scaling takes the smaller ratio:
    // 148 / 210 = 0.7048 against 210 / 297 = 0.7071. The page is then 209.314 mm high, and half of
    // the remaining 0.686 is the offset 0.342857.
    struct Case {
        const char* name;
        QList<QSizeF> pages;
        PrintMode mode;
        QSizeF sheet;
        const char* expected;
    } cases[] = {
        {"default keeps each page's size", {a4, roll}, PrintMode::Default, a5,
         "210x297: p0@0,0*1.0000 | 80x100: p1@0,0*1.0000"},
        {"split A4 over A5", {a4}, PrintMode::Split, a5,
         "148x210: p0@0,0*1.0000 | 148x210: p0@-148,0*1.0000 | 148x210: p0@0,-210*1.0000 | 148x210: p0@-148,-210*1.0000"},
        {"split leaves a page that fits", {a5}, PrintMode::Split, a4, "210x297: p0@0,0*1.0000"},
        {"join rolls: two across, two down, then a new sheet", {roll, roll, roll, roll, roll}, PrintMode::Join, a4,
         "210x297: p0@0,0*1.0000 p1@80,0*1.0000 p2@0,100*1.0000 p3@80,100*1.0000 | 210x297: p4@0,0*1.0000"},
        {"join: a page too tall gets a sheet of its own", {roll, a4, roll}, PrintMode::Join, a5,
         "148x210: p0@0,0*1.0000 | 148x210: p1@0,0*1.0000 | 148x210: p2@0,0*1.0000"},
        {"scale A4 into A5, centred", {a4}, PrintMode::Scale, a5, "148x210: p0@0,0.342857*0.7048"},
        {"scale a roll up to A4", {roll}, PrintMode::Scale, a4, "210x297: p0@0,17.25*2.6250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SizedPages doc(c.pages);
        // First and last page are both included and count from 0.
        const auto sheets = layoutSheets(doc, 0, doc.pageCount() - 1, c.mode, c.sheet);
        EXPECT_EQ(describe(sheets).toStdString(), std::string(c.expected));
    }
    // the part of a joined page outside the sheet is cut
    SizedPages tall({a4});
    const auto joined = layoutSheets(tall, 0, 0, PrintMode::Join, a5);
    ASSERT_EQ(joined.size(), 1);
    // The page keeps its full size at offset 0,0, and the clip limits it to the 148 by 210 mm of
    // the sheet.
    EXPECT_EQ(joined.first().pages.first().clip, QRectF(0, 0, 148, 210));
    // a page range prints only those pages
    SizedPages three({roll, roll, roll});
    // The pages keep their own numbers, p1 and p2, although they are the first ones printed. The
    // default mode takes each sheet's size from the page, so no sheet size is needed.
    EXPECT_EQ(describe(layoutSheets(three, 1, 2, PrintMode::Default, {})), QStringLiteral("80x100: p1@0,0*1.0000 | 80x100: p2@0,0*1.0000"));
}

TEST(PrintSheets, PaperCodes)
{
    EXPECT_EQ(sheetSize(9, {}), QSizeF(210, 297));
    EXPECT_EQ(sheetSize(11, {}), QSizeF(148, 210));
    EXPECT_EQ(sheetSize(8, {}), QSizeF(297, 420));
    EXPECT_EQ(sheetSize(1, {}), QSizeF(215.9, 279.4));
    EXPECT_EQ(sheetSize(0, QSizeF(100, 200)), QSizeF(100, 200)); // the printer's own paper
    // A code without a known size is refused instead of falling back on the printer's paper.
    EXPECT_THROW((void)sheetSize(7, {}), ReportError);
    SizedPages doc({QSizeF(80, 100)});
    // Scaling divides by the page and fits to the sheet, so it can't work without a sheet size.
    EXPECT_THROW((void)layoutSheets(doc, 0, 0, PrintMode::Scale, QSizeF()), ReportError);
}

namespace {

// Every kind of drawing item: framed and shaded text, line, filled box, picture, barcodes.
const char* kDrawingTemplate = R"(<report title="Desenho">
  <page width="120" height="120" margins="5"/>
  <reportTitle height="100">
    <text name="memTitulo" x="0" y="0" w="110" h="8" size="12" bold="true" frame="all" background="#DDDDDD" align="center">Relatório [titulo]</text>
    <line x="0" y="10" w="110" h="0" width="0.5" color="#0000FF"/>
    <rect x="0" y="12" w="30" h="20" width="0.3" fill="#FFCC00"/>
    <picture name="ImgLogo" x="35" y="12" w="20" h="20"/>
    <barcode name="bcChave" x="0" y="40" w="100" h="15" showText="true">43250112345678000195550010000012341000012345</barcode>
    <qrcode name="ImgQrCode" x="0" y="60" w="30" h="30">https://exemplo.test/nfce?p=1</qrcode>
    <text x="35" y="60" w="70" h="30" wrap="true" italic="true" underline="true">Texto longo que quebra em várias linhas dentro da caixa para conferir a quebra</text>
  </reportTitle>
</report>)";

// A book of two configured reports, the drawing first and then the list. The member `data` is
// declared first and so destroyed last, after the reports that were given its address. For the
// same reason an object of this type shouldn't be copied or moved.
struct Prepared {
    MemoryDataSource data = listData(4);
    Report list{ReportTemplate::parse(QString::fromUtf8(kListTemplate))};
    Report drawing{ReportTemplate::parse(QString::fromUtf8(kDrawingTemplate))};
    ReportBook book;

    Prepared()
    {
        list.setDataSource(QStringLiteral("dados"), &data);
        drawing.setVariable(QStringLiteral("titulo"), QStringLiteral("PREPARADO"));
        QImage logo(40, 30, QImage::Format_ARGB32);
        // Half transparent on purpose, so that a lost alpha channel would show when the pages are
        // compared.
        logo.fill(QColor(200, 0, 0, 128));
        drawing.setPicture(QStringLiteral("ImgLogo"), logo);
        // Everything has to be set before this point: after the move the content is in the book,
        // and `drawing` and `list` are not to be used any more.
        book.append(std::move(drawing));
        book.append(std::move(list));
    }
};

// An unreadable file gives no bytes, so a test that goes on to cut the content into pieces checks
// its size first.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // WriteOnly also empties an existing file, which lets the cases below use one file name in
    // turn.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(ReportFiles, PreparedReportOpensAgainWithTheSamePages)
{
    Prepared p;
    const int pages = p.book.pageCount();
    ASSERT_GE(pages, 3);
    const QString file = path(QStringLiteral("sub/preparado.kpr"));
    // Goes through the file and not just through memory. The folder "sub" doesn't exist yet, so
    // saving has to create it.
    PreparedReport::capture(p.book).save(file);
    PreparedReport opened = PreparedReport::load(file);
    ASSERT_EQ(opened.pageCount(), pages);
    EXPECT_EQ(opened.title(), p.book.title());
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened.pageSize(i), p.book.pageSize(i));
        // Compares the pages pixel by pixel at 100 dpi, which covers positions, fonts, colours and
        // pictures in one check.
        EXPECT_EQ(renderImage(opened, i, 100), renderImage(p.book, i, 100));
    }
    // the values behind the texts come back too: the table exports are the same
    exportCsv(p.book, path(QStringLiteral("a.csv")));
    exportCsv(opened, path(QStringLiteral("b.csv")));
    EXPECT_EQ(fileBytes(path(QStringLiteral("a.csv"))), fileBytes(path(QStringLiteral("b.csv"))));
    exportXlsx(opened, path(QStringLiteral("b.xlsx")));
    // The figure must come back as a number and not only as its printed text, or the sheet would
    // hold "1.000,25".
    EXPECT_TRUE(run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("b.xlsx")),
                                              QStringLiteral("xl/worksheets/sheet1.xml")})
                    .contains(u"<v>1000.25</v>"));
    EXPECT_THROW((void)opened.renderPage(pages), ReportError);
}

TEST_F(ReportFiles, BadPreparedFilesAreRefusedWithTheReason)
{
    Prepared p;
    const QString good = path(QStringLiteral("bom.kpr"));
    PreparedReport::capture(p.book).save(good);
    const QByteArray bytes = fileBytes(good);
    ASSERT_GT(bytes.size(), 100);

    // a file with a valid frame around a body of our choice
    const auto framed = [](const QByteArray& body, quint32 version = 1) {
        // The frame is a mark of eight bytes (seven letters and the closing zero of the literal),
        // the version, the body with its length in front, and the SHA-256 of the body. Since the
        // hash is correct, the loader gets as far as the body, and it is the body's content that
        // has to be refused.
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        s.writeRawData("KIVPREP", 8);
        s << version << body;
        const QByteArray hash = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
        s.writeRawData(hash.constData(), 32);
        return out;
    };
    const auto body = [](auto&&... parts) {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        // The same stream version as in the frame. Values are written by their type, so the
        // callers have to pass qint32 and double exactly as the loader reads them.
        s.setVersion(QDataStream::Qt_6_0);
        (s << ... << parts);
        return out;
    };
    QByteArray flipped = bytes;
    // XOR with a value other than zero changes the byte whatever it was before.
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x5A);
    // Ten bytes are the mark and half of the version. The oversized body announces 7ffffff0 hex,
    // about two thousand million bytes, with three present, so the length must be checked before
    // it is relied on. The 90000 pages and the width of -5 come in a frame with a valid hash, so
    // only the checks on the values themselves can stop them.
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;
    } cases[] = {
        {"empty file", QByteArray(), "não é um relatório preparado"},
        {"a template", QByteArray(kListTemplate), "não é um relatório preparado"},
        {"cut after the mark", bytes.left(10), "incompleto ou danificado"},
        {"cut in the middle", bytes.left(bytes.size() / 2), "incompleto ou danificado"},
        {"last byte missing", bytes.left(bytes.size() - 1), "incompleto ou danificado"},
        {"one byte changed", flipped, "incompleto ou danificado"},
        {"bytes after the end", bytes + QByteArray("x"), "incompleto ou danificado"},
        {"body longer than the file", QByteArray("KIVPREP", 8) + QByteArray::fromHex("00000001" "7ffffff0") + "abc",
         "incompleto ou danificado"},
        {"newer format", framed(body(QStringLiteral("t"), qint32(0)), 2), "de versão 2, não suportada"},
        {"more pages than bytes", framed(body(QStringLiteral("t"), qint32(90000))), "incompleto ou danificado"},
        {"page without size", framed(body(QStringLiteral("t"), qint32(1), -5.0, 10.0)), "incompleto ou danificado"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("ruim.kpr"));
        writeBytes(file, c.content);
        try {
            (void)PreparedReport::load(file);
            ADD_FAILURE() << "opened";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
            // The message must give the file as well as the reason.
            EXPECT_TRUE(e.message().contains(file)) << e.what();
        }
    }
    // an empty framed body with no pages is a valid, empty report
    writeBytes(path(QStringLiteral("vazio.kpr")), framed(body(QStringLiteral("t"), qint32(0))));
    // Zero pages is a valid count, unlike the 90000 above, which the body has no bytes for.
    EXPECT_EQ(PreparedReport::load(path(QStringLiteral("vazio.kpr"))).pageCount(), 0);
    try {
        (void)PreparedReport::load(path(QStringLiteral("nao_existe.kpr")));
        ADD_FAILURE() << "opened";
    } catch (const ReportError& e) {
        // A file that can't be opened gets its own message, separate from the one for a damaged
        // file.
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível abrir o relatório preparado")) << e.what();
    }
}

TEST(ReportLayout, BandInColumnsFillsLinesOfCellsAndBreaksBetweenLines)
{
    // 80 mm between the margins: cells of 20 mm, four a line; 10 mm lines
    const char* xml = R"(<report><page width="100" height="100" margins="10"/>
      <masterData name="Cells" dataset="d" height="10" columns="4">
        <group condition="k"><groupHeader height="10"><text x="0" y="0" w="80" h="10">CABECALHO</text></groupHeader></group>
        <text name="memCell" x="0" y="0" w="20" h="10">[n]</text>
      </masterData>
      <summary height="10"><text name="memFim" x="0" y="0" w="80" h="10">FIM</text></summary>
    </report>)";
    // Without page header and footer the body is 80 mm high: the group heading and seven lines of
    // cells. Ten rows make three lines (4 + 4 + 2); thirty make eight, one more than fits. No rows
    // still give one page, which holds the summary.
    struct Case {
        const char* name;
        int rows;
        int pages;
    } cases[] = {{"three lines on one page", 10, 1}, {"the eighth line goes over", 30, 2}, {"no rows, no heading", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDataSource d({QStringLiteral("k"), QStringLiteral("n")});
        for (int i = 0; i < c.rows; ++i)
            d.addRow({QStringLiteral("A"), QStringLiteral("C%1").arg(i)});
        Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
        report.setDataSource(QStringLiteral("d"), &d);
        ASSERT_EQ(report.pageCount(), c.pages);
        // Each text occurs once in the report, so it can serve as the key without one entry
        // replacing another.
        QHash<QString, QPointF> at;   // text -> top-left on its page
        QHash<QString, int> pageOf;
        for (int p = 0; p < c.pages; ++p) {
            for (const RenderedItem& it : report.renderPage(p).items) {
                at.insert(it.text, it.rect.topLeft());
                pageOf.insert(it.text, p);
            }
        }
        // The heading belongs to a group, and without rows no group ever starts.
        EXPECT_EQ(at.contains(QStringLiteral("CABECALHO")), c.rows > 0);
        for (int i = 0; i < c.rows; ++i) {
            const QString cell = QStringLiteral("C%1").arg(i);
            ASSERT_TRUE(at.contains(cell)) << i;
            const int line = i / 4;
            const int page = line < 7 ? 0 : 1; // the heading and seven lines fill the first page
            EXPECT_EQ(pageOf.value(cell), page) << i;
            EXPECT_DOUBLE_EQ(at.value(cell).x(), 10 + 20 * (i % 4)) << i;
            EXPECT_DOUBLE_EQ(at.value(cell).y(), page == 0 ? 20 + 10 * line : 10 + 10 * (line - 7)) << i;
        }
        // what follows starts below the last line of cells
        const int lines = (c.rows + 3) / 4;
        // A line that is only partly filled counts in full: 10 rows are 3 lines, so the summary
        // starts at 20 + 30 = 50, and 30 rows are 8 lines, so it starts at 10 + 10 = 20 on page 2.
        const double expectedEnd = c.rows == 0 ? 10 : (lines <= 7 ? 20 + 10 * lines : 10 + 10 * (lines - 7));
        EXPECT_DOUBLE_EQ(at.value(QStringLiteral("FIM")).y(), expectedEnd);
        EXPECT_DOUBLE_EQ(at.value(QStringLiteral("FIM")).x(), 10);
    }
}
