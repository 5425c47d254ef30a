/*
 * Runs a dialog that draws one report page at a time as an image and lets the user move, zoom,
 * search, print, export, save and open. Navigation ends in showPage and zooming in setZoom; both
 * clamp their value, and refresh then redraws the page and updates the page box and its label.
 * m_report points at the caller's report until openFrom swaps in a loaded file owned by m_opened.
 * The button handlers for printing, exporting, saving and opening turn a ReportError into a
 * message box, while exportTo, saveTo and openFrom let it reach their caller.
 */
#include "platform/report/ui/ReportPreview.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportPrinter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::platform::report {

namespace {
// At zoom 1.0 a page is drawn with 96 dots per inch, so 210 mm becomes 210 / 25.4 * 96, about 794
// logical pixels.
constexpr double kScreenDpi = 96;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

// One row per export format: its menu entry, the save box's filter and the extension a bare name gets.
struct FormatoExportacao {
    ReportPreview::ExportFormat formato;
    const char* menu;
    const char* filtro;
    const char* extensao;
};

// The export menu lists the formats in this order, and formatoDe finds the filter and extension
// here, so a new format needs a row as well as a case in exportTo.
constexpr FormatoExportacao kFormatos[] = {
    {ReportPreview::ExportFormat::Pdf, "PDF", "PDF (*.pdf)", ".pdf"},
    {ReportPreview::ExportFormat::Xlsx, "Planilha (XLSX)", "Planilha (*.xlsx)", ".xlsx"},
    {ReportPreview::ExportFormat::Csv, "CSV", "CSV (*.csv)", ".csv"},
    {ReportPreview::ExportFormat::Png, "Imagem (PNG)", "Imagem PNG (*.png)", ".png"},
    {ReportPreview::ExportFormat::Text, "Texto (matricial)", "Texto (*.txt)", ".txt"},
};

const FormatoExportacao& formatoDe(ReportPreview::ExportFormat f)
{
    for (const auto& r : kFormatos)
        if (r.formato == f)
            return r;
    // A format without a row is treated as the first one, PDF, so callers always get a valid
    // reference.
    return kFormatos[0];
}
}

ReportPreview::ReportPreview(ReportDocument& report, QWidget* parent) : QDialog(parent), m_report(&report)
{
    setObjectName(QStringLiteral("frmVisualizacao"));
    setWindowTitle(report.title().isEmpty() ? QStringLiteral("Visualização") : report.title());
    // The count must be known before buildUi, which takes the spin box's upper limit from it.
    m_pages = m_report->pageCount();
    buildUi();
    // A 1024×768 screen with its title bar; the page scrolls.
    resize(900, 700);
    // Draws the first page; a report with no pages leaves the canvas empty, since showPage then
    // returns at once.
    showPage(0);
}

void ReportPreview::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrVisualizacao"));
    // The lambda is generic over the slot, so each call passes its own closure; the bar owns the
    // button.
    const auto button = [&](const QString& name, const QString& text, const QString& tip, auto slot) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("btnAbrir"), QStringLiteral("Abrir"), QStringLiteral("Abrir relatório preparado"), [this] { btnAbrirClick(); });
    button(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), QStringLiteral("Salvar relatório preparado"), [this] { btnSalvarClick(); });
    button(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), [this] { btnImprimirClick(); });
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExportar"));
    exportButton->setText(QStringLiteral("Exportar"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(exportButton);
    for (const auto& r : kFormatos) {
        // Copied to a local so that the action's closure holds the value itself, since the closure
        // runs long after the loop variable is gone.
        const ExportFormat f = r.formato;
        menu->addAction(QString::fromUtf8(r.menu), this, [this, f] { btnExportarClick(f); });
    }
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    button(QStringLiteral("btnPrimeira"), QStringLiteral("|<"), QStringLiteral("Primeira página"), [this] { btnPrimeiraClick(); });
    button(QStringLiteral("btnAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior"), [this] { btnAnteriorClick(); });
    spnPagina = new QSpinBox(bar);
    spnPagina->setObjectName(QStringLiteral("spnPagina"));
    // The box counts from 1 while m_page counts from 0; the limit stays at 1 or more even for an
    // empty report.
    spnPagina->setRange(1, std::max(1, m_pages));
    // editingFinished comes on Enter or loss of focus, so typing 12 does not draw page 1 on the
    // way. The setValue in refresh does not emit it, so the two do not call each other in a loop.
    connect(spnPagina, &QSpinBox::editingFinished, this, [this] { showPage(spnPagina->value() - 1); });
    bar->addWidget(spnPagina);
    lblPagina = new QLabel(bar);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(lblPagina);
    button(QStringLiteral("btnProxima"), QStringLiteral(">"), QStringLiteral("Próxima página"), [this] { btnProximaClick(); });
    button(QStringLiteral("btnUltima"), QStringLiteral(">|"), QStringLiteral("Última página"), [this] { btnUltimaClick(); });
    bar->addSeparator();
    button(QStringLiteral("btnZoomMenos"), QStringLiteral("-"), QStringLiteral("Diminuir"), [this] { btnZoomMenosClick(); });
    button(QStringLiteral("btnZoomMais"), QStringLiteral("+"), QStringLiteral("Aumentar"), [this] { btnZoomMaisClick(); });
    button(QStringLiteral("btnLargura"), QStringLiteral("Largura"), QStringLiteral("Largura da página"), [this] { btnLarguraClick(); });
    bar->addSeparator();
    edtPesquisa = new QLineEdit(bar);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Localizar"));
    edtPesquisa->setMaximumWidth(180);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { (void)btnPesquisarClick(); });
    bar->addWidget(edtPesquisa);
    button(QStringLiteral("btnPesquisar"), QStringLiteral("Localizar"), QStringLiteral("Localizar texto"), [this] { (void)btnPesquisarClick(); });
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPagina"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new QLabel;
    m_canvas->setObjectName(QStringLiteral("imgPagina"));
    // The scroll area takes ownership of the label here. It does not resize its widget by default,
    // which is why refresh sizes the label itself.
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);
}

void ReportPreview::showPage(int index)
{
    if (m_pages <= 0)
        return;
    // Clamping here lets the navigation handlers pass m_page - 1 or m_page + 1 unchecked: on the
    // first page, -1 becomes 0 and the same page is drawn again.
    m_page = std::clamp(index, 0, m_pages - 1);
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    // Steps of 1.25 stop at the limits: zooming in from 4.0 asks for 5.0 and stays at 4.0.
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void ReportPreview::btnLarguraClick()
{
    const double widthMm = m_report->pageSize(m_page).width();
    // The 24 pixels are held back from the viewport width so the page does not fill it edge to
    // edge.
    const double available = m_scroll->viewport()->width() - 24;
    // Divides the free width by the page's width at zoom 1.0. With 860 pixels free and a 210 mm
    // page that is 860 / 793.7, about 1.08; setZoom still applies its limits.
    setZoom(available / (widthMm / 25.4 * kScreenDpi));
}

void ReportPreview::refresh()
{
    // the previous page's image is dropped: memory stays that of one page
    m_image = renderImage(*m_report, m_page, kScreenDpi * m_zoom * devicePixelRatioF());
    QPixmap pm = QPixmap::fromImage(m_image);
    // The image was drawn with the screen's pixel ratio multiplied in, so the pixmap must carry
    // the same ratio. Without it, a page on a ratio 2 screen would show at twice its size.
    pm.setDevicePixelRatio(devicePixelRatioF());
    m_canvas->setPixmap(pm);
    m_canvas->resize(pm.deviceIndependentSize().toSize());
    spnPagina->setValue(m_page + 1);
    lblPagina->setText(QStringLiteral(" de %1").arg(m_pages));
}

bool ReportPreview::btnPesquisarClick()
{
    const QString wanted = edtPesquisa->text().trimmed();
    if (wanted.isEmpty() || m_pages <= 0)
        return false;
    // pages are drawn one by one while searching; none is kept
    for (int k = 0; k < m_pages; ++k) {
        // Starts at the current page and wraps past the end: with 5 pages and m_page 3 the order
        // is 3, 4, 0, 1, 2. When the current page matches, the preview stays on it.
        const int p = (m_page + k) % m_pages;
        for (const RenderedItem& it : m_report->renderPage(p).items) {
            // Each item is tested by itself, so a phrase split over two items is not found.
            if (it.text.contains(wanted, Qt::CaseInsensitive)) {
                showPage(p);
                return true;
            }
        }
    }
    return false;
}

void ReportPreview::btnImprimirClick()
{
    PrintOptions o;
    o.showDialog = true;
    try {
        (void)printReport(*m_report, o, this);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ReportPreview::exportTo(ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Pdf: {
        PdfOptions o;
        o.title = m_report->title();
        exportPdf(*m_report, path, o);
        break;
    }
    // PNG is the one format that takes a page index: it exports the page on show, while the other
    // exporters get the whole report.
    case ExportFormat::Png: exportPng(*m_report, m_page, path); break;
    case ExportFormat::Csv: exportCsv(*m_report, path); break;
    case ExportFormat::Xlsx: exportXlsx(*m_report, path); break;
    case ExportFormat::Text: exportText(*m_report, path); break;
    }
}

QString ReportPreview::nomeExportado(ExportFormat format, const QString& path)
{
    // Any suffix counts, even another format's: "vendas.txt" exported as PDF keeps its name,
    // because the menu entry decides the format and not the extension. "vendas" becomes
    // "vendas.pdf".
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1StringView(formatoDe(format).extensao);
}

void ReportPreview::btnExportarClick(ExportFormat format)
{
    const QString filter = QString::fromUtf8(formatoDe(format).filtro);
    // The account's own folder first (the program's folder may be another account's), then the last one used.
    static QString pasta = QDir::homePath();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), pasta, filter);
    if (path.isEmpty())
        return;
    path = nomeExportado(format, path);
    try {
        exportTo(format, path);
        // Reached after exportTo succeeds, so a cancelled or failed export leaves the remembered
        // folder as it was. The variable is static and thus shared by all previews in the process.
        pasta = QFileInfo(path).absolutePath();
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ReportPreview::saveTo(const QString& path)
{
    PreparedReport::capture(*m_report).save(path);
}

void ReportPreview::openFrom(const QString& path)
{
    // Loaded into a local first: if load throws, no member has changed and the current pages stay
    // on show.
    auto opened = std::make_unique<PreparedReport>(PreparedReport::load(path));
    // This destroys a file opened earlier, which m_report may still point to, so m_report must be
    // set again before anything uses it.
    m_opened = std::move(opened);
    m_report = m_opened.get();
    m_pages = m_report->pageCount();
    spnPagina->setRange(1, std::max(1, m_pages));
    setWindowTitle(m_report->title().isEmpty() ? QStringLiteral("Visualização") : m_report->title());
    m_page = 0;
    if (m_pages > 0) {
        refresh();
    } else {
        // With no page to draw, refresh is skipped and the old image, canvas and label are cleared
        // here instead.
        m_image = QImage();
        m_canvas->clear();
        lblPagina->setText(QStringLiteral(" de 0"));
    }
}

namespace {
QString preparedFilter()
{
    return QStringLiteral("Relatório preparado (*.%1)").arg(QLatin1StringView(kPreparedReportSuffix));
}
}

void ReportPreview::btnSalvarClick()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar"), QString(), preparedFilter());
    if (path.isEmpty())
        return;
    // A name without a suffix gets the prepared report's one, the same that preparedFilter offers.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + QLatin1StringView(kPreparedReportSuffix);
    try {
        saveTo(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ReportPreview::btnAbrirClick()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QString(), preparedFilter());
    if (path.isEmpty())
        return;
    try {
        openFrom(path);
    } catch (const ReportError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
    }
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: btnProximaClick(); return;
    case Qt::Key_PageUp: btnAnteriorClick(); return;
    case Qt::Key_Home:
        // Home and End change the page with Ctrl held; alone they go on to QDialog.
        if (event->modifiers() & Qt::ControlModifier) { btnPrimeiraClick(); return; }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) { btnUltimaClick(); return; }
        break;
    case Qt::Key_Plus: btnZoomMaisClick(); return;
    case Qt::Key_Minus: btnZoomMenosClick(); return;
    default: break;
    }
    // Keys not handled above keep their usual dialog behaviour, such as Escape closing the window.
    QDialog::keyPressEvent(event);
}

} // namespace kiv::platform::report
