// Rights the database keeps: the tables of users, rights and supervisor releases belong to a role that
// does not log in, and a release is written only by its functions, which check the supervisor's password
// hash themselves. The program's login reads those tables but for the password hashes, which only the functions read,
// and calls the functions.
#pragma once

#include "shell/uPermissoes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <chrono>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// The schema of the release functions and their own tables (the grants, the failed checks).
inline constexpr const char* kEsquemaDireitos = "kiv_direitos";
// The tables the functions trust, owned by the owner role: users and their password hashes, the rights per
// program code, the codes, and the release requests the dashboard answers. The release requests are written
// by the functions alone; the other three also by a session that logged in through kiv_direitos.entra as a
// user who holds the configuration tool's code for them (a trigger of the owner's checks each row).
inline constexpr const char* kTabelasDireitos[] = {"usuarios", "acesso", "programas", "liberacao_master"};
// The column of `usuarios` with the password hash: the program's login has no right on it; the owner's functions
// check a password (confereLoginServidor) and write a new hash (gravaSenhaServidor).
inline constexpr const char* kColunaSenhaUsuarios = "senha";
// The configuration tool's users window (users and their rights) and programs window.
inline constexpr const char* kCodigoUsuariosConf = "Y5040";
inline constexpr const char* kCodigoProgramasConf = "Y5050";

// For a superuser's steps on a database others own: pins the session's search_path to pg_catalog, pg_temp while
// it lives (whatever the connection request said) and gives the caller's back after.
class CaminhoDoCatalogo {
public:
    explicit CaminhoDoCatalogo(platform::db::Connection& conexao);
    ~CaminhoDoCatalogo();
    CaminhoDoCatalogo(const CaminhoDoCatalogo&) = delete;
    CaminhoDoCatalogo& operator=(const CaminhoDoCatalogo&) = delete;

private:
    platform::db::Connection& m_conexao;
    QString m_anterior;
};

// Run by a superuser on the program's database once its structure exists (a connection whose search_path
// is pinned to pg_catalog). Makes the owner role when missing, hands it the tables of kTabelasDireitos
// (with their sequences; triggers, rules, policies, constraints and defaults an older owner added are
// dropped first), makes the functions of kEsquemaDireitos, and leaves `papelPrograma` (a login, or the
// superuser itself in the tests) reading those tables and calling the functions. Idempotent. Throws DbError.
void preparaDireitosServidor(platform::db::Connection& superusuario, const QString& papelPrograma);

// Whether the database has the release functions (the set-up made them).
[[nodiscard]] bool temDireitosServidor(platform::db::Connection& conexao);

// The database's answer to a supervisor's password.
enum class RespostaDireitos {
    Liberado,        // checked and written
    SenhaInvalida,   // no active user of that id, or another password
    SemPermissao,    // the password is right but the user lacks the right
    Aguarde,         // failures of this user earned a wait that has not passed: nothing was checked
    JaRespondido,    // the request was answered before, or is gone
};

// What the windows say to RespostaDireitos::Aguarde.
inline constexpr const char* kAguardeTentativas = "Senha errada mais de uma vez: aguarde alguns segundos e tente de novo";

// An on-the-spot release of (programa, coluna): the supervisor's password is checked by the database, which
// records the release. `senha` as the user typed it; it is upper-cased here as the login's hash was made.
[[nodiscard]] RespostaDireitos concedeLiberacao(platform::db::Connection& conexao, int idSupervisor,
                                                const QString& senha, const QString& programa,
                                                const QString& coluna, const QString& motivo);
// The answer ("SIM" or "NAO") to a stored request, given by a user who holds master of the dashboard (B0100).
[[nodiscard]] RespostaDireitos respondeLiberacao(platform::db::Connection& conexao, int idLiberacao,
                                                 int idSupervisor, const QString& senha, const QString& resposta);
// Logs this session in with the database: until it ends, its writes to users, rights and codes count as this
// user's (the configuration tool calls it after its own login).
[[nodiscard]] RespostaDireitos entraNoServidor(platform::db::Connection& conexao, int idUsuario, const QString& senha);

// A new unanswered request; its id.
int pedeLiberacao(platform::db::Connection& conexao, const QString& tipo, const QString& chave, const QString& msg);
// The first user of an empty database, with every right on every code; 0 when the database has users.
int criaPrimeiroUsuario(platform::db::Connection& conexao, const QString& nome, const QString& hashSenha);
// Replaces the user's hash by `novoHash` when `senha` matches the kept one and the new one.
bool renovaHashUsuario(platform::db::Connection& conexao, int idUsuario, const QString& senha,
                       const QString& novoHash);
// A user's password checked and counted by the database (confere_login), for the program's login, which reads no
// hash: the wait of TentativasSenha, kept where the login cannot clear it. A good password kept in a hash of an
// older count is written again at today's. `senha` as the user typed it.
[[nodiscard]] TentativasSenha::Resultado confereSenhaNoServidor(platform::db::Connection& conexao, int idUsuario,
                                                                 const QString& senha);
// What is left of the wait the user's failures earned there.
[[nodiscard]] std::chrono::milliseconds esperaNoServidor(platform::db::Connection& conexao, int idUsuario);
// A user's new password hash, by a session that logged in through entraNoServidor as someone who may change users;
// false when there is no such user. Throws DbError when the session may not.
bool gravaSenhaNoServidor(platform::db::Connection& conexao, int idUsuario, const QString& hash);
// Adds the codes (code, description) the table lacks; with `concede`, the new ones go to the users who
// hold every right on every code the table had before. The number added.
int garanteProgramasServidor(platform::db::Connection& conexao, const QList<QPair<QString, QString>>& programas,
                             bool concede);

// The administrator password's hash, kept in kiv_direitos.senha_administrador where the set-up made the rights
// the database's: the program's login neither reads nor writes it, and checks a password only through
// confereAdministradorNoServidor. Whether the database has that table:
[[nodiscard]] bool temSenhaAdministradorServidor(platform::db::Connection& conexao);
// Whether a hash is kept (read without the hash, which only the owner's functions read).
[[nodiscard]] bool temHashAdministrador(platform::db::Connection& conexao);
// The administrator password checked and counted by the database, as a user's; renewed as a user's is.
[[nodiscard]] TentativasSenha::Resultado confereAdministradorNoServidor(platform::db::Connection& conexao,
                                                                       const QString& senha);
// The first hash where none is kept (false when one is); the set-up's, as the superuser: the program's login has no
// grant on it.
bool criaSenhaAdministrador(platform::db::Connection& conexao, const QString& hash);
// The kept hash replaced by `novoHash` when `senha` matches both.
bool renovaHashAdministrador(platform::db::Connection& conexao, const QString& senha, const QString& novoHash);
// A new administrator password, by the superuser (the set-up's "senha-administrador"). Throws DbError.
void trocaSenhaAdministrador(platform::db::Connection& superusuario, const QString& hash);
// The outgoing invoices' special password, kept in kiv_direitos.senha_especial: the program's login reads no hash
// of it. Checked and counted as the administrator's is (upper-cased as the hash was made); renewed as a user's is.
[[nodiscard]] TentativasSenha::Resultado confereEspecialNoServidor(platform::db::Connection& conexao, const QString& senha);
// A new special password's hash in place of the kept one, by the owner's function. Throws DbError.
void gravaSenhaEspecialServidor(platform::db::Connection& conexao, const QString& hash);
// The settings row an older version kept the special hash in (`configuracao`, key kChaveSenhaEspecialAntiga) goes,
// its hash moved to the table when it holds none; true when it moved. The set-up's, as the superuser.
inline constexpr const char* kChaveSenhaEspecialAntiga = "SENHA_ESPECIAL";
bool migraSenhaEspecial(platform::db::Connection& conexao);
// A hash an older version kept in `configuracao` (row kChaveSenhaAdministrador) moves to the table when it holds
// none, and the row goes; true when it moved. The set-up's, as the superuser.
bool migraSenhaAdministrador(platform::db::Connection& conexao);

} // namespace kiv::shell
