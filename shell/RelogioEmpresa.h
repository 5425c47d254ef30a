// The one clock of the program's documents and cash register: the database server's, never the workstation's.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// The zone (IANA name) of a Brazilian state by its abbreviation; empty for a text that names none.
[[nodiscard]] QByteArray fuso_da_uf(const QString& uf);
// From now on every session of the program works in the zone of the company's state, so the server's date and time
// are the shop's on every workstation (platform::db::Connection::setProgramTimeZone). A text that names no state
// changes nothing (false).
bool usa_fuso_da_uf(const QString& uf);
// The same, with the state read from the company's row.
bool usa_fuso_da_empresa(platform::db::Connection& conn);

// The server's date now, in the session's zone (the company's state's): the day the cash register's rows, the orders and the documents'
// dates are stamped with (a document's instant is the server's at the offset of the company's state, see
// fiscal::TTimeZoneConf::InstanteNaUF).
[[nodiscard]] QDate hoje_servidor(platform::db::Connection& conn);
// The server's instant now as the company's state's clock reads it (the zone the sessions work in, else the one of
// the company's row's state): the date and time of a file the program names and stamps for the shop.
[[nodiscard]] QDateTime agora_servidor(platform::db::Connection& conn);

// What the login tells the user of a workstation whose clock is more than five minutes off the server's;
// empty when it is not.
[[nodiscard]] QString aviso_relogio(const QDateTime& estacao, const QDateTime& servidor);

} // namespace kiv::shell
