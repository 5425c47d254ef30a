/*
 * Prints a report to a printer or into a PDF file. The target and a first page size are chosen,
 * the print dialog may then change them, and the settings are read back before layoutSheets places
 * the pages on sheets. Each placement is then painted, with millimetres converted to device dots.
 * The result is false when the user cancels the dialog; failures throw ReportError.
 */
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
        // A missing default printer is an error just when no dialog follows, since the user can
        // still pick a printer there.
        if (def.isNull() && !options.showDialog)
            throw ReportError(QStringLiteral("Nenhuma impressora padrão configurada"));
        if (!def.isNull())
            printer.setPrinterName(def.printerName());
    }
    printer.setDocName(options.documentName.isEmpty() ? report.title() : options.documentName);
    // Puts the origin at the paper's corner instead of the printable area's, so offsets are
    // measured from the paper's edge.
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Portrait);
    const QSizeF offered = options.mode == PrintMode::Default
        ? report.pageSize(0)
        : sheetSize(options.sheet, printer.pageLayout().fullRect(QPageLayout::Millimeter).size());
    printer.setPageSize(QPageSize(offered, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setCopyCount(std::max(1, options.copies));
    printer.setFromTo(1, pages);
    if (options.showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pages);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Zero means no range was set, so all pages are taken. The printer counts from 1 and
    // layoutSheets from 0: pages 2 to 5 are passed as 1 and 4.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    // Read again after the dialog, where the user may have chosen another paper.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF sheet = options.mode == PrintMode::Default ? QSizeF() : sheetSize(options.sheet, paper);
    const QList<PrintSheet> sheets = layoutSheets(report, from - 1, to - 1, options.mode, sheet);
    if (sheets.isEmpty())
        return true;
    const auto sheetOf = [](const PrintSheet& s) {
        return QPageSize(s.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // Must come before painter.begin, which starts the first page with the size set by then.
    printer.setPageSize(sheetOf(sheets.first()));
    // Printers that cannot make copies themselves (PDF files among them) get the pages repeated.
    int copies = 1;
    if (!printer.supportsMultipleCopies()) {
        // The count is read before it is reset to 1. The loop below then repeats the whole set, so
        // two copies of two sheets come out as 1, 2, 1, 2.
        copies = printer.copyCount();
        printer.setCopyCount(1);
    }
    // a printer changes its paper between sheets only when it prints into a file
    const bool sheetsMayDiffer = printer.outputFormat() == QPrinter::PdfFormat;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(printer.printerName()));
    const double dpi = printer.resolution();
    // Device dots per millimetre: at 600 dpi this is about 23.62, so an offset of 10 mm becomes
    // 236 dots.
    const double k = dpi / 25.4;
    bool first = true;
    for (int c = 0; c < copies; ++c) {
        for (const PrintSheet& s : sheets) {
            // begin has already opened the first page. The flag lives outside the copies loop, so
            // the second copy does start on a new page.
            if (!first) {
                if (sheetsMayDiffer)
                    printer.setPageSize(sheetOf(s));
                if (!printer.newPage())
                    throw ReportError(QStringLiteral("Falha na impressão em \"%1\"").arg(printer.printerName()));
            }
            first = false;
            for (const SheetPlacement& at : s.pages) {
                painter.save();
                // The clip is set before translate and scale, so it is in sheet coordinates. save
                // and restore keep one placement's clip and transform from affecting the next.
                painter.setClipRect(QRectF(at.clip.left() * k, at.clip.top() * k, at.clip.width() * k, at.clip.height() * k));
                painter.translate(at.offset.x() * k, at.offset.y() * k);
                painter.scale(at.scale, at.scale);
                ReportPainter::paint(painter, report.renderPage(at.page), dpi, dpi);
                painter.restore();
            }
        }
    }
    // Finishing the job can fail too, so success is reported after end has returned true.
    if (!painter.end())
        throw ReportError(QStringLiteral("Falha na impressão em \"%1\"").arg(printer.printerName()));
    return true;
}

} // namespace kiv::platform::report
