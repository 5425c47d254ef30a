// Users, program codes and rights as the users window keeps them: the rights rows completed from the
// catalogue, the bulk changes and the copy from another user, each in one transaction. A right is never
// given by completing rows, and the master (supervisor) right is never handed on in bulk: it stays with
// those who hold it and is given one code at a time, by someone who holds it for that code.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool {

// The name that can never be deleted.
inline constexpr const char* kUsuarioAdmin = "ADMIN";

// Every code of the catalogue, in code order.
[[nodiscard]] QStringList codigosProgramas(platform::db::Connection& conn);

// After a user is saved: a row with no right for every code he has no row for. Returns how many.
int completaAcessosGravacao(platform::db::Connection& conn, int idusuario);
// Before his rights are shown: the same, but only when he has fewer rows than there are codes.
int completaAcessosExibicao(platform::db::Connection& conn, int idusuario);

// Access, insert, delete and change on every code; the master flag of each row stays as it was.
void habilitaTodos(platform::db::Connection& conn, int idusuario);
// Every flag of every code "NAO".
void desabilitaTodos(platform::db::Connection& conn, int idusuario);
// The four flags of `origem` onto the rows of `destino` with the same code, after clearing them on every
// row of `destino`; the master flags of `destino` stay as they were.
void copiaAcessos(platform::db::Connection& conn, int destino, int origem);

// Why a user cannot be saved as typed, or empty: a new user needs a password, typed twice alike.
[[nodiscard]] QString confereSenhaUsuario(bool novo, const QString& senha, const QString& repetida);

// Deletes the user and his rights rows together; false (nothing deleted) for "ADMIN".
bool excluiUsuario(platform::db::Connection& conn, int idusuario, const QString& nome);

} // namespace kiv::conf_tool
