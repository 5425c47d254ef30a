// The stock-movement file "REGISTRO K": per active stock row, each counted movement of the period
// with the running balance after it, wound back from today's quantity to the period's start.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::reports {

// The file's bytes (Windows-1252, CR LF). Rows by product and brand, movements by date and entry,
// so the balances come out the same at every run.
[[nodiscard]] QByteArray registroK(platform::db::Connection& conn, const QDate& inicio, const QDate& fim);

// Writes the file whole or leaves what was there: ReportError naming the file when it cannot.
void gravaRegistroK(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& arquivo);

} // namespace kiv::reports
