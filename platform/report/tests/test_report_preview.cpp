// Preview window and printing, on the offscreen platform.
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "ReportTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;

namespace {

const char* kTemplate = R"(<report title="Preview">
  <page width="100" height="100" margins="10"/>
  <pageHeader height="10"><text x="0" y="0" w="80" h="10">Página [Page] de [TotalPages]</text></pageHeader>
  <masterData dataset="d" height="10"><text x="0" y="0" w="80" h="10">[n]</text></masterData>
</report>)";

struct Fixture {
    Fixture() : data({QStringLiteral("n")}), report(ReportTemplate::parse(QString::fromUtf8(kTemplate)))
    {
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
    EXPECT_EQ(label->text(), QStringLiteral(" de 3"));
    ASSERT_NE(preview.findChild<QToolButton*>(QStringLiteral("btnImprimir")), nullptr);
    preview.btnUltimaClick();
    EXPECT_EQ(preview.currentPage(), 2);
    preview.btnProximaClick();
    EXPECT_EQ(preview.currentPage(), 2); // stays on the last page
    preview.btnPrimeiraClick();
    preview.btnAnteriorClick();
    EXPECT_EQ(preview.currentPage(), 0);
    auto* find = preview.findChild<QLineEdit*>(QStringLiteral("edtPesquisa"));
    ASSERT_NE(find, nullptr);
    find->setText(QStringLiteral("LINHA 15")); // on the third page
    EXPECT_TRUE(preview.btnPesquisarClick());
    EXPECT_EQ(preview.currentPage(), 2);
    find->setText(QStringLiteral("não existe"));
    EXPECT_FALSE(preview.btnPesquisarClick());
    EXPECT_EQ(preview.currentPage(), 2);
    preview.btnPrimeiraClick();
    const int width = preview.pageImage().width();
    preview.btnZoomMaisClick();
    EXPECT_GT(preview.pageImage().width(), width);
    QTemporaryDir dir;
    preview.exportTo(ReportPreview::ExportFormat::Pdf, dir.filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("x.pdf"))), 3);
}

TEST(ReportPrinter, PrintsCopiesAndRefusesUnknownPrinters)
{
    Fixture f;
    QTemporaryDir dir;
    PrintOptions o;
    o.outputFile = dir.filePath(QStringLiteral("print.pdf"));
    o.copies = 2;
    ASSERT_TRUE(printReport(f.report, o));
    EXPECT_EQ(pdfPages(o.outputFile), 6);
    const QString text = pdfText(o.outputFile);
    EXPECT_EQ(text.count(u"Página 3 de 3"), 2);

    PrintOptions unknown;
    unknown.printerName = QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE");
    EXPECT_THROW((void)printReport(f.report, unknown), ReportError);
}
