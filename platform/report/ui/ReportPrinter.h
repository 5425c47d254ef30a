// Printing of a report on a named or the default printer, with copies, with or without a dialog.
#pragma once

#include "platform/report/ReportDocument.h"

#include <QString>

class QWidget;

namespace kiv::platform::report {

struct PrintOptions {
    QString printerName;   // empty: the system's default printer
    int copies = 1;
    bool showDialog = false;
    QString documentName;  // name of the job in the printer queue
    QString outputFile;    // print into a PDF file instead of a printer
};

// False when the user cancelled the dialog. Throws ReportError when the printer is unknown or fails.
[[nodiscard]] bool printReport(ReportDocument& report, const PrintOptions& options, QWidget* parent = nullptr);

} // namespace kiv::platform::report
