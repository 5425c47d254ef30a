/*
 * Runs a statement and turns its rows into Linha objects; talvez and primeira are built on linhas,
 * so they read the whole result before keeping its first row, and a statement meant for one row
 * should carry its own limit.
 */
#include "invoicing/Linhas.h"

#include "platform/db/Connection.h"

namespace kiv::invoicing {

QList<Linha> linhas(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    QList<Linha> lista;
    for (platform::db::TextRow& l : platform::db::textRows(conn.exec(sql, params, platform::db::Repeat::IfSafe)))
        lista << Linha(std::move(l));
    return lista;
}

Linha primeira(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    return talvez(conn, sql, params).value_or(Linha());
}

std::optional<Linha> talvez(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    const auto l = linhas(conn, sql, params);
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

} // namespace kiv::invoicing
