// Exports of a report: PDF, PNG, CSV, XLSX and plain text for roll and dot-matrix printers.
#pragma once

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace kiv::platform::report {

struct PdfOptions {
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString creator;     // the program that made the document
    int resolution = 1200;
    // Fonts embedded as subsets; without them the PDF carries no font at all and its text is
    // drawn as glyph outlines (it prints the same, but cannot be searched or copied).
    bool embedFonts = true;
    bool background = true;       // shading and fills; false: frames, lines and text only
    bool printOptimized = true;   // pictures at full resolution; false: at screen resolution
    // With a user password the file is encrypted (AES-256): opening it asks for that password
    // and then allows printing only. The owner password gives every right; empty, a random one.
    QString userPassword;
    QString ownerPassword;
};

// The PDF given, encrypted as the options' passwords say (unchanged without a user password).
// Throws ReportError.
[[nodiscard]] QByteArray encryptPdf(const QByteArray& pdf, const PdfOptions& options);

// The file is replaced only when the whole document was written; a missing folder is created.
// Throws ReportError.
void exportPdf(ReportDocument& report, const QString& path, const PdfOptions& options = {});
void exportPdf(ReportDocument& report, QIODevice& device, const PdfOptions& options = {});

// Resolution of the pictures of a PDF that is not optimised for printing.
inline constexpr double kScreenPictureDpi = 96;

[[nodiscard]] QImage renderImage(ReportDocument& report, int page, double dpi = 150);
void exportPng(ReportDocument& report, int page, const QString& path, double dpi = 150);

// One row per printed band (page headers only from the first page), cells in the order of
// their position on the line. CSV uses ";" and UTF-8 with a byte-order mark, as spreadsheets
// in Brazil expect; XLSX keeps numbers as numbers.
void exportCsv(ReportDocument& report, const QString& path);
void exportXlsx(ReportDocument& report, const QString& path);

// Fixed columns: the template's own in text mode, else `columns` over the printable width.
// Pages are separated by a form feed.
[[nodiscard]] QStringList renderTextLines(ReportDocument& report, int page, int columns = 80);
[[nodiscard]] QString renderText(ReportDocument& report, int columns = 80);
void exportText(ReportDocument& report, const QString& path, int columns = 80);

// A dataset as a sheet: labels in row 1, rows from row 2 in field order, fitted columns.
void exportDataSourceXlsx(const ReportDataSource& source, const QString& path);

} // namespace kiv::platform::report
