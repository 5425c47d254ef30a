// The database login of the program where the set-up owns the server (the embedded default): a role that owns
// the program's tables and holds nothing more, the role that owns the database, its schema public and the tables
// of rights, and the two roles the program uses at run time.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// Owner of the database, of schema public and of the tables of rights (DireitosServidor.h); it never logs in, and
// no login is a member of it, so nothing the program's login leaves in public runs with an owner's rights.
inline constexpr const char* kPapelDono = "kiv_dono";
// The role the data commands of the central run as (the program switches to it inside the update).
inline constexpr const char* kPapelComandosCentral = "kiv_comandos_central";
// The login the FTP export jobs read through.
inline constexpr const char* kPapelExportacao = "kiv_exportacao";
// conf.ini [BANCO] entry with the protected password of that login; without it the program gives the login
// a new password at each run, which needs a login allowed to change roles.
inline constexpr const char* kEntradaSenhaExportacao = "SENHA_EXPORTACAO";

// The login the shop's own SQL reports and Python scripts read through: SELECT on the business tables, granted
// by the program's role, and every transaction read-only. Its protected password is the conf.ini [BANCO] entry.
inline constexpr const char* kPapelConsulta = "kiv_consulta";
inline constexpr const char* kEntradaSenhaConsulta = "SENHA_CONSULTA";

// The login the shop's Python scripts run as: SELECT on the business tables as kiv_consulta has, nothing of its
// own (no CREATE anywhere, no temporary tables, no large objects, no advisory locks), and its settings given by
// the superuser step. PostgreSQL lets any login change its own settings and password: each run checks them
// (confereAcessoScripts) and is refused when they differ; the set-up puts them back.
inline constexpr const char* kPapelScripts = "kiv_scripts";
inline constexpr const char* kEntradaSenhaScripts = "SENHA_SCRIPTS";
inline constexpr const char* kConfiguracoesScripts[] = {
    "default_transaction_read_only=on", "statement_timeout=5min", "lock_timeout=5s",
    "idle_in_transaction_session_timeout=1min"};

struct PapelPrograma {
    QString papel = QStringLiteral("kiv");
    QString senha;              // of `papel`
    QString senhaExportacao;    // of kiv_exportacao
    QString senhaConsulta;      // of kiv_consulta; empty: the login is made unable to log in
    QString senhaScripts;       // of kiv_scripts; empty: the login is made unable to log in
};

// Run by a superuser on the program's database, over a connection whose search_path is pinned to pg_catalog in
// the connection itself (setSearchPath): every operator and function named here is named with its schema, so
// nothing an earlier owner left in the database runs with the superuser's rights. Creates or corrects `papel`
// (login, no superuser, no database or role creation, no replication, no row-security bypass, member of no role
// but the central commands' one) and kPapelDono; gives the database and schema public to kPapelDono (an earlier
// version gave them to `papel`) and drops the database's own search_path setting; lets `papel` connect, make
// temporary tables and create in public; makes `papel` the owner of every table, sequence, view and function in
// public that belongs to neither (the tables of rights excepted); creates the two run-time roles (the export
// login with its own password and no rights of its own) and the text-search extension the product search uses.
// Passwords reach the server only as SCRAM verifiers. Idempotent. Throws DbError.
void preparaPapelPrograma(platform::db::Connection& superusuario, const PapelPrograma& papel);

// What differs in the scripts' login from what the set-up made (its attributes, memberships, settings, objects
// it owns, and the rights it must not have), as a list for the user; empty when nothing does. Read from the
// catalogs on any connection to the database. Throws DbError.
[[nodiscard]] QString confereAcessoScripts(platform::db::Connection& conn);

} // namespace kiv::shell
