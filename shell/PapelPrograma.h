// The database login of the program where the set-up owns the server (the embedded default): a role that owns
// the program's database and its objects and holds nothing more, and the two roles the program uses at run time.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// The role the data commands of the central run as (the program switches to it inside the update).
inline constexpr const char* kPapelComandosCentral = "kiv_comandos_central";
// The login the FTP export jobs read through.
inline constexpr const char* kPapelExportacao = "kiv_exportacao";
// conf.ini [BANCO] entry with the protected password of that login; without it the program gives the login
// a new password at each run, which needs a login allowed to change roles.
inline constexpr const char* kEntradaSenhaExportacao = "SENHA_EXPORTACAO";

struct PapelPrograma {
    QString papel = QStringLiteral("kiv");
    QString senha;              // of `papel`
    QString senhaExportacao;    // of kiv_exportacao
};

// Run by a superuser on the program's database. Creates or corrects `papel` (login, no superuser, no database
// or role creation, no replication, no row-security bypass, member of no role but the central commands' one),
// makes it the owner of the database and of every table, sequence, view and function in schema public, creates
// the two run-time roles (the export login with its own password and no rights of its own) and the text-search
// extension the product search uses. Passwords reach the server only as SCRAM verifiers. Throws DbError.
void preparaPapelPrograma(platform::db::Connection& superusuario, const PapelPrograma& papel);

} // namespace kiv::shell
