/*
 * Runs a query and returns its rows as maps of text, or a single value from the first row.
 */
#include "purchasing/pedidos/Sql_p.h"


namespace kiv::purchasing::pedidos::detalhe {

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    return platform::db::textRows(c, sql, p);
}

QString valor(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    const QList<Linha> l = linhas(c, sql, p);
    if (l.isEmpty() || l.first().isEmpty())
        return {};
    // QHash keeps no column order, so the value is predictable only for a select of one column.
    return l.first().begin().value();
}

} // namespace kiv::purchasing::pedidos::detalhe
