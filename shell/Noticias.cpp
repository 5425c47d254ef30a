/*
 * Turns the newest rows of the central database's message table into plain text lines, five to a
 * message.
 */
#include "shell/Noticias.h"

#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"

namespace kiv::shell {

QList<Noticia> leNoticias(platform::db::MySqlConnection& central)
{
    // Nothing breaks ties, so among messages of equal date the server picks the order and which
    // ones make the ten.
    platform::db::MySqlQuery q(central, QStringLiteral("select * from mensagens order by data desc limit 10"));
    q.open();
    QList<Noticia> out;
    for (q.first(); !q.eof(); q.next()) {
        Noticia n;
        n.id_mensagem = q.fieldByName(QStringLiteral("id_mensagem")).asInteger();
        n.data = q.fieldByName(QStringLiteral("data")).asDate();
        n.titulo = q.fieldByName(QStringLiteral("titulo")).asString();
        n.mensagem = q.fieldByName(QStringLiteral("mensagem")).asString();
        n.ativo = q.fieldByName(QStringLiteral("ativo")).asString();
        out.append(n);
    }
    return out;
}

QStringList textoNoticias(platform::db::MySqlConnection& central)
{
    // Tested before the query runs; a connected but empty table gives an empty list instead.
    if (!central.isConnected())
        return {QStringLiteral("Sem Internet")};
    QStringList linhas;
    // An invalid date formats as an empty string, so two messages still give ten lines.
    for (const Noticia& n : leNoticias(central))
        linhas << n.data.toString(QStringLiteral("dd/MM/yyyy")) << n.titulo << n.mensagem << QString() << QString();
    return linhas;
}

} // namespace kiv::shell
