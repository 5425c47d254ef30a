// Pages that can be previewed, printed and exported: one report, or several reports in a row.
#pragma once

#include "platform/report/RenderedPage.h"

#include <QSizeF>
#include <QString>

namespace kiv::platform::report {

class ReportDocument {
public:
    virtual ~ReportDocument() = default;
    [[nodiscard]] virtual int pageCount() = 0;
    [[nodiscard]] virtual QSizeF pageSize(int page) = 0;
    [[nodiscard]] virtual RenderedPage renderPage(int page) = 0;
    [[nodiscard]] virtual QString title() = 0;
    // The subject a PDF of it carries when the export names none.
    [[nodiscard]] virtual QString subject() { return {}; }
};

} // namespace kiv::platform::report
