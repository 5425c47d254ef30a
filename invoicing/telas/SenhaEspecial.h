// "Senha especial": the password that unlocks the outgoing-invoice screen's restricted actions. Only its hash is
// kept, in the shared settings, so every workstation checks the same one.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::telas {

// The `configuracao` row whose `permite` holds the special password's hash.
inline constexpr const char* kChaveSenhaEspecial = "SENHA_ESPECIAL";

// True when `senha` is the special password; false when none is kept. Failed attempts slow the next ones down.
[[nodiscard]] bool confereSenhaEspecial(platform::db::Connection& conn, const QString& senha);
// Replaces the kept hash with the hash of `senha`.
void gravaSenhaEspecial(platform::db::Connection& conn, const QString& senha);

} // namespace kiv::invoicing::telas
