/*
 * Stores the links between interchangeable stock rows in convert_itens_estoque and reads them back
 * for display. A link is a directed row from one product and brand to another, so similarity both
 * ways takes two rows; a link to an unregistered code carries the code as text and a null
 * id_produto_conversao. criaSimilares and adicionaSimilarNaoCadastrado take the same advisory lock
 * before they check and insert, so they run one after the other. excluiSimilar has its own
 * transaction without that lock, and detalheLinha only reads.
 */
#include "registers/produtos/Similares.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/Bloqueios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {

// Inserts the link a → b unless it is there.
void garante(Connection& conn, const ItemEstoque& a, const ItemEstoque& b)
{
    // The test and the insert are one statement, yet two open transactions could still both find
    // nothing and both insert. The advisory lock taken by criaSimilares prevents that, so call
    // this only while it is held.
    conn.execSql(QStringLiteral("insert into convert_itens_estoque (id_produto, id_marca, id_produto_conversao,"
                                " id_marca_conversao)"
                                " select :ap, :am, :bp, :bm where not exists (select 1 from convert_itens_estoque"
                                " where id_produto = :ap and id_marca = :am and id_produto_conversao = :bp"
                                " and id_marca_conversao = :bm)"),
                 Params{{QStringLiteral("ap"), a.idProduto},
                        {QStringLiteral("am"), a.idMarca},
                        {QStringLiteral("bp"), b.idProduto},
                        {QStringLiteral("bm"), b.idMarca}});
}

Decimal decimalJson(const QJsonValue& v)
{
    // A JSON null, such as the stock of a link with no estoque row, gives an empty text and so
    // becomes 0. A JSON number would give an empty text too, which is why the query casts its
    // amounts to text.
    const QString t = v.toString();
    return t.isEmpty() ? Decimal(0) : Decimal::parse(t, QLatin1Char('.'));
}

} // namespace

// Links each marked item to the main one, then to what the main one is linked to by then. With
// main P and marked A and B of three products, and no earlier links, the first pass stores P-A and
// the second P-B and A-B; both directions make six rows.
void criaSimilares(Connection& conn, const ItemEstoque& principal, const QList<ItemEstoque>& marcados)
{
    Transaction tx(conn);
    // The lock must come before the first existence test. It has no unlock call: PostgreSQL
    // releases it when the transaction ends, so a waiting session goes on only once these links
    // are committed or rolled back.
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, :chave)"),
                 Params{{QStringLiteral("area"), bloqueio::kArea}, {QStringLiteral("chave"), bloqueio::kSimilares}});
    for (qsizetype i = 0; i < marcados.size(); ++i) {
        const ItemEstoque& x = marcados[i];
        if (x == principal)
            continue;
        garante(conn, principal, x);
        garante(conn, x, principal);
        // the links of the main item, those just made included
        const auto ligados = conn.exec(QStringLiteral("select id_produto_conversao, id_marca_conversao"
                                                      " from convert_itens_estoque"
                                                      " where id_produto = :p and id_marca = :m"
                                                      " and id_produto_conversao is not null"
                                                      " order by id_convert_itens_estoque"),
                                       Params{{QStringLiteral("p"), principal.idProduto},
                                              {QStringLiteral("m"), principal.idMarca}},
                                       Repeat::Never);
        // The list is read again for each marked item, so it holds the items linked in earlier
        // passes. Unregistered codes are filtered out in the query, since their null product
        // number has no stock row to link.
        for (int r = 0; r < ligados.rows(); ++r) {
            const ItemEstoque s{ligados.text(r, 0).toInt(), ligados.text(r, 1).toInt()};
            // The item just linked to the main one is in this list too, and without this test it
            // would be linked to itself. The comparison is by product alone, so other brands of
            // the same product are passed over as well.
            if (s.idProduto == x.idProduto)
                continue;
            garante(conn, s, x);
            garante(conn, x, s);
        }
        // Often this pair exists by now and nothing is inserted. It matters for neighbours that
        // are two brands of one product, say (2, 1) then (2, 2), which the loop above passes over.
        if (i > 0) {
            const ItemEstoque& anterior = marcados[i - 1];
            garante(conn, x, anterior);
            garante(conn, anterior, x);
        }
    }
    tx.commit();
}

InclusaoSimilar adicionaSimilarNaoCadastrado(Connection& conn, const ItemEstoque& principal, const QString& codigo,
                                             int marca)
{
    Transaction tx(conn);
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(:area, :chave)"),
                 Params{{QStringLiteral("area"), bloqueio::kArea}, {QStringLiteral("chave"), bloqueio::kSimilares}});
    // For a registered similar the product's present code is compared, not a code kept in the
    // link; the left join keeps unregistered links, whose own code is then used.
    const auto existe = conn.exec(QStringLiteral("select 1 from convert_itens_estoque c"
                                                 " left join produtos s on s.id_produto = c.id_produto_conversao"
                                                 " where c.id_produto = :p"
                                                 " and coalesce(s.codigo_produto, c.codigo_produto) = :codigo limit 1"),
                                  Params{{QStringLiteral("p"), principal.idProduto}, {QStringLiteral("codigo"), codigo}},
                                  Repeat::Never);
    // Leaves without a commit: nothing has been written, and the lock goes with the transaction.
    if (existe.rows() > 0)
        return InclusaoSimilar::JaCadastrado;
    // id_produto_conversao is left out on purpose: its null marks an unregistered code, and both
    // criaSimilares and excluiSimilar test for it.
    conn.execSql(QStringLiteral("insert into convert_itens_estoque (id_produto, id_marca, codigo_produto,"
                                " id_marca_conversao) values (:p, :m, :codigo, :marca)"),
                 Params{{QStringLiteral("p"), principal.idProduto},
                        {QStringLiteral("m"), principal.idMarca},
                        {QStringLiteral("codigo"), codigo},
                        {QStringLiteral("marca"), marca}});
    tx.commit();
    return InclusaoSimilar::Incluido;
}

void excluiSimilar(Connection& conn, const LinkSimilar& link)
{
    Transaction tx(conn);
    // The three numbers common to both deletes; each delete adds its own fourth value to a copy.
    const Params chave{{QStringLiteral("p"), link.idProduto},
                       {QStringLiteral("m"), link.idMarca},
                       {QStringLiteral("mc"), link.idMarcaConversao}};
    Params registrado = chave;
    // In SQL a null never equals a value, so this delete cannot touch an unregistered link,
    // whatever number is passed.
    registrado.add(QStringLiteral("pc")).setAsInteger(link.idProdutoConversao);
    conn.execSql(QStringLiteral("delete from convert_itens_estoque where id_produto = :p and id_marca = :m"
                                " and id_produto_conversao = :pc and id_marca_conversao = :mc"),
                 registrado);
    // The "is null" condition keeps a registered link that happens to carry the same code text out
    // of this delete.
    Params codigo = chave;
    codigo.add(QStringLiteral("c")).setAsString(link.codigoProduto);
    conn.execSql(QStringLiteral("delete from convert_itens_estoque where id_produto = :p and id_marca = :m"
                                " and id_produto_conversao is null and codigo_produto = :c"
                                " and id_marca_conversao = :mc"),
                 codigo);
    tx.commit();
}

// Three subqueries in one select fetch the similars, supplier codes and photo in a single round
// trip. Links of all the product's brands are included. A net price is price less discount: 200
// with 5 percent gives 190, and a null discount counts as 0.
DetalheLinha detalheLinha(Connection& conn, int idProduto)
{
    // Amounts travel as text inside the JSON so they stay exact.
    static const QString sql = QStringLiteral(
        "select"
        " (select json_agg(json_build_object('marca', rtrim(m.marca), 'codigo', coalesce(nullif(c.codigo_produto, ''),"
        "   s.codigo_produto), 'codigo_original', rtrim(s.codigo_original), 'estoque', e.estoque::text,"
        "   'qtde_desconto', e.qtde_desconto::text, 'preco_custo', e.preco_custo::text,"
        "   'preco_varejo', e.preco_varejo::text, 'preco_atacado', e.preco_atacado::text,"
        "   'liquido_varejo', (e.preco_varejo - e.preco_varejo * coalesce(e.desconto_varejo, 0) / 100)::text,"
        "   'liquido_atacado', (e.preco_atacado - e.preco_atacado * coalesce(e.desconto_atacado, 0) / 100)::text)"
        "   order by e.preco_varejo - e.preco_varejo * coalesce(e.desconto_varejo, 0) / 100,"
        "   c.id_convert_itens_estoque)"
        "  from convert_itens_estoque c"
        "  left join marca m on m.codigo = c.id_marca_conversao"
        "  left join produtos s on s.id_produto = c.id_produto_conversao"
        "  left join estoque e on e.codigo = c.id_produto_conversao and e.codigo_marca = c.id_marca_conversao"
        "  where c.id_produto = :id),"
        " (select json_agg(rtrim(f.codigo_prod_fornec) order by f.codigo_fornecedor)"
        "  from fornec_itens_estoque f where f.codigo = :id),"
        " (select i.imagem from produtos_imagem i where i.id_produto = :id order by i.id_produto_imagem limit 1)");
    // The outer select has no from clause, so exactly one row comes back even for an unknown
    // product, and the cells can be tested without checking the row count.
    const auto r = conn.exec(sql, Params{{QStringLiteral("id"), idProduto}}, Repeat::IfSafe,
                             QStringLiteral("detalhe_linha"));
    DetalheLinha d;
    // json_agg over no rows gives null rather than an empty array, so null here means no similars.
    // The array keeps the order set in the query.
    if (!r.isNull(0, 0)) {
        const auto lista = QJsonDocument::fromJson(r.text(0, 0).toUtf8()).array();
        for (const auto& v : lista) {
            const QJsonObject o = v.toObject();
            SimilarExibido s;
            s.marca = o.value(QLatin1String("marca")).toString();
            s.codigo = o.value(QLatin1String("codigo")).toString();
            s.codigoOriginal = o.value(QLatin1String("codigo_original")).toString();
            s.estoque = decimalJson(o.value(QLatin1String("estoque")));
            s.qtdeDesconto = decimalJson(o.value(QLatin1String("qtde_desconto")));
            s.precoCusto = decimalJson(o.value(QLatin1String("preco_custo")));
            s.precoVarejo = decimalJson(o.value(QLatin1String("preco_varejo")));
            s.precoAtacado = decimalJson(o.value(QLatin1String("preco_atacado")));
            s.precoLiquidoVarejo = decimalJson(o.value(QLatin1String("liquido_varejo")));
            s.precoLiquidoAtacado = decimalJson(o.value(QLatin1String("liquido_atacado")));
            d.similares << s;
        }
    }
    if (!r.isNull(0, 1))
        for (const auto& v : QJsonDocument::fromJson(r.text(0, 1).toUtf8()).array())
            d.codigosFornecedor << v.toString();
    if (!r.isNull(0, 2))
        d.foto = r.text(0, 2);
    return d;
}

// Deletes by the link's own key, so the reverse link, being another row, stays. It opens no
// transaction of its own.
void apagaSimilar(Connection& conn, const QVariant& idConvertItensEstoque)
{
    conn.execSql(QStringLiteral("delete from convert_itens_estoque where id_convert_itens_estoque = :id"),
                 {{QStringLiteral("id"), idConvertItensEstoque}});
}

} // namespace kiv::registers::produtos
