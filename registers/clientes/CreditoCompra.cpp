/*
 * Works on the rows of clientes_credito_compra, where a null data_utilizacao marks credit still
 * open. Giving credit inserts a row or adds to an open one. Spending closes the open rows under a
 * lock and hands the remainder back through credita. No function here begins or commits a
 * transaction, so the "for update" locks protect a sequence only when the caller has one open.
 */
#include "registers/clientes/CreditoCompra.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"

namespace kiv::registers::clientes {

using platform::Decimal;
using platform::db::Connection;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

// As numeric(15,2) keeps it.
Decimal centavos(const Decimal& d) { return d.round(2, platform::RoundingMode::HalfUp); }

QVariant dataOuHoje(Connection& conn, const QVariant& data)
{
    return data.isNull() ? conn.selectValue(QStringLiteral("select current_date")) : data;
}

} // namespace

// sum() over no rows is null, which arrives as empty text and counts as 0. No lock is taken, so
// the figure can change before it is spent; gasta adds up the rows again under its own lock.
Decimal creditoDisponivel(Connection& conn, int idCliente)
{
    return platform::db::decimalOfText(
        conn.selectValue(QStringLiteral("select sum(valor) from clientes_credito_compra"
                                        " where data_utilizacao is null and id_cliente = :c"),
                         {{QStringLiteral("c"), idCliente}})
            .toString());
}

Credito credita(Connection& conn, int idCliente, const Decimal& valor, const QString& descricao, const QVariant& data,
                Lancamento modo)
{
    const QVariant quando = dataOuHoje(conn, data);
    // Rounded before it is written: 10.005 goes in as 10.01.
    const QVariant v = QVariant::fromValue(centavos(valor));
    PgResult r;
    // Adds to the open row with the lowest id, locked by the subselect: 12.50 on a row of 30.00
    // returns 42.50.
    if (modo == Lancamento::SomaNaPrimeira)
        r = conn.exec(QStringLiteral("update clientes_credito_compra set valor = coalesce(valor, 0) + :v, data = :d, descricao = :ds"
                                     " where id_cliente_credito_compra = (select id_cliente_credito_compra from clientes_credito_compra"
                                     "  where data_utilizacao is null and id_cliente = :c"
                                     "  order by id_cliente_credito_compra limit 1 for update)"
                                     " returning id_cliente_credito_compra, valor"),
                      {{QStringLiteral("c"), idCliente}, {QStringLiteral("v"), v}, {QStringLiteral("d"), quando},
                       {QStringLiteral("ds"), descricao}},
                      Repeat::Never);
    // No rows means either NovaLinha, where r is untouched, or an update that found no open row.
    if (r.rows() == 0)
        r = conn.exec(QStringLiteral("insert into clientes_credito_compra (id_cliente, data, valor, descricao)"
                                     " values (:c, :d, :v, :ds) returning id_cliente_credito_compra, valor"),
                      {{QStringLiteral("c"), idCliente}, {QStringLiteral("v"), v}, {QStringLiteral("d"), quando},
                       {QStringLiteral("ds"), descricao}},
                      Repeat::Never);
    return {r.text(0, 0).toInt(), platform::db::decimalOfText(r.text(0, 1))};
}

bool gasta(Connection& conn, int idCliente, const Decimal& valor, const Gasto& gasto)
{
    // The lock makes a second spending of the same rows wait for this transaction.
    const PgResult abertos = conn.exec(QStringLiteral("select id_cliente_credito_compra, valor from clientes_credito_compra"
                                                      " where data_utilizacao is null and id_cliente = :c"
                                                      " order by id_cliente_credito_compra for update"),
                                       {{QStringLiteral("c"), idCliente}}, Repeat::Never);
    Decimal disponivel;
    for (int i = 0; i < abertos.rows(); ++i)
        disponivel += platform::db::decimalOfText(abertos.text(i, 1));
    const Decimal gasto_ = centavos(valor);
    if (gasto_ > disponivel)
        return false;
    const QVariant quando = dataOuHoje(conn, gasto.data);
    // Every open row is closed, even when the first would do: spending 60.00 from 50.00 and 30.00
    // marks both, and 20.00 returns below as a new row. Without the coalesce, a null description
    // would swallow the appended text.
    for (int i = 0; i < abertos.rows(); ++i)
        conn.execSql(QStringLiteral("update clientes_credito_compra set data_utilizacao = :d,"
                                    " descricao = left(coalesce(descricao, '') || :t, 100)"
                                    " where id_cliente_credito_compra = :id"),
                     {{QStringLiteral("d"), quando}, {QStringLiteral("t"), gasto.uso},
                      {QStringLiteral("id"), abertos.text(i, 0).toInt()}});
    // An exact spend leaves no remainder row.
    if (disponivel > gasto_)
        (void)credita(conn, idCliente, disponivel - gasto_, gasto.sobra, quando);
    return true;
}

bool estorna(Connection& conn, int idCredito)
{
    const platform::db::Params id {{QStringLiteral("id"), idCredito}};
    // Test and delete are one statement, so the row cannot be spent between them.
    if (conn.execSql(QStringLiteral("delete from clientes_credito_compra"
                                    " where id_cliente_credito_compra = :id and data_utilizacao is null"),
                     id)
        > 0)
        return true;
    // Nothing was deleted: a row still there was spent (false), a missing one gives true.
    return conn.selectValue(QStringLiteral("select 1 from clientes_credito_compra where id_cliente_credito_compra = :id"), id).isNull();
}

} // namespace kiv::registers::clientes
