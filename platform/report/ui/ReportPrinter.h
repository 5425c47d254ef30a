// Printing of a report on a named or the default printer, with copies, with or without a dialog.
#pragma once

#include "platform/report/PrintLayout.h"
#include "platform/report/ReportDocument.h"

#include <QString>

class QWidget;

namespace kiv::platform::report {

struct PrintOptions {
    QString printerName {}; // empty: the system's default printer
    int copies = 1;
    bool showDialog = false;
    QString documentName {}; // name of the job in the printer queue
    QString outputFile {};   // print into a PDF file instead of a printer
    PrintMode mode = PrintMode::Default;
    int sheet = 0;         // paper code of the sheet in the other modes (sheetSize); 0: the printer's paper
};

// False when the user cancelled the dialog. Throws ReportError when the printer is unknown or fails.
[[nodiscard]] bool printReport(ReportDocument& report, const PrintOptions& options, QWidget* parent = nullptr);

} // namespace kiv::platform::report
