#include "invoicing/Linhas.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"

namespace kiv::invoicing {

QList<Linha> linhas(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    const auto r = conn.exec(sql, params, platform::db::Repeat::IfSafe);
    QList<Linha> lista;
    const int colunas = r.columns();
    QStringList nomes;
    for (const platform::db::ResultColumn& c : platform::db::resultColumns(r))
        nomes << c.name;
    for (int i = 0; i < r.rows(); ++i) {
        Linha l;
        for (int c = 0; c < colunas; ++c) {
            // With a join, the first table that names the column wins, as "select *" readers expect.
            if (!r.isNull(i, c) && l.nulo(nomes.at(c)))
                l.define(nomes.at(c), r.text(i, c));
        }
        lista << l;
    }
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
