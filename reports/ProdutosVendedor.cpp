/*
 * Sums the items of orders in state ATENDIDO per seller with one SQL statement and turns the
 * result into a printable report. produtosVendedor checks the period, runs the query and adds up
 * the totals. relatorioProdutosVendedor then takes that result with the same filter and does not
 * touch the database. A product or brand key below zero means no restriction.
 */
#include "reports/ProdutosVendedor.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::report::MemoryDataSource;

QString ProdutosVendedor::quantidadeTexto() const { return quantidade.format(u"#,##0.####"); }
QString ProdutosVendedor::totalTexto() const { return total.format(u"R$ #,##0.00"); }

ProdutosVendedor produtosVendedor(platform::db::Connection& conn, const FiltroProdutosVendedor& f)
{
    // Equal dates pass and give a one-day period, since both bounds of the query are inclusive.
    if (!f.inicio.isValid() || !f.fim.isValid() || f.inicio > f.fim)
        throw platform::report::ReportError(QStringLiteral("Data Inválida"));
    Sentenca s;
    s.linha(QStringLiteral("select v.nome as vendedor, SUM(ip.quantidade) as quantidadeT, SUM(ip.quantidade_devolvida) as quantidadeD,"
                           " SUM(ip.total) as total"));
    // No join with the cash entries: an order paid in several entries would count its items once each.
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join vendedores as v on v.codigo=p.codigo_vendedor"));
    s.linha(QStringLiteral("left join itens_pedido as ip on p.num_pedido = ip.num_pedido"));
    s.linha(QStringLiteral("left join marca as m on ip.codigo_marca = m.codigo"));
    s.linha(QStringLiteral("left join produtos as pr on ip.id_produto = pr.id_produto"));
    s.linha(QStringLiteral("where p.situacao = :situacao"));
    s.valor(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
    // A condition on a left-joined table also drops the rows where the join found nothing, so
    // orders without items vanish once a product, brand or description is given.
    if (f.produto >= 0) {
        s.linha(QStringLiteral("and ip.id_produto = :id"));
        s.valor(QStringLiteral("id"), f.produto);
    }
    if (f.marca >= 0) {
        s.linha(QStringLiteral(" and m.codigo = :codm"));
        s.valor(QStringLiteral("codm"), f.marca);
    }
    if (!f.descricao.isEmpty()) {
        // The typed text is matched as it is, its % and _ included.
        QString t = f.descricao;
        // The backslash goes first; otherwise the ones added for % and _ would be doubled. 10%_a
        // becomes 10\%\_a.
        t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        s.linha(QStringLiteral("and pr.descricao like :descricaop"));
        s.valor(QStringLiteral("descricaop"), QString(QLatin1Char('%') + t + QLatin1Char('%')));
    }
    s.linha(QStringLiteral("and p.data_pedido >= :data"));
    s.linha(QStringLiteral("and p.data_pedido<= :data2"));
    s.data(QStringLiteral("data"), f.inicio);
    s.data(QStringLiteral("data2"), f.fim);
    // Grouping is by name, so sellers with the same name share one row and orders without a seller
    // form a row of their own.
    s.linha(QStringLiteral("group by  v.nome "));
    s.linha(QStringLiteral("order by v.nome"));
    ProdutosVendedor r;
    r.linhas = leLinhas(conn, s);
    // Columns are read by their position in the select: 1 is the quantity sold, 3 the value.
    // Reordering the select changes these totals.
    for (int i = 0; i < r.linhas->rowCount(); ++i) {
        r.quantidade = r.quantidade + r.linhas->value(i, 1).value<Decimal>();
        r.total = r.total + r.linhas->value(i, 3).value<Decimal>();
    }
    return r;
}

Relatorio relatorioProdutosVendedor(const ProdutosVendedor& p, const FiltroProdutosVendedor& f)
{
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxProdutos_Vendedor");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxProdutos_Vendedor.fr3");
    // Without a search result the report gets an empty set with the same four columns. The names
    // are lower case because PostgreSQL folds unquoted aliases such as quantidadeT.
    auto linhas = p.linhas ? p.linhas
                           : std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("vendedor"), QStringLiteral("quantidadet"),
                                                                             QStringLiteral("quantidaded"), QStringLiteral("total")});
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBPesquisa"), linhas};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE PRODUTO POR VENDEDOR DE ")
                                                        + f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ATÉ ")
                                                        + f.fim.toString(QStringLiteral("dd/MM/yyyy")));
    if (f.marca >= 0)
        r.dados.textos.insert(QStringLiteral("memo6"), QStringLiteral("Marca: ") + f.nomeMarca);
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

} // namespace kiv::reports
