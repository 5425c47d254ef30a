/*
 * Builds three period reports: invoices with their lines by the state of their transmissions,
 * authorised invoices with lines by CFOP, and freight charged on orders. The two invoice reports
 * read masters and lines with separate statements, and comDetalhe then removes the masters left
 * without a line, so a filter on the lines also narrows the invoices. notasDaLista writes the
 * invoice selection once for both statements of notasEmitidas, which keeps their filters
 * identical. Each report checks its period first, then fills a Relatorio with rows, texts and
 * visibility flags.
 */
#include "reports/NotasEmitidas.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QSet>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;

namespace {

// Only the masters that kept a detail row print, as the layouts show an invoice with its lines.
std::shared_ptr<MemoryDataSource> comDetalhe(const MemoryDataSource& mestres, const MemoryDataSource& detalhes, const QString& chave)
{
    // The keys of the detail rows are collected first, so each master needs a single lookup. Both
    // statements must select the key column under the same name.
    QSet<qlonglong> com;
    const int cd = detalhes.fieldIndex(chave);
    for (int i = 0; i < detalhes.rowCount(); ++i)
        com.insert(detalhes.value(i, cd).toLongLong());
    // The result is a new source with the same fields and the masters' order; the source passed in
    // is not changed.
    auto out = std::make_shared<MemoryDataSource>(mestres.fieldNames());
    const int cm = mestres.fieldIndex(chave);
    for (int i = 0; i < mestres.rowCount(); ++i) {
        if (!com.contains(mestres.value(i, cm).toLongLong()))
            continue;
        QVariantList l;
        for (int c = 0; c < mestres.fieldNames().size(); ++c)
            l << mestres.value(i, c);
        out->addRow(std::move(l));
    }
    return out;
}

// The invoices of the list, as a statement the item lines can reuse.
void notasDaLista(Sentenca& s, const FiltroNotasEmitidas& f, const QString& colunas)
{
    // The last decisive transmission (authorised or cancelled) gives the state and the number.
    s.linha(QStringLiteral("select %1 from nf_saida as n").arg(colunas));
    // For each invoice, distinct on keeps the first row of the ordering, which is the transmission
    // with the highest id_nf_saida_envio. The inner join drops invoices that have neither state.
    s.linha(QStringLiteral("join (select distinct on (e.id_nf_saida) e.id_nf_saida, e.status, e.nnf from nf_saida_envios as e"
                           " where e.status in ('AUTORIZADA', 'CANCELADA') order by e.id_nf_saida, e.id_nf_saida_envio desc) as u"
                           " on u.id_nf_saida = n.id_nf_saida"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = n.num_pedido"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    // A return invoice reaches its supplier through the warranty record, and a sale reaches its
    // client through the order. The left joins keep an invoice that has only one of these, or
    // neither.
    s.linha(QStringLiteral("left join garantias as g on g.id_garantia = n.num_pedido_devolucao"));
    s.linha(QStringLiteral("left join fornecedores as fo on fo.codigo = g.id_fornecedor"));
    // Gives the optional conditions below something to attach their "and" to.
    s.linha(QStringLiteral("where true"));
    periodo(s, QStringLiteral("n.demi"), f.inicio, f.fim);
    // The state is tested after the latest transmission was picked. An invoice authorised in
    // transmission 10 and cancelled in 12 is therefore listed as cancelled only; testing inside
    // the subquery would list it as issued too. Ambas needs no condition, since the subquery
    // admits just these two states.
    if (f.estado != EstadoNota::Ambas) {
        s.linha(QStringLiteral("and u.status = :status"));
        s.valor(QStringLiteral("status"), f.estado == EstadoNota::Emitidas ? QStringLiteral("AUTORIZADA") : QStringLiteral("CANCELADA"));
    }
    // Any other text adds no condition, so the invoice model is then not restricted.
    if (f.modelo == QLatin1String("NF-e") || f.modelo == QLatin1String("NFC-e")) {
        s.linha(QStringLiteral("and n.modelo = :modelo"));
        s.valor(QStringLiteral("modelo"), f.modelo == QLatin1String("NF-e") ? QStringLiteral("55") : QStringLiteral("65"));
    }
    // From 0 up the code filters, and it also drops invoices without an order, whose client code
    // is null.
    if (f.cliente >= 0) {
        s.linha(QStringLiteral("and p.codigo_cliente = :cliente"));
        s.valor(QStringLiteral("cliente"), f.cliente);
    }
    if (f.fornecedor >= 0) {
        s.linha(QStringLiteral("and g.id_fornecedor = :fornecedor"));
        s.valor(QStringLiteral("fornecedor"), f.fornecedor);
    }
}

// The text ends in "DE " because the caller appends the two dates.
QString tituloNotas(const FiltroNotasEmitidas& f)
{
    const QString doc = f.modelo == QLatin1String("NF-e")    ? QStringLiteral("NF-e")
                        : f.modelo == QLatin1String("NFC-e") ? QStringLiteral("NFC-e")
                                                             : QStringLiteral("NF-e E NFC-e");
    const QString estado = f.estado == EstadoNota::Emitidas     ? QStringLiteral("EMITIDAS")
                           : f.estado == EstadoNota::Canceladas ? QStringLiteral("CANCELADAS")
                                                                : QStringLiteral("EMITIDAS/CANCELADAS");
    return QStringLiteral("RELATÓRIO DE %1 %2 - PERÍODO DE ").arg(doc, estado);
}

} // namespace

Relatorio notasEmitidas(platform::db::Connection& conn, const FiltroNotasEmitidas& f)
{
    validaPeriodo(f.inicio, f.fim);
    Sentenca s;
    notasDaLista(s, f,
                 QStringLiteral("n.demi, n.id_nf_saida, u.nnf, n.vnf, n.num_pedido_devolucao, fo.razao_social, c.nome, n.vdesc, n.vicms,"
                                " n.vipi, n.vst, n.modelo, g.id_garantia, fo.codigo, g.id_fornecedor, u.status, n.vprod, n.vfrete, n.vseg,"
                                " n.voutro"));
    s.linha(QStringLiteral("order by u.nnf, n.modelo, n.id_nf_saida"));
    const auto notas = leLinhas(conn, s);

    // The lines repeat the invoice selection as a subquery instead of passing ids. notasDaLista
    // adds both its text and its bound values to this statement, so it must run between the
    // opening and closing parenthesis and must select a single column to suit "in".
    Sentenca it;
    it.linha(QStringLiteral("select i.id_nf_saida, i.id_produto, pr.ncm, pr.descricao, pr.codigo_produto, i.cfop, i.qcom, i.vuncom, i.vprod,"
                            " i.vdesc"));
    it.linha(QStringLiteral("from nf_saida_itens as i"));
    it.linha(QStringLiteral("left join produtos as pr on pr.id_produto = i.id_produto"));
    it.linha(QStringLiteral("where i.id_nf_saida in ("));
    notasDaLista(it, f, QStringLiteral("n.id_nf_saida"));
    it.linha(QStringLiteral(")"));
    // The product counts only when the lines are shown. It filters the lines, and comDetalhe then
    // drops the invoices that do not contain it.
    if (f.mostraProdutos && f.produto >= 0) {
        it.linha(QStringLiteral("and i.id_produto = :produto"));
        it.valor(QStringLiteral("produto"), f.produto);
    }
    it.linha(QStringLiteral("order by i.id_nf_saida, i.id_nf_saida_itens"));
    const auto itens = leLinhas(conn, it);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxReport2_Notas");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxReport2_Notas.fr3");
    // Invoices without any item row are left out even when the product bands are hidden, because
    // the lines are read and matched either way.
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBNF"), comDetalhe(*notas, *itens, QStringLiteral("id_nf_saida"))}
                      << Conjunto {QStringLiteral("frxDBNF_Itens"), itens};
    r.dados.visiveis.insert(QStringLiteral("Header3"), f.mostraProdutos);
    r.dados.visiveis.insert(QStringLiteral("DetailData2"), f.mostraProdutos);
    r.dados.textos.insert(QStringLiteral("memo18"), tituloNotas(f) + dma(f.inicio) + QStringLiteral(" À ") + dma(f.fim));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

Relatorio notasCfop(platform::db::Connection& conn, const FiltroNotasCfop& f)
{
    validaPeriodo(f.inicio, f.fim);
    // One row per invoice: two authorised transmissions would print it, and add its total, twice.
    Sentenca s;
    // The distinct on requires its own ordering to begin with id_nf_saida, so the query is wrapped
    // and the outer level sorts by issue date. The number kept is that of the latest authorised
    // transmission.
    s.linha(QStringLiteral("select * from (select distinct on (n.id_nf_saida) n.demi, n.id_nf_saida, e.nnf, n.vnf, c.nome, e.status"));
    s.linha(QStringLiteral("from nf_saida as n"));
    s.linha(QStringLiteral("join nf_saida_envios as e on e.id_nf_saida = n.id_nf_saida and e.status = 'AUTORIZADA'"));
    s.linha(QStringLiteral("left join pedidos as p on p.num_pedido = n.num_pedido"));
    s.linha(QStringLiteral("left join clientes as c on c.id_cliente = p.codigo_cliente"));
    s.linha(QStringLiteral("where n.modelo = '55'"));
    periodo(s, QStringLiteral("n.demi"), f.inicio, f.fim);
    // One cancelled transmission excludes the invoice, whatever came after it. This differs from
    // notasDaLista, where the latest state wins: cancelled in 10 and authorised in 12 is listed
    // there as issued but does not appear here.
    s.linha(QStringLiteral("and not exists (select 1 from nf_saida_envios as x where x.id_nf_saida = n.id_nf_saida and x.status = 'CANCELADA')"));
    s.linha(QStringLiteral("order by n.id_nf_saida, e.id_nf_saida_envio desc) as d"));
    s.linha(QStringLiteral("order by demi, id_nf_saida"));
    const auto notas = leLinhas(conn, s);

    QVariantList ids;
    // Column 1 is id_nf_saida by its position in the select above, so reordering those columns
    // would collect the wrong values.
    for (int i = 0; i < notas->rowCount(); ++i)
        ids << notas->value(i, 1);
    Sentenca it;
    // Each term has its own coalesce because a single null would turn the whole sum into null.
    it.linha(QStringLiteral("select i.*, pr.codigo_produto, pr.descricao, m.marca,"
                            " coalesce(i.vprod, 0) + coalesce(i.vicmsst, 0) + coalesce(i.vfrete, 0) + coalesce(i.vseg, 0)"
                            " + coalesce(i.voutro, 0) + coalesce(i.i_vipi, 0) + coalesce(i.vicms, 0) - coalesce(i.vdesc, 0) as totalproduto"));
    it.linha(QStringLiteral("from nf_saida_itens as i"));
    it.linha(QStringLiteral("left join produtos as pr on pr.id_produto = i.id_produto"));
    it.linha(QStringLiteral("left join marca as m on m.codigo = i.id_marca"));
    // The ids travel as one bound text that the database splits into an array: "3,7,12" becomes
    // {3,7,12}. When no invoice was found, no line matches.
    it.linha(QStringLiteral("where i.id_nf_saida = any (string_to_array(:ids, ',')::integer[])"));
    QStringList textos;
    for (const QVariant& v : ids)
        textos << QString::number(v.toLongLong());
    it.valor(QStringLiteral("ids"), textos.join(QLatin1Char(',')));
    // A blank CFOP keeps the lines of all codes. A given one filters the lines, and through
    // comDetalhe the invoices, while vnf remains the total of the whole invoice.
    const bool porCfop = !f.cfop.trimmed().isEmpty();
    if (porCfop) {
        it.linha(QStringLiteral("and i.cfop = :cfop"));
        it.valor(QStringLiteral("cfop"), f.cfop.trimmed());
    }
    it.linha(QStringLiteral("order by i.id_nf_saida, i.id_nf_saida_itens"));
    const auto itens = leLinhas(conn, it);

    Relatorio r;
    r.dados.modelo = QStringLiteral("frxrprt1_Cfop");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxrprt1_Cfop.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDatasetDATA"), comDetalhe(*notas, *itens, QStringLiteral("id_nf_saida"))}
                      << Conjunto {QStringLiteral("frxDBDatasetNF"), itens};
    // The CFOP total fields make sense only for a single code, so they are hidden otherwise and
    // the label text is left unset.
    r.dados.visiveis.insert(QStringLiteral("memo24"), porCfop);
    r.dados.visiveis.insert(QStringLiteral("memo29"), porCfop);
    if (porCfop)
        r.dados.textos.insert(QStringLiteral("memo24"), QStringLiteral("Valor total do CFOP ") + f.cfop.trimmed() + QStringLiteral(" :"));
    r.dados.textos.insert(QStringLiteral("memo18"),
                          QStringLiteral("RELATÓRIO DE NFE POR CFOP - DATA DE EMISSÃO: ") + dma(f.inicio) + QStringLiteral(" A ") + dma(f.fim));
    r.dados.textos.insert(QStringLiteral("memo20"), f.fantasia);
    return r;
}

// Reads orders, not invoices, so an order appears whether or not it was invoiced. The left join
// keeps orders with no matching carrier, with an empty name.
Relatorio fretesTransportadora(platform::db::Connection& conn, const FiltroFretes& f)
{
    validaPeriodo(f.inicio, f.fim);
    Sentenca s;
    s.linha(QStringLiteral("select t.razao_social, p.num_pedido, p.data_pedido, p.valor_frete"));
    s.linha(QStringLiteral("from pedidos as p"));
    s.linha(QStringLiteral("left join transportadoras as t on t.codigo = p.codigo_transportadora"));
    // Orders with zero or null freight are left out.
    s.linha(QStringLiteral("where p.valor_frete > 0"));
    periodo(s, QStringLiteral("p.data_pedido"), f.inicio, f.fim);
    // Here 0 already means no filter, unlike the client and product codes of notasEmitidas, where
    // only a negative value does.
    if (f.transportadora > 0) {
        s.linha(QStringLiteral("and p.codigo_transportadora = :transportadora"));
        s.valor(QStringLiteral("transportadora"), f.transportadora);
    }
    s.linha(QStringLiteral("order by p.num_pedido"));
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxrprt1_Fretes");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxrprt1_Fretes.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDataset1"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo12"),
                          QStringLiteral("RELAÇÃO DE FRETES POR TRANSPORTADORA DE ") + dma(f.inicio) + QStringLiteral(" ATÉ ") + dma(f.fim));
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.tituloLargo = true;
    return r;
}

} // namespace kiv::reports
