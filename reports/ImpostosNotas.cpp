/*
 * Builds four tax reports: invoice items summed by tax situation code and CFOP, invoice items
 * summed by NCM, order items by PIS code and cash date, and a plain list of products with a given
 * ICMS situation. Each function assembles one SQL statement, loads its rows directly into the
 * report's dataset and then sets the template names and heading texts. The first three need a
 * valid period and check it before anything else; the product list has no dates. Whether an
 * invoice counts is decided from the statuses of its transmission rows in nf_saida_envios.
 */
#include "reports/ImpostosNotas.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;

Relatorio notasPorCst(platform::db::Connection& conn, const FiltroCst& f)
{
    validaPeriodo(f.inicio, f.fim);
    // Anything other than PisCofins is treated as ICMS. The column name goes into the SQL text,
    // which works because it is one of two literals and never comes from user input.
    const bool pis = f.cst == CstNota::PisCofins;
    const QString col = pis ? QStringLiteral("p_cst") : QStringLiteral("cst");
    Sentenca s;
    s.linha(QStringLiteral("select ni.%1, ni.cfop, sum(ni.vprod) as vprod").arg(col));
    s.linha(QStringLiteral("from nf_saida as n"));
    s.linha(QStringLiteral("left join nf_saida_itens as ni on ni.id_nf_saida = n.id_nf_saida"));
    // The invoice's last decisive transmission: authorised and later cancelled is left out.
    s.linha(QStringLiteral("left join nf_saida_envios as ne on ne.id_nf_saida_envio = (select max(x.id_nf_saida_envio) from nf_saida_envios as x"
                           " where x.id_nf_saida = n.id_nf_saida and x.status in (:autorizada, :cancelada))"));
    s.valor(QStringLiteral("autorizada"), QStringLiteral("AUTORIZADA"));
    s.valor(QStringLiteral("cancelada"), QStringLiteral("CANCELADA"));
    // Runs against the newest of the authorised or cancelled rows: with 10 authorised and 12
    // cancelled, row 12 is joined and the invoice drops out. A later row with some other status is
    // ignored. An invoice with neither status joins to nothing and fails this test too.
    s.linha(QStringLiteral("where ne.status = :manter"));
    s.valor(QStringLiteral("manter"), QStringLiteral("AUTORIZADA"));
    periodo(s, QStringLiteral("n.demi"), f.inicio, f.fim);
    s.linha(QStringLiteral("group by ni.%1, ni.cfop").arg(col));
    // Must name the same column as the select and the grouping, hence the shared col. The rows run
    // by CFOP first, then by code.
    s.linha(QStringLiteral("order by ni.cfop, ni.%1").arg(col));
    Relatorio r;
    r.dados.modelo = pis ? QStringLiteral("frxNF_CST_Piscofins") : QStringLiteral("frxNF_CST_ICM");
    r.embutido = pis ? QStringLiteral(":/relatorios/embutidos/frxNF_CST_Piscofins.fr3") : QStringLiteral(":/relatorios/embutidos/frxNF_CST_ICM.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBCst"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo7"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), (pis ? QStringLiteral("RELAÇÃO DE NFS POR CST (PIS/COFINS)") : QStringLiteral("RELAÇÃO DE NF POR CST (ICMS)"))
                                                        + QStringLiteral(" - DATA EMISSÃO: ") + dma(f.inicio) + QStringLiteral(" A ") + dma(f.fim));
    r.tituloLargo = true;
    return r;
}

Relatorio notasPorNcm(platform::db::Connection& conn, const FiltroNcm& f)
{
    validaPeriodo(f.inicio, f.fim);
    // Each item once: joined to its invoice's transmissions, an item would count once per row.
    Sentenca s;
    s.linha(QStringLiteral("select ni.ncm, sum(ni.vprod) as total"));
    s.linha(QStringLiteral("from nf_saida_itens as ni"));
    s.linha(QStringLiteral("join nf_saida as nf on nf.id_nf_saida = ni.id_nf_saida"));
    s.linha(QStringLiteral("where 1=1"));
    periodo(s, QStringLiteral("nf.demi"), f.inicio, f.fim);
    // Stays empty when both states are wanted; that emptiness then selects the form of the
    // condition below and decides whether :status is bound.
    QString status;
    if (f.estado == EstadoNota::Emitidas)
        status = QStringLiteral("AUTORIZADA");
    else if (f.estado == EstadoNota::Canceladas)
        status = QStringLiteral("CANCELADA");
    // The invoice's last decisive transmission says what it is: authorised and later cancelled counts as
    // cancelled only, as in the report by CST.
    s.linha(QStringLiteral("and (select ns.status from nf_saida_envios as ns where ns.id_nf_saida = ni.id_nf_saida"
                           " and ns.status in (:autorizada, :cancelada) order by ns.id_nf_saida_envio desc limit 1) %1")
                .arg(status.isEmpty() ? QStringLiteral("is not null") : QStringLiteral("= :status")));
    // These two are needed in both forms of the condition, because the subquery names them to skip
    // undecided transmissions. An invoice without a decisive one yields null and is left out
    // either way.
    s.valor(QStringLiteral("autorizada"), QStringLiteral("AUTORIZADA"));
    s.valor(QStringLiteral("cancelada"), QStringLiteral("CANCELADA"));
    // Bound only when the text contains :status; the "is not null" form has no such name.
    if (!status.isEmpty())
        s.valor(QStringLiteral("status"), status);
    // Any other text in the filter leaves both models in, and the heading then says "NF-e E NFC-e"
    // to match.
    if (f.modelo == QLatin1String("NF-e") || f.modelo == QLatin1String("NFC-e")) {
        s.linha(QStringLiteral("and nf.modelo = :modelo"));
        s.valor(QStringLiteral("modelo"), f.modelo == QLatin1String("NF-e") ? QStringLiteral("55") : QStringLiteral("65"));
    }
    if (!f.ncm.isEmpty()) {
        // Matches the typed digits anywhere in the code, not just at its start, so a part of an
        // NCM is enough.
        s.linha(QStringLiteral("and ni.ncm like :ncm"));
        s.valor(QStringLiteral("ncm"), QString(QLatin1Char('%') + f.ncm + QLatin1Char('%')));
    }
    s.linha(QStringLiteral("group by ni.ncm"));
    s.linha(QStringLiteral("order by ni.ncm"));
    const QString tipo = f.modelo == QLatin1String("NF-e")    ? QStringLiteral("NF-e")
                         : f.modelo == QLatin1String("NFC-e") ? QStringLiteral("NFC-e")
                                                              : QStringLiteral("NF-e E NFC-e");
    const QString estado = f.estado == EstadoNota::Emitidas     ? QStringLiteral("EMITIDAS")
                           : f.estado == EstadoNota::Canceladas ? QStringLiteral("CANCELADAS")
                                                                : QStringLiteral("EMITIDAS/CANCELADAS");
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxNotas_NCM");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxNotas_NCM.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBNcm"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELATÓRIO DE %1 %2 - PERÍODO DE ").arg(tipo, estado) + dma(f.inicio)
                                                        + QStringLiteral(" À ") + dma(f.fim));
    r.tituloLargo = true;
    return r;
}

Relatorio produtosMonofasicos(platform::db::Connection& conn, const FiltroMonofasicos& f)
{
    validaPeriodo(f.inicio, f.fim);
    // Each item once, on the order's first cash entry of the period, when the order's invoice was
    // authorised: joined to the cash entries and transmissions it would count once per pair.
    Sentenca s;
    s.linha(QStringLiteral("select sum(ip.total) as total, pd.data, cf.saida_cst_pis, :autorizada::text as status1"));
    // Reduces the cash entries to one row per order, so joining the items cannot repeat them. The
    // period is applied inside, before the minimum: with entries on the 3rd and the 20th, a report
    // on the whole month uses the 3rd, and one starting on the 10th uses the 20th.
    s.linha(QStringLiteral("from (select c.num_pedido, min(c.data) as data from caixa as c where true"));
    // Has to be added between the subquery's "where true" and its "group by", since the lines form
    // the statement in the order they are added.
    periodo(s, QStringLiteral("c.data"), f.inicio, f.fim);
    s.linha(QStringLiteral(" group by c.num_pedido) as pd"));
    s.linha(QStringLiteral("join itens_pedido as ip on ip.num_pedido = pd.num_pedido"));
    s.linha(QStringLiteral("left join produtos as pr on pr.id_produto = ip.id_produto"));
    s.linha(QStringLiteral("left join classificacao_fiscal as cf on cf.classificacao = pr.ncm"));
    // Testing with "exists" keeps an item from being counted again when its order has several
    // invoices or several authorised transmissions.
    s.linha(QStringLiteral("where exists (select 1 from nf_saida as n join nf_saida_envios as e on e.id_nf_saida = n.id_nf_saida"
                           " where n.num_pedido = pd.num_pedido and e.status = :autorizada)"));
    // One value serves two places, the status column of the select and the test inside "exists".
    s.valor(QStringLiteral("autorizada"), QStringLiteral("AUTORIZADA"));
    // A blank code means no filter, so products with no fiscal classification stay in, grouped
    // under a null code. Once a code is given, they drop out.
    if (!f.cst.trimmed().isEmpty()) {
        s.linha(QStringLiteral("and cf.saida_cst_pis = :cst"));
        s.valor(QStringLiteral("cst"), f.cst.trimmed());
    }
    s.linha(QStringLiteral("group by cf.saida_cst_pis, pd.data"));
    s.linha(QStringLiteral("order by cf.saida_cst_pis, pd.data"));
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxFat_Produtos_Monofasicos");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxFat_Produtos_Monofasicos.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBMonofasicos"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"),
                          QStringLiteral("RELATÓRIO FATURAMENTO PRODUTOS MONOFASICOS DE ") + dma(f.inicio) + QStringLiteral(" À ") + dma(f.fim));
    r.dados.textos.insert(QStringLiteral("memo2"), f.cst.trimmed() + QStringLiteral(")"));
    r.tituloLargo = true;
    return r;
}

Relatorio produtosCst00(platform::db::Connection& conn, const FiltroCst00& f)
{
    Sentenca s;
    s.linha(QStringLiteral("select p.codigo_produto, p.descricao, i.aliquota, p.tabela_sit_tributaria"));
    s.linha(QStringLiteral("from produtos as p"));
    // The left join keeps products whose ICMS table code has no matching row; their rate is simply
    // null.
    s.linha(QStringLiteral("left join icminterno as i on p.tabela_icm = i.codigo"));
    s.linha(QStringLiteral("where p.tabela_sit_tributaria = :situacao"));
    s.valor(QStringLiteral("situacao"), QStringLiteral("00"));
    // The filter holds the code of a row in icminterno, not a percentage, as the comparison with
    // p.tabela_icm shows. A negative value lists products of all rates, while 0 is taken as a
    // code.
    if (f.aliquota >= 0) {
        s.linha(QStringLiteral("and p.tabela_icm = :aliquota"));
        s.valor(QStringLiteral("aliquota"), f.aliquota);
    }
    s.linha(QStringLiteral("order by i.aliquota, p.descricao asc"));
    Relatorio r;
    r.area = QStringLiteral("arquivo");
    // The customised copy and the standard file differ in name here.
    r.dados.modelo = QStringLiteral("rel_produtos_cst_00_icm_00");
    r.personalizado = QStringLiteral("rel_produtos_cst_00_icm_0");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBRel_Tabelas"), leLinhas(conn, s)};
    r.dados.textos.insert(QStringLiteral("memo5"), f.fantasia);
    r.dados.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE PRODUTOS COM CST 00 ICMS 0%"));
    r.tituloLargo = true;
    return r;
}

} // namespace kiv::reports
