// Creates the first user of a new database, with every right, when the database has no user yet,
// the administrator password that unlocks the adjustment and SQL windows when none is kept, and
// the database's site key file beside the program when the database has none yet.
// Passwords come from KIV_ADMIN_PASSWORD or are asked on the terminal: there is no built-in one.
// With --senha-administrador, run as a superuser, it replaces the administrator password (which the program's
// login may only read), with --senha-especial the outgoing invoices' special password. With --senha-usuario NOME,
// run as a superuser, it gives that user a new login password (from KIV_SENHA_USUARIO or asked), for a shop whose
// users' passwords are all lost. With --papel-programa NOME, run as a
// superuser, it prepares the program's own database role instead (password from KIV_SENHA_PAPEL) and writes
// its login, in the protected form, to the program folder's "conf.ini"; with --direitos NOME, run as a superuser
// once the structure exists, it hands the tables of rights to their owner role and makes the release functions.
// The superuser steps pin search_path in the connection request, whatever the database sets. The administrator
// password is written only as the superuser (the set-up runs the plain step so); the program's login cannot.
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"
#include "shell/ChaveSite.h"
#include "shell/DireitosServidor.h"
#include "shell/uPermissoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/PapelPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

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

// The superuser's sessions read nothing through the database's own search_path: an earlier owner may have set it.
constexpr const char* kCaminhoFixo = "pg_catalog,pg_temp";
// The plain step's, as the superuser, on a database whose public only the owner role may write (the set-up moved it).
constexpr const char* kCaminhoDoDono = "public";
QString g_caminho;
bool g_superusuario = false;

void sameDatabase(PGconn* c, kiv::platform::db::Connection& db)
{
    if (!g_caminho.isEmpty())
        db.setSearchPath(g_caminho);
    db.setServer(QString::fromUtf8(PQhost(c)));
    db.setPort(QString::fromUtf8(PQport(c)).toInt());
    db.setUsername(QString::fromUtf8(PQuser(c)));
    db.setPassword(QString::fromUtf8(PQpass(c)));
    db.setDatabase(QString::fromUtf8(PQdb(c)));
    db.connect();
}

// The program codes of the menu go in first, so the first user is granted all of them. Codes new to this
// database go to the users who hold every right on every code it had before (the first user, made "with
// every right"), and to nobody else.
bool ensureProgramCodes(PGconn* c)
{
    kiv::platform::db::Connection db;
    try {
        sameDatabase(c, db);
        (void)kiv::shell::garanteProgramas(db, true);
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
        if (kiv::shell::garanteChaveSite(db, secrets) == kiv::shell::EstadoChaveSite::Criada)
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

// The variable `variavel` (KIV_ADMIN_PASSWORD), or typed twice on the terminal; empty when there is no terminal to ask.
std::string newPassword(const std::string& intro, const char* variavel = "KIV_ADMIN_PASSWORD")
{
    if (const char* envPass = std::getenv(variavel); envPass && *envPass)
        return envPass;
    if (!::isatty(STDIN_FILENO))
        return {};
    std::cerr << intro << '\n';
    for (;;) {
        std::string password = askHidden("Senha: ");
        if (password.empty()) {
            std::cerr << "A senha não pode ficar vazia.\n";
            continue;
        }
        if (askHidden("Repita a senha: ") == password)
            return password;
        std::cerr << "As senhas não conferem.\n";
    }
}

// The kept hash's table, where an older version's settings row moves on the way (as the superuser: the program's
// login writes no administrator hash).
bool hasAdminPassword(PGconn* c)
{
    try {
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        if (g_superusuario)
            (void)kiv::shell::migraSenhaAdministrador(db);
        return kiv::shell::temHashAdministrador(db);
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
}

// `tem`, told when the set-up's rights step has not made the owner's functions yet.
bool temFuncoesDoDono(bool tem)
{
    if (!tem)
        std::cerr << "kiv-primeiro-usuario: o banco não tem as funções de liberação: rode antes, como superusuário, "
                     "kiv-primeiro-usuario --direitos com o papel do programa.\n";
    return tem;
}

// The first hash where none is kept, or a new one in place of the kept (`substitui`), with the KDF the program's
// check reads; both as the superuser only: the program's login writes no administrator hash.
bool storeAdminPassword(PGconn* c, const std::string& password, bool substitui)
{
    if (!g_superusuario) {
        std::cerr << "kiv-primeiro-usuario: a senha do administrador só é gravada como superusuário do banco "
                     "(a instalação: scripts/run.sh, ou --conninfo com o superusuário).\n";
        return false;
    }
    const QString hash = kiv::platform::crypto::hashPassword(QString::fromStdString(password));
    try {
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        if (!temFuncoesDoDono(kiv::shell::temSenhaAdministradorServidor(db)))
            return false;
        if (substitui)
            kiv::shell::trocaSenhaAdministrador(db, hash);
        else if (!kiv::shell::criaSenhaAdministrador(db, hash)) {
            std::cerr << "kiv-primeiro-usuario: o banco já tem a senha do administrador.\n";
            return false;
        }
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        if (substitui)
            std::cerr << "kiv-primeiro-usuario: a senha do administrador só se troca como superusuário.\n";
        return false;
    }
    return true;
}

// The outgoing invoices' special password, kept as a salted hash by the owner's function (the program's login reads
// no hash of it).
bool storeSpecialPassword(PGconn* c, const std::string& password)
{
    try {
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        if (!temFuncoesDoDono(kiv::shell::temDireitosServidor(db)))
            return false;
        kiv::shell::gravaSenhaEspecialServidor(db, kiv::platform::crypto::hashPassword(QString::fromStdString(password)));
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

QString senhaAleatoria()
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 32; ++i)
        s.append(QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof letras) - 1)]));
    return s;
}

// The role, then its login in conf.ini. The export login keeps the password conf.ini already holds, so a
// workstation that copied the file goes on working.
bool preparePapel(PGconn* c, const QString& programFolder, const QString& papel)
{
    const char* senha = std::getenv("KIV_SENHA_PAPEL");
    if (!senha || !*senha) {
        std::cerr << "kiv-primeiro-usuario: defina KIV_SENHA_PAPEL com a senha do papel do programa.\n";
        return false;
    }
    try {
        const kiv::platform::crypto::SecretProtector secrets(programFolder);
        const QString caminho = QDir(programFolder).filePath(QStringLiteral("conf.ini"));
        kiv::platform::IniFile conf(caminho);
        const QString banco = QStringLiteral("BANCO");
        const QString entradaExportacao = QString::fromLatin1(kiv::shell::kEntradaSenhaExportacao);
        kiv::shell::PapelPrograma p;
        p.papel = papel;
        p.senha = QString::fromUtf8(senha);
        p.senhaExportacao = secrets.unprotect(conf.readString(banco, entradaExportacao));
        if (p.senhaExportacao.isEmpty())
            p.senhaExportacao = senhaAleatoria();
        const QString entradaConsulta = QString::fromLatin1(kiv::shell::kEntradaSenhaConsulta);
        p.senhaConsulta = secrets.unprotect(conf.readString(banco, entradaConsulta));
        if (p.senhaConsulta.isEmpty())
            p.senhaConsulta = senhaAleatoria();
        const QString entradaScripts = QString::fromLatin1(kiv::shell::kEntradaSenhaScripts);
        p.senhaScripts = secrets.unprotect(conf.readString(banco, entradaScripts));
        if (p.senhaScripts.isEmpty())
            p.senhaScripts = senhaAleatoria();
        const QString entradaBackup = QString::fromLatin1(kiv::shell::kEntradaSenhaBackup);
        p.senhaBackup = secrets.unprotect(conf.readString(banco, entradaBackup));
        if (p.senhaBackup.isEmpty())
            p.senhaBackup = senhaAleatoria();
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        kiv::shell::preparaPapelPrograma(db, p);

        const auto grava = [&](const QString& entrada, const QString& valor, bool segredo) {
            const QString atual = conf.readString(banco, entrada);
            if ((segredo ? secrets.unprotect(atual) : atual) != valor)
                conf.writeString(banco, entrada,
                                 segredo ? secrets.protect(valor, kiv::platform::crypto::SecretKind::LocalSetting) : valor);
        };
        grava(QStringLiteral("USUARIO"), p.papel, false);
        grava(QStringLiteral("SENHA"), p.senha, true);
        grava(entradaExportacao, p.senhaExportacao, true);
        grava(entradaConsulta, p.senhaConsulta, true);
        grava(entradaScripts, p.senhaScripts, true);
        grava(entradaBackup, p.senhaBackup, true);
        if (conf.isModified())
            kiv::platform::writeFileAtomically(caminho, kiv::platform::encodeLocalText(conf.toText(), conf.encoding()),
                                               kiv::platform::FileAccess::OwnerOnly);
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

// A user's new login password, as the superuser (the rights trigger lets the superuser through); the user is
// found by name, whatever the case.
bool resetUserPassword(PGconn* c, const QString& nome)
{
    const QByteArray chave = nome.trimmed().toUpper().toUtf8();
    const char* busca[] = {chave.constData()};
    Result achado {PQexecParams(c, "select idusuario from public.usuarios where upper(trim(nome)) = $1", 1, nullptr, busca,
                                nullptr, nullptr, 0)};
    if (!ok(c, achado.r))
        return false;
    if (PQntuples(achado.r) != 1) {
        Result todos {PQexec(c, "select string_agg(trim(nome), ', ' order by nome) from public.usuarios")};
        std::cerr << "kiv-primeiro-usuario: não há usuário " << chave.constData() << " no banco";
        if (ok(c, todos.r) && PQntuples(todos.r) == 1 && !PQgetisnull(todos.r, 0, 0))
            std::cerr << " (usuários: " << PQgetvalue(todos.r, 0, 0) << ")";
        std::cerr << ".\n";
        return false;
    }
    const std::string password = newPassword("Nova senha de entrada do usuário " + std::string(chave.constData()) + ".",
                                             "KIV_SENHA_USUARIO");
    if (password.empty()) {
        std::cerr << "kiv-primeiro-usuario: defina KIV_SENHA_USUARIO ou rode num terminal.\n";
        return false;
    }
    const QByteArray hash = kiv::platform::crypto::hashPassword(QString::fromStdString(password)).toUtf8();
    const char* params[] = {hash.constData(), PQgetvalue(achado.r, 0, 0)};
    if (!ok(c, Result {PQexecParams(c, "update only public.usuarios set senha = $1 where idusuario = $2::integer", 2, nullptr,
                                    params, nullptr, nullptr, 0)}.r))
        return false;
    std::cerr << "Senha de entrada do usuário " << chave.constData() << " gravada.\n";
    return true;
}

bool prepareDireitos(PGconn* c, const QString& papel)
{
    try {
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        kiv::shell::preparaDireitosServidor(db, papel);
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return true;
}

// The first user through the database's function where the set-up made it; it writes only into an empty table.
bool createFirstUser(PGconn* c, const QString& user, const QByteArray& hash, const std::string& password)
{
    try {
        kiv::platform::db::Connection db;
        sameDatabase(c, db);
        if (!temFuncoesDoDono(kiv::shell::temDireitosServidor(db)))
            return false;
        if (kiv::shell::criaPrimeiroUsuario(db, user, QString::fromUtf8(hash)) == 0) {
            std::cerr << "kiv-primeiro-usuario: o banco já tem usuários.\n";
            return false;
        }
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeiro-usuario: " << e.what() << '\n';
        return false;
    }
    return hasAdminPassword(c) || storeAdminPassword(c, password, false);
}

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    std::string conninfo;
    QString programFolder;
    bool replaceAdmin = false;
    bool replaceSpecial = false;
    QString papel;
    QString papelDireitos;
    QString usuarioSenha;
    bool replaceUser = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--conninfo" && i + 1 < argc)
            conninfo = argv[++i];
        else if (arg == "--pasta" && i + 1 < argc)
            programFolder = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--senha-administrador")
            replaceAdmin = true;
        else if (arg == "--senha-especial")
            replaceSpecial = true;
        else if (arg == "--papel-programa" && i + 1 < argc)
            papel = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--direitos" && i + 1 < argc)
            papelDireitos = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--senha-usuario") {
            replaceUser = true;
            if (i + 1 < argc && argv[i + 1][0] != '-')
                usuarioSenha = QString::fromLocal8Bit(argv[++i]);
        }
    }
    if (conninfo.empty()) {
        std::cerr << "uso: kiv-primeiro-usuario --conninfo \"host=... dbname=...\" [--pasta pasta-do-programa] "
                     "[--senha-administrador | --senha-especial | --senha-usuario [nome] | --papel-programa nome | --direitos nome]\n";
        return 2;
    }
    if (programFolder.isEmpty())
        programFolder = ownFolder();
    const bool passoDoSuperusuario = !papel.isEmpty() || !papelDireitos.isEmpty() || replaceUser || replaceAdmin;
    if (passoDoSuperusuario)
        g_caminho = QString::fromLatin1(kCaminhoFixo);
    // The conninfo may be a URI: its words are read first, the pinned path after them wins.
    const std::string opcoes = std::string("-c search_path=") + kCaminhoFixo;
    const char* chaves[] = {"dbname", passoDoSuperusuario ? "options" : nullptr, nullptr};
    const char* valores[] = {conninfo.c_str(), opcoes.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(chaves, valores, 1);
    if (PQstatus(c) != CONNECTION_OK) {
        std::cerr << "kiv-primeiro-usuario: " << PQerrorMessage(c);
        PQfinish(c);
        return 1;
    }
    const auto finish = [c](int code) {
        PQfinish(c);
        return code;
    };
    {
        Result eu {PQexec(c, "select rolsuper::text from pg_catalog.pg_roles where rolname operator(pg_catalog.=) current_user")};
        g_superusuario = PQresultStatus(eu.r) == PGRES_TUPLES_OK && PQntuples(eu.r) == 1
                         && std::string(PQgetvalue(eu.r, 0, 0)) == "true";
    }
    if (!passoDoSuperusuario && g_superusuario) {
        // The first user and the administrator password as the superuser, on a database the set-up has moved to the
        // owner role: nothing in public is the program's login's to run.
        Result dono {PQexec(c, "select pg_catalog.pg_get_userbyid(datdba)::text from pg_catalog.pg_database "
                               "where datname operator(pg_catalog.=) pg_catalog.current_database()")};
        if (PQresultStatus(dono.r) != PGRES_TUPLES_OK || PQntuples(dono.r) != 1
            || std::string(PQgetvalue(dono.r, 0, 0)) != kiv::shell::kPapelDono) {
            std::cerr << "kiv-primeiro-usuario: o banco ainda não é do " << kiv::shell::kPapelDono
                      << ": rode antes, como superusuário, --papel-programa e --direitos.\n";
            return finish(1);
        }
        g_caminho = QString::fromLatin1(kCaminhoDoDono);
        if (!ok(c, Result {PQexec(c, "set search_path = public")}.r))
            return finish(1);
    }
    if (!papel.isEmpty())
        return finish(preparePapel(c, programFolder, papel) ? 0 : 1);
    if (!papelDireitos.isEmpty())
        return finish(prepareDireitos(c, papelDireitos) ? 0 : 1);
    if (replaceUser) {
        if (usuarioSenha.isEmpty()) {
            const char* envUser = std::getenv("KIV_ADMIN_USER");
            usuarioSenha = QString::fromUtf8(envUser && *envUser ? envUser : "ADMIN");
        }
        return finish(resetUserPassword(c, usuarioSenha) ? 0 : 1);
    }
    if (replaceAdmin) {
        const std::string password = newPassword("Nova senha do administrador (telas \"Ajuste\" e \"SQL\").");
        if (password.empty()) {
            std::cerr << "kiv-primeiro-usuario: defina KIV_ADMIN_PASSWORD ou rode num terminal.\n";
            return finish(1);
        }
        if (!storeAdminPassword(c, password, true))
            return finish(1);
        std::cerr << "Senha do administrador gravada.\n";
        return finish(0);
    }
    if (replaceSpecial) {
        const std::string password = newPassword("Nova senha especial das notas de saída.");
        if (password.empty()) {
            std::cerr << "kiv-primeiro-usuario: defina KIV_ADMIN_PASSWORD ou rode num terminal.\n";
            return finish(1);
        }
        if (!storeSpecialPassword(c, password))
            return finish(1);
        std::cerr << "Senha especial gravada.\n";
        return finish(0);
    }
    if (!ensureProgramCodes(c) || !ensureSiteKey(c, programFolder))
        return finish(1);
    Result count {PQexec(c, "select count(*) from usuarios")};
    if (!ok(c, count.r))
        return finish(1);
    if (std::string(PQgetvalue(count.r, 0, 0)) != "0") {
        if (hasAdminPassword(c))
            return finish(0);
        const std::string password =
            newPassword("Banco sem senha do administrador: crie a senha das telas \"Ajuste\" e \"SQL\".");
        if (password.empty())
            return finish(0); // no terminal and no KIV_ADMIN_PASSWORD: the windows stay locked
        if (!storeAdminPassword(c, password, false))
            return finish(1);
        std::cerr << "Senha do administrador gravada.\n";
        return finish(0);
    }

    const char* envUser = std::getenv("KIV_ADMIN_USER");
    const QString user = QString::fromUtf8(envUser && *envUser ? envUser : "ADMIN").toUpper().left(15);
    const std::string password = newPassword("Banco novo: crie a senha do usuário " + user.toStdString()
                                             + " (também a do administrador, para \"Ajuste\" e \"SQL\").");
    if (password.empty()) {
        std::cerr << "kiv-primeiro-usuario: defina KIV_ADMIN_PASSWORD ou rode num terminal.\n";
        return finish(1);
    }
    const QByteArray hash = kiv::platform::crypto::hashPassword(QString::fromStdString(password)).toUtf8();
    if (!createFirstUser(c, user, hash, password))
        return finish(1);
    std::cerr << "Usuário " << user.toStdString() << " criado, com a senha do administrador.\n";
    return finish(0);
}
