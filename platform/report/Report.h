// The report engine: binds datasets by alias, lays pages out in a first pass and draws any
// page on demand, so a long report keeps only a compact index of its bands in memory.
#pragma once

#include "platform/report/RenderedPage.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportExpression.h"
#include "platform/report/ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::platform::report {

// What a before-print handler sees of an object, and may change, each time it is printed.
struct PrintedObject {
    QString name;
    ObjectType type = ObjectType::Text;
    bool isBand = false;
    bool visible = true;
    QString text;       // text objects: the filled text; barcodes and QR codes: their content
    QImage picture;     // picture objects
};

using BeforePrintHandler = std::function<void(PrintedObject&)>;

class Report : public ReportDocument {
public:
    explicit Report(ReportTemplate tpl);
    ~Report() override;
    Report(Report&&) noexcept;
    Report& operator=(Report&&) noexcept;
    [[nodiscard]] static Report fromFile(const QString& path);

    // Not owned; must outlive the report's use.
    void setDataSource(const QString& alias, const ReportDataSource* source);
    void setVariable(const QString& name, const QVariant& value);
    [[nodiscard]] QVariant variable(const QString& name) const;

    // Named objects and bands (case ignored). Throws ReportError for a name the template lacks.
    void setText(const QString& object, const QString& text);
    void setVisible(const QString& objectOrBand, bool visible);
    void setPicture(const QString& object, const QImage& image);
    void setAutoWidth(const QString& object, bool on);
    [[nodiscard]] bool hasObject(const QString& name) const;
    [[nodiscard]] QStringList objectNames() const;
    // Runs before each print of the object or band of that name; bands are asked while pages
    // are laid out, objects each time a page is drawn.
    void onBeforePrint(const QString& name, BeforePrintHandler handler);

    // Links a detail band to its master: the detail rows whose `detailField` equals the master
    // row's `masterField` (the template's own link is replaced).
    void setDetailLink(const QString& detailBand, const QString& masterField, const QString& detailField);

    // Margins of every page; only values above 0 replace the template's.
    void setMargins(const QMarginsF& margins);

    // Binds every expression and lays out the pages. Throws ReportError (unknown field, dataset
    // not given, bad expression) instead of printing a blank page. Called on demand as well.
    void prepare();
    [[nodiscard]] int pageCount() override;
    [[nodiscard]] QSizeF pageSize(int page) override;
    [[nodiscard]] RenderedPage renderPage(int page) override;
    [[nodiscard]] QString title() override { return m_template.title; }

    [[nodiscard]] const ReportTemplate& reportTemplate() const { return m_template; }
    // Bytes held by the page index (for the memory check of long reports).
    [[nodiscard]] std::size_t layoutBytes() const;

    struct Compiled;

private:
    TemplateObject& object(const QString& name);
    void invalidate() { m_prepared = false; }
    void compile();
    void layOut();

    ReportTemplate m_template;
    QList<std::pair<QString, const ReportDataSource*>> m_sources;
    QList<std::pair<QString, QVariant>> m_variables;
    QHash<QString, QImage> m_pictures;          // lower-case object name
    QHash<QString, BeforePrintHandler> m_handlers; // lower-case name
    std::unique_ptr<Compiled> m_compiled;
    bool m_prepared = false;
};

} // namespace kiv::platform::report
