/*
 * Builds the sales by brand, in a form by month or a form by total, and the cost of a period's
 * sales. vendasMarcas checks the period, runs analitico or sintetico, then adds the texts both
 * need. Both forms take their conditions from condicoesVendas and their quantity from kLiquida, so
 * they count the same items. analitico turns its rows into blocks of months and draws the layout
 * to fit them, while sintetico and custoVenda name an embedded one. custoVenda has its own
 * conditions: it filters neither the sale type nor the order's situation.
 */
#include "reports/VendasMarcas.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QMap>
#include <map>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;

namespace {

// Items of served orders of the type in the period, net of returns; the brand, when chosen, is the item's.
void condicoesVendas(Sentenca& s, const FiltroVendasMarcas& f)
{
    // The statement must already have itens_pedido as ip and pedidos as p. Since these conditions
    // test p, an item whose order is not found drops out, although the callers use a left join.
    s.linha(QStringLiteral("where p.tipo_venda = :tipo and p.situacao = :situacao"));
    s.valor(QStringLiteral("tipo"), f.tipoVenda);
    s.valor(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
    s.linha(QStringLiteral("and p.data_pedido >= :datai and p.data_pedido <= :dataf"));
    s.data(QStringLiteral("datai"), f.inicio);
    s.data(QStringLiteral("dataf"), f.fim);
    if (f.marca > 0) {
        s.linha(QStringLiteral("and ip.codigo_marca = :marca"));
        s.valor(QStringLiteral("marca"), f.marca);
    }
}

// Each side has its own coalesce, because a null on either side would make the difference null and
// sum would pass over the item. With 10 sold, a null return gives 10 and a return of 3 gives 7.
const QString kLiquida = QStringLiteral("(coalesce(ip.quantidade, 0) - coalesce(ip.quantidade_devolvida, 0))");

// The brands against the months: a column pair (bought, sold) per month, six months to a block.
QString modeloCruzado(const QStringList& meses, int blocos)
{
    // Must equal the constant in analitico, which builds the data sets and numbers their fields:
    // with another value the layout would ask a block for columns it does not have.
    constexpr int kPorBloco = 6;
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"Relação de vendas por marca\">\n"
                        "  <page size=\"A4\" orientation=\"landscape\" margins=\"10 10 10 10\"/>\n"
                        "  <reportTitle name=\"ReportTitle1\" height=\"22\">\n"
                        "    <text name=\"memo12\" x=\"0\" y=\"0\" w=\"277\" h=\"6\" size=\"11\" bold=\"true\">RELATÓRIO DE ANÁLISE DE CUSTOS</text>\n"
                        "    <text name=\"memo1\" x=\"0\" y=\"6\" w=\"190\" h=\"5\" size=\"9\" bold=\"true\"></text>\n"
                        "    <text x=\"197\" y=\"6\" w=\"80\" h=\"5\" align=\"right\" size=\"8\">Data: [Date]  Hora: [Time|HH:mm]  Página: [Page]</text>\n"
                        "    <text x=\"0\" y=\"12\" w=\"18\" h=\"5\" size=\"9\" bold=\"true\">Empresa:</text>\n"
                        "    <text name=\"memo5\" x=\"18\" y=\"12\" w=\"172\" h=\"5\" size=\"9\"></text>\n"
                        "  </reportTitle>\n");
    // With no months there are no blocks, and the layout is the title alone.
    for (int b = 0; b < blocos; ++b) {
        const int primeiro = b * kPorBloco;
        // The last block takes what is left: with 8 months, block 1 starts at month 6 and has
        // min(6, 2) = 2 of them.
        const int n = std::min<int>(kPorBloco, static_cast<int>(meses.size()) - primeiro);
        // The one arg fills every %1 here. The data set name must stay the one analitico gives the
        // block, and the constant condition keeps the whole block in a single group, under one
        // line of month titles.
        x += QStringLiteral("  <masterData name=\"MasterBloco%1\" dataset=\"frxDBDescritivo_%1\" height=\"5\" stripe=\"#EBEBEB\">\n"
                            "    <group condition=\"'bloco'\">\n"
                            "      <groupHeader name=\"CabecalhoBloco%1\" height=\"12\">\n"
                            "        <text x=\"0\" y=\"6\" w=\"50\" h=\"5\" bold=\"true\" size=\"8\">Marca</text>\n")
                 .arg(b);
        for (int i = 0; i < n; ++i) {
            // The brand takes the first 50 and each month 37.5, in two halves. The sixth month
            // starts at 50 + 5 * 37.5 = 237.5, its sold column at 256, and that ends at 274.5,
            // inside the 277 of the page. A seventh would not fit.
            const double px = 50 + i * 37.5;
            // Each arg fills the lowest number still open, wherever it stands in the text: first
            // the left edge, then the month, then the edge of the sold column.
            x += QStringLiteral("        <text x=\"%1\" y=\"1\" w=\"37\" h=\"5\" bold=\"true\" size=\"8\" align=\"center\">%2</text>\n"
                                "        <text x=\"%1\" y=\"6\" w=\"18.5\" h=\"5\" bold=\"true\" size=\"7\" align=\"right\">Compra</text>\n"
                                "        <text x=\"%3\" y=\"6\" w=\"18.5\" h=\"5\" bold=\"true\" size=\"7\" align=\"right\">Venda</text>\n")
                     .arg(px)
                     .arg(meses.at(primeiro + i))
                     .arg(px + 18.5);
        }
        x += QStringLiteral("        <line x=\"0\" y=\"11.5\" w=\"277\" h=\"0\" width=\"0.3\"/>\n      </groupHeader>\n"
                            "      <groupFooter name=\"RodapeBloco%1\" height=\"6\"/>\n    </group>\n"
                            "    <text x=\"0\" y=\"0\" w=\"50\" h=\"5\" size=\"8\">[marca]</text>\n")
                 .arg(b);
        for (int i = 0; i < n; ++i) {
            const double px = 50 + i * 37.5;
            // The fields are numbered through the whole period and not from zero in each block, so
            // block 1 begins at c6 and p6, as in analitico.
            x += QStringLiteral("    <text x=\"%1\" y=\"0\" w=\"18.5\" h=\"5\" size=\"7\" align=\"right\">[c%3|#,##0.00]</text>\n"
                                "    <text x=\"%2\" y=\"0\" w=\"18.5\" h=\"5\" size=\"7\" align=\"right\">[p%3|#,##0.00]</text>\n")
                     .arg(px)
                     .arg(px + 18.5)
                     .arg(primeiro + i);
        }
        x += QStringLiteral("  </masterData>\n");
    }
    x += QStringLiteral("</report>\n");
    return x;
}

// The inner select sums the sales by brand and month, and the outer one adds the purchases to each
// finished line. Joined beside the items, the purchases would be repeated for every item sold. The
// cells are read by position further down: 1 brand, 2 month, 3 sold, 4 bought.
Relatorio analitico(platform::db::Connection& conn, const FiltroVendasMarcas& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select x.codigo, x.marca, x.data, x.preco,"));
    // The brand's purchases of the whole month, also where the period starts or ends inside it.
    s.linha(QStringLiteral(" coalesce((select sum(em.preco_custo * em.qtde) from estoque_movimentacao as em"
                           " where em.codigo_marca = x.codigo and em.tipo_dcto = 'NF' and to_char(em.data, 'YYYY/MM') = x.data), 0) as custo"));
    s.linha(QStringLiteral("from (select m.codigo, m.marca, to_char(p.data_pedido, 'YYYY/MM') as data,"
                           " coalesce(sum(ip.preco * %1), 0) as preco")
                .arg(kLiquida));
    s.linha(QStringLiteral("from itens_pedido as ip"));
    // An item without a known brand stays, under an empty name; its null code matches no purchase,
    // so its cost is 0.
    s.linha(QStringLiteral("left join marca as m on m.codigo = ip.codigo_marca"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = ip.num_pedido"));
    condicoesVendas(s, f);
    s.linha(QStringLiteral("group by m.codigo, m.marca, to_char(p.data_pedido, 'YYYY/MM')) as x"));
    s.linha(QStringLiteral("order by x.marca, x.data"));
    const auto linhas = leLinhas(conn, s);

    auto descritivo = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("marca"), QStringLiteral("data"), QStringLiteral("custo"), QStringLiteral("preco")});
    QStringList meses;
    // Brands in ascending order, each with the cells of the months it sold in.
    std::map<QString, QMap<QString, std::pair<Decimal, Decimal>>> celulas;
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const QString marca = linhas->value(i, 1).toString().left(20);
        const QString mes = linhas->value(i, 2).toString();
        const Decimal preco = decimalDe(*linhas, i, 3), custo = decimalDe(*linhas, i, 4);
        descritivo->addRow({marca, mes, QVariant::fromValue(custo), QVariant::fromValue(preco)});
        // The rows come brand by brand, so a month turns up once for each brand that sold in it,
        // and a later brand may bring an earlier month.
        if (!meses.contains(mes))
            meses << mes;
        celulas[marca][mes] = {custo, preco};
    }
    // Year first and two digits for the month make text order the order of time: "2023/12" comes
    // before "2024/01". Sort before the blocks are cut, as the field numbers and the titles are
    // both positions in this list.
    meses.sort();
    constexpr int kPorBloco = 6;
    // Rounds up: 6 months give 11 / 6 = 1 block, 7 give 12 / 6 = 2, and none gives 0.
    const int blocos = static_cast<int>((meses.size() + kPorBloco - 1) / kPorBloco);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxDescritivo");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDescritivo"), descritivo};
    for (int b = 0; b < blocos; ++b) {
        QStringList campos {QStringLiteral("marca")};
        const int primeiro = b * kPorBloco;
        const int n = std::min<int>(kPorBloco, static_cast<int>(meses.size()) - primeiro);
        for (int i = 0; i < n; ++i)
            campos << QStringLiteral("c%1").arg(primeiro + i) << QStringLiteral("p%1").arg(primeiro + i);
        auto bloco = std::make_shared<MemoryDataSource>(campos);
        // Every block gets a row for each brand, also one with no sale in these months, so the
        // brands stand in the same order in all blocks.
        for (const auto& [marca, porMes] : celulas) {
            // The values must follow the order of campos: the brand, then cost and sale for each
            // month.
            QVariantList l {marca};
            for (int i = 0; i < n; ++i) {
                const auto it = porMes.constFind(meses.at(primeiro + i));
                // No sale that month: no cell, whatever was bought.
                l << (it == porMes.constEnd() ? QVariant() : QVariant::fromValue(it->first))
                  << (it == porMes.constEnd() ? QVariant() : QVariant::fromValue(it->second));
            }
            bloco->addRow(std::move(l));
        }
        r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDescritivo_%1").arg(b), bloco};
    }
    // Takes the same list and block count as the data sets above, so that titles, field names and
    // set names agree.
    r.xml = modeloCruzado(meses, blocos);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE VENDAS POR MARCA DE ") + dma(f.inicio) + QStringLiteral(" ATÉ ") + dma(f.fim));
    r.tituloLargo = true;
    return r;
}

// One line per brand with three amounts: what was bought in the period, what the sold items cost
// by the price in estoque, and what they sold for. The cells are read by position: 0 brand, 2 cost
// of sale, 3 sold, 4 bought.
Relatorio sintetico(platform::db::Connection& conn, const FiltroVendasMarcas& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select m.marca, m.codigo,"));
    s.linha(QStringLiteral(" coalesce(sum(e.preco_custo * %1), 0) as custo_venda,").arg(kLiquida));
    s.linha(QStringLiteral(" coalesce(sum(ip.preco * %1), 0) as preco,").arg(kLiquida));
    // Counts purchases from the first to the last day of the period, where analitico takes whole
    // months. It has no binding of its own: :datai and :dataf get their values in condicoesVendas.
    s.linha(QStringLiteral(" coalesce((select sum(em.preco_custo * em.qtde) from estoque_movimentacao as em where em.codigo_marca = m.codigo"
                           " and em.tipo_dcto = 'NF' and em.data >= :datai and em.data <= :dataf), 0) as custo"));
    s.linha(QStringLiteral("from itens_pedido as ip"));
    s.linha(QStringLiteral("left join marca as m on m.codigo = ip.codigo_marca"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = ip.num_pedido"));
    // An item without a stock row adds nothing to custo_venda but still counts in preco. The sums
    // rely on one row per product and brand, as a second would repeat the item.
    s.linha(QStringLiteral("left join estoque as e on e.codigo = ip.id_produto and e.codigo_marca = ip.codigo_marca"));
    condicoesVendas(s, f);
    s.linha(QStringLiteral("group by m.marca, m.codigo"));
    // The chosen text is compared and does not enter the SQL; an unknown one sorts by sales. A
    // bare name in order by means the output column first, so preco is the sum and not ip.preco.
    const QString coluna = f.ordem == QLatin1String("Total de Compra")  ? QStringLiteral("custo")
                           : f.ordem == QLatin1String("Custo de Venda") ? QStringLiteral("custo_venda")
                                                                        : QStringLiteral("preco");
    s.linha(QStringLiteral("order by %1 desc, m.marca").arg(coluna));
    const auto linhas = leLinhas(conn, s);
    auto total = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("marca"), QStringLiteral("custo"), QStringLiteral("custo_venda"),
                                                                 QStringLiteral("preco"), QStringLiteral("valor_acumulado")});
    // Adds up the sales in the order of the lines, whichever column sorts them: sales of 500, 300
    // and 200 show 500, 800 and 1000.
    Decimal acumulado;
    for (int i = 0; i < linhas->rowCount(); ++i) {
        const Decimal preco = decimalDe(*linhas, i, 3);
        acumulado += preco;
        // The fields are in another order than the select, hence the positions 0, 4, 2, 3.
        total->addRow({linhas->value(i, 0).toString().left(20), QVariant::fromValue(decimalDe(*linhas, i, 4)),
                       QVariant::fromValue(decimalDe(*linhas, i, 2)), QVariant::fromValue(preco),
                       QVariant::fromValue(acumulado)});
    }
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxTotal");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxTotal.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBTotal"), total};
    r.dados.textos.insert(QStringLiteral("memo12"),
                          QStringLiteral("RELAÇÃO DE COMPRA/VENDA POR MARCA DE ") + dma(f.inicio) + QStringLiteral(" ATÉ ") + dma(f.fim));
    r.tituloLargo = true;
    return r;
}

} // namespace

Relatorio vendasMarcas(platform::db::Connection& conn, const FiltroVendasMarcas& f)
{
    // Checked before any statement is built, so a missing day ends here without a query.
    validaPeriodo(f.inicio, f.fim);
    Relatorio r = f.analitico ? analitico(conn, f) : sintetico(conn, f);
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo1"), f.marca > 0 ? QStringLiteral("DA MARCA ") + f.nomeMarca : QString());
    return r;
}

Relatorio custoVenda(platform::db::Connection& conn, const FiltroCustoVenda& f)
{
    validaPeriodo(f.inicio, f.fim);
    Sentenca s;
    // Without a group by there is one row even when nothing matches, and coalesce makes its sums 0
    // instead of null.
    s.linha(QStringLiteral("select coalesce(sum(ip.total), 0) as venda, coalesce(sum(ip.quantidade * em.preco_custo), 0) as custo"));
    s.linha(QStringLiteral("from pedidos as p"));
    // The lateral join below is an inner one: an item with no movement of its product and brand on
    // the order's day is left out of both sums, so sale and cost cover the same items.
    s.linha(QStringLiteral("join itens_pedido as ip on ip.num_pedido = p.num_pedido"));
    // The cost of the day's movement of the product and brand, once per item: with two movements
    // that day the item would count twice in both sums.
    s.linha(QStringLiteral("join lateral (select em.preco_custo from estoque_movimentacao as em where em.id_produto = ip.id_produto"
                           " and em.codigo_marca = ip.codigo_marca and em.data = p.data_pedido"
                           " order by em.id_estoque_movimentacao desc limit 1) as em on true"));
    s.linha(QStringLiteral("where p.data_pedido >= :datai and p.data_pedido <= :dataf"));
    s.data(QStringLiteral("datai"), f.inicio);
    s.data(QStringLiteral("dataf"), f.fim);
    QString sufixo = QStringLiteral("- Ambos");
    if (f.nota == NotaCustoVenda::ComNota) {
        // Once per order, however many authorised transmissions it has.
        s.linha(QStringLiteral("and exists (select 1 from nf_saida_pedidos as np join nf_saida_envios as ev on ev.id_nf_saida = np.id_nf_saida"
                               " where np.num_pedido = p.num_pedido and ev.status = :autorizada)"));
        s.valor(QStringLiteral("autorizada"), QStringLiteral("AUTORIZADA"));
        sufixo = QStringLiteral("- Com Nota");
    } else if (f.nota == NotaCustoVenda::SemNota) {
        // Not the opposite of ComNota: this asks for no linked invoice at all. An order whose
        // linked invoices have no authorised transmission is in neither choice and shows under
        // Ambos.
        s.linha(QStringLiteral("and not exists (select 1 from nf_saida_pedidos as np where np.num_pedido = p.num_pedido)"));
        sufixo = QStringLiteral("- Sem Nota");
    }
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxCustoVenda");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxCustoVenda.fr3");
    // Runs here, after the last condition has been added; the result itself is the layout's data
    // set, with the fields venda and custo.
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBCustoVenda"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo12"),
                          QStringLiteral("RELAÇÃO CUSTO DA VENDA DE ") + dma(f.inicio) + QStringLiteral(" ATÉ ") + dma(f.fim) + sufixo);
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.tituloLargo = true;
    return r;
}

} // namespace kiv::reports
