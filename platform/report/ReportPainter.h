// Draws laid-out pages with QPainter: PDF, printer, image and preview share this code.
#pragma once

#include "platform/report/RenderedPage.h"

class QPainter;

namespace kiv::platform::report {

class ReportPainter {
public:
    // `dpi`: device pixels per inch of the painter's device; the page's top-left corner at `offset`
    // (device pixels).
    static void paint(QPainter& painter, const RenderedPage& page, double dpiX, double dpiY,
                      QPointF offset = {});
};

} // namespace kiv::platform::report
