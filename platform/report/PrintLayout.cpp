/*
 * Decides how report pages land on paper: sheetSize() turns a paper code into millimetres, and
 * layoutSheets() returns printer sheets, each listing pages with offset, scale and clip. Nothing
 * is drawn here; page sizes are read from the report one at a time. Default, Scale and Split treat
 * each page by itself, while Join carries its position and line height from one page to the next.
 */
#include "platform/report/PrintLayout.h"

#include "platform/report/ReportError.h"

#include <algorithm>
#include <cmath>

namespace kiv::platform::report {

namespace {
constexpr double kSlack = 0.5; // millimetres: a page this much larger still fits
}

QSizeF sheetSize(int paperCode, const QSizeF& printerSheet)
{
    switch (paperCode) {
    case 0: return printerSheet;
    case 1: return {215.9, 279.4};
    case 5: return {215.9, 355.6};
    case 8: return {297, 420};
    case 9: return {210, 297};
    case 11: return {148, 210};
    default: throw ReportError(QStringLiteral("Folha de impressão desconhecida: %1").arg(paperCode));
    }
}

QList<PrintSheet> layoutSheets(ReportDocument& report, int from, int to, PrintMode mode, const QSizeF& sheet)
{
    QList<PrintSheet> out;
    // Scale and Split divide by the sheet's sides, so an empty sheet is refused before the loop;
    // Default does not use them.
    if (mode != PrintMode::Default && (sheet.width() <= 0 || sheet.height() <= 0))
        throw ReportError(QStringLiteral("Folha de impressão sem tamanho"));
    const QRectF whole(QPointF(0, 0), sheet);
    double x = 0, y = 0, lineHeight = 0; // Join: where the next page goes on the last sheet
    for (int p = from; p <= to; ++p) {
        const QSizeF page = report.pageSize(p);
        switch (mode) {
        case PrintMode::Default:
            out.append(PrintSheet{page, {SheetPlacement{p, {}, 1, QRectF(QPointF(0, 0), page)}}});
            break;
        case PrintMode::Scale: {
            const double s = std::min(sheet.width() / page.width(), sheet.height() / page.height());
            const QPointF at((sheet.width() - page.width() * s) / 2, (sheet.height() - page.height() * s) / 2);
            out.append(PrintSheet{sheet, {SheetPlacement{p, at, s, whole}}});
            break;
        }
        case PrintMode::Split: {
            // An A3 page (297 x 420) on A4 (210 x 297) gives ceil(296.5 / 210) = 2 columns and
            // ceil(419.5 / 297) = 2 rows, so four sheets.
            const int cols = std::max(1, static_cast<int>(std::ceil((page.width() - kSlack) / sheet.width())));
            const int rows = std::max(1, static_cast<int>(std::ceil((page.height() - kSlack) / sheet.height())));
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c)
                    out.append(PrintSheet{sheet, {SheetPlacement{p, QPointF(-c * sheet.width(), -r * sheet.height()), 1, whole}}});
            }
            break;
        }
        case PrintMode::Join: {
            // shelves: along the current line while the page fits, then a new line, then a new sheet
            const bool fresh = out.isEmpty();
            bool placed = false;
            if (!fresh) {
                // Four A5 pages fill an A3 sheet: x goes 0, 148, then 296 + 148 passes 297.5, so
                // the third page opens a line at y = 210 and the fifth a new sheet.
                if (x + page.width() <= sheet.width() + kSlack && y + page.height() <= sheet.height() + kSlack) {
                    placed = true;
                } else if (y + lineHeight + page.height() <= sheet.height() + kSlack && page.width() <= sheet.width() + kSlack) {
                    x = 0;
                    y += lineHeight;
                    lineHeight = 0;
                    placed = true;
                }
            }
            if (!placed) {
                out.append(PrintSheet{sheet, {}});
                x = y = lineHeight = 0;
            }
            const QRectF area(QPointF(x, y), page);
            // A page larger than the sheet still starts a new one; the intersection keeps its clip
            // on the paper.
            out.last().pages.append(SheetPlacement{p, QPointF(x, y), 1, area.intersected(whole)});
            x += page.width();
            lineHeight = std::max(lineHeight, page.height());
            break;
        }
        }
    }
    return out;
}

} // namespace kiv::platform::report
