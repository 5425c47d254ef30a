// Rows of a statement read by column name, the way the invoicing routines read their sources: the
// database layer's text rows (a repeated name keeps the last column, a null is an empty text), looked up
// in lower case as the server names unquoted columns.
#pragma once

#include "platform/db/RowValues.h"
#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace kiv::invoicing {

class Linha {
public:
    Linha() = default;
    explicit Linha(platform::db::TextRow valores) : m_valores(std::move(valores)) {}

    // Trimmed text; empty for null or a missing column.
    [[nodiscard]] QString txt(const QString& coluna) const { return m_valores.value(coluna.toLower()).trimmed(); }
    // As stored, blanks kept.
    [[nodiscard]] QString bruto(const QString& coluna) const { return m_valores.value(coluna.toLower()); }
    // Zero for null, empty or a missing column; a text that is no number is refused.
    [[nodiscard]] platform::Decimal dec(const QString& coluna) const { return platform::db::decimalOfText(bruto(coluna)); }
    [[nodiscard]] int inteiro(const QString& coluna) const { return platform::db::intOfText(bruto(coluna)); }
    // Null, empty or missing alike: a row cannot tell a null from an empty text.
    [[nodiscard]] bool vazio(const QString& coluna) const { return bruto(coluna).isEmpty(); }

private:
    platform::db::TextRow m_valores;
};

[[nodiscard]] QList<Linha> linhas(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params = {});
// The first row; an empty row (every column reads as empty or zero) when there is none.
[[nodiscard]] Linha primeira(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params = {});
[[nodiscard]] std::optional<Linha> talvez(platform::db::Connection& conn, const QString& sql,
                                          const platform::db::Params& params = {});

} // namespace kiv::invoicing
