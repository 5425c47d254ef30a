#include "invoicing/telas/SenhaEspecial.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "shell/uPermissoes.h"

#include <optional>

namespace kiv::invoicing::telas {

using platform::db::Params;

bool confereSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    if (senha.isEmpty())
        return false;
    platform::db::Query q(conn, QStringLiteral("select permite from configuracao where chave= :chave order by id_configuracao"));
    q.setParam(QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial));
    q.open();
    return shell::TentativasSenha::confere(conn, QStringLiteral("senha especial"), [&] {
        return !q.isEmpty() && platform::crypto::verifyPassword(senha, q.fieldByName(QStringLiteral("permite")).asString());
    }) == shell::TentativasSenha::Resultado::Confere;
}

void gravaSenhaEspecial(platform::db::Connection& conn, const QString& senha)
{
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    const Params chave {{QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial)}};
    conn.execSql(QStringLiteral("delete from configuracao where chave= :chave"), chave);
    conn.execSql(QStringLiteral("insert into configuracao (chave, permite, descricao) values (:chave, :hash,"
                                " 'Senha especial das notas de saída')"),
                 {{QStringLiteral("chave"), QString::fromLatin1(kChaveSenhaEspecial)},
                  {QStringLiteral("hash"), platform::crypto::hashPassword(senha)}});
    if (propria)
        propria->commit();
}

} // namespace kiv::invoicing::telas
