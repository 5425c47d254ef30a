/*
 * Builds the invoice search out of optional filters, adding each SQL condition together with its
 * bound parameter, so the typed number never becomes part of the statement. A second query reads
 * the items of one invoice with product and brand names; its left joins keep an item whose product
 * or brand row is missing.
 */
#include "purchasing/pedidos/ConsultaNfEntrada.h"

#include "purchasing/pedidos/Sql_p.h"

namespace kiv::purchasing::pedidos {

using namespace detalhe;

QList<LinhaNf> pesquisaNfEntrada(platform::db::Connection& c, const QString& numero, int fornecedor, int produto)
{
    QString sql = QStringLiteral("select n.*, f.razao_social from nf_entrada n left join fornecedores f on f.codigo = n.id_fornecedor");
    platform::db::Params p;
    if (produto > 0) {
        sql += QStringLiteral(" join nf_entrada_itens i on i.id_nf_entrada = n.id_nf_entrada and i.id_produto = :produto");
        p.add(QStringLiteral("produto")).setValue(produto);
    }
    // A condition that holds for each row, so the filters below can all start with "and",
    // whichever of them are used.
    sql += QStringLiteral(" where true");
    if (!numero.trimmed().isEmpty()) {
        sql += QStringLiteral(" and n.numero_nf = :numero");
        // Text that is not a number converts to 0 and is searched as invoice number 0.
        p.add(QStringLiteral("numero")).setValue(numero.trimmed().toLongLong());
    }
    if (fornecedor > 0) {
        sql += QStringLiteral(" and n.id_fornecedor = :f");
        p.add(QStringLiteral("f")).setValue(fornecedor);
    }
    // PostgreSQL puts nulls first in descending order; invoices without a number go to the end
    // instead.
    sql += QStringLiteral(" order by n.numero_nf desc nulls last, n.id_nf_entrada desc");
    return linhas(c, sql, p);
}

QList<LinhaNf> itensNfEntrada(platform::db::Connection& c, int idNf)
{
    return linhas(c,
                  QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca from nf_entrada_itens i left join produtos p"
                                 " on p.id_produto = i.id_produto left join marca m on m.codigo = i.id_marca where i.id_nf_entrada = :id"
                                 " order by i.id_nf_entrada_itens"),
                  parametros({{"id", idNf}}));
}

} // namespace kiv::purchasing::pedidos
