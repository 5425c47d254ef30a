// How report pages go onto printer sheets: one each, split over several, joined on one, or scaled.
#pragma once

#include "platform/report/ReportDocument.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace kiv::platform::report {

enum class PrintMode {
    Default, // each page on a sheet of its own size
    Split,   // a page larger than the sheet is cut over several sheets
    Join,    // small pages share a sheet, side by side and then below, unscaled
    Scale,   // each page scaled to fit the sheet
};

struct SheetPlacement {
    int page = 0;       // page of the document
    QPointF offset;     // millimetres on the sheet of the page's top-left corner
    double scale = 1;
    QRectF clip;        // millimetres on the sheet that the page may cover
};

struct PrintSheet {
    QSizeF size;        // millimetres
    QList<SheetPlacement> pages;
};

// Sheet of a paper code of the print settings (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5); 0 gives
// `printerSheet`. Throws ReportError for another code.
[[nodiscard]] QSizeF sheetSize(int paperCode, const QSizeF& printerSheet);

// Sheets for pages `from` to `to` (0-based, inclusive). `sheet` is ignored in Default mode.
[[nodiscard]] QList<PrintSheet> layoutSheets(ReportDocument& report, int from, int to, PrintMode mode,
                                             const QSizeF& sheet);

} // namespace kiv::platform::report
