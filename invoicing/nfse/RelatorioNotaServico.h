// "Relatório nota de Serviço": the authorised service invoices of a period (of one customer, when chosen), with
// each one's service order and vehicle plate. Only reads.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <memory>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::nfse {

// The rows under "frxDBNotas": cliente_nome, data_emissao, total_servicos, placa, idos, numero, by emission.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource>
linhasNotasServico(platform::db::Connection& conn, const QDate& de, const QDate& ate, const QString& cliente);

// The report over the rows, its title, filter line and company line set.
[[nodiscard]] platform::report::Report relatorioNotasServico(const platform::report::MemoryDataSource& linhas,
                                                             const QDate& de, const QDate& ate, const QString& cliente,
                                                             const QString& fantasia);

} // namespace kiv::invoicing::nfse
