/*
 * Helpers for the stock routines: a null-tolerant text read, a document number made from a
 * timestamp, and the insert of one audit row. The insert opens no transaction of its own, so
 * inside a caller's transaction it commits or rolls back with the caller's changes.
 */
#include "registers/estoque/EstoqueComum.h"

#include "platform/db/Connection.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::PgResult;

QString textoDe(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? QString() : r.text(linha, coluna);
}

QString numeroDocumento(const QDateTime& agora)
{
    // Resolution is one minute: 5 March 2024, 14:07:30 gives "2403051407", and so does 14:07:59.
    return agora.toString(QStringLiteral("yyMMddHHmm"));
}

void gravaLog(Connection& conn, const LinhaLog& log)
{
    Params p;
    p.add(QStringLiteral("usuario")).setAsString(log.usuario);
    p.add(QStringLiteral("tabela")).setAsString(log.tabela);
    p.add(QStringLiteral("descricao")).setAsString(log.descricao.left(250));
    if (log.motivo.isEmpty())
        p.add(QStringLiteral("motivo")).clear();
    else
        p.add(QStringLiteral("motivo")).setAsString(log.motivo);
    conn.execSql(QStringLiteral("insert into logs (data, hora, usuario, tipo, tabela, descricao, motivo)"
                                " values (current_date, localtime(0), :usuario, 'ALERTA', :tabela, :descricao,"
                                " :motivo)"),
                 p);
}

} // namespace kiv::registers::estoque
