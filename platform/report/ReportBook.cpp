#include "platform/report/ReportBook.h"

#include "platform/report/ReportError.h"

namespace kiv::platform::report {

void ReportBook::append(Report report)
{
    m_reports.push_back(std::move(report));
}

int ReportBook::pageCount()
{
    int n = 0;
    for (Report& r : m_reports)
        n += r.pageCount();
    return n;
}

std::pair<Report*, int> ReportBook::locate(int page)
{
    int first = 0;
    for (Report& r : m_reports) {
        const int n = r.pageCount();
        if (page >= first && page < first + n)
            return {&r, page - first};
        first += n;
    }
    throw ReportError(QStringLiteral("Página %1 não existe (o documento tem %2)").arg(page + 1).arg(first));
}

QSizeF ReportBook::pageSize(int page)
{
    const auto [r, local] = locate(page);
    return r->pageSize(local);
}

RenderedPage ReportBook::renderPage(int page)
{
    const auto [r, local] = locate(page);
    return r->renderPage(local);
}

QString ReportBook::title()
{
    return m_reports.empty() ? QString() : m_reports.front().title();
}

} // namespace kiv::platform::report
