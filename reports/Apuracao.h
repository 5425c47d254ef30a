// The result of a period: the cash register's sales receipts by payment method less reversals,
// against the paid expenses by group and account, the withdrawals less returns, and the difference.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

// An invalid date: ReportError "Data inválida". A period without sales has no percentages.
[[nodiscard]] Relatorio apuracaoResultado(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& fantasia);

} // namespace kiv::reports
