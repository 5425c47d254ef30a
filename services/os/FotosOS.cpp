/*
 * Lists, adds and removes the photo rows of a service order, each with one statement on the
 * caller's connection.
 */
#include "services/os/FotosOS.h"

#include "platform/db/Connection.h"

namespace kiv::services::os {

using platform::db::Params;

QList<LinhaFoto> fotosDaOS(platform::db::Connection& conn, int idOs)
{
    Params p;
    p.add(QStringLiteral("id_os")).setValue(idOs);
    QList<LinhaFoto> r;
    // Ordered by key, since without an order the database may return the rows in a different
    // sequence each time.
    for (const auto& l : platform::db::textRows(conn, QStringLiteral("select * from Os_Imagens where id_os= :id_os order by id_os_imagem"), p))
        r.append({l.value(QStringLiteral("id_os_imagem")).toInt(), l.value(QStringLiteral("imagem"))});
    return r;
}

int insereFoto(platform::db::Connection& conn, int idOs, const QString& imagem)
{
    Params p;
    p.add(QStringLiteral("id_os")).setValue(idOs);
    p.add(QStringLiteral("imagem")).setValue(imagem);
    // The key is left out of the column list: the database assigns it, and "returning" brings it
    // back in the same statement.
    return conn.selectValue(QStringLiteral("insert into os_imagens (id_os, imagem) values (:id_os, :imagem) returning id_os_imagem"), p)
        .toInt();
}

void apagaFoto(platform::db::Connection& conn, int idOsImagem)
{
    Params p;
    p.add(QStringLiteral("id")).setValue(idOsImagem);
    // An id that matches no row deletes nothing and raises no error.
    conn.execSql(QStringLiteral("delete from os_imagens where id_os_imagem = :id"), p);
}

} // namespace kiv::services::os
