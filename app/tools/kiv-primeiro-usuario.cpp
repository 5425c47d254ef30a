// Creates the first user of a new database, with every right, when the database has no user yet, and the
// database's site key file beside the program when the database has none yet.
// The password comes from KIV_ADMIN_PASSWORD or is asked once on the terminal: there is no built-in one.
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "shell/ChaveSite.h"
#include "shell/MenuPrincipal.h"

#include <QDir>
#include <QFileInfo>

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

void sameDatabase(PGconn* c, kiv::platform::db::Connection& db)
{
    db.setServer(QString::fromUtf8(PQhost(c)));
    db.setPort(QString::fromUtf8(PQport(c)).toInt());
    db.setUsername(QString::fromUtf8(PQuser(c)));
    db.setPassword(QString::fromUtf8(PQpass(c)));
    db.setDatabase(QString::fromUtf8(PQdb(c)));
    db.connect();
}

// The program codes of the menu go in first, so the first user is granted all of them.
bool ensureProgramCodes(PGconn* c)
{
    kiv::platform::db::Connection db;
    try {
        sameDatabase(c, db);
        kiv::shell::garante_programas(db);
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

// The program folder's "conf.ini" may name where the key file goes. A database that has a key already
// gets none here: without its file this workstation is told where to put it, and the set-up goes on.
bool ensureSiteKey(PGconn* c, const QString& programFolder)
{
    const kiv::platform::crypto::SecretProtector secrets(programFolder);
    kiv::platform::db::Connection db;
    try {
        sameDatabase(c, db);
        if (kiv::shell::garante_chave_site(db, secrets) == kiv::shell::EstadoChaveSite::Criada)
            std::cerr << "Chave do site criada em " << secrets.siteKeyFilePath().toStdString()
                      << ": copie-a para as outras estações e para o servidor.\n";
    } catch (const kiv::platform::crypto::SiteKeyMissing& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

// The folder of this tool, which is the program's (kiv-primeiro-usuario sits beside Kiv).
QString ownFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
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
    QString programFolder;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--conninfo")
            conninfo = argv[i + 1];
        else if (std::string(argv[i]) == "--pasta")
            programFolder = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (conninfo.empty()) {
        std::cerr << "uso: kiv-primeiro-usuario --conninfo \"host=... dbname=...\" [--pasta pasta-do-programa]\n";
        return 2;
    }
    if (programFolder.isEmpty())
        programFolder = ownFolder();
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::cerr << "kiv-primeiro-usuario: " << PQerrorMessage(c);
        PQfinish(c);
        return 1;
    }
    if (!ensureProgramCodes(c) || !ensureSiteKey(c, programFolder)) {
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
