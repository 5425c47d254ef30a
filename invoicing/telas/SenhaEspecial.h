// "Senha especial": the password that unlocks the outgoing-invoice screen's restricted actions. Only its hash is
// kept, by the database's owner functions (shell/DireitosServidor.h), so every workstation checks the same one and
// the program's login reads no hash of it.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::telas {

// True when `senha` is the special password; false when none is kept. Failed attempts, counted by the database,
// slow the next ones down.
[[nodiscard]] bool confereSenhaEspecial(platform::db::Connection& conn, const QString& senha);
// Replaces the kept hash with the hash of `senha`.
void gravaSenhaEspecial(platform::db::Connection& conn, const QString& senha);

} // namespace kiv::invoicing::telas
