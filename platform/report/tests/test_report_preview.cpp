// Preview window and printing, on the offscreen platform.
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "ReportTestSupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;

namespace {

// A 100 mm page with 10 mm margins leaves 80 mm of height. The header takes 10, so 70 mm remain
// for rows of 10 mm each. The tests look for "Página n de 3" and for "linha n", so changing a
// height here moves rows between pages and breaks the page numbers expected below.
const char* kTemplate = R"(<report title="Preview">
  <page width="100" height="100" margins="10"/>
  <pageHeader height="10"><text x="0" y="0" w="80" h="10">Página [Page] de [TotalPages]</text></pageHeader>
  <masterData dataset="d" height="10"><text x="0" y="0" w="80" h="10">[n]</text></masterData>
</report>)";

// The report is given the address of data, not its rows, so both live in one object. Members are
// built in declaration order and destroyed in reverse, which keeps data alive for as long as
// report exists.
struct Fixture {
    Fixture() : data({QStringLiteral("n")}), report(ReportTemplate::parse(QString::fromUtf8(kTemplate)))
    {
        // The 20 rows fall as 7, 7 and 6: "linha 1" to "linha 7", "linha 8" to "linha 14", then
        // "linha 15" to "linha 20".
        for (int i = 0; i < 20; ++i) // 7 rows a page: 3 pages
            data.addRow({QStringLiteral("linha %1").arg(i + 1)});
        report.setDataSource(QStringLiteral("d"), &data);
    }
    MemoryDataSource data;
    Report report;
};

} // namespace

TEST(ReportPreview, NavigatesZoomsAndExports)
{
    Fixture f;
    ReportPreview preview(f.report);
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPagina"));
    ASSERT_NE(label, nullptr);
    // The label carries only the total. The position is read through currentPage(), which counts
    // from zero, so the last of 3 pages is 2.
    EXPECT_EQ(label->text(), QStringLiteral(" de 3"));
    ASSERT_NE(preview.findChild<QToolButton*>(QStringLiteral("btnImprimir")), nullptr);
    preview.btnUltimaClick();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.btnProximaClick();
    EXPECT_EQ(preview.currentPage(), 2); // stays on the last page
    // Stepping back from the first page must leave the index at 0, not -1.
    preview.btnPrimeiraClick();
    preview.btnAnteriorClick();
    EXPECT_EQ(preview.currentPage(), 0);
    auto* find = preview.findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
    ASSERT_NE(find, nullptr);
    // The row reads "linha 15" in lower case, so a hit also proves that the search ignores case.
    // The preview stands on page 0 here, so the hit has to move it.
    find->setText(QStringLiteral("LINHA 15")); // on the third page
    EXPECT_TRUE(preview.btnPesquisarClick());
    EXPECT_EQ(preview.currentPage(), 2);
    // A search without a hit returns false and leaves the page where the last hit put it.
    find->setText(QStringLiteral("não existe"));
    EXPECT_FALSE(preview.btnPesquisarClick());
    EXPECT_EQ(preview.currentPage(), 2);
    preview.btnPrimeiraClick();
    // Only the growth is compared, so the test does not depend on the zoom factor.
    const int width = preview.pageImage().width();
    preview.btnZoomMaisClick();
    EXPECT_GT(preview.pageImage().width(), width);
    QTemporaryDir dir;
    // The preview shows the first page, zoomed in, yet the export must hold all 3 pages.
    preview.exportTo(ReportPreview::ExportFormat::Pdf, dir.filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("x.pdf"))), 3);
}

TEST(ReportPrinter, PrintsCopiesAndRefusesUnknownPrinters)
{
    Fixture f;
    QTemporaryDir dir;
    PrintOptions o;
    o.outputFile = dir.filePath(QStringLiteral("print.pdf"));
    // Two copies of 3 pages give 6 pages in one file. Each copy keeps its own numbering, so
    // "Página 3 de 3" occurs twice and the total never reads 6.
    o.copies = 2;
    ASSERT_TRUE(printReport(f.report, o));
    EXPECT_EQ(pdfPages(o.outputFile), 6);
    const QString text = pdfText(o.outputFile);
    EXPECT_EQ(text.count(u"Página 3 de 3"), 2);

    PrintOptions unknown;
    // No output file is set here, so the printer name has to be resolved, and an unknown one
    // throws instead of returning false.
    unknown.printerName = QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE");
    EXPECT_THROW((void)printReport(f.report, unknown), ReportError);
}

namespace {

// Sizes of the pages of a PDF in millimetres, "148x210" each, from pdfinfo.
QStringList pdfPageSizes(const QString& pdf)
{
    QStringList out;
    // Given a page range, pdfinfo prints one size line for each page; without it there is a single
    // line for the document. Sheets after the 99th would not be listed.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                         QStringLiteral("99"), pdf});
    for (const QString& line : info.split(u'\n')) {
        // The second condition drops "Pages: 3" and the rotation lines, which also start with
        // "Page".
        if (!line.startsWith(u"Page") || !line.contains(u" size: "))
            continue;
        // The 7 skips " size: ". What follows splits into width, "x", height and unit, hence
        // indexes 0 and 2. At 72 points an inch, 419.53 points / 72 * 25.4 rounds to 148 mm.
        const QStringList parts = line.mid(line.indexOf(u" size: ") + 7).split(u' ', Qt::SkipEmptyParts);
        if (parts.size() >= 3)
            out.append(QStringLiteral("%1x%2").arg(std::lround(parts.at(0).toDouble() / 72 * 25.4))
                           .arg(std::lround(parts.at(2).toDouble() / 72 * 25.4)));
    }
    return out;
}

} // namespace

TEST(ReportPrinter, PrintModesPutPagesOnTheChosenSheet)
{
    // On A5, two 100 mm pages take 200 of the 210 mm of height and a third does not fit, so Join
    // prints 2 and then 1. Split leaves a 100x100 page whole because it fits in 148x210. The
    // Default case also passes a sheet, yet its pages stay 100x100.
    struct Case {
        const char* name;
        PrintMode mode;
        int sheet;
        const char* sizes;             // sheets printed
        QList<QList<int>> pagesOnSheet; // "Página n de 3" found on each sheet
    } cases[] = {
        {"default: the pages' own size", PrintMode::Default, 11, "100x100 100x100 100x100", {{1}, {2}, {3}}},
        {"joined on A5: two a sheet", PrintMode::Join, 11, "148x210 148x210", {{1, 2}, {3}}},
        {"scaled onto A4", PrintMode::Scale, 9, "210x297 210x297 210x297", {{1}, {2}, {3}}},
        {"split on A5: a page that fits stays whole", PrintMode::Split, 11, "148x210 148x210 148x210", {{1}, {2}, {3}}},
    };
    Fixture f;
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintOptions o;
        // The first six characters of the name make the file name, as in "joined.pdf", so a new
        // case must differ from the others within them or it writes over their file.
        o.outputFile = dir.filePath(QString::fromUtf8(c.name).left(6) + QStringLiteral(".pdf"));
        o.mode = c.mode;
        o.sheet = c.sheet;
        ASSERT_TRUE(printReport(f.report, o));
        EXPECT_EQ(pdfPageSizes(o.outputFile).join(u' ').toStdString(), std::string(c.sizes));
        // Sheets count from 0 here and from 1 in pdfPageText. The texts keep "de 3" even when Join
        // prints two sheets, because the total counts report pages.
        for (int s = 0; s < c.pagesOnSheet.size(); ++s) {
            const QString text = pdfPageText(o.outputFile, s + 1);
            for (int page : c.pagesOnSheet.at(s))
                EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de 3").arg(page))) << s << "\n" << text.toStdString();
        }
    }
    PrintOptions unknownSheet;
    unknownSheet.outputFile = dir.filePath(QStringLiteral("x.pdf"));
    unknownSheet.mode = PrintMode::Scale;
    unknownSheet.sheet = 77;
    EXPECT_THROW((void)printReport(f.report, unknownSheet), ReportError);
}

// A name typed without extension gets the format's; one with its own keeps it.
TEST(ReportPreview, ExportedNameGetsItsFormatsExtension)
{
    using F = ReportPreview::ExportFormat;
    // An extension is recognised whatever its case, so ".PDF" stays as typed. A dot in a folder
    // name, as in "dez.2026", does not count as one.
    const struct {
        F formato;
        const char* digitado;
        const char* gravado;
    } casos[] = {
        {F::Pdf, "/tmp/pedidos", "/tmp/pedidos.pdf"},
        {F::Xlsx, "/tmp/pedidos", "/tmp/pedidos.xlsx"},
        {F::Csv, "/tmp/pedidos", "/tmp/pedidos.csv"},
        {F::Png, "/tmp/pedidos", "/tmp/pedidos.png"},
        {F::Text, "/tmp/pedidos", "/tmp/pedidos.txt"},
        {F::Pdf, "/tmp/pedidos.PDF", "/tmp/pedidos.PDF"},
        {F::Pdf, "/tmp/dez.2026/pedidos", "/tmp/dez.2026/pedidos.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ReportPreview::nomeExportado(c.formato, QString::fromLatin1(c.digitado)), QString::fromLatin1(c.gravado))
            << c.digitado;
}

TEST(ReportPreview, SavesAndOpensPreparedReports)
{
    Fixture f;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("relatorio.kpr"));
    {
        // This preview is gone when the block ends, so the pages opened later can come only from
        // the file.
        ReportPreview preview(f.report);
        ASSERT_NE(preview.findChild<QToolButton*>(QStringLiteral("btnSalvar")), nullptr);
        ASSERT_NE(preview.findChild<QToolButton*>(QStringLiteral("btnAbrir")), nullptr);
        preview.saveTo(file);
    }
    // another report in the preview: opening the file shows the saved pages instead
    MemoryDataSource other({QStringLiteral("n")});
    other.addRow({QStringLiteral("OUTRO")});
    Report small(ReportTemplate::parse(QString::fromUtf8(kTemplate)));
    small.setDataSource(QStringLiteral("d"), &other);
    ReportPreview preview(small);
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPagina"));
    EXPECT_EQ(label->text(), QStringLiteral(" de 1"));
    preview.openFrom(file);
    EXPECT_EQ(label->text(), QStringLiteral(" de 3"));
    ReportPreview original(f.report);
    // Neither preview has been zoomed, so equal pages must give equal images.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        preview.showPage(page);
        original.showPage(page);
        EXPECT_EQ(preview.pageImage(), original.pageImage());
    }
    auto* find = preview.findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
    // The small report holds only "OUTRO", so this hit shows that the search reads the pages
    // opened from the file.
    find->setText(QStringLiteral("linha 20"));
    EXPECT_TRUE(preview.btnPesquisarClick());
    EXPECT_EQ(preview.currentPage(), 2);
    preview.exportTo(ReportPreview::ExportFormat::Pdf, dir.filePath(QStringLiteral("de_novo.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("de_novo.pdf"))), 3);

    // a damaged file is refused and the pages shown stay
    QFile bad(dir.filePath(QStringLiteral("ruim.kpr")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("KIVPREP");
    // Closing flushes the seven bytes to disk before openFrom reads them.
    bad.close();
    EXPECT_THROW(preview.openFrom(bad.fileName()), ReportError);
    // The total and the page reached by the last search both survive the failed opening.
    EXPECT_EQ(label->text(), QStringLiteral(" de 3"));
    EXPECT_EQ(preview.currentPage(), 2);
}
