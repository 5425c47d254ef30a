// Several prepared reports shown, printed or exported as one document, one after the other
// (all the invoices of a batch in one preview); each keeps its own page numbers.
#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

#include <vector>

namespace kiv::platform::report {

class ReportBook : public ReportDocument {
public:
    void append(Report report);
    void clear() { m_reports.clear(); }
    [[nodiscard]] int reportCount() const { return static_cast<int>(m_reports.size()); }
    [[nodiscard]] Report& report(int index) { return m_reports.at(static_cast<std::size_t>(index)); }

    [[nodiscard]] int pageCount() override;
    [[nodiscard]] QSizeF pageSize(int page) override;
    [[nodiscard]] RenderedPage renderPage(int page) override;
    [[nodiscard]] QString title() override;
    [[nodiscard]] QString subject() override { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }

private:
    std::pair<Report*, int> locate(int page);

    std::vector<Report> m_reports;
    QString m_subject;
};

} // namespace kiv::platform::report
