/*
 * Writes the customer record and the rows that hang from it, one function for each kind of change,
 * with values bound as parameters. insereCliente stores the record and passes its new id to
 * insereSatelitesCliente, which creates the rows that later updates such as gravaLimiteCredito
 * expect to find. No function here opens a transaction, so those with several statements are whole
 * only inside one of the caller's.
 */
#include "registers/clientes/ClientesGravacao.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace kiv::registers::clientes {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Query;

// The band's two limits are bound as decimal text, which avoids a detour through binary floating
// point.
void insereCondicao(Connection& conn, const QVariant& idCliente, const QVariant& idCondicao, const Decimal& inicial, const Decimal& final_)
{
    conn.execSql(QStringLiteral("insert into clientes_condicao (id_cliente, id_condicao, valori, valorf) "
                                "values (:id, :condicao, :valori, :valorf)"),
                 {{QStringLiteral("id"), idCliente}, {QStringLiteral("condicao"), idCondicao},
                  {QStringLiteral("valori"), inicial.toString()}, {QStringLiteral("valorf"), final_.toString()}});
}

// Takes the key of the condition row itself, not the customer's, so his other bands stay.
void apagaCondicao(Connection& conn, const QVariant& idClienteCondicao)
{
    conn.execSql(QStringLiteral("delete from clientes_condicao where id_cliente_condicao = :id"),
                 {{QStringLiteral("id"), idClienteCondicao}});
}

void gravaLimiteCredito(Connection& conn, const QVariant& idCliente, const QVariant& idUsuario, const QDateTime& quando,
                        const Decimal& limite, const QString& observacao)
{
    // An update alone: it relies on the credit row that insereSatelitesCliente created with limit
    // 0.
    Query altera(conn, QStringLiteral("update clientes_valor_credito set limite = :limite where id_cliente = :id"));
    altera.paramByName(QStringLiteral("limite")).setAsDecimal(limite);
    altera.setParam(QStringLiteral("id"), idCliente);
    altera.execSql();
    // The history row repeats the new limit, and its date and time both come from the one moment
    // passed in, so they cannot fall on different sides of midnight.
    Query historico(conn, QStringLiteral("insert into clientes_historico_credito (id_cliente, id_usuario, data,"
                                         " hora, valor, observacao) values (:id, :usuario, :data, :hora,"
                                         " :valor, :observacao)"));
    historico.setParam(QStringLiteral("id"), idCliente);
    historico.setParam(QStringLiteral("usuario"), idUsuario);
    historico.setParam(QStringLiteral("data"), quando.date());
    historico.setParam(QStringLiteral("hora"), quando.time());
    historico.paramByName(QStringLiteral("valor")).setAsDecimal(limite);
    historico.setParam(QStringLiteral("observacao"), observacao);
    historico.execSql();
}

// The customer row must already be stored and visible on this connection, because the delivery
// address is selected from it; with no such row that insert would add nothing.
void insereSatelitesCliente(Connection& conn, const QVariant& idCliente)
{
    const platform::db::Params id {{QStringLiteral("id"), idCliente}};
    // Only the key is given here; the other columns take the defaults of their tables.
    for (const char* tabela : {"clientes_cobranca", "clientes_contatos", "clientes_credito"})
        conn.execSql(QStringLiteral("insert into %1 (id_cliente) values (:id)").arg(QLatin1String(tabela)), id);
    conn.execSql(QStringLiteral("insert into clientes_entrega (id_cliente, endereco, numero, complemento, bairro, cep,"
                                " cidade, uf, codigo_municipio_ibge) select id_cliente, endereco, numero, complemento,"
                                " bairro, trim(cep), cidade, uf, codigo_municipio_ibge from clientes"
                                " where id_cliente = :id"),
                 id);
    conn.execSql(QStringLiteral("insert into clientes_valor_credito (id_cliente, num_max_dias, limite) values (:id, 0, 0)"), id);
}

namespace {

// Each map key serves as column name and as placeholder name, so the parameters fit the statements
// built from the same map.
platform::db::Params parametros(const QVariantMap& colunas)
{
    platform::db::Params p;
    for (auto i = colunas.cbegin(); i != colunas.cend(); ++i)
        p.add(i.key()).setValue(i.value());
    return p;
}

} // namespace

// A map with nome and cidade becomes "insert into clientes (cidade, nome) values (:cidade,
// :nome)". The map is sorted by key, so the column list and the placeholder list run in the same
// order.
int insereCliente(Connection& conn, const QVariantMap& colunas)
{
    QStringList marcas;
    for (const QString& n : colunas.keys())
        marcas << QLatin1Char(':') + n;
    const int id = conn.selectValue(QStringLiteral("insert into clientes (%1) values (%2) returning id_cliente")
                                        .arg(colunas.keys().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                    parametros(colunas))
                       .toInt();
    // Comes second because the satellite rows need the id the database has just returned.
    insereSatelitesCliente(conn, id);
    return id;
}

// Columns missing from the map keep their values. The map must hold at least one column, or the
// "set" list would be empty and the statement invalid.
void alteraCliente(Connection& conn, const QVariant& idCliente, const QVariantMap& colunas)
{
    QStringList sets;
    for (const QString& n : colunas.keys())
        sets << n + QStringLiteral(" = :") + n;
    platform::db::Params p = parametros(colunas);
    // A parameter name of its own, so it does not clash with an id_cliente that may be among the
    // columns.
    p.add(QStringLiteral("id_cliente_alterado")).setValue(idCliente);
    conn.execSql(QStringLiteral("update clientes set %1 where id_cliente = :id_cliente_alterado").arg(sets.join(QStringLiteral(", "))), p);
}

// "is distinct from" treats null as a value: a date replaces a null, null replaces a date, and
// null over null writes nothing. A plain <> would yield null in those cases and skip the row.
void gravaUltimoPedido(Connection& conn, const QVariant& idCliente, const QVariant& data)
{
    // Written only when it changes: the walk-in customer's row is not locked by every counter's order of the day.
    Query q(conn, QStringLiteral("update clientes set data_ult_pedido = :d where id_cliente = :c"
                                 " and data_ult_pedido is distinct from :d"));
    q.setParam(QStringLiteral("d"), data);
    q.setParam(QStringLiteral("c"), idCliente);
    q.execSql();
}

// Stores the name and document text as given; the file itself is not touched here.
void insereAnexo(Connection& conn, const QString& nome, const QString& documento, int idCliente, const QDate& data,
                 const QVariant& idUsuario)
{
    Query q(conn, QStringLiteral("insert into clientes_anexo (nome, documento, id_cliente, data, id_usuario)"
                                 " values (:nome, :documento, :id_cliente, :data, :id_usuario)"));
    q.setParam(QStringLiteral("nome"), nome);
    q.setParam(QStringLiteral("documento"), documento);
    q.setParam(QStringLiteral("id_cliente"), idCliente);
    q.setParam(QStringLiteral("data"), data);
    q.setParam(QStringLiteral("id_usuario"), idUsuario);
    q.execSql();
}

} // namespace kiv::registers::clientes
