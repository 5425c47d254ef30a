// The tool's test fixture: a throwaway database with the shipped structure and roles, a "conf.ini" pointing at it
// and the tool's data module connected through it; the test keeps a connection of the program's login (`conn`) and
// one of the server's superuser for what only the set-up writes (`admin`: users, rights, passwords, its own rows).
#pragma once

#include "conf-tool/TDMDados.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "shell/testing/BancoTeste.h"
#include "shell/DireitosServidor.h"
#include "shell/uPermissoes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
QT_END_NAMESPACE

namespace kiv::conf_tool::testing {

class BancoConf {
public:
    // The waits that wrong passwords typed on purpose earned have passed (the tool's and the database's).
    void passaTempo()
    {
        (void)admin->exec(QStringLiteral("update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                                         "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'"),
                          {}, platform::db::Repeat::Never);
    }
    explicit BancoConf(const QString& prefixo)
    {
        db = shell::testing::bancoComEstrutura(prefixo);
        shell::testing::escreveConfIni(dir.path(), db);
        conn = shell::testing::conexaoTeste(db);
        admin = shell::testing::conexaoSuperusuario(db);
        dm = std::make_unique<TDMDados>(dir.path());
        dm->LeArqIni();
    }

    void sql(const QString& texto) { (void)admin->exec(texto, {}, platform::db::Repeat::Never); }
    [[nodiscard]] QString value(const QString& texto)
    {
        const auto r = admin->exec(texto, {}, platform::db::Repeat::Never);
        return r.rows() > 0 ? r.text(0, 0) : QString();
    }

    // A user with his password kept as the programs keep it (at the lowest count a check accepts, to be quick).
    void usuario(int id, const QString& nome, const QString& senha, const QString& ativo = QStringLiteral("SIM"))
    {
        admin->execSql(QStringLiteral("insert into usuarios (idusuario, nome, senha, ativo) values (:id, :nome, :senha, :ativo)"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("nome"), nome},
                       {QStringLiteral("senha"),
                        platform::crypto::hashPassword(senha, platform::crypto::kMinimumPasswordIterations)},
                       {QStringLiteral("ativo"), ativo}});
        // users added by the windows are numbered after these
        sql(QStringLiteral("select setval('usuarios_idusuario_seq', (select max(idusuario) from usuarios))"));
    }
    // One right row of a user.
    void acesso(int id, const QString& codigo, const QString& acesso, const QString& master = QStringLiteral("NAO"))
    {
        admin->execSql(QStringLiteral("insert into acesso (usuarioid, programa, acesso, inclui, exclui, altera, master)\n"
                                     "values (:id, :codigo, :acesso, :acesso, :acesso, :acesso, :master)"),
                      {{QStringLiteral("id"), id},
                       {QStringLiteral("codigo"), codigo},
                       {QStringLiteral("acesso"), acesso},
                       {QStringLiteral("master"), master}});
    }
    // The user's rights loaded as the login loads them.
    void loga(int id)
    {
        auto& p = dm->qryPermissao;
        p.close();
        p.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
        p.setParam(QStringLiteral("id"), id);
        p.open();
    }
    // The tool's session logged in with the database as that user, as its login window does: from then on its
    // changes of users, rights and codes are his.
    [[nodiscard]] bool entra(int id, const QString& senha)
    {
        return shell::entraNoServidor(dm->con1_config, id, senha) == shell::RespostaDireitos::Liberado;
    }
    // The administrator password, kept as the set-up keeps it.
    void senhaAdministrador(const QString& senha)
    {
        (void)shell::criaSenhaAdministrador(
            *admin, platform::crypto::hashPassword(senha, platform::crypto::kMinimumPasswordIterations));
    }

    QTemporaryDir dir;
    QString db;
    std::unique_ptr<platform::db::Connection> conn;
    std::unique_ptr<platform::db::Connection> admin;
    std::unique_ptr<TDMDados> dm;
};

} // namespace kiv::conf_tool::testing
