// What the management reports' statements share: the period condition, the date as the titles show
// it, and the number of a result cell.
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"
#include "platform/report/ReportDataSource.h"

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
// A cell as a number: null is 0, a count comes as an integer, a sum of numeric columns as a decimal, a
// text as the number it writes (blank is 0). A text that is no number, or a date or a flag, throws
// ConversionError: a wrong column must not read as a zero amount.
[[nodiscard]] platform::Decimal decimalDe(const QVariant& v);
[[nodiscard]] platform::Decimal decimalDe(const platform::report::ReportDataSource& d, int linha, int coluna);
// The column of a report row by its field name; ReportError "Campo ausente: <nome>" when it has none.
[[nodiscard]] int coluna(const platform::report::ReportDataSource& d, const QString& nome);
[[nodiscard]] platform::Decimal decimalDe(const platform::report::ReportDataSource& d, int linha, const QString& nome);

} // namespace kiv::reports
