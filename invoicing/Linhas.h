// Rows of a statement read by column name, the way the invoicing routines read their sources.
#pragma once

#include "platform/db/RowValues.h"
#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing {

class Linha {
public:
    // Trimmed text; empty for null or a missing column.
    [[nodiscard]] QString txt(const QString& coluna) const { return m_valores.value(coluna.toLower()).trimmed(); }
    // As stored, blanks kept.
    [[nodiscard]] QString bruto(const QString& coluna) const { return m_valores.value(coluna.toLower()); }
    // Zero for null, empty or a missing column; a text that is no number is refused.
    [[nodiscard]] platform::Decimal dec(const QString& coluna) const { return platform::db::decimalOfText(bruto(coluna)); }
    [[nodiscard]] int inteiro(const QString& coluna) const { return platform::db::intOfText(bruto(coluna)); }
    [[nodiscard]] bool nulo(const QString& coluna) const { return !m_valores.contains(coluna.toLower()); }
    void define(const QString& coluna, const QString& valor) { m_valores.insert(coluna.toLower(), valor); }

private:
    QHash<QString, QString> m_valores;   // null columns are absent
};

[[nodiscard]] QList<Linha> linhas(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params = {});
// The first row; an empty row (every column reads as empty or zero) when there is none.
[[nodiscard]] Linha primeira(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params = {});
[[nodiscard]] std::optional<Linha> talvez(platform::db::Connection& conn, const QString& sql,
                                          const platform::db::Params& params = {});

} // namespace kiv::invoicing
