// Draws laid-out pages with QPainter: PDF, printer, image and preview share this code.
#pragma once

#include "platform/report/RenderedPage.h"

class QPainter;

namespace kiv::platform::report {

struct PaintOptions {
    bool backgrounds = true;     // fills of rectangles, shaded lines and text backgrounds
    bool textAsOutlines = false; // glyphs as filled shapes: the output then needs no font
    double imageDpi = 0;         // above 0: pictures are reduced to this resolution at their printed size
};

class ReportPainter {
public:
    // `dpi`: device pixels per inch of the painter's device; the page's top-left corner at `offset`
    // (device pixels).
    static void paint(QPainter& painter, const RenderedPage& page, double dpiX, double dpiY,
                      QPointF offset = {}, const PaintOptions& options = {});
};

} // namespace kiv::platform::report
