/*
 * Hands out boleto numbers and remittance sequences from one counter row per bank account in
 * `boletos_contadores`, and stamps the number on a title. Both counters follow the same path:
 * garanteContador makes sure the row exists, then a single update adds one and returns the result.
 * numeraTituloNoBanco draws from the first counter when the title has no number it can keep. The
 * calls belong inside the caller's transaction, so that a number drawn and the title carrying it
 * stand or fall together.
 */
#include "finance/cobranca/NumeracaoBoletos.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace kiv::finance::cobranca {

using namespace detalhe;

namespace {

// Creates the account's counter row when missing; a concurrent creator wins and we use its row.
void garanteContador(platform::db::Connection& c, int idBanco)
{
    // The pattern keeps the cast within bigint: 18 digits fit, and texts with letters are left
    // out. With titles numbered 98, 120 and 'A7' the row starts at 120 and the next number is 121;
    // with none it starts at 0.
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

void numeraTituloNoBanco(platform::db::Connection& conexao, int idContasReceber, int idBanco)
{
    using platform::db::Query;
    // The row lock makes a second station wait here, so it then sees the number the first one
    // gave.
    Query t(conexao, QStringLiteral("select id_banco, numero_no_banco, boleto from contas_receber"
                                    " where id_contas_receber= :id for update"));
    t.setParam(QStringLiteral("id"), idContasReceber);
    t.open();
    const QString status = t.fieldByName(QStringLiteral("boleto")).asString().trimmed();
    const QString atual = t.fieldByName(QStringLiteral("numero_no_banco")).asString().trimmed();
    const bool mesmoBanco = !t.isEmpty() && t.fieldByName(QStringLiteral("id_banco")).asInteger() == idBanco
                            && !atual.isEmpty()
                            && (status == QLatin1String("GERADO") || status == QLatin1String("ACEITO"));
    Query up(conexao, QStringLiteral("update contas_receber set numero_no_banco= :nb, id_banco= :banco,"
                                     " despesa_bancaria= 0, boleto= :boleto where id_contas_receber= :id"));
    // The counter is touched only when the title cannot keep its number, so a repeated run uses up
    // none.
    up.setParam(QStringLiteral("nb"), mesmoBanco ? atual : QString::number(proximoNossoNumero(conexao, idBanco)));
    up.setParam(QStringLiteral("banco"), idBanco);
    up.setParam(QStringLiteral("boleto"), mesmoBanco ? status : QStringLiteral("GERADO"));
    up.setParam(QStringLiteral("id"), idContasReceber);
    up.execSql();
}

} // namespace kiv::finance::cobranca
