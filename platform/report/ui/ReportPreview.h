// The report preview: zoom, page navigation, print and export. Only the page shown is drawn.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDocument.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QScrollArea;
class QToolButton;
class QSpinBox;
class QLineEdit;

namespace kiv::platform::report {

class ReportPreview : public QDialog {
public:
    enum class ExportFormat { Pdf, Png, Csv, Xlsx, Text };

    // The report must outlive the preview.
    explicit ReportPreview(ReportDocument& report, QWidget* parent = nullptr);

    void showPage(int index);      // 0-based
    [[nodiscard]] int currentPage() const { return m_page; }
    [[nodiscard]] double zoom() const { return m_zoom; }
    void setZoom(double zoom);     // 1.0: actual size on screen

    // Handlers of the tool buttons; public so tests call them.
    void btnPrimeiraClick() { showPage(0); }
    void btnAnteriorClick() { showPage(m_page - 1); }
    void btnProximaClick() { showPage(m_page + 1); }
    void btnUltimaClick() { showPage(m_pages - 1); }
    void btnZoomMaisClick() { setZoom(m_zoom * 1.25); }
    void btnZoomMenosClick() { setZoom(m_zoom / 1.25); }
    void btnLarguraClick();
    void btnImprimirClick();
    // Goes to the next page, from the current one on, that shows the text (case ignored).
    bool btnPesquisarClick();
    void btnExportarClick(ExportFormat format);
    // Writes the export without asking for a file name; throws ReportError.
    void exportTo(ExportFormat format, const QString& path);
    // The name typed, with the format's extension when it has none.
    [[nodiscard]] static QString nomeExportado(ExportFormat format, const QString& path);
    // The prepared pages to a file of ours, and such a file shown in place of the report.
    void btnSalvarClick();
    void btnAbrirClick();
    void saveTo(const QString& path);   // throws ReportError
    void openFrom(const QString& path); // throws ReportError; the pages shown stay when it fails

    [[nodiscard]] const QImage& pageImage() const { return m_image; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void refresh();

    ReportDocument* m_report;
    std::unique_ptr<PreparedReport> m_opened; // a file opened in the preview
    int m_page = 0;
    int m_pages = 0;
    double m_zoom = 1.0;
    QImage m_image;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_canvas = nullptr;
    QLabel* lblPagina = nullptr;
    QSpinBox* spnPagina = nullptr;
    QLineEdit* edtPesquisa = nullptr;
};

} // namespace kiv::platform::report
