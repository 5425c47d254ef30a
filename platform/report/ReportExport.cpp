/*
 * Takes finished pages out of a ReportDocument by index and turns them into PDF, PNG, CSV, XLSX or
 * plain text. PDF and PNG hand the page to ReportPainter, the CSV and XLSX exports of a report
 * share tableRows(), which regroups text items into rows, and the text export places items on a
 * character grid. File targets are filled under a temporary name, by QSaveFile or XlsxBook, and
 * take their final name as the last step. Failures to create or write a target are thrown as
 * ReportError.
 */
#include "platform/report/ReportExport.h"

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <qpdf/qpdf-c.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kiv::platform::report {

namespace {

// Has to run before a target is opened, since neither QSaveFile nor the workbook library creates
// folders. mkpath() also creates missing parents.
void makeParentDir(const QString& path)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        throw ReportError(QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(dir.absolutePath()));
}

QString xmlEscape(const QString& s)
{
    // Without the entities a title such as "A & B" would make the XMP packet malformed XML.
    return s.toHtmlEscaped();
}

QByteArray xmpMetadata(const PdfOptions& o, const QString& subject)
{
    // One arg() call fills in the five values in a single pass, so a title holding "%2" stays as
    // typed; chained calls would put the author there. Marker 5 occurs twice, as the creator
    // serves as producer too.
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>\n"
        "<pdf:Keywords>%4</pdf:Keywords>\n"
        "<pdf:Producer>%5</pdf:Producer>\n"
        "<xmp:CreatorTool>%5</xmp:CreatorTool>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
                            .arg(xmlEscape(o.title), xmlEscape(o.author), xmlEscape(subject),
                                 xmlEscape(o.keywords), xmlEscape(o.creator));
    return xmp.toUtf8();
}

void writePdf(ReportDocument& report, QIODevice& device, const PdfOptions& options)
{
    const int pages = report.pageCount();
    QPdfWriter writer(&device);
    writer.setResolution(options.resolution);
    writer.setTitle(options.title.isEmpty() ? report.title() : options.title);
    writer.setCreator(options.creator);
    // Author, subject and keywords reach the PDF only through this packet. An empty subject falls
    // back to the report's own.
    writer.setDocumentXmpMetadata(xmpMetadata(options, options.subject.isEmpty() ? report.subject() : options.subject));
    // Item positions count from the edge of the sheet, so a writer margin would shift the whole
    // page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    const auto pageSizeOf = [&](int i) {
        const QSizeF s = report.pageSize(i);
        // ExactMatch keeps an unusual size as given; a fuzzy match could snap a sheet that is
        // nearly A4 to A4.
        return QPageSize(s, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // Width and height already say which way the sheet lies: 297 x 210 mm stays wide, and
    // Landscape would swap the two.
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageSize(pageSizeOf(0));
    PaintOptions paintOptions;
    paintOptions.backgrounds = options.background;
    paintOptions.textAsOutlines = !options.embedFonts;
    paintOptions.imageDpi = options.printOptimized ? 0 : kScreenPictureDpi;
    // Declared after the writer so that, when renderPage() throws, the painter is destroyed first,
    // while its device still exists.
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Não foi possível iniciar o PDF"));
    for (int i = 0; i < pages; ++i) {
        // A new size applies from the next page on, so it is set before newPage(). Page 0 was
        // opened by begin(); a newPage() for it would leave a blank sheet in front.
        if (i > 0) {
            writer.setPageSize(pageSizeOf(i));
            writer.newPage();
        }
        const RenderedPage page = report.renderPage(i);
        ReportPainter::paint(painter, page, writer.resolution(), writer.resolution(), {}, paintOptions);
    }
    // Ending the painter completes the PDF, which writePdfTo() needs before it reads the buffer.
    painter.end();
}

// One text item of a table row. x serves only to order the row; text is what was printed, and
// value the datum behind it, which lets XLSX store a number.
struct Cell {
    double x = 0;
    QString text;
    QVariant value;
};

// Rows of cells of every page, for the table exports.
QList<QList<Cell>> tableRows(ReportDocument& report)
{
    QList<QList<Cell>> rows;
    const int pages = report.pageCount();
    for (int p = 0; p < pages; ++p) {
        const RenderedPage page = report.renderPage(p);
        // The map is new for each page, so a band number that comes back on the next page starts
        // another row. Items of band 4 at x = 60 and x = 10 become one row, with the cell from 10
        // first.
        std::map<int, QList<Cell>> byBand; // printed bands in page order
        for (const RenderedItem& it : page.items) {
            if (it.kind != RenderedItem::Kind::Text)
                continue;
            const bool pageBand = it.bandType == BandType::PageHeader || it.bandType == BandType::PageFooter;
            // Page footers are dropped throughout and page headers after page 0, so that they do
            // not recur amid the data.
            if (pageBand && (p > 0 || it.bandType == BandType::PageFooter))
                continue;
            byBand[it.band].append(Cell{it.rect.left(), it.text, it.value});
        }
        for (auto& [key, cells] : byBand) {
            // Stable, so cells with the same left edge keep the order of the page's items. A row
            // holds just the cells that were printed: its column numbers count cells, not
            // positions on paper.
            std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.x < b.x; });
            rows.append(cells);
        }
    }
    return rows;
}

QString csvField(const QString& s)
{
    // Only a field with a separator, a quote or a line break is quoted, and inner quotes are
    // doubled: 5" tube becomes "5"" tube".
    if (s.contains(u';') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r')) {
        QString q = s;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    }
    return s;
}

// Writes beside the target and renames at the end, so a failed export leaves any earlier file intact.
class XlsxBook {
public:
    explicit XlsxBook(const QString& path) : m_path(path)
    {
        makeParentDir(path);
        const QFileInfo info(path);
        // The temporary file sits in the target's folder so that the final rename stays within one
        // file system. The process id keeps two programs with the same target apart: total.xlsx in
        // process 812 gives .total.xlsx.812.tmp.
        m_temp = info.absoluteDir().filePath(QStringLiteral(".%1.%2.tmp").arg(info.fileName()).arg(QCoreApplication::applicationPid()));
        m_book = workbook_new(QFile::encodeName(m_temp).constData());
        if (!m_book)
            throw ReportError(QStringLiteral("Não foi possível criar a planilha \"%1\"").arg(path));
        m_sheet = workbook_add_worksheet(m_book, nullptr);
    }
    ~XlsxBook()
    {
        if (m_book) { // an error stopped the export: drop the half-written file
            // Closing is what frees the workbook, and it writes the file as it does so; the
            // removal therefore comes second.
            workbook_close(m_book);
            QFile::remove(m_temp);
        }
    }
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    // The type of value picks the cell type: numbers go in as numbers, anything else, dates and
    // booleans included, as the given text. Row and column count from 0. A cell the library
    // refuses, such as one past the sheet's last row, stops the export.
    void write(int row, int col, const QString& text, const QVariant& value)
    {
        lxw_error rc = LXW_NO_ERROR;
        if (value::isNumeric(value)) {
            double d = 0;
            if (value.metaType() == QMetaType::fromType<kiv::platform::Decimal>())
                d = value.value<kiv::platform::Decimal>().toDouble(); // the sheet stores binary numbers
            else
                d = value.toDouble();
            rc = worksheet_write_number(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), d, nullptr);
        } else {
            const QByteArray utf8 = text.toUtf8();
            rc = worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                                        utf8.constData(), nullptr);
        }
        if (rc != LXW_NO_ERROR)
            throw ReportError(QStringLiteral("Erro ao gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(rc))));
        if (col >= m_widths.size())
            m_widths.resize(col + 1, 0);
        // Measured on the text for number cells too; close() derives the column widths from it.
        m_widths[col] = std::max<qsizetype>(m_widths[col], text.size());
    }

    void close()
    {
        // Widths must be set before the workbook is closed. A longest text of 10 characters gives
        // width 12, and from 78 characters on the width stays at 80.
        for (int c = 0; c < m_widths.size(); ++c)
            worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 std::min<double>(80, static_cast<double>(m_widths[c]) + 2), nullptr);
        const lxw_error rc = workbook_close(m_book);
        // Cleared before the result is looked at: the library has released the workbook even if
        // closing failed, and the destructor would close it a second time.
        m_book = nullptr;
        if (rc != LXW_NO_ERROR) {
            QFile::remove(m_temp);
            throw ReportError(QStringLiteral("Erro ao gravar a planilha \"%1\": %2")
                                  .arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
        }
        // QFile::rename() refuses to overwrite, so the earlier file has to go first. With m_book
        // null the destructor no longer cleans up, which is why each failing branch removes the
        // temporary file itself.
        if (QFile::exists(m_path) && !QFile::remove(m_path)) {
            QFile::remove(m_temp);
            throw ReportError(QStringLiteral("Não foi possível substituir \"%1\"").arg(m_path));
        }
        if (!QFile::rename(m_temp, m_path)) {
            QFile::remove(m_temp);
            throw ReportError(QStringLiteral("Não foi possível gravar \"%1\"").arg(m_path));
        }
    }

private:
    QString m_path;
    QString m_temp;
    lxw_workbook* m_book = nullptr;
    // Owned by m_book and released with it.
    lxw_worksheet* m_sheet = nullptr;
    QList<qsizetype> m_widths;
};

} // namespace

namespace {

// Written in memory first when it has to be encrypted.
void writePdfTo(ReportDocument& report, QIODevice& device, const PdfOptions& options)
{
    if (options.userPassword.isEmpty()) {
        writePdf(report, device, options);
        return;
    }
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    writePdf(report, plain, options);
    const QByteArray encrypted = encryptPdf(plain.data(), options);
    // A short write counts as a failure too, not just a result of -1.
    if (device.write(encrypted) != encrypted.size())
        throw ReportError(QStringLiteral("Não foi possível gravar o PDF: %1").arg(device.errorString()));
}

} // namespace

QByteArray encryptPdf(const QByteArray& pdf, const PdfOptions& options)
{
    if (options.userPassword.isEmpty())
        return pdf;
    QString owner = options.ownerPassword;
    if (owner.isEmpty()) {
        // 24 random bytes become 32 Base64 characters. The encoding matters because the password
        // is passed on as a C string, which a zero byte would cut short. The value is neither
        // stored nor returned.
        QByteArray aleatorio(24, Qt::Uninitialized);
        for (char& c : aleatorio)
            c = static_cast<char>(QRandomGenerator::system()->bounded(256));
        owner = QString::fromLatin1(aleatorio.toBase64());
    }
    qpdf_data q = qpdf_init();
    qpdf_silence_errors(q);
    // Builds the exception for a failed step and releases q. The error text belongs to q and is
    // copied out first; q may not be used afterwards.
    const auto falha = [&q](const char* etapa) {
        QString detalhe;
        if (qpdf_has_error(q))
            detalhe = QString::fromUtf8(qpdf_get_error_full_text(q, qpdf_get_error(q)));
        qpdf_cleanup(&q);
        return ReportError(QStringLiteral("Não foi possível proteger o PDF (%1): %2").arg(QLatin1String(etapa), detalhe));
    };
    // Testing QPDF_ERRORS lets a mere warning pass. qpdf works on the caller's bytes without
    // copying them, so pdf has to stay alive until the cleanup.
    if (qpdf_read_memory(q, "pdf", pdf.constData(), static_cast<unsigned long long>(pdf.size()), nullptr) & QPDF_ERRORS)
        throw falha("leitura");
    // Encryption settings belong to the writer, so writing is initialised before they are set, and
    // qpdf_write() comes after both.
    if (qpdf_init_write_memory(q) & QPDF_ERRORS)
        throw falha("escrita");
    const QByteArray user = options.userPassword.toUtf8();
    const QByteArray ownerBytes = owner.toUtf8();
    // In order, the flags allow accessibility tools, refuse extracting, assembling, annotating,
    // form filling and other changes, allow printing at full quality, and encrypt the metadata as
    // well.
    qpdf_set_r6_encryption_parameters2(q, user.constData(), ownerBytes.constData(), QPDF_TRUE, QPDF_FALSE, QPDF_FALSE,
                                       QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, qpdf_r3p_full, QPDF_TRUE);
    if (qpdf_write(q) & QPDF_ERRORS)
        throw falha("cifra");
    // The output buffer belongs to q, hence the copy before the cleanup.
    const QByteArray out(reinterpret_cast<const char*>(qpdf_get_buffer(q)), static_cast<qsizetype>(qpdf_get_buffer_length(q)));
    qpdf_cleanup(&q);
    return out;
}

void exportPdf(ReportDocument& report, QIODevice& device, const PdfOptions& options)
{
    writePdfTo(report, device, options);
}

void exportPdf(ReportDocument& report, const QString& path, const PdfOptions& options)
{
    makeParentDir(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()));
    // An exception here leaves the file uncommitted, and QSaveFile then discards what was written.
    // commit() also fails if an earlier write to the file did.
    writePdfTo(report, file, options);
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()));
}

QImage renderImage(ReportDocument& report, int pageIndex, double dpi)
{
    const RenderedPage page = report.renderPage(pageIndex);
    // Rounded up so that the last fraction of a pixel has room: 210 mm at 150 dpi is 1240.16,
    // hence 1241 pixels.
    const QSize px(static_cast<int>(std::ceil(page.size.width() / 25.4 * dpi)),
                   static_cast<int>(std::ceil(page.size.height() / 25.4 * dpi)));
    QImage img(px, QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: 150 dpi gives 5906.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage has undefined pixels, and the painter covers only what the page prints.
    img.fill(Qt::white);
    QPainter p(&img);
    ReportPainter::paint(p, page, dpi, dpi);
    p.end();
    return img;
}

void exportPng(ReportDocument& report, int page, const QString& path, double dpi)
{
    makeParentDir(path);
    const QImage img = renderImage(report, page, dpi);
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure; until commit() the target is
    // untouched.
    if (!file.open(QIODevice::WriteOnly) || !img.save(&file, "PNG") || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\"").arg(path));
}

void exportCsv(ReportDocument& report, const QString& path)
{
    makeParentDir(path);
    QString out;
    out += QChar(0xFEFF);
    for (const QList<Cell>& row : tableRows(report)) {
        QStringList fields;
        for (const Cell& c : row)
            fields.append(csvField(c.text));
        out += fields.join(u';') + QStringLiteral("\r\n");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.toUtf8()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\"").arg(path));
}

void exportXlsx(ReportDocument& report, const QString& path)
{
    // Collected before the book is opened, so a report that fails to render creates neither folder
    // nor file.
    const auto rows = tableRows(report);
    XlsxBook book(path);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            book.write(r, c, rows.at(r).at(c).text, rows.at(r).at(c).value);
    }
    book.close();
}

QStringList renderTextLines(ReportDocument& report, int pageIndex, int columns)
{
    const RenderedPage page = report.renderPage(pageIndex);
    const QMarginsF& margins = page.margins;
    const double contentW = page.size.width() - margins.left() - margins.right();
    const int cols = page.columns > 0 ? page.columns : std::max(1, columns);
    // Millimetres per character: 190 mm of printable width over 80 columns gives 2.375, so an item
    // 23.75 mm from the left margin starts in column 10.
    const double charW = page.columns > 0 ? page.charWidth : contentW / cols;
    const double lineH = page.columns > 0 ? page.lineHeight : 25.4 / 6; // six lines per inch
    QStringList lines;
    // Grows the grid as needed, then overwrites: where items overlap, the later one wins, its
    // padding blanks included. Anything above the top margin is dropped.
    const auto put = [&](int line, int col, const QString& s) {
        if (line < 0)
            return;
        while (lines.size() <= line)
            lines.append(QString());
        QString& l = lines[line];
        if (l.size() < col + s.size())
            l = l.leftJustified(col + s.size(), u' ');
        l.replace(col, s.size(), s);
    };
    for (const RenderedItem& it : page.items) {
        const int col = std::max(0, static_cast<int>(std::lround((it.rect.left() - margins.left()) / charW)));
        const int line = static_cast<int>(std::lround((it.rect.top() - margins.top()) / lineH));
        // At least 1, which wrapText() needs in order to end.
        const int width = std::max(1, static_cast<int>(std::lround(it.rect.width() / charW)));
        // Only level lines can be drawn, as dashes; other lines and pictures have no counterpart
        // in text.
        if (it.kind == RenderedItem::Kind::Line && std::abs(it.rect.height()) < 1e-6) {
            put(line, col, QString(width, u'-'));
            continue;
        }
        if (it.kind != RenderedItem::Kind::Text)
            continue;
        const QStringList parts = it.wordWrap ? value::wrapText(it.text, width) : it.text.split(u'\n');
        for (int k = 0; k < parts.size(); ++k) {
            QString s = parts.at(k).left(width);
            if (it.align & Qt::AlignRight)
                s = s.rightJustified(width, u' ');
            else if (it.align & Qt::AlignHCenter)
                s = QString((width - s.size()) / 2, u' ') + s;
            put(line + k, col, s);
        }
    }
    // Padding at the end of a line is cut off. The list itself ends at the last line an item
    // reached, not at the foot of the page.
    for (QString& l : lines) {
        while (l.endsWith(u' '))
            l.chop(1);
    }
    return lines;
}

QString renderText(ReportDocument& report, int columns)
{
    QString out;
    const int pages = report.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            out += u'\f';
        // The form feed goes between pages only, so the last page ends with its own line break.
        const QStringList lines = renderTextLines(report, p, columns);
        for (const QString& l : lines)
            out += l + u'\n';
    }
    return out;
}

void exportText(ReportDocument& report, const QString& path, int columns)
{
    makeParentDir(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(renderText(report, columns).toUtf8()) < 0 || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\"").arg(path));
}

void exportDataSourceXlsx(const ReportDataSource& source, const QString& path)
{
    XlsxBook book(path);
    const int fields = static_cast<int>(source.fieldNames().size());
    // The invalid QVariant makes each label a text cell.
    for (int f = 0; f < fields; ++f)
        book.write(0, f, source.displayLabel(f), QVariant());
    const int rows = source.rowCount();
    for (int r = 0; r < rows; ++r) {
        for (int f = 0; f < fields; ++f) {
            const QVariant v = source.value(r, f);
            // Row 0 holds the labels, hence r + 1. The text is used for cells that are not numbers
            // and for the column widths.
            book.write(r + 1, f, value::toText(v), v);
        }
    }
    book.close();
}

} // namespace kiv::platform::report
