// Creates the first user of a new database, with every right, when the database has no user yet.
// The password comes from KIV_ADMIN_PASSWORD or is asked once on the terminal: there is no built-in one.
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "shell/MenuPrincipal.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

std::string askHidden(const char* prompt)
{
    std::cerr << prompt << std::flush;
    termios old {};
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios silent = old;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << '\n';
    return line;
}

// The program codes of the menu go in first, so the first user is granted all of them.
bool ensureProgramCodes(PGconn* c)
{
    kiv::platform::db::Connection db;
    db.setServer(QString::fromUtf8(PQhost(c)));
    db.setPort(QString::fromUtf8(PQport(c)).toInt());
    db.setUsername(QString::fromUtf8(PQuser(c)));
    db.setPassword(QString::fromUtf8(PQpass(c)));
    db.setDatabase(QString::fromUtf8(PQdb(c)));
    try {
        db.connect();
        kiv::shell::garante_programas(db);
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

bool ok(PGconn* c, PGresult* r)
{
    const auto s = PQresultStatus(r);
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK)
        return true;
    std::cerr << "kiv-primeiro-usuario: " << PQerrorMessage(c);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::string conninfo;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--conninfo")
            conninfo = argv[i + 1];
    if (conninfo.empty()) {
        std::cerr << "uso: kiv-primeiro-usuario --conninfo \"host=... dbname=...\"\n";
        return 2;
    }
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::cerr << "kiv-primeiro-usuario: " << PQerrorMessage(c);
        PQfinish(c);
        return 1;
    }
    if (!ensureProgramCodes(c)) {
        PQfinish(c);
        return 1;
    }
    Result count {PQexec(c, "select count(*) from usuarios")};
    if (!ok(c, count.r)) {
        PQfinish(c);
        return 1;
    }
    if (std::string(PQgetvalue(count.r, 0, 0)) != "0") {
        PQfinish(c);
        return 0;
    }

    const char* envUser = std::getenv("KIV_ADMIN_USER");
    const QString user = QString::fromUtf8(envUser && *envUser ? envUser : "ADMIN").toUpper().left(15);
    std::string password;
    if (const char* envPass = std::getenv("KIV_ADMIN_PASSWORD"); envPass && *envPass) {
        password = envPass;
    } else {
        std::cerr << "Banco novo: crie a senha do usuário " << user.toStdString() << ".\n";
        for (;;) {
            password = askHidden("Senha: ");
            if (password.empty()) {
                std::cerr << "A senha não pode ficar vazia.\n";
                continue;
            }
            if (askHidden("Repita a senha: ") == password)
                break;
            std::cerr << "As senhas não conferem.\n";
        }
    }
    const QByteArray hash = kiv::platform::crypto::hashPassword(QString::fromStdString(password)).toUtf8();
    const QByteArray name = user.toUtf8();

    bool done = ok(c, Result {PQexec(c, "begin")}.r);
    const char* insertParams[] = {name.constData(), hash.constData()};
    Result inserted {PQexecParams(c,
                                  "insert into usuarios (nome, senha, ativo) values ($1, $2, 'SIM') "
                                  "returning idusuario",
                                  2, nullptr, insertParams, nullptr, nullptr, 0)};
    done = done && ok(c, inserted.r);
    if (done) {
        const char* idParam[] = {PQgetvalue(inserted.r, 0, 0)};
        Result rights {PQexecParams(c,
                                    "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
                                    "select $1::integer, codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from programas",
                                    1, nullptr, idParam, nullptr, nullptr, 0)};
        done = ok(c, rights.r) && ok(c, Result {PQexec(c, "commit")}.r);
    }
    PQfinish(c);
    if (!done)
        return 1;
    std::cerr << "Usuário " << user.toStdString() << " criado.\n";
    return 0;
}
