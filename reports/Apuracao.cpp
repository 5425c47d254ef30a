/*
 * Reads the period's net sales first, because that sum is the base of the percentages, then runs a
 * query for each block of the result. Receipts and reversals end in totalReceitas, paid accounts
 * and withdrawals in totalDespesas, and the result is the first less the second. Rows that need a
 * sign or a share are rebuilt in memory sets; receipts and account groups go to the report as they
 * were read. The totals are summed from the rows that are listed, so a row left out of a set is
 * also left out of its total.
 */
#include "reports/Apuracao.h"

#include "reports/Sentencas.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"

#include <QSet>
#include <tuple>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;

namespace {

QString moeda(const Decimal& d) { return d.format(u"R$ #,##0.00"); }

} // namespace

Relatorio apuracaoResultado(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& fantasia)
{
    validaPeriodo(inicio, fim, QStringLiteral("Data inválida"));
    Sentenca sv;
    sv.linha(QStringLiteral("select sum(total_liquido) from pedidos as p where p.tipo_venda = 'VENDA'"));
    periodo(sv, QStringLiteral("p.data_pedido"), inicio, fim);
    const auto vendas = leLinhas(conn, sv);
    // An aggregate without group by gives one row even when no order matches, with a null sum; it
    // has to read as 0 for the zero test below.
    const Decimal s = vendas->rowCount() ? decimalDe(*vendas, 0, 0) : Decimal();
    // No sales in the period: no base for the shares.
    auto percentual = [&](const Decimal& v) { return s.isZero() ? QVariant() : QVariant::fromValue(v * 100 / s); };
    const auto textoPerc = [](const QVariant& p) {
        return p.isNull() ? QString() : QStringLiteral("(") + p.value<Decimal>().format(u"#,##0.000") + QStringLiteral("%)");
    };

    Sentenca rc;
    // Sums the amount per payment method, not the total of the cash entry: a sale of 100 paid 60
    // one way and 40 another adds 60 and 40 to two rows, where c.total would count twice.
    rc.linha(QStringLiteral("select mp.descricao, sum(cm.valor) as total from caixa as c"));
    rc.linha(QStringLiteral("left join caixa_modalidades as cm on cm.id_caixa = c.id_caixa"));
    rc.linha(QStringLiteral("left join modalidadepag as mp on mp.codigo = cm.id_modalidade_pagamento"));
    rc.linha(QStringLiteral("where c.tipo_registro = 'VENDA'"));
    periodo(rc, QStringLiteral("c.data"), inicio, fim);
    rc.linha(QStringLiteral("group by mp.descricao order by mp.descricao"));
    const auto receitas = leLinhas(conn, rc);
    Decimal totalReceitas;
    for (int i = 0; i < receitas->rowCount(); ++i)
        totalReceitas += decimalDe(*receitas, i, 1);

    Sentenca es;
    es.linha(QStringLiteral("select coalesce(sum(c.total), 0) from caixa as c where c.tipo_registro = 'ESTORNO'"));
    periodo(es, QStringLiteral("c.data"), inicio, fim);
    // The coalesce guarantees one row with a value, so row 0 can be read unchecked. A sum of 50
    // becomes -50 here, which the set lists and the receipts then add.
    const Decimal estorno = -decimalDe(*leLinhas(conn, es), 0, 0);
    auto extorno = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("descricao"), QStringLiteral("valor")});
    extorno->addRow({QStringLiteral("(-) ESTORNO "), QVariant::fromValue(estorno)});
    totalReceitas += estorno;

    Sentenca gp;
    // Characters 3 to 5 of a code tell a group from an account: 01000 is a group, 01003 an account
    // of it, and both carry the prefix 01 as ligacaop.
    gp.linha(QStringLiteral("select trim(descricao) as descricao, substr(codigo, 1, 2) as ligacaop from planocontadespesa"
                            " where substr(codigo, 3, 3) = '000' order by codigo"));
    const auto grupos = leLinhas(conn, gp);

    // Paid expenses by account; only the settlement date counts.
    Sentenca cp;
    cp.linha(QStringLiteral("select trim(pc.descricao) as descricao, pc.codigo, substr(pc.codigo, 1, 2) as ligacaop, sum(cpg.valor) as sum"));
    cp.linha(QStringLiteral("from contas_pagar as cpg"));
    cp.linha(QStringLiteral("left join planocontadespesa as pc on pc.codigo = cpg.planocontadespesa"));
    // Also drops bills without a matching account: the left join leaves their code null, and a
    // comparison with null is not true.
    cp.linha(QStringLiteral("where substr(pc.codigo, 3, 3) <> '000'"));
    periodo(cp, QStringLiteral("cpg.data_liquidacao"), inicio, fim);
    cp.linha(QStringLiteral("group by pc.descricao, pc.codigo order by pc.codigo"));
    const auto pagas = leLinhas(conn, cp);
    // An account whose prefix has no group is skipped below, from the rows and from the totals
    // alike.
    QSet<QString> prefixos;
    for (int i = 0; i < grupos->rowCount(); ++i)
        prefixos.insert(grupos->value(i, 1).toString());
    auto contas = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("descricao"), QStringLiteral("sum"), QStringLiteral("percentual"), QStringLiteral("ligacaop"),
                     QStringLiteral("perc_texto")});
    Decimal totalContas, percContas;
    for (int i = 0; i < pagas->rowCount(); ++i) {
        const QString prefixo = pagas->value(i, 2).toString();
        if (!prefixos.contains(prefixo))
            continue;
        const Decimal v = decimalDe(*pagas, i, 3);
        totalContas += v;
        // With sales of 1000, an account of 250 gets 25. Without sales the share stays null and
        // its text empty.
        const QVariant p = percentual(v);
        if (!p.isNull())
            percContas += p.value<Decimal>();
        contas->addRow({pagas->value(i, 0).toString().left(250), QVariant::fromValue(v), p, prefixo, textoPerc(p)});
    }

    auto retiradas = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("descricao"), QStringLiteral("planocontadespesa"), QStringLiteral("valor"), QStringLiteral("percentual"),
                     QStringLiteral("perc_texto")});
    Decimal totalRetirada, percRetirada;
    // Returns go through the same query as withdrawals with the factor -1, so they lower both
    // total and share: 100 withdrawn and 20 returned leave 80.
    for (const auto& [tipo, rotulo, sinal] : {std::tuple {"RETIRADA", "RETIRADA", 1}, std::tuple {"RETORNO", "(-) RETORNO", -1}}) {
        Sentenca rt;
        rt.linha(QStringLiteral("select trim(pc.descricao) as descricao, sum(c.total) as total from caixa as c"));
        rt.linha(QStringLiteral("left join planocontadespesa as pc on pc.codigo = c.id_planocontadespesa"));
        rt.linha(QStringLiteral("where c.tipo_registro = :tipo"));
        rt.valor(QStringLiteral("tipo"), QString::fromLatin1(tipo));
        periodo(rt, QStringLiteral("c.data"), inicio, fim);
        rt.linha(QStringLiteral("group by pc.descricao order by pc.descricao"));
        const auto l = leLinhas(conn, rt);
        for (int i = 0; i < l->rowCount(); ++i) {
            const Decimal v = decimalDe(*l, i, 1) * sinal;
            totalRetirada += v;
            const QVariant p = percentual(v);
            if (!p.isNull())
                percRetirada += p.value<Decimal>();
            retiradas->addRow({QString::fromLatin1(rotulo), l->value(i, 0).toString().left(250), QVariant::fromValue(v), p, textoPerc(p)});
        }
    }

    const Decimal totalDespesas = totalContas + totalRetirada;
    Relatorio r;
    r.dados.modelo = QStringLiteral("frxApuracao");
    r.embutido = QStringLiteral(":/relatorios/embutidos/frxApuracao.fr3");
    r.dados.conjuntos << Conjunto {QStringLiteral("frxDBDsCaixa"), receitas} << Conjunto {QStringLiteral("frxDBDatasetExtorno"), extorno}
                      << Conjunto {QStringLiteral("frxDBDatasetContasPagarP"), grupos} << Conjunto {QStringLiteral("frxDBDatasetContasPagar"), contas}
                      << Conjunto {QStringLiteral("frxDBDatasetContasPagarretorno"), retiradas};
    auto& t = r.dados.textos;
    t.insert(QStringLiteral("memTotalReceitas"), moeda(totalReceitas));
    t.insert(QStringLiteral("memTotalRetirada"), moeda(totalRetirada));
    // Without sales the summed share is 0, not null, so the base is tested again to print an empty
    // text and not a zero percentage.
    t.insert(QStringLiteral("memPercRetirada"), textoPerc(s.isZero() ? QVariant() : QVariant::fromValue(percRetirada)));
    t.insert(QStringLiteral("memTotalDespesas"), moeda(totalDespesas));
    t.insert(QStringLiteral("memPercDespesas"), textoPerc(s.isZero() ? QVariant() : QVariant::fromValue(percContas + percRetirada)));
    // Receipts of 1000 less 50 reversed, against 300 in accounts and 80 in net withdrawals, give
    // 950 - 380 = 570.
    t.insert(QStringLiteral("memResultado"), moeda(totalReceitas - totalDespesas));
    t.insert(QStringLiteral("memo18"), QStringLiteral("RELATÓRIO DE APURAÇÃO DE RESULTADO DE ") + dma(inicio) + QStringLiteral(" ATÉ ") + dma(fim));
    t.insert(QStringLiteral("memo20"), fantasia);
    return r;
}

} // namespace kiv::reports
