/*
 * Runs a query through the connection and returns its rows as name-to-text maps.
 */
#include "finance/cobranca/SqlCobranca_p.h"


namespace kiv::finance::cobranca::detalhe {

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    return platform::db::textRows(c, sql, p);
}

} // namespace kiv::finance::cobranca::detalhe
