/*
 * Gives out product numbers and maintains the barcodes and supplier codes of products. Where two
 * sessions could choose the same value, a PostgreSQL advisory lock held to the end of the
 * transaction makes them take turns. proximoCodigoProduto insists on the caller's transaction,
 * while adicionaCodigoBarras joins one or opens its own. The supplier code functions take no lock
 * and work with single statements.
 */
#include "registers/produtos/CodigosProduto.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/Bloqueios.h"
#include "registers/produtos/MovimentoEstoque.h"

#include <optional>

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

// Returns the highest numeric code plus one, as text.
QString proximoCodigoProduto(Connection& conn)
{
    // The lock ends with its transaction. Without an open one it would be gone right after the
    // select, and two sessions could get the same number before either had saved its product.
    if (!conn.inTransaction())
        throw EstoqueError("the product code is taken inside the transaction that saves the product");
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, :chave)"),
                 Params{{QStringLiteral("area"), bloqueio::kArea}, {QStringLiteral("chave"), bloqueio::kCodigoProduto}});
    // Only codes made of 1 to 19 digits count, spaces around them aside. With "7", " 0012 " and
    // "X99" stored, the result is 13; with no numeric code at all it is 1. The numeric type leaves
    // room for the step from 19 nines to a 20-digit number.
    const auto r = conn.exec(QStringLiteral("select coalesce(max(btrim(codigo_produto)::numeric), 0) + 1"
                                            " from produtos where btrim(codigo_produto) ~ '^[0-9]{1,19}$'"),
                             {}, Repeat::Never);
    return r.text(0, 0);
}

// Adds a barcode unless some product already has it, whatever the product or brand.
InclusaoCodigoBarras adicionaCodigoBarras(Connection& conn, int idProduto, int idMarca,
                                            const QString& codigoBarras)
{
    // Stays empty when the caller already has a transaction. The insert then becomes final only
    // with the caller's own commit.
    std::optional<Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    Params p{{QStringLiteral("codigo"), codigoBarras}};
    // The value kSemGtin skips both lock and check, so many products can carry it.
    if (codigoBarras != kSemGtin) {
        // The lock comes before the look-up, so a second session adding the same code waits here
        // until the first one's transaction ends. Two different codes with the same hash merely
        // wait for each other.
        conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, hashtext(:codigo))"),
                     Params{{QStringLiteral("area"), bloqueio::kArea}, {QStringLiteral("codigo"), codigoBarras}});
        const auto existe = conn.exec(QStringLiteral("select 1 from produtos_codigo_barras"
                                                     " where codigo_barras = :codigo limit 1"),
                                      p, Repeat::Never);
        // Nothing has been written at this point, so the function's own transaction can end
        // without a commit.
        if (existe.rows() > 0)
            return InclusaoCodigoBarras::JaExiste;
    }
    p.add(QStringLiteral("id_produto")).setAsInteger(idProduto);
    p.add(QStringLiteral("id_marca")).setAsInteger(idMarca);
    conn.execSql(QStringLiteral("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras)"
                                " values (:id_produto, :id_marca, :codigo)"),
                 p);
    // Commits only a transaction opened here; committing the caller's would cut its work in two.
    if (propria)
        propria->commit();
    return InclusaoCodigoBarras::Incluido;
}

InclusaoCodigoFornecedor adicionaCodigoFornecedor(Connection& conn, int idProduto, int codigoMarca,
                                                    int codigoFornecedor, const QString& codigoProdFornec)
{
    // The supplier's code is stored in capitals, so "ab1" and "AB1" count as the same code.
    const Params p{{QStringLiteral("p"), idProduto},
                   {QStringLiteral("m"), codigoMarca},
                   {QStringLiteral("f"), codigoFornecedor},
                   {QStringLiteral("c"), codigoProdFornec.toUpper()}};
    // the existing row wins quietly; with the unique index the insert cannot store a second one
    const qint64 linhas = conn.execSql(
        QStringLiteral("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
                       " values (:p, :m, :f, :c) on conflict do nothing"),
        p);
    // "on conflict do nothing" reports 0 rows when the code was already there and 1 when it was
    // added.
    return linhas == 1 ? InclusaoCodigoFornecedor::Incluido : InclusaoCodigoFornecedor::JaExiste;
}

// All four values must match for a row to go. A null among them matches nothing in SQL, so nothing
// is deleted then.
void apagaCodigoFornecedor(Connection& conn, const QVariant& idProduto, const QVariant& codigoMarca,
                           const QVariant& codigoFornecedor, const QVariant& codigoProdutoFornecedor)
{
    conn.execSql(QStringLiteral("delete from fornec_itens_estoque where codigo = :c and codigo_marca = :m"
                                " and codigo_fornecedor = :f and codigo_prod_fornec = :cod"),
                 {{QStringLiteral("c"), idProduto},
                  {QStringLiteral("m"), codigoMarca},
                  {QStringLiteral("f"), codigoFornecedor},
                  {QStringLiteral("cod"), codigoProdutoFornecedor}});
}

void apagaCodigoBarras(Connection& conn, int idCodigoBarras)
{
    conn.execSql(QStringLiteral("delete from produtos_codigo_barras where id_produto_codigo_barra = :id"),
                 {{QStringLiteral("id"), idCodigoBarras}});
}

// Sets the supplier's code for a product and brand, replacing the one already there.
void gravaCodigoFornecedor(Connection& conn, int idProduto, int codigoMarca, int codigoFornecedor,
                           const QString& codigoProdutoFornecedor)
{
    const Params p {{QStringLiteral("codigo"), idProduto},
                    {QStringLiteral("marca"), codigoMarca},
                    {QStringLiteral("fornecedor"), codigoFornecedor},
                    {QStringLiteral("prod"), codigoProdutoFornecedor}};
    const qint64 n = conn.execSql(QStringLiteral("update fornec_itens_estoque set codigo_prod_fornec = :prod"
                                                 " where codigo = :codigo and codigo_marca = :marca"
                                                 " and codigo_fornecedor = :fornecedor"),
                                  p);
    // No row updated means this supplier had no code yet for the product and brand, so one is
    // inserted with the same parameters.
    if (n == 0)
        conn.execSql(QStringLiteral("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor,"
                                    " codigo_prod_fornec) values (:codigo, :marca, :fornecedor, :prod)"),
                     p);
}

} // namespace kiv::registers::produtos
