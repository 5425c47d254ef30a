// What the management reports' statements share: the period condition, the date as the titles show
// it, and the number of a result cell.
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kiv::reports {

// "and <coluna> >= :datai and <coluna> <= :dataf", both days bound.
void periodo(finance::relatorios::Sentenca& s, const QString& coluna, const QDate& inicio, const QDate& fim);
// An invalid date: ReportError `mensagem`.
void validaPeriodo(const QDate& inicio, const QDate& fim, const QString& mensagem = QStringLiteral("Data Inválida"));
// "dd/MM/yyyy".
[[nodiscard]] QString dma(const QDate& d);
// A cell as a number: null is 0, a count comes as an integer, a sum of numeric columns as a decimal.
[[nodiscard]] platform::Decimal decimalDe(const QVariant& v);

} // namespace kiv::reports
