/*
 * Links the special password to the database's functions: checking passes on the typed text,
 * saving only its hash.
 */
#include "invoicing/telas/SenhaEspecial.h"

#include "platform/crypto/PasswordHash.h"
#include "shell/DireitosServidor.h"

namespace kiv::invoicing::telas {

bool confereSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    // An empty password is refused before the server is asked; any answer but Confere counts as
    // wrong.
    return !senha.isEmpty()
        && shell::confereEspecialNoServidor(conn, senha) == shell::TentativasSenha::Resultado::Confere;
}

void gravaSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    shell::gravaSenhaEspecialServidor(conn, platform::crypto::hashPassword(senha));
}

} // namespace kiv::invoicing::telas
