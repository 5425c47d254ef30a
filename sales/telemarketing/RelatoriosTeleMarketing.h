// The printed telemarketing reports, laid out in the program (no template files): the latest
// calls, the productivity, the sales and calls, and the simple screen's call list. A4 portrait,
// every second line shaded.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "sales/telemarketing/Agenda.h"

#include <memory>

namespace kiv::sales::telemarketing {

class RelatorioTeleMarketing {
public:
    // `tipoRelatorio`: 0 latest calls, 1 productivity, 2 sales and calls.
    RelatorioTeleMarketing(Connection& conn, int tipoRelatorio, const FiltroRelatorio& f, const QString& fantasia);
    // The simple screen's call list in its current order, with the period text of the last date filter.
    RelatorioTeleMarketing(const QList<Linha>& lista, const QString& periodo, const QString& fantasia);
    [[nodiscard]] platform::report::Report& report() { return *m_report; }
    [[nodiscard]] const platform::report::MemoryDataSource& linhas() const { return m_linhas; }
    [[nodiscard]] const platform::report::MemoryDataSource& vendedores() const { return m_vendedores; }

private:
    platform::report::MemoryDataSource m_linhas;
    platform::report::MemoryDataSource m_vendedores;
    std::unique_ptr<platform::report::Report> m_report;
};

} // namespace kiv::sales::telemarketing
