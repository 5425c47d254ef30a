#include "platform/report/ui/ReportPrinter.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kiv::platform::report {

bool printReport(ReportDocument& report, const PrintOptions& options, QWidget* parent)
{
    const int pages = report.pageCount();
    QPrinter printer(QPrinter::HighResolution);
    if (!options.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFile);
    } else if (!options.printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(options.printerName).isNull())
            throw ReportError(QStringLiteral("Impressora \"%1\" não encontrada").arg(options.printerName));
        printer.setPrinterName(options.printerName);
    } else {
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        if (def.isNull() && !options.showDialog)
            throw ReportError(QStringLiteral("Nenhuma impressora padrão configurada"));
        if (!def.isNull())
            printer.setPrinterName(def.printerName());
    }
    printer.setDocName(options.documentName.isEmpty() ? report.title() : options.documentName);
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(report.pageSize(0), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setCopyCount(std::max(1, options.copies));
    printer.setFromTo(1, pages);
    if (options.showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pages);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    // Printers that cannot make copies themselves (PDF files among them) get the pages repeated.
    int copies = 1;
    if (!printer.supportsMultipleCopies()) {
        copies = printer.copyCount();
        printer.setCopyCount(1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(printer.printerName()));
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (int p = from; p <= to; ++p) {
            if (!first && !printer.newPage())
                throw ReportError(QStringLiteral("Falha na impressão em \"%1\"").arg(printer.printerName()));
            first = false;
            ReportPainter::paint(painter, report.renderPage(p - 1), printer.resolution(), printer.resolution());
        }
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Falha na impressão em \"%1\"").arg(printer.printerName()));
    return true;
}

} // namespace kiv::platform::report
