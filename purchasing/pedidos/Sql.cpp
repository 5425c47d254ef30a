#include "purchasing/pedidos/Sql_p.h"

#include <libpq-fe.h>

namespace kiv::purchasing::pedidos::detalhe {

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    const platform::db::PgResult r = c.exec(sql, p, platform::db::Repeat::Never);
    QList<Linha> out;
    out.reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        Linha l;
        for (int col = 0; col < r.columns(); ++col)
            l.insert(QString::fromUtf8(PQfname(r.get(), col)), r.isNull(i, col) ? QString() : r.text(i, col));
        out << l;
    }
    return out;
}

QString valor(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    const QList<Linha> l = linhas(c, sql, p);
    if (l.isEmpty() || l.first().isEmpty())
        return {};
    return l.first().begin().value();
}

} // namespace kiv::purchasing::pedidos::detalhe
