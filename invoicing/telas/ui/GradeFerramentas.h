// The read-only grids of the invoicing tool windows: one row per row of a query, the query following the grid's
// current row.
#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <span>

class QTableWidget;
class QWidget;

namespace kiv::invoicing::telas::ui {

struct ColunaGrade {
    const char* campo;
    const char* titulo;
    const char* formato = "";  // "#,##0.00" for amounts; dates always show as dd/mm/yyyy
};

[[nodiscard]] QTableWidget* novaGrade(QWidget* pai, const char* nome, std::span<const ColunaGrade> colunas);
// A column the query lacks stays empty.
void preencheGrade(QTableWidget* grade, platform::db::Query& q, std::span<const ColunaGrade> colunas);
// The query's current row follows the grid's.
void ligaGrade(QTableWidget* grade, platform::db::Query& q);
// A field as shown in the grids.
[[nodiscard]] QString textoCampo(const platform::db::Query& q, const QString& campo, const QString& formato = {});

} // namespace kiv::invoicing::telas::ui
