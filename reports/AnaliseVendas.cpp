/*
 * Builds four sales reports as data, without showing them. Each report function puts its SQL
 * together in a `Sentenca` with named values, reads the rows through `leLinhas` and returns a
 * `Relatorio` with the template name, the row sets and the heading texts. Set and memo names are
 * the link to the templates, so they must change together with them. The three reports over a date
 * range check it first. Percentages called `margem` are markups on cost, price / cost - 1, not
 * shares of the price.
 */
#include "reports/AnaliseVendas.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;

// Runs two statements over the same closed `os` rows and period: services by service group and
// parts by product group. They stay apart because joining both kinds of item in one statement
// would multiply the rows of each by the other.
Relatorio faturamentoGrupo(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& fantasia)
{
    validaPeriodo(inicio, fim);
    Sentenca sv;
    sv.linha(QStringLiteral("select gs.descricao, sum(os.preco * os.quantidade) as preco"));
    sv.linha(QStringLiteral("from os as o"));
    // Here `o` is the `os` row and the alias `os` is its `os_servicos` row, so price and quantity
    // come from the service line. The left joins gather services without a group under a null
    // description.
    sv.linha(QStringLiteral("left join os_servicos as os on os.id_os = o.id_os"));
    sv.linha(QStringLiteral("left join servicos as s on s.codigo = os.id_servico"));
    sv.linha(QStringLiteral("left join grupos_servicos as gs on gs.id_grupos_servicos = s.id_grupos_servicos"));
    sv.linha(QStringLiteral("where o.situacao = :situacao"));
    sv.valor(QStringLiteral("situacao"), QStringLiteral("FECHADA"));
    periodo(sv, QStringLiteral("o.data_fechamento"), inicio, fim);
    sv.linha(QStringLiteral("group by gs.descricao"));
    sv.linha(QStringLiteral("order by gs.descricao"));

    // Each part once, with its sale's movement of the closing day: joined to every such movement,
    // an item would count once per movement. The markup comes from the sums, never a sum of markups,
    // and a group without cost has none.
    Sentenca pc;
    // Two parts with movement prices 150 and 60 and costs 100 and 50 give (210 / 150 - 1) * 100 =
    // 40, where the mean of their markups would be 35. `total` comes from the item but `margem`
    // from the movement's own price, so the two need not agree.
    pc.linha(QStringLiteral("select ng.grupo1 as grupo, sum(ip.total) as total, sum(m.preco_custo) as precocusto,"
                            " case when coalesce(sum(m.preco_custo), 0) = 0 then null"
                            " else (sum(m.preco) / sum(m.preco_custo) - 1) * 100 end as margem"));
    pc.linha(QStringLiteral("from os as o"));
    // An inner join: an `os` row without parts adds nothing to this set.
    pc.linha(QStringLiteral("join itens_pedido as ip on ip.num_pedido = o.num_pedido_pecas"));
    pc.linha(QStringLiteral("left join produtos as p on p.id_produto = ip.id_produto"));
    pc.linha(QStringLiteral("left join nivel_grupo1 as ng on ng.codigo_grupo1 = p.codigo_grupo1"));
    // The highest id wins when the day has several movements. `on true` with the left join keeps a
    // part that has no movement; its cost is null and the sums pass over it.
    pc.linha(QStringLiteral("left join lateral (select em.preco, em.preco_custo from estoque_movimentacao as em"
                            " where em.id_produto = ip.id_produto and em.num_documento = o.num_pedido_pecas::text"
                            " and em.tipo_dcto = 'PE' and em.data = o.data_fechamento order by em.id_estoque_movimentacao desc limit 1) as m on true"));
    pc.linha(QStringLiteral("where o.situacao = :situacao"));
    pc.valor(QStringLiteral("situacao"), QStringLiteral("FECHADA"));
    periodo(pc, QStringLiteral("o.data_fechamento"), inicio, fim);
    // `is distinct from` treats null as a value. With `<>`, an empty `id_produto_os` would make
    // the test null and drop every part.
    pc.linha(QStringLiteral("and ip.id_produto is distinct from (select id_produto_os from empresa limit 1)"));
    pc.linha(QStringLiteral("group by ng.grupo1"));
    pc.linha(QStringLiteral("order by ng.grupo1"));

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxFaturamento_Grupo");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxFaturamento_Grupo.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBServicos"), leLinhas(conn, sv)} << Conjunto {QStringLiteral("frxDBProdutos"), leLinhas(conn, pc)};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE FATURAMENTO POR GRUPO - DE ") + dma(inicio) + QStringLiteral(" ATÉ ") + dma(fim));
    r.dados.textos.insert(QStringLiteral("memo20"), fantasia);
    return r;
}

// Lists active customers whose last order lies before a limit date, with the value of their latest
// served order.
Relatorio clientesSemCompra(platform::db::Connection& conn, const FiltroClientesSemCompra& f)
{
    bool ok = false;
    const int dias = f.dias.trimmed().toInt(&ok);
    Sentenca s;
    // `distinct on` keeps the first row per customer, and the descending number makes that the
    // newest served order. One row per customer means the join below cannot list anyone twice. The
    // date shown comes from `clientes`, not from this order.
    s.linha(QStringLiteral("with ultimos_pedidos as (select distinct on (p.codigo_cliente) p.codigo_cliente, p.total_liquido"
                           " from pedidos as p where p.situacao = :situacao order by p.codigo_cliente, p.num_pedido desc)"));
    s.valor(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
    s.linha(QStringLiteral("select c.nome, c.cidade, c.telefone1, c.data_ult_pedido, u.total_liquido"));
    s.linha(QStringLiteral("from clientes as c"));
    s.linha(QStringLiteral("left join ultimos_pedidos as u on u.codigo_cliente = c.id_cliente"));
    s.linha(QStringLiteral("where c.ativo = :ativo"));
    s.valor(QStringLiteral("ativo"), QStringLiteral("SIM"));
    // The parentheses hold the OR together; without them a customer with no date would be listed
    // even when inactive. Without the option such customers drop out, as null is never less than a
    // date.
    s.linha(f.incluirNuncaCompraram ? QStringLiteral("AND (c.data_ult_pedido < :dataf OR c.data_ult_pedido IS NULL)")
                                    : QStringLiteral("AND c.data_ult_pedido < :dataf"));
    // Text that is no number, zero or a negative number moves the limit to `hoje` itself. With 30,
    // an order from exactly 30 days ago is not listed, one from 31 days ago is.
    s.data(QStringLiteral("dataf"), f.hoje.addDays(ok && dias > 0 ? -dias : 0));
    // Any value other than "CLIENTE" sorts by city, with the name deciding within a city.
    s.linha(f.ordem == QLatin1String("CLIENTE") ? QStringLiteral("order by c.nome asc") : QStringLiteral("order by c.cidade asc, c.nome"));
    Relatorio r;
    r.area = QStringLiteral("cadastros");
    r.dados.modelo = QStringLiteral("rel_clientes_movimento_compra");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("REL DE CLIENTES SEM COMPRA - ESTÃO A ") + f.dias + QStringLiteral(" DIAS SEM EFETUAR COMPRAS"));
    r.tituloLargo = true;
    return r;
}

// Brings typed margin text to two decimals; blank text and text that cannot be read both end as
// zero.
QString formataMargem(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return QStringLiteral("0,00");
    QString t = texto;
    // Dots count as thousands marks and go before parsing: "1.234,5" is read as 1234.5, and "12.5"
    // as 125.
    t.remove(QLatin1Char('.'));
    const auto d = Decimal::tryParse(t, QLatin1Char(','));
    return (d ? *d : Decimal()).format(u"###,##0.00");
}

Relatorio pedidosAbaixoMargem(platform::db::Connection& conn, const FiltroAbaixoMargem& f)
{
    validaPeriodo(f.inicio, f.fim);
    QString t = f.margem;
    t.remove(QLatin1Char('.'));
    // Read by the same rule as in formataMargem. Text that is no number gives 0, and the report
    // then lists only items sold below cost.
    const Decimal margem = Decimal::tryParse(t, QLatin1Char(',')).value_or(Decimal());
    Sentenca s;
    // The outer select exists because a where clause cannot use an alias of its own select. A
    // price of 12 on a cost of 10 gives 20. An item with no cost or zero cost is given 100, so it
    // appears only under a limit above 100.
    s.linha(QStringLiteral("select * from (select pr.codigo_produto, pr.descricao, p.num_pedido, p.data_pedido as data, c.nome as cliente,"
                           " ip.preco as preco_venda, e.preco_custo,"
                           " case when coalesce(e.preco_custo, 0) <> 0 then (ip.preco / e.preco_custo - 1) * 100 else 100 end as margem"));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join itens_pedido as ip on ip.num_pedido = p.num_pedido"));
    s.linha(QStringLiteral("left join produtos as pr on pr.id_produto = ip.id_produto"));
    // The item's own brand's stock row: joined on the product alone, a product kept under two
    // brands would list each item twice.
    s.linha(QStringLiteral("left join estoque as e on e.codigo = pr.id_produto and e.codigo_marca = ip.codigo_marca"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    // A condition that always holds opens the clause, so the period has one to follow.
    s.linha(QStringLiteral("where true"));
    periodo(s, QStringLiteral("p.data_pedido"), f.inicio, f.fim);
    s.linha(QStringLiteral(") as itens where margem < :margem"));
    // The comparison is strict: an item exactly at the limit is not listed. The value is bound as
    // a decimal, not as text.
    s.valor(QStringLiteral("margem"), QVariant::fromValue(margem));
    s.linha(QStringLiteral("order by num_pedido, codigo_produto"));
    Relatorio r;
    r.area = QStringLiteral("atendimento");
    r.dados.modelo = QStringLiteral("rel_pedidos_abaixo_margem_min");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE PEDIDOS ABAIXO DA MARGEM MÍNIMA: ") + margem.format(u"###,##0.00")
                                                        + QStringLiteral("% - PERÍODO: ") + dma(f.inicio) + QStringLiteral(" À ") + dma(f.fim));
    r.tituloLargo = true;
    return r;
}

// Sums sold quantity, cost and value per product and brand over served orders. The `tab` part
// works out each item, the final select groups them, and the loop at the end adds up the groups
// for the overall markup.
Relatorio resumoFisico(platform::db::Connection& conn, const FiltroResumoFisico& f)
{
    validaPeriodo(f.inicio, f.fim);
    // The net quantity, with nulls as zero: 10 sold and 3 returned count as 7. It is fixed SQL
    // text, put in for `%1` wherever an item's quantity is needed.
    const QString qtd = QStringLiteral("(coalesce(ip.quantidade, 0) - coalesce(ip.quantidade_devolvida, 0))");
    Sentenca s;
    s.linha(QStringLiteral("with tab as (select pr.codigo_produto, pr.descricao, m.marca, %1 as qtd,").arg(qtd));
    // One `arg` call fills both `%1` marks. The test avoids dividing by zero when everything was
    // returned.
    s.linha(QStringLiteral(" case when %1 > 0 then ip.total / %1 else 0 end as preco_medio, ip.total,").arg(qtd));
    // The cost of the item's newest 'PE' movement times the net quantity, so 4 a piece for 7
    // pieces is 28. As a subquery with limit 1 it cannot repeat the item. Without a movement the
    // cost is null, and the sums skip it.
    s.linha(QStringLiteral(" (select em.preco_custo from estoque_movimentacao as em where em.id_produto = ip.id_produto"
                           " and em.num_documento = ip.num_pedido::text and em.tipo_dcto = 'PE'"
                           " order by em.id_estoque_movimentacao desc limit 1) * %1 as custo")
                .arg(qtd));
    s.linha(QStringLiteral(" from itens_pedido as ip"));
    s.linha(QStringLiteral(" left join pedidos as p on p.num_pedido = ip.num_pedido"));
    s.linha(QStringLiteral(" left join produtos as pr on pr.id_produto = ip.id_produto"));
    // Matching the brand as well as the product keeps an item from repeating for each brand in
    // stock.
    s.linha(QStringLiteral(" left join estoque as e on e.codigo = ip.id_produto and e.codigo_marca = ip.codigo_marca"));
    s.linha(QStringLiteral(" left join marca as m on m.codigo = e.codigo_marca"));
    s.linha(QStringLiteral(" left join nivel_grupo1 as ng1 on ng1.codigo_grupo1 = pr.codigo_grupo1"));
    // Either branch opens the where clause, because every later condition starts with "and".
    if (!f.grupo1.isEmpty()) {
        s.linha(QStringLiteral(" where ng1.grupo1 = :grupo"));
        s.valor(QStringLiteral("grupo"), f.grupo1);
    } else {
        s.linha(QStringLiteral(" where 1=1"));
    }
    // A negative number stands for all customers, so 0 is still a customer to filter by.
    if (f.cliente >= 0) {
        s.linha(QStringLiteral(" and p.codigo_cliente = :cliente"));
        s.valor(QStringLiteral("cliente"), f.cliente);
    }
    if (f.tipoVenda != QLatin1String("TODOS")) {
        s.linha(QStringLiteral(" and p.tipo_venda = :tipo"));
        s.valor(QStringLiteral("tipo"), f.tipoVenda);
    }
    periodo(s, QStringLiteral("p.data_pedido"), f.inicio, f.fim);
    // The bracket closes `tab`, so a new item condition has to be added before this line. The
    // conditions on `p` also drop items whose order is not found, despite the left join.
    s.linha(QStringLiteral(" and p.situacao = :situacao)"));
    s.valor(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
    // The average price is weighted by quantity: 10 pieces for 100 and 30 for 240 give 340 / 40 =
    // 8.5, not the 9 between 10 and 8.
    s.linha(QStringLiteral("select codigo_produto, descricao, marca, sum(qtd) as quantidade,"
                           " case when sum(qtd) > 0 then sum(total) / sum(qtd) else 0 end as preco_unitario_medio,"
                           " sum(custo) as prcusto, sum(total) as total,"
                           // No cost: no markup to show.
                           " case when coalesce(sum(custo), 0) = 0 then null else (sum(total) / sum(custo) - 1) * 100 end as margem"));
    s.linha(QStringLiteral("from tab group by codigo_produto, descricao, marca order by codigo_produto, marca"));
    const auto linhas = leLinhas(conn, s);
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxResumo_Fisico_Vendas");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxResumo_Fisico_Vendas.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBResumo"), linhas};
    // These start at zero and give the overall markup: a total of 300 on a cost of 200 makes (300
    // / 200 - 1) * 100 = 50.
    Decimal total, custo;
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const QVariant t = linhas->value(i, linhas->fieldIndex(QStringLiteral("total")));
        const QVariant c = linhas->value(i, linhas->fieldIndex(QStringLiteral("prcusto")));
        // A null sum is taken as zero, so a group without a value or a cost leaves that running
        // sum unchanged.
        total += t.isNull() ? Decimal() : t.value<Decimal>();
        custo += c.isNull() ? Decimal() : c.value<Decimal>();
    }
    // The overall markup from the sums; without any cost, none.
    r.dados.textos.insert(QStringLiteral("memMargemGeral"), custo.isZero() ? QString() : ((total / custo - 1) * 100).format(u"#,##0.00"));
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RESUMO FÍSICO FINANCEIRO DAS VENDAS DE ") + dma(f.inicio) + QStringLiteral(" até ") + dma(f.fim));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

} // namespace kiv::reports
