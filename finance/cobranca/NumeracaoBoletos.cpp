#include "finance/cobranca/NumeracaoBoletos.h"

#include "finance/cobranca/SqlCobranca_p.h"

namespace kiv::finance::cobranca {

using namespace detalhe;

namespace {

// Creates the account's counter row when missing; a concurrent creator wins and we use its row.
void garanteContador(platform::db::Connection& c, int idBanco)
{
    c.execSql(QStringLiteral(
                  "insert into boletos_contadores (id_banco, ultimo_nosso_numero, ultima_remessa)"
                  " select :id, coalesce((select max(cast(numero_no_banco as bigint)) from contas_receber"
                  " where id_banco= :id and numero_no_banco ~ '^[0-9]{1,18}$'), 0), 0"
                  " on conflict (id_banco) do nothing"),
              parametros({{"id", idBanco}}));
}

} // namespace

qint64 proximoNossoNumero(platform::db::Connection& conexao, int idBanco)
{
    garanteContador(conexao, idBanco);
    const auto l = linha(conexao,
                         QStringLiteral("update boletos_contadores set ultimo_nosso_numero= coalesce(ultimo_nosso_numero, 0) + 1"
                                        " where id_banco= :id returning ultimo_nosso_numero"),
                         parametros({{"id", idBanco}}));
    return l ? l->value(QStringLiteral("ultimo_nosso_numero")).toLongLong() : 0;
}

int proximaRemessa(platform::db::Connection& conexao, int idBanco)
{
    garanteContador(conexao, idBanco);
    const auto l = linha(conexao,
                         QStringLiteral("update boletos_contadores set ultima_remessa= coalesce(ultima_remessa, 0) + 1"
                                        " where id_banco= :id returning ultima_remessa"),
                         parametros({{"id", idBanco}}));
    return l ? l->value(QStringLiteral("ultima_remessa")).toInt() : 0;
}

} // namespace kiv::finance::cobranca
