// The database roles where the set-up owns the server (the embedded default): the owner role, which owns the
// database and every object of its structure and which no login can become; the program's login, which holds the
// rights on rows its work needs and no others; and the logins the program hands to its exports, reports, scripts
// and backup.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// Owner of the database, of schema public and of every table, sequence, function, trigger and view; it never logs
// in and no login is a member of it. Only the set-up and the structure update act as it, on a session of the
// database's superuser (SET ROLE), so no statement of the program's login changes the structure or a guard.
inline constexpr const char* kPapelDono = "kiv_dono";
// The role the data commands of the central run as (the structure update switches to it for each one).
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
// The login the server agent's backup runs as: it may read every table and sequence (pg_read_all_data) and holds
// nothing else; its transactions are read-only. Its protected password is the conf.ini [BANCO] entry.
inline constexpr const char* kPapelBackup = "kiv_backup";
inline constexpr const char* kEntradaSenhaBackup = "SENHA_BACKUP";

inline constexpr const char* kConfiguracoesScripts[] = {
    "default_transaction_read_only=on", "statement_timeout=5min", "lock_timeout=5s",
    "idle_in_transaction_session_timeout=1min"};

// The program login's own settings, which the set-up gives it and its start-up gives back.
inline constexpr const char* kConfiguracoesPrograma[] = {"deadlock_timeout=100ms"};

struct PapelPrograma {
    QString papel = QStringLiteral("kiv");
    QString senha;              // of `papel`
    QString senhaExportacao;    // of kiv_exportacao
    QString senhaConsulta;      // of kiv_consulta; empty: the login is made unable to log in
    QString senhaScripts;       // of kiv_scripts; empty: the login is made unable to log in
    QString senhaBackup;        // of kiv_backup; empty: the login is made unable to log in
};

// Run by a superuser on the program's database, over a connection whose search_path is pinned to pg_catalog in
// the connection itself (setSearchPath): every operator and function named here is named with its schema, so
// nothing an earlier owner left in the database runs with the superuser's rights. Creates or corrects `papel`
// (login, no superuser, no database or role creation, no replication, no row-security bypass, member of no role)
// and kPapelDono; gives the database, schema public and every object an older set-up left (the program's login
// owned the tables then) to kPapelDono, after dropping what that login could have left to run as another role
// (its functions, with what calls them; rules; policies; its views run as their caller); drops the database's own
// search_path setting; lets `papel` connect and make temporary tables, and nothing more than the row rights of
// concedeAoPrograma; creates the run-time logins (each with its own password and no rights of its own but the
// backup's pg_read_all_data) and the text-search extension the product search uses. Passwords reach the server
// only as SCRAM verifiers. Idempotent. Throws DbError.
void preparaPapelPrograma(platform::db::Connection& superusuario, const PapelPrograma& papel);

// The part of preparaPapelPrograma that a database holds itself and a copy of it (CREATE DATABASE ... TEMPLATE)
// does not keep: its owner, settings and rights, and schema public's. Superuser. Idempotent.
void preparaBancoPrograma(platform::db::Connection& superusuario, const QString& papel);

// The program login's rights on the rows of every table, view and sequence of schema public (the tables of rights
// excepted, DireitosServidor.h): select, insert, update and delete; usage, select and update (setval) of the
// sequences; and the same by default for what the owner role makes next. Nothing else: no grant option (the read-only
// logins get theirs from the owner's kiv_direitos.concede_leitura, with what it gave taken back), no truncate,
// trigger or references. Run by a superuser or as the owner role. Idempotent.
void concedeAoPrograma(platform::db::Connection& dono, const QString& papel);

// The structure of this database belongs to the owner role (a database the set-up made or moved): its changes are
// made only as kPapelDono.
[[nodiscard]] bool estruturaDoDono(platform::db::Connection& conexao);
// Whether this session may act as the owner role (a superuser's).
[[nodiscard]] bool podeAgirComoDono(platform::db::Connection& conexao);

// Gives `papel` the settings the set-up gave it (`ajustes`, "name=value") and no others, in any database: a login may
// change its own, so the set-up gives every login's back. Nothing is written when they already match. True when
// something was changed. Names every function with its schema (the superuser's steps). Throws DbError.
bool restauraConfiguracoesPapel(platform::db::Connection& conexao, const QString& papel, const QStringList& ajustes);
// restauraConfiguracoesPapel on the session's own login with kConfiguracoesPrograma, where the set-up made the
// database (estruturaDoDono): what the program's start-up runs. A login may not remove a setting only a superuser
// gives, so the program's own stay. True when something was changed.
bool restauraConfiguracoesDoPrograma(platform::db::Connection& conexao);

// The settings of the program's login `papel` and of the scripts' login back to those the set-up gives them
// (restauraConfiguracoesPapel), where those logins exist: what the set-up and the structure update run as the
// superuser, since a login may change its own settings for every station's next session. The logins whose settings
// had been changed. Throws DbError.
QStringList restauraConfiguracoesDosLogins(platform::db::Connection& superusuario, const QString& papel);

// What differs in the scripts' login from what the set-up made (its attributes, memberships, settings, objects
// it owns, and the rights it must not have), as a list for the user; empty when nothing does. Read from the
// catalogs on any connection to the database. Throws DbError.
[[nodiscard]] QString confereAcessoScripts(platform::db::Connection& conn);

} // namespace kiv::shell
