/*
 * Works out commissions in four reports that share one path: comissao checks the period and picks
 * the report, which builds its statements with Sentenca, reads the rows into memory, computes the
 * amount per row and packs the sets into a Relatorio. juncaoFaixa chooses a commission band by
 * value inside the SQL, and taxaDoDesconto then chooses the rate within that band by discount.
 * Sales of sellers and representatives go through both steps; returns and the report by client
 * take the band's first rate, and service orders a flat rate from the commission table.
 */
#include "reports/Comissoes.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QSet>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::Ligacao;
using finance::relatorios::leLinhas;
using platform::report::MemoryDataSource;

namespace {

const QString kSim = QStringLiteral("SIM");
const QString kAtendido = QStringLiteral("ATENDIDO");

QVariant valor(const MemoryDataSource& d, int linha, const QString& campo) { return d.value(linha, d.fieldIndex(campo)); }

// A commission line as printed, to the cent, so that the totals the reports sum are the sums of their lines.
QVariant comissaoDaLinha(const Decimal& base, const Decimal& taxa) { return QVariant::fromValue((base * taxa / 100).round(2)); }

// The band columns a statement reads through `faixa` (nulls read as 0).
QString colunasFaixa()
{
    // The alias f is the one juncaoFaixa gives its row, so a statement that lists these columns
    // needs that join too.
    return QStringLiteral("f.desconto1, f.comissao1, f.desconto2, f.comissao2, f.desconto3, f.comissao3");
}

// The table's first band whose range holds `valorSql`, both ends included.
QString juncaoFaixa(const QString& tabela, const QString& valorSql)
{
    // The left join on true keeps the row when no band holds the value, with null band columns.
    // With bands 0 to 1000 and 1000 to 5000, a value of exactly 1000 fits both, and the limit
    // takes the one with the lower id_comissao_faixa.
    return QStringLiteral("left join lateral (select * from comissao_prod_faixas as fx where fx.id_comissao_prod = %1"
                          " and %2 >= fx.valor1 and %2 <= fx.valor2 order by fx.id_comissao_faixa limit 1) as f on true")
        .arg(tabela, valorSql);
}

// Needs the six columns of colunasFaixa under their bare names. A row without a band gives six
// zeros: a discount of 0 then still finds a rate, which is 0, while a positive one finds none.
FaixaComissao faixa(const MemoryDataSource& d, int linha)
{
    return {decimalDe(d, linha, QStringLiteral("desconto1")), decimalDe(d, linha, QStringLiteral("comissao1")),
            decimalDe(d, linha, QStringLiteral("desconto2")), decimalDe(d, linha, QStringLiteral("comissao2")),
            decimalDe(d, linha, QStringLiteral("desconto3")), decimalDe(d, linha, QStringLiteral("comissao3"))};
}

void periodo(Sentenca& s, const QString& coluna, const FiltroComissao& f)
{
    reports::periodo(s, coluna, f.inicio, f.fim);
}

// A negative code means no filter, while 0 is searched for like a code. The condition starts with
// "and", so it has to follow a where line.
void vendedorEscolhido(Sentenca& s, const QString& coluna, const FiltroComissao& f)
{
    if (f.vendedor < 0)
        return;
    s.linha(QStringLiteral("and %1 = :vendedor").arg(coluna));
    s.valor(QStringLiteral("vendedor"), f.vendedor);
}

QString textoPeriodo(const FiltroComissao& f)
{
    return dma(f.inicio) + QStringLiteral(" até ") + dma(f.fim);
}

// The order's discount: the items' discounts as a share of the gross total plus the order's own.
QString descontoSql()
{
    // Item discounts of 10 on a gross total of 200 are 5 percent; an order discount of 3 makes it
    // 8. The null for a gross total of 0 avoids a division by zero and lets vendedores tell such
    // an order from one without discount.
    return QStringLiteral("case when coalesce(p.total_bruto, 0) = 0 then null"
                          " else coalesce(p.desconto_produtos, 0) * 100 / p.total_bruto + coalesce(p.perc_desconto, 0) end");
}

// Three sets leave here: the active sellers, one line per order with its commission, and net
// totals by payment method. The sellers are read on their own, so one without orders in the period
// is still in the list.
Relatorio vendedores(platform::db::Connection& conn, const FiltroComissao& f)
{
    Sentenca sv;
    sv.linha(QStringLiteral("select codigo, nome from vendedores"));
    sv.linha(QStringLiteral("where ativo = :ativo"));
    sv.valor(QStringLiteral("ativo"), kSim);
    vendedorEscolhido(sv, QStringLiteral("codigo"), f);
    sv.linha(QStringLiteral("order by nome, codigo"));
    const auto vendedores = leLinhas(conn, sv);

    const auto empresa = conn.exec(QStringLiteral("select fatura_sem_caixa from empresa limit 1"), {}, platform::db::Repeat::IfSafe);
    // Without a row in empresa this is false, and an order then needs a cash entry to be listed.
    const bool semCaixa = empresa.rows() && empresa.text(0, 0).trimmed() == kSim;

    // The commission base: of a total of 1150 with 50 of ipi, 20 of st and 80 of freight, 1000
    // remains. Each part has its own coalesce because one null would make the whole difference
    // null. The band join below goes by the full total_liquido instead.
    const QString liquido = QStringLiteral("(coalesce(p.total_liquido, 0) - coalesce(p.ipi, 0) - coalesce(p.st, 0) - coalesce(p.valor_frete, 0))");
    Sentenca s;
    s.linha(QStringLiteral("select v.nome, c.nome as nome_cliente, p.codigo_vendedor, %1 as desconto_calculado, p.num_pedido,"
                           " p.ipi, p.valor_frete, p.st, p.total_liquido as total_pedido, %2 as total_liq, %3")
                .arg(descontoSql(), liquido, colunasFaixa()));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    s.linha(QStringLiteral("join vendedores as v on v.codigo = p.codigo_vendedor"));
    // One band per order, the one that holds its value: listed once per band, an order would earn
    // once for every band of the table.
    s.linha(juncaoFaixa(QStringLiteral("v.tabela_comissao"), QStringLiteral("p.total_liquido")));
    s.linha(QStringLiteral("where p.total_liquido > 0"));
    // The test is an exists and not a join, so an order with three cash entries still gives one
    // line.
    if (!semCaixa)
        s.linha(QStringLiteral("and exists (select 1 from caixa as cx where cx.num_pedido = p.num_pedido)"));
    periodo(s, QStringLiteral("p.data_pedido"), f);
    s.linha(QStringLiteral("and p.situacao = :situacao and v.ativo = :ativo"));
    s.valor(QStringLiteral("situacao"), kAtendido);
    s.valor(QStringLiteral("ativo"), kSim);
    vendedorEscolhido(s, QStringLiteral("v.codigo"), f);
    s.linha(QStringLiteral("order by p.num_pedido"));
    const auto pedidos = leLinhas(conn, s);

    auto comissoes = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("codigo_vendedor"), QStringLiteral("num_pedido"), QStringLiteral("nome_cliente"),
                     QStringLiteral("desconto_calculado"), QStringLiteral("ipi"), QStringLiteral("total_liq"), QStringLiteral("comissao"),
                     QStringLiteral("valor_comissao")});
    for (int i = 0; i < pedidos->rowCount(); ++i) {
        const QVariant desconto = valor(*pedidos, i, QStringLiteral("desconto_calculado"));
        // Stays 0 when the gross total was 0 or the discount lies above the band's last limit; the
        // order is listed all the same, with a commission of 0.
        Decimal taxa;
        if (!desconto.isNull())
            taxa = taxaDoDesconto(faixa(*pedidos, i), decimalDe(*pedidos, i, QStringLiteral("desconto_calculado")))
                       .value_or(Decimal());
        const Decimal base = decimalDe(*pedidos, i, QStringLiteral("total_liq"));
        // A base of 333.33 at 2.5 percent is 8.33325 and enters the set as 8.33.
        comissoes->addRow(
            {valor(*pedidos, i, QStringLiteral("codigo_vendedor")), valor(*pedidos, i, QStringLiteral("num_pedido")),
             valor(*pedidos, i, QStringLiteral("nome_cliente")), desconto, valor(*pedidos, i, QStringLiteral("ipi")),
             QVariant::fromValue(base), QVariant::fromValue(taxa), comissaoDaLinha(base, taxa)});
    }

    // Every served order counts by its payment method, passed through the cash register or not.
    Sentenca m;
    // Sums the same net expression as the commission lines but does not ask for a positive total,
    // so these sums can differ from the sum of the bases above.
    m.linha(QStringLiteral("select p.codigo_vendedor, md.descricao as modalidade, sum(%1) as total_liquido").arg(liquido));
    m.linha(QStringLiteral("from pedidos as p"));
    m.linha(QStringLiteral("join vendedores as v on v.codigo = p.codigo_vendedor"));
    m.linha(QStringLiteral("left join modalidadepag as md on md.codigo = p.codigo_modalidade"));
    m.linha(QStringLiteral("where p.situacao = :situacao and v.ativo = :ativo"));
    m.valor(QStringLiteral("situacao"), kAtendido);
    m.valor(QStringLiteral("ativo"), kSim);
    periodo(m, QStringLiteral("p.data_pedido"), f);
    vendedorEscolhido(m, QStringLiteral("v.codigo"), f);
    m.linha(QStringLiteral("group by p.codigo_vendedor, md.descricao"));
    m.linha(QStringLiteral("order by p.codigo_vendedor, md.descricao"));

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxVendedor");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxVendedor.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("qryVendedores"), vendedores} << Conjunto {QStringLiteral("qryComissao_V"), comissoes}
                      << Conjunto {QStringLiteral("qryModalidade"), leLinhas(conn, m)};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES DE ") + textoPeriodo(f));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

// Sales are the cash entries dated in the period, summed per order; returns are read apart and
// enter the same set as negative rows, so adding up a representative's rows gives the net. The
// list of representatives is built last because it depends on which rows exist.
Relatorio representantes(platform::db::Connection& conn, const FiltroComissao& f)
{
    // Narrows the sales and the returns to the same representative; a negative code adds no
    // condition. Both statements must use r as the alias of representacoes.
    const auto representante = [&](Sentenca& s) {
        if (f.representante < 0)
            return;
        s.linha(QStringLiteral("and r.codigo = :representante"));
        s.valor(QStringLiteral("representante"), f.representante);
    };
    Sentenca s;
    s.linha(QStringLiteral("select r.codigo, r.razao_social as nome, p.num_pedido, p.total_bruto, p.perc_desconto, p.desconto_produtos,"
                           " r.tabela_comissao, sum(cx.total) as totalv, %1 as desconto, %2")
                .arg(descontoSql(), colunasFaixa()));
    s.linha(QStringLiteral("from caixa as cx"));
    s.linha(QStringLiteral("join pedidos as p on p.num_pedido = cx.num_pedido"));
    s.linha(QStringLiteral("join representacoes as r on r.codigo = p.codigo_representante"));
    // The band goes by what the order received in the period, not by its full total: with 600
    // received now on an order of 2000, the band of 600 is looked up. The sum needs a subquery
    // because the join is evaluated before the group by, when totalv does not exist yet. No valor
    // call here sets :datai and :dataf, so the names must stay those that periodo binds.
    s.linha(juncaoFaixa(QStringLiteral("r.tabela_comissao"), QStringLiteral("(select sum(c2.total) from caixa as c2"
                                                                          " where c2.num_pedido = p.num_pedido"
                                                                          " and c2.data >= :datai and c2.data <= :dataf)")));
    s.linha(QStringLiteral("where r.ativo = :ativo"));
    s.valor(QStringLiteral("ativo"), kSim);
    periodo(s, QStringLiteral("cx.data"), f);
    representante(s);
    // The band columns have to be grouped because they are not aggregated. They are the same for
    // all cash entries of an order, so they do not split it into several rows.
    s.linha(QStringLiteral("group by r.codigo, r.razao_social, p.num_pedido, p.total_bruto, p.perc_desconto, p.desconto_produtos,"
                           " r.tabela_comissao, %1").arg(colunasFaixa()));
    s.linha(QStringLiteral("order by r.razao_social, r.codigo, p.num_pedido"));
    const auto vendas = leLinhas(conn, s);

    // A return counts once, whatever the number of cash entries of its order; an order that never
    // passed the cash register has nothing to give back.
    Sentenca d;
    d.linha(QStringLiteral("select r.codigo, r.razao_social as nome, r.tabela_comissao, sum(dv.total) as devo"));
    d.linha(QStringLiteral("from pedido_devolucao as dv"));
    d.linha(QStringLiteral("join pedidos as p on p.num_pedido = dv.num_pedido"));
    d.linha(QStringLiteral("join representacoes as r on r.codigo = p.codigo_representante"));
    // The cash entry may be of any date; it is the return's own date that has to lie in the
    // period.
    d.linha(QStringLiteral("where r.ativo = :ativo and exists (select 1 from caixa as cx where cx.num_pedido = dv.num_pedido)"));
    d.valor(QStringLiteral("ativo"), kSim);
    periodo(d, QStringLiteral("dv.data"), f);
    representante(d);
    d.linha(QStringLiteral("group by r.codigo, r.razao_social, r.tabela_comissao"));
    d.linha(QStringLiteral("order by r.razao_social, r.codigo"));
    const auto devolucoes = leLinhas(conn, d);
    // The band of the returned value.
    QHash<int, FaixaComissao> faixaDevolucao;
    // Runs one statement per representative with returns. The band is looked up for the summed
    // value, so returns of 200 and 300 take the band of 500. The key is the row number in
    // devolucoes, which the later loop over the same set uses again.
    for (int i = 0; i < devolucoes->rowCount(); ++i) {
        Sentenca b;
        // A one-row source with a left join gives exactly one row, so row 0 can be read even when
        // no band fits; the zeros then lead to a rate of 0.
        b.linha(QStringLiteral("select %1 from (select 1) as um").arg(colunasFaixa()));
        b.linha(juncaoFaixa(QStringLiteral(":tabela"), QStringLiteral(":valor")));
        b.valor(QStringLiteral("tabela"), valor(*devolucoes, i, QStringLiteral("tabela_comissao")));
        b.valor(QStringLiteral("valor"), QVariant::fromValue(decimalDe(*devolucoes, i, QStringLiteral("devo"))));
        const auto linha = leLinhas(conn, b);
        faixaDevolucao.insert(i, faixa(*linha, 0));
    }

    auto linhas = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("codigo"), QStringLiteral("Vendedor"), QStringLiteral("total"),
                                                                  QStringLiteral("Desconto"), QStringLiteral("Comissao"),
                                                                  QStringLiteral("ValorComissao")});
    for (int i = 0; i < vendas->rowCount(); ++i) {
        const Decimal total = decimalDe(*vendas, i, QStringLiteral("totalv"));
        // A null discount, from a gross total of 0, reads as 0 here and is rated like an
        // undiscounted order.
        const Decimal desconto = decimalDe(*vendas, i, QStringLiteral("desconto"));
        const auto taxa = taxaDoDesconto(faixa(*vendas, i), desconto);
        // Without a rate the column stays empty, and the sale is still listed with a commission of
        // 0.
        linhas->addRow({valor(*vendas, i, QStringLiteral("codigo")),
                        valor(*vendas, i, QStringLiteral("nome")).toString().left(150), QVariant::fromValue(total),
                        QVariant::fromValue(desconto), taxa ? QVariant::fromValue(*taxa) : QVariant(),
                        taxa ? comissaoDaLinha(total, *taxa) : QVariant::fromValue(Decimal())});
    }
    for (int i = 0; i < devolucoes->rowCount(); ++i) {
        const Decimal devo = decimalDe(*devolucoes, i, QStringLiteral("devo"));
        // Returns take the band's first rate, whatever discount their orders had: 200 returned at
        // 5 percent adds a row of -200 with a commission of -10.
        const Decimal taxa = faixaDevolucao.value(i).comissao1;
        linhas->addRow({valor(*devolucoes, i, QStringLiteral("codigo")),
                        valor(*devolucoes, i, QStringLiteral("nome")).toString().left(150), QVariant::fromValue(-devo),
                        QVariant(), QVariant::fromValue(taxa), comissaoDaLinha(-devo, taxa)});
    }

    // The representatives that have rows, in name order.
    Sentenca mr;
    // The chosen representative is not filtered for here, because linhas already holds no other
    // and comLinhas narrows the list below. A representative with returns but no sales is kept.
    mr.linha(QStringLiteral("select codigo, razao_social from representacoes where ativo = :ativo"));
    mr.valor(QStringLiteral("ativo"), kSim);
    mr.linha(QStringLiteral("order by razao_social, codigo"));
    const auto todos = leLinhas(conn, mr);
    QSet<int> comLinhas;
    for (int i = 0; i < linhas->rowCount(); ++i)
        comLinhas.insert(linhas->value(i, 0).toInt());
    auto mestres = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("codigo"), QStringLiteral("razao_social")});
    for (int i = 0; i < todos->rowCount(); ++i)
        if (comLinhas.contains(todos->value(i, 0).toInt()))
            mestres->addRow({todos->value(i, 0), todos->value(i, 1)});

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxReport2");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxReport2.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("qryRepresentantes"), mestres} << Conjunto {QStringLiteral("cds2"), linhas};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE COMISSÃO DE REPRESENTANTES DE ") + textoPeriodo(f));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

// Gives one line per seller, with the parts of the closed service orders in one total. Bands and
// discounts play no part: the rate is comissao_compartilhada of the seller's commission table, so
// 2000 in parts at 3 percent earns 60.
Relatorio porOs(platform::db::Connection& conn, const FiltroComissao& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select v.nome, v.codigo, v.tabela_comissao, cp.comissao_compartilhada, coalesce(sum(ip.total), 0) as totalv"));
    s.linha(QStringLiteral("from os as o"));
    s.linha(QStringLiteral("join vendedores as v on v.codigo = o.id_vendedor"));
    s.linha(QStringLiteral("join itens_pedido as ip on ip.num_pedido = o.num_pedido_pecas"));
    // A seller without a commission table stays in the list, with a rate of 0.
    s.linha(QStringLiteral("left join comissao_prod as cp on cp.id_comissao_prod = v.tabela_comissao"));
    s.linha(QStringLiteral("where o.situacao = :situacao and v.ativo = :ativo and o.num_pedido_pecas > 0"));
    s.valor(QStringLiteral("situacao"), QStringLiteral("FECHADA"));
    s.valor(QStringLiteral("ativo"), kSim);
    // The service itself is billed as a product of its own: only the parts earn.
    s.linha(QStringLiteral("and ip.id_produto is distinct from (select id_produto_os from empresa limit 1)"));
    // The closing date of the service order decides the period, not the date of the parts order.
    // The product condition above uses "is distinct from" because with <> a null on either side
    // would drop the item.
    periodo(s, QStringLiteral("o.data_fechamento"), f);
    vendedorEscolhido(s, QStringLiteral("v.codigo"), f);
    s.linha(QStringLiteral("group by v.nome, v.tabela_comissao, v.codigo, cp.comissao_compartilhada"));
    s.linha(QStringLiteral("order by v.nome, v.codigo"));
    const auto os = leLinhas(conn, s);
    auto linhas = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("nome"), QStringLiteral("totalv"),
                                                                  QStringLiteral("COMISSAO_COMPARTILHADA"), QStringLiteral("valor_comissao")});
    for (int i = 0; i < os->rowCount(); ++i) {
        const Decimal total = decimalDe(*os, i, QStringLiteral("totalv"));
        const Decimal taxa = decimalDe(*os, i, QStringLiteral("comissao_compartilhada"));
        linhas->addRow({valor(*os, i, QStringLiteral("nome")), QVariant::fromValue(total), QVariant::fromValue(taxa),
                        comissaoDaLinha(total, taxa)});
    }
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxReport3");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxReport3.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("qryOs"), linhas};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE COMISSÃO POR OS DE ") + textoPeriodo(f));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

// Gives one line per order, at the first rate of the band that holds its total; the discount is
// not looked at. The base is the whole total_liquido, without taking off tax or freight, so
// amounts can differ from those of vendedores for the same order.
Relatorio porCliente(platform::db::Connection& conn, const FiltroComissao& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select p.num_pedido, c.nome as cliente, v.nome, p.data_pedido as data, md.descricao, v.tabela_comissao, v.codigo,"
                           " p.total_liquido as totalv, f.comissao1"));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("join vendedores as v on v.codigo = p.codigo_vendedor"));
    s.linha(QStringLiteral("left join modalidadepag as md on md.codigo = p.codigo_modalidade"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    s.linha(juncaoFaixa(QStringLiteral("v.tabela_comissao"), QStringLiteral("p.total_liquido")));
    s.linha(QStringLiteral("where p.situacao = :situacao and v.ativo = :ativo"));
    s.valor(QStringLiteral("situacao"), kAtendido);
    s.valor(QStringLiteral("ativo"), kSim);
    periodo(s, QStringLiteral("p.data_pedido"), f);
    vendedorEscolhido(s, QStringLiteral("v.codigo"), f);
    // An order whose newest transmission was cancelled earns nothing; one never invoiced counts.
    s.linha(QStringLiteral("and coalesce((select e.status from nf_saida as n join nf_saida_envios as e on e.id_nf_saida = n.id_nf_saida"
                           " where n.num_pedido = p.num_pedido order by e.data desc nulls last, e.hora desc nulls last,"
                           " e.id_nf_saida_envio desc limit 1), '') <> 'CANCELADA'"));
    // Name and code come before the date to keep each seller's orders together, which the list of
    // sellers built below relies on.
    s.linha(QStringLiteral("order by v.nome, v.codigo, p.data_pedido, p.num_pedido"));
    const auto pedidos = leLinhas(conn, s);

    auto linhas = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("codigo"), QStringLiteral("vendedor"), QStringLiteral("cliente"), QStringLiteral("modalidade"),
                     QStringLiteral("orcamento"), QStringLiteral("data"), QStringLiteral("total"), QStringLiteral("comissao"),
                     QStringLiteral("ValorComissao")});
    auto mestres = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("codigo"), QStringLiteral("nome")});
    for (int i = 0; i < pedidos->rowCount(); ++i) {
        const Decimal total = decimalDe(*pedidos, i, QStringLiteral("totalv"));
        const Decimal taxa = decimalDe(*pedidos, i, QStringLiteral("comissao1"));
        const QVariant codigo = valor(*pedidos, i, QStringLiteral("codigo"));
        // Adds a seller when the code differs from the last one added. Two sellers of the same
        // name are kept apart by the code and get a row each.
        if (mestres->rowCount() == 0 || mestres->value(mestres->rowCount() - 1, 0) != codigo)
            mestres->addRow({codigo, valor(*pedidos, i, QStringLiteral("nome"))});
        linhas->addRow({codigo, valor(*pedidos, i, QStringLiteral("nome")).toString().left(250),
                        valor(*pedidos, i, QStringLiteral("cliente")).toString().left(250),
                        valor(*pedidos, i, QStringLiteral("descricao")).toString().left(250),
                        valor(*pedidos, i, QStringLiteral("num_pedido")), valor(*pedidos, i, QStringLiteral("data")),
                        QVariant::fromValue(total), QVariant::fromValue(taxa),
                        comissaoDaLinha(total, taxa)});
    }
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxrprt4");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxrprt4.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("qryVendedores2"), mestres} << Conjunto {QStringLiteral("dscds3"), linhas};
    r.dados.textos.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES DE ") + textoPeriodo(f));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

} // namespace

// The first limit that the discount does not exceed wins, so the limits must rise from 1 to 3.
// With limits 5, 10 and 15 and rates 3, 2 and 1, a discount of 5 earns 3, 7 earns 2, 15 earns 1,
// and 15.01 has no rate. Callers decide what a missing rate means.
std::optional<Decimal> taxaDoDesconto(const FaixaComissao& f, const Decimal& desconto)
{
    if (desconto <= f.desconto1)
        return f.comissao1;
    if (desconto <= f.desconto2)
        return f.comissao2;
    if (desconto <= f.desconto3)
        return f.comissao3;
    return std::nullopt;
}

Relatorio comissao(platform::db::Connection& conn, const FiltroComissao& f)
{
    // Checked once here, before a report runs its first statement.
    if (!f.inicio.isValid() || !f.fim.isValid())
        throw platform::report::ReportError(QStringLiteral("Data Inválida"));
    // There is no default, so a compiler can warn when a type is added without a case; a value
    // outside the listed ones reaches the error below.
    switch (f.tipo) {
    case TipoComissao::Vendedores: return vendedores(conn, f);
    case TipoComissao::Representantes: return representantes(conn, f);
    case TipoComissao::Os: return porOs(conn, f);
    case TipoComissao::Cliente: return porCliente(conn, f);
    }
    throw platform::report::ReportError(QStringLiteral("Relatório desconhecido"));
}

} // namespace kiv::reports
