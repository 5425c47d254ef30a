/*
 * Ranks sellers, clients or products over a period of order dates and turns the ranking into
 * report data with shares and running shares. The entry function checks the dates, then hands the
 * filter to one builder per curve. A builder runs a ranking query, sorted by total in descending
 * order, and a separate query for the grand total, then walks the rows in that order, since the
 * running share only makes sense from the largest down. Small helpers append the period, type and
 * brand conditions to the statements, so a condition changed for the ranking usually has to change
 * for its total too. Nothing is kept between calls.
 */
#include "reports/CurvasAbc.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::report::MemoryDataSource;

namespace {

const QString kSituacao = QStringLiteral("ATENDIDO");

// Reads one cell as text cut to at most tamanho characters, the limit being chosen per column by
// the caller. A null cell comes out as an empty string.
QString texto(const std::shared_ptr<MemoryDataSource>& d, int linha, int coluna, int tamanho)
{
    return d->value(linha, coluna).toString().left(tamanho);
}

// Runs a statement whose first column is one sum. Such an aggregate without "group by" still
// returns a row when nothing matches, with a null in it; the row count check covers a result with
// no rows, which gives zero.
Decimal soma(platform::db::Connection& conn, const Sentenca& s)
{
    const auto d = leLinhas(conn, s);
    return d->rowCount() ? decimalDe(*d, 0, 0) : Decimal();
}

void periodo(Sentenca& s, const FiltroAbc& f)
{
    // The prefix picks the four-argument helper of the enclosing namespace instead of this one.
    // The column is written with the alias p, so a statement passed here must name pedidos as p.
    reports::periodo(s, QStringLiteral("p.data_pedido"), f.inicio, f.fim);
}

// Every curve but the sellers': a type other than "TODOS" must match, and "VENDA" counts served
// orders only.
void condicaoTipo(Sentenca& s, const FiltroAbc& f)
{
    if (f.tipoVenda == QLatin1String("TODOS"))
        return;
    s.linha(QStringLiteral("and p.tipo_venda = :tipo"));
    s.valor(QStringLiteral("tipo"), f.tipoVenda);
    // "VENDA" therefore adds two conditions, type and situation, while another type adds just the
    // type and lets orders of other situations in. This helper and servidosDoTipo bind the same
    // two names, so a statement takes one or the other.
    if (f.tipoVenda == QLatin1String("VENDA")) {
        s.linha(QStringLiteral("and p.situacao = :situacao"));
        s.valor(QStringLiteral("situacao"), kSituacao);
    }
}

QString periodoTexto(const FiltroAbc& f, const QString& entre) { return dma(f.inicio) + entre + dma(f.fim); }

// The clients, financial and physical curves keep the share unrounded and run the sum of the shares.
std::shared_ptr<MemoryDataSource> comPercentuais(const QStringList& campos, const std::shared_ptr<MemoryDataSource>& ranking,
                                                 const Decimal& total, int colunaTotal,
                                                 const std::function<QVariantList(int linha)>& inicio)
{
    // A row is what inicio returns for that index followed by value, share and running share, so
    // campos must end with those three and open with as many fields as inicio yields. With a total
    // of 200 and values 100, 60 and 40, the shares are 50, 30 and 20 and the running share goes
    // 50, 80, 100.
    auto dados = std::make_shared<MemoryDataSource>(campos);
    Decimal acumulado;
    for (int i = 0; i < ranking->rowCount(); ++i) {
        const Decimal valor = decimalDe(*ranking, i, colunaTotal);
        const Decimal perc = participacao(valor, total);
        // Adds the unrounded share, so rounding errors do not pile up down the list.
        acumulado += perc;
        QVariantList linha = inicio(i);
        linha << QVariant::fromValue(valor) << QVariant::fromValue(perc) << QVariant::fromValue(acumulado);
        dados->addRow(std::move(linha));
    }
    return dados;
}

Relatorio clientes(platform::db::Connection& conn, const FiltroAbc& f)
{
    Sentenca t;
    // The "where true" gives the helpers' "and" lines something to attach to, whichever of them
    // end up being added.
    t.linha(QStringLiteral("select sum(p.total_liquido) from pedidos as p where true"));
    periodo(t, f);
    condicaoTipo(t, f);
    const Decimal total = soma(conn, t);

    Sentenca s;
    s.linha(QStringLiteral("select c.nome as cliente, v.nome as vendedor, coalesce(sum(p.total_liquido), 0) as total"));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join clientes as c on p.codigo_cliente = c.id_cliente"));
    // The client's registered seller, not the order's.
    s.linha(QStringLiteral("left join vendedores as v on c.vendedor = v.codigo"));
    s.linha(QStringLiteral("where true"));
    // The same two helpers as in the total above: if the ranking and its total were filtered
    // differently, the shares would no longer be parts of the same whole.
    periodo(s, f);
    condicaoTipo(s, f);
    s.linha(QStringLiteral("group by c.nome, v.nome"));
    // The names break ties between equal totals, so the order of the rows, and with it the running
    // share, does not change from one run to the next.
    s.linha(QStringLiteral("order by total desc, c.nome, v.nome"));
    const auto ranking = leLinhas(conn, s);

    Relatorio r;
    r.area = QStringLiteral("gerenciais");
    r.dados.modelo = QStringLiteral("rel_abc_clientes");
    const QStringList campos {QStringLiteral("cliente"), QStringLiteral("vendedor"), QStringLiteral("valor"), QStringLiteral("perc"),
                              QStringLiteral("acumulado")};
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBABC_Clientes"),
                                   comPercentuais(campos, ranking, total, 2, [&](int i) {
                                       return QVariantList {texto(ranking, i, 0, 50), texto(ranking, i, 1, 80)};
                                   })};
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("CURVA ABC CLIENTES de ") + periodoTexto(f, QStringLiteral(" até ")));
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    return r;
}

// Items of the period's orders; the brand, when chosen, is the item's.
Sentenca totalItens(const FiltroAbc& f, const QString& expressao)
{
    // Grand total for both product curves. The expression goes into the SQL text itself, not in as
    // a bound value, so it must be written in code, and it can use the aliases ip and p.
    Sentenca t;
    t.linha(QStringLiteral("select sum(%1) from itens_pedido as ip").arg(expressao));
    t.linha(QStringLiteral("join pedidos as p on p.num_pedido = ip.num_pedido"));
    t.linha(QStringLiteral("where true"));
    periodo(t, f);
    condicaoTipo(t, f);
    // A negative brand means no brand was chosen; 0 is treated as a real code.
    if (f.marca >= 0) {
        t.linha(QStringLiteral("and ip.codigo_marca = :marca"));
        t.valor(QStringLiteral("marca"), f.marca);
    }
    return t;
}

// The product joins of the two product curves. The stock row is the item's own brand's: joined on
// the product alone, a product kept under two brands would count each item under both.
void juncoesProduto(Sentenca& s)
{
    // The order of the joins matters: the stock row needs both the item and the product, and the
    // brand is reached through the stock row. An item with no stock row for its brand stays in the
    // list but shows no brand name.
    s.linha(QStringLiteral("from itens_pedido as ip"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = ip.num_pedido"));
    s.linha(QStringLiteral("left join produtos as pr on pr.id_produto = ip.id_produto"));
    s.linha(QStringLiteral("left join estoque as e on e.codigo = pr.id_produto and e.codigo_marca = ip.codigo_marca"));
    s.linha(QStringLiteral("left join marca as m on m.codigo = e.codigo_marca"));
}

void marcaDoEstoque(Sentenca& s, const FiltroAbc& f)
{
    // Filtering on the stock's column still selects by the item's brand, because juncoesProduto
    // joins the two on equality. It must follow that call, which introduces the alias e.
    if (f.marca < 0)
        return;
    s.linha(QStringLiteral("and e.codigo_marca = :marca"));
    s.valor(QStringLiteral("marca"), f.marca);
}

Relatorio produtosFinanceiro(platform::db::Connection& conn, const FiltroAbc& f)
{
    // Quantity and value both net of returns: a line's value keeps the share of its quantity not returned.
    const QString valorLiquido = QStringLiteral(
        "(case when coalesce(ip.quantidade, 0) = 0 then ip.total"
        " else round(ip.total * (ip.quantidade - coalesce(ip.quantidade_devolvida, 0)) / ip.quantidade, 2) end)");
    // The same expression feeds the total and the list, which keeps the shares consistent. For a
    // line of 100.00 with quantity 3 and 1 returned it gives 100 × 2 / 3 = 66.67. A line of zero
    // or null quantity keeps its full value, which also avoids dividing by zero.
    const Decimal total = soma(conn, totalItens(f, valorLiquido));
    Sentenca s;
    // A line without returns has none returned.
    s.linha(QStringLiteral("select pr.descricao, pr.codigo_produto, m.marca, coalesce(sum(%1), 0) as total,"
                           " coalesce(sum(ip.quantidade), 0) - coalesce(sum(ip.quantidade_devolvida), 0) as quantidade")
                .arg(valorLiquido));
    juncoesProduto(s);
    s.linha(QStringLiteral("where true"));
    periodo(s, f);
    condicaoTipo(s, f);
    marcaDoEstoque(s, f);
    s.linha(QStringLiteral("group by pr.descricao, pr.codigo_produto, m.marca"));
    s.linha(QStringLiteral("order by total desc, pr.descricao, pr.codigo_produto, m.marca"));
    const auto ranking = leLinhas(conn, s);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxABC_Produtos_Financeiro");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxABC_Produtos_Financeiro.fr3");
    const QStringList campos {QStringLiteral("produto"),  QStringLiteral("codigoproduto"), QStringLiteral("marca"),
                              QStringLiteral("quantidade"), QStringLiteral("valor"),        QStringLiteral("perc"),
                              QStringLiteral("acumulado")};
    // The index 3 is the total in the ranking's select; the quantity comes after it there, at 4,
    // but goes before the value in the report row. Reordering the select means changing these
    // indexes as well.
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBABC_Produtos"), comPercentuais(campos, ranking, total, 3, [&](int i) {
                                       return QVariantList {texto(ranking, i, 0, 40), texto(ranking, i, 1, 150), texto(ranking, i, 2, 150),
                                                            QVariant::fromValue(decimalDe(*ranking, i, 4))};
                                   })};
    r.dados.textos.insert(QStringLiteral("memo18"),
                          QStringLiteral("- LÍQUIDO DE DEVOLUÇÕES - PERÍODO: ") + periodoTexto(f, QStringLiteral(" À ")));
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    return r;
}

Relatorio produtosFisico(platform::db::Connection& conn, const FiltroAbc& f)
{
    // The search narrows the list, not the total: the shares stay shares of all the period's items.
    const Decimal total = soma(conn, totalItens(f, QStringLiteral("ip.quantidade")));
    Sentenca s;
    s.linha(QStringLiteral("select pr.descricao, pr.codigo_produto, m.marca, coalesce(sum(ip.quantidade), 0) as total"));
    juncoesProduto(s);
    s.linha(QStringLiteral("where true"));
    periodo(s, f);
    condicaoTipo(s, f);
    marcaDoEstoque(s, f);
    // The coalesce on both parts keeps a product with no application text searchable, since
    // joining a null to a text would make the whole null and the "like" would never match.
    const QString procurado = QStringLiteral("(coalesce(pr.descricao::text, '') || coalesce(pr.aplicacao::text, ''))");
    const QString pesquisa = f.pesquisa.trimmed();
    if (!pesquisa.isEmpty()) {
        // Word search: the words may stand in any order, but all must be found. "filtro oleo"
        // becomes two conditions, with the values "%filtro%" and "%oleo%".
        if (f.contido) {
            int n = 0;
            for (const QString& palavra : f.pesquisa.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString p = palavra.trimmed();
                // The split cuts at spaces only, so a piece made of tabs or other blanks survives
                // it and trims to nothing. Without this check it would turn into "%%", a condition
                // that restricts nothing.
                if (p.isEmpty())
                    continue;
                // Each word needs a parameter name of its own, palavra0, palavra1 and so on,
                // because the conditions hold different values in one statement.
                const QString nome = QStringLiteral("palavra%1").arg(n++);
                s.linha(QStringLiteral("and %1 like :%2").arg(procurado, nome));
                s.valor(nome, QString(QLatin1Char('%') + p + QLatin1Char('%')));
            }
        } else {
            // Matches from the start of the joined text, so the search has to begin the
            // description. The whole text counts as one piece here, with the spaces between its
            // words.
            s.linha(QStringLiteral("and %1 like :inicio").arg(procurado));
            s.valor(QStringLiteral("inicio"), QString(f.pesquisa + QLatin1Char('%')));
        }
    }
    s.linha(QStringLiteral("group by pr.descricao, pr.codigo_produto, m.marca"));
    s.linha(QStringLiteral("order by total desc, pr.descricao, pr.codigo_produto, m.marca"));
    const auto ranking = leLinhas(conn, s);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxABC_Produtos_Fisico");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxABC_Produtos_Fisico.fr3");
    const QStringList campos {QStringLiteral("produto"), QStringLiteral("codigoproduto"), QStringLiteral("marca"), QStringLiteral("valor"),
                              QStringLiteral("perc"), QStringLiteral("acumulado")};
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBABC_Produtos"), comPercentuais(campos, ranking, total, 3, [&](int i) {
                                       return QVariantList {texto(ranking, i, 0, 40), texto(ranking, i, 1, 150), texto(ranking, i, 2, 150)};
                                   })};
    r.dados.textos.insert(QStringLiteral("memo16"), QStringLiteral("Período: ") + periodoTexto(f, QStringLiteral(" a ")));
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    return r;
}

// The sellers' curve counts served orders whatever the type; a type other than "TODOS" must match.
void servidosDoTipo(Sentenca& s, const FiltroAbc& f)
{
    s.linha(QStringLiteral("and p.situacao = :situacao"));
    s.valor(QStringLiteral("situacao"), kSituacao);
    if (f.tipoVenda != QLatin1String("TODOS")) {
        s.linha(QStringLiteral("and p.tipo_venda = :tipo"));
        s.valor(QStringLiteral("tipo"), f.tipoVenda);
    }
}

// Builds two datasets, the sellers' ranking and the totals by order origin, both measured against
// the same grand total. A third query supplies the price and cost sums behind the profitability
// column and the overall markup.
Relatorio vendedores(platform::db::Connection& conn, const FiltroAbc& f)
{
    // Order value without freight, a missing freight counting as zero. The ranking, the grand
    // total and the origins share this one expression, so their figures can be compared.
    const QString liquido = QStringLiteral("p.total_liquido - coalesce(p.valor_frete, 0)");
    Sentenca s;
    s.linha(QStringLiteral("select v.nome, coalesce(sum(%1), 0) as totalv, count(p.num_pedido) as tiq").arg(liquido));
    s.linha(QStringLiteral("from vendedores as v"));
    // The inner join leaves out sellers with no order in the period. An order whose seller code
    // matches no seller has no row here but still counts in the grand total, so the running share
    // can end below 100.
    s.linha(QStringLiteral("join pedidos as p on p.codigo_vendedor = v.codigo"));
    s.linha(QStringLiteral("where true"));
    periodo(s, f);
    servidosDoTipo(s, f);
    s.linha(QStringLiteral("group by v.nome"));
    s.linha(QStringLiteral("order by totalv desc, v.nome"));
    const auto ranking = leLinhas(conn, s);

    Sentenca t;
    t.linha(QStringLiteral("select sum(%1) from pedidos as p where true").arg(liquido));
    periodo(t, f);
    servidosDoTipo(t, f);
    const Decimal totalg = soma(conn, t);

    // Unit prices against stock costs updated in the period, each item line once whatever its
    // quantity; the stock row is the item's brand's, so a line is never met twice.
    Sentenca m;
    m.linha(QStringLiteral("select v.nome, sum(ip.preco) as preco, sum(e.preco_custo) as custo"));
    m.linha(QStringLiteral("from pedidos as p"));
    m.linha(QStringLiteral("left join vendedores as v on p.codigo_vendedor = v.codigo"));
    m.linha(QStringLiteral("left join itens_pedido as ip on ip.num_pedido = p.num_pedido"));
    m.linha(QStringLiteral("left join estoque as e on e.codigo = ip.id_produto and e.codigo_marca = ip.codigo_marca"));
    // Neither name gets a value here or in condicaoTipo, so both depend on the periodo call that
    // follows. Testing the stock row in the "where" also drops items that have none, in spite of
    // the left join.
    m.linha(QStringLiteral("where e.atualizadoc >= :datai and e.atualizadoc <= :dataf"));
    periodo(m, f);
    condicaoTipo(m, f);
    m.linha(QStringLiteral("group by v.nome"));
    const auto rentab = leLinhas(conn, m);
    // Keyed by name because both queries group by v.nome, which gives one row per name on either
    // side. A change to the grouping of one query needs the same change in the other and in this
    // key.
    QHash<QString, std::pair<Decimal, Decimal>> porVendedor;
    for (int i = 0; i < rentab->rowCount(); ++i)
        porVendedor.insert(rentab->value(i, 0).toString(), {decimalDe(*rentab, i, 1), decimalDe(*rentab, i, 2)});

    auto linhas = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("vendedor"), QStringLiteral("valor"),
                                                                  QStringLiteral("porcentagem"), QStringLiteral("rentabilidade"),
                                                                  QStringLiteral("Acumulativo"), QStringLiteral("Tiquete")});
    Decimal acumulado, precoGeral, custoGeral;
    for (int i = 0; i < ranking->rowCount(); ++i) {
        const QString nome = ranking->value(i, 0).toString();
        const Decimal valor = decimalDe(*ranking, i, 1);
        const Decimal perc = participacao(valor, totalg);
        acumulado += perc;
        Decimal rentabilidade;
        // A seller with no matching costs keeps a profitability of 0 and adds nothing to the
        // general sums.
        const auto it = porVendedor.constFind(nome);
        if (it != porVendedor.constEnd()) {
            precoGeral += it->first;
            custoGeral += it->second;
            // Guards the division below: with a cost of zero or less the column stays 0. With
            // prices of 150 and costs of 100 it shows (150 / 100 − 1) × 100 = 50.
            if (it->second.sign() > 0)
                rentabilidade = (it->first / it->second - 1) * 100;
        }
        // The share is rounded for display but the running share is not. Three equal sellers show
        // 33.33 each, which adds up to 99.99, while the running share ends at about 100.
        linhas->addRow({nome.left(150), QVariant::fromValue(valor), QVariant::fromValue(perc.round(2)),
                        QVariant::fromValue(rentabilidade), QVariant::fromValue(acumulado),
                        QVariant::fromValue(decimalDe(*ranking, i, 2))});
    }

    Sentenca o;
    o.linha(QStringLiteral("select p.origem, coalesce(sum(%1), 0) as totalv from pedidos as p where true").arg(liquido));
    periodo(o, f);
    servidosDoTipo(o, f);
    o.linha(QStringLiteral("group by p.origem"));
    // Origins are listed by their own text in descending order, not by value, which is why this
    // dataset has no running share.
    o.linha(QStringLiteral("order by p.origem desc"));
    const auto origens = leLinhas(conn, o);
    auto porOrigem = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("origem"), QStringLiteral("valor"), QStringLiteral("porcentagem")});
    for (int i = 0; i < origens->rowCount(); ++i) {
        const Decimal valor = decimalDe(*origens, i, 1);
        porOrigem->addRow({texto(origens, i, 0, 150), QVariant::fromValue(valor),
                           QVariant::fromValue(participacao(valor, totalg).round(2))});
    }

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxABC_Vendedor");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxABC_Vendedor.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDataset4"), linhas} << Conjunto {QStringLiteral("frxDBDataset6"), porOrigem};
    r.dados.textos.insert(QStringLiteral("memo18"),
                          QStringLiteral("RELATÓRIO DE CURVA  ABC DE VENDEDORES ") + periodoTexto(f, QStringLiteral(" até ")));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    // The general markup comes from the summed prices and costs, not from an average of the
    // sellers' rates. Sellers at 150 over 100 and 300 over 300 give 450 / 400, or 12.5%, where
    // averaging 50 and 0 would give 25.
    r.dados.textos.insert(QStringLiteral("memo25"), markupGeral(precoGeral, custoGeral));
    return r;
}

Relatorio clientesProdutos(platform::db::Connection& conn, const FiltroAbc& f)
{
    enum { Cliente, Produto, Marca } escolha;
    int chave = -1;
    // The first filter set wins, in the order client, product, brand, and the others are then
    // ignored. With none set the function throws before any query runs, so escolha always has a
    // value below.
    if (f.cliente >= 0) {
        escolha = Cliente;
        chave = f.cliente;
    } else if (f.produto >= 0) {
        escolha = Produto;
        chave = f.produto;
    } else if (f.marca >= 0) {
        escolha = Marca;
        chave = f.marca;
    } else {
        throw platform::report::ReportError(QStringLiteral("Você precisa escolher um filtro!"));
    }
    // Used in both the ranking and the total, so it may mention only p and ip, the aliases the two
    // statements have in common.
    const QString condicao = escolha == Cliente   ? QStringLiteral("and p.codigo_cliente = :chave")
                             : escolha == Produto ? QStringLiteral("and ip.id_produto = :chave")
                                                  : QStringLiteral("and ip.codigo_marca = :chave");

    Sentenca s;
    // The three selects return the same four columns in the same order: name, product code, title
    // and total. The later code reads them by position, so a variant with no product code still
    // has to fill that place.
    switch (escolha) {
    case Cliente:
        s.linha(QStringLiteral("select pr.descricao as nome, pr.codigo_produto, c.nome as titulo, sum(ip.quantidade) as totalp"));
        break;
    case Produto:
        // One row per order holding the product.
        s.linha(QStringLiteral("select c.nome as nome, ''::text as codigo_produto, pr.codigo_produto || ' - ' || pr.descricao as titulo,"
                               " sum(ip.quantidade) as totalp"));
        break;
    case Marca:
        s.linha(QStringLiteral("select c.nome as nome, ''::text as codigo_produto, m.marca as titulo, sum(ip.quantidade) as totalp"));
        break;
    }
    s.linha(QStringLiteral("from itens_pedido as ip"));
    s.linha(QStringLiteral("left join produtos as pr on pr.id_produto = ip.id_produto"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = ip.num_pedido"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    s.linha(QStringLiteral("left join marca as m on m.codigo = ip.codigo_marca"));
    s.linha(QStringLiteral("where true"));
    s.linha(condicao);
    s.valor(QStringLiteral("chave"), chave);
    periodo(s, f);
    condicaoTipo(s, f);
    // Each grouping has to cover the plain columns of its select above. The product case adds the
    // order's number and date, which splits a client's orders into separate rows.
    switch (escolha) {
    case Cliente:
        s.linha(QStringLiteral("group by pr.codigo_produto, pr.descricao, c.nome"));
        s.linha(QStringLiteral("order by totalp desc, pr.descricao"));
        break;
    case Produto:
        s.linha(QStringLiteral("group by pr.descricao, pr.id_produto, c.nome, p.data_pedido, p.num_pedido, pr.codigo_produto"));
        s.linha(QStringLiteral("order by totalp desc, p.data_pedido, p.num_pedido"));
        break;
    case Marca:
        s.linha(QStringLiteral("group by m.marca, c.nome"));
        s.linha(QStringLiteral("order by totalp desc, c.nome"));
        break;
    }
    const auto ranking = leLinhas(conn, s);

    // The total takes the same key, period and type as the ranking, so a share is a part of what
    // the chosen client, product or brand moved and not of all sales.
    Sentenca t;
    t.linha(QStringLiteral("select sum(ip.quantidade) from itens_pedido as ip"));
    t.linha(QStringLiteral("join pedidos as p on p.num_pedido = ip.num_pedido"));
    t.linha(QStringLiteral("where true"));
    t.linha(condicao);
    t.valor(QStringLiteral("chave"), chave);
    periodo(t, f);
    condicaoTipo(t, f);
    const Decimal totalG = soma(conn, t);

    auto linhas = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("valor"), QStringLiteral("porcentagem"),
                                                                  QStringLiteral("Acumulativo"), QStringLiteral("nome"),
                                                                  QStringLiteral("codigo_produto")});
    Decimal acumulado;
    for (int i = 0; i < ranking->rowCount(); ++i) {
        const Decimal valor = decimalDe(*ranking, i, 3);
        const Decimal perc = participacao(valor, totalG);
        acumulado += perc;
        linhas->addRow({QVariant::fromValue(valor), QVariant::fromValue(perc.round(2)), QVariant::fromValue(acumulado),
                        texto(ranking, i, 0, 250), texto(ranking, i, 1, 250)});
    }

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxrprtABC_Produtos_Clientes");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxrprtABC_Produtos_Clientes.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDatasetProduto_Cliente"), linhas};
    // The title is the same in all rows, since the filter fixes the client, product or brand, so
    // the first row will do. An empty ranking leaves it blank.
    const QString titulo = ranking->rowCount() ? ranking->value(0, 2).toString() : QString();
    auto& tx = r.dados.textos;
    auto& vis = r.dados.visiveis;
    if (escolha == Cliente) {
        tx.insert(QStringLiteral("memo9"), QStringLiteral("Cliente:"));
        tx.insert(QStringLiteral("memo2"), QStringLiteral("Produto"));
        tx.insert(QStringLiteral("memo23"), QStringLiteral("Cod. Produto"));
    } else {
        tx.insert(QStringLiteral("memo9"), escolha == Produto ? QStringLiteral("Produto:") : QStringLiteral("Marca:"));
        tx.insert(QStringLiteral("memo23"), QStringLiteral("Cliente"));
    }
    tx.insert(QStringLiteral("memo7"), titulo);
    // These fields show only when a client is chosen; memo2 gets no text in the other cases
    // because it is hidden there. memo24 does the opposite.
    for (const char* o : {"memo2", "memo8", "memo17"})
        vis.insert(QLatin1String(o), escolha == Cliente);
    vis.insert(QStringLiteral("memo24"), escolha != Cliente);
    tx.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO ABC DE CLIENTES POR PRODUTO ") + periodoTexto(f, QStringLiteral(" até ")));
    tx.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

} // namespace

Decimal participacao(const Decimal& valor, const Decimal& total)
{
    // For 50 in a total of 200 this gives 25. The zero check lets an empty period produce zero
    // shares instead of a division by zero.
    return total.isZero() ? Decimal() : valor * 100 / total;
}

QString markupGeral(const Decimal& preco, const Decimal& custo)
{
    // Covers a period with no matching costs, where both sums stay zero and the division below
    // could not be done.
    if (custo.sign() <= 0)
        return QStringLiteral("0,00%");
    return ((preco / custo - 1) * 100).format(u"#,#0 %");
}

Relatorio curvaAbc(platform::db::Connection& conn, const FiltroAbc& f)
{
    // The one date check for all five curves, so the builders rely on being called from here.
    // Start and end may be the same day.
    if (!f.inicio.isValid() || !f.fim.isValid() || f.inicio > f.fim)
        throw platform::report::ReportError(QStringLiteral("Data Inválida"));
    switch (f.curva) {
    case CurvaAbc::Vendedores: return vendedores(conn, f);
    case CurvaAbc::Clientes: return clientes(conn, f);
    case CurvaAbc::ProdutosFinanceiro: return produtosFinanceiro(conn, f);
    case CurvaAbc::ProdutosFisico: return produtosFisico(conn, f);
    case CurvaAbc::ClientesProdutos: return clientesProdutos(conn, f);
    }
    // Reached only when the enum holds a number outside its named values, for example one cast
    // from an integer.
    throw platform::report::ReportError(QStringLiteral("Relatório desconhecido"));
}

} // namespace kiv::reports
