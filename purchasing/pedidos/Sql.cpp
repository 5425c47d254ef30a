#include "purchasing/pedidos/Sql_p.h"
#include "platform/db/ResultRows.h"


namespace kiv::purchasing::pedidos::detalhe {

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    const platform::db::PgResult r = c.exec(sql, p, platform::db::Repeat::Never);
    const QList<platform::db::ResultColumn> colunas = platform::db::resultColumns(r);
    QList<Linha> out;
    out.reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        Linha l;
        for (int col = 0; col < colunas.size(); ++col)
            l.insert(colunas.at(col).name, r.isNull(i, col) ? QString() : r.text(i, col));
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
