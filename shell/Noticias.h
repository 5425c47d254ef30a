// The maker's news ("mensagens" of the central database) for the news window.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class MySqlConnection;
}

namespace kiv::shell {

struct Noticia {
    int id_mensagem = 0;
    QDate data;
    QString titulo;
    QString mensagem;
    QString ativo;
};

// The ten newest messages by date, whatever their `ativo`. Throws DbError.
[[nodiscard]] QList<Noticia> leNoticias(platform::db::MySqlConnection& central);

// The memo's lines: "Sem Internet" alone without the central connection, else per message
// its date, title, text and two empty lines.
[[nodiscard]] QStringList textoNoticias(platform::db::MySqlConnection& central);

} // namespace kiv::shell
