/*
 * Creates two expression indexes when they are missing; PostgreSQL uses them only for conditions
 * written with the same lpad and rpad calls, so both must change together.
 */
#include "sales/pdv/IndicesPdv.h"

#include "platform/db/Connection.h"

namespace kiv::sales::pdv {

void preparaIndicesPdv(platform::db::Connection& conn)
{
    conn.execSql(QStringLiteral("create index if not exists produtos_codigo_barras_lpad_idx on produtos_codigo_barras"
                                " (lpad(codigo_barras, 18, '0'))"));
    conn.execSql(QStringLiteral("create index if not exists produtos_codigo_barras_rpad_idx on produtos_codigo_barras"
                                " (rpad(codigo_barras, 6, '0'))"));
}

} // namespace kiv::sales::pdv
