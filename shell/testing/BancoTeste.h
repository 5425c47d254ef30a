// A throwaway database with the shipped structure and the data modules opened on it from a conf.ini.
#pragma once

#include "shell/DataModules.h"

#include <QTemporaryDir>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell::testing {

// The program's everyday login in the tests' databases, made as the set-up makes it (PapelPrograma.h).
inline constexpr const char* kPapelProgramaTeste = "kiv";
// The waits failed password checks earned have passed: the program's count and the database's (DireitosServidor.h).
inline constexpr const char* kPassaEsperas = "update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                                             "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'";

// A fresh empty database with the shipped structure and the set-up's roles (the owner role owns the structure,
// the program's login holds the rights on rows), copied from a template built once per test process; the caller
// drops it (or leaves it to the throwaway server).
[[nodiscard]] QString bancoComEstrutura(const QString& prefixo);
// Connects `c` to the database `banco` of the throwaway server as the program's login; throws when it cannot.
void conectaTeste(platform::db::Connection& c, const QString& banco);
// A new connection to the database `banco` of the throwaway server, as the program's login.
[[nodiscard]] std::unique_ptr<platform::db::Connection> conexaoTeste(const QString& banco);
// The same over TCP through a relay listening on 127.0.0.1:`porta` (a fault-injecting proxy in front of the server).
[[nodiscard]] std::unique_ptr<platform::db::Connection> conexaoTestePela(const QString& banco, int porta);
// The same as the server's superuser, for what only the set-up does (its own tables, rows the login cannot write).
[[nodiscard]] std::unique_ptr<platform::db::Connection> conexaoSuperusuario(const QString& banco);
// Writes "conf.ini" into `pasta` pointing at the database `banco` of the throwaway server, with the program's login.
void escreveConfIni(const QString& pasta, const QString& banco);
// Restores `arquivo`, a backup in pg_dump's custom format, into the database `banco` of the throwaway server as its
// superuser, in one transaction, as the run script restores one; empty when it ended well, else what pg_restore said.
[[nodiscard]] QString restauraBackup(const QString& arquivo, const QString& banco);

class BancoTeste {
public:
    explicit BancoTeste(const QString& prefixo);
    ~BancoTeste();
    BancoTeste(const BancoTeste&) = delete;
    BancoTeste& operator=(const BancoTeste&) = delete;

    // Runs statements on the test's own connection (the server's superuser, as the set-up's steps are); throws with
    // the server's message.
    void sql(const char* text);
    void sql(const QString& text) { sql(text.toUtf8().constData()); }
    // The first value of a select, "" when no row.
    [[nodiscard]] QString value(const char* text);
    // The same superuser's session as a connection of the database layer (statements with bound values).
    [[nodiscard]] platform::db::Connection& admin();

    // User 1 "ANA", active, holding every program code the program checks, with every flag.
    void usuarioComTodosOsAcessos();
    // User 1 as the logged-in user (dmgeral.qryLogin).
    void abreLogin();
    // User 1's rows of `acesso` read again into dmgeral.qryPermissao, after a change to them.
    void abreAcessos();

    QTemporaryDir dir;
    QString db;
    PGconn* conn = nullptr;
    std::unique_ptr<DataModules> dm;

private:
    PGresult* exec(const char* text);
    std::unique_ptr<platform::db::Connection> m_admin;
};

} // namespace kiv::shell::testing
