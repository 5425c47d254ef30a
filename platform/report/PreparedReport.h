// A prepared report kept as its laid-out pages: saved to a file and opened again later without the
// template or the data that made it. The file holds drawing items only (texts, lines, boxes,
// pictures as PNG, barcode bars): nothing in it runs or points to another file.
#pragma once

#include "platform/report/RenderedPage.h"
#include "platform/report/ReportDocument.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace kiv::platform::report {

inline constexpr const char* kPreparedReportSuffix = "kpr";

class PreparedReport : public ReportDocument {
public:
    PreparedReport() = default;
    // Lays out and draws every page of `document` (prepares it when needed).
    [[nodiscard]] static PreparedReport capture(ReportDocument& document);

    // Throw ReportError; the file is replaced only when fully written.
    void save(const QString& path) const;
    void save(QIODevice& device) const;
    // Throw ReportError naming the file when it is not a prepared report, or is truncated or damaged.
    [[nodiscard]] static PreparedReport load(const QString& path);
    [[nodiscard]] static PreparedReport load(QIODevice& device, const QString& name = QString());

    [[nodiscard]] int pageCount() override { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] QSizeF pageSize(int page) override;
    [[nodiscard]] RenderedPage renderPage(int page) override;
    [[nodiscard]] QString title() override { return m_title; }

private:
    QString m_title;
    QList<RenderedPage> m_pages;
};

} // namespace kiv::platform::report
