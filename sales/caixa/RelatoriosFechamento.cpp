/*
 * Builds the printed closing reports of one cash register's day as lists of fixed-width text
 * lines. Each of the three report functions passes a lambda to emTransacao, which opens the
 * transaction, has abreDia lock the header row, stamp the closing time if asked and load the
 * shared Dia, then runs the lambda and commits. The lambdas first walk the day's sales and other
 * entries while adding up running totals, then append sections that SQL has grouped by payment
 * modality or record kind. The running totals depend on order: the sales total is taken before the
 * other entries move the same accumulator. Failures come back as text in the result's erro instead
 * of as exceptions. totaisPorTipo stands apart and just reads sums, with no lock or stamp.
 */
#include "sales/caixa/RelatoriosFechamento.h"

#include "platform/db/Transaction.h"
#include "sales/caixa/BancoCaixa.h"

#include <functional>
#include <stdexcept>

namespace kiv::sales::caixa {

using namespace detalhe;

namespace texto {

// A zero or negative count gives an empty string, and L and R rely on that: a text wider than its
// column is printed whole and pushes the rest of the line to the right. Callers that need a hard
// limit cut with left() first.
QString brancos(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }
// Pads on the right, so L(5, "12") is "12" and three blanks; it never cuts.
QString L(int n, const QString& x) { return x + brancos(n - static_cast<int>(x.size())); }
// Pads on the left to align amounts at the right edge, so R(8, "90,00") is three blanks and the
// amount.
QString R(int n, const QString& x) { return brancos(n - static_cast<int>(x.size())) + x; }
QString valor(const Decimal& v) { return v.format(u"#,##0.00"); }
QString hifens(int n) { return QString(n, QLatin1Char('-')); }
QString asteriscos(int n) { return QString(n, QLatin1Char('*')); }

} // namespace texto

using namespace texto;

namespace {

QString dataLinha(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// One register's day as every report reads it.
struct Dia {
    // Read after the closing stamp, so horaFechamento already holds the new time when the report
    // also closes the register.
    Caixa caixa;
    QString fantasia;
    // Decides whether the consistency report lists orders without a cash record, and for which
    // dates; stays empty when empresa has no row.
    QString consiste;
    // Day and register number select the rows of the whole day, not just the header that idCaixa
    // points to. Queries that bind only :d build their own Params instead of using this one.
    Params chave;   // :d and :n
};

// Reads (and in closing mode stamps) the header inside the open transaction.
Dia abreDia(Connection& conn, int idCaixa, bool fechar)
{
    // The row lock lasts until the transaction ends. A second closing of the same header waits
    // here, so two users cannot both pass the hora_fechamento check below and stamp it twice.
    const auto h = linhas(conn, QStringLiteral("select * from caixa where id_caixa = :id for update"), {{QStringLiteral("id"), idCaixa}});
    // Recusa leaves through emTransacao, which turns it into the erro text of the result.
    if (h.isEmpty())
        throw Recusa(QStringLiteral("Caixa não encontrado"));
    // Without fechar neither the check nor the update runs, so a register that is already closed
    // can be printed again with its original time.
    if (fechar) {
        if (!h.first().value(QStringLiteral("hora_fechamento")).isEmpty())
            throw Recusa(QStringLiteral("Caixa está fechado"));
        // The time comes from the database server, not from the workstation, and is cut to whole
        // seconds.
        executa(conn, QStringLiteral("update caixa set hora_fechamento = current_time(0)::time where id_caixa = :id"),
                {{QStringLiteral("id"), idCaixa}});
    }
    Dia d;
    // Must follow the update, or the header would print the time from before the stamp. The
    // dereference has no check of its own because the row was found and locked above in this same
    // transaction.
    d.caixa = *caixaPorId(conn, idCaixa);
    const auto e = linhas(conn, QStringLiteral("select fantasia, consiste_vendas_caixa from empresa limit 1"));
    // With no row in empresa the report still prints, with a blank first line.
    if (!e.isEmpty()) {
        d.fantasia = rowText(e.first(), "fantasia");
        d.consiste = rowText(e.first(), "consiste_vendas_caixa");
    }
    d.chave = Params {{QStringLiteral("d"), d.caixa.data}, {QStringLiteral("n"), d.caixa.numCaixa}};
    return d;
}

// Starting change of the day. If there are several opening rows, the one with the lowest id_caixa
// that has a total wins and the others are ignored; with none the result is zero.
Decimal abertura(Connection& conn, const Dia& d)
{
    const auto l = linhas(conn,
                          QStringLiteral("select total from caixa where data = :d and num_caixa = :n and tipo_registro = 'ABERTURA'"
                                         " and total is not null order by id_caixa limit 1"),
                          d.chave);
    return l.isEmpty() ? Decimal() : rowDecimal(l.first(), "total");
}

// ordem is joined into the SQL text as it is, so it must remain a literal column list written in
// this code; the callers pass "id_caixa" or "num_pedido, id_caixa". Rows with hora_abertura filled
// are left out.
QList<Linha> vendasDoDia(Connection& conn, const Dia& d, const QString& ordem)
{
    return linhas(conn,
                  QStringLiteral("select * from caixa where data = :d and num_caixa = :n and hora_abertura is null"
                                 " and tipo_registro = 'VENDA' order by ")
                      + ordem,
                  d.chave);
}

// Payment rows of one cash record in the order they were entered. The left join keeps a payment
// whose modality is not registered, with a null description. An empty list means the record has no
// payment rows, a case the sale loops handle separately.
QList<Linha> pagamentos(Connection& conn, int idCaixa)
{
    return linhas(conn,
                  QStringLiteral("select cm.valor, m.descricao, m.tipo_modalidade from caixa_modalidades cm"
                                 " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                 " where cm.id_caixa = :id order by cm.id_caixa_modalidades"),
                  {{QStringLiteral("id"), idCaixa}});
}

// Opening rows are excluded because the callers add them through abertura(); including them here
// would count the starting change twice.
QList<Linha> outrosLancamentos(Connection& conn, const Dia& d)
{
    return linhas(conn,
                  QStringLiteral("select * from caixa where data = :d and num_caixa = :n and hora_abertura is null"
                                 " and tipo_registro not in ('VENDA', 'ABERTURA') order by id_caixa"),
                  d.chave);
}

// + adds, - subtracts; the summarised report leaves any other sign out, the others subtract it.
void movimenta(Decimal& vendas, const QString& operacao, const Decimal& v, bool outroSubtrai)
{
    // With vendas at 100 and v at 30, "+" gives 130 and "-" gives 70. For an empty operacao the
    // result is 70 when outroSubtrai is set and stays 100 when it is not.
    if (operacao == QLatin1String("+"))
        vendas += v;
    else if (operacao == QLatin1String("-") || outroSubtrai)
        vendas -= v;
}

// Sums the change by the modality it was handed out in (id_modalidade_troco), not the one the
// customer paid with. A sale paid by card with change in cash therefore lowers the cash line.
// soVendas must match the filter of the grouped query whose amounts the result is subtracted from.
Decimal trocoModalidade(Connection& conn, const Dia& d, int modalidade, bool soVendas)
{
    Params p = d.chave;
    p.add(QStringLiteral("m")).setValue(modalidade);
    // sum() over no rows returns NULL rather than zero, so a modality that gave no change reaches
    // decimalOfText as an empty text.
    const auto v = conn.selectValue(QStringLiteral("select sum(troco) from caixa where data = :d and num_caixa = :n"
                                                   " and id_modalidade_troco = :m")
                                        + (soVendas ? QStringLiteral(" and tipo_registro = 'VENDA'") : QString()),
                                    p);
    return decimalOfText(v.toString());
}

// Line for VALE modalities, which shows the change beside the net amount. The gross total is not
// printed itself; the length of its text sets the padding. With widths 18 and 6, total 50,00 and
// change 10,00, the description fills 18 columns, one blank follows, then "(10,00 troco) 40,00".
QString linhaVale(const QString& descricao, int largura, int larguraTotal, const Decimal& total, const Decimal& troco)
{
    return descricao + brancos(largura - static_cast<int>(descricao.size())) + brancos(larguraTotal - static_cast<int>(valor(total).size()))
        + QStringLiteral("(") + valor(troco) + QStringLiteral(" troco) ") + valor(total - troco);
}

// "RESUMO POR OPERACAO DE CAIXA": the fixed list of kinds, those present only.
QStringList resumoOperacoes(Connection& conn, const Dia& d, int largura)
{
    // Adds the stored totals without looking at operacao, so withdrawals appear as positive
    // amounts here. Rows with hora_abertura filled are not part of the sums.
    const auto somas = linhas(conn,
                              QStringLiteral("select tipo_registro, sum(total) as total from caixa where data = :d and num_caixa = :n"
                                             " and hora_abertura is null group by tipo_registro, data"),
                              d.chave);
    QMap<QString, Decimal> porTipo;
    for (const auto& l : somas)
        porTipo[rowText(l, "tipo_registro")] += rowDecimal(l, "total");
    struct Rotulo {
        QString tipo;
        QString texto;
        int largura;
    };
    // The array order is the print order, and a kind that is not in it is not printed even if it
    // has rows. A new record kind needs an entry here. A label of 30 columns plus the caller's 9
    // or 48 makes the 39 or 78 columns of the report.
    const Rotulo rotulos[] = {
        {kAbertura, QStringLiteral("Troco de abertura"), 30},
        {kVenda, QStringLiteral("Total de vendas"), 30},
        {kTaxa, QStringLiteral("Total de taxas"), 30},
        {kRetirada, QStringLiteral("Total de retiradas"), 30},
        {kRetorno, QStringLiteral("Total de retornos"), 30},
        {kEstorno, QStringLiteral("Total de estornos"), 30},
        {kRecebimento, QStringLiteral("Total de outros recebimentos"), 30},
        {kReforco, QStringLiteral("Reforço"), 30},
        {kCrCliente, QStringLiteral("Crédito de Cliente"), 29},
    };
    QStringList out;
    // Tests for presence, not for an amount: a kind whose entries add up to zero still gets its
    // line.
    for (const auto& r : rotulos)
        if (porTipo.contains(r.tipo))
            out << L(r.largura, r.texto) + R(largura, valor(porTipo.value(r.tipo)));
    return out;
}

// Section A of the summarised report, also the end of the telephone report.
QStringList secaoTotalFechamento(Connection& conn, const Dia& d)
{
    // The left join keeps records without payment rows, which land in the group without a
    // modality. It also repeats c.total for each payment row: an entry of 80 paid in two parts
    // adds 160 to total, but the right parts to totalm. That is why lines with a description use
    // totalm. There is no filter on record kind, so opening rows take part too.
    const auto grupos = linhas(
        conn,
        QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento, m.tipo_modalidade,"
                       " sum(c.total) as total,"
                       " sum(case when c.operacao = '-' then -cm.valor else cm.valor end) as totalm"
                       " from caixa c left join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                       " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                       " where c.num_caixa = :n and c.data = :d"
                       " group by m.descricao, cm.id_modalidade_pagamento, m.tipo_modalidade"
                       " order by m.descricao nulls last, cm.id_modalidade_pagamento"),
        d.chave);
    QStringList out;
    for (const auto& g : grupos) {
        const QString descricao = rowText(g, "descricao");
        const Decimal total = rowDecimal(g, "total");
        const Decimal totalM = rowDecimal(g, "totalm");
        // Change of all record kinds, matching the unfiltered query above. It is worked out for
        // each group, though the SEM MODALIDADE line does not use it.
        const Decimal troco = trocoModalidade(conn, d, rowInt(g, QStringLiteral("id_modalidade_pagamento")), false);
        // The order of the tests matters. VALE groups are printed even at zero; groups without a
        // description show the records' own total and are skipped at zero; the rest show payments
        // less change, so 100 received with 20 of change prints 80. In this last case the zero
        // test looks at the amount before change.
        if (rowText(g, "tipo_modalidade") == QLatin1String("VALE"))
            out << linhaVale(descricao, 18, 6, totalM, troco);
        else if (descricao.isEmpty() && !total.isZero())
            out << L(23, QStringLiteral("SEM MODALIDADE")) + R(16, valor(total));
        else if (!totalM.isZero())
            out << L(23, descricao) + R(16, valor(totalM - troco));
    }
    return out;
}

// The same layout as secaoTotalFechamento but for sales alone. Payments are added without regard
// to operacao, only change given on sales is deducted, and groups that come to zero are still
// printed.
QStringList secaoResumoVendas39(Connection& conn, const Dia& d)
{
    const auto grupos = linhas(
        conn,
        QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento, c.tipo_registro, m.tipo_modalidade,"
                       " sum(cm.valor) as totalm, sum(c.total) as total"
                       " from caixa c left join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                       " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                       " where c.num_caixa = :n and c.data = :d and c.tipo_registro = 'VENDA'"
                       " group by m.descricao, cm.id_modalidade_pagamento, c.tipo_registro, m.tipo_modalidade"
                       " order by m.descricao nulls last, cm.id_modalidade_pagamento"),
        d.chave);
    QStringList out;
    for (const auto& g : grupos) {
        const QString descricao = rowText(g, "descricao");
        const Decimal totalM = rowDecimal(g, "totalm");
        const Decimal troco = trocoModalidade(conn, d, rowInt(g, QStringLiteral("id_modalidade_pagamento")), true);
        // The widths pair up to 39 columns in both plain forms: 23 + 16 without a modality and 18
        // + 21 with one.
        if (rowText(g, "tipo_modalidade") == QLatin1String("VALE"))
            out << linhaVale(descricao, 18, 6, totalM, troco);
        else if (descricao.isEmpty())
            out << L(23, QStringLiteral("SEM MODALIDADE")) + R(16, valor(rowDecimal(g, "total")));
        else
            out << L(18, descricao) + R(21, valor(totalM - troco));
    }
    return out;
}

// The date is a separate argument because the summarised report prints the register's day while
// the consistency report prints ctx.hoje. A register that is still open shows 00:00 as its closing
// time.
QStringList cabecalho(const Dia& d, const ContextoRelatorio& ctx, const QDate& dataLinha4)
{
    return {d.fantasia,
            QStringLiteral("   Usuário: ") + ctx.usuario,
            QStringLiteral("     Caixa: ") + QString::number(d.caixa.numCaixa),
            QStringLiteral("      Data: ") + dataLinha(dataLinha4),
            QStringLiteral("Fechamento: ")
                + (d.caixa.horaFechamento.isValid() ? d.caixa.horaFechamento.toString(QStringLiteral("HH:mm")) : QStringLiteral("00:00"))};
}

// The report in one transaction: the stamp (closing mode) and every figure it prints.
RelatorioCaixa emTransacao(Connection& conn, int idCaixa, bool fechar, const std::function<QStringList(const Dia&)>& monta)
{
    RelatorioCaixa r;
    try {
        // The transaction lives inside the try block, so it has already been destroyed when a
        // handler below runs.
        platform::db::Transaction t(conn);
        const Dia d = abreDia(conn, idCaixa, fechar);
        // monta runs after the stamp and before the commit. If any query of the report throws, the
        // commit is not reached, and a register is not closed without its report having been
        // built.
        r.linhas = monta(d);
        t.commit();
    } catch (const Recusa& e) {
        // Starting again from an empty result drops the lines already assigned, which matters when
        // commit() itself throws. The caller gets either lines or an error text, not both.
        r = RelatorioCaixa();
        r.erro = e.texto();
    } catch (const std::exception& e) {
        r = RelatorioCaixa();
        r.erro = mensagemDe(e);
    }
    return r;
}

} // namespace

// Sums of the register's day by record kind, without applying operacao. Unlike resumoOperacoes, it
// does not test hora_abertura, so opening rows are counted.
QMap<QString, Decimal> totaisPorTipo(Connection& conn, const Caixa& caixa)
{
    QMap<QString, Decimal> out;
    // The zeros guarantee that these kinds exist in the map even on a day without entries. kTaxa
    // is not among them and appears only if the day has such rows, so a reader of the map must
    // allow for it being absent.
    for (const QString& tipo : {kAbertura, kVenda, kRetirada, kRetorno, kEstorno, kRecebimento, kReforco, kCrCliente})
        out.insert(tipo, Decimal());
    const auto l = linhas(conn,
                          QStringLiteral("select tipo_registro, sum(total) as total from caixa where data = :d and num_caixa = :n"
                                         " group by tipo_registro"),
                          {{QStringLiteral("d"), caixa.data}, {QStringLiteral("n"), caixa.numCaixa}});
    for (const auto& r : l)
        out[rowText(r, "tipo_registro")] = rowDecimal(r, "total");
    return out;
}

// Summarised closing report. Sales are not listed one by one, except those without payment rows.
// Example of the totals: a sale paid with 100 and 10 of change makes vendas 100 and trocos 10, so
// the day's sales are 90. A withdrawal of 30 brings vendas to 70, and with 50 of starting change
// the closing is 70 + 50 - 10 = 110.
RelatorioCaixa imprimeFechamentoCaixa(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx)
{
    return emTransacao(conn, idCaixa, fechar, [&](const Dia& d) {
        const Decimal abre = abertura(conn, d);
        Decimal vendas, trocos;
        QStringList semModalidade;
        for (const auto& v : vendasDoDia(conn, d, QStringLiteral("id_caixa"))) {
            const auto pags = pagamentos(conn, rowInt(v, QStringLiteral("id_caixa")));
            // Without payment rows the record's own total stands in for them and is added whatever
            // its operacao. The line in semModalidade gives the user the id_caixa to look for.
            if (pags.isEmpty()) {
                semModalidade << QStringLiteral("ID_CAIXA ") + rowText(v, "id_caixa") + QStringLiteral(" SEM MODALIDADE");
                vendas += rowDecimal(v, "total");
                trocos += rowDecimal(v, "troco");
                continue;
            }
            // Taken once per sale, outside the payment loop; inside it, a sale split over two
            // modalities would deduct its change twice.
            trocos += rowDecimal(v, "troco");
            for (const auto& p : pags)
                movimenta(vendas, rowText(v, "operacao"), rowDecimal(p, "valor"), false);
        }
        // Must be computed before the loop below, which goes on adding and subtracting in the same
        // vendas.
        const Decimal totalVendas = vendas - trocos;
        QStringList outros;
        for (const auto& o : outrosLancamentos(conn, d)) {
            const auto pags = pagamentos(conn, rowInt(o, QStringLiteral("id_caixa")));
            // Prints the modality of the first payment row only. The amount comes from the entry's
            // total, so several payment rows neither repeat the line nor change the sum.
            outros << brancos(10) + L(11, rowText(o, "tipo_registro")) + R(11, valor(rowDecimal(o, "total"))) + QStringLiteral(" ")
                    + (pags.isEmpty() ? QString() : rowText(pags.first(), "descricao"));
            movimenta(vendas, rowText(o, "operacao"), rowDecimal(o, "total"), false);
        }
        Decimal nfe, nfce;
        // A note counts only if its latest transmission, the one with the highest
        // id_nf_saida_envio, is AUTORIZADA; an authorisation followed by a transmission with
        // another status does not count. The filter is the issue date alone, so these totals cover
        // the notes of all registers.
        const auto notas = linhas(conn,
                                  QStringLiteral("select n.modelo, n.vnf from nf_saida n where n.demi = :d and"
                                                 " (select s.status from nf_saida_envios s where s.id_nf_saida = n.id_nf_saida"
                                                 "  order by s.id_nf_saida_envio desc limit 1) = 'AUTORIZADA'"),
                                  {{QStringLiteral("d"), d.caixa.data}});
        // The conditional picks which accumulator receives the amount: model 65 goes to nfce, any
        // other model to nfe.
        for (const auto& n : notas)
            (rowText(n, "modelo") == QLatin1String("65") ? nfce : nfe) += rowDecimal(n, "vnf");

        QStringList l = cabecalho(d, ctx, d.caixa.data);
        l << QString() << hifens(50) << QStringLiteral("PEDIDO    ESPECIE          VALOR  TROCO MODALIDADE")
          << QStringLiteral("--------- ----------- ---------- ------ ----------")
          << QStringLiteral("TROCO DE INICIO: ") + R(15, valor(abre)) << QString();
        l << semModalidade;
        l << QString() << QStringLiteral("TOTAL DE VENDAS NO DIA: ") + R(8, valor(totalVendas));
        l << outros;
        // vendas now includes the other entries. The starting change is added and the change given
        // on sales deducted only here, in the printed figure.
        l << QStringLiteral("TOTAL DO FECHAMENTO: ") + R(11, valor(vendas + abre - trocos)) << QString() << QString()
          << QStringLiteral("TOTAL DE NFE: ") + R(18, valor(nfe)) << QStringLiteral("TOTAL DE NFCE: ") + R(17, valor(nfce))
          << QString() << QString() << QStringLiteral("** Total do fechamento **") << QString() << hifens(39)
          << QStringLiteral("MODALIDADE                        VALOR") << QStringLiteral("---------------------- ----------------");
        l << secaoTotalFechamento(conn, d);
        l << QString() << QString() << QStringLiteral("** RESUMO POR OPERAÇÃO DE VENDA **") << QString() << hifens(39)
          << QStringLiteral("MODALIDADE                        VALOR") << QStringLiteral("---------------- ----------------------");
        l << secaoResumoVendas39(conn, d);
        l << QString() << QString() << QStringLiteral("** RESUMO POR OPERACAO DE CAIXA **") << QString() << hifens(39)
          << QStringLiteral("OPERAÇÃO                          VALOR") << QStringLiteral("------------------------ --------------");
        l << resumoOperacoes(conn, d, 9);
        return l;
    });
}

// Detailed report, 78 columns wide, with one line per payment and, depending on the company
// setting, a list of orders that never reached the cash records. It also yields the ticket count
// and average.
RelatorioCaixa imprimeConsistenciaCaixa(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx)
{
    return emTransacao(conn, idCaixa, fechar, [&](const Dia& d) {
        const Decimal abre = abertura(conn, d);
        Decimal vendas, trocos, somaValores;
        int tickets = 0;
        QStringList pagamentosLinhas;
        for (const auto& v : vendasDoDia(conn, d, QStringLiteral("id_caixa"))) {
            const auto pags = pagamentos(conn, rowInt(v, QStringLiteral("id_caixa")));
            // A sale without payment rows is left out of the listing, of the totals and of the
            // ticket count in this report.
            if (pags.isEmpty())
                continue;
            const int pedido = rowInt(v, QStringLiteral("num_pedido"));
            // Looks for a reversal of the same order on any day and at any register. The result
            // only adds a word to the printed line; the sale's amount still counts, and a reversal
            // recorded on this day is applied later through its own entry.
            const bool estornado =
                !conn.selectValue(QStringLiteral("select 1 from caixa where tipo_registro = 'ESTORNO' and num_pedido = :p limit 1"),
                                  {{QStringLiteral("p"), pedido}})
                     .isNull();
            QString numero = rowText(v, "num_pedido");
            Decimal trocoVenda = rowDecimal(v, "troco");
            ++tickets;
            for (const auto& p : pags) {
                const QString especie = rowText(p, "descricao") + QStringLiteral(" ") + (estornado ? QStringLiteral("Extornado") : QString());
                const Decimal valorPago = rowDecimal(p, "valor");
                // Order number and change appear on the sale's first payment line only. A sale
                // paid 60 by card and 50 in cash with 10 of change prints 60, 10, 50 and then 50,
                // 0, 50. The columns add up to 10 + 20 + 3 x 16 = 78.
                pagamentosLinhas << L(10, numero) + especie.left(20) + brancos(20 - static_cast<int>(especie.size()))
                        + R(16, valor(valorPago)) + R(16, valor(trocoVenda)) + R(16, valor(valorPago - trocoVenda));
                numero.clear();
                trocos += trocoVenda;
                // Cleared after being added, so the following payments of this sale add nothing
                // more to trocos.
                trocoVenda = Decimal();
                // Amount received before change and without regard to operacao; it serves only the
                // average ticket. A sale of 90 paid with 100 enters the average as 100.
                somaValores += valorPago;
                movimenta(vendas, rowText(v, "operacao"), valorPago, true);
            }
        }
        // Fixed here, before the other entries change vendas.
        const Decimal totalVendas = vendas - trocos;
        // One line per payment row of each entry; the entry's amount counts once.
        const auto outros = linhas(
            conn,
            QStringLiteral("select c.id_caixa, c.tipo_registro, c.obs, c.total, c.operacao, trim(p.descricao) as conta,"
                           " trim(m.descricao) as modalidade from caixa c"
                           " left join planocontadespesa p on trim(p.codigo) = trim(c.id_planocontadespesa)"
                           " left join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                           " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                           " where c.data = :d and c.num_caixa = :n and c.hora_abertura is null"
                           " and c.tipo_registro not in ('VENDA', 'ABERTURA') order by c.id_caixa, cm.id_caixa_modalidades"),
            d.chave);
        QStringList outrosLinhas;
        QString ultimo;
        for (const auto& o : outros) {
            const QString tipo = rowText(o, "tipo_registro");
            const QString obs = o.value(QStringLiteral("obs"));
            // Both forms fill 40 columns: 1 + 11 + 2 + 26 with the expense account, or one field
            // of 40. Cutting one character short of the field width keeps a blank between columns.
            const QString meio = (tipo == kRetirada || tipo == kRetorno)
                ? QStringLiteral("(") + L(11, rowText(o, "conta").left(10)) + QStringLiteral(") ") + L(26, obs.left(25))
                : L(40, obs.left(39));
            outrosLinhas << L(12, tipo) + meio + L(16, rowText(o, "modalidade").left(15)) + R(10, valor(rowDecimal(o, "total")));
            // Compares with the previous row only, so it depends on the query's order by
            // c.id_caixa keeping an entry's rows together. A withdrawal of 30 with two payment
            // rows prints 30 on both lines but lowers vendas by 30 once.
            if (o.value(QStringLiteral("id_caixa")) != ultimo)
                movimenta(vendas, rowText(o, "operacao"), rowDecimal(o, "total"), true);
            ultimo = o.value(QStringLiteral("id_caixa"));
        }

        QStringList l = cabecalho(d, ctx, ctx.hoje);
        l << QString() << hifens(78)
          << QStringLiteral("PEDIDO    ESPECIE                     RECEBIDO           TROCO         LIQUIDO")
          << QStringLiteral("--------- -------------------- --------------- --------------- ---------------")
          << QStringLiteral("TROCO DE INICIO: ") + R(61, valor(abre)) << QString();
        l << pagamentosLinhas;
        l << QString() << QStringLiteral("TOTAL DE VENDAS NO DIA: ") + R(54, valor(totalVendas)) << QString();
        l << outrosLinhas;
        l << QString() << QStringLiteral("TOTAL DO FECHAMENTO: ") + R(57, valor(vendas + abre - trocos)) << QString() << QString()
          << asteriscos(28) + QStringLiteral(" Total do fechamento ") + asteriscos(29) << QString() << hifens(78)
          << QStringLiteral("MODALIDADE") + brancos(63) + QStringLiteral("VALOR") << hifens(78);
        // The inner join leaves out records without payment rows, so this section has no SEM
        // MODALIDADE line, unlike secaoTotalFechamento. Payments of records marked "-" are
        // subtracted; any other sign adds.
        const auto grupos = linhas(
            conn,
            QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento, m.tipo_modalidade,"
                           " sum(case when c.operacao = '-' then -cm.valor else cm.valor end) as total"
                           " from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                           " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                           " where c.num_caixa = :n and c.data = :d"
                           " group by m.descricao, cm.id_modalidade_pagamento, m.tipo_modalidade"
                           " order by m.descricao, cm.id_modalidade_pagamento"),
            d.chave);
        for (const auto& g : grupos) {
            const QString descricao = rowText(g, "descricao");
            const Decimal total = rowDecimal(g, "total");
            const Decimal troco = trocoModalidade(conn, d, rowInt(g, QStringLiteral("id_modalidade_pagamento")), false);
            if (rowText(g, "tipo_modalidade") == QLatin1String("VALE"))
                l << linhaVale(descricao, 23, 40, total, troco);
            else
                l << L(23, descricao) + R(55, valor(total - troco));
        }
        l << QString() << QString() << asteriscos(24) + QStringLiteral(" RESUMO POR OPERAÇÃO DE VENDA ") + asteriscos(24)
          << QString() << hifens(78) << QStringLiteral("MODALIDADE") + brancos(63) + QStringLiteral("VALOR") << hifens(78);
        const auto vendasModalidade = linhas(
            conn,
            QStringLiteral("select trim(m.descricao) as descricao, cm.id_modalidade_pagamento, sum(cm.valor) as total"
                           " from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                           " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                           " where c.num_caixa = :n and c.data = :d and c.tipo_registro = 'VENDA'"
                           " group by m.descricao, cm.id_modalidade_pagamento order by m.descricao, cm.id_modalidade_pagamento"),
            d.chave);
        for (const auto& g : vendasModalidade) {
            // The query above covers sales only, so the change must be limited to sales too;
            // otherwise change from other entries would lower these lines.
            const Decimal troco = trocoModalidade(conn, d, rowInt(g, QStringLiteral("id_modalidade_pagamento")), true);
            l << L(23, rowText(g, "descricao")) + R(55, valor(rowDecimal(g, "total") - troco));
        }
        // No sale with payment rows: the average is shown as 0,00.
        const Decimal medio = tickets > 0 ? Decimal::divide(somaValores, Decimal(tickets), 2, platform::RoundingMode::HalfUp) : Decimal();
        // tickets counts sales with at least one payment row, not payments: a sale split over
        // three modalities is one ticket.
        l << QString() << L(75, QStringLiteral("Nº de tickets")) + R(3, QString::number(tickets))
          << L(72, QStringLiteral("Ticket médio")) + L(8, valor(medio)) << QString() << QString()
          << asteriscos(24) + QStringLiteral(" RESUMO POR OPERACAO DE CAIXA ") + asteriscos(24) << QString() << hifens(78)
          << QStringLiteral("OPERAÇÃO") + brancos(65) + QStringLiteral("VALOR") << hifens(78);
        l << resumoOperacoes(conn, d, 48);

        // Anything other than NAO prints the section, including an empty setting. SIMPLES limits
        // it to orders dated ctx.hoje; other values list orders of any date.
        if (d.consiste != QLatin1String("NAO")) {
            // Left join plus "cx.id_caixa is null" keeps the orders for which no cash record
            // exists, whatever the day, register or record kind. The coalesce is needed for orders
            // without a situation: NULL compared with 'EXCLUIDO' would be neither true nor false,
            // and the row would drop out.
            QString sql = QStringLiteral(
                "select p.num_pedido, p.data_pedido, p.total_liquido, p.situacao, p.origem, c.nome as cliente,"
                " t.razao_social as transportadora, v.nome as vendedor, cp.descricao as condicao"
                " from pedidos p left join clientes c on c.id_cliente = p.codigo_cliente"
                " left join transportadoras t on t.codigo = p.codigo_transportadora"
                " left join vendedores v on v.codigo = p.codigo_vendedor"
                " left join modalidadepag m on m.codigo = p.codigo_modalidade"
                " left join condicaopag cp on cp.codigo = p.codigo_cond_pag"
                " left join caixa cx on cx.num_pedido = p.num_pedido"
                " where cx.id_caixa is null and coalesce(trim(p.situacao), '') <> 'EXCLUIDO'");
            Params p;
            // Special case keyed on the trade name: when it contains this text in any letter case,
            // orders numbered below 100000 are not listed.
            if (d.fantasia.toUpper().contains(QLatin1String("TREVANO")))
                sql += QStringLiteral(" and p.num_pedido >= 100000");
            if (d.consiste == QLatin1String("SIMPLES")) {
                // The condition and its :hoje value are added together, so the parameter is bound
                // only when the SQL mentions it.
                sql += QStringLiteral(" and p.data_pedido = :hoje");
                p.add(QStringLiteral("hoje")).setValue(ctx.hoje);
            }
            // Appended last because the optional conditions above still belong to the where
            // clause.
            sql += QStringLiteral(" order by v.nome, p.num_pedido");
            l << QString() << QString()
              << asteriscos(27) + QStringLiteral(" RELATÓRIO DE CONSISTENCIA DO CAIXA ") + asteriscos(42) << QString() << hifens(105)
              << QStringLiteral("Pedido    Data       Cliente         Condição       Total Transp.    Vendedor  Situacao     ORIGEM       ")
              << QStringLiteral("--------- ---------- --------------- ---------- --------- ---------- --------- ------------ -------------");
            // Names are cut to fit their columns and mostly one short of the width, which leaves a
            // separating blank.
            for (const auto& o : linhas(conn, sql, p)) {
                const QString situacao = rowText(o, "situacao");
                const QString origem = rowText(o, "origem");
                l << L(10, rowText(o, "num_pedido")) + L(11, data(o.value(QStringLiteral("data_pedido"))).toString(QStringLiteral("dd/MM/yyyy")))
                        + L(16, rowText(o, "cliente").left(15)) + L(10, rowText(o, "condicao").left(10))
                        + R(10, valor(rowDecimal(o, "total_liquido"))) + QStringLiteral(" ") + L(11, rowText(o, "transportadora").left(10))
                        + L(10, rowText(o, "vendedor").left(10)) + situacao + brancos(13 - static_cast<int>(situacao.left(10).size()))
                        + origem + brancos(15 - static_cast<int>(origem.left(10).size()));
            }
        }
        return l;
    });
}

// Closing report for telephone orders: items, deliveries and order situations first, then the cash
// part. The order sections cover the whole day's orders, whichever register received them; the
// product list and the cash part are limited to this register.
RelatorioCaixa imprimeFechamentoTele(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx)
{
    // The stamp comes after the product sections in the printed order, but inside the same
    // transaction as everything read, which is what matters.
    return emTransacao(conn, idCaixa, fechar, [&](const Dia& d) {
        // Holds the date alone, for the queries on orders that have no register condition.
        const Params dia {{QStringLiteral("d"), d.caixa.data}};
        QStringList l {d.fantasia, QStringLiteral("Usuário: ") + ctx.usuario,
                       QStringLiteral("  Caixa: ") + QString::number(d.caixa.numCaixa),
                       QStringLiteral("   Data: ") + dataLinha(ctx.hoje), QString(), QString(), QString(),
                       QStringLiteral("** Fechamento dos Itens **"), QString(), hifens(39), QStringLiteral("Qtde Produto"),
                       QStringLiteral("---- ----------------------------------")};
        // caixa_produtos decides which products are listed for this register, but the quantity is
        // summed over all the day's orders, whatever their situation. A product with no items that
        // day gets NULL, not zero.
        const auto produtos = linhas(conn,
                                     QStringLiteral("select trim(pr.descricao) as descricao,"
                                                    " (select sum(i.quantidade) from itens_pedido i join pedidos p on p.num_pedido = i.num_pedido"
                                                    "  where i.id_produto = cp.id_produto and p.data_pedido = :d) as qtd"
                                                    " from caixa_produtos cp left join produtos pr on pr.id_produto = cp.id_produto"
                                                    " where cp.data = :d and cp.num_caixa = :n order by pr.descricao"),
                                     d.chave);
        Decimal somaQtd;
        for (const auto& p : produtos) {
            const QString q = p.value(QStringLiteral("qtd"));
            const Decimal qtd = decimalOfText(q);
            somaQtd += qtd;
            // A product without items prints a blank quantity, which tells it apart from a real
            // zero. normalized() drops trailing zeros, so 2.500 prints as 2,5.
            l << L(5, q.isEmpty() ? QString() : qtd.normalized().toString(QLatin1Char(','))) + rowText(p, "descricao");
        }
        l << L(5, somaQtd.format(u"#00")) + QStringLiteral("Total") << QString() << QString()
          << QStringLiteral("** Fechamento por tipo de entrega **") << QString();
        // Shared by the delivery sections and their total so that both count the same items. It
        // ends inside the where clause: callers put the select list before it and may add further
        // "and" conditions before grouping. Being text only, it needs :d bound by each query that
        // uses it.
        const QString itensDoDia = QStringLiteral(
            " from itens_pedido i join pedidos p on p.num_pedido = i.num_pedido join produtos pr on pr.id_produto = i.id_produto"
            " where p.data_pedido = :d and i.total > 0 and trim(p.situacao) = 'ATENDIDO'");
        for (const QString& entrega : {QStringLiteral("ENTREGA"), QStringLiteral("RETIRA")}) {
            l << (entrega == QLatin1String("ENTREGA") ? QStringLiteral("**              ENTREGA              **")
                                                      : QStringLiteral("**              RETIRA              **"))
              << hifens(39) << QStringLiteral("Qtde Produto") << QStringLiteral("---- ----------------------------------");
            Params p = dia;
            p.add(QStringLiteral("e")).setValue(entrega);
            // count(*) counts item lines, not units: two orders with three pieces each of a
            // product print 2. Grouping also by codigo_grupo1 makes the sort by group possible,
            // and a description found in two groups gets two lines.
            for (const auto& r : linhas(conn,
                                        QStringLiteral("select trim(pr.descricao) as descricao, pr.codigo_grupo1, count(*) as qtd")
                                            + itensDoDia
                                            + QStringLiteral(" and p.tipo_entrega = :e group by pr.descricao, pr.codigo_grupo1"
                                                             " order by pr.codigo_grupo1, pr.descricao"),
                                        p))
                l << L(5, rowText(r, "qtd")) + rowText(r, "descricao");
            l << QString();
        }
        l << QStringLiteral("** TOTAL **");
        int somaEntregas = 0;
        // Groups by whatever tipo_entrega the orders hold, so a value other than ENTREGA and
        // RETIRA shows up here though it has no section above.
        for (const auto& r : linhas(conn,
                                    QStringLiteral("select p.tipo_entrega, count(*) as qtd") + itensDoDia
                                        + QStringLiteral(" group by p.tipo_entrega order by p.tipo_entrega"),
                                    dia)) {
            // Adds the group counts, so 12 lines for ENTREGA and 5 for RETIRA give a TOTAL of 17.
            somaEntregas += rowInt(r, QStringLiteral("qtd"));
            l << L(5, rowText(r, "qtd")) + rowText(r, "tipo_entrega");
        }
        l << L(5, Decimal(somaEntregas).format(u"##0")) + QStringLiteral("TOTAL") << QString() << QString()
          << QStringLiteral("** Pedidos por Situação **") << QString() << hifens(39) << QStringLiteral("Qtde Situacao")
          << QStringLiteral("---- ----------------------------------");
        // Counts orders, not items, in every situation; the excluded ones are included here and
        // then listed singly in the next section.
        for (const auto& r : linhas(conn,
                                    QStringLiteral("select trim(situacao) as situacao, count(*) as qtd from pedidos where data_pedido = :d"
                                                   " group by trim(situacao) order by trim(situacao)"),
                                    dia))
            l << L(5, rowText(r, "qtd")) + rowText(r, "situacao");
        l << QString() << QString() << QString() << QString() << QString() << QStringLiteral("** Pedidos cancelados **") << QString()
          << hifens(39) << QStringLiteral("Pedido    Valor") << QStringLiteral("--------- -----------------------------");
        for (const auto& r : linhas(conn,
                                    QStringLiteral("select num_pedido, total_liquido from pedidos where data_pedido = :d"
                                                   " and trim(situacao) = 'EXCLUIDO' order by num_pedido"),
                                    dia))
            l << L(10, rowText(r, "num_pedido")) + valor(rowDecimal(r, "total_liquido"));
        l << QString() << QString() << QString();

        const Decimal abre = abertura(conn, d);
        Decimal vendas, trocos;
        QStringList vendasLinhas;
        // Sorting by order number first keeps together the lines of an order that has more than
        // one sale record.
        for (const auto& v : vendasDoDia(conn, d, QStringLiteral("num_pedido, id_caixa"))) {
            const auto pags = pagamentos(conn, rowInt(v, QStringLiteral("id_caixa")));
            // A sale without payment rows is added by its own total without looking up the order,
            // so the situation test below does not apply to it.
            if (pags.isEmpty()) {
                vendasLinhas << QStringLiteral("ID_CAIXA ") + rowText(v, "id_caixa") + QStringLiteral(" SEM MODALIDADE");
                vendas += rowDecimal(v, "total");
                trocos += rowDecimal(v, "troco");
                continue;
            }
            const auto ped = linhas(conn, QStringLiteral("select situacao from pedidos where num_pedido = :p"),
                                    {{QStringLiteral("p"), rowInt(v, QStringLiteral("num_pedido"))}});
            // If the order does not exist the situation stays empty; the sale is still listed, but
            // it fails the ATENDIDO test and does not enter the totals.
            const QString situacao = ped.isEmpty() ? QString() : rowText(ped.first(), "situacao");
            QString numero = rowText(v, "num_pedido");
            Decimal trocoVenda = rowDecimal(v, "troco");
            for (const auto& p : pags) {
                const QString descricao = rowText(p, "descricao");
                // The last column shows only the first letter of the situation, under the heading
                // S. Number, modality, amount, blank and letter take 10 + 18 + 9 + 1 + 1 = 39
                // columns.
                vendasLinhas << L(10, numero) + descricao.left(15) + brancos(18 - static_cast<int>(descricao.size()))
                        + R(9, valor(rowDecimal(p, "valor"))) + QStringLiteral(" ") + situacao.left(1);
                numero.clear();
                // Every payment is printed, but only those of ATENDIDO orders count. Of two sales
                // of 50, one ATENDIDO and one in another situation, both are listed and the sales
                // total is 50. The change is added and cleared inside this test, so that it is
                // left out along with its sale.
                if (situacao == QLatin1String("ATENDIDO")) {
                    trocos += trocoVenda;
                    trocoVenda = Decimal();
                    movimenta(vendas, rowText(v, "operacao"), rowDecimal(p, "valor"), true);
                }
            }
        }
        // As in the other reports, this has to come before the entries below are applied to
        // vendas.
        const Decimal totalVendas = vendas - trocos;
        QStringList outros;
        for (const auto& o : outrosLancamentos(conn, d)) {
            outros << brancos(10) + L(11, rowText(o, "tipo_registro")) + R(11, valor(rowDecimal(o, "total")));
            // The entry counts by its own total, with any sign other than "+" subtracting, and the
            // order's situation plays no part.
            movimenta(vendas, rowText(o, "operacao"), rowDecimal(o, "total"), true);
        }
        l << hifens(39) << QStringLiteral("PEDIDO    ESPECIE               VALOR S") << QStringLiteral("--------- --------------- -------------")
          << QStringLiteral("TROCO DE INICIO: ") + R(15, valor(abre)) << QString();
        l << vendasLinhas;
        l << QString() << QStringLiteral("TOTAL DE VENDAS NO DIA: ") + R(8, valor(totalVendas));
        l << outros;
        l << QStringLiteral("TOTAL DO FECHAMENTO: ") + R(11, valor(vendas + abre - trocos)) << QString() << QString()
          << QStringLiteral("** Total do fechamento **") << QString() << hifens(39) << QStringLiteral("MODALIDADE                        VALOR")
          << QStringLiteral("---------------------- ----------------");
        // This section groups all records of the day without the ATENDIDO test used above, so its
        // lines need not add up to TOTAL DO FECHAMENTO.
        l << secaoTotalFechamento(conn, d);
        return l;
    });
}

} // namespace kiv::sales::caixa
