/*
 * Builds two printed reports, the list of orders and the list of product returns, from a filter
 * and a connection. Each one assembles its SQL line by line in a Sentenca with values bound by
 * name, reads the rows through leLinhas, and returns a Relatorio holding the layout name,
 * datasets, links, texts and visibility flags. The order report passes the same filter to a second
 * query for its items, so both datasets cover the same orders. Codes for kind or sort order that
 * are not recognised raise ReportError before anything is read.
 */
#include "reports/RelatoriosPedidos.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QHash>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::Ligacao;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;

namespace {

const QString kAtendimento = QStringLiteral("atendimento");

// The aliases p, c, v, mp, cp and r set here are used by the select lists, the filters and the
// sort clauses, so renaming one means changing them all. Left joins keep an order whose customer,
// seller or payment terms are missing. The synthetic sum counts each order once only while every
// join matches at most one row.
QString juncoesPedidos()
{
    return QStringLiteral("from pedidos as p\n"
                          "left join clientes as c on c.id_cliente=p.codigo_cliente\n"
                          "left join vendedores as v on v.codigo=p.codigo_vendedor\n"
                          "left join modalidadepag as mp on p.codigo_modalidade=mp.codigo\n"
                          "left join condicaopag as cp on p.codigo_cond_pag=cp.codigo\n"
                          "left join representacoes as r on p.codigo_representante=r.codigo");
}

// The filter lines of the orders, in the kind's order, each value bound.
void filtrosPedidos(Sentenca& s, const FiltroPedidos& f)
{
    const bool normal = f.tipo == QLatin1String("NORMAL");
    auto marca = [&] {
        // A negative code means no brand was chosen; zero is still filtered on. The count is
        // tested inside a subquery so that an order with several items of the brand is listed
        // once, not once per item. The order then appears with its full totals, even if other
        // brands are in it.
        if (f.marca < 0)
            return;
        s.linha(QStringLiteral("and (select count(num_pedido) from itens_pedido as ip"));
        s.linha(QStringLiteral("where ip.num_pedido=p.num_pedido and ip.codigo_marca=:codigo_marca) > 0"));
        s.valor(QStringLiteral("codigo_marca"), f.marca);
    };
    // Kept as asked: the orders that already have a cash entry.
    auto naoFaturados = [&] {
        if (f.naoFaturados)
            s.linha(QStringLiteral("and exists (select 1 from caixa cx where cx.num_pedido = p.num_pedido)"));
    };
    auto tipoVenda = [&] {
        if (f.tipoVenda != QLatin1String("TODOS")) {
            s.linha(QStringLiteral("and p.tipo_venda=:tipo_venda"));
            s.valor(QStringLiteral("tipo_venda"), f.tipoVenda);
        }
    };
    auto situacao = [&] {
        if (f.situacao != QLatin1String("TODOS")) {
            s.linha(QStringLiteral("and p.situacao=:situacao"));
            s.valor(QStringLiteral("situacao"), f.situacao);
        } else {
            s.linha(QStringLiteral("and (p.situacao=:situacao1 or p.situacao=:situacao2)"));
            s.valor(QStringLiteral("situacao1"), QStringLiteral("ATENDIDO"));
            s.valor(QStringLiteral("situacao2"), QStringLiteral("NAO ATENDIDO"));
        }
    };
    auto origem = [&] {
        if (f.origem != QLatin1String("TODOS")) {
            s.linha(QStringLiteral("and p.origem=:origem"));
            s.valor(QStringLiteral("origem"), f.origem);
        }
    };
    // The two branches add the same five conditions and differ only in the sequence of the lines.
    // Since all are joined by "and" and bound by name, the rows selected are the same either way.
    if (normal) {
        naoFaturados();
        marca();
        tipoVenda();
        origem();
        situacao();
    } else {
        marca();
        naoFaturados();
        tipoVenda();
        situacao();
        origem();
    }
    // Both ends of the period are included. Without porData the dates are ignored and the title
    // leaves the period out as well.
    if (f.porData) {
        s.linha(QStringLiteral("and p.data_pedido>=:data_inicio and p.data_pedido<=:data_fim"));
        s.data(QStringLiteral("data_inicio"), f.inicio);
        s.data(QStringLiteral("data_fim"), f.fim);
    }
    // Blank text means no filter. Otherwise the whole text must be a positive number that fits a
    // 32-bit integer: " 12 " gives 12, while "12a", "0" and "2147483648" raise the error. The
    // range test comes before the cast to int, which would otherwise change a larger number.
    const QString num = f.numPedido.trimmed();
    if (!num.isEmpty()) {
        bool ok = false;
        const qlonglong n = num.toLongLong(&ok);
        if (!ok || n <= 0 || n > 2147483647)
            throw platform::report::ReportError(QStringLiteral("Número de pedido inválido: %1").arg(num));
        s.linha(QStringLiteral("and p.num_pedido=:num_pedido"));
        s.valor(QStringLiteral("num_pedido"), static_cast<int>(n));
    }
    // Adds an equality test for a chosen code and nothing for a negative one. Column and parameter
    // names go into the SQL text itself, so they must stay literals from this code; only the value
    // is bound.
    auto chave = [&](int valor, const char* coluna, const char* nome) {
        if (valor < 0)
            return;
        s.linha(QStringLiteral("and p.%1=:%2").arg(QLatin1String(coluna), QLatin1String(nome)));
        s.valor(QLatin1String(nome), valor);
    };
    chave(f.cliente, "codigo_cliente", "codigo_cliente");
    chave(f.vendedor, "codigo_vendedor", "codigo_vendedor");
    chave(f.representante, "codigo_representante", "codigo_representante");
}

// Turns the order's code into a fixed "order by" clause, so the caller's text never reaches the
// SQL. Sorting by anything but the number falls back on num_pedido, which gives orders with the
// same date or name a stable sequence.
QString ordemPedidos(const QString& ordem)
{
    static const QHash<QString, QString> colunas {
        {QStringLiteral("NUM_PEDIDO"), QStringLiteral("order by p.num_pedido asc")},
        {QStringLiteral("DATA_PEDIDO"), QStringLiteral("order by p.data_pedido asc, p.num_pedido asc")},
        {QStringLiteral("VENDEDOR"), QStringLiteral("order by v.nome asc, p.num_pedido asc")},
        {QStringLiteral("REPRESENTANTE"), QStringLiteral("order by r.razao_social asc, p.num_pedido asc")},
        {QStringLiteral("CLIENTE"), QStringLiteral("order by c.nome, p.num_pedido asc")},
    };
    const auto it = colunas.find(ordem);
    if (it == colunas.end())
        throw platform::report::ReportError(QStringLiteral("Ordem do relatório desconhecida: %1").arg(ordem));
    return it.value();
}

// The items of the orders the report lists, each with its cost; with a brand, that brand's only.
Sentenca itensPedidos(const FiltroPedidos& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select pr.codigo_produto, i.num_pedido, pr.descricao, i.quantidade, i.preco, i.desconto, i.total,"));
    s.linha(QStringLiteral("m.marca, i.codigo_marca,"));
    // The cost comes from the first stock movement of type PE, by lowest id, that matches the
    // item's product, brand and order number. The document number is stored as text, hence the
    // trim and the cast. With no such movement the cost is null, and two lines of one order with
    // the same product and brand get the same cost.
    s.linha(QStringLiteral("(select em.preco_custo from estoque_movimentacao em where em.id_produto=i.id_produto"
                           " and em.codigo_marca=i.codigo_marca and em.tipo_dcto='PE'"
                           " and trim(em.num_documento)=i.num_pedido::text order by em.id_estoque_movimentacao limit 1) as preco_custo"));
    s.linha(QStringLiteral("from itens_pedido as i"));
    // An inner join: an item whose product is not found drops out of the list, whereas one without
    // a known brand stays with an empty brand name.
    s.linha(QStringLiteral("join produtos as pr on pr.id_produto=i.id_produto"));
    s.linha(QStringLiteral("left join marca as m on m.codigo=i.codigo_marca"));
    // The subquery repeats the joins and filters of the main query to pick the same orders. As
    // "in" only tests membership, a join matching twice there could not duplicate an item.
    s.linha(QStringLiteral("where i.num_pedido in (select p.num_pedido"));
    s.linha(juncoesPedidos());
    s.linha(QStringLiteral("where 1=1"));
    filtrosPedidos(s, f);
    s.linha(QStringLiteral(")"));
    // The parameter codigo_marca is already bound by filtrosPedidos under the same condition, so
    // it is reused here without a second binding. The two tests on f.marca must stay alike, or
    // this placeholder would have no value.
    if (f.marca >= 0)
        s.linha(QStringLiteral("and i.codigo_marca=:codigo_marca"));
    s.linha(QStringLiteral("order by i.num_pedido, i.item_pedido"));
    return s;
}

} // namespace

// The synthetic kind is titled CLIENTE whatever f.ordem holds, because its query always sorts by
// customer name. The gaps are runs of spaces that set the parts apart on one line: 10 and 10 for
// NORMAL, 14 before the period and 16 after it for the other kinds.
QString tituloPedidos(const FiltroPedidos& f)
{
    const bool normal = f.tipo == QLatin1String("NORMAL");
    const QString ordem = f.tipo == QLatin1String("SINTETICO") ? QStringLiteral("CLIENTE") : f.ordem;
    const QString antes = QString(normal ? 10 : 14, QLatin1Char(' '));
    const QString depois = QString(normal ? 10 : 16, QLatin1Char(' '));
    QString t = QStringLiteral("RELAÇÃO DE PEDIDOS");
    if (f.porData)
        return t + antes + QStringLiteral("PERÍODO: ") + f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" À ")
               + f.fim.toString(QStringLiteral("dd/MM/yyyy")) + depois + QStringLiteral("ORDEM: ") + ordem;
    return t + antes + QStringLiteral("ORDEM: ") + ordem;
}

// The kind picks the layout, the select list and the memos that show money; joins, filters and
// texts are common to all. NORMAL and RESUMIDO add a second dataset of items linked by num_pedido,
// while SINTETICO has only the totals per customer.
Relatorio relatorioPedidos(platform::db::Connection& conn, const FiltroPedidos& f)
{
    Relatorio r;
    r.area = kAtendimento;
    r.tituloLargo = true;
    DadosRelatorio& d = r.dados;
    Sentenca s;
    QStringList ocultos;
    if (f.tipo == QLatin1String("NORMAL")) {
        d.modelo = QStringLiteral("rel_pedido_normal");
        s.linha(QStringLiteral("select p.num_pedido as num_pedido, p.data_pedido, c.nome, cp.descricao, mp.descricao, p.desconto,"
                               " p.total_liquido, p.total_bruto, v.nome as vendedor, c.endereco, c.cidade, c.telefone1, p.origem,"));
        s.linha(QStringLiteral("r.razao_social as representante, p.hora_pedido, p.valor_frete, p.situacao, p.tipo_venda,"
                               " p.desconto_produtos"));
        ocultos = QStringList {QStringLiteral("memo4"), QStringLiteral("memo8"), QStringLiteral("memo13"), QStringLiteral("memo15"),
                               QStringLiteral("memo18"), QStringLiteral("memo21"), QStringLiteral("memo24"), QStringLiteral("memo17"),
                               QStringLiteral("memo20"), QStringLiteral("memoTotal")};
    } else if (f.tipo == QLatin1String("RESUMIDO")) {
        d.modelo = QStringLiteral("rel_pedido_resumido");
        s.linha(QStringLiteral("select p.num_pedido, p.data_pedido, c.nome, r.razao_social as representante, cp.descricao,"
                               " mp.descricao, p.desconto, p.total_liquido, v.nome as vendedor, r.razao_social, p.situacao,"
                               " p.tipo_venda, p.origem,"));
        // The latest authorised invoice of the order; none: empty.
        s.linha(QStringLiteral("(select cast(e.nnf as varchar(20)) from nf_saida nfp join nf_saida_envios e on"
                               " e.id_nf_saida=nfp.id_nf_saida where nfp.num_pedido=p.num_pedido and e.status='AUTORIZADA'"
                               " order by nfp.id_nf_saida desc, e.id_nf_saida_envio desc limit 1) as nnf"));
        // The report's total of the orders is a value as well.
        ocultos = QStringList {QStringLiteral("memo17"), QStringLiteral("memo18"), QStringLiteral("memo20"), QStringLiteral("memo21"),
                               QStringLiteral("memoTotal")};
    } else if (f.tipo == QLatin1String("SINTETICO")) {
        d.modelo = QStringLiteral("rel_pedido_sintetico");
        s.linha(QStringLiteral("select c.nome, sum(p.total_liquido) as total"));
        ocultos = QStringList {QStringLiteral("memo20")};
    } else {
        throw platform::report::ReportError(QStringLiteral("Tipo de relatório desconhecido: %1").arg(f.tipo));
    }
    s.linha(juncoesPedidos());
    s.linha(QStringLiteral("where 1=1"));
    filtrosPedidos(s, f);
    // Grouping is by name, not by customer code: two customers with the same name, with orders of
    // 100 and 50, print as one line of 150. Orders without a customer fall into one group with an
    // empty name. f.ordem is not looked at for this kind, so an unknown value raises no error
    // here.
    if (f.tipo == QLatin1String("SINTETICO")) {
        s.linha(QStringLiteral("group by c.nome"));
        s.linha(QStringLiteral("order by c.nome"));
    } else {
        s.linha(ordemPedidos(f.ordem));
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    if (f.tipo == QLatin1String("NORMAL")) {
        d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas2"), leLinhas(conn, itensPedidos(f))};
        d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("num_pedido"), QStringLiteral("num_pedido")};
    } else if (f.tipo == QLatin1String("RESUMIDO")) {
        d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Itens"), leLinhas(conn, itensPedidos(f))};
        d.ligacoes << Ligacao {QStringLiteral("DetailData1"), QStringLiteral("num_pedido"), QStringLiteral("num_pedido")};
    }
    // The flag is written in both cases, true as well as false, for each memo listed by the chosen
    // kind. A new memo that prints a value has to be added to that kind's list to be hidden with
    // the rest.
    for (const QString& m : ocultos)
        d.visiveis.insert(m, !f.naoMostrarValores);
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    d.textos.insert(QStringLiteral("memo12"), tituloPedidos(f));
    return r;
}

// Maps the quantity mask to a print format with digit grouping and the same number of decimals.
// The match is exact, and anything else, an empty mask or "#####0.0000" included, gives two
// decimals.
QString formatoQuantidade(const QString& mascara)
{
    if (mascara == QLatin1String("#####0.000"))
        return QStringLiteral("#,##0.000");
    if (mascara == QLatin1String("#####0.0"))
        return QStringLiteral("#,##0.0");
    if (mascara == QLatin1String("#####0"))
        return QStringLiteral("#,##0");
    return QStringLiteral("#,##0.00");
}

// Lists the returned items of a period with their refund value, grouped by brand. After reading,
// the rows are copied into a new source with one more column, the quantity as formatted text.
Relatorio relatorioDevolucao(platform::db::Connection& conn, const FiltroDevolucao& f)
{
    Relatorio r;
    r.area = kAtendimento;
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxDevolucao.fr3");
    DadosRelatorio& d = r.dados;
    d.modelo = QStringLiteral("frxDevolucao");
    Sentenca s;
    s.linha(QStringLiteral("select pd.data, pd.sequencia, i.num_pedido, c.nome, m.descricao as motivo, i.qtd_devolvida,"
                           " i.preco_unitario, mr.descricao as modalidade, v.nome, pr.descricao, u.nome as responsavel, mc.marca,"));
    // Rounded per item to two decimals, so totals add up from the printed figures: 3 units at
    // 2.333 make 6.999, shown as 7.00.
    s.linha(QStringLiteral("round(i.qtd_devolvida*i.preco_unitario, 2) as total_item"));
    s.linha(QStringLiteral("from pedido_devolucao as pd"));
    // An order can have several returns, told apart by sequencia; joining on num_pedido alone
    // would give each return the items of the others. A return with no items still yields one row,
    // with its item fields null.
    s.linha(QStringLiteral("left join itens_pedido_devolucao as i on i.num_pedido=pd.num_pedido and i.sequencia=pd.sequencia"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido=pd.num_pedido"));
    s.linha(QStringLiteral("left join clientes as c on p.codigo_cliente=c.id_cliente"));
    s.linha(QStringLiteral("left join motivodevolucao as m on i.motivo_devolucao=m.codigo"));
    s.linha(QStringLiteral("left join modalidade_reembolco as mr on mr.codigo=pd.modalidade_reembolso"));
    s.linha(QStringLiteral("left join vendedores as v on v.codigo=p.codigo_vendedor"));
    s.linha(QStringLiteral("left join produtos as pr on i.id_produto=pr.id_produto"));
    s.linha(QStringLiteral("left join marca as mc on i.codigo_marca=mc.codigo"));
    s.linha(QStringLiteral("left join usuarios as u on pd.usuario=u.idusuario"));
    s.linha(QStringLiteral("where 1=1"));
    s.linha(QStringLiteral("and pd.data>=:data_inicio"));
    s.linha(QStringLiteral("and pd.data<=:data_fim"));
    s.data(QStringLiteral("data_inicio"), f.inicio);
    s.data(QStringLiteral("data_fim"), f.fim);
    // Filters on the product, reason or brand compare columns from left joins, so choosing one
    // also drops the returns where that column is null.
    if (!f.produto.isEmpty()) {
        s.linha(QStringLiteral("and pr.descricao=:descricao"));
        s.valor(QStringLiteral("descricao"), f.produto);
    }
    auto chave = [&](int valor, const char* coluna, const char* nome) {
        if (valor < 0)
            return;
        s.linha(QStringLiteral("and %1=:%2").arg(QLatin1String(coluna), QLatin1String(nome)));
        s.valor(QLatin1String(nome), valor);
    };
    chave(f.cliente, "c.id_cliente", "id_cliente");
    chave(f.modalidade, "pd.modalidade_reembolso", "modalidade");
    chave(f.vendedor, "p.codigo_vendedor", "vendedor");
    chave(f.motivo, "m.codigo", "motivo");
    chave(f.responsavel, "pd.usuario", "usuario");
    chave(f.marca, "mc.codigo", "marca");
    // Brand comes first in each clause to keep its rows together, and the date comes next, so the
    // chosen order only settles what is left. NUM_PEDIDO, for instance, sorts by number within one
    // brand and one day.
    static const QHash<QString, QString> ordens {
        {QStringLiteral("NUM_PEDIDO"), QStringLiteral("order by mc.marca, pd.data, i.num_pedido, pd.sequencia")},
        {QStringLiteral("DATA"), QStringLiteral("order by mc.marca, pd.data")},
        {QStringLiteral("VENDEDOR"), QStringLiteral("order by mc.marca, pd.data, v.nome")},
        {QStringLiteral("CLIENTE"), QStringLiteral("order by mc.marca, pd.data, c.nome")},
        {QStringLiteral("MARCA"), QStringLiteral("order by mc.marca, pd.data")},
    };
    const auto o = ordens.find(f.ordem);
    if (o == ordens.end())
        throw platform::report::ReportError(QStringLiteral("Ordem do relatório desconhecida: %1").arg(f.ordem));
    s.linha(o.value());
    const auto lidas = leLinhas(conn, s);
    // The quantity printed in the company's mask.
    QStringList campos = lidas->fieldNames();
    // The new field goes last so the existing columns keep their positions; the loop below must
    // append its value last too.
    campos << QStringLiteral("qtd_texto");
    auto dados = std::make_shared<MemoryDataSource>(campos);
    // The select list has to keep a column of this name, since its index is used for every row.
    const int qtd = static_cast<int>(lidas->fieldNames().indexOf(QStringLiteral("qtd_devolvida")));
    const QString formato = formatoQuantidade(f.mascaraQtd);
    for (int i = 0; i < lidas->rowCount(); ++i) {
        QVariantList linha;
        for (int c = 0; c < lidas->fieldNames().size(); ++c)
            linha << lidas->value(i, c);
        const QVariant v = lidas->value(i, qtd);
        // A null quantity, as in a return without items, prints as empty text rather than zero.
        // The numeric column itself is copied unchanged beside it.
        linha << (v.isNull() ? QString() : v.value<Decimal>().format(formato));
        dados->addRow(std::move(linha));
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), dados};
    d.textos.insert(QStringLiteral("memo5"), f.fantasia);
    // The range is of return dates, and titled so.
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE DEVOLUÇÕES - DATA DEVOLUÇÃO: ")
                                                  + f.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ")
                                                  + f.fim.toString(QStringLiteral("dd/MM/yyyy")));
    return r;
}

} // namespace kiv::reports
